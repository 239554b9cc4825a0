/*
 * Runs the local input's per-frame refresh and checks that sticks, level-up effects, the move
 * marker and aiming guides follow the simulation frame. A test writes to the player, a skill or
 * the player's input, calls Frames so that the refresh picks the change up, and then reads the
 * widgets. The aiming tests use either a spy that writes its calls to a global list, to check
 * order and arguments, or the real guides, to check placement and the return to the pool.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingGuideShapes.h"
#include "client/Game/UI/AimingGuides/CircularFillingRange.h"
#include "client/Game/UI/UIEffectPrefabs.h"
#include "client/Game/UI/tests/MatchFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Rendering.h"
#include "sim/model/FrameInput.h"

namespace refresh_test {
namespace {

using lockstep::FP;

class RefreshTest : public hudtest::MatchFixture {
protected:
    // The lookup result is dereferenced unchecked, so pass a state the character has a skill for.
    Sim::CharacterSkill& Skill(Sim::FireState s) { return *Sim::GetCharacterSkill(P(), s); }
    // Active effects of a path under an object.
    static int Effects(engine::GameObject& under, const std::string& path) {
        // Takes the text after the last slash; without a slash, npos + 1 wraps to 0 and the whole
        // path is the name. Children are matched by this prefix, so a suffix on an instance's name
        // does no harm, but an effect whose name begins with another's would be counted with it.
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
    // The first two cases mark the limit: one point shows the button at grade 3 but not at grade
    // 4. Five points don't lift that limit, and without points the button is hidden even at grade
    // 2.
    for (const Case& c : std::vector<Case>{{1, 3, true}, {1, 4, false}, {5, 4, false}, {0, 2, false}}) {
        P().SkillPoints = c.points;
        Skill(Sim::FireState::PilotSkill1).Grade = c.grade;
        Frames(1);
        EXPECT_EQ(input->Skill1LevelUpButton->GetGameObject().ActiveSelf(), c.shown) << c.points << " " << c.grade;
    }
}

TEST_F(RefreshTest, LevelUpEffectsOncePerGradeRiseNeverRightAfterABind) {
    // Gives skill 14 a row for grade 2. Its grade id 142 is the skill id followed by the grade,
    // just as 771 in a later test is skill 77 at grade 1.
    InstallSkills({[] {
        SkillTableRow r = SkillRow(14, 0, 0);
        r.Grade = 2;
        r.SkillGradeID = 142;
        return r;
    }()});
    Thumbstick& pilot1 = *input->PilotSkill1_Thumbstick;
    // The bind of the fixture and its first refreshes: no effects, the frame shows grade 1.
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 0);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->Frame(), 1);

    Skill(Sim::FireState::PilotSkill1).Grade = 2;
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);
    // One rise plays two effects under different parents: the end effect at the handle's origin,
    // the begin effect on the stick itself.
    EXPECT_EQ(Effects(pilot1.GetGameObject(), uieffects::SkillLevelUpBegin), 1);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->Frame(), 2);
    Frames(1);
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);  // not again

    // A rebind: the next refresh plays nothing even for a new grade.
    Skill(Sim::FireState::PilotSkill1).Grade = 1;
    input->OnCurrentReferenceChanged();
    Frames(1);
    // The 1 counted here is the effect still active from the first rise; one more played after the
    // rebind would make it 2.
    EXPECT_EQ(Effects(OriginOf(pilot1), uieffects::SkillLevelUpEnd), 1);
    EXPECT_EQ(input->StateOf(pilot1)->LevelFrame->Frame(), 1);
}

TEST_F(RefreshTest, SticksFollowTheirSkills) {
    Thumbstick& robot1 = *input->RobotSkill1_Thumbstick;
    Thumbstick& robot2 = *input->RobotSkill2_Thumbstick;
    Sim::CharacterSkill& s1 = Skill(Sim::FireState::RobotSkill1);
    s1.CooldownTime = FP(8);
    // Cooldown is a fraction of the full time, not seconds: 1/4 with a CooldownTime of 8 arrives
    // at the stick as 0.25 and 8.
    s1.Cooldown = FP::FromFraction(1, 4);
    Frames(1);
    EXPECT_FLOAT_EQ(robot1.Cooldown(), 0.25f);
    EXPECT_FLOAT_EQ(robot1.CooldownTime(), 8);
    EXPECT_EQ(robot1.Input, Thumbstick::InputType::Stick);
    // The ready effect belongs to the change from a running cooldown to 0, so the frame with 0.25
    // has to be refreshed first.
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
    // Adds 1 per log line that mentions 771. Three refreshes ran with the row absent, so a total
    // of 1 shows that the message isn't repeated every frame.
    for (const auto& l : log.Lines()) lines += l.text.find("771") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RefreshTest, ASubTimerShowsOnlyInFramesThatAskForIt) {
    engine::GameObject& timer = input->RobotSkill2_Thumbstick->SubTimer->GetGameObject();
    // A request lasts for one refresh: the next frame shows the timer at 0.5, and the frame after
    // it, with no new request, hides it. A caller has to ask again each frame to keep it visible.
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
    // The simulation's y is the world's z. From (3, 4), moving along +x, the marker stands 2 units
    // ahead at x 5, z 4; without movement input it returns to the character's x of 3.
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

namespace {

// Every call the local input makes on the guide, in order.
std::vector<std::string> g_guideCalls;

// Turns each call into one string with its arguments, so that order and values are compared in a
// single check. The {:g} format drops trailing zeros: a distance of 6.0 is written as 6.
class SpyGuide final : public AimingGuide {
public:
    void InitMeshScaleWithAimModel() override { g_guideCalls.push_back("init " + std::string(rk::EnumName(AimingGuideType))); }
    bool TryGetRayDistance(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill& skill, float angle, float distance,
                           float& ray) override {
        g_guideCalls.push_back(fmt::format("ray {} {:g} {:g}", skill.ID, angle, distance));
        // A fixed 5 differs from the aimed distance of 6, so the recorded reposition and state
        // calls show which of the two numbers was passed where.
        ray = 5;
        return true;
    }
    void Reposition(Sim::Frame&, const Sim::Player&, const Sim::CharacterSkill&, float angle, float distance, float size, float ray) override {
        g_guideCalls.push_back(fmt::format("reposition {:g} {:g} {:g} {:g}", angle, distance, size, ray));
    }
    void UpdateStateColor(bool enabled, float target, float measured) override {
        g_guideCalls.push_back(fmt::format("state {} {:g} {:g}", enabled, target, measured));
    }
    void DrawMaximumRange(Sim::Frame&, float maxDistance, float angle, float distance) override {
        g_guideCalls.push_back(fmt::format("range {:g} {:g} {:g}", maxDistance, angle, distance));
    }
};

class AimingGuideRefreshTest : public hudtest::MatchFixture {
protected:
    AimingGuideRefreshTest() {
        // The static initializer runs the registration once per process, however many tests
        // construct this fixture.
        static const bool registered = (RegisterAimingGuides(), true);
        (void)registered;
        // The list is global and outlives each test, so calls left by the previous one have to go.
        g_guideCalls.clear();
        // Robot skill 1 shows its range (8); the player at (5, 0) aims it straight up, where the
        // test map's wall begins at y = 4.
        SkillTableRow aimed = SkillRow(11, 0, 8);
        aimed.ShowMaxDistance = true;
        aimed.MarkerType = ::AimingGuideType::Line;
        std::vector<SkillTableRow> rows{aimed};
        for (int id : {12, 14, 15}) rows.push_back(SkillRow(id, 0, 0));
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
        frame->TryGet<lockstep::Transform2D>(player)->Position = {FP(5), FP(0)};
        Sim::Input aiming;
        // The fire state in the input selects the skill whose guide is shown: robot skill 1 here,
        // which the guide sees as skill id 11.
        aiming.FireState = Sim::FireState::RobotSkill1;
        Sim::SetPlayerInput(*frame, 0, aiming);
    }
    // Writes the aim straight into the player; the guide learns of it at the next Frames call.
    void Aim(std::int32_t type, FP angle, FP distance, FP size = FP(1)) {
        P().IsAiming = true;
        P().AimingGuideType = type;
        P().AimingAngle = angle;
        P().AimingDistance = distance;
        P().AimingGuideSize = size;
    }
};

TEST_F(AimingGuideRefreshTest, CallsTheGuideInOrderWithTheAimOfThePredictedFrame) {
    // Puts the spy in place of the line guide. This has to come before the first Frames call with
    // an aim, because the guide is fetched there and then kept.
    eng.GetResources().RegisterPrefab("Prefabs/AimingGuide/LineAimingGuide.prefab", [](engine::GameObject& root) {
        root.AddComponent<SpyGuide>();
    });
    // Raw 32768 is 0.5 in fixed point with 16 fractional bits, and the guide receives the angle
    // negated, as -0.5. With distance 6, size 2 and the spy's ray of 5 this gives "reposition -0.5
    // 6 2 5"; the 8 in the range call comes from the skill's table row.
    Aim(1, FP::FromRaw(32768), FP(6), FP(2));
    Frames(1);
    EXPECT_EQ(g_guideCalls, (std::vector<std::string>{"init Line", "ray 11 -0.5 6", "reposition -0.5 6 2 5", "state true 6 5",
                                                     "range 8 -0.5 6"}));
    ASSERT_NE(input->CurrentAimingGuide(), nullptr);
    EXPECT_EQ(input->CurrentAimingGuide()->GetTransform().Position(), (engine::Vector3{5, 0, 0}));  // the character's view
    g_guideCalls.clear();
    Frames(1);
    EXPECT_EQ(g_guideCalls.front(), "ray 11 -0.5 6");  // fetched once, placed every frame

    // A skill in cooldown is not ready; a dead character's guide is not placed.
    Sim::GetCharacterSkill(P(), Sim::FireState::RobotSkill1)->Cooldown = FP(1);
    g_guideCalls.clear();
    Frames(1);
    // Without the init call of the first frame the order is ray, reposition, state, so the state
    // is at index 2.
    EXPECT_EQ(g_guideCalls.at(2), "state false 6 5");
    frame->Get<Sim::Character>(player)->IsDead = true;
    g_guideCalls.clear();
    Frames(1);
    EXPECT_TRUE(g_guideCalls.empty());
}

TEST_F(AimingGuideRefreshTest, TheLineStopsAtTheWallAndGoesBackToThePoolWhenTheAimEnds) {
    Aim(1, FP(0), FP(3));
    Frames(1);
    // No spy is registered in this test, so the real line guide is expected; the cast gives null
    // for another type.
    auto* line = dynamic_cast<LineAimingGuide*>(input->CurrentAimingGuide());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(line->materials.at(0)->GetColor("_Color"), AimingGuide::defaultColor);
    EXPECT_TRUE(line->maximumRangeCircle->GetGameObject().ActiveSelf());
    EXPECT_EQ(line->maximumRangeCircle->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{3, 1, 3}));

    P().AimingDistance = FP(6);  // the wall at 4 cuts it: the head ends there, orange
    Frames(1);
    EXPECT_EQ(line->materials.at(0)->GetColor("_Color"), AimingGuide::obstacleDetectedColor);
    const engine::Vector3 head = line->HeadJoint->GetTransform().Position();
    EXPECT_NEAR(head.x, 5, 1e-4);
    // The joint is at z 3, one unit before the wall at 4, which leaves that unit for the head
    // itself.
    EXPECT_NEAR(head.z, 3, 1e-3);

    // A type without a template keeps the old guide; type 0 hides it.
    P().AimingGuideType = 29;
    Frames(1);
    EXPECT_EQ(input->CurrentAimingGuide(), line);
    EXPECT_EQ(input->AimingGuideTypeShown(), 1);
    P().AimingGuideType = 0;
    Frames(1);
    // Type 0 switches off the guide's own object while the aim goes on. The return to the pool is
    // checked further down with ActiveInHierarchy, which takes the parents into account too.
    EXPECT_FALSE(line->GetGameObject().ActiveSelf());

    // Aiming from a pivot: the guide stands at the pivot's view.
    const lockstep::EntityRef pivot = frame->Create();
    frame->Add(pivot, Sim::Character{});
    frame->Add(pivot, lockstep::Transform2D{{FP(2), FP(7)}, FP(0)});
    Sim::GetCharacterSkill(P(), Sim::FireState::RobotSkill1)->AimingPivotEntity = pivot;
    // Unlike 29, type 3 has a template, so it replaces the line guide instead of keeping it.
    P().AimingGuideType = 3;
    Frames(1);
    AimingGuide* curve = input->CurrentAimingGuide();
    ASSERT_NE(curve, nullptr);
    EXPECT_NE(curve, line);
    EXPECT_FALSE(line->GetGameObject().ActiveInHierarchy());  // released to the pool
    EXPECT_EQ(curve->GetTransform().Position(), (engine::Vector3{2, 0, 7}));

    P().IsAiming = false;
    Frames(1);
    EXPECT_EQ(input->CurrentAimingGuide(), nullptr);
    EXPECT_EQ(input->AimingGuideTypeShown(), std::nullopt);
    EXPECT_FALSE(curve->GetGameObject().ActiveInHierarchy());
}

TEST_F(AimingGuideRefreshTest, NoGuideForTypesWithoutATemplate) {
    // No guide is shown before these types are tried, so there is no old one to keep, and the
    // result is null even for 29.
    for (std::int32_t type : {0, 29, 40}) {
        Aim(type, FP(0), FP(3));
        Frames(1);
        EXPECT_EQ(input->CurrentAimingGuide(), nullptr) << type;
    }
}

}  // namespace

}  // namespace refresh_test
