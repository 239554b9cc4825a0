// The session's recovery: the disconnect popups, the game-server reconnection, the session
// restoration through ReconnectReq, and the room rejoin of a running match.
#include <algorithm>
#include <exception>
#include <utility>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/ApplicationExit.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "protocol/C2G/Login.h"
#include "sim/enums/EnumTraits.h"

namespace {

constexpr float ToastSeconds = 2;

// The fallback behind Popups(): it turns keys into texts through Strings before handing them to
// the popup manager, while toast texts pass through unchanged.
class PopupManagerPopups final : public SessionManager::IPopups {
public:
    void ShowCommonPopup(const Common& popup, std::function<void()> confirm) override {
        PopupManager* popups = PopupManager::Instance();
        // Without a popup manager the request is dropped and confirm is never called, so no
        // restart or quit follows from it.
        if (popups == nullptr) return;
        if (!popup.stacked) popups->CloseAll();
        std::optional<std::string> button;
        if (popup.buttonKey) button = Strings::Get(*popup.buttonKey);
        popups->ShowCommonPopup(Strings::Get(popup.titleKey), popup.textIsKey ? Strings::Get(popup.text) : popup.text,
                                std::move(button), std::move(confirm), false, popup.stacked);
    }
    void ShowToastText(const std::string& text, float seconds) override {
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, seconds);
    }
    void CloseAll() override {
        if (PopupManager* popups = PopupManager::Instance()) popups->CloseAll();
    }
};

std::shared_ptr<SessionManager::IPopups>& InstalledPopups() {
    static std::shared_ptr<SessionManager::IPopups> popups;
    return popups;
}
std::shared_ptr<SessionManager::IRecoveryContext>& InstalledContext() {
    static std::shared_ptr<SessionManager::IRecoveryContext> context;
    return context;
}
void RestartApplication() { ApplicationExit::Restart(); }
void QuitApplication() { ApplicationExit::Quit(); }

// Used by the recovery code after it has been suspended, when the network manager may be gone. The
// result can be null and is fetched anew after a co_await rather than kept across it.
NetworkManager* LiveNetwork() { return NetworkManager::Exists() ? NetworkManager::Instance() : nullptr; }

bool SocketConnected() {
    NetworkManager* net = LiveNetwork();
    return net != nullptr && net->Connected();
}

// The popup of a disconnect reason that the server sent. Reasons 3 and 7 show none.
struct ReasonPopup {
    DisconnectReason reason;
    const char* title;
    const char* text;
    const char* button;  // null: the default button
    bool restart;        // the confirm restarts softly; else it quits
};
// Maps a reason to its Language keys and to what the confirm button does. Maintain, for example,
// shows the maintenance texts and restarts, while Withdrawn has a button text of its own but
// quits. Reasons without a row are handled in ShowDisconnectPopup.
constexpr ReasonPopup ReasonPopups[] = {
    {DisconnectReason::Undefined, "Error_Popup_Title", "Error_ServerConnectFail_2", nullptr, false},
    {DisconnectReason::ByServer, "System_CS_Title", "System_CS_Desc", "System_CS_Btn1", true},
    {DisconnectReason::DuplicateConnect, "SameAccountAccessLogout_UI_Title", "SameAccountAccessLogout_UI_Desc", nullptr,
     false},
    {DisconnectReason::Maintain, "System_Maintenance_Title", "System_Maintenance_Desc", "System_Maintenance_Btn1", true},
    {DisconnectReason::Operation, "System_CS_Title", "System_CS_Desc", "System_CS_Btn1", true},
    {DisconnectReason::Withdrawn, "Setting_Btn_DeleteAccount", "DeleteAccount_Popup_Desc2", "System_CS_Btn1", false},
};

}  // namespace

// --- seams ---------------------------------------------------------------------------------

void SessionManager::IRecoveryContext::ChangeScene(std::string_view name) {
    // With no engine running the scene change is skipped silently.
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Scenes().LoadScene(name);
}

// Replacing the context drops this holder's reference to the previous one, so a reference obtained
// from RecoveryContext() must not be relied on across a co_await or in a delayed callback.
void SessionManager::SetRecoveryContext(std::shared_ptr<IRecoveryContext> context) {
    InstalledContext() = std::move(context);
}

