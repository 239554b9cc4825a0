#include "client/Lobby/LobbyPageFrame.h"

#include "client/OutgameCore/ScreenButtons.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "platform/engine/UIBuild.h"

void BuildLobbyPageFrame(engine::GameObject& root, engine::Color background, const std::string& title) {
    using namespace engine::uibuild;
    auto& rect = root.MakeRect();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    Fill(root, background);
    Label(root, "Title", {0, 250}, 43, {800, 67}).SetText(title);
    engine::GameObject& back = Box(root, "ScreenBackButton", {-560, 250}, {110, 56});
    auto& backFill = Fill(back, engine::Color::FromBytes(44, 92, 160));
    auto& backButton = back.AddComponent<engine::Button>();
    backButton.targetGraphic = engine::Ref<engine::Graphic>(&backFill);
    Label(back, "Label", {0, 0}, 22, {110, 56}).SetText(Strings::Get("Common_Prev"));
    auto& backComponent = back.AddComponent<::ScreenBackButton>();
    backComponent.TransitionType = ScreenTransitionType::TypeA;
    back.AddComponent<BackButtonOverrideHandler>();
}
