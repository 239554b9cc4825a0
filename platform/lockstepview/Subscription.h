#pragma once
// A disposable subscription: the handle that a listener keeps and disposes when it stops
// listening (its destruction, usually). Copies name the same subscription; disposing any of
// them ends it; a handle that is never disposed leaves the subscription in place (listener-bound
// subscriptions also end with their listener). Main thread only.
#include <functional>
#include <memory>
#include <utility>

namespace lockstepview {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose)
        : state_(std::make_shared<State>(State{std::move(dispose)})) {}

    // Ends the subscription (once; later calls and calls on copies do nothing).
    void Dispose() {
        if (!state_ || !state_->dispose) return;
        std::exchange(state_->dispose, nullptr)();
    }
    // Not yet disposed (and not empty).
    bool IsActive() const { return state_ && state_->dispose; }
    explicit operator bool() const { return IsActive(); }

private:
    struct State {
        std::function<void()> dispose;
    };
    std::shared_ptr<State> state_;
};

}  // namespace lockstepview
