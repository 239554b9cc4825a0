/*
 * Carries the local player's match from the search request to the joined room. Requests leave
 * through the network manager, replies and pushes come back to the handlers registered in
 * OnCreate, and state changes go through SetState, which restarts the clock that StateTime checks.
 * A found match is handled by a coroutine that stores the match data and then joins the room;
 * failed or cancelled searches return to None through CleanupMatchmaking. An adapter at the end
 * gives the account model its view of the manager. OnCreate has to run before StartMatchmaking, or
 * no reply reaches the handlers.
 */
#include "client/System/Managers/MatchManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/ApplicationExit.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/User/AccountStructure.h"
#include "client/User/BasicStructure.h"
#include "client/User/MatchLink.h"
#include "client/User/SessionData.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "protocol/records/RecordAccess.h"
#include "sim/enums/EnumTraits.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

constexpr float ToastSeconds = 2;
// Compared with the match's gameModeTid to set IsFriendlyMatch, for found and for rejoined matches
// alike.
constexpr std::int32_t FriendlyGameModeId = 300000;
constexpr double StallLimitSeconds = 210;
// Stands in when the ranked limit can't be read from the config table. With the 30 seconds
// StateTime adds, the limit becomes 1000030 seconds, about eleven and a half days, so the watchdog
// is then practically off for ranked games.
constexpr std::int32_t RankLimitDefault = 1000000;

// Looks the popup manager up on each call instead of holding a pointer, so a call made while there
// is none is dropped quietly, along with its confirm callback.
class PopupManagerPopups final : public MatchManager::IPopups {
public:
    void ShowToast(std::string_view key, float seconds) override { ShowToastText(Strings::Get(key), seconds); }
    void ShowToastText(const std::string& text, float seconds) override {
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, seconds);
    }
    void ShowCommonPopup(std::string_view titleKey, std::string_view captionKey, std::function<void()> confirm,
                         bool closeOthers) override {
        PopupManager* popups = PopupManager::Instance();
        if (popups == nullptr) return;
        // Has to come before the new popup is shown, or that popup would be closed with the
        // others.
        if (closeOthers) popups->CloseAll();
        popups->ShowCommonPopup(Strings::Get(titleKey), Strings::Get(captionKey), std::nullopt, std::move(confirm), false, true);
    }
};

// A function-local static is built on first use, so it can be reached during static initialization
// too, whatever the order of the source files.
std::shared_ptr<MatchManager::IPopups>& InstalledPopups() {
    static std::shared_ptr<MatchManager::IPopups> popups;
    return popups;
}
MatchManager::AnalyticsLog& InstalledAnalytics() {
    static MatchManager::AnalyticsLog log;
    return log;
}
void RestartApplication() { ApplicationExit::Restart(); }
void QuitApplication() { ApplicationExit::Quit(); }

}  // namespace

// The switch has no default, which lets a compiler warn when a new state is left out. A number
// cast to StateType that matches no state, such as 7, ends at "?".
const char* ToString(MatchManager::StateType state) {
    switch (state) {
        case MatchManager::StateType::None: return "None";
        case MatchManager::StateType::Finding: return "Finding";
        case MatchManager::StateType::Found: return "Found";
        case MatchManager::StateType::Joining: return "Joining";
        case MatchManager::StateType::Ingame: return "Ingame";
    }
    return "?";
}

void MatchManager::SetPopups(std::shared_ptr<IPopups> popups) { InstalledPopups() = std::move(popups); }

// Looks up the installed object on every call, so SetPopups takes effect at once. Use the returned
// reference right away and don't store it: replacing the installed object may destroy the one it
// refers to.
MatchManager::IPopups& MatchManager::Popups() {
    static PopupManagerPopups fallback;
    if (const auto& popups = InstalledPopups()) return *popups;
    return fallback;
}

void MatchManager::SetAnalyticsLog(AnalyticsLog log) { InstalledAnalytics() = std::move(log); }
void MatchManager::SetRestartApplication(std::function<void()> restart) { ApplicationExit::SetRestart(std::move(restart)); }

