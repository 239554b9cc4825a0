/*
 * Plays ads without a screen: a load takes the next scripted outcome and turns it into a queued
 * answer, and a show runs straight through to its reports unless the script says it closes late.
 * Calls are logged as they are made, while callbacks wait in the queue until the test pumps it.
 */
#include "platform/ads/ScriptedAdKit.h"

namespace ads {

class ScriptedAdKit::ScriptedAd : public IAd, public std::enable_shared_from_this<ScriptedAd> {
public:
    ScriptedAd(AdFormat format, std::string unitId, ShowBehaviour show, std::weak_ptr<ReportQueue> queue,
               std::vector<std::string>* calls)
        : format_(format), unitId_(std::move(unitId)), show_(show), queue_(std::move(queue)), calls_(calls) {}

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    State GetState() const override { return state_; }

    void Show(std::function<void(const Reward&)> onReward) override {
        // Recorded before the checks, so refused shows appear in the calls too. The pointer leads
        // into the kit, which must outlive this call.
        calls_->push_back("Show " + unitId_);
        // The state decides the error first: an ad scripted to fail reports 13 on its first show
        // and 11 on the next, because the failed show left it Shown.
        if (state_ != State::Loaded || show_ == ShowBehaviour::ShowFails) {
            const AdError error = state_ == State::Destroyed ? AdError{ErrorCodes::Destroyed, "the ad was destroyed"}
                                  : state_ != State::Loaded  ? AdError{ErrorCodes::AlreadyShown, "the ad was shown before"}
                                                             : AdError{ErrorCodes::ShowFailed, "scripted show failure"};
            if (state_ == State::Loaded) state_ = State::Shown;  // a failed show uses the ad up
            Post([self = weak_from_this(), error] {
                if (auto ad = self.lock()) ad->showFailed.Invoke(error);
            });
            return;
        }
        state_ = State::Showing;
        onReward_ = std::move(onReward);
        // Closing here queues the reports at once. A late ad stays Showing until CloseLateAds().
        if (show_ != ShowBehaviour::LateClose) Close();
    }

    // A late ad destroyed during its show is passed over by CloseLateAds(), but reports queued
    // earlier still run.
    void Destroy() override {
        calls_->push_back("Destroy " + unitId_);
        state_ = State::Destroyed;
        onReward_ = nullptr;
    }

    bool IsLate() const { return show_ == ShowBehaviour::LateClose && state_ == State::Showing; }

    void Close() {
        if (state_ != State::Showing) return;
        state_ = State::Shown;
        if (format_ == AdFormat::Rewarded && show_ != ShowBehaviour::NoReward && onReward_)
            Post([reward = std::move(onReward_)] { reward(Reward{}); });
        onReward_ = nullptr;
        Post([self = weak_from_this()] {
            if (auto ad = self.lock()) ad->closed.Invoke();
        });
    }

private:
    void Post(std::function<void()> report) {
        if (auto q = queue_.lock()) q->Post(std::move(report));
    }
    AdFormat format_;
    std::string unitId_;
    ShowBehaviour show_;
    std::weak_ptr<ReportQueue> queue_;
    std::vector<std::string>* calls_;
    State state_ = State::Loaded;
    std::function<void(const Reward&)> onReward_;
};

void ScriptedAdKit::Initialize(std::function<void()> done) {
    calls_.push_back("Initialize");
    initialized_ = true;
    if (done) queue_->Post(std::move(done));
}

void ScriptedAdKit::Load(AdFormat format, std::string_view unitId, LoadCallback done) {
    calls_.push_back(std::string(format == AdFormat::Rewarded ? "LoadRewarded " : "LoadInterstitial ") +
                     std::string(unitId));
    std::function<void()> answer;
    // An empty id fails without using up a scripted outcome.
    if (unitId.empty()) {
        // The callback is tested when the answer runs, so a load without one still queues a report
        // that Pump() counts.
        answer = [done] {
            if (done) done(nullptr, AdError{ErrorCodes::InvalidRequest, "no unit id"});
        };
    } else {
        LoadOutcome outcome = LoadOutcome::Fill();
        if (!loads_.empty()) {
            outcome = std::move(loads_.front());
            loads_.pop_front();
        }
        if (outcome.error) {
            answer = [done, error = *outcome.error] {
                if (done) done(nullptr, error);
            };
        } else {
            auto ad = std::make_shared<ScriptedAd>(format, std::string(unitId), outcome.show, queue_, &calls_);
            if (outcome.show == ShowBehaviour::LateClose) late_.push_back(ad);
            answer = [done, ad] {
                if (done) done(ad, std::nullopt);
            };
        }
    }
    if (holdLoads_) {
        heldLoads_.push_back(std::move(answer));
    } else {
        queue_->Post(std::move(answer));
    }
}

void ScriptedAdKit::ReleaseLoads() {
    // Answers go out in load order and still need a Pump(). HoldLoads(false) alone would leave
    // them held.
    holdLoads_ = false;
    for (auto& answer : heldLoads_) queue_->Post(std::move(answer));
    heldLoads_.clear();
}

// Ads not yet shown are skipped but stay listed, so a later call can close them. Close() just
// queues its reports, so no callback runs during the loop.
void ScriptedAdKit::CloseLateAds() {
    for (auto& weak : late_)
        if (auto ad = weak.lock())
            if (ad->IsLate()) ad->Close();
}

}  // namespace ads
