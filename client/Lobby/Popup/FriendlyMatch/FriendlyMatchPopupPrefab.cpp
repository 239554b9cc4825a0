// The custom-room entry's scene, read top-down: dim panel, title, the two create buttons, the
// code field with its join button and the close button.
#include "client/Lobby/Popup/FriendlyMatch/FriendlyMatchPopup.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// The filled background is also the button's target graphic, so the object needs no separate
// picture for it.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}

// Builds the tree while the root is inactive. The popup component is added last because it takes
// references to widgets that must exist first, and only then is the root activated.
void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {620, 440});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    Label(panel, "Title", {0, 180}, 30, {560, 50}).SetText(Strings::Get("FriendlyMatch_Popup_Title"));

    // Both create buttons are 240 wide and their centres lie 280 apart, at -140 and 140, which
    // leaves a gap of 40 between them.
    GameObject& solo = Box(panel, "CreateSoloRoomButton", {-140, 80}, {240, 80});
    auto& soloButton = ButtonOn(solo, Color::FromBytes(60, 120, 200));
    Label(solo, "Label", {0, 0}, 24, {240, 80}).SetText(Strings::Get("FriendlyMatch_Create_Solo"));
    GameObject& duo = Box(panel, "CreateDuoRoomButton", {140, 80}, {240, 80});
    auto& duoButton = ButtonOn(duo, Color::FromBytes(80, 150, 110));
    Label(duo, "Label", {0, 0}, 24, {240, 80}).SetText(Strings::Get("FriendlyMatch_Create_Duo"));

    Label(panel, "JoinLabel", {0, -20}, 20, {560, 30}).SetText(Strings::Get("FriendlyMatch_Join_Desc"));
    GameObject& field = Box(panel, "JoinRoomCodeInput", {-70, -80}, {340, 56});
    Fill(field, Color::FromBytes(235, 238, 245));
    auto& input = field.AddComponent<engine::InputField>();
    auto& inputText = Label(field, "Text", {0, 0}, 24, {320, 56});
    inputText.SetColor(Color::FromBytes(30, 36, 50));
    // Ties the label to the input field as its text component, so the typed code is drawn there.
    // The dark colour set above is needed against the light fill of the field.
    input.textComponent = RefOf(inputText);
    GameObject& join = Box(panel, "JoinRoomButton", {190, -80}, {160, 56});
    auto& joinButton = ButtonOn(join, Color::FromBytes(242, 178, 40));
    Label(join, "Label", {0, 0}, 22, {160, 56}).SetText(Strings::Get("FriendlyMatch_Join"));

    GameObject& close = Box(panel, "CloseButton", {280, 190}, {50, 50});
    auto& closeButton = ButtonOn(close, Color{0.8f, 0.25f, 0.25f, 1});
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");

    auto& popup = root.AddComponent<FriendlyMatchPopup>();
    popup.CloseButton = RefOf(closeButton);
    // These references are what OnCreate subscribes to and what OnCloned remaps; a button left out
    // here would be skipped by the null checks and stay without a handler.
    popup.CreateSoloRoomButton = RefOf(soloButton);
    popup.CreateDuoRoomButton = RefOf(duoButton);
    popup.JoinRoomCodeInput = RefOf(input);
    popup.JoinRoomButton = RefOf(joinButton);
    root.SetActive(true);
}

}  // namespace

// Has to run before the popup is opened by its path, since it ties that path to the builder.
void RegisterFriendlyMatchPopup() { engine::RegisterPrefab(FriendlyMatchPopup::ResourcePath, BuildPopup); }