// Connects the manager to its event sources. Without a network manager it returns early, and the
// room disconnect subscription below is not made either.
void MatchManager::OnCreate() {
    Behaviour::OnCreate();
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    // In this order; the match end's handlers (end-of-game player and room results) follow the
    // failure pushes.
    net->Subscribe<C2G::StartMatchmakingRes>(this, &MatchManager::OnStartMatchmakingRes);
    net->Subscribe<C2G::StopMatchmakingRes>(this, &MatchManager::OnStopMatchmakingRes);
    net->Subscribe<C2G::CompleteMatchmakingSig>(this, &MatchManager::OnCompleteMatchmakingSig);
    net->Subscribe<C2G::FailStartingGameSig>(this, &MatchManager::OnFailStartingGameSig);
    net->Subscribe<C2G::FailMatchMaking>(this, &MatchManager::OnFailMatchMaking);
    net->Subscribe<C2G::EndGamePlayerSig>(this, &MatchManager::OnEndGamePlayerSig);
    net->Subscribe<C2G::EndGameRoomSig>(this, &MatchManager::OnEndGameRoomSig);
    net->Subscribe<C2G::TeamStartMatchmakingSig>(this, &MatchManager::OnTeamStartMatchmakingSig);
    net->Subscribe<C2G::TeamCancelMatchmakingSig>(this, &MatchManager::OnMatchCanceledByTeamLeader);
    net->Subscribe<C2G::ReconnectRes>(this, &MatchManager::ForceCancelMatchmaking);
    if (TarvelManager* tarvel = TarvelManager::Instance()) {
        // The callback holds a Ref rather than a bare this and checks it when it runs, because a
        // disconnect may be reported after this manager is gone.
        const engine::Ref<MatchManager> self(this);
        tarvelDisconnected_ = tarvel->OnDisconnected.Subscribe([self](room::DisconnectCause cause) {
            if (MatchManager* match = self.Get()) match->OnTarvelManagerDisconnected(cause);
        });
    }
}

// --- state -------------------------------------------------------------------------------

void MatchManager::SetState(StateType state) {
    if (state == state_) return;
    state_ = state;
    stateStartTime_ = engine::Time::UnscaledTime();
    OnStateChanged.Invoke(state);
}

// Acts as the watchdog as well as a getter: reading it can end the match. In an unranked game
// 209.9 is returned as it is, while 210 triggers the cleanup and the popup. A ranked limit of 600
// in the table would allow 630 seconds. Callers must treat -1 as "the match was just ended", not
// as a duration.
double MatchManager::StateTime() {
    const double elapsed = engine::Time::UnscaledTime() - stateStartTime_;
    double limit = StallLimitSeconds;
    if (IsRankGame()) {
        std::int32_t rankLimit = RankLimitDefault;
        // The default applies in two cases: no config table is loaded, or the lookup falls back to
        // the value passed in.
        if (const auto& config = Tables::Config()) rankLimit = ConfigTableExtension::GetIntValue(*config, "RankModeMatchLimit", RankLimitDefault);
        limit = static_cast<double>(rankLimit) + 30;
    }
    if (elapsed < limit) return elapsed;
    CleanupGame();
    Popups().ShowCommonPopup("Error_Popup_Title", "System_Match_Fail_UnknownRestart", QuitApplication, false);
    return -1;
}

// --- game mode ---------------------------------------------------------------------------

void MatchManager::ChangeGameMode(std::int32_t conditionValue) {
    struct Row {
        std::int32_t value, battleType, preference, condition, key;
    };
    static constexpr Row rows[] = {{1, 1, 1, 1, 100001}, {2, 2, 2, 2, 200001}, {4, 1, 4, 4, 400000}, {10, 3, 5, 5, 500000}};
    for (const Row& row : rows) {
        if (row.value != conditionValue) continue;
        battleType_ = row.battleType;
        Prefs::SetGameModeType(row.preference);
        modeMatchCondition_ = row.condition;
        gameModeKey_ = row.key;
        // Raised last, so listeners find the battle type, condition and key already consistent
        // with each other.
        OnGameModeKeyChanged.Invoke(gameModeKey_);
        return;
    }
}

void MatchManager::InitSettingGameMode(std::int32_t conditionValue) {
    if (completeModeSwap_) return;
    // Set before the change is tried, so a first call with a value the table doesn't know still
    // uses up the one chance.
    completeModeSwap_ = true;
    ChangeGameMode(conditionValue);
}

// Changes the condition alone: battle type and mode key keep their values and no event is raised.
// Use ChangeGameMode when they have to move together.
void MatchManager::SetModeMatchCondition(std::int32_t value) {
    Prefs::SetGameModeType(value);
    modeMatchCondition_ = value;
}

// Unlike SetState, this raises the event even when the key is unchanged.
void MatchManager::SetGameModeKey(std::int32_t key) {
    gameModeKey_ = key;
    OnGameModeKeyChanged.Invoke(key);
}

