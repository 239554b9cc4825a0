#pragma once
// The catalysts of pilot 130 (Sim::RadozoziCatalystSystem): an NPC that a Radozozi player kills
// and an item crate that one breaks (not a train car) leave a catalyst (sub-object 13000) where
// they stood, which any Radozozi in Normal battle state collects (Radozozi.cpp). The per-tick step
// is empty; the system acts only in its two signal handlers. It is in the lists of the battle
// royale, round battle and experience rule sets.
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class RadozoziCatalystSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy, public ISignalOnItemCrateDestroyed {
public:
    RadozoziCatalystSystem() : SystemBase("Sim.RadozoziCatalystSystem") {}

    // A Radozozi player's kill of an NPC (with a transform) drops a catalyst where it stood.
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    // A crate a Radozozi player breaks drops one where it stood; a train car drops none.
    void OnItemCrateDestroyed(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;

    // A catalyst at position: no source, no actions, a collider of radius raw 49125 (0.75).
    static void CreateCatalyst(Frame& f, lockstep::FPVector2 position);
};

}  // namespace Sim
