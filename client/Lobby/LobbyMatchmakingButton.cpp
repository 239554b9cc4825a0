/*
 * Decides which of four overlapping buttons the lobby's battle control shows, from the selected
 * pilot, the team and the match state, and turns start and cancel clicks into calls on
 * MatchManager. While enabled, match, team and network events all lead to UpdateButtonState, and a
 * per-frame update keeps the look of the cancel button current. A start click goes through the
 * rank checks and, for a team of one, through a leave request before the search begins. Managers
 * and session data are looked up at each use, and their absence is handled as a normal case.
 */
#include "client/Lobby/LobbyMatchmakingButton.h"

#include <fmt/format.h>

#include "client/Lobby/MatchIndicator.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/TimeSpan.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

// Takes a key of the string table, not the text itself. Without a PopupManager the message is
// dropped.
void ShowLobbyToast(std::string_view key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), LobbyMatchmakingButton::ToastSeconds);
}

namespace {

using session_access::Session;
MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }
// 0 stands for no session or no basic data yet.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}

// A null button to show hides all of them, since no live button compares equal to null. Empty
// references are skipped.
void ShowOnly(const std::vector<engine::Ref<engine::Button>>& buttons, const engine::Button* shown) {
    for (const auto& b : buttons)
        if (engine::Button* button = b.Get()) button->GetGameObject().SetActive(button == shown);
}

}  // namespace

// A copy has to switch its own buttons; with the references left as they were it would act on
// those of its source. The cached effects and the list need this as much as the public fields, and
// so does any reference field added later.
void LobbyMatchmakingButton::OnCloned(const engine::CloneMap& map) {
    StartMatchmakingButton = map.Remap(StartMatchmakingButton);
    CancelMatchmakingButton = map.Remap(CancelMatchmakingButton);
    ReadyButton = map.Remap(ReadyButton);
    CancelReadyButton = map.Remap(CancelReadyButton);
    activeButton = map.Remap(activeButton);
    for (auto& b : buttonObjects) b = map.Remap(b);
    startMatchmakingButtonGrayscale = map.Remap(startMatchmakingButtonGrayscale);
    cancelMatchmakingButtonAnimation = map.Remap(cancelMatchmakingButtonAnimation);
    cancelMatchmakingButtonGrayscale = map.Remap(cancelMatchmakingButtonGrayscale);
}

// Called from both OnEnable and UpdateButtonState, so wiring happens on the first call that finds
// the start button set. The flag keeps the click handlers from being subscribed twice, which would
// make one click act twice. The two ready buttons get no click handler here.
void LobbyMatchmakingButton::Initialize() {
    // Before its buttons are set (a builder adding the component first) there is nothing to wire.
    if (_isInitialized || !StartMatchmakingButton) return;
    buttonObjects = {StartMatchmakingButton, CancelMatchmakingButton, ReadyButton, CancelReadyButton};
    if (engine::Button* start = StartMatchmakingButton.Get()) {
        startMatchmakingButtonGrayscale = engine::Ref<engine::UIEffect>(start->GetGameObject().GetComponent<engine::UIEffect>());
        // The handler holds a Ref instead of a bare this, so a click that arrives after the
        // component is gone does nothing.
        start->onClick.Subscribe([self = engine::Ref<LobbyMatchmakingButton>(this)] {
            if (self) self->OnClick_StartMatchmakingButton();
        });
    }
    if (engine::Button* cancel = CancelMatchmakingButton.Get()) {
        cancelMatchmakingButtonGrayscale = engine::Ref<engine::UIEffect>(cancel->GetGameObject().GetComponent<engine::UIEffect>());
        cancelMatchmakingButtonAnimation = engine::Ref<ButtonAnimation>(cancel->GetGameObject().GetComponent<ButtonAnimation>());
        cancel->onClick.Subscribe([self = engine::Ref<LobbyMatchmakingButton>(this)] {
            if (self) self->OnClick_CancelMatchmakingButton();
        });
    }
    _isInitialized = true;
}

// A manager or team that doesn't exist at this moment is not subscribed to until the next enable.
// The closing refresh picks up whatever changed while the component was disabled.
void LobbyMatchmakingButton::OnEnable() {
    Initialize();
    const engine::Ref<LobbyMatchmakingButton> self(this);
    auto refresh = [self] {
        if (self) self->UpdateButtonState();
    };
    if (MatchManager* match = Match())
        stateLink_ = match->OnStateChanged.SubscribeLinked([refresh](MatchManager::StateType) { refresh(); });
    if (SessionData* s = Session(); s != nullptr && s->Team) {
        teamUpdatedLink_ = s->Team->OnTeamUpdated.SubscribeLinked(refresh);
        leftTeamLink_ = s->Team->OnLeftFromTeam.SubscribeLinked(refresh);
    }
    if (NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr) {
        net->Subscribe<C2G::TeamReadyStateChangeRes>(this, &LobbyMatchmakingButton::OnTeamReadyStateChangeRes);
        readySubscribed_ = true;
    }
    UpdateButtonState();
}