// Throws rather than answering false, so that "no configuration" can't be mistaken for "no
// grimoires". Check RuntimeConfig() first when the match may have none.
bool MatchManager::IsGrimoireMatch() const {
    if (!runtimeConfig_) throw std::logic_error("IsGrimoireMatch needs a runtime configuration");
    return runtimeConfig_->DropGrimoireCount > 0;
}

// --- requests and replies ----------------------------------------------------------------

void MatchManager::SendContentsLog(std::int32_t modeId, std::string_view status) {
    SendAnalytics({{"category", std::string("pub_contents_log")}, {"modeId", modeId}, {"contentStatus", std::string(status)}});
}

void MatchManager::SendAnalytics(const pelk::LogValues& values) {
    if (InstalledAnalytics()) {
        InstalledAnalytics()(values);
    } else {
        rk::Log::Debug("[MatchManager] analytics log dropped (no publisher kit): {} values", values.size());
    }
}

// Fallback for error codes without a text of their own. The message is built here and is not a
// language key, hence ShowToastText instead of ShowToast.
void MatchManager::ShowUnnamedError(std::string_view method, MsgErrorCode code) {
    const std::string name = rk::EnumToString(code);
    Popups().ShowToastText(fmt::format("{0}: err={1}", method, name), ToastSeconds);
    rk::Log::Error("[{0}] {1}: err={2}", "MatchManager", method, name);
}

// Enters Finding before the server has answered; OnStartMatchmakingRes then either confirms the
// search or takes it back to None. The state check makes a second call during a search or a match
// do nothing.
void MatchManager::StartMatchmaking() {
    if (state_ != StateType::None) return;
    SetState(StateType::Finding);
    // Blocks CancelMatchmaking until the server has accepted the search; the success reply sets it
    // back to true.
    Cancelable = false;
    C2G::StartMatchmakingReq req;
    req.battleType = battleType_;
    req.regionCode = RegionCode::Dev;
    req.modeMatchCondition = modeMatchCondition_;
    req.isRankGame = modeMatchCondition_ == 4;
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(req);
}

void MatchManager::OnStartMatchmakingRes(const C2G::StartMatchmakingRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        // Runs for every error code, including the one that shows no message, so a refused search
        // never stays in Finding.
        CleanupMatchmaking();
        switch (res.errorCode) {
            case MsgErrorCode::ContentErrorInvalidPilotMasterID:
                break;
            case MsgErrorCode::ContentErrorMatchmakingComplete:
                Popups().ShowCommonPopup("TextConnectError", "TextConnectErrorDesc_Restart", RestartApplication, false);
                break;
            case MsgErrorCode::TeamErrorDuplicatedPilot:
                Popups().ShowToast("System_Team_Fail_SameRakmoor", ToastSeconds);
                break;
            default:
                ShowUnnamedError("OnStartMatchmakingRes", res.errorCode);
                break;
        }
        return;
    }
    Cancelable = true;
    if (SessionData* session = SessionData::Instance()) {
        const PDailyEscapePenaltyInfo& escape = session->Account->DailyEscapePenaltyInfo;
        rk::Log::Info("EscapeCount: {0}, Day: {1}", escape.EscapeCount, escape.DayFormat);
    }
    // A missing room code and an empty one both count as "not in a friendly room". Searches from a
    // friendly room are left out of the log.
    if (UserData::FriendlyMatchRoomCode.value_or("").empty()) SendContentsLog(battleType_, "accept");
}

// Only asks the server to stop. The state stays as it is until OnStopMatchmakingRes reports
// success, since a match may be found in the meantime.
void MatchManager::CancelMatchmaking() {
    if (state_ == StateType::None || !Cancelable) return;
    // Cleared before sending, so a repeated press doesn't send a second stop request.
    Cancelable = false;
    if (NetworkManager* net = NetworkManager::Instance())
        NetworkManagerExtensions::SendWithBlocking<C2G::StopMatchmakingRes>(*net, C2G::StopMatchmakingReq{});
}

void MatchManager::OnStopMatchmakingRes(const C2G::StopMatchmakingRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success:
            if (UserData::FriendlyMatchRoomCode.value_or("").empty()) SendContentsLog(battleType_, "cancel");
            CleanupMatchmaking();
            Popups().ShowToast("System_Match_Canceled", ToastSeconds);
            return;
        case MsgErrorCode::ContentErrorStopMatchmaking:
        case MsgErrorCode::ContentErrorInvalidMatchStatusType:
            Popups().ShowToast("System_Match_Fail_Cancel", ToastSeconds);
            return;
        case MsgErrorCode::ContentErrorMatchmakingComplete:
            return;  // the completing push follows
        default:
            ShowUnnamedError("OnStopMatchmakingRes", res.errorCode);
            return;
    }
}

