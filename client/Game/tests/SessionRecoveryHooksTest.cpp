// The in-match controller as the session's recovery sees it.
#include <gtest/gtest.h>

#include "client/Game/SessionRecoveryHooks.h"
#include "client/Game/tests/HubFixture.h"
#include "client/System/Managers/SessionRecoveryContext.h"

namespace hubtest {
namespace {

class RecoveryHooks : public HubFixture {
protected:
    // The base fixture is already built when this body runs.
    RecoveryHooks() { InstallSessionRecoveryHooks(); }
    // The hooks are reached through a static call and outlive the fixture. Emptying them keeps
    // later tests from calling into this test's controller.
    ~RecoveryHooks() override { SessionRecoveryContext::GetHooks() = {}; }
};

TEST_F(RecoveryHooks, FollowTheControllersStateAndStopItsFrames) {
    SessionRecoveryContext context;
    controller->SetLocalGameState(IngameController::GameState::Playing);
    EXPECT_TRUE(context.IngameIsPlaying());
    controller->SetLocalGameState(IngameController::GameState::Ready_1);
    EXPECT_FALSE(context.IngameIsPlaying());
    // The context has no reference to the controller here; the flag checked below is set through
    // the installed hooks.
    context.SkipIngameUpdates();
    EXPECT_TRUE(controller->IsSkipUpdateProcess);
}

}  // namespace
}  // namespace hubtest
