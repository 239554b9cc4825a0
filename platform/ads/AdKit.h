#pragma once
// The ads kit: initialise, load a rewarded or interstitial ad by unit id, show it with a reward
// callback, hear that it closed, destroy it.
//
// Every report (initialised, loaded or load error, reward, closed, show failed) is queued and
// delivered by Pump() on the main thread, each exactly once. An empty unit id fails the load.
// Showing an ad that is not loaded, already shown or destroyed shows nothing, grants nothing and
// reports a show failure. `LocalAdKit` (LocalAdKit.h) shows a full-screen test canvas;
// `ScriptedAdKit` (ScriptedAdKit.h) plays scripted outcomes in tests.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Event.h"

namespace ads {

enum class AdFormat { Rewarded, Interstitial };

// Load and show error codes.
namespace ErrorCodes {
inline constexpr int Internal = 0;
inline constexpr int InvalidRequest = 1;
inline constexpr int Network = 2;
inline constexpr int NoFill = 3;
inline constexpr int NotReady = 10;       // show: the ad is not loaded
inline constexpr int AlreadyShown = 11;   // show: the ad was shown before
inline constexpr int Destroyed = 12;      // show: the ad was destroyed
inline constexpr int ShowFailed = 13;     // show: the kit could not present it
}  // namespace ErrorCodes

struct AdError {
    int code = ErrorCodes::Internal;
    std::string message;
};

struct Reward {
    std::string type = "reward";
    int amount = 1;
};

// Reports queued for the main thread.
class ReportQueue {
public:
    void Post(std::function<void()> report) { queue_.push_back(std::move(report)); }
    // Runs the reports queued before the call; returns how many ran.
    std::size_t Pump();
    std::size_t Size() const { return queue_.size(); }

private:
    std::deque<std::function<void()>> queue_;
};

class IAd {
public:
    enum class State { Loaded, Showing, Shown, Destroyed };

    virtual ~IAd() = default;
    virtual AdFormat Format() const = 0;
    virtual const std::string& UnitId() const = 0;
    virtual State GetState() const = 0;
    // Loaded, never shown, not destroyed.
    bool CanShow() const { return GetState() == State::Loaded; }
    // Shows the ad full screen; `onReward` runs when the user earned the reward (rewarded ads).
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
    virtual void Destroy() = 0;

    // The full-screen ad was closed.
    rk::Event<> closed;
    // Show() did not show anything.
    rk::Event<const AdError&> showFailed;
};

using LoadCallback = std::function<void(std::shared_ptr<IAd> ad, std::optional<AdError> error)>;

class IAdKit {
public:
    virtual ~IAdKit() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void Load(AdFormat format, std::string_view unitId, LoadCallback done) = 0;
    void LoadRewarded(std::string_view unitId, LoadCallback done) { Load(AdFormat::Rewarded, unitId, std::move(done)); }
    void LoadInterstitial(std::string_view unitId, LoadCallback done) {
        Load(AdFormat::Interstitial, unitId, std::move(done));
    }
    // Delivers the queued reports (main thread, once per frame).
    virtual std::size_t Pump() = 0;
};

}  // namespace ads
