#pragma once
// The ads kit on this machine: every load with a unit id fills at the next report, and showing
// an ad puts a full-screen canvas "Test ad" on top of everything (sorting order 32767, blocking
// input) with a countdown of whole seconds. After 3 s of unscaled time the reward is reported
// (rewarded ads) and then the close; the canvas goes. The kit delivers its reports itself at the
// start of each engine frame (and on Pump()).
#include <memory>
#include <vector>

#include "platform/ads/AdKit.h"
#include "platform/base/Event.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ads {

struct LocalAdSettings {
    double showSeconds = 3.0;
    int sortingOrder = 32767;
};

class LocalAdKit : public IAdKit {
public:
    explicit LocalAdKit(engine::Engine& engine, LocalAdSettings settings = {});
    ~LocalAdKit() override;

    void Initialize(std::function<void()> done) override;
    void Load(AdFormat format, std::string_view unitId, LoadCallback done) override;
    std::size_t Pump() override { return queue_.Pump(); }

    // The test canvas while an ad shows (null otherwise).
    engine::GameObject* ShowingCanvas() const;

private:
    class LocalAd;
    engine::Engine& engine_;
    LocalAdSettings settings_;
    std::shared_ptr<ReportQueue> queueHolder_;
    ReportQueue& queue_;
    rk::EventToken frameToken_ = 0;
    std::vector<std::weak_ptr<LocalAd>> ads_;
};

}  // namespace ads
