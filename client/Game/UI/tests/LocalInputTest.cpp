/*
 * Feeds finger presses to the HUD's sticks and buttons, steps the engine, and reads what
 * LocalInput hands the simulation. Pointer events take effect during Frames, and OnInput then
 * stands for one simulation tick. Releases and button presses wait between the two and are used up
 * by OnInput, while a held stick is reported again on each tick. Tests that loop over cases
 * therefore call OnInput at the end of a round to empty what is left. The tooltip tests at the end
 * use long frames to turn a press into a long press.
 */
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "client/Game/UI/tests/MatchFixture.h"
#include "sim/combat/PlayerSkills.h"

namespace local_input_test {
namespace {

using hudtest::kHealKitAt;
using hudtest::kPilot2Rest;
using hudtest::kRobot1Rest;
using lockstep::FP;

// FP keeps 16 fractional bits, so a raw value of 65536 is 1.0.
float F(FP v) { return static_cast<float>(v.RawValue) / 65536.0f; }
constexpr float kQuarter = std::numbers::pi_v<float> / 4;

class LocalInputTest : public hudtest::MatchFixture {
protected:
    // Returns a reference into the frame, so writing to it changes what LocalInput reads. The
    // state must be one that has a skill slot, as the pointer is dereferenced unchecked.
    Sim::CharacterSkill& Skill(Sim::FireState s) { return *Sim::GetCharacterSkill(P(), s); }
    void Give(Sim::FireState s, std::int32_t id) {
        Skill(s).ID = id;
        // The rows made by SkillRow are of grade 1, so the slot needs the same grade to match
        // them.
        Skill(s).Grade = 1;
    }
};

TEST_F(LocalInputTest, ATapAndADragReleaseInOneTickGoOutOneAfterTheOther) {
    // No OnInput runs between the two gestures, so both releases are waiting at the first tick.
    // The robot skill goes out first although it was released last.
    Swipe(1, kPilot2Rest, {100, 100});  // pilot skill 2, dragged up and to the right
    Tap(2, kRobot1Rest);                // robot skill 1, tapped
    const Sim::Input first = input->OnInput();
    EXPECT_TRUE(first.Fire());
    EXPECT_EQ(first.FireState, Sim::FireState::RobotSkill1);
    EXPECT_EQ(first.FireMagnitude(), FP(1));  // a skill without a range: along the character's rotation
    // The expected angle is the character's rotation cut to a multiple of 8 raw units. The match's
    // 1000 is 125 * 8, so nothing is lost.
    EXPECT_EQ(first.FireAngle().RawValue, 1000 / 8 * 8);
    const Sim::Input second = input->OnInput();
    EXPECT_TRUE(second.Fire());
    EXPECT_EQ(second.FireState, Sim::FireState::PilotSkill2);
    // Angles start at straight up and grow to the left: up and right by equal amounts is -pi/4,
    // and straight left is +pi/2.
    EXPECT_NEAR(F(second.FireAngle()), -kQuarter, 1e-3);
    EXPECT_GT(F(second.FireMagnitude()), 0.3f);
    const Sim::Input third = input->OnInput();
    EXPECT_FALSE(third.Fire());
    EXPECT_EQ(third.FireState, Sim::FireState::None);
}

TEST_F(LocalInputTest, ATapThenADragReleaseSendsTheRelease) {
    Tap(1, kRobot1Rest);
    // Same stick and no tick in between: the drag's release takes the place of the tap, so one
    // input fires and the next is empty.
    Swipe(1, kRobot1Rest, {-100, 0});
    const Sim::Input in = input->OnInput();
    EXPECT_TRUE(in.Fire());
    EXPECT_NEAR(F(in.FireAngle()), 2 * kQuarter, 1e-3);
    EXPECT_FALSE(input->OnInput().Fire());
}

TEST_F(LocalInputTest, HeldSticksAimWithoutFiring) {
    struct Case {
        const char* name;
        bool charging;
        engine::Vector2 drag;
        Sim::FireState expected;
        float magnitude;
    };
    // A drag of 100 over a radius of 200 is 0.5. With the dead zone of 0.175 taken off and the
    // rest stretched back to 1, that is 0.325 / 0.825, about 0.39. A drag of 20 is 0.1 and stays
    // inside the dead zone.
    const std::vector<Case> cases = {
        {"dragged out of the dead zone", false, {0, 100}, Sim::FireState::RobotSkill1, (100.0f / 200 - 0.175f) / 0.825f},
        {"held in the dead zone", false, {0, 20}, Sim::FireState::None, 0},
        {"charging, held in the dead zone", true, {0, 20}, Sim::FireState::RobotSkill1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->BindSticks();
        // ThumbstickStates gives a const view, so the cast is what lets the test set the charging
        // flag, here on every bound stick and before the press.
        for (auto& [stick, state] : const_cast<std::vector<std::pair<engine::Ref<Thumbstick>, LocalInput::ThumbstickState>>&>(
                 input->ThumbstickStates()))
            state.IsChargingSkill = c.charging;
        In().PointerDown(1, kRobot1Rest);
        Frames(1);
        In().PointerMove(1, kRobot1Rest + c.drag);
        Frames(1);
        // Two ticks show that aiming is not used up by being read.
        for (int tick = 0; tick < 2; ++tick) {
            const Sim::Input in = input->OnInput();
            EXPECT_FALSE(in.Fire());
            EXPECT_EQ(in.FireState, c.expected);
            EXPECT_NEAR(F(in.FireMagnitude()), c.magnitude, 1e-3);
            EXPECT_TRUE(in.IsHolding() || c.expected == Sim::FireState::None);
        }
        In().PointerUp(1, kRobot1Rest + c.drag);
        Frames(1);
        // Takes out whatever the release left waiting, so that it does not show up in the next
        // case.
        input->OnInput();
    }
}

TEST_F(LocalInputTest, AChargingSkillReleasedInTheDeadZoneCancelsOnce) {
    // The flag is set by hand in place of a real charge. The release at 20 / 200 = 0.1 then lies
    // in the dead zone and becomes a cancel instead of a shot.
    input->StateOf(*input->PilotSkill1_Thumbstick)->IsChargingSkill = true;
    Swipe(1, hudtest::kPilot1Rest, {0, 20});
    const Sim::Input in = input->OnInput();
    EXPECT_FALSE(in.Fire());
    EXPECT_TRUE(in.GetFlag(Sim::Input::BitIsCanceledCharge));
    EXPECT_EQ(in.FireState, Sim::FireState::PilotSkill1);
    EXPECT_EQ(in.FireMagnitude(), FP(0));
    EXPECT_FALSE(input->OnInput().GetFlag(Sim::Input::BitIsCanceledCharge));
}

TEST_F(LocalInputTest, ButtonLatchesReachExactlyOneInput) {
    // Two presses before one tick merge into a single latched flag.
    Tap(1, kHealKitAt);
    Tap(1, kHealKitAt);
    EXPECT_TRUE(input->OnInput().HealKit());
    EXPECT_FALSE(input->OnInput().HealKit());
    // Outside Playing the press is not latched.
    frame->Global()->GameState = Sim::GameState::Ready_2;
    Tap(1, kHealKitAt);
    EXPECT_FALSE(input->OnInput().HealKit());
}

TEST_F(LocalInputTest, HealKitPressesShowTheirNotices) {
    struct Case {
        std::int16_t count;
        FP cooldown;
        std::optional<InputNotice> notice;
    };
    const std::vector<Case> cases = {
        {0, FP(0), InputNotice::HealKit},
        {2, FP(3), InputNotice::Cooltime},
        {2, FP(0), std::nullopt},
    };
    for (const Case& c : cases) {
        match->notices.clear();
        P().HealKitCount = c.count;
        P().HealKitCooldown = c.cooldown;
        Tap(1, kHealKitAt);
        // The notice does not hold the press back: it reaches the input even with no kits left or
        // while cooling down.
        EXPECT_TRUE(input->OnInput().HealKit());
        if (c.notice) {
            ASSERT_EQ(match->notices.size(), 1u);
            EXPECT_EQ(match->notices[0].second, *c.notice);
        } else {
            EXPECT_TRUE(match->notices.empty());
        }
    }
}

TEST_F(LocalInputTest, MovementFollowsTheMoveStick) {
    In().PointerDown(1, hudtest::kMoveRest);
    In().PointerMove(1, hudtest::kMoveRest + engine::Vector2{0, 150});
    Frames(1);
    const Sim::Input in = input->OnInput();
    EXPECT_EQ(in.MovementVector().X, FP(0));
    EXPECT_GT(in.MovementVector().Y, FP(0));
    In().PointerUp(1, hudtest::kMoveRest);
    Frames(1);
    // A direction of 0 stands for no movement, so letting go stops the character on the next tick.
    EXPECT_EQ(input->OnInput().EncodedMovementDirection, 0);
}

TEST_F(LocalInputTest, CooldownNoticeOnlyAfterHalfASecondWithoutCharges) {
    struct Case {
        float elapsed;
        const char* charges;
        bool notice;
    };
    // A charge text of "0" counts as no charges, like an empty one, while "2" suppresses the
    // notice.
    const std::vector<Case> cases = {{0.3f, "", false}, {0.6f, "", true}, {0.6f, "2", false}, {0.6f, "0", true}};
    Thumbstick& s = *input->RobotSkill1_Thumbstick;
    for (const Case& c : cases) {
        match->notices.clear();
        Skill(Sim::FireState::RobotSkill1).CooldownTime = FP(10);
        // A skill's Cooldown is written as the fraction left, not in seconds: 0.3 s into 10 s
        // gives 0.97.
        Skill(Sim::FireState::RobotSkill1).Cooldown = FP::FromRaw(static_cast<std::int64_t>((1 - c.elapsed / 10) * 65536));
        s.AutoChargeText->SetText(c.charges);
        Tap(1, kRobot1Rest);
        EXPECT_EQ(!match->notices.empty(), c.notice) << c.elapsed << " " << c.charges;
        input->OnInput();
    }
}

TEST_F(LocalInputTest, AutoAimOfATap) {
    struct Case {
        const char* name;
        bool followed;
        std::optional<int> targetAt;  // along +Y
        bool charging;
        float angle, magnitude;
    };
    const float rotation = 1000.0f / 65536;
    // The skill reaches from 2 to 6 and the player stands at the origin, so a target at 4 gives (4
    // - 2) / (6 - 2) = 0.5 and one at 8 gives 1.5. Without a target the aim follows the
    // character's rotation at full magnitude; without a followed player the angle is 0 even though
    // a target is set.
    const std::vector<Case> cases = {
        {"target at 4", true, 4, false, 0, 0.5f},
        {"target at 8, not clamped", true, 8, false, 0, 1.5f},
        {"charging", true, 4, true, 0, 0},
        {"no target", true, std::nullopt, false, rotation, 1},
        {"no followed player", false, 4, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallSkills({SkillRow(5, 2, 6, c.charging)});
        Give(Sim::FireState::RobotSkill1, 5);
        match->followed = c.followed ? player : lockstep::EntityRef::None;
        // Cleared first, as a case without a target would otherwise aim at the previous case's
        // point.
        input->nearestAutoAimablePoint.reset();
        if (c.targetAt) input->nearestAutoAimablePoint = lockstep::FPVector2{FP(0), FP(*c.targetAt)};
        const AutoAim::Aim aim = input->GetAutoAimData(Sim::FireState::RobotSkill1);
        EXPECT_NEAR(F(aim.Angle), c.angle, 1e-3);
        EXPECT_NEAR(F(aim.Magnitude), c.magnitude, 1e-3);
    }
}

TEST_F(LocalInputTest, HitVibrationAtMostEveryFiftyMilliseconds) {
    eng.GetDevice().SetHasVibrator(true);
    input->OnPlayerHitSuccess(player);
    input->OnPlayerHitSuccess(player);
    // The player's hits fall at 0, 0, 0.02 and 0.06 s. The first and the last vibrate, which makes
    // the two counted below.
    Frames(1, 0.02);
    input->OnPlayerHitSuccess(player);
    Frames(1, 0.04);
    input->OnPlayerHitSuccess(player);
    input->OnPlayerHitSuccess(lockstep::EntityRef{99, 1});  // someone else's hit
    EXPECT_EQ(eng.GetDevice().VibrationCount(), 2);
}

}  // namespace

namespace {

class TooltipTest : public hudtest::MatchFixture {
protected:
    TooltipTest() {
        auto& root = hud->CreateChild("Tooltip");
        root.MakeRect();
        tooltip = &root.AddComponent<IngameSkillTooltip>();
        // Starts hidden, so a tooltip found active later was opened by the press.
        root.SetActive(false);
        input->SkillTooltip = tooltip;
    }
    IngameSkillTooltip* tooltip = nullptr;
};

TEST_F(TooltipTest, ALongPressShowsTheTooltipBesideThePress) {
    In().PointerDown(1, hudtest::kRobot1Rest);
    // The press is taken in a short frame, and the next one lets a full second pass while the
    // finger stays down.
    Frames(1, 0.05);
    Frames(1, 1.0);
    EXPECT_TRUE(tooltip->GetGameObject().ActiveSelf());
    // The tooltip sits 25 pixels left of and above the press: (1000, 150) gives (975, 175).
    EXPECT_EQ(tooltip->GetTransform().Position(), (engine::Vector3{hudtest::kRobot1Rest.x - 25, hudtest::kRobot1Rest.y + 25, 0}));
    In().PointerUp(1, hudtest::kRobot1Rest);
    Frames(1);
    EXPECT_FALSE(tooltip->GetGameObject().ActiveSelf());
}

TEST_F(TooltipTest, AReadyChargingSkillChargesInsteadOfShowingTheTooltip) {
    Sim::GetCharacterSkill(P(), Sim::FireState::RobotSkill1)->ID = 21;
    // The slot id and the table row have to agree. The slot keeps the grade 1 it was given at
    // setup, which is also the row's grade.
    InstallSkills({SkillRow(21, 0, 0, true)});
    Frames(1);
    In().PointerDown(1, hudtest::kRobot1Rest);
    Frames(1, 0.05);
    Frames(1, 1.0);
    EXPECT_FALSE(tooltip->GetGameObject().ActiveSelf());
}

}  // namespace

}  // namespace local_input_test
