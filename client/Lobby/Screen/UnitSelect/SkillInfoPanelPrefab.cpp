// The skill detail panel that the unit info, pairing and trial pages float over their skill
// buttons: name, passive mark, the three grade tabs, the scrolling description, the icon and box
// values and the pilot level box; hidden until a skill is chosen.
#include <string>

#include "client/Lobby/Screen/UnitSelect/UnitSkillPanel.h"
#include "client/System/Strings.h"
#include "platform/engine/Controls.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;
using engine::uibuild::Label;
using engine::uibuild::Picture;
using engine::uibuild::RefOf;

// Builds the whole panel as one tree under parent and returns its SkillInfoPanel component, which
// lives on the new game object. Each widget is stored in the panel right after it is made. The
// three lists are filled from left to right, so index 0 is the leftmost tab, icon cell or box
// cell.
SkillInfoPanel& BuildSkillInfoPanel(GameObject& parent, Vector2 at) {
    GameObject& go = Box(parent, "SkillInfoPanel", at, {560, 400});
    Fill(go, Color::FromBytes(14, 20, 34, 240));
    auto& panel = go.AddComponent<SkillInfoPanel>();
    GameObject& close = Box(go, "CloseButton", {240, 170}, {60, 44});
    auto& closeFill = Fill(close, Color::FromBytes(90, 50, 60));
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
    Label(close, "Text", {0, 0}, 20, {60, 44}).SetText(Strings::Get("Common_Close"));
    panel.CloseButton = RefOf(closeButton);
    panel.SkillName = RefOf(Label(go, "SkillName", {-40, 170}, 28, {420, 44}));
    GameObject& passive = Box(go, "PassiveNotice", {-200, 124}, {130, 32});
    // The badge's fill takes no raycasts, as it is decoration; the same holds for the fills of the
    // value cells and the level box.
    Fill(passive, Color::FromBytes(70, 90, 140)).SetRaycastTarget(false);
    Label(passive, "Text", {0, 0}, 20, {130, 32}).SetText(Strings::Get("UnitUI_Skill_Passive"));
    panel.PassiveNotice = RefOf(passive);
    GameObject& grades = Box(go, "GradeToggleGroup", {60, 124}, {330, 36});
    auto& gradeGroup = grades.AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -110, 0 and 110. With tabs 100 wide that leaves gaps of 10 and a row of
        // 320 inside the 330 wide group.
        GameObject& t = Box(grades, "Grade" + std::to_string(i + 1), {-110.0f + 110.0f * static_cast<float>(i), 0}, {100, 34});
        auto& back = Fill(t, Color::FromBytes(40, 52, 80));
        auto& toggle = t.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
        toggle.SetGroup(&gradeGroup);
        // The selection mark is a strip along the tab's bottom edge: centre -14 and height 6 span
        // -17 to -11, and the 34 high tab ends at -17.
        auto& on = Fill(Box(t, "On", {0, -14}, {100, 6}), Color::FromBytes(255, 200, 60));
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        Label(t, "Text", {0, 0}, 20, {100, 34}).SetText("Lv." + std::to_string(i + 1));
        panel.GradeToggles.push_back(RefOf(toggle));
    }
    panel.GradeToggleGroup = RefOf(grades);
    GameObject& view = Box(go, "DescriptionScrollRect", {0, 30}, {520, 130});
    // Clips the description to the 520 by 130 view, so that longer text scrolls instead of running
    // over the value cells below.
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    engine::Text& desc = Label(view, "SkillDescriptionText", {0, 0}, 20, {510, 130}, engine::Text::Anchor::UpperLeft);
    // The text's own rect is the scrolled content; there is no container in between.
    scroll.content = engine::Ref<engine::RectTransform>(desc.GetGameObject().GetRectTransform());
    panel.SkillDescriptionText = RefOf(desc);
    panel.DescriptionScrollRect = RefOf(scroll);
    for (int k = 0; k < 3; ++k) {
        // Centres fall at -170, 0 and 170, so cells 160 wide stand 10 apart.
        GameObject& cell = Box(go, "IconValue" + std::to_string(k), {-170.0f + 170.0f * static_cast<float>(k), -80}, {160, 50});
        Fill(cell, Color::FromBytes(26, 34, 54)).SetRaycastTarget(false);
        SkillInfoPanel::IconTypeSkillValue v;
        // The cell itself is kept beside its icon and text, so an unused value can be hidden as a
        // whole.
        v.gameObject = RefOf(cell);
        v.Icon = RefOf(Picture(cell, "Icon", {-55, 0}, {40, 40}));
        v.Value = RefOf(Label(cell, "Value", {20, 0}, 22, {110, 44}));
        panel.IconTypeSkillValues.push_back(v);
    }
    GameObject& boxes = Box(go, "BoxValues", {0, -145}, {520, 50});
    for (int k = 0; k < 2; ++k) {
        // Two cells 250 wide at -130 and 130 span -255 to 255, inside the 520 wide group.
        GameObject& cell = Box(boxes, "BoxValue" + std::to_string(k), {-130.0f + 260.0f * static_cast<float>(k), 0}, {250, 44});
        Fill(cell, Color::FromBytes(26, 34, 54)).SetRaycastTarget(false);
        SkillInfoPanel::BoxTypeSkillValue v;
        v.box = RefOf(cell);
        v.ValueType = RefOf(Label(cell, "ValueType", {-60, 0}, 18, {120, 40}));
        v.Value = RefOf(Label(cell, "Value", {60, 0}, 20, {120, 40}));
        panel.BoxTypeSkillValues.push_back(v);
    }
    GameObject& levelBox = Box(go, "PilotLevelBox", {-200, 80}, {140, 40});
    Fill(levelBox, Color::FromBytes(60, 40, 90)).SetRaycastTarget(false);
    panel.PilotIcon = RefOf(Picture(levelBox, "PilotIcon", {-46, 0}, {36, 36}));
    panel.PilotLevel = RefOf(Label(levelBox, "PilotLevel", {20, 0}, 22, {90, 36}));
    // The level box starts hidden apart from the panel, so showing the panel does not show it; it
    // needs its own SetActive.
    levelBox.SetActive(false);
    panel.PilotLevelBox = RefOf(levelBox);
    go.SetActive(false);
    return panel;
}