SessionManager::IRecoveryContext& SessionManager::RecoveryContext() {
    // The plain base class serves as the fallback, so callers get a usable context and need no
    // null check.
    static IRecoveryContext fallback;
    if (const auto& context = InstalledContext()) return *context;
    return fallback;
}

void SessionManager::SetPopups(std::shared_ptr<IPopups> popups) { InstalledPopups() = std::move(popups); }

SessionManager::IPopups& SessionManager::Popups() {
    static PopupManagerPopups fallback;
    if (const auto& popups = InstalledPopups()) return *popups;
    return fallback;
}

void SessionManager::SetRestartApplication(std::function<void()> restart) { ApplicationExit::SetRestart(std::move(restart)); }

// Reasons outside the list, such as Undefined, InvalidPacket and SessionExpire, make OnDisconnect
// start the reconnection.
bool SessionManager::IsNoReconnectionCase(DisconnectReason reason) {
    return std::find(noReconnectionCases.begin(), noReconnectionCases.end(), reason) != noReconnectionCases.end();
}

// Time already spent on the previous connect counts towards the pause: for attempt 2 after a
// connect of 400 ms the wait is 1250 - 400 = 850 ms, and after one of 3000 ms it is 0. An attempt
// above 8 makes at() throw std::out_of_range.
std::int64_t SessionManager::ReconnectWaitMs(std::size_t attempt, std::int64_t previousDurationMs) {
    return std::max<std::int64_t>(0, cooldownLookup.at(attempt) - previousDurationMs);
}

// --- the disconnect popup ------------------------------------------------------------------

void SessionManager::ShowDisconnectPopup(DisconnectReason reason) {
    if (reason == DisconnectReason::InvalidPacket || reason == DisconnectReason::SessionExpire) return;
    IPopups::Common popup;
    // Stays true for a reason without a row, so confirming that popup restarts the client.
    bool restart = true;
    const auto* row = std::find_if(std::begin(ReasonPopups), std::end(ReasonPopups),
                                   [reason](const ReasonPopup& p) { return p.reason == reason; });
    if (row != std::end(ReasonPopups)) {
        popup.titleKey = row->title;
        popup.text = row->text;
        // Left unset for a null button, which selects the popup's default one; a null pointer must
        // not reach the std::string inside the optional.
        if (row->button) popup.buttonKey = row->button;
        restart = row->restart;
    } else {
        // Every other value: the reason's own name (its number when it has none).
        popup.titleKey = "Error_Popup_Title";
        popup.text = rk::EnumToString(reason);
        popup.textIsKey = false;
    }
    popup.stacked = true;
    Popups().ShowCommonPopup(popup, restart ? std::function<void()>(RestartApplication) : std::function<void()>(QuitApplication));
}

// --- the game-server connection -------------------------------------------------------------

tasks::Task<bool> SessionManager::TryGameServerConnectionRestore() {
    reconnecting_ = true;
    // Taken before the first suspension. The weak copy sits in the coroutine frame and can still
    // be tested when the manager itself no longer exists.
    std::weak_ptr<int> life = life_;
    // The ReconnectReq is the first frame on the new connection: the queue waits until it is
    // written (OnGameServerConnectionRestored lets it go).
    if (NetworkManager* net = LiveNetwork()) net->HoldSendQueue(true);
    const bool restored = co_await RunGameServerConnectionRestore();
    // No member may be touched from here if the manager is gone. OnDestroy has released the queue
    // by then, because reconnecting_ was still set.
    if (life.expired()) co_return restored;
    // The connect phase ends here for either outcome; from now on an outstanding request is
    // tracked by awaitedReconnect_ instead.
    reconnecting_ = false;
    if (restored) {
        rk::Log::Info("<color=lime>[SessionManager] Game Server Connection Restored</color>");
        // Awaited to its end, so this task also covers the wait for the reply. The value returned
        // below still speaks of the connection alone: it is true even when the server then refuses
        // to restore the session.
        co_await OnGameServerConnectionRestored();
    } else {
        rk::Log::Info("<color=lime>[SessionManager] Game Server Connection Restoration Failed</color>");
        // No ReconnectReq will be written on this path, so nothing else would lift the hold.
        ReleaseSendQueue();
        OnGameSeverConnectionRestorationFailed();
    }
    co_return restored;
}

void SessionManager::ReleaseSendQueue() {
    if (NetworkManager* net = LiveNetwork()) net->HoldSendQueue(false);
}