void LobbyMatchmakingButton::OnDisable() {
    stateLink_.Unsubscribe();
    teamUpdatedLink_.Unsubscribe();
    leftTeamLink_.Unsubscribe();
    // The flag limits this to a subscription that was really made, and the Exists check covers a
    // NetworkManager that went away before this component.
    if (readySubscribed_ && NetworkManager::Exists())
        NetworkManager::Instance()->Unsubscribe<C2G::TeamReadyStateChangeRes>(this, &LobbyMatchmakingButton::OnTeamReadyStateChangeRes);
    readySubscribed_ = false;
}

void LobbyMatchmakingButton::OnTeamReadyStateChangeRes(const C2G::TeamReadyStateChangeRes&) { UpdateButtonState(); }

// The cases are tested in a fixed order: no pilot, no team, team host, team member. The host test
// relies on the team existing, and the member case is what remains.
void LobbyMatchmakingButton::UpdateButtonState() {
    Initialize();
    SessionData* session = Session();
    MatchManager* match = Match();
    const MatchManager::StateType state = match != nullptr ? match->State() : MatchManager::StateType::None;
    engine::Button* start = StartMatchmakingButton.Get();
    engine::Button* cancel = CancelMatchmakingButton.Get();
    // No pilot: the start button goes grey and dead; what is shown stays as it was.
    if (session == nullptr || !session->Pilot || session->Pilot->SelectedID < 1) {
        if (start) start->SetInteractable(false);
        if (engine::UIEffect* grey = startMatchmakingButtonGrayscale.Get()) {
            grey->SetEnabled(true);
            grey->SetGrayscaleFactor(1);
        }
        // Leaving here also keeps activeButton, which still matches the unchanged visible button.
        return;
    }
    SessionData::TeamStructure* team = session->Team.get();
    if (team == nullptr || !team->HasTeam()) {
        if (state == MatchManager::StateType::None) {
            ShowOnly(buttonObjects, start);
            if (start) start->SetInteractable(true);
            if (engine::UIEffect* grey = startMatchmakingButtonGrayscale.Get()) {
                grey->SetEnabled(false);
                grey->SetGrayscaleFactor(0);
            }
        } else {
            ShowOnly(buttonObjects, cancel);
            // Without a team the cancel button appears in every state but None, yet can be pressed
            // only while Finding. A host's button goes by the manager's Cancelable flag instead.
            if (cancel) cancel->SetInteractable(state == MatchManager::StateType::Finding);
        }
    } else if (team->IsHost(OwnUid())) {
        if (state == MatchManager::StateType::None) {
            ShowOnly(buttonObjects, start);
            // One member who is offline or not ready is enough to make the host's start button
            // grey and dead; it stays visible.
            const bool interactable = team->IsEveryoneReady() && team->IsEveryoneOnline();
            if (start) start->SetInteractable(interactable);
            if (engine::UIEffect* grey = startMatchmakingButtonGrayscale.Get()) {
                grey->SetEnabled(!interactable);
                grey->SetGrayscaleFactor(interactable ? 0.0f : 1.0f);
            }
        } else {
            ShowOnly(buttonObjects, cancel);
            if (cancel) cancel->SetInteractable(match != nullptr && match->Cancelable);
        }
    } else {
        const TeamMemberInfo* own = OwnTeamMember();
        // A member's button depends on the own ready flag alone, not on the match state. If the
        // own entry isn't found, the ready button is shown.
        ShowOnly(buttonObjects, own != nullptr && own->isReady ? CancelReadyButton.Get() : ReadyButton.Get());
    }
    // Read back from the objects, so it names the button that is really active, or nothing if none
    // is. OnUpdate relies on it to know whether the cancel button is the one on show.
    activeButton.Reset();
    for (const auto& b : buttonObjects)
        if (engine::Button* button = b.Get(); button != nullptr && button->GetGameObject().ActiveSelf()) {
            activeButton = b;
            break;
        }
}

// Cancelable is polled each frame, since no event subscribed to here reports it. Only the
// animation and the grey are adjusted; whether the button can be pressed is left to
// UpdateButtonState.
void LobbyMatchmakingButton::OnUpdate() {
    engine::Button* cancel = CancelMatchmakingButton.Get();
    if (cancel == nullptr || activeButton.Get() != cancel || !cancel->GetGameObject().ActiveInHierarchy()) return;
    MatchManager* match = Match();
    const bool cancelable = match != nullptr && match->Cancelable;
    if (ButtonAnimation* animation = cancelMatchmakingButtonAnimation.Get()) animation->SetEnabled(cancelable);
    if (engine::UIEffect* grey = cancelMatchmakingButtonGrayscale.Get()) grey->SetGrayscaleFactor(cancelable ? 0.0f : 1.0f);
}

