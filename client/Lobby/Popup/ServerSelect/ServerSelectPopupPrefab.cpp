// The server list's prefab: a title, the refresh and account-reset buttons, the list of server
// buttons (one template: name, address, the "Recent" mark) with its spinner, and the close
// button. Also the title scene's server-choice hooks.
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ServerSelect/ServerSelectPopup.h"
#include "client/Scene/TitleSceneController.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// The background fill doubles as the button's target graphic, and the label gets the button's full
// size. The returned component belongs to its game object, so callers keep it through a reference,
// not as an owner.
engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, const std::string& text,
                           Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    Label(go, "Label", {0, 0}, 20, size).SetText(text);
    return button;
}

// One server: its name on the left, its address on the right, the mark between.
GameObject& ServerButton(GameObject& list) {
    GameObject& go = Box(list, "SelectButtonSource", {0, 0}, {640, 56});
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(44, 92, 160)));
    // The child names "Name", "Addr" and "Recent" are a contract with the listing, which looks
    // them up by these strings on every pooled copy; renaming one here means renaming it there.
    Label(go, "Name", {-160, 0}, 22, {270, 50}, engine::Text::Anchor::MiddleLeft);
    GameObject& recent = Box(go, "Recent", {40, 0}, {96, 30});
    // The mark lies on top of the button, so it must not catch presses meant for the button
    // beneath it.
    Fill(recent, Color::FromBytes(230, 170, 40)).SetRaycastTarget(false);
    Label(recent, "Label", {0, 0}, 16, {96, 30}).SetText("Recent");
    // Hidden in the template; the listing sets it for each entry it shows, which also resets a
    // button that comes back from the pool.
    recent.SetActive(false);
    Label(go, "Addr", {185, 0}, 20, {240, 50}, engine::Text::Anchor::MiddleRight);
    return go;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Switched off before the popup component is added, so the component is not active while its
    // references are still being filled in.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {760, 540});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<ServerSelectPopup>();
    Label(panel, "Title", {0, 230}, 30, {500, 44}).SetText("Servers");
    popup.RefreshButton = RefOf(TextButton(panel, "RefreshButton", {-250, 175}, {200, 50}, "Refresh", Color::FromBytes(60, 130, 90)));
    popup.AccountResetButton =
        RefOf(TextButton(panel, "AccountResetButton", {250, 175}, {200, 50}, "Account reset", Color::FromBytes(150, 70, 70)));

    GameObject& list = Box(panel, "ServerList", {0, -50}, {660, 380});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10;
    // Rows keep the 56 units of height given by the template instead of being stretched. With the
    // spacing of 10, five rows take 5 * 56 + 4 * 10 = 320 of the list's 380, and a sixth would
    // need 386.
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // The template lives inside the list, under the layout group that arranges the server buttons.
    popup.SelectButtonSource = RefOf(ServerButton(list));

    // The spinner stands over the list while it is read; the list hides meanwhile.
    GameObject& spinnerHost = Box(panel, "RefreshLoadingIndicator", {0, -50}, {80, 80});
    // The spinner's host is a sibling of the list, not a child: the list is the object hidden
    // during the read, and a spinner inside it would vanish too.
    GameObject& spinner = Box(spinnerHost, "Spinner", {0, 0}, {60, 60});
    Fill(spinner, Color::FromBytes(80, 160, 230)).SetRaycastTarget(false);
    auto& indicator = spinnerHost.AddComponent<LoadingIndicator>();
    indicator.indicator = RefOf(spinner);
    indicator.TargetObject = RefOf(list);
    popup.RefreshLoadingIndicator = RefOf(indicator);

    popup.CloseButton = RefOf(TextButton(panel, "CloseButton", {345, 235}, {50, 50}, "X", Color::FromBytes(90, 96, 110)));
}

}  // namespace

void RegisterServerSelectPopup() {
    engine::RegisterPrefab(ServerSelectPopup::ResourcePath, BuildPopup);
    // The title scene reaches the list only through these two hooks, so it needs no knowledge of
    // the popup class. Without this registration they stay unset and the scene's choice step has
    // no list to open.
    TitleSceneController::ServerChoice.Open = []() -> PopupBase* { return LobbyPages::OpenPopup(ServerSelectPopup::ResourcePath); };
    TitleSceneController::ServerChoice.Selected = [](const PopupBase& popup) -> std::optional<std::pair<std::string, std::int32_t>> {
        const auto* list = dynamic_cast<const ServerSelectPopup*>(&popup);
        // A popup of another type and a list closed without a choice give the same answer,
        // nothing. Otherwise the host and port are copied out, so the result does not depend on
        // the popup staying alive.
        if (list == nullptr || !list->SelectedServer()) return std::nullopt;
        return std::pair{list->SelectedServer()->Host, list->SelectedServer()->Port};
    };
}
