#include "client/UI/DravoUIExpansion/Toggles.h"

#include <gtest/gtest.h>

#include "client/UI/DravoUIExpansion/tests/WidgetFixture.h"
#include "platform/engine/Engine.h"

namespace {

class TogglesTest : public widgettest::WidgetFixture {
protected:
    // A radio group of n toggles as direct children, started.
    RadioButtonGroup& Group(int n, bool allowSwitchOff) {
        engine::GameObject& root = eng.CreateObject("Group");
        root.SetActive(false);
        auto& group = root.AddComponent<RadioButtonGroup>();
        group.allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < n; ++i) toggles.push_back(&root.CreateChild("T" + std::to_string(i)).AddComponent<engine::Toggle>());
        group.onSelectionChanged.Subscribe([this](engine::Toggle* t) { selections.push_back(t); });
        group.onSwitchOff.Subscribe([this](RadioButtonGroup&) { ++switchOffs; });
        root.SetActive(true);
        Frames(1);
        return group;
    }
    std::vector<engine::Toggle*> toggles;
    std::vector<engine::Toggle*> selections;
    int switchOffs = 0;
};

TEST_F(TogglesTest, RadioGroupSelectsRegistersAndSwitchesOff) {
    RadioButtonGroup& group = Group(3, false);
    // The start makes the state valid: the first toggle is switched on and selected.
    ASSERT_EQ(group.ItemCount(), 3);
    EXPECT_EQ(group.SelectedToggle(), toggles[0]);
    selections.clear();

    group.Select(1);
    EXPECT_EQ(selections, (std::vector<engine::Toggle*>{toggles[1]}));
    EXPECT_EQ(group.SelectedToggle(), toggles[1]);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[2]->IsOn());

    // Selecting the selected one without notify does nothing; Off without switching off neither.
    selections.clear();
    group.SelectWithoutNotify(toggles[1]);
    group.Off();
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(switchOffs, 0);

    // Unregistering the selected toggle selects the first remaining one without switching it on.
    group.UnregisterToggle(*toggles[1]);
    EXPECT_EQ(group.SelectedToggle(), toggles[0]);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(toggles[1]->Group(), nullptr);
    group.UnregisterToggle(*toggles[0]);
    group.UnregisterToggle(*toggles[2]);
    EXPECT_EQ(group.SelectedToggle(), nullptr);
    EXPECT_EQ(group.ItemCount(), 0);
}

TEST_F(TogglesTest, SwitchOffGroupReportsOnAndOff) {
    RadioButtonGroup& group = Group(2, true);
    EXPECT_EQ(group.SelectedToggle(), nullptr);
    EXPECT_TRUE(group.isSwitchOff);
    int ons = 0;
    group.onSwitchOn.Subscribe([&](RadioButtonGroup&) { ++ons; });
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(group.SelectedToggle(), toggles[1]);
    group.Off();
    EXPECT_EQ(group.SelectedToggle(), nullptr);
    EXPECT_EQ(switchOffs, 1);
    EXPECT_TRUE(group.isSwitchOff);

    // Unregistering all leaves the toggles without a group and without the group's callback.
    group.UnregisterAll();
    EXPECT_EQ(group.ItemCount(), 0);
    EXPECT_EQ(toggles[0]->Group(), nullptr);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(ons, 1);
}

