#pragma once
// Whether the client holds a live, signed-in session with the game server: the authentication
// state, the connect entry point that remembers the server for reconnection, the heartbeat
// (HeartBeater.h), the per-frame liveness check and the background/foreground steps driven by
// the engine's application pause. A global manager (SuperObject::Behaviour), main thread only.
//
//   co_await SessionManager::Instance()->ConnectToGameServer(host, port);
//   // a successful C2G.LoginRes (any sender) → Authenticated, heartbeat started
//   SessionManager::Instance()->Disconnected.Subscribe([](DisconnectReason r, bool popup) { ... });
//
// When the session ends (the server's DisconnectSig, the liveness check, the foreground step,
// the logout reply), OnDisconnect classifies the end by its DisconnectReason, shows the reason's
// popup (server signals only) and, for the recoverable reasons, reconnects on its own
// (SessionManagerRecovery.cpp): nine connects to the remembered server, the ReconnectReq that
// restores the account snapshot, and, when a match runs, up to eight rejoins of its room. What the
// recovery needs of the account, the match and its room comes through IRecoveryContext, which
// the match layer installs (SessionRecoveryContext.h); without one there is no account and no
// match.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Managers/HeartBeater.h"
#include "platform/base/Event.h"
#include "platform/room/IRoomClient.h"
#include "platform/tasks/Task.h"
#include "protocol/enums/ProtocolEnums.h"
#include "protocol/records/PlayerInfo.h"

namespace C2G {
struct LoginRes;
struct LogoutRes;
struct DisconnectSig;
struct ReconnectRes;
}  // namespace C2G

class SessionManager final : public SuperObject::Behaviour<SessionManager> {
public:
    enum class SessionState : std::int32_t { NotAuthenticated = 0, Authenticated = 1 };
    using HeartBeater = ::HeartBeater;

    // Spacing of the game-server reconnection attempts (ms).
    static constexpr std::array<std::int64_t, 9> cooldownLookup{1000, 1000, 1250, 1250, 1500, 1500, 1750, 1750, 2000};
    // The pause after each room rejoin attempt (ms).
    static constexpr std::array<std::int64_t, 8> tarvelCooldownLookup{1000, 1000, 1000, 1250, 1250, 1500, 1500, 1500};
    // Reasons that never reconnect.
    static constexpr std::array<DisconnectReason, 6> noReconnectionCases{
        DisconnectReason::ByClient, DisconnectReason::DuplicateConnect, DisconnectReason::ByServer,
        DisconnectReason::Maintain, DisconnectReason::Operation,        DisconnectReason::Withdrawn};
    static bool IsNoReconnectionCase(DisconnectReason reason);
    // The wait before attempt `attempt` (0-8): max(0, table entry - the previous attempt's
    // duration in whole ms).
    static std::int64_t ReconnectWaitMs(std::size_t attempt, std::int64_t previousDurationMs);
    // Seconds the session waits for the ReconnectReq's reply once it was written; then the
    // connection is closed and the restoration fails with 1100.
    static constexpr double ReconnectReplyTimeoutSeconds = 10.0;

    // What the recovery reads and does above the connection. Every member has the default of a
    // client without an account or a match.
    class IRecoveryContext {
    public:
        virtual ~IRecoveryContext() = default;
        // The session token and the account's UID the ReconnectReq carries.
        virtual std::string SessionToken() const { return {}; }
        virtual std::int64_t PlayerUID() const { return 0; }
        // Applies the restored account snapshot of a successful ReconnectRes; throws when it
        // cannot be applied.
        virtual void ApplyPlayerInfo(const PlayerInfo& info) { (void)info; }
        // The current match: an id is held / it runs on this device alone.
        virtual bool HasMatch() const { return false; }
        virtual bool IsOfflineMatch() const { return true; }
        virtual void CancelMatchmaking() {}
        virtual void CleanupGame() {}
        // Shuts the lock-step runner down and forgets it.
        virtual void CleanupOskamirOnly() {}
        // Lets a still existing runner drive its own session updates again.
        virtual void ResumeRunnerSession() {}
        // Queues the abnormal end of the offline match (SingleGameResultReq, isAbnormalEnd).
        virtual void QueueAbnormalSingleGameEnd() {}
        // The in-match controller exists and plays / a match is being played.
        virtual bool IngameIsPlaying() const { return false; }
        virtual bool IsIngamePlaying() const { return false; }
        // Stops the in-match controller's per-frame processing and returns the scene's pooled
        // instances.
        virtual void SkipIngameUpdates() {}
        // The room client: connected, ready and in a room; a rejoin of the last room.
        virtual bool RoomJoinedInRoom() const { return false; }
        virtual tasks::Task<bool> RoomRejoin() { return tasks::FromResult(false); }
        virtual void CloseMatchFoundPopup() {}
        // Subscribes to the room client's disconnections (a token for Unsubscribe, 0 when none).
        virtual rk::EventToken SubscribeRoomDisconnected(std::function<void(room::DisconnectCause)> handler) {
            (void)handler;
            return {};
        }
        virtual void UnsubscribeRoomDisconnected(rk::EventToken token) { (void)token; }
        // Changes the scene (by name) with the default background.
        virtual void ChangeScene(std::string_view name);
    };
    // Installs the context (null: the default one). Read on every use.
    static void SetRecoveryContext(std::shared_ptr<IRecoveryContext> context);
    static IRecoveryContext& RecoveryContext();