// --- pushes ------------------------------------------------------------------------------

void MatchManager::OnTeamStartMatchmakingSig(const C2G::TeamStartMatchmakingSig&) {
    if (state_ != StateType::None) return;
    SetState(StateType::Finding);
    Cancelable = true;
}

void MatchManager::OnMatchCanceledByTeamLeader(const C2G::TeamCancelMatchmakingSig&) {
    CleanupMatchmaking();
    Popups().ShowToast("System_Match_Canceled", ToastSeconds);
}

void MatchManager::OnFailStartingGameSig(const C2G::FailStartingGameSig&) {
    CleanupMatchmaking();
    Popups().ShowToast("System_Match_Fail_Unknown", ToastSeconds);
}

void MatchManager::OnFailMatchMaking(const C2G::FailMatchMaking&) {
    CleanupMatchmaking();
    Popups().ShowToast("System_Match_Fail_NoUser", ToastSeconds);
}

// Drops only a search that was still running when the connection was restored. From Found onward
// there is a match to keep, so those states are left alone.
void MatchManager::ForceCancelMatchmaking(const C2G::ReconnectRes&) {
    if (state_ != StateType::Finding) return;
    CleanupMatchmaking();
    Popups().ShowToast("System_Match_Canceled", ToastSeconds);
}

// Returns to the idle defaults after a search that led to no match. The state event fires first,
// so its listeners can still read the old MatchID and TeamInfo. The runtime configuration, map,
// rule set, AllPlayers and the latest results are not touched here.
void MatchManager::CleanupMatchmaking() {
    SetState(StateType::None);
    Cancelable = true;
    MatchID.reset();
    IsOfflineMatch = true;
    IsFriendlyMatch = false;
    TeamInfo.reset();
    PlayerInfo.reset();
}

// --- the found match ---------------------------------------------------------------------

void MatchManager::SetMatchInformation(const C2G::CompleteMatchmakingSig& push) {
    const CompletedMatchInfo& info = rk::proto::OrDefault(push.completedMatchmakingInfo);
    MatchID = info.matchID;
    mapId_ = info.mapTid;
    RuleSetID = info.ruleSetTid;
    RandomSeed = push.seed;
    IsOfflineMatch = push.isClientSingleMode;
    IsFriendlyMatch = info.gameModeTid == FriendlyGameModeId;
    // Cleared so that results of the previous match can't be taken for those of this one.
    LatestPlayerResult.reset();
    LatestRoomResult.reset();

    std::string error;
    // A failed decode is logged but doesn't stop the join: the configuration stays empty,
    // IsBeginnerMode becomes false below, and IsGrimoireMatch would throw.
    runtimeConfig_ = Sim::RuntimeConfig::TryFromByteArray(rk::proto::OrDefault(info.runtimeConfigBytes), &error);
    if (!runtimeConfig_) rk::Log::Error("[MatchManager] SetMatchInformation: the runtime configuration does not decode: {}", error);

    const std::string region = rk::proto::OrDefault(push.tarvelFixedRegion);
    // An empty region in the push falls back to "kr", so the setting is never left blank and no
    // region from an earlier match remains.
    TarvelManager::Settings().FixedRegion = region.empty() ? "kr" : region;

    IsBeginnerMode = runtimeConfig_ && runtimeConfig_->IsBeginnerMode;
    AllPlayers = info.teamPlayerBattleInfoMap;

    TeamInfo.reset();
    const SessionData* session = SessionData::Instance();
    const std::int64_t uid = session ? session->Basic->UID : 0;
    if (AllPlayers) {
        for (const auto& [team, players] : *AllPlayers) {
            (void)team;
            if (!players) continue;
            for (const auto& player : *players) {
                // Both the team and the entries in it are optional, hence the null checks. On a
                // match the whole team list is copied, so TeamInfo contains the local player too.
                if (player && player->playerUID == uid) {
                    PlayerInfo = *player;
                    TeamInfo = *players;
                }
            }
        }
    }
}

