/*
 * Puts colliders on the ground plane, steps the engine and compares the enter and exit events of a
 * GroundTrigger with an expected text log. Changes are noticed during Step, so a new position has
 * no effect on the log until the next one. The trigger has radius 1 and each mover 0.5, so they
 * touch up to a distance of 1.5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GroundTrigger.h"

namespace {

TEST(LayersTest, MatchLayersAreNamedBesideDefault) {
    for (const char* name : {"Default", "Character", "Projectile", "Effect"}) {
        const int layer = engine::Layers::NameToLayer(name);
        // A negative layer ends the test here, before it can be passed to LayerToName.
        ASSERT_GE(layer, 0) << name;
        EXPECT_EQ(engine::Layers::LayerToName(layer), name);
    }
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
}

class GroundTriggerTest : public ::testing::Test {
protected:
    // eng is a member, so the engine already exists when this body creates objects.
    GroundTriggerTest() {
        engine::GameObject& light = engine::GameObject::Create("Light");
        trigger = &light.AddComponent<engine::GroundTrigger>();
        trigger->Radius = 1;
        trigger->OnTriggerEnter.Subscribe([this](engine::GameObject& o) { log.push_back("enter " + o.Name()); });
        trigger->OnTriggerExit.Subscribe([this](engine::GameObject& o) { log.push_back("exit " + o.Name()); });
    }
    engine::GameObject& Mover(const std::string& name, float x) {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.AddComponent<engine::GroundCollider>().Radius = 0.5f;
        o.GetTransform().SetPosition({x, 0, 0});
        return o;
    }
    engine::Engine eng;
    engine::GroundTrigger* trigger = nullptr;
    std::vector<std::string> log;
};

TEST_F(GroundTriggerTest, ReportsEnterAndExitOnceWithTheOtherName) {
    // Starts at distance 5, well beyond 1.5, so the first step must report nothing.
    engine::GameObject& train = Mover("Train_Head", 5);
    eng.Step(0.1);
    EXPECT_TRUE(log.empty());
    // Moving on the ground plane; height does not matter.
    train.GetTransform().SetPosition({1.4f, 7, 0});
    eng.Step(0.1);
    // The second step with no movement shows that staying inside is not reported as another enter.
    eng.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Train_Head"}));
    // 1.6 is just past the reach of 1.5, as 1.4 was just within it.
    train.GetTransform().SetPosition({1.6f, 0, 0});
    eng.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Train_Head", "exit Train_Head"}));
}

TEST_F(GroundTriggerTest, DisabledColliderLeavesAndDestroyedOneLeavesSilently) {
    engine::GameObject& a = Mover("A", 0);
    engine::GameObject& b = Mover("B", 0.5f);
    eng.Step(0.1);
    EXPECT_EQ(trigger->InsideCount(), 2u);
    a.SetActive(false);
    eng.Destroy(&b);
    // Destroy takes effect at the end of the frame, so the second step is the first to run without
    // B. B must leave the count without an exit event.
    eng.Step(0.1);
    eng.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "exit A"}));
    EXPECT_EQ(trigger->InsideCount(), 0u);
}

// The lists of who entered and left are kept from frame to frame; a handler that destroys the
// trigger at once ends its frame safely, and a trigger that lives on reports the next changes.
TEST_F(GroundTriggerTest, AHandlerMayDestroyTheTriggerAndTheNextFramesReportOnlyTheirOwnChanges) {
    engine::GameObject& a = Mover("A", 0);
    engine::GameObject& b = Mover("B", 5);
    eng.Step(0.1);
    // A and B swap places within one frame; the log expects the exit before the enter.
    a.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetPosition({0, 0, 0});
    eng.Step(0.1);
    eng.Step(0.1);  // nothing changed: nothing reported again
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter B"}));

    engine::GameObject& doomed = engine::GameObject::Create("Doomed");
    // Far enough from the main trigger at the origin that B can be inside only one of the two.
    doomed.GetTransform().SetPosition({20, 0, 0});
    auto& other = doomed.AddComponent<engine::GroundTrigger>();
    other.Radius = 1;
    int entered = 0;
    other.OnTriggerEnter.Subscribe([&](engine::GameObject&) {
        ++entered;
        // Destroys the trigger while it is still raising this very event.
        eng.DestroyImmediate(&doomed);
    });
    b.GetTransform().SetPosition({20, 0, 0});  // leaves the main trigger, enters the doomed one
    eng.Step(0.1);
    EXPECT_EQ(entered, 1);
    // B comes back to the main trigger, whose last enter shows that it still reports after the
    // other one is gone.
    b.GetTransform().SetPosition({0, 0, 0});
    eng.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B", "enter B"}));
}

}  // namespace
