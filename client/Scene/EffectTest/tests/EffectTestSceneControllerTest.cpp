#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/Scene/EffectTest/EffectTestSceneController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneManager.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace {

using Trigger = EffectTestSceneController::Trigger;

// Medusa and Frank, RapidFire and Cannoneer with their default skins (the match stand-ins), and
// three effect templates.
class EffectTestSceneControllerTest : public clienttest::CoreFixture {
protected:
    EffectTestSceneControllerTest() {
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        std::vector<SkinTableRow> skins;
        std::vector<PilotTableRow> pilots;
        std::vector<RobotTableRow> robots;
        for (auto [unit, name] : {std::pair{101, "Medusa"}, std::pair{102, "Frank"}, std::pair{201, "RapidFire"}, std::pair{202, "Cannoneer"}}) {
            SkinTableRow s;
            s.Id = unit * 10000 + 1;
            s.UnitId = unit;
            s.PrefabName_Ingame = std::string(name) + "\\" + name + "_Ingame";
            skins.push_back(s);
            if (unit < 200) {
                PilotTableRow p;
                p.UnitId = unit;
                p.DefaultSkinId = s.Id;
                pilots.push_back(p);
            } else {
                RobotTableRow r;
                r.UnitId = unit;
                r.DefaultSkinId = s.Id;
                robots.push_back(r);
            }
        }
        rk::tables::testing::LoadRows<SkinTable>(skins);
        rk::tables::testing::LoadRows<PilotTable>(pilots);
        rk::tables::testing::LoadRows<RobotTable>(robots);
        for (const char* fx : {"Test/FxA", "Test/FxB", "Test/FxC"})
            eng.GetResources().RegisterPrefab(fx, [](engine::GameObject& root) { root.CreateChild("Sparks").AddComponent<engine::ParticleSystem>().playOnAwake = false; });
        controller = &engine::GameObject::Create("EffectTest").AddComponent<EffectTestSceneController>();
    }
    ~EffectTestSceneControllerTest() override { Tables::Clear(); }

    static bool Triggered(engine::GameObject* model, const char* trigger) {
        auto* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
        if (animator == nullptr) return false;
        for (const auto& w : animator->Writes())
            if (w.op == "SetTrigger" && w.name == trigger) return true;
        return false;
    }
    EffectTestSceneController* controller = nullptr;
};

// The robot under the unit, the pilot seated in its "pilotSlot_jnt", both outside the pool; a
// skin of another unit falls back to the default skin; a second build replaces the first.
TEST_F(EffectTestSceneControllerTest, BuildsTheRobotWithItsSeatedPilot) {
    controller->PilotType = Sim::PilotType::Frank;
    controller->RobotType = Sim::RobotType::Cannoneer;
    controller->PilotSkin = 1010001;  // Medusa's
    Frames(1);
    engine::GameObject* robot = controller->RobotModel();
    engine::GameObject* pilot = controller->PilotModel();
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(robot->Parent(), controller->Unit());
    ASSERT_NE(pilot->Parent(), nullptr);
    EXPECT_EQ(pilot->Parent()->Name(), "pilotSlot_jnt");
    EXPECT_TRUE(pilot->IsChildOf(*robot));
    EXPECT_EQ(pilot->Name().find("Frank"), 0u) << pilot->Name();
    EXPECT_EQ(robot->Name().find("Cannoneer"), 0u) << robot->Name();

    const engine::Ref<engine::GameObject> first(robot);
    controller->RobotType = Sim::RobotType::RapidFire;
    controller->SetUnit();
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(controller->RobotModel(), nullptr);
    EXPECT_EQ(controller->RobotModel()->Name().find("RapidFire"), 0u);
    EXPECT_EQ(controller->Unit()->Children().size(), 1u);
}

