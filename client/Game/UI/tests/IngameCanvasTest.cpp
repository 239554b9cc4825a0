/*
 * Checks the in-match canvas in two ways: as a prefab that is loaded and instantiated, and as a
 * builder that fills a given object. The first path shows that references inside the copy lead to
 * the copy's own controls and that a stick reacts to a press. The second shows how added canvas
 * parts are ordered and replaced; those parts are kept outside the test, so the test has to
 * neutralise its own at the end.
 */
#include "client/Game/UI/DesktopInput.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/tests/HudFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

#include <string>
#include <vector>

namespace ingame_canvas_test {
namespace {

class IngameCanvasTest : public hudtest::HudFixture {
protected:
    IngameCanvasTest() {
        // The static runs the registration once per process, although the constructor runs for
        // each test.
        static const bool registered = (ingamecanvas::RegisterIngameCanvas(), true);
        (void)registered;
    }
};

TEST_F(IngameCanvasTest, TheCanvasCopyIsWiredToItsOwnControls) {
    const engine::GameObject* prefab = eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject& hud = engine::Instantiate(*prefab);
    Frames(1);
    LocalInput* input = hud.GetComponentInChildren<LocalInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(LocalInput::Instance(), input);
    for (Thumbstick* s : {input->MoveThumbstick.Get(), input->RobotSkill1_Thumbstick.Get(), input->RobotSkill2_Thumbstick.Get(),
                          input->PilotSkill1_Thumbstick.Get(), input->PilotSkill2_Thumbstick.Get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsActiveAndEnabled());
        // A reference still pointing into the prefab would find a different canvas here, or none.
        EXPECT_EQ(s->GetGameObject().GetComponentInParent<engine::Canvas>(), hud.GetComponent<engine::Canvas>());
    }
    ASSERT_NE(input->HealKitButton.Get(), nullptr);
    EXPECT_EQ(hud.GetComponentInChildren<DesktopInput>()->Input.Get(), input);

    // Each skill stick takes a press at its rest point.
    Thumbstick* robot1 = input->RobotSkill1_Thumbstick.Get();
    // The stick converts its own rest point to screen pixels, so the press does not depend on
    // layout numbers.
    const engine::Vector2 at = robot1->StickSpaceToScreen(robot1->OriginPosition());
    In().PointerDown(1, at);
    Frames(1);
    EXPECT_TRUE(robot1->IsHolding());
    In().PointerUp(1, at);
    Frames(1);
    EXPECT_FALSE(robot1->IsHolding());
}

TEST_F(IngameCanvasTest, AddedPartsBuildInOrderAndAReAddReplaces) {
    std::vector<std::string> order;
    ingamecanvas::AddCanvasPart("TestPartA", [&](engine::GameObject& root) {
        order.push_back("A");
        root.CreateChild("PartA");
    });
    ingamecanvas::AddCanvasPart("TestPartB", [&](engine::GameObject& root) {
        // Parts run after the controls, so they can find them.
        EXPECT_NE(root.GetComponentInChildren<LocalInput>(true), nullptr);
        order.push_back("B");
    });
    // The same name takes over the first entry's place: the order is A2, B and not B, A2, and the
    // first function does not run.
    ingamecanvas::AddCanvasPart("TestPartA", [&](engine::GameObject& root) {
        order.push_back("A2");
        root.CreateChild("PartA");
    });
    engine::GameObject& hud = engine::GameObject::Create("Hud");
    ingamecanvas::BuildIngameCanvasInto(hud);
    EXPECT_EQ(order, (std::vector<std::string>{"A2", "B"}));
    EXPECT_NE(hud.Find("PartA"), nullptr);
    // The registered functions capture the local `order` by reference. Empty ones take their place
    // before it goes out of scope, or a later canvas build would write to a dead vector.
    ingamecanvas::AddCanvasPart("TestPartA", [](engine::GameObject&) {});
    ingamecanvas::AddCanvasPart("TestPartB", [](engine::GameObject&) {});
}

}  // namespace

}  // namespace ingame_canvas_test
