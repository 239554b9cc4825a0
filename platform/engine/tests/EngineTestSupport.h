/*
 * Gives engine tests an Engine, a reset main task scheduler and a component that writes its hooks
 * into a log shared with the test. EngineFixture::Add attaches a Recorder to the fixture's log;
 * after stepping the engine, a test calls Take to compare the lines and start afresh.
 */
#pragma once
// Shared fixtures of the engine tests: a component that records its hooks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"

namespace enginetest {

using Log = std::vector<std::string>;

// Records "label:Hook" for every hook into a shared log. Optional actions run inside hooks.
class Recorder : public engine::Component {
public:
    Recorder(std::shared_ptr<Log> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}
    std::function<void(Recorder&)> onCreate, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    // When false, tick hooks write no lines but still count. onUpdate runs even then; onLateUpdate
    // does not.
    bool recordTicks = true;
    const std::string& Label() const { return label_; }

protected:
    void OnCreate() override { Hook("OnCreate", onCreate); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnStart() override { Hook("OnStart", onStart); }
    void OnUpdate() override {
        ++updates;
        if (recordTicks) Hook("OnUpdate", onUpdate);
        else if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        if (recordTicks) Hook("OnLateUpdate", onLateUpdate);
    }
    void OnFixedUpdate() override {
        ++fixedUpdates;
        if (recordTicks) log_->push_back(label_ + ":OnFixedUpdate");
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { log_->push_back(label_ + (paused ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { log_->push_back(label_ + ":Quit"); }

private:
    // Logs before acting, so hooks set off by the action appear after this one.
    void Hook(const char* name, const std::function<void(Recorder&)>& action) {
        log_->push_back(label_ + ":" + name);
        if (action) action(*this);
    }
    std::shared_ptr<Log> log_;
    std::string label_;
};

class EngineFixture {
public:
    // Main() is shared between tests, hence the reset here and again in the destructor.
    EngineFixture() : log(std::make_shared<Log>()) {
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
    }
    ~EngineFixture() { tasks::Scheduler::Main().Reset(); }
    // Declared before eng, so it is destroyed after it.
    std::shared_ptr<Log> log;
    engine::Engine eng;
    Recorder& Add(engine::GameObject& go, std::string label) { return go.AddComponent<Recorder>(log, std::move(label)); }
    // Clears the vector in place, because the recorders hold the same one.
    Log Take() {
        Log out = *log;
        log->clear();
        return out;
    }
};

}  // namespace enginetest
