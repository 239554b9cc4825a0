#pragma once
// The soul system of pilot 116 (Saja.cpp): every player killed by a player leaves a soul on the
// ground where it fell, for a Saja to take. Created for battle royale and round battle, off
// until a match with a Saja player reaches Playing (Sim::Utilities::CheckSajaPlayer). Its tick
// does nothing.
#include <string>

#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/combat/CheckSajaPlayer.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class SajaSoulSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy {
public:
    SajaSoulSystem() : SystemBase(std::string(Utilities::kSajaSoulSystemName)) {}

    // When both the killer (source) and the destroyed entity (target) are players: a Saja_Soul
    // sub-object at the target's position (no source, no actions, a circle of SoulColliderSize).
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
};

}  // namespace Sim
