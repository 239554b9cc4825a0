/*
 * Tracks whether the client holds a signed-in session and turns network, heartbeat and app-pause
 * events into changes of that state. A good login reply leads to SetAuthenticated, which starts
 * the heartbeat; the server's signal, the logout reply, a missed heartbeat and a long stay in the
 * background lead to OnDisconnect, which ends the session once and may start the reconnection
 * coroutine. OnCreate builds the heartbeater before it subscribes the handlers, since they
 * dereference it unchecked. OnDestroy first drops life_, the token that the room callback and the
 * recovery coroutines test before they touch the manager again.
 */
#include "client/System/Managers/SessionManager.h"

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Login.h"
#include "sim/enums/EnumTraits.h"

namespace {

// A function-local static is built on first use, so UseClock may run before any manager exists.
// OnCreate reads it once; a later UseClock leaves a running heartbeater as it is.
std::shared_ptr<HeartBeater::Clock>& NextClock() {
    static std::shared_ptr<HeartBeater::Clock> clock;
    return clock;
}

constexpr double BackgroundLimitSeconds = HeartBeater::HEART_BEAT_TIMEOUT_IN_SECONDS;

}  // namespace

void SessionManager::UseClock(std::shared_ptr<HeartBeater::Clock> clock) { NextClock() = std::move(clock); }

void SessionManager::OnCreate() {
    auto* net = NetworkManager::Instance();
    heartBeat_ = HeartBeater::Create<C2G::HeartBeatReq, C2G::HeartBeatRes>(
        net, NextClock() ? NextClock() : HeartBeater::Clock::Steady());
    if (net) {
        net->Subscribe<C2G::LoginRes>(this, &SessionManager::OnLoginRes);
        net->Subscribe<C2G::LogoutRes>(this, &SessionManager::OnLogoutRes);
        net->Subscribe<C2G::ReconnectRes>(this, &SessionManager::OnReconnectRes);
        net->Subscribe<C2G::DisconnectSig>(this, &SessionManager::OnDisconnectSig);
    }
    std::weak_ptr<int> life = life_;
    // The handler captures a raw this, so it tests life_ first: a disconnection reported after
    // OnDestroy is dropped.
    roomToken_ = RecoveryContext().SubscribeRoomDisconnected([this, life](room::DisconnectCause cause) {
        if (!life.expired()) OnTarvelDisconnected(cause);
    });
    restorationFailedToken_ = OnTarvelConnectionRestorationFailed.Subscribe([this] {
        IRecoveryContext& context = RecoveryContext();
        // Both questions are needed: the default context answers true to IsOfflineMatch although
        // it holds no match.
        if (context.HasMatch() && context.IsOfflineMatch()) SendAbnormalSingleGameEndReport();
    });
    if (auto* pelk = PelkManager::Instance()) {
        // Held weakly so that the event's handler does not prolong the heartbeater's life.
        // Foreground clears the flag again after a short absence.
        std::weak_ptr<HeartBeater> weak = heartBeat_;
        webviewToken_ = pelk->OnWebviewShow.Subscribe([weak] {
            if (auto beater = weak.lock()) beater->ForceHeartBeat.store(true, std::memory_order_release);
        });
    }
}

tasks::Task<bool> SessionManager::ConnectToGameServer(std::string address, std::int32_t port) {
    lastestConnectedServer = {std::move(address), port};
    return ConnectToGameServer();
}

tasks::Task<bool> SessionManager::ConnectToGameServer() {
    // The copy lives in the coroutine frame, so the address stays put while Connect is awaited,
    // even if the other overload stores a new server meanwhile.
    const auto server = lastestConnectedServer;
    rk::Log::Info("<color=lime>[SessionManager] Try to connect to game server: ({}, {})</color>", server.first,
                  server.second);
    auto* net = NetworkManager::Instance();
    if (!net) co_return false;
    co_return co_await net->Connect(server.first, server.second);
}

void SessionManager::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode != MsgErrorCode{}) {
        rk::Log::Error("<color=lime>[SessionManager] Session Login Failed by: {}</color>", rk::EnumToString(res.errorCode));
        return;
    }
    SetAuthenticated();
}

