#pragma once
// Sim::PlayerSystem ("Sim.PlayerSystem"): creates the match's players from the runtime
// configuration (OnInit, CreateBasePlayer) and turns each player's input into skill level-ups,
// movement, aiming, skill use, heal kits and turning every tick (Update). It hands players over
// to the bot logic while their connection is away and back when it returns (verified frames
// only), binds connected players to their entities (OnPlayerDataSet), clears cached references
// to players that die (OnPlayerKilled) and takes a grade from each upgraded skill of a revived
// player (OnEnterBattleState). It keeps no frame state of its own.
//
// Binding a peer's data to an entity (OnPlayerDataSet): the data must decode as a
// Sim::RuntimePlayer (8 bytes) with a UID above 0 that some player's configuration record
// names. An entity already bound to another slot is taken over only when that slot sends no
// input in the tick (a reconnect on a new slot); while it does, the claim is refused with a
// warning. A slot already bound to another entity keeps that entity. Which slots send input is
// known only after the tick's data are handed in, so a claim on a bound entity is settled at
// the start of the same tick's Update (before its game-state check).
#include <cstdint>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/KitSignals.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Input.h"
#include "sim/model/Signals.h"

struct SkillTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;

// The player rules that the player system calls whose operations are built beside it (skill
// use, heal kits, the skill time line, passive skill actions, growth buffs) or in the ability
// library (the Minotaur pilot's enforced skill rows). The defaults: GetInput and CanUseHealKit
// follow their rules; the Minotaur step reports "not enforced" (null); the others do nothing.
// Process-wide, set before a match runs; a null member keeps its default.
struct PlayerSystemSteps {
    // The input the player acts on this tick: the bot's own input when the player's slot sent
    // none this tick, when it has no slot, or when its record is a bot; else the slot's input.
    Input (*GetInput)(Frame& f, const Player& player);
    // Fires the slot of fireState (called only when the character plays no skill).
    void (*UseSkill)(Frame& f, Player& player, Sim::FireState fireState);
    bool (*CanUseHealKit)(Frame& f, const Player& player);
    void (*UseHealKit)(Frame& f, Player& player);
    // The skill time line of the character (the character's own Update).
    void (*UpdateCharacter)(Frame& f, Character& character);
    // The actions of a passive slot's event 0, with the player's entity as their source.
    void (*ProcessPassiveActions)(Frame& f, Player& player, const CharacterSkill& slot);
    void (*ApplyAscensionBuffs)(Frame& f, Player& player);
    void (*ApplyPowerStoneBuffs)(Frame& f, Player& player);
    // The row that replaces the slot's row while the Minotaur pilot's enforced state holds;
    // null when it does not hold.
    const ::SkillTableRow* (*EnforcedSkillRow)(Frame& f, Player& player, Character& character, Sim::FireState fireState,
                                               CharacterSkill& slot);
};
const PlayerSystemSteps& GetPlayerSystemSteps();
PlayerSystemSteps DefaultPlayerSystemSteps();
void SetPlayerSystemSteps(const PlayerSystemSteps& steps);

class PlayerSystem : public lockstep::SystemBase,
                     public lockstep::ISignalOnPlayerDataSet,
                     public ISignalOnPlayerKilled,
                     public ISignalOnEnterBattleState {
public:
    static constexpr const char* kName = "Sim.PlayerSystem";
    // The entity prototype of every player.
    static constexpr const char* kPlayerPrototype = "Resources/DB/Player|EntityPrototype";

    PlayerSystem() : SystemBase(kName) { pendingClaims_.reserve(Input::MAX_COUNT); }

    // The Teams dictionary (capacity 8), every configured player in order, the team leaders,
    // the team ranks.
    void OnInit(lockstep::Frame& frame) override;
    // Nothing in Ready_1, Ready_2, RoundFinish and Result; the per-player input handling in
    // Playing and Finish.
    void Update(lockstep::Frame& frame) override;

    void OnPlayerDataSet(lockstep::Frame& frame, lockstep::PlayerRef playerRef) override;
    // A dead player: cached references to it cleared, PlayerDestroyEvent, KillLogEvent.
    void OnPlayerKilled(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    // A revived player's upgraded skills (robot skill 1, pilot skills 1 and 2) one grade lower.
    void OnEnterBattleState(Frame& f, lockstep::EntityRef entity, Sim::PlayerBattleState state, Character* character,
                            Player* player) override;

    // One player entity from the configuration's Players[playerIndex]. Null, creating nothing,
    // with a set-up error naming the player and what is missing, when the configuration, the
    // record, its pilot or robot row, the match's rule-set row or the player prototype is
    // missing (or the frame has no free entity).
    static Player* CreateBasePlayer(Frame& f, std::int32_t playerIndex);
    // Every member without a Sim::Leader follows the first member of its team that has one.
    static void AssignLeaderToEachMember(Frame& f);
    // Bot-driven: the farthest aim and the highest wall mark of the four active slots, then a
    // zeroed Sim::Aggro and Sim::BehaviorAI (added or overwritten).
    static void Botify(Frame& f, Player& player);
    static void Debotify(Frame& f, Player& player);
    // DistanceMin + (DistanceMax - DistanceMin) x clamp(t, 0, 1), t = AimingTime / ChargingTime
    // for a charging skill, else the stick's push.
    static lockstep::FP CalculateAimingDistance(const Player& player, const ::SkillTableRow& row, lockstep::FP fireMagnitude);
    // Team members stop following the player as their leader or nearest teammate.
    static void RefreshCachedTeammateInfo(Frame& f, const Player& player);

private:
    struct Claim {
        std::int32_t Tick;
        lockstep::PlayerRef Slot;
        lockstep::EntityRef Entity;
    };
    void SettleClaims(Frame& f);
    void UpdatePlayer(Frame& f, lockstep::EntityRef entity, Player& player, Character& character, lockstep::Transform2D& transform);

    // Claims of this tick on entities bound to another slot (filled by OnPlayerDataSet, settled
    // by the same tick's Update; never carried into another tick, so not frame state).
    std::vector<Claim> pendingClaims_;
};

}  // namespace Sim
