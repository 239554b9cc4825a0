#pragma once
// The end of a match on the client. IngameResultPanel follows the hub's local game state and
// switches the defeat, spectating and finish-alert panels; on Reward it takes the road out:
// the scene-change sound, the offline result report (SingleGameResultReq), and under the
// game-finish transition a wait of at most 10 s (scaled) for the server's player result, then
// CleanupGame and "Result" (a player result, and for a friendly match a room result too) or
// "Lobby". The sequence runs on the persistent transition layer, so it outlives the match
// scene it leaves. Main thread only.
#include <functional>
#include <string>

#include "client/Game/HudInterfaces.h"
#include "client/Game/IngameController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "protocol/C2G/Matchmaking.h"
#include "sim/model/Frame.h"

class MatchManager;

class IngameResultPanel final : public engine::Component {
public:
    static constexpr double ResultWaitSeconds = 10.0;
    static constexpr const char* SceneChangeSound = "Audios/Game/sfx_scene_change_1.ogg";

    void OnGameStateChanged(IngameController::GameState state);
    // Queues the offline match's result (SendForget) from the default runner's verified frame.
    void SendSingleGameResult();
    // The offline result of the verified frame (the local player, the rank-1 players' posters
    // only when the frame's game state is Result).
    static C2G::SingleGameResultReq BuildSingleGameResult(Sim::Frame& frame, const MatchManager& match);
    // The scene that follows the match: "Result" when the player result is held (and, for a
    // friendly match, the room result too), else "Lobby".
    static std::string NextScene(const MatchManager* match);
    // The wait, the clean-up and the scene change; refers to nothing of the match scene.
    static engine::Routine SceneChangeSequence();

    // How the sequence changes the scene: the scene bridge's change (tests record it instead).
    static inline std::function<engine::Routine(std::string scene)> ChangeScene;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void TakeRoadOut();
    rk::EventToken stateToken_ = 0;
};
