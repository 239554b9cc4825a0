#pragma once
// The kill-marker system: where a player kills another player a marker entity is left, showing
// the killer's kill-marker cosmetic; it becomes initialised a little after its creation (counted
// only while the game state is Playing) and every marker goes when a new round begins. Created
// under the base rules BattleRoyale and RoundBattle.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class KillmarkerSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy, public ISignalOnNewRoundBegin {
public:
    static constexpr std::string_view PrototypePath = "Resources/DB/Killmarker|EntityPrototype";
    // A marker is initialised once more than this much match time (about 0.6 s) has passed.
    static constexpr lockstep::FP InitializeDelay = lockstep::FP::FromRaw(39317);

    KillmarkerSystem() : SystemBase("Sim.KillmarkerSystem") {}

    // A kill of a player by a player leaves a marker (CreateKillmarker); any other kill none.
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    // Destroys every entity with a Sim::Killmarker.
    void OnNewRoundBegin(Frame& f) override;
    // Only in game state Playing: each marker not yet initialised (no culling) is initialised
    // once ElapsedTime - CreatedTime exceeds InitializeDelay.
    void Update(lockstep::Frame& f) override;

    // A marker entity from the prototype at PrototypePath, cullable, at the target's position,
    // with IsInitialized false, CreatedTime the match's ElapsedTime, IsInWater the target
    // character's (false without one), and, when source has a Sim::Player, Source = source and
    // Id = the Killmarker of the killer's configuration record (0 outside the configuration).
    // None, with one error line, when the asset database lacks the prototype (the match's start
    // check refuses such a match) or the frame has no free entity.
    static lockstep::EntityRef CreateKillmarker(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target);
};

}  // namespace Sim
