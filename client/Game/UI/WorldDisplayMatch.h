#pragma once
// What the world-anchored displays (overhead displays, gauges, markers, damage texts, buff
// panel, safe-zone ring) read of the running match: the verified and predicted frames, the
// followed entity (the current reference), the local game state, the 3D-UI root and the naming
// rule of the match. The running match installs the hub's answers (GameUIMatchWorld); tests
// install their own. Without an installed match every display does nothing.
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

class WorldDisplayMatch {
public:
    virtual ~WorldDisplayMatch() = default;
    virtual const Sim::Frame* VerifiedFrame() = 0;
    virtual const Sim::Frame* PredictedFrame() = 0;
    // The in-match controller exists.
    virtual bool HasController() = 0;
    // The followed entity; the null entity without a controller.
    virtual lockstep::EntityRef CurrentReference() = 0;
    // The controller's local game state (-1 without one).
    virtual std::int32_t LocalGameState() = 0;
    // The parent of screen-space displays (null: none).
    virtual engine::Transform* ThreeDUIRoot() = 0;
    // A player is named by its localised pilot name: another player in the trial mode, anyone
    // in a rank game.
    virtual bool NamesByPilot(bool own) {
        (void)own;
        return false;
    }

    static WorldDisplayMatch* Current() { return Slot().get(); }
    static void Install(std::shared_ptr<WorldDisplayMatch> match) { Slot() = std::move(match); }

    // The Sim::Character of the current reference in the frame, or null.
    static const Sim::Character* FollowedCharacter(const Sim::Frame& frame);

private:
    static std::shared_ptr<WorldDisplayMatch>& Slot() {
        static std::shared_ptr<WorldDisplayMatch> slot;
        return slot;
    }
};

// Frame reads shared by the displays (views never write the frame).
namespace worldreads {
inline Sim::Frame& Reading(const Sim::Frame& frame) { return const_cast<Sim::Frame&>(frame); }
// The followed character sees the entity (Sim::IsVisible of its sight).
bool Sees(const Sim::Frame& frame, const Sim::Character& followed, lockstep::EntityRef entity);
// The character's first buff of the type, or null.
const Sim::CharacterBuff* Buff(const Sim::Frame& frame, const Sim::Character& character, Sim::CharacterBuffType type);
}  // namespace worldreads
