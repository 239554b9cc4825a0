// The room rules popup's scene, read top-down: panel and title, the room kind toggles, the map
// with its arrows, one on/off pair per rule, the bots' difficulty with its arrows, confirm and
// cancel, the close button.
#include "client/Lobby/Popup/FriendlyMatchSetting/FriendlyMatchSettingPopup.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Gives the box a Button and a background fill in the same call, and makes that fill the button's
// targetGraphic. No click handler is attached here.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}

// One 44 by 36 arrow whose label fills the whole box. It returns the Button rather than its
// object, so that the caller can wrap it straight into the popup's reference.
engine::Button& Arrow(GameObject& parent, const std::string& name, Vector2 at, const char* text) {
    GameObject& go = Box(parent, name, at, {44, 36});
    auto& button = ButtonOn(go, Color::FromBytes(70, 96, 140));
    Label(go, "Label", {0, 0}, 22, {44, 36}).SetText(text);
    return button;
}

// A toggle with its label; its check mark is the bright fill shown while on.
engine::Toggle& ToggleAt(GameObject& parent, const std::string& name, Vector2 at, const std::string& key) {
    GameObject& go = Box(parent, name, at, {120, 36});
    auto& back = Fill(go, Color::FromBytes(54, 64, 84));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    GameObject& check = Box(go, "Checkmark", {0, 0}, {120, 36});
    auto& mark = Fill(check, Color::FromBytes(242, 178, 40));
    // The mark is as large as the toggle itself (120 by 36), so it is taken out of pointer hit
    // tests and the back fill stays the part that is hit.
    mark.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&mark);
    // Added after the check mark, so the text comes later among the children than the fill of the
    // same size.
    Label(go, "Label", {0, 0}, 18, {120, 36}).SetText(Strings::Get(key));
    return toggle;
}

// Builds one rule row at height y and writes both toggles into the caller's references. Object
// names derive from the prefix: "IsFixedLevel" yields IsFixedLevelLabel, IsFixedLevelOnToggle and
// IsFixedLevelOffToggle. Nothing here ties the two toggles together, so keeping them opposite is
// left to the popup. The label is returned for a caller that needs to change it later.
engine::Text& Pair(GameObject& panel, const std::string& name, float y, const std::string& key, engine::Ref<engine::Toggle>& on,
                   engine::Ref<engine::Toggle>& off) {
    engine::Text& label = Label(panel, name + "Label", {-190, y}, 19, {220, 36}, engine::Text::Anchor::MiddleLeft);
    label.SetText(Strings::Get(key));
    on = RefOf(ToggleAt(panel, name + "OnToggle", {60, y}, "FriendlyMatch_AI_On"));
    off = RefOf(ToggleAt(panel, name + "OffToggle", {190, y}, "FriendlyMatch_AI_Off"));
    return label;
}

// Fills in the popup's references while creating the controls, so a control added to the class
// also needs its assignment here. Fixed captions are looked up while this runs, which means the
// texts have to be loaded by then.
void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the last line, so the popup component does not become active
    // while its references are still unset.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {640, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 265}, 28, {560, 44}).SetText(Strings::Get("FriendlyMatch_Setting"));
    auto& popup = root.AddComponent<FriendlyMatchSettingPopup>();

    // This row is laid out by hand because its toggles carry mode names instead of on and off; it
    // uses the same columns as Pair (-190, 60 and 190).
    auto& typeText = Label(panel, "MatchTypeText", {-190, 205}, 19, {220, 36}, engine::Text::Anchor::MiddleLeft);
    typeText.SetText(Strings::Get("FriendlyMatch_Setting_Type"));
    popup.MatchTypeText = RefOf(typeText);
    popup.MatchTypeSoloToggle = RefOf(ToggleAt(panel, "MatchTypeSoloToggle", {60, 205}, "ButtonMode_Solo"));
    popup.MatchTypeDuoToggle = RefOf(ToggleAt(panel, "MatchTypeDuoToggle", {190, 205}, "ButtonMode_Duo"));

    Label(panel, "MapLabel", {-190, 155}, 19, {220, 36}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("FriendlyMatch_Setting_Map"));
    popup.MapLeftArrow = RefOf(Arrow(panel, "MapLeftArrow", {-20, 155}, "<"));
    // Left without text, like AIDifficultyText below, because the content depends on the room's
    // values. The 200 wide box around x 125 spans 25 to 225, which fits between the arrows ending
    // at 2 and starting at 228.
    popup.MapText = RefOf(Label(panel, "MapText", {125, 155}, 20, {200, 36}));
    popup.MapRightArrow = RefOf(Arrow(panel, "MapRightArrow", {250, 155}, ">"));

    Pair(panel, "IsFixedLevel", 105, "FriendlyMatch_Setting_FixedLevel", popup.IsFixedLevelOnToggle, popup.IsFixedLevelOffToggle);
    Pair(panel, "IsFixedAscensionLevel", 60, "FriendlyMatch_Setting_FixedAscension", popup.IsFixedAscensionLevelOnToggle,
         popup.IsFixedAscensionLevelOffToggle);
    Pair(panel, "EnablePowerStone", 15, "FriendlyMatch_Setting_PowerStone", popup.EnablePowerStoneOnToggle,
         popup.EnablePowerStoneOffToggle);
    Pair(panel, "ObserverMode", -30, "FriendlyMatch_Setting_Observer", popup.ObserverModeOnToggle, popup.ObserverModeOffToggle);
    // Of the five on/off rows, this is the one whose label the popup keeps.
    popup.PlayWithAIText =
        RefOf(Pair(panel, "PlayWithAI", -75, "FriendlyMatch_Setting_AI", popup.PlayWithAIOnToggle, popup.PlayWithAIOffToggle));

    Label(panel, "AIDifficultyLabel", {-190, -120}, 19, {220, 36}, engine::Text::Anchor::MiddleLeft)
        .SetText(Strings::Get("FriendlyMatch_Setting_AIDifficulty"));
    popup.AIDifficultyLeftArrow = RefOf(Arrow(panel, "AIDifficultyLeftArrow", {-20, -120}, "<"));
    popup.AIDifficultyText = RefOf(Label(panel, "AIDifficultyText", {125, -120}, 20, {200, 36}));
    popup.AIDifficultyRightArrow = RefOf(Arrow(panel, "AIDifficultyRightArrow", {250, -120}, ">"));

    GameObject& confirm = Box(panel, "ConfirmButton", {110, -225}, {200, 60});
    popup.ConfirmButton = RefOf(ButtonOn(confirm, Color::FromBytes(242, 178, 40)));
    Label(confirm, "Label", {0, 0}, 22, {200, 60}).SetText(Strings::Get("Common_Confirm"));
    GameObject& cancel = Box(panel, "CancelButton", {-110, -225}, {200, 60});
    popup.CancelButton = RefOf(ButtonOn(cancel, Color::FromBytes(90, 96, 108)));
    Label(cancel, "Label", {0, 0}, 22, {200, 60}).SetText(Strings::Get("FriendlyMatch_Setting_Cancel"));

    GameObject& close = Box(panel, "CloseButton", {290, 270}, {50, 50});
    // CloseButton is an inherited reference; the popup class declares only its confirm and cancel
    // buttons.
    popup.CloseButton = RefOf(ButtonOn(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    root.SetActive(true);
}

}  // namespace

// Hands over the builder under the popup's path without building anything itself. It has to run
// before the popup is opened by that path.
void RegisterFriendlyMatchSettingPopup() { engine::RegisterPrefab(FriendlyMatchSettingPopup::ResourcePath, BuildPopup); }
