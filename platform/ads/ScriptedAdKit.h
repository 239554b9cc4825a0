#pragma once
// An ads kit for tests. Loads answer in order from the scripted outcomes (a fill when none is
// queued): a load error, no fill, or an ad with a show behaviour: shows normally (reward, then
// close), fails to show, closes without a reward, or closes late (only when the test calls
// Close()). Every call is recorded; reports wait for Pump() like the real kit's.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdKit.h"

namespace ads {

class ScriptedAdKit : public IAdKit {
public:
    enum class ShowBehaviour { Normal, ShowFails, NoReward, LateClose };
    struct LoadOutcome {
        std::optional<AdError> error;  // a load error (no ad)
        ShowBehaviour show = ShowBehaviour::Normal;

        static LoadOutcome Error(int code, std::string message) { return {AdError{code, std::move(message)}}; }
        static LoadOutcome NoFill() { return {AdError{ErrorCodes::NoFill, "no fill"}}; }
        static LoadOutcome Fill(ShowBehaviour show = ShowBehaviour::Normal) { return {std::nullopt, show}; }
    };

    void ScriptLoad(LoadOutcome outcome) { loads_.push_back(std::move(outcome)); }
    // Holds load answers until ReleaseLoads() (an ad still loading).
    void HoldLoads(bool hold) { holdLoads_ = hold; }
    void ReleaseLoads();
    // Closes the ads shown with LateClose (reward first for rewarded ads, unless NoReward).
    void CloseLateAds();

    const std::vector<std::string>& Calls() const { return calls_; }
    bool Initialized() const { return initialized_; }

    void Initialize(std::function<void()> done) override;
    void Load(AdFormat format, std::string_view unitId, LoadCallback done) override;
    std::size_t Pump() override { return queue_->Pump(); }

private:
    class ScriptedAd;
    std::shared_ptr<ReportQueue> queue_ = std::make_shared<ReportQueue>();
    std::deque<LoadOutcome> loads_;
    std::vector<std::function<void()>> heldLoads_;
    bool holdLoads_ = false;
    bool initialized_ = false;
    std::vector<std::string> calls_;
    std::vector<std::weak_ptr<ScriptedAd>> late_;
};

}  // namespace ads
