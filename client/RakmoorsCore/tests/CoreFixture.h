#pragma once
// A fresh engine per test with this folder's prefabs registered and the managers' switches in
// their start state. Other client folders' tests use it too.
#include <gtest/gtest.h>

#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"

namespace clienttest {

// Registers the folder's prefabs once per test process.
inline void RegisterCoreOnce() {
    static const bool registered = (RegisterRakmoorsCore(), true);
    (void)registered;
}

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        RegisterCoreOnce();
        SuperObject::PreventCreateBehaviours = false;
    }
    ~CoreFixture() override {
        SuperObject::PreventCreateBehaviours = false;
        tasks::Scheduler::Main().Reset();
    }
    // Steps n frames of dt seconds.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) eng.Step(dt);
    }
    engine::Engine eng;
};

}  // namespace clienttest