void SessionManager::SetAuthenticated() {
    m_sessionState = SessionState::Authenticated;
    heartBeat_->StartHeartBeat();
}

void SessionManager::OnDisconnect(DisconnectReason reason, bool popup) {
    if (m_sessionState == SessionState::NotAuthenticated) return;  // a session ends once
    rk::Log::Info("<color=lime>[SessionManager] Session Disconnected by {}</color>", rk::EnumToString(reason));
    // Changed before the steps below: a Disconnected handler that calls OnDisconnect again stops
    // at the guard above.
    m_sessionState = SessionState::NotAuthenticated;
    heartBeat_->HeartAttack();
    Disconnected.Invoke(reason, popup);
    if (!IsNoReconnectionCase(reason)) {
        reconnecting_ = true;
        TransparentLoading::Process(TryGameServerConnectionRestore(), true);
    }
    if (PelkManager* pelk = PelkManager::Instance()) pelk->SendEvent("on_disconnect");
    if (popup) ShowDisconnectPopup(reason);
}

void SessionManager::OnDisconnectSig(const C2G::DisconnectSig& sig) { OnDisconnect(sig.reason, true); }

void SessionManager::OnLogoutRes(const C2G::LogoutRes&) { OnDisconnect(DisconnectReason::ByClient, false); }

void SessionManager::CheckLiveness() {
    if (m_sessionState != SessionState::Authenticated || !heartBeat_->CheckIfHeartBeatTimedout()) return;
    // Undefined is not in noReconnectionCases, so a silent connection is recovered, here without a
    // popup. The first reconnection attempt waits 1000 ms, which lets the Disconnect below close
    // the old connection before a new one is opened.
    OnDisconnect(DisconnectReason::Undefined, false);
    if (auto* net = (NetworkManager::Exists() ? NetworkManager::Instance() : nullptr)) net->Disconnect();
}

void SessionManager::OnUpdate() { CheckLiveness(); }

void SessionManager::OnApplicationPause(bool paused) { ToggleAppFocus(!paused); }

void SessionManager::ToggleAppFocus(bool focused) {
    if (focused) {
        Foreground();
    } else {
        Background();
    }
}

void SessionManager::Background() {
    backgroundedTime = heartBeat_->GetClock().NowMs();
    heartBeat_->Pause();
}

void SessionManager::Foreground() {
    // A resume with no recorded pause does nothing.
    if (!backgroundedTime) return;
    // Both times come from the heartbeater's own clock; a pause at 2000 ms and a return at 5500 ms
    // give 3.5 seconds.
    const double seconds = static_cast<double>(heartBeat_->GetClock().NowMs() - *backgroundedTime) / 1000.0;
    backgroundedTime.reset();
    rk::Log::Info(
        "<color=lime>[SessionManager] The App has been backgrounded while {:.1f} seconds. expected less then {} for "
        "network continuity.</color>",
        seconds, static_cast<int>(BackgroundLimitSeconds));
    if (seconds < BackgroundLimitSeconds) {
        heartBeat_->ForceHeartBeat.store(false, std::memory_order_release);
        heartBeat_->Paused.store(false, std::memory_order_release);
        heartBeat_->SendHeartBeat();
        return;
    }
    auto* net = (NetworkManager::Exists() ? NetworkManager::Instance() : nullptr);
    if (net && net->Connected()) OnDisconnect(DisconnectReason::Undefined, false);
}

void SessionManager::OnDestroy() {
    life_.reset();
    RecoveryContext().UnsubscribeRoomDisconnected(roomToken_);
    OnTarvelConnectionRestorationFailed.Unsubscribe(restorationFailedToken_);
    if (auto* pelk = (PelkManager::Exists() ? PelkManager::Instance() : nullptr)) pelk->OnWebviewShow.Unsubscribe(webviewToken_);
    if (heartBeat_) heartBeat_->HeartAttack();
    // A recovery coroutine that wakes after life_ is gone returns early and would leave the queue
    // held, so it is released here.
    if (reconnecting_ || awaitedReconnect_ != 0) ReleaseSendQueue();
    Behaviour::OnDestroy();
}