// Each trigger goes to both animators where they have it, and its effects come after their own
// delays (an empty slot is none); the delays run on the scaled clock, which takes TimeScale
// every frame (and is 1 again once the controller is gone).
TEST_F(EffectTestSceneControllerTest, TriggersAndTheirDelayedEffects) {
    controller->PilotSkill1Effects = {{{"Test/FxA", 0}, {"", 0.05f}, {"Test/FxB", 0.1f}}};
    controller->RobotSkill2Effects = {{{"Test/FxC", 0.2f}, {"Test/Missing", 0}, {"", 0}}};
    controller->TimeScale = 0.5f;
    Frames(1, 0.02);
    struct Case {
        Trigger trigger;
        bool pilotHasIt, robotHasIt;
    };
    for (const Case& c : {Case{Trigger::PilotSkill1, true, false}, Case{Trigger::PilotSkill2, true, false}, Case{Trigger::RobotSkill1, true, true},
                          Case{Trigger::RobotSkill2, true, true}}) {
        controller->Play(c.trigger);
        const char* name = EffectTestSceneController::TriggerName(c.trigger);
        EXPECT_EQ(Triggered(controller->PilotModel(), name), c.pilotHasIt) << name;
        EXPECT_EQ(Triggered(controller->RobotModel(), name), c.robotHasIt) << name;
    }
    // PilotSkill1's first effect came at once, the missing template was skipped.
    EXPECT_EQ(controller->SpawnedEffects().size(), 1u);
    EXPECT_EQ(controller->PendingEffects(), 2u);

    // Frames of 0.02 s at half speed: 0.01 s each on the scaled clock.
    Frames(8, 0.02);
    EXPECT_EQ(controller->SpawnedEffects().size(), 1u);
    Frames(4, 0.02);  // 0.12 s: FxB
    EXPECT_EQ(controller->SpawnedEffects().size(), 2u);
    Frames(6, 0.02);  // 0.18 s
    EXPECT_EQ(controller->SpawnedEffects().size(), 2u);
    Frames(4, 0.02);  // 0.22 s: FxC
    ASSERT_EQ(controller->SpawnedEffects().size(), 3u);
    EXPECT_EQ(controller->PendingEffects(), 0u);
    for (engine::GameObject* fx : controller->SpawnedEffects()) {
        EXPECT_TRUE(fx->IsChildOf(*controller->Unit()));
        EXPECT_TRUE(fx->GetComponentInChildren<engine::ParticleSystem>(true)->IsPlaying());
    }
    eng.SetTimeScale(3);
    Frames(1);
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 0.5);
    controller->SetUnit();  // a new unit takes its effects with it
    EXPECT_TRUE(controller->SpawnedEffects().empty());
    eng.Destroy(&controller->GetGameObject());
    Frames(1);
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 1);
}

// The projectile moves 0.25 a frame whatever the frame time, and ends once within 0.5 of its end:
// from (0, 1, 0) to (0, 1, 10) it stands at 9.5 after 38 frames and is gone at the 39th.
TEST_F(EffectTestSceneControllerTest, ProjectileStepsAFixedDistanceAFrame) {
    for (double dt : {1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(dt);
        Frames(1);
        controller->FireProjectile();
        engine::GameObject* shot = controller->Projectile();
        ASSERT_NE(shot, nullptr);
        Frames(1, dt);
        EXPECT_FLOAT_EQ(shot->GetTransform().Position().z, 0.25f);
        Frames(37, dt);
        ASSERT_EQ(controller->Projectile(), shot);
        EXPECT_FLOAT_EQ(shot->GetTransform().Position().z, 9.5f);
        Frames(1, dt);
        EXPECT_EQ(controller->Projectile(), nullptr);
    }
}

// Turns of 25 degrees a press either way; the three places in turn; the keys.
TEST_F(EffectTestSceneControllerTest, TurnsPlacesAndKeys) {
    Frames(1);
    engine::Transform& unit = controller->Unit()->GetTransform();
    controller->TurnRight();
    controller->TurnRight();
    EXPECT_FLOAT_EQ(controller->Yaw(), 50);
    for (int i = 0; i < 3; ++i) controller->TurnLeft();
    EXPECT_FLOAT_EQ(controller->Yaw(), 335);
    EXPECT_NEAR(unit.LocalEulerAngles().y, 335, 1e-3);
    for (const engine::Vector3 p : {engine::Vector3{10, 1, 0}, engine::Vector3{-10, 1, 0}, engine::Vector3{0, 1, 0}, engine::Vector3{10, 1, 0}}) {
        controller->NextPosition();
        EXPECT_EQ(unit.LocalPosition().x, p.x);
        EXPECT_EQ(unit.LocalPosition().y, p.y);
    }
    eng.GetInput().PressKey(engine::KeyCode::RightArrow);
    eng.GetInput().PressKey(engine::KeyCode::Alpha3);
    eng.GetInput().PressKey(engine::KeyCode::Space);
    Frames(1);
    EXPECT_FLOAT_EQ(controller->Yaw(), 0);
    EXPECT_TRUE(Triggered(controller->RobotModel(), "RobotSkill1"));
    EXPECT_NE(controller->Projectile(), nullptr);
}

// The registered scene builds its controller, which builds the unit on its first frame.
TEST_F(EffectTestSceneControllerTest, TheSceneBuildsTheUnit) {
    RegisterEffectTestScene();
    eng.Scenes().LoadScene("EffectTest");
    Frames(1);
    auto* scene = eng.FindObjectOfType<EffectTestSceneController>();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->RobotModel(), nullptr);
    EXPECT_NE(scene->PilotModel(), nullptr);
}

}  // namespace
