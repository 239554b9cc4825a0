#include <string>
#include <vector>

#include "client/Game/UI/UIEffectPrefabs.h"
#include "client/Game/UI/tests/MatchFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Rendering.h"
#include "sim/model/FrameInput.h"

namespace {

using lockstep::FP;

class RefreshTest : public hudtest::MatchFixture {
protected:
    Sim::CharacterSkill& Skill(Sim::FireState s) { return *Sim::GetCharacterSkill(P(), s); }
    // Active effects of a path under an object.
    static int Effects(engine::GameObject& under, const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        int n = 0;
        for (engine::GameObject* child : under.Children())
            if (child->Name().rfind(name, 0) == 0 && child->ActiveSelf()) ++n;
        return n;
    }
    engine::GameObject& OriginOf(Thumbstick& s) { return s.HandleOrigin->GetGameObject(); }
};

TEST_F(RefreshTest, LevelUpButtonsFollowSkillPointsAndGrade) {
    struct Case {
        std::int16_t points;
        std::int16_t grade;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{1, 3, true}, {1, 4, false}, {5, 4, false}, {0, 2, false}}) {
        P().SkillPoints = c.points;
        Skill(Sim::FireState::PilotSkill1).Grade = c.grade;
        Frames(1);
        EXPECT_EQ(input->Skill1LevelUpButton->GetGameObject().ActiveSelf(), c.shown) << c.points << " " << c.grade;
    }
}

TEST_F(RefreshTest, LevelUpEffectsOncePerGradeRiseNeverRightAfterABind) {
    InstallSkills({[] {
        SkillTableRow r = SkillRow(14, 0, 0);
        r.Grade = 2;
        r.SkillGradeID = 142;
        return r;
    }()});
    Thumbstick& pilot1 = *input->PilotSkill1_Thumbstick;
    // The bind of the fixture and its first refreshes: no effects, the frame shows grade 1.
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 0);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->CurrentFrame(), 1);

    Skill(Sim::FireState::PilotSkill1).Grade = 2;
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);
    EXPECT_EQ(Effects(pilot1.GetGameObject(), uieffects::SkillLevelUpBegin), 1);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->CurrentFrame(), 2);
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);  // not again

    // A rebind: the next refresh plays nothing even for a new grade.
    Skill(Sim::FireState::PilotSkill1).Grade = 1;
    input->OnCurrentReferenceChanged();
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->CurrentFrame(), 1);
}

TEST_F(RefreshTest, SticksFollowTheirSkills) {
    Thumbstick& robot1 = *input->RobotSkill1_Thumbstick;
    Thumbstick& robot2 = *input->RobotSkill2_Thumbstick;
    Sim::CharacterSkill& s1 = Skill(Sim::FireState::RobotSkill1);
    s1.CooldownTime = FP(8);
    s1.Cooldown = FP::FromFraction(1, 4);
    Frames(1);
    EXPECT_FLOAT_EQ(robot1.Cooldown(), 0.25f);
    EXPECT_FLOAT_EQ(robot1.CooldownTime(), 8);
    EXPECT_EQ(robot1.Input, Thumbstick::InputType::Stick);
    s1.Cooldown = FP(0);
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(robot1), uieffects::SkillReadyBegin), 1);

    // A count-based skill without auto charging and no charge left is disabled.
    Sim::CharacterSkill& s2 = Skill(Sim::FireState::RobotSkill2);
    s2.UseCount = true;
    s2.Count = 0;
    Frames(1);
    EXPECT_FALSE(robot2.IsEnabled());
    s2.Count = 1;
    Frames(1);
    EXPECT_TRUE(robot2.IsEnabled());

    // An aiming-locked skill is a button.
    s1.IsAimingLock = true;
    Frames(1);
    EXPECT_EQ(robot1.Input, Thumbstick::InputType::Button);

    // An empty slot hides its stick.
    Skill(Sim::FireState::PilotSkill2).ID = 0;
    Frames(1);
    EXPECT_FALSE(input->PilotSkill2_Thumbstick->GetGameObject().ActiveSelf());
}

TEST_F(RefreshTest, ASkillWithoutAnyRowStaysADisabledButtonLoggedOnce) {
    rk::LogCapture log;
    Skill(Sim::FireState::PilotSkill1).ID = 77;  // no row for 771 nor its fallback
    Frames(3);
    Thumbstick& pilot1 = *input->PilotSkill1_Thumbstick;
    EXPECT_FALSE(pilot1.IsEnabled());
    EXPECT_EQ(pilot1.Input, Thumbstick::InputType::Button);
    int lines = 0;
    for (const auto& l : log.Lines()) lines += l.text.find("771") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RefreshTest, ASubTimerShowsOnlyInFramesThatAskForIt) {
    engine::GameObject& timer = input->RobotSkill2_Thumbstick->SubTimer->GetGameObject();
    input->UpdateThumbstickSubTimer(Sim::FireState::RobotSkill2, 0.5f);
    Frames(1);
    EXPECT_TRUE(timer.ActiveSelf());
    EXPECT_FLOAT_EQ(input->RobotSkill2_Thumbstick->SubTimer->FillAmount(), 0.5f);
    Frames(1);
    EXPECT_FALSE(timer.ActiveSelf());
    input->UpdateThumbstickSubTimer(Sim::FireState::None, 1);  // not a skill: ignored
}

}  // namespace

namespace {

class MoveMarkerTest : public hudtest::MatchFixture {};

TEST_F(MoveMarkerTest, TheMarkerLeadsTheCharacterWhereItMoves) {
    engine::GameObject* marker = input->MoveMarker();
    ASSERT_NE(marker, nullptr);
    frame->TryGet<lockstep::Transform2D>(player)->Position = {FP(3), FP(4)};
    Sim::Input moving;
    moving.SetMovementVector({FP(1), FP(0)});
    Sim::SetPlayerInput(*frame, 0, moving);
    Frames(1);
    const engine::Vector3 at = marker->GetTransform().Position();
    EXPECT_NEAR(at.x, 5, 0.05);
    EXPECT_NEAR(at.z, 4, 0.05);
    Sim::SetPlayerInput(*frame, 0, Sim::Input{});
    Frames(1);
    EXPECT_NEAR(marker->GetTransform().Position().x, 3, 1e-4);

    // Visible from Playing on; the hub may hide and show it.
    auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true);
    EXPECT_EQ(sprite->color.a, 1);
    input->SetVisibleMoveMarker(false);
    EXPECT_EQ(sprite->color.a, 0);
    frame->Global()->GameState = Sim::GameState::Ready_2;
    input->OnCurrentReferenceChanged();
    EXPECT_EQ(input->MoveMarker()->GetComponentInChildren<engine::SpriteRenderer>(true)->color.a, 0);
}

}  // namespace
