#pragma once
// The local debug runner: starts a local match on the default runner of its object when it is
// enabled, so a match scene runs on its own (tests, the developer's scene run) without the
// match lifecycle. Its runtime configuration is the game's (held as std::any, editable until
// the start: Config<T>()); CreateSetup turns it into the session's set-up. A runner that is
// already running is left alone.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/lockstepview/DefaultRunner.h"

namespace lockstepview {

class LocalDebugRunner : public engine::Component {
public:
    LocalDebugRunner() = default;
    LocalDebugRunner(const LocalDebugRunner&) = default;

    // The game's runtime configuration, edited before the start.
    std::any RuntimeConfig;
    template <typename T>
    T* Config() {
        return std::any_cast<T>(&RuntimeConfig);
    }
    // Builds the session's set-up from the configuration; null with the reason in error when it
    // cannot.
    std::function<std::unique_ptr<RunnerSetup>(LocalDebugRunner&, std::string* error)> CreateSetup;
    // The runtime configuration's bytes for recordings (optional).
    std::function<lockstep::Bytes(LocalDebugRunner&)> ConfigBytes;
    std::int32_t SyncTestTicks = 0;
    bool Record = false;

    // Starts the match now (also what enabling does on the next frame); false when it cannot
    // (logged), or when it ran already.
    bool StartLocalMatch(std::string* error = nullptr);
    bool HasStarted() const { return started_; }
    // The runner it starts: the DefaultRunner on its object (added when missing).
    DefaultRunner& Runner();

protected:
    void OnStart() override;

private:
    bool started_ = false;
};

}  // namespace lockstepview