TEST_F(TogglesTest, ToggleExtShowsItsObjects) {
    engine::GameObject& go = eng.CreateObject("Ext");
    auto& t = go.AddComponent<ToggleExt>();
    engine::GameObject& on = go.CreateChild("On");
    engine::GameObject& off = go.CreateChild("Off");
    t.gameObj_on = &on;
    t.gameObj_off = &off;
    t.SetIsOn(true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    EXPECT_EQ(t.ActiveSubObject(), &on);
    t.engine::Toggle::SetIsOn(false);  // changed behind its back: the next frame follows
    Frames(1);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    EXPECT_EQ(t.ActiveSubObject(), &off);
}

TEST_F(TogglesTest, TabLayoutShowsTheChosenBody) {
    engine::GameObject& root = eng.CreateObject("Tabs");
    root.SetActive(false);
    auto& group = root.AddComponent<engine::ToggleGroup>();
    auto& layout = root.AddComponent<TabLayout>();
    layout.toggleGroup = &group;
    std::vector<engine::Toggle*> tabs;
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 4; ++i) {
        tabs.push_back(&root.CreateChild("Tab" + std::to_string(i)).AddComponent<engine::Toggle>());
        bodies.push_back(&root.CreateChild("Body" + std::to_string(i)));
        layout.bodyObjects.emplace_back(bodies.back());
    }
    std::vector<std::pair<int, int>> changes;
    layout.OnTabChanged = [&](int a, int b, engine::GameObject*) { changes.emplace_back(a, b); };
    root.SetActive(true);
    EXPECT_EQ(layout.Selected(), 0);
    EXPECT_TRUE(bodies[0]->ActiveSelf());

    struct Case {
        int set;
        int expected;
        std::pair<int, int> change;  // {-9, -9}: none
    };
    for (const Case& c : {Case{5, 0, {-9, -9}}, Case{-1, 0, {-9, -9}}, Case{2, 2, {0, 2}}, Case{2, 2, {2, 2}}}) {
        changes.clear();
        layout.SetSelected(c.set);
        EXPECT_EQ(layout.Selected(), c.expected) << c.set;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bodies[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.expected) << c.set << " body " << i;
            EXPECT_EQ(tabs[static_cast<std::size_t>(i)]->IsOn(), i == c.expected) << c.set << " tab " << i;
        }
        if (c.change.first == -9)
            EXPECT_TRUE(changes.empty()) << c.set;
        else
            EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{c.change})) << c.set;
    }
    // A click on a tab switches through the handler.
    changes.clear();
    tabs[3]->SetIsOn(true);
    EXPECT_EQ(layout.Selected(), 3);
    EXPECT_TRUE(bodies[3]->ActiveSelf());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 3}}));

    // Fewer bodies than toggles: the tabs that have a body still switch, nothing reads past them.
    layout.bodyObjects.resize(2);
    layout.SetSelected(1);
    EXPECT_EQ(layout.Selected(), 1);
    layout.SetSelected(3);
    EXPECT_EQ(layout.Selected(), 1);
}

TEST_F(TogglesTest, TouchPadClicksOnlyWithoutMovement) {
    engine::RectTransform& area = Ui("Pad", {400, 400});
    area.GetGameObject().AddComponent<engine::Image>();
    auto& pad = area.GetGameObject().AddComponent<TouchPad>();
    int clicks = 0, moves = 0, holds = 0;
    pad.onClick.Subscribe([&] { ++clicks; });
    pad.onTouchMove.Subscribe([&](TouchPad&) { ++moves; });
    pad.onTouchHolding.Subscribe([&](TouchPad&) { ++holds; });
    const engine::Vector2 centre{960, 540};

    // A tap: no drag callback, a click.
    eng.GetInput().Tap(centre);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A drag far enough to begin: moves are reported, the delta is the last step, no click.
    eng.GetInput().PointerDown(0, centre);
    Frames(1);
    eng.GetInput().PointerMove(0, centre + engine::Vector2{30, 0});
    Frames(1, 0.25);
    eng.GetInput().PointerMove(0, centre + engine::Vector2{40, 0});
    Frames(1, 0.25);
    eng.GetInput().PointerUp(0, centre + engine::Vector2{40, 0});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(holds, moves);
    EXPECT_FLOAT_EQ(pad.travelDistance, 40);
    EXPECT_FLOAT_EQ(pad.DistanceFromOrigin(), 40);
    EXPECT_GT(pad.elipsedTime, 0);

    // A drag callback at the same point adds hold time but no movement: the click stays.
    engine::PointerEventData e;
    e.position = centre;
    pad.OnPointerDown(e);
    pad.OnDrag(e);
    pad.OnPointerUp(e);
    EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

// A page copied from its prefab keeps its radio group: the copy has its own group with the
// template's settings, no listener of the template's and its own toggles once started.
TEST_F(TogglesTest, ARadioGroupIsCopiedWithItsPrefab) {
    engine::GameObject& prefab = eng.CreateTemplate("Page");
    auto& group = prefab.AddComponent<RadioButtonGroup>();
    group.allowSwitchOff = true;
    for (int i = 0; i < 2; ++i) prefab.CreateChild("T" + std::to_string(i)).AddComponent<engine::Toggle>();
    int templateSelections = 0;
    group.onSelectionChanged.Subscribe([&](engine::Toggle*) { ++templateSelections; });
    engine::GameObject& copy = eng.Instantiate(prefab);
    Frames(1);
    auto* copied = copy.GetComponent<RadioButtonGroup>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->allowSwitchOff);
    EXPECT_EQ(copied->ItemCount(), 2);
    copied->Select(1);
    EXPECT_EQ(copied->SelectedToggle(), copy.Children()[1]->GetComponent<engine::Toggle>());
    EXPECT_EQ(templateSelections, 0);
}

}  // namespace
