#pragma once
// How a player grows before and during a match: the bot's way of spending skill points, the
// ascension buffs of a super pilot and the power-stone buffs (both from the player's
// configuration record), and the hit points of a knocked-down player. The kill bonus is
// OnKilled (PlayerOps.h). Free functions taking the player (PlayerGrowth.cpp).
#include <cstdint>

#include "sim/model/Components.h"

namespace Sim {

class Frame;

// Spends one skill point on a pilot skill: nothing without a point; with both pilot skills at
// grade 0 one of them drawn from the frame's random generator (an inclusive 0..1 draw, 1 for
// PilotSkill2); otherwise the one of lower grade (PilotSkill1 on a tie), unless that is already
// at Consts::MaxSkillLevel (then nothing, and the point is kept).
void UpgradeSkill(Frame& f, Player& player);

// For a super pilot (IsSuperRakmoor) of ascension level 0 or more: the first min(level, rows)
// rows of the AscensionGroup table's group of the pilot (the Pilot row's AscensionGroupId; group
// 1, with an information line, without the row), in table order, sum up the damage increase (type
// 1), damage reduction (2) and move-speed increase (3), each Value / 100, and the visual effect
// type (1001 to 1003, the last wins). With the character, each sum above 0 becomes a buff of no
// time limit from the character (AscensionIncreaseDamage, AscensionDamageReduction,
// AscensionMoveSpeedUp, AscensionVisualEffect with the type as value), and an information line
// names the level and the values. Nothing outside the configuration.
void ApplyAscensionBuffs(Frame& f, Player& player);

// The configuration record's power stones, in order: 302 gives a skill point and a heal kit (no
// buff); any other id adds a buff of type 2000000 + id (no time limit, from the character, when
// the character exists), 204 first shortening HealKitCooldownTime by
// Consts::PowerStone204_ReduceTime. Ids without a behaviour or a Buff row are added all the same.
// Nothing outside the configuration or without a stone list.
void ApplyPowerStoneBuffs(Frame& f, Player& player);

// The hit points of a knocked-down player: floor(KHP_Default x (1 + KHP_Lv)^(PilotLevel - 1)),
// the growth multiplied PilotLevel - 1 times with each FP product truncated (in 128 bits), not at
// all below level 2. The walk stops when the growth is 0 or the result passes the 32-bit range,
// which then saturates (a level from damaged configuration neither wraps nor takes long).
std::int32_t GetKnockdownHitPoint(const Player& player);

}  // namespace Sim
