#pragma once
// The session's recovery context over the account model, the match manager and the room
// wrapper: the ReconnectReq's token and UID (SessionData::Basic), the current match
// (MatchManager), the room's rejoin and disconnections (TarvelManager), the abnormal end of an
// offline match (SingleGameResultReq) and the scene changes by name.
//
//   SessionRecoveryContext::Install();   // at start-up, before the session manager is made
//
// What belongs to the in-match controller and the match-found popup comes through the hooks
// below; the code that owns them fills them (each empty hook does nothing / answers false). The
// runner's two steps default to the match manager (MatchManager::CleanupOskamirOnly before a
// room rejoin, MatchManager::ResumeAfterRejoin after it); a hook that is set replaces them.
#include <functional>

#include "client/System/Managers/SessionManager.h"

class SessionRecoveryContext final : public SessionManager::IRecoveryContext {
public:
    static void Install();

    struct Hooks {
        std::function<void()> cleanupOskamirOnly;    // shut the runner down and forget it (default: the match manager's)
        std::function<void()> resumeRunnerSession;   // the runner runs again (default: the match manager's)
        std::function<bool()> ingameIsPlaying;       // the in-match controller exists and plays
        std::function<bool()> isIngamePlaying;       // a match is being played
        std::function<void()> skipIngameUpdates;     // stop the in-match controller's frames
        std::function<void()> closeMatchFoundPopup;  // the match-found popup, when open
    };
    static Hooks& GetHooks();

    std::string SessionToken() const override;
    std::int64_t PlayerUID() const override;
    // The local-account step (LocalAccount::GamePlayerInfoSet) on the restored snapshot.
    void ApplyPlayerInfo(const PlayerInfo& info) override;
    bool HasMatch() const override;
    bool IsOfflineMatch() const override;
    void CancelMatchmaking() override;
    void CleanupGame() override;
    void CleanupOskamirOnly() override;
    void ResumeRunnerSession() override;
    void QueueAbnormalSingleGameEnd() override;
    bool IngameIsPlaying() const override;
    bool IsIngamePlaying() const override;
    void SkipIngameUpdates() override;
    bool RoomJoinedInRoom() const override;
    tasks::Task<bool> RoomRejoin() override;
    void CloseMatchFoundPopup() override;
    rk::EventToken SubscribeRoomDisconnected(std::function<void(room::DisconnectCause)> handler) override;
    void UnsubscribeRoomDisconnected(rk::EventToken token) override;
};
