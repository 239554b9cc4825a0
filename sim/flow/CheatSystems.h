#pragma once
// The cheat system (present only when the configuration enables cheats), completing the data
// model's Sim::CheatSystem (damage trackers for every player, fed by OnCharacterDamaged); list
// name "Sim.CheatSystem". Each tick it executes the players' cheat commands in slot order, then
// updates the damage meters, the zero-cooldown and the ignore-count components (CheatSystem.cpp).
// The commands themselves are in CheatCommands.h.
#include <cstdint>

#include "platform/lockstep/Commands.h"
#include "sim/model/ReactingSystems.h"

namespace Sim::Flow {

class CheatSystem : public Sim::CheatSystem {
public:
    // Base of every cheat command: a deterministic command of the kit that the cheat system
    // executes inside the tick that carries it.
    class CommandBase : public lockstep::DeterministicCommand {
    public:
        virtual void Execute(Frame& f) = 0;
        void Serialize(lockstep::BitStream&) override {}
    };

    // The attachable components of CommandAttachComponent / CommandDetachComponent.
    enum class Components : std::int32_t { ZeroCooldown = 0, IgnoreCount = 1 };

    void Update(lockstep::Frame& frame) override;
    // As the model's reaction, with TotalDamage saturating at the 32-bit maximum (commands deal
    // 9,999,999 per hit).
    void OnCharacterDamaged(Frame& f, lockstep::EntityRef target, lockstep::EntityRef source, std::int32_t value) override;
};

}  // namespace Sim::Flow