    // What the session shows. The default goes to the popup manager (keys through Strings).
    class IPopups {
    public:
        struct Common {
            std::string titleKey;
            std::string text;        // a Language key, or (textIsKey false) the text itself
            bool textIsKey = true;
            std::optional<std::string> buttonKey;  // none: the popup's default button
            bool stacked = true;     // false: the open popups are closed first
        };
        virtual ~IPopups() = default;
        // The common one-button popup without a close button.
        virtual void ShowCommonPopup(const Common& popup, std::function<void()> confirm) = 0;
        virtual void ShowToastText(const std::string& text, float seconds) = 0;
        virtual void CloseAll() = 0;
    };
    static void SetPopups(std::shared_ptr<IPopups> popups);  // null: the popup manager
    static IPopups& Popups();
    // Restarts the client softly; the default loads the "Restart" scene. Quitting ends the
    // engine's loop.
    static void SetRestartApplication(std::function<void()> restart);

    // The clock the next manager's heartbeater uses (null: the steady clock). Tests install a
    // HeartBeater::ManualClock before the first Instance().
    static void UseClock(std::shared_ptr<HeartBeater::Clock> clock);

    SessionState State() const { return m_sessionState; }
    HeartBeater& HeartBeat() { return *heartBeat_; }
    const std::pair<std::string, std::int32_t>& LastestConnectedServer() const { return lastestConnectedServer; }
    std::optional<std::int64_t> BackgroundedTimeMs() const { return backgroundedTime; }

    // Remembers the server, then connects to it.
    tasks::Task<bool> ConnectToGameServer(std::string address, std::int32_t port);
    // Connects to the remembered server (reconnection).
    tasks::Task<bool> ConnectToGameServer();

    // true: the foreground step; false: the background step.
    void ToggleAppFocus(bool focused);

    // Every login reply: errorCode 0 → Authenticated and the heartbeat started; else logged.
    void OnLoginRes(const C2G::LoginRes& res);
    // The single disconnect handling: once per session (nothing while NotAuthenticated); ends
    // the session, raises Disconnected(reason, popup), starts the reconnection for the
    // recoverable reasons, sends "on_disconnect" and, with `popup`, shows the reason's popup.
    void OnDisconnect(DisconnectReason reason, bool popup);
    // Authenticated, heartbeat started.
    void SetAuthenticated();

    // --- recovery (SessionManagerRecovery.cpp) -----------------------------------------
    // Up to nine connects to the remembered server, then the restored or failed step.
    tasks::Task<bool> TryGameServerConnectionRestore();
    // Writes the ReconnectReq at once, ahead of every queued message.
    tasks::Task<void> OnGameServerConnectionRestored();
    void OnGameSeverConnectionRestorationFailed();
    // Every ReconnectRes (persistent handler).
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnSessionInfoRestorationSuccessful();
    void OnSessionInfoRestorationFailed(MsgErrorCode code);
    // The room client's disconnection.
    void OnTarvelDisconnected(room::DisconnectCause cause);
    void TryTarvelReconnect();
    tasks::Task<bool> TarvelReconnectionProcess();
    void SendAbnormalSingleGameEndReport();
    // The game-server reconnection runs (from OnDisconnect to its restored or failed step).
    bool IsReconnecting() const { return reconnecting_; }
    // Connect attempts of the current reconnection so far, and whether one runs now.
    int ReconnectAttempts() const { return reconnectAttempts_; }
    bool ConnectAttemptRunning() const { return connectAttemptRunning_; }
    // A ReconnectReq was written and its reply has not come yet.
    bool AwaitsReconnectRes() const { return awaitedReconnect_ != 0; }

    rk::Event<DisconnectReason, bool> Disconnected;
    rk::Event<> OnTarvelConnectionRestored;
    rk::Event<> OnTarvelConnectionRestorationFailed;

    // The per-frame liveness check (OnUpdate runs it).
    void CheckLiveness();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Background();
    void Foreground();
    void OnDisconnectSig(const C2G::DisconnectSig& sig);
    void OnLogoutRes(const C2G::LogoutRes& res);
    void ShowDisconnectPopup(DisconnectReason reason);
    tasks::Task<bool> RunGameServerConnectionRestore();
    // Lets the network manager write its queue again (held from the reconnection's connect).
    void ReleaseSendQueue();
    tasks::Task<void> ExpireReconnectRes(std::uint64_t request, std::weak_ptr<int> life);

    std::pair<std::string, std::int32_t> lastestConnectedServer;
    SessionState m_sessionState = SessionState::NotAuthenticated;
    std::shared_ptr<HeartBeater> heartBeat_;
    std::optional<std::int64_t> backgroundedTime;  // the heartbeat clock's ms
    rk::EventToken webviewToken_{};
    rk::EventToken roomToken_{};
    rk::EventToken restorationFailedToken_{};
    bool reconnecting_ = false;
    int reconnectAttempts_ = 0;
    bool connectAttemptRunning_ = false;
    std::uint64_t reconnectRequests_ = 0;  // ReconnectReqs written so far
    std::uint64_t awaitedReconnect_ = 0;   // the one whose reply is awaited (0: none)
    // Alive while the manager is: routines hold it weakly and stop once it is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
