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
// OnDisconnect only ends the session (NotAuthenticated, heartbeat stopped) and raises
// Disconnected; the reconnection listens to that event.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Managers/HeartBeater.h"
#include "platform/base/Event.h"
#include "platform/tasks/Task.h"
#include "protocol/enums/ProtocolEnums.h"

namespace C2G {
struct LoginRes;
}

class SessionManager final : public SuperObject::Behaviour<SessionManager> {
public:
    enum class SessionState : std::int32_t { NotAuthenticated = 0, Authenticated = 1 };
    using HeartBeater = ::HeartBeater;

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
    // Ends the session: NotAuthenticated, heartbeat stopped, then Disconnected(reason, popup).
    void OnDisconnect(DisconnectReason reason, bool popup);
    // The session restored itself (a successful reconnection): Authenticated, heartbeat started.
    void SetAuthenticated();

    rk::Event<DisconnectReason, bool> Disconnected;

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

    std::pair<std::string, std::int32_t> lastestConnectedServer;
    SessionState m_sessionState = SessionState::NotAuthenticated;
    std::shared_ptr<HeartBeater> heartBeat_;
    std::optional<std::int64_t> backgroundedTime;  // the heartbeat clock's ms
    rk::EventToken webviewToken_{};
};
