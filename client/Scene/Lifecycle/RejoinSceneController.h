#pragma once
// The "Rejoin" scene: while the session restores a lost room, it shows the map's loading
// picture; once the room is back and the game-server session is authenticated again, it shows
// the result (the match ended meanwhile) or reloads the map scene and starts the simulation
// again; when the room cannot be restored it offers the way back to the lobby.
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

// The two room-restoration outcomes as the rejoin scene hears them beside the session manager's
// own events (OnTarvelConnectionRestored, OnTarvelConnectionRestorationFailed), to which the
// scene subscribes when it starts: raised by code that restores a room without the session.
struct RejoinEvents {
    static inline rk::Event<> OnTarvelConnectionRestored;
    static inline rk::Event<> OnTarvelConnectionRestorationFailed;
};

class RejoinSceneController final : public SceneBehaviour<RejoinSceneController> {
public:
    engine::Ref<engine::Image> Background;

    void OnTarvelConnectionRestored();
    void OnTarvelConnectionRestorationFailed();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine Restore(std::string mapScene);
    rk::EventToken restored_ = 0, failed_ = 0;
};
