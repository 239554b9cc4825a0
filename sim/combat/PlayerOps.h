#pragma once
// The player's rules that the damage and healing rules call: its configuration record, battle
// state, team, shield and kill bonus. Free functions taking the player (PlayerOps.cpp).
#include <cstdint>
#include <optional>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/PlayerRecords.h"
#include "sim/model/RuntimeConfig.h"

namespace Sim {

class Frame;

// The player's record (GetPlayerRecord by ConfigIndex: the configuration's Players, then the
// players added in the frame); nothing outside them (or without a configuration): callers then
// read UID 0, no bot, kill marker 0.
std::optional<PlayerRecord> GetPlayerConfig(const Frame& f, const Player& player);

// PreKnockdown or Knockdown.
bool IsKnockdown(const Player& player);

// The one way to change the battle state: OnExitBattleState with the old state; the valid
// entries with a Buff table row and a behaviour (last to first) get OnChangedBattleState; the
// state and its time are stored; OnEnterBattleState. Nothing without the entity's character.
void EnterBattleState(Frame& f, Player& player, Sim::PlayerBattleState state, NullableFP stateTime = {});

// Whether a member of the player's team (the player itself only when includesMyself) has a
// player in battle state Normal; false without character or team entry.
bool CanBattleAllTeamMembers(Frame& f, const Player& player, bool includesMyself);

// OnShieldChange(source, Shield + value, MaxShield, Skill); cause is not used.
void OnShieldRecovery(Frame& f, Player& player, lockstep::EntityRef source, std::int32_t value, bool cause);
// Sets the shield and its capacity: nothing in Knockdown; set = clamp(setValue, 0, max),
// delta = set - Shield; a gain raises the shield-up effect (Skill, ItemPick), is scaled by the
// shield recovery multiplier for a partial refill within the same capacity, and raises
// PlayerShieldHealed; then MaxShield = max and Shield = clamp(Shield + delta, 0, max).
void OnShieldChange(Frame& f, Player& player, lockstep::EntityRef source, std::int32_t setValue, std::int32_t maxShieldValue,
                    Sim::ShieldChangeCause cause);

// The killer's kill bonus (kill count and alerts, damage buff, hit points and shield scaled).
// Nothing without the rule set's kill-bonus rows or the player's character.
void OnKilled(Frame& f, Player& player);

}  // namespace Sim

namespace Sim {

// A player bound to no connected slot: PlayerRef until the player's data arrive (the player
// system creates players with it; slot 0 is a real slot, so the zero value cannot say "none").
inline constexpr lockstep::PlayerRef kNoPlayerRef{-1};
// Whether the player is bound to an input slot (0 .. Input::MAX_COUNT - 1).
bool HasPlayerRef(const Player& player);

}  // namespace Sim
