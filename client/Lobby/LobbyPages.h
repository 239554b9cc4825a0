#pragma once
// Opening pages and popups by resource path, so that one out-of-match library opens another's
// page without including it. A screen registers here (which also registers it with the page
// framework) from its Register<Name>() at start-up; a popup needs only its prefab registered
// under its path. An unknown path, a screen without an instance in the current controller or
// view data of another class is logged and opens nothing. Main thread only.
//
//   LobbyPages::RegisterScreen<MailBoxScreen>();                     // from RegisterMailBoxScreen()
//   LobbyPages::OpenScreen("Prefabs/UI/Screen/MailBoxScreen");        // from anywhere in the lobby
//   LobbyPages::OpenScreen(FriendlyMatchScreenPath, std::make_shared<FriendlyMatchScreenData>(...));
//   LobbyPages::OpenPopup("Prefabs/UI/Popup/MatchFoundPopup");        // pooled (category Outgame)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/OutgameCore/UIController.h"

class PopupBase;

namespace LobbyPages {

enum class OpenMode {
    NewPage,            // UIController::NewPage: a new history entry after the current one
    SwitchCurrentPage,  // UIController::SwitchCurrentPage: replaces the current entry
};

// What opening a registered screen does with a controller: the screen class's NewPage or
// SwitchCurrentPage with the data (null: the class's default data). False when the data is of
// another class or the controller has no instance of the screen.
using ScreenOpener = std::function<bool(UIController&, std::shared_ptr<ScreenBase::Data>, OpenMode, ScreenTransition*)>;

// Records the opener of the screen at `path` (a second registration of the path replaces the first).
void RegisterScreenPath(std::string_view path, ScreenOpener opener);
// Registers screen class S with the page framework and its path here.
template <typename S>
void RegisterScreen();
// Whether a screen is registered at the path (paths compare as resource keys: case and slashes aside).
bool IsScreenRegistered(std::string_view path);
// Forgets every registered path (tests).
void ClearScreenPaths();

// Opens the registered screen at `path` with `data` on the current page controller. True when
// the page moved (or will move once `transition` covers the screen).
bool OpenScreen(std::string_view path, std::shared_ptr<ScreenBase::Data> data = {}, OpenMode mode = OpenMode::NewPage,
                ScreenTransition* transition = nullptr);

// Back to the root page (the lobby) with the lobby's models coming up without their signature
// animation: clears the flag in the root page's view data, else asks the root screen.
void GotoRootWithoutSigniture();

// Whether a prefab with a popup lies at the path (registered or given by the content).
bool HasPopup(std::string_view path);
// Shows the popup at `path` through the popup manager, pooled; null when there is no popup
// manager, no prefab at the path or no popup component on it (each logged).
PopupBase* OpenPopup(std::string_view path);

}  // namespace LobbyPages

// ---- template ---------------------------------------------------------------------------------------------

template <typename S>
void LobbyPages::RegisterScreen() {
    UIController::RegisterScreen<S>();
    RegisterScreenPath(S::ResourcePath, [](UIController& ui, std::shared_ptr<ScreenBase::Data> data, OpenMode mode,
                                           ScreenTransition* transition) {
        using D = typename S::Data;
        std::shared_ptr<D> typed;
        if (data) {
            typed = std::dynamic_pointer_cast<D>(data);
            if (!typed) return false;
        }
        if (ui.GetScreen<S>() == nullptr) return false;
        if (mode == OpenMode::SwitchCurrentPage)
            ui.SwitchCurrentPage<S, D>(typed, {}, transition);
        else
            ui.NewPage<S, D>(typed, {}, transition);
        return true;
    });
}
