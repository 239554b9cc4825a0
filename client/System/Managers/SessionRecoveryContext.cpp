/*
 * Answers the session manager's recovery questions and carries out its recovery steps by passing
 * each on to the account data, the match manager, the room wrapper, the network manager or a hook.
 * The class has no fields of its own: state is looked up again on every call, so a manager or hook
 * that appears after Install is picked up. When the source of an answer is absent, the call falls
 * back to a neutral value or does nothing.
 */
#include "client/System/Managers/SessionRecoveryContext.h"

#include <memory>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/LocalAccount.h"
#include "client/User/SessionData.h"
#include "protocol/C2G/Matchmaking.h"

namespace {

// The pointer is borrowed from the session, so callers read it at once and do not keep it. Null
// covers both a missing session and a session without its Basic part.
const SessionData::BasicStructure* Basic() {
    SessionData* session = SessionData::Instance();
    return session ? session->Basic.get() : nullptr;
}

MatchManager* LiveMatch() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }

// Calling an empty std::function throws std::bad_function_call, so an unset hook is tested first
// and counts as false.
template <typename F>
bool Ask(const F& hook) {
    return hook && hook();
}

}  // namespace

void SessionRecoveryContext::Install() { SessionManager::SetRecoveryContext(std::make_shared<SessionRecoveryContext>()); }

void SessionRecoveryContext::ApplyPlayerInfo(const PlayerInfo& info) { LocalAccount::GamePlayerInfoSet(info); }

// One static set serves every context object. It is returned by reference so that owners can
// assign their hooks at any time, before or after Install.
SessionRecoveryContext::Hooks& SessionRecoveryContext::GetHooks() {
    static Hooks hooks;
    return hooks;
}

std::string SessionRecoveryContext::SessionToken() const {
    const auto* basic = Basic();
    return basic ? basic->Token : std::string();
}

std::int64_t SessionRecoveryContext::PlayerUID() const {
    const auto* basic = Basic();
    return basic ? basic->UID : 0;
}

bool SessionRecoveryContext::HasMatch() const {
    const MatchManager* match = LiveMatch();
    return match && match->MatchID && !match->MatchID->empty();
}

// No match manager counts as offline here, while HasMatch answers false in the same situation; a
// caller that needs a real offline match has to ask both.
bool SessionRecoveryContext::IsOfflineMatch() const {
    const MatchManager* match = LiveMatch();
    return match == nullptr || match->IsOfflineMatch;
}

void SessionRecoveryContext::CancelMatchmaking() {
    if (MatchManager* match = LiveMatch()) match->CancelMatchmaking();
}

void SessionRecoveryContext::CleanupGame() {
    if (MatchManager* match = LiveMatch()) match->CleanupGame();
}

void SessionRecoveryContext::CleanupOskamirOnly() {
    if (GetHooks().cleanupOskamirOnly) {
        GetHooks().cleanupOskamirOnly();
    } else if (MatchManager* match = LiveMatch()) {
        match->CleanupOskamirOnly();
    }
}

void SessionRecoveryContext::ResumeRunnerSession() {
    if (GetHooks().resumeRunnerSession) {
        GetHooks().resumeRunnerSession();
    } else if (MatchManager* match = LiveMatch()) {
        match->ResumeAfterRejoin();
    }
}

// The request is only queued on the network manager; without one it is dropped.
void SessionRecoveryContext::QueueAbnormalSingleGameEnd() {
    C2G::SingleGameResultReq req;
    req.isAbnormalEnd = true;
    if (NetworkManager* net = NetworkManager::Instance()) net->EnqueueSendReservedMessage(req);
}

bool SessionRecoveryContext::IngameIsPlaying() const { return Ask(GetHooks().ingameIsPlaying); }
bool SessionRecoveryContext::IsIngamePlaying() const { return Ask(GetHooks().isIngamePlaying); }

void SessionRecoveryContext::SkipIngameUpdates() {
    if (GetHooks().skipIngameUpdates) GetHooks().skipIngameUpdates();
    // Runs whether or not the hook is set, and after it, so the controller's frames are stopped
    // before the pooled scene objects are cleaned up.
    InstancePool::CleanupScene();
}

bool SessionRecoveryContext::RoomJoinedInRoom() const {
    return TarvelManager::Exists() && TarvelManager::Instance()->JoinedInRoom();
}

// False covers both a missing wrapper and a failed rejoin. An exception that TarvelManager::Rejoin
// passes on from its connect step still reaches the awaiting caller.
tasks::Task<bool> SessionRecoveryContext::RoomRejoin() {
    TarvelManager* tarvel = TarvelManager::Instance();
    if (tarvel == nullptr) co_return false;
    co_return co_await tarvel->Rejoin();
}

void SessionRecoveryContext::CloseMatchFoundPopup() {
    if (GetHooks().closeMatchFoundPopup) GetHooks().closeMatchFoundPopup();
}

// Without a room wrapper the handler is dropped and the default token comes back, which
// UnsubscribeRoomDisconnected recognises and ignores.
rk::EventToken SessionRecoveryContext::SubscribeRoomDisconnected(std::function<void(room::DisconnectCause)> handler) {
    TarvelManager* tarvel = TarvelManager::Instance();
    return tarvel ? tarvel->OnDisconnected.Subscribe(std::move(handler)) : rk::EventToken{};
}

void SessionRecoveryContext::UnsubscribeRoomDisconnected(rk::EventToken token) {
    if (token != rk::EventToken{} && TarvelManager::Exists()) TarvelManager::Instance()->OnDisconnected.Unsubscribe(token);
}