// Counterpart of SetMatchInformation for returning to a running match. The map and rule set ids
// are set to 0 instead of keeping those of an earlier match, so MapID() can't be relied on
// afterwards. Team and player data are not written.
void MatchManager::SetMatchInfoFromReconnectionInfo(const ReconnectionInfo& info) {
    const ReconnectionInGameInfo& game = rk::proto::OrDefault(info.inGameInfo);
    MatchID = game.matchID;
    mapId_ = 0;
    RuleSetID = 0;
    IsOfflineMatch = false;
    RandomSeed = game.seed;
    IsFriendlyMatch = game.gameModeTid == FriendlyGameModeId;
    LatestPlayerResult.reset();
    LatestRoomResult.reset();
    std::string error;
    runtimeConfig_ = Sim::RuntimeConfig::TryFromByteArray(rk::proto::OrDefault(game.runtimeConfigBytes), &error);
    if (!runtimeConfig_)
        rk::Log::Error("[MatchManager] SetMatchInfoFromReconnectionInfo: the runtime configuration does not decode: {}", error);
}

void MatchManager::OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig& push) {
    // The message lives only for its dispatch: the join works on a copy.
    JoinMatchRoom(push).Forget();
}

// Takes the push by value so that it lives in the coroutine's frame across the co_await. On
// success the state is still Found when this ends; on a failed join it returns to None.
tasks::Task<void> MatchManager::JoinMatchRoom(C2G::CompleteMatchmakingSig push) {
    const engine::Ref<MatchManager> self(this);
    try {
        const CompletedMatchInfo info = rk::proto::OrDefault(push.completedMatchmakingInfo);
        if (info.roomType == RoomType::Poolmatch) SendContentsLog(info.gameModeTid, "success");
        // Listeners to Found run before the match fields are filled in. Code that needs the match
        // data should wait for OnMatchmakingSuccess, which is raised after the join.
        SetState(StateType::Found);
        SetMatchInformation(push);

        TarvelManager* tarvel = TarvelManager::Instance();
        bool joined = false;
        if (tarvel != nullptr) joined = co_await tarvel->Join(MatchID.value_or(""));
        // No member may be touched between the co_await and this check, because the object may
        // have been destroyed during the wait.
        if (!self) co_return;  // the manager went away (soft restart) while joining
        if (joined) {
            OnMatchmakingSuccess.Invoke(info);
            co_return;
        }
        NetworkManager* net = NetworkManager::Instance();
        // Other popups are closed only while the server connection is up; without it they stay
        // open beside this one.
        const bool closeOthers = net != nullptr && net->Connected();
        Popups().ShowCommonPopup("Error_Popup_Title", "Error_GameJoinFail", [] {
            BackgroundMusic::RemoveLastBackgroundMusic();
            if (UIController* ui = UIController::Instance()) ui->GotoRoot();
        }, closeOthers);
        CleanupMatchmaking();
    } catch (const std::exception& e) {
        // Such as a join while another join runs: the state stays Found, the running join's
        // outcome follows.
        rk::Log::Error("[MatchManager] OnCompleteMatchmakingSig: {}", e.what());
    }
}

// ---- the account model's link to the match manager ----

namespace {

// Translates between the manager and the account model, which sees states as plain numbers: None
// is 0, Finding 1, up to Ingame 4. Renumbering StateType would therefore change what that model
// receives.
class MatchManagerLink final : public IMatchLink {
public:
    MatchManager* manager = nullptr;
    std::int32_t MatchState() const override { return static_cast<std::int32_t>(manager->State()); }
    const std::optional<std::string>& CurrentMatchID() const override { return manager->MatchID; }
    void CancelMatchmaking() override { manager->CancelMatchmaking(); }
    void SubscribeMatchState(std::function<void(std::int32_t)> handler, std::function<bool()> alive) override {
        manager->OnStateChanged.Subscribe(
            [handler = std::move(handler)](MatchManager::StateType state) { handler(static_cast<std::int32_t>(state)); },
            std::move(alive));
    }
};

// Installed when this file is linked, that is in every program that has a match manager.
const bool linkInstalled = [] {
    SetMatchLinkProvider([](bool create) -> IMatchLink* {
        // With create false the caller only wants a manager that already exists, so this is
        // checked before Instance() is called.
        if (!create && !MatchManager::Exists()) return nullptr;
        MatchManager* manager = MatchManager::Instance();
        if (manager == nullptr) return nullptr;
        static MatchManagerLink link;
        // The link is a single shared object whose pointer is refreshed on every request. Ask the
        // provider again instead of keeping the result, since the manager may have been replaced
        // since.
        link.manager = manager;
        return &link;
    });
    return true;
}();

}  // namespace