void LobbyMatchmakingButton::OnClick_CancelMatchmakingButton() {
    if (MatchManager* match = Match()) match->CancelMatchmaking();
}

// Checks pilot level, then season, then the daily penalty, and stops at the first refusal with its
// own toast. Only a missing session refuses silently.
bool LobbyMatchmakingButton::PassRankGates() {
    SessionData* session = Session();
    if (session == nullptr) return false;
    const std::optional<PilotData> pilot = session->Pilot ? session->Pilot->Selected() : std::nullopt;
    const std::int32_t unlockLevel =
        Tables::Config() ? ConfigTableExtension::GetIntValue(*Tables::Config(), RankGameUnlockPilotLevelKey, RankGameUnlockPilotLevelDefault)
                         : RankGameUnlockPilotLevelDefault;
    // No selected pilot counts as level 0, so any positive unlock level refuses it.
    if ((pilot ? pilot->Lv : 0) < unlockLevel) {
        ShowLobbyToast("RankGame_Toast_LevelCondition");
        return false;
    }
    if (!session->RankGame || !session->RankGame->IsSeasonOn()) {
        ShowLobbyToast("RankGame_Toast_RankSeasonFinish");
        return false;
    }
    const C2G::PRankGameSeasonInfo& info = session->RankGame->RankGameSeasonInfo;
    switch (info.dailyPenaltyCount) {
        case 3: {
            const rk::tables::DateTime now = session->Time ? session->Time->UtcNow() : rk::tables::DateTime();
            // Packs the UTC day into one number to match dailyPenaltyDayFormat: month 3 and day 7
            // become 0307 behind the year.
            const std::int32_t today = now.Year() * 10000 + now.Month() * 100 + now.Day();
            // A penalty recorded for another UTC day no longer blocks, and the checks pass without
            // a toast.
            if (today != info.dailyPenaltyDayFormat) break;
            // Taking off the remainder of a day gives the last UTC midnight. At 21:30 the time
            // left is one day minus 21.5 hours, that is 2:30.
            const std::int64_t dayStart = now.Ticks() - now.Ticks() % rk::tables::DateTime::TicksPerDay;
            const TimeSpan left = TimeSpan::FromTicks(dayStart + rk::tables::DateTime::TicksPerDay - now.Ticks());
            if (PopupManager* popups = PopupManager::Instance())
                popups->ShowToast(Strings::Get("RankGame_Toast_Penalty3") + " " + TimeFormatter::ToDaysOrHMS(left), ToastSeconds);
            return false;
        }
        // One or two penalties only warn; the search still goes ahead.
        case 2: ShowLobbyToast("RankGame_Toast_Penalty2"); break;
        case 1: ShowLobbyToast("RankGame_Toast_Penalty1"); break;
        default: break;
    }
    return true;
}

void LobbyMatchmakingButton::OnClick_StartMatchmakingButton() {
    MatchManager* match = Match();
    if (match == nullptr) return;
    if (match->IsRankGame() && !PassRankGates()) return;
    // Unused assets: the engine's caches hold shared assets that are freed with their last user;
    // nothing is asked here.
    SessionData* session = Session();
    SessionData::TeamStructure* team = session != nullptr ? session->Team.get() : nullptr;
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    // A team with a single member is left first, and the search starts from the reply. Without a
    // NetworkManager the leave is skipped and the search starts directly.
    if (team != nullptr && team->HasTeam() && team->TeamMembersInfo.size() == 1 && net != nullptr) {
        C2G::TeamLeaveReq leave;
        leave.teamID = team->TeamCode();
        const engine::Ref<LobbyMatchmakingButton> self(this);
        NetworkManagerExtensions::SendWithBlocking<C2G::TeamLeaveRes>(*net, leave, [self](const C2G::TeamLeaveRes& res) {
            if (res.errorCode == MsgErrorCode{}) ShowLobbyToast("System_Team_Exit");
            // The search starts whatever the error code says; only the toast depends on success.
            // If the component is gone by then, matchmaking still starts, without the atlas
            // request.
            if (self) self->StartSearch();
            else if (MatchManager* m = Match()) m->StartMatchmaking();
        });
        // The reply handler starts the search, so falling through would start it twice.
        return;
    }
    StartSearch();
}

void LobbyMatchmakingButton::StartSearch() {
    if (MatchManager* match = Match()) match->StartMatchmaking();
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame);
        // The atlas is requested while the search is already running, and the search doesn't wait
        // for it. The result is used only to log a failure. The address is captured by copy
        // because the callback may run after this function has returned.
        atlases->RequestAtlas(address, [address](std::shared_ptr<engine::SpriteAtlas> atlas) {
            if (!atlas) rk::Log::Error("Atlas_Ingame 아틀라스 로딩 오류 : {}", address);
        });
    }
}
