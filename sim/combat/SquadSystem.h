#pragma once
// Sim::SquadSystem ("Sim.SquadSystem"): the squad rules of team modes after a player drops to 0
// hit points while a teammate still fights (the damage rules enter PreKnockdown): a short
// invincible pre-knockdown, the knockdown with its own hit points drained once a second,
// revival by a standing teammate nearby, and death of every member once nobody of the team
// stands. Created by the match's system set-up only for squad matches; keeps no state.
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class SquadSystem : public lockstep::SystemBase, public ISignalOnEnterBattleState, public ISignalOnExitBattleState {
public:
    static constexpr const char* kName = "Sim.SquadSystem";
    // ResurrectionRadius + PlayerRadius (raw 196608 + 49125): a reviver must stand strictly
    // nearer than this.
    static constexpr lockstep::FP kReviveDistance = lockstep::FP::FromRaw(245733);

    SquadSystem() : SystemBase(kName) {}

    // Every entity with a Sim::Character and a Sim::Player, in entity order.
    void Update(lockstep::Frame& frame) override;
    void UpdateEntity(Frame& f, lockstep::EntityRef entity, Character& character, Player& player);

    void OnEnterBattleState(Frame& f, lockstep::EntityRef entity, Sim::PlayerBattleState state, Character* character,
                            Player* player) override;
    void OnExitBattleState(Frame& f, lockstep::EntityRef entity, Sim::PlayerBattleState state, Character* character,
                           Player* player) override;

    // Whether a standing teammate revives the player this tick: the gauge rises by dt x 20 with
    // one (however many stand near) and falls by dt x 35 without; clamped to 0 .. 100, success
    // at 100. A team without an entry changes nothing and revives nobody.
    static bool IsResurrecting(Frame& f, const Character& character, Player& player, BattleData& battleData, bool& success);
    // The knockdown drain: once SubTime reaches a second (the excess dropped), damage of
    // ceil(KHP_Damage x the knockdown hit points) without a source.
    static void UpdateKnockdownHP(Frame& f, Character& character, Player& player, BattleData& battleData);
    // A pre-knockdown that timed out becomes a knockdown.
    static void OnBattleStateTimeOut(Frame& f, Player& player, BattleData& battleData);
};

}  // namespace Sim
