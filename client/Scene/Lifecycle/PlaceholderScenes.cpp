/*
 * Wires the buttons and texts of two simple screens to the match manager, the scene bridge and the
 * account data. The lobby polls account and match state every frame, while a found match arrives
 * through a static event and starts loading at once. The result screen reads the latest result a
 * single time, when it is created. Texts and buttons that are not assigned are skipped.
 */
#include "client/Scene/Lifecycle/PlaceholderScenes.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "platform/engine/Engine.h"
#include "client/Scene/Lifecycle/SetNameSceneController.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "client/System/Managers/MatchManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"

void LobbyPlaceholderController::OnCreate() {
    SceneBehaviour::OnCreate();
    if (FindMatchButton) DravoUIExtensions::SetListener(FindMatchButton->onClick, [this] { FindMatch(); });
    if (PracticeButton) DravoUIExtensions::SetListener(PracticeButton->onClick, [this] { Practice(); });
    matchFound_ = MatchManager::OnMatchmakingSuccess.Subscribe([](const CompletedMatchInfo&) {
        if (MatchManager* match = MatchManager::Instance()) match->LoadingAndStartGame({});
    });
}

void LobbyPlaceholderController::OnDestroy() {
    // The event is static and outlives the scene. Without this, each visit to the lobby would
    // leave a handler behind, and one found match would be started several times.
    MatchManager::OnMatchmakingSuccess.Unsubscribe(matchFound_);
    SceneBehaviour::OnDestroy();
}

void LobbyPlaceholderController::OnUpdate() {
    SessionData* account = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The name is empty until the account and its basic data are there.
    if (NameText) NameText->SetText(account != nullptr && account->Basic ? account->Basic->Name : std::string());
    if (StateText) {
        // The missing server takes precedence over the match state. With a server but no match
        // manager, the text keeps what it showed before.
        if (NoGameServerSet()) StateText->SetText(Strings::Get("System_Match_NoServer"));
        else if (MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr)
            StateText->SetText(ToString(match->State()));
    }
}

void LobbyPlaceholderController::FindMatch() {
    MatchManager* match = MatchManager::Instance();
    if (match == nullptr) return;
    // Offline nothing would answer a search: it is not started (the state line says why).
    if (NoGameServerSet()) {
        rk::Log::Warning("[LobbyPlaceholderController.FindMatch] no game server is set: no match can be found");
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("System_Match_NoServer"), 2);
        return;
    }
    // A second press cancels the search.
    if (match->State() == MatchManager::StateType::None) match->StartMatchmaking();
    else match->CancelMatchmaking();
}

void LobbyPlaceholderController::Practice() {
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Scenes/Experience");
}

void ResultPlaceholderController::OnCreate() {
    SceneBehaviour::OnCreate();
    if (ResultText) {
        std::string text = "no result";
        if (MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr) {
            // The error code is shown as a plain number, so code 0 reads "result received (code
            // 0)". Without a result the default text stays.
            if (match->LatestPlayerResult) text = fmt::format("result received (code {})", static_cast<int>(match->LatestPlayerResult->errorCode));
        }
        ResultText->SetText(text);
    }
    if (OkButton)
        DravoUIExtensions::SetListener(OkButton->onClick, [] {
            if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
        });
}