// Tries the remembered server until a connect succeeds or the table is used up. If the connects
// fail at once, the pauses add up to 1000 + 1000 + 1250 + 1250 + 1500 + 1500 + 1750 + 1750 + 2000
// = 13000 ms. A false result can also mean that the manager was destroyed, which the caller tells
// apart by its own life check.
tasks::Task<bool> SessionManager::RunGameServerConnectionRestore() {
    rk::Log::Info("<color=lime>[SessionManager] Try to restore connection</color>");
    std::weak_ptr<int> life = life_;
    std::int64_t previousMs = 0;
    reconnectAttempts_ = 0;
    for (std::size_t attempt = 0; attempt < cooldownLookup.size(); ++attempt) {
        // previousMs is 0 on the first pass, so even the first attempt waits its full 1000 ms.
        const std::int64_t wait = ReconnectWaitMs(attempt, previousMs);
        if (wait > 0) co_await tasks::Delay(static_cast<double>(wait), tasks::DelayType::Realtime);
        // Tested after each suspension in the loop, before the next member is read or written.
        if (life.expired()) co_return false;
        const double start = engine::Time::UnscaledTime();
        ++reconnectAttempts_;
        connectAttemptRunning_ = true;
        const bool connected = co_await ConnectToGameServer();
        if (life.expired()) co_return false;
        connectAttemptRunning_ = false;
        // Seconds become whole milliseconds, the fraction cut off: 0.2504 s counts as 250.
        previousMs = static_cast<std::int64_t>((engine::Time::UnscaledTime() - start) * 1000.0);
        if (connected) co_return true;
    }
    co_return false;
}

// Sends the ReconnectReq and stays suspended until it is settled. The reply itself arrives through
// OnReconnectRes, which clears awaitedReconnect_; the coroutine notices that change and ends.
tasks::Task<void> SessionManager::OnGameServerConnectionRestored() {
    rk::Log::Info(
        "<color=lime>[SessionManager] Finishing Reconnection process. Try to update session information.</color>");
    IRecoveryContext& context = RecoveryContext();
    C2G::ReconnectReq req;
    req.token = context.SessionToken();
    req.playerUID = context.PlayerUID();
    NetworkManager* net = LiveNetwork();
    // The connection can be lost again between the successful connect and this point. The queue is
    // released by hand, since the send that would normally precede the release does not happen.
    if (net == nullptr || !net->CurrentSocket()) {
        ReleaseSendQueue();
        OnSessionInfoRestorationFailed(MsgErrorCode::ClientErrorSendFailed);
        co_return;
    }
    // Incremented before use, so the first request is 1 and 0 stays free to mean that none is
    // awaited.
    const std::uint64_t request = ++reconnectRequests_;
    // Set before the send, because the reply may be handled while SendUnmanaged is still
    // suspended. Set afterwards, it would mark an answered request as open, and the timeout would
    // close a working connection.
    awaitedReconnect_ = request;
    std::weak_ptr<int> life = life_;
    const bool written = co_await net->SendUnmanaged(req);
    // Written (or refused): what was queued meanwhile follows it.
    if (NetworkManager* live = LiveNetwork()) live->HoldSendQueue(false);
    // A changed number means that the reply came or that a newer request took over; with request 1
    // open, both 0 and 2 end this coroutine without a popup.
    if (life.expired() || awaitedReconnect_ != request) co_return;  // answered meanwhile
    if (!written) {
        // Never written, so never answered: the same end as a reply that could not come.
        awaitedReconnect_ = 0;
        rk::Log::Error("<color=lime>[SessionManager] Finising reconnection process has been failed: {}</color>",
                       rk::EnumToString(MsgErrorCode::ClientErrorSendFailed));
        if (NetworkManager* live = LiveNetwork()) live->Disconnect();
        OnSessionInfoRestorationFailed(MsgErrorCode::ClientErrorSendFailed);
        co_return;
    }
    // The time limit starts after the write has finished, so a slow send does not use it up.
    co_await ExpireReconnectRes(request, life);
}

