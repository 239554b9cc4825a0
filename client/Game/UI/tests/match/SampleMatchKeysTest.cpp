/*
 * Loads the battleground scene from the sample content, steps it at 30 frames a second and checks
 * two key presses by their effect on the simulation. The fixture's constructor sets up content,
 * scenes and HUD before it loads the scene; its destructor takes down the runners, event
 * subscriptions, hooks and tables, which are all reached through static calls. The test waits for
 * a playing match with a followed entity, then compares values from the verified frame before and
 * after the input.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The sample bot match in its match scene with the HUD, played by keys: W held for a second
// moves the local character up the map, Space fires robot skill 1.
class SampleMatchKeysTest : public clienttest::CoreFixture {
protected:
    SampleMatchKeysTest() {
        eng.GetDevice().SetScreen(1280, 720, 96);
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        EXPECT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        // The static's initializer runs once per process, so a second fixture doesn't register the
        // HUD again.
        static const bool registered = (RegisterGameUIMatch(), true);
        (void)registered;
        eng.Scenes().LoadScene("Scenes/Battleground");
    }
    ~SampleMatchKeysTest() override {
        lockstepview::DefaultRunner::ShutdownAll();
        lockstepview::Events::Clear();
        ClearGameSceneHooks();
        HudRegistry::Clear();
        Tables::Clear();
    }
    // Null until a default runner exists, so the waiting loop checks the result before it reads
    // the game state.
    Sim::Frame* Verified() {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? static_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
    lockstep::EntityRef Followed() {
        IngameController* hub = IngameController::Instance();
        return hub ? hub->CurrentReference() : lockstep::EntityRef::None;
    }
};

TEST_F(SampleMatchKeysTest, WMovesTheLocalCharacterUpAndSpaceFiresRobotSkill1) {
    // Until the match plays and the hub follows the local player.
    int frames = 0;
    // At most 600 steps of 1/30 s, or 20 seconds of match time. The break leaves frames below 600,
    // so reaching 600 means a timeout.
    for (; frames < 30 * 20; ++frames) {
        Frames(1, 1.0 / 30);
        Sim::Frame* f = Verified();
        if (f && f->Global()->GameState == Sim::GameState::Playing && Followed().IsValid() && HudRegistry::Service<ILocalInput>()) break;
    }
    ASSERT_LT(frames, 30 * 20) << "the match never reached Playing with a followed player";
    const lockstep::EntityRef me = Followed();
    const lockstep::FP startY = Verified()->TryGet<lockstep::Transform2D>(me)->Position.Y;

    eng.GetInput().KeyDown(engine::KeyCode::W);
    Frames(30, 1.0 / 30);
    eng.GetInput().KeyUp(engine::KeyCode::W);
    Frames(10, 1.0 / 30);
    const lockstep::FP endY = Verified()->TryGet<lockstep::Transform2D>(me)->Position.Y;
    // RawValue holds 65536 per unit, so the character must have moved at least one whole unit.
    EXPECT_GE((endY - startY).RawValue, lockstep::FP(1).RawValue) << "moved " << (endY - startY).RawValue / 65536.0;

    eng.GetInput().PressKey(engine::KeyCode::Space);
    bool fired = false;
    // Stops at the first frame with a cooldown, so one that runs out within the 20 steps still
    // counts.
    for (int i = 0; i < 20 && !fired; ++i) {
        Frames(1, 1.0 / 30);
        fired = Verified()->TryGet<Sim::Player>(me)->RobotSkill1.Cooldown > lockstep::FP(0);
    }
    EXPECT_TRUE(fired) << "robot skill 1 never went into cooldown";
}

}  // namespace
