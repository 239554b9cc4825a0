/*
 * Opens lobby screens and popups by resource path. Screens go through a map from normalised path
 * to opener, filled by registration, and the opener drives the page controller. Popups need no
 * entry in that map: their prefab is looked up in the engine's resources, fetched from the pool
 * and handed to the popup manager. Failures to open are logged and reported as false or null.
 */
#include "client/Lobby/LobbyPages.h"

#include <map>

#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/PopupManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace LobbyPages {

namespace {

// The map is built on first use, so a registration that runs during static initialisation in
// another source file still finds it constructed.
std::map<std::string, ScreenOpener>& Openers() {
    static std::map<std::string, ScreenOpener> openers;
    return openers;
}

}  // namespace

void RegisterScreenPath(std::string_view path, ScreenOpener opener) { Openers()[engine::Resources::Key(path)] = std::move(opener); }

bool IsScreenRegistered(std::string_view path) { return Openers().count(engine::Resources::Key(path)) != 0; }

void ClearScreenPaths() { Openers().clear(); }

bool OpenScreen(std::string_view path, std::shared_ptr<ScreenBase::Data> data, OpenMode mode, ScreenTransition* transition) {
    const auto it = Openers().find(engine::Resources::Key(path));
    if (it == Openers().end()) {
        rk::Log::Error("[LobbyPages.OpenScreen] no screen is registered at '{}'", path);
        return false;
    }
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        rk::Log::Error("[LobbyPages.OpenScreen] no page controller is running; '{}' stays closed", path);
        return false;
    }
    // Openers made by RegisterScreen test the data's class and the screen instance before touching
    // the controller, so a refusal leaves the current page and history as they were.
    if (!it->second(*ui, std::move(data), mode, transition)) {
        rk::Log::Error("[LobbyPages.OpenScreen] '{}' was not opened: the controller has no instance of it or the view data is of another class",
                       path);
        return false;
    }
    return true;
}

bool HasPopup(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr && eng->GetResources().Has(path);
}

PopupBase* OpenPopup(std::string_view path) {
    PopupManager* popups = PopupManager::Instance();
    if (popups == nullptr) {
        rk::Log::Error("[LobbyPages.OpenPopup] no popup manager; '{}' stays closed", path);
        return nullptr;
    }
    // Tested ahead of the fetch so that a missing prefab and a prefab without a PopupBase give
    // different log messages.
    if (!HasPopup(path)) {
        rk::Log::Error("[LobbyPages.OpenPopup] no popup is registered at '{}'", path);
        return nullptr;
    }
    PopupBase* popup = InstancePool::Fetch<PopupBase>(path, InstancePool::Category::Outgame, &popups->GetGameObject());
    if (popup == nullptr) {
        rk::Log::Error("[LobbyPages.OpenPopup] the prefab at '{}' holds no popup", path);
        return nullptr;
    }
    popups->AddPopup(popup);
    return popup;
}

// The flag is cleared before GotoRoot, so it is already off when the root page comes up. The cast
// gives null both for missing data and for data of another class; either way the screen itself is
// asked, provided it implements ILobbySignitureScreen. With an empty history there is no entry 0
// to read, and only GotoRoot runs.
void GotoRootWithoutSigniture() {
    if (!UIController::histories.empty()) {
        UIController::History* root = UIController::Entry(0);
        if (auto data = std::dynamic_pointer_cast<LobbyScreenData>(root->data))
            data->isPlaySigniture = false;
        else if (auto* lobby = dynamic_cast<ILobbySignitureScreen*>(root->screen.Get()))
            lobby->SetPlaySigniture(false);
    }
    if (UIController* ui = UIController::Instance()) ui->GotoRoot();
}

}  // namespace LobbyPages
