/*
 * Checks that a robot model switches its animator on and off together with its object, and that
 * robot and pilot models can both be looked up by their common base type.
 */
#include <gtest/gtest.h>

#include "client/Model/Ingame/IngameUnitModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

TEST(IngameUnitModelTest, TheModelSwitchesItsAnimatorWithTheObject) {
    engine::Engine eng;
    engine::GameObject& robot = engine::GameObject::Create("Robot");
    auto& animator = robot.AddComponent<engine::Animator>();
    auto& model = robot.AddComponent<IngameRobotModel>();
    EXPECT_EQ(model.Animator(), &animator);
    EXPECT_TRUE(animator.writeDefaultValuesOnDisable);
    robot.SetActive(false);
    EXPECT_FALSE(animator.Enabled());
    robot.SetActive(true);
    EXPECT_TRUE(animator.Enabled());
    // A pilot model is found as a unit model too (effects and sounds look models up so).
    robot.CreateChild("Pilot").AddComponent<IngamePilotModel>();
    EXPECT_NE(robot.GetComponentInChildren<IngamePilotModel>(), nullptr);
    // The search includes the object it starts from: one robot model plus one pilot model makes 2.
    EXPECT_EQ(robot.GetComponentsInChildren<IngameUnitModel>().size(), 2u);
}

}  // namespace
