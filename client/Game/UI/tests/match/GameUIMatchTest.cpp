/*
 * Checks the path from a touch on the HUD to the simulation's input on a running match hub. The
 * sticks fill LocalInput, LocalInputService answers the hub's poll for the local slot, and the
 * result is read back from the predicted frame. The fixture builds the HUD, gives the player a
 * skill and only then follows that player, so the sticks can bind.
 */
#include <vector>

#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/tests/HubFixture.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "sim/model/FrameInput.h"

namespace {

class GameUIMatchTest : public hubtest::HubFixture {
protected:
    GameUIMatchTest() {
        static const bool registered = (RegisterGameUI(), true);
        (void)registered;
        eng.GetDevice().SetScreen(1280, 720, 96);
        engine::GameObject& hud = engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        input = hud.GetComponentInChildren<LocalInput>(true);
        service = &input->GetGameObject().AddComponent<LocalInputService>();
        service->Input = input;
        // The local player's robot skill 1: the harness robot's first skill at grade 1.
        Sim::CharacterSkill& robot1 = Frame().TryGet<Sim::Player>(Entity(0))->RobotSkill1;
        // The skill is written before the player is followed, and the frame after that call lets
        // the input bind to it.
        robot1.ID = harness::kRobot * 100 + 1;
        robot1.Grade = 1;
        Frames(1, 1.0 / 30);
        controller->SetCurrentReference(Entity(0));
        Frames(1, 1.0 / 30);
    }
    LocalInput* input = nullptr;
    LocalInputService* service = nullptr;
};

TEST_F(GameUIMatchTest, TheServiceIsTheHubsLocalInput) {
    EXPECT_EQ(HudRegistry::Service<ILocalInput>(), service);
    ASSERT_NE(input->Match, nullptr);
    EXPECT_EQ(input->Match->CurrentReference(), Entity(0));
    // Bound on the followed local player: the four skill sticks have their states.
    EXPECT_EQ(input->ThumbstickStates().size(), 4u);
}

TEST_F(GameUIMatchTest, OnlyTheLocalPlayersSlotIsAnswered) {
    EXPECT_TRUE(service->Poll(0).has_value());
    // Slot 99 shows that a number far outside the match is also answered with no value.
    for (int slot : {1, 2, 3, 99}) EXPECT_FALSE(service->Poll(slot).has_value()) << slot;
}

TEST_F(GameUIMatchTest, ATapReachesTheNextTicksInput) {
    Thumbstick* robot1 = input->RobotSkill1_Thumbstick.Get();
    // The touch point is derived from the stick's own origin, so the test holds wherever the
    // layout puts it.
    const engine::Vector2 at = robot1->StickSpaceToScreen(robot1->OriginPosition());
    eng.GetInput().PointerDown(1, at);
    // Press and release fall in separate frames, so the stick sees a whole tap.
    Frames(1, 1.0 / 30);
    eng.GetInput().PointerUp(1, at);
    Frames(1, 1.0 / 30);  // one tick: its input is polled in this frame
    const Sim::Input* in = Sim::GetPlayerInput(*runner->PredictedFrame(), 0);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->Fire());
    EXPECT_EQ(in->FireState, Sim::FireState::RobotSkill1);
    Frames(1, 1.0 / 30);
    EXPECT_FALSE(Sim::GetPlayerInput(*runner->PredictedFrame(), 0)->Fire());  // consumed once
    EXPECT_FALSE(Sim::GetPlayerInput(*runner->PredictedFrame(), 1)->Fire());  // other slots untouched
}

TEST_F(GameUIMatchTest, TheFollowedPlayersHitsVibrate) {
    eng.GetDevice().SetHasVibrator(true);
    Sim::EventPlayerHitSuccessEvent hit;
    hit.Source = Entity(0);
    Deliver(hit);
    // Entity(2) is not followed. Time passes before its hit, and the count must still be 1 from
    // the first.
    hit.Source = Entity(2);
    Frames(1, 0.1);
    Deliver(hit);
    EXPECT_EQ(eng.GetDevice().VibrationCount(), 1);
}

}  // namespace
