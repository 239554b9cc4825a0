/*
 * Takes the player from a lost room back into the match, to its result or to the lobby. Two event
 * sources, the static events and the session manager's own, lead to the same two handlers. Success
 * starts a routine that waits for the connection, loads the next scene beside this one and unloads
 * this one at the end. Failure, or a map without a table row, ends in a popup whose button cleans
 * up the match and opens the lobby.
 */
#include "client/Scene/Lifecycle/RejoinSceneController.h"

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/SceneManager.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

// Both halves are needed: a connected socket whose session is not yet authenticated does not
// count. Restore polls this, so a manager that does not exist simply means not yet.
bool SessionBack() {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    SessionManager* session = SessionManager::Exists() ? SessionManager::Instance() : nullptr;
    return net != nullptr && net->Connected() && session != nullptr && session->State() == SessionManager::SessionState::Authenticated;
}

}  // namespace

void RejoinSceneController::OnStart() {
    restored_ = RejoinEvents::OnTarvelConnectionRestored.Subscribe([this] { OnTarvelConnectionRestored(); });
    failed_ = RejoinEvents::OnTarvelConnectionRestorationFailed.Subscribe([this] { OnTarvelConnectionRestorationFailed(); });
    // The session's own outcomes; owner-bound, so they end with the scene.
    if (SessionManager::Exists()) {
        SessionManager* session = SessionManager::Instance();
        engine::Subscribe(session->OnTarvelConnectionRestored, *this, [this] { OnTarvelConnectionRestored(); });
        engine::Subscribe(session->OnTarvelConnectionRestorationFailed, *this, [this] { OnTarvelConnectionRestorationFailed(); });
    }
}

void RejoinSceneController::OnDestroy() {
    // The static events outlive the scene and their handlers capture this, so they have to be
    // removed by hand.
    RejoinEvents::OnTarvelConnectionRestored.Unsubscribe(restored_);
    RejoinEvents::OnTarvelConnectionRestorationFailed.Unsubscribe(failed_);
    SceneBehaviour::OnDestroy();
}

void RejoinSceneController::OnTarvelConnectionRestored() {
    MatchManager* match = MatchManager::Instance();
    const auto& maps = Tables::Map();
    const MapTableRow* map = match != nullptr && maps ? (*maps)[match->MapID()] : nullptr;
    if (map == nullptr) {
        // Nothing to reload: the way back to the lobby, as for a failed restoration.
        rk::Log::Error("[RejoinSceneController] no Map row for map id {}", match != nullptr ? match->MapID() : 0);
        OnTarvelConnectionRestorationFailed();
        return;
    }
    if (Background && !map->LoadingImage.empty())
        Background->SetSprite(InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + map->LoadingImage + ".png"));
    StartRoutine(Restore("Scenes/" + map->SceneName), "Restore");
}

// The scene name is taken by value because the routine suspends: a reference would point to the
// caller's temporary string, gone by the time the wait ends.
engine::Routine RejoinSceneController::Restore(std::string mapScene) {
    engine::Engine& eng = engine::Engine::Current();
    // Remembered before anything is loaded, since the map scene becomes the active one further
    // down.
    const engine::Scene rejoin = eng.Scenes().GetActiveScene();
    co_await engine::WaitUntil([] { return SessionBack(); });
    MatchManager* match = MatchManager::Instance();
    // Looked at only after the wait, so a result that arrived meanwhile is seen. A finished match
    // is cleaned up and not started again.
    if (match != nullptr && match->LatestRoomResult) {
        match->CleanupGame();
        auto load = eng.Scenes().LoadSceneAsync("Result", engine::LoadSceneMode::Additive);
        co_await load;
    } else {
        auto load = eng.Scenes().LoadSceneAsync(mapScene, engine::LoadSceneMode::Additive);
        const engine::Scene loaded = co_await load;
        if (loaded.IsLoaded()) eng.Scenes().SetActiveScene(loaded);
        if (SceneBridge* bridge = SceneBridge::Instance()) bridge->latestSceneHandle = loaded;
        if (match != nullptr) {
            auto start = match->StartGame();
            try {
                (void)co_await start;
            } catch (const std::exception& e) {
                // The exception ends here so that the routine still reaches the unload below;
                // otherwise the loading picture's scene would stay on top of the map.
                rk::Log::Error("[RejoinSceneController] the match did not start again: {}", e.what());
            }
        }
    }
    if (rejoin.IsLoaded()) {
        auto unload = eng.Scenes().UnloadSceneAsync(rejoin);
        co_await unload;
    }
}

void RejoinSceneController::OnTarvelConnectionRestorationFailed() {
    PageNavigator<ScreenBase>::Clear();
    PopupManager* popups = PopupManager::Instance();
    if (popups == nullptr) return;
    // With the socket down, the popups already open are kept and this one is stacked on them; with
    // it up, they are closed first. The button's callback captures nothing, so it does not depend
    // on this controller still being alive.
    const bool socketDown = !NetworkManager::Exists() || !NetworkManager::Instance()->Connected();
    if (!socketDown) popups->CloseAll();
    popups->ShowCommonPopup(Strings::Get("GuidePopup_Title"), Strings::Get("Error_GameJoinFail"), std::nullopt,
                            [] {
                                if (MatchManager* match = MatchManager::Instance()) match->CleanupGame();
                                if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
                            },
                            /*isActiveCloseButton*/ false, /*stacking*/ socketDown);
}