// Polls rather than waits on the reply: after each Yield it ends if the manager is gone or
// awaitedReconnect_ no longer holds its request. Reaching the end of the loop means that no reply
// came within the limit.
tasks::Task<void> SessionManager::ExpireReconnectRes(std::uint64_t request, std::weak_ptr<int> life) {
    const double start = engine::Time::UnscaledTime();
    while (engine::Time::UnscaledTime() - start < ReconnectReplyTimeoutSeconds) {
        co_await tasks::Yield();
        if (life.expired() || awaitedReconnect_ != request) co_return;
    }
    // Cleared so that AwaitsReconnectRes() is false by the time the failure is shown.
    awaitedReconnect_ = 0;
    rk::Log::Error("<color=lime>[SessionManager] Finising reconnection process has been failed: {}</color>",
                   rk::EnumToString(MsgErrorCode::ClientErrorSendTimeout));
    // The session state is still NotAuthenticated during the recovery, so an OnDisconnect caused
    // by this close would return at its guard and start no second reconnection.
    if (NetworkManager* net = LiveNetwork()) net->Disconnect();
    OnSessionInfoRestorationFailed(MsgErrorCode::ClientErrorSendTimeout);
}

// The end of the road when no connect succeeded: open popups are closed and the one shown here can
// only quit the client.
void SessionManager::OnGameSeverConnectionRestorationFailed() {
    if (PelkManager* pelk = PelkManager::Instance()) pelk->SendEvent("connection_restore_fail");
    IPopups::Common popup;
    popup.titleKey = "Error_Popup_Title";
    popup.text = "Error_ServerConnectFail";
    popup.stacked = false;
    Popups().ShowCommonPopup(popup, QuitApplication);
}

// --- the session ---------------------------------------------------------------------------

void SessionManager::OnReconnectRes(const C2G::ReconnectRes& res) {
    // Cleared before either outcome is handled, which stops the waiting coroutine from timing out
    // a request that has been answered.
    awaitedReconnect_ = 0;
    if (res.errorCode == MsgErrorCode::Success) {
        try {
            // A success without the account snapshot cannot restore the session either.
            if (!res.playerInfo) throw std::invalid_argument("the reply carries no account snapshot");
            // A failure to apply the snapshot is treated like a refused restoration. The catch
            // below takes std::exception and what derives from it; other thrown types pass
            // through.
            RecoveryContext().ApplyPlayerInfo(*res.playerInfo);
        } catch (const std::exception& e) {
            rk::Log::Error("<color=lime>[SessionManager] PlayerInfo Setup has been Failed: {}</color>", e.what());
            // Closed because the server accepted the reconnection while the client could not take
            // over the account state; left open, the connection would serve no session.
            if (NetworkManager* net = LiveNetwork()) net->Disconnect();
            OnSessionInfoRestorationFailed(MsgErrorCode::ContentErrorReconnectionFailed);
            return;
        }
        rk::Log::Info("<color=lime>[SessionManager] Restored session information updated</color>");
        // Kept outside the try block, so an exception from the later steps is not mistaken for a
        // bad snapshot.
        OnSessionInfoRestorationSuccessful();
        return;
    }
    rk::Log::Error("<color=lime>[SessionManager] Finising reconnection process has been failed: {}</color>",
                   rk::EnumToString(res.errorCode));
    if (NetworkManager* net = LiveNetwork()) net->Disconnect();
    OnSessionInfoRestorationFailed(res.errorCode);
}

void SessionManager::OnSessionInfoRestorationFailed(MsgErrorCode code) {
    rk::Log::Error("<color=lime>[SessionManager] SessionInfo restoration failed. ErrorCode: {}</color>",
                   rk::EnumToString(code));
    IPopups::Common popup;
    popup.stacked = false;
    // An expired session can be replaced by a fresh start, so this popup restarts the client; the
    // other codes fall through to the one that quits. Both close the open popups first.
    if (code == MsgErrorCode::ContentErrorReconnectionSessionExpired) {
        popup.titleKey = "GuidePopup_Title";
        popup.text = "Error_LongTimeNoInput";
        Popups().ShowCommonPopup(popup, RestartApplication);
        return;
    }
    popup.titleKey = "Error_Popup_Title";
    popup.text = "Error_ServerConnectFail";
    Popups().ShowCommonPopup(popup, QuitApplication);
}

void SessionManager::OnSessionInfoRestorationSuccessful() {
    // Comes first so that the heartbeat runs again before a room rejoin, which can take several
    // seconds, begins.
    SetAuthenticated();
    IRecoveryContext& context = RecoveryContext();
    // An offline match has no room to rejoin, and a room that outlived the connection loss needs
    // none. The default context stops here as well, since its IsOfflineMatch is true.
    if (context.IsOfflineMatch() || !context.HasMatch() || context.RoomJoinedInRoom()) return;
    TryTarvelReconnect();
}

