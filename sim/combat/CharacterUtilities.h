#pragma once
// Utilities of the character rules: the hit-point growth formula, team tests, the remaining
// player and team counts, and the nearest-enemy searches.
#include <cstdint>
#include <optional>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// Hit points: g = 1.0 multiplied level - 1 times by (1.0 + ratePerPilotLevel) (not at all below
// level 2); then baseHp x g, x robotHPMultiplier, x multiplier (FP products in 128 bits),
// rounded down. The walk stops once g is 0; hit points past the 32-bit range saturate (a level
// from damaged configuration never wraps them).
std::int32_t CalculateHP(std::int32_t baseHp, lockstep::FP ratePerPilotLevel, lockstep::FP robotHPMultiplier, std::int32_t level,
                         lockstep::FP multiplier);

// The whole part of v (rounded toward minus infinity), saturated to the 32-bit range.
std::int32_t SaturatedInt(lockstep::FP v);

// Same team: the two numbers compared as signed 16-bit values.
bool IsTeam(std::int32_t myTeam, std::int32_t enemyTeam);
// False unless both entities have a Sim::Character; true for the same entity; else their Team
// numbers compared.
bool IsTeam(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target);

// Own when both are the same component, else Ally on equal Team numbers and Enemy otherwise.
Sim::TeamType GetTeamType(Frame& f, const Character& base, const Character& target);

// The teams not dead and the players whose character is not dead; both 0 without a Teams
// dictionary.
void GetRemainCount(Frame& f, std::int32_t& playerCount, std::int32_t& teamCount);

// Layers of the enemy searches: 8, 16, 21 and 23 (the circle search), 8 and 16 (the search with
// the wall check), and the walls that block it: 11, 12 and 13.
inline constexpr std::int32_t kEnemySearchLayerMask = 10551552;
inline constexpr std::int32_t kEnemySearchWithWallLayerMask = 0x10100;
inline constexpr std::int32_t kEnemySearchWallLayerMask = 0x3800;

// The position of the nearest visible enemy character whose kinematic or dynamic collider
// overlaps the circle of radius size around the character (strictly nearer replaces, so ties
// keep the first hit reported); none when there is none or the character has no 2D transform.
std::optional<lockstep::FPVector2> GetNearestEnemyPosition(Frame& f, const Character& character, lockstep::FP size);

// The same from the transform's position, for the source's enemies (IsEnemyTeam), taking only
// a target whose three rays (from the position and from width / 2 to its left and right, as
// long as its distance) meet no wall. False and (0, 0) when none; throws std::logic_error when
// the match's asset database lacks the map (the walls would be missing).
bool TryGetNearestEnemyPositionWithWall(Frame& f, const lockstep::Transform2D& transform, const Character& source, lockstep::FP size,
                                        lockstep::FP width, lockstep::FPVector2& enemyPosition);

}  // namespace Sim::Utilities
