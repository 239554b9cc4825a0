#pragma once
// The player's rules for what it carries and picks up: heal kits, items on the ground and their
// looting weights, buff boxes shared with the team, and the forced death of the squad and round
// rules. Free functions taking the player (PlayerItems.cpp); the shield change itself is
// PlayerOps.h's OnShieldChange.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// ---- heal kits ----

// Consts::HealKitMaxCount (2), 3 for a Medic robot.
std::int32_t GetHealKitMaxCount(const Player& player);
// HealKitCount > 0, the character's Sim::Health exists with Current neither 0 nor at Max, and
// the character's HealKitLock is not set.
bool CanUseHealKit(Frame& f, const Player& player);
// Spends one kit (the player system calls it only when CanUseHealKit holds and the cooldown is
// over): heals floor(Max x "HealPack_RecoveryRate") (cause HealKit), starts HealKitCooldownTime,
// the recovery effect at the character and UpdateItemState. Nothing without the character's
// Sim::Health.
void UseHealKit(Frame& f, Player& player);

// ---- battle state and team ----

// With the character and its Sim::Health: the battle state becomes Dead directly (no signals),
// Current 0, then the damage pipeline with no source, value 0 and skill type Unknown, so that
// the death rules run.
void ForceDead(Frame& f, Player& player);
// The Rank of the first team (in the globals' Teams order) whose Entities hold the player's
// entity; 0 when none does.
std::int32_t GetLatestRank(Frame& f, const Player& player);

// ---- items ----

// Applies a picked-up item (see docs/sim-combat.md, "Items and buff boxes"). Levels 1 to 4 are
// counted in RobotPowerCount and ShieldCount; any other level applies the same way and is not
// counted.
void OnGetItem(Frame& f, Player& player, Sim::ItemType itemType, std::int32_t level);
// Gives the rule set's buff-box buff of buffType to every living teammate (the player included),
// each from itself with skill id -2, after removing that teammate's earlier buff-box buffs. A
// type without a row logs a warning.
void OnGetBuffBox(Frame& f, Player& player, Sim::CharacterBuffType buffType);
// Whether picking the item would improve the player.
bool IsFascinatingItem(Frame& f, const Player& player, Sim::ItemType itemType, std::int32_t itemLevel);
bool IsFascinatingItem(Frame& f, const Player& player, const Item& item);
// The bots' looting weight of an item.
lockstep::FP GetItemUniquePriority(Sim::ItemType itemType, std::int32_t itemLevel);
// The item a bot should walk to: the best weight / distance among the items (layer 14) in the
// box of half extents (18, 13) around the player; ties keep the earlier hit. False and none
// when there is no candidate (or the player has no transform).
bool FindNeareastItem(Frame& f, const Player& player, lockstep::EntityRef& entity);
// Empties the Looting dictionary when it resolves.
void ClearLooting(Frame& f, Player& player);

// The layer mask of the items' colliders (layer 14), which the bots' item search queries.
inline constexpr std::int32_t kItemLayerMask = 0x4000;

namespace Robots {
// The Speedster robot's reaction to an item pickup (Robots::Speedster::OnGetItem of the ability
// library, which puts it in at start-up with SetSpeedsterGetItemHook); until then it does nothing.
using SpeedsterGetItemHook = void (*)(Frame& f, Character& character);
void OnSpeedsterGetItem(Frame& f, Character& character);
void SetSpeedsterGetItemHook(SpeedsterGetItemHook hook);
}  // namespace Robots

}  // namespace Sim