// --- the room ------------------------------------------------------------------------------

void SessionManager::OnTarvelDisconnected(room::DisconnectCause cause) {
    IRecoveryContext& context = RecoveryContext();
    // A refused authentication ends the matchmaking; the return keeps it from reaching the rejoin
    // below.
    if (cause == room::DisconnectCause::CustomAuthenticationFailed) {
        context.CloseMatchFoundPopup();
        Popups().ShowToastText("Custom Authentication Failed", ToastSeconds);
        context.CancelMatchmaking();
        return;
    }
    // A timeout during play is treated as final: the player is sent back to the lobby on
    // confirming and no rejoin is tried.
    if (cause == room::DisconnectCause::ClientTimeout && context.IngameIsPlaying()) {
        Popups().CloseAll();
        IPopups::Common popup;
        popup.titleKey = "Error_Popup_Title";
        popup.text = "Error_GameJoinFail";
        popup.stacked = true;
        Popups().ShowCommonPopup(popup, [] {
            // Looked up again because the popup may be confirmed much later, when another context
            // could be installed. The lambda captures nothing, so it does not depend on the
            // manager's lifetime.
            IRecoveryContext& live = RecoveryContext();
            live.CleanupGame();
            live.ChangeScene("Lobby");
        });
        return;
    }
    // There is no return here: the move to the "Rejoin" scene goes along with the rejoin started
    // below. Updates are stopped and pooled instances returned before the scene they belong to is
    // changed.
    if (context.IsIngamePlaying()) {
        context.SkipIngameUpdates();
        context.ChangeScene("Rejoin");
    }
    // The room dropped while the game-server session holds: it is rejoined at once. (The room
    // client reports Disconnected before it tells of the drop, so "still in a room" would never
    // hold here.) Otherwise the rejoin starts once the session is restored.
    if (SocketConnected() && m_sessionState == SessionState::Authenticated && context.HasMatch()) TryTarvelReconnect();
}

void SessionManager::TryTarvelReconnect() { TransparentLoading::Process(TarvelReconnectionProcess(), true); }

// Shuts the old runner down, then tries to rejoin the last room. The result and the events tell
// whether the client is in a room at the end, not what the last attempt returned.
tasks::Task<bool> SessionManager::TarvelReconnectionProcess() {
    std::weak_ptr<int> life = life_;
    RecoveryContext().CleanupOskamirOnly();
    // The pause follows the attempt, also a successful one, so a rejoin that works at once still
    // takes 1000 ms more. Eight failures pause for 3 x 1000 + 2 x 1250 + 3 x 1500 = 10000 ms in
    // total.
    for (const std::int64_t wait : tarvelCooldownLookup) {
        rk::Log::Info("<color=lime>[SessionManager] Try to restore tarvel connection.</color>");
        // The context is fetched on each pass because it may have been replaced while the
        // coroutine was suspended.
        const bool rejoined = co_await RecoveryContext().RoomRejoin();
        if (life.expired()) co_return false;
        co_await tasks::Delay(static_cast<double>(wait), tasks::DelayType::Realtime);
        if (life.expired()) co_return false;
        if (rejoined) break;
    }
    IRecoveryContext& context = RecoveryContext();
    // Asks the room client instead of trusting rejoined: a room lost again during the pause counts
    // as a failure, and one joined despite a false result counts as restored.
    if (context.RoomJoinedInRoom()) {
        rk::Log::Info("<color=lime>[SessionManager] Tarvel Connection Restored.</color>");
        // The runner is resumed before the event is raised, so subscribers are told after that
        // step.
        context.ResumeRunnerSession();
        OnTarvelConnectionRestored.Invoke();
        co_return true;
    }
    rk::Log::Info("<color=lime>[SessionManager] Tarvel Connection Restoration failed.</color>");
    // The handler subscribed in OnCreate reacts to this event and reports the abnormal end if an
    // offline match is held.
    OnTarvelConnectionRestorationFailed.Invoke();
    co_return false;
}

// Does not check the match itself; the handler in OnCreate does so first, and any other caller has
// to do the same.
void SessionManager::SendAbnormalSingleGameEndReport() { RecoveryContext().QueueAbnormalSingleGameEnd(); }
