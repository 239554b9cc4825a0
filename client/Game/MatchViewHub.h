#pragma once
// What the match's entity views read of the match hub, in one place: the runner's frames, the
// in-match controller's followed entity and local state, and the entity view updater. The
// running match answers through the in-match controller and the default runner; tests install
// their own answers (Install) to drive a view without a whole match scene.
#include <cstdint>
#include <functional>

#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityViewUpdater.h"

namespace Sim {
class Frame;
}

class MatchViewHub {
public:
    virtual ~MatchViewHub() = default;
    virtual const Sim::Frame* VerifiedFrame() const = 0;
    virtual const Sim::Frame* PredictedFrame() const = 0;
    // The in-match controller exists.
    virtual bool HasController() const = 0;
    // The followed entity (null entity without a controller).
    virtual lockstep::EntityRef CurrentReference() const = 0;
    // The controller's local state (its GameState value; -1 without a controller).
    virtual std::int32_t LocalGameState() const = 0;
    // The controller exists, the runner exists and the local state is Playing .. RoundFinish.
    virtual bool IsIngamePlaying() const = 0;
    virtual lockstepview::EntityViewUpdater* Updater() const = 0;
    // Shakes the match camera (nothing without one).
    virtual void Shake(bool horizontal, bool vertical, bool backAndForth, float duration, float strength, std::int32_t vibrato,
                       std::int32_t randomness, bool fadeOut) = 0;

    // The installed answers, else the running match's.
    static MatchViewHub& Current();
    // Installs answers (null: back to the running match's).
    static void Install(MatchViewHub* hub);

    // How the running match shakes its camera: the match camera sets it while it lives.
    static inline std::function<void(bool horizontal, bool vertical, bool backAndForth, float duration, float strength,
                                     std::int32_t vibrato, std::int32_t randomness, bool fadeOut)>
        CameraShake;

    // Local states 2 to 6 (Playing, DefeatDelay, Defeat, Spectating, RoundFinish).
    static bool IsPlayingState(std::int32_t state) { return state >= 2 && state <= 6; }
};
