#include <gtest/gtest.h>

#include "client/Model/Ingame/Pilots/IngamePilotModel_DarkElf.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Frank.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Gangsi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kunoichi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mafia.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Medusa.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_RockStar.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Witch.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_J3FF.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"
#include "client/Model/Ingame/Robots/tests/ModelFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

namespace {

using modeltest::ModelTest;
using viewtest::F;

class PilotModelTest : public ModelTest {
protected:
    // The pilot's Play writes (state and normalised time), oldest first.
    static std::vector<std::string> Plays(const engine::Animator& a) {
        std::vector<std::string> out;
        for (const auto& w : a.Writes())
            if (w.op == "Play") out.push_back(w.name);
        return out;
    }
};

// The four sync rules: a walk entry aligned to the robot's walk, each aim state of the robot
// played on the pilot's layer 0 (the third only for a robot with the "AimingWalk" layer); the
// RockStar never syncs.
TEST_F(PilotModelTest, ThePilotFollowsTheRobotsAnimationStates) {
    struct Case {
        const char* name;
        int layer;
        const char* robotState;  // played on the robot's layer
        bool sharpshooter;
        const char* expected;  // the pilot's Play, or "" for none
    };
    const Case cases[] = {
        {"aim on layer 1", 1, "AttackAim", false, "RobotAim1"},
        {"skill 2 aim", 1, "Skill2Aim", false, "RobotAim2"},
        {"aiming walk of a sharpshooter", 3, "AimingWalk", true, "RobotAim1 Extra"},
        {"aiming walk of another robot", 3, "AimingWalk", false, ""},
        {"robot idle", 0, "Idle", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> plays;
        auto run = [&](auto u) {
            u.robot->Animator()->Play(c.robotState, c.layer, 0);
            u.pilot->Animator()->ClearWrites();
            Step(u);
            plays = Plays(*u.pilot->Animator());
        };
        if (c.sharpshooter) {
            run(MakeUnit<IngameRobotModel_Sharpshooter, IngamePilotModel_Medusa>(Sim::RobotType::Sharpshooter));
        } else {
            run(MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>());
        }
        if (*c.expected == 0) {
            EXPECT_TRUE(plays.empty()) << c.name;
        } else {
            EXPECT_TRUE(Has(plays, c.expected)) << c.name;
        }
    }
    // A walking robot re-syncs the pilot only while the pilot blends into "Walk".
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>();
    u.robot->Animator()->SetBool("IsWalking", true);
    u.robot->Animator()->Play("Walk", 0, 0.4f);
    u.pilot->Animator()->ClearWrites();
    Step(u);
    EXPECT_FALSE(Has(Plays(*u.pilot->Animator()), "Walk")) << "the pilot is not blending into Walk";
    u.pilot->Animator()->SetBool("IsWalking", true);
    u.pilot->Animator()->Advance(0.01f);
    u.pilot->Animator()->ClearWrites();
    Step(u);
    EXPECT_TRUE(Has(Plays(*u.pilot->Animator()), "Walk"));

    auto rock = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_RockStar>();
    rock.robot->Animator()->Play("AttackAim", 1, 0);
    rock.pilot->Animator()->ClearWrites();
    Step(rock);
    EXPECT_TRUE(Plays(*rock.pilot->Animator()).empty());
}

// Player events route to triggers: robot skills by the robot's trigger names, pilot skills and
// the extra event by their own; a heal kit gives none.
TEST_F(PilotModelTest, PlayerEventsRouteToTriggers) {
    const std::pair<Sim::PlayerEventType, const char*> cases[] = {
        {Sim::PlayerEventType::RobotSkill1, "RobotSkill1"}, {Sim::PlayerEventType::RobotSkill2, "RobotSkill2"},
        {Sim::PlayerEventType::PilotSkill1, "PilotSkill1"}, {Sim::PlayerEventType::PilotSkill2, "PilotSkill2"},
        {Sim::PlayerEventType::ExtraEvent_1, "ExtraAction1"}, {Sim::PlayerEventType::UseHealKit, ""}};
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>();
    for (const auto& [type, trigger] : cases) {
        u.pilot->Animator()->ClearWrites();
        u.pilot->OnPlayerEvent(type, {}, 0);
        const auto triggers = Triggers(*u.pilot->Animator());
        if (*trigger == 0) {
            EXPECT_TRUE(triggers.empty());
        } else {
            EXPECT_EQ(triggers, std::vector<std::string>{trigger});
        }
    }
}

// Gangsi's 1.0 s jump: up for 0.8 s with a cubic ease-out to the full height, down for 0.2 s
// with a cubic ease-in; the robot ends at local height 0.
TEST_F(PilotModelTest, GangsiJumpHeights) {
    const std::pair<float, float> curve[] = {{0, 0}, {0.4f, 0.875f}, {0.8f, 1}, {0.9f, 0.875f}, {0.999f, 0.0f}};
    for (const auto& [t, k] : curve) EXPECT_NEAR(IngamePilotModel_Gangsi::JumpCurve(t, 1.0f), k, 0.02f) << t;
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Gangsi>();
    u.pilot->Jump(u.entity, 6, 1);  // the first step runs at t = 0
    std::vector<float> heights;
    for (int i = 0; i < 32; ++i) {
        heights.push_back(u.robotObject->GetTransform().LocalPosition().y);
        Step(u);
    }
    EXPECT_NEAR(heights[0], 0, 1e-4);
    EXPECT_NEAR(heights[12], 6 * 0.875f, 0.05f);  // 0.4 s
    EXPECT_NEAR(heights[24], 6, 0.01f);           // 0.8 s: the turning point
    EXPECT_LT(heights[27], heights[24]);          // falling
    EXPECT_FLOAT_EQ(heights[31], 0);              // after 1.0 s
    EXPECT_GT(u.pilot->Animator()->GetFloat("YSpeed"), -10);
    // Another entity's jump moves nothing.
    u.pilot->Jump(lockstep::EntityRef{}, 6, 1);
    Step(u);
    EXPECT_FLOAT_EQ(u.robotObject->GetTransform().LocalPosition().y, 0);
}

}  // namespace
