#pragma once
// The rules of a Sim::Character that the combat code shares: team tests and membership,
// visibility, buff queries, crowd control, collision, multipliers, its set-up and auto-aim; and
// Sim::IsVisible of a Sim::Sight. Free functions taking the component (CharacterOps.cpp).
//
// Buff lists are scanned from the last entry to the first, so a query that returns one buff
// returns the most recently added match; an empty or unresolvable Buffs handle reads as an empty
// list. Only valid buffs count (CharacterBuff::IsValid) unless a query says otherwise.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

struct PilotTableRow;  // tables/UnitTables.h
struct RobotTableRow;
struct SkillTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;

// ---- Sim::Sight ----

// False for none; true for the sight's own entity and for entities without a Sim::Sight;
// otherwise whether Host is an entity with a Sim::Sight whose Visibles contain other.
bool IsVisible(Frame& f, const Sight& sight, lockstep::EntityRef other);

// ---- team and visibility ----

bool IsEnemyTeam(const Character& character, std::int32_t team);
// A target without a character is an enemy.
bool IsEnemyTeam(Frame& f, const Character& character, lockstep::EntityRef target);
// The entity's Sim::Sight answers (IsVisible of the sight); without one everything is visible.
bool IsVisible(Frame& f, const Character& character, lockstep::EntityRef target);
// The globals' Teams entry of Team; the pointer stays usable until the dictionary changes.
bool TryGetTeam(Frame& f, const Character& character, Sim::Team*& team);
// Stores team; a non-zero team also registers the character in the Teams entry (created with an
// empty member list of capacity 8 when missing). Without the globals' Teams dictionary (the
// player system creates it first) the team is stored, no entry is made, and an error line is
// logged once (the match's start check refuses such a match).
void SetTeam(Frame& f, Character& character, std::int32_t team);
// The living characters of players on this team, in entity order (the character itself
// included when it is a living player). False, and teammates empty, when there is none.
bool TryGetAliveTeammates(Frame& f, const Character& character, std::vector<lockstep::EntityRef>& teammates);
// Moves the Sim::Leader of entityRef to the first other member of the team teamNumber whose
// player is in battle state Dead. Nothing without the leader, the dictionary or the entry; the
// leader is removed even when no member qualifies.
void MigrateTeamLeader(Frame& f, const Character& character, lockstep::EntityRef entityRef, std::int32_t teamNumber);

// ---- buff queries ----
// The TryGetBuff forms return a pointer into the list, usable until the list next changes.

bool IsBuffExists(Frame& f, const Character& character, Sim::CharacterBuffType type);
bool IsBuffExists(Frame& f, const Character& character, Sim::CharacterBuffType type, std::int32_t skillId);
bool TryGetBuff(Frame& f, const Character& character, Sim::CharacterBuffType type, CharacterBuff*& buff);
bool TryGetBuff(Frame& f, const Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source, CharacterBuff*& buff);
bool TryGetBuff(Frame& f, const Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source, std::int32_t skillId,
                CharacterBuff*& buff);
// With checkValid false, invalid buffs match too.
bool TryGetBuff(Frame& f, const Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source, std::int32_t skillId,
                bool checkValid, CharacterBuff*& buff);
// The valid buff of type with the largest (or smallest) Value. The running best starts at raw
// -2147483648 (or 2147483647) and only a strictly better value replaces it, so of equal values
// the later-added buff wins.
bool TryGetBuffWithValuePriority(Frame& f, const Character& character, Sim::CharacterBuffType type, bool isLookingForMaximum,
                                 CharacterBuff*& buff);
// 1 + the Values of the BonusHP buffs.
lockstep::FP GetBonusHPMultiplier(Frame& f, const Character& character);
// The largest of 1 and the Values of the CameraViewScale buffs.
lockstep::FP GetCameraViewScaleMultiplier(Frame& f, const Character& character);
// 1 + the speed-ups + the strongest slow (at least raw -58977, about -0.9); standing in water
// slows by at least 0.2 unless the front-most MarinePassive buff has a positive Value.
lockstep::FP GetMoveSpeedMultiplier(Frame& f, const Character& character);

// ---- crowd control and movement ----

// Stun, Fear, Petrification, Fascination or Frozen.
bool IsStunned(Frame& f, const Character& character);
// As IsStunned, or Root.
bool IsUnderHardCrowdControl(Frame& f, const Character& character);
// No Invincible buff.
bool IsStunable(Frame& f, const Character& character);
// Not pre-knocked-down, not held by a position-locked skill, not stopped by a buff.
bool IsMoveable(Frame& f, const Character& character);
// Whether sourceCharacter (none: any collider) collides with the character.
bool IsCollidable(Frame& f, const Character& character, const Character* sourceCharacter);

// ---- set-up ----

// Hit points of the pilot, robot and level scaled by the BonusHP buffs and the rule set's
// HPMultiplier into the entity's Sim::Health (Base, Current, Max), the robot's move speed, and
// a new FireAffectedEntities list of capacity 8 (a list held before is freed). Throws
// std::logic_error, changing nothing, without a Sim::Health ("HP ComponentMissing for {0}").
// Without the match's rule-set row the HPMultiplier is 1.0 and an error line is logged once
// (the match's start check refuses such a match).
void Initialize(Frame& f, Character& character, const ::PilotTableRow& pilotRow, const ::RobotTableRow& robotRow, std::int32_t level);

// ---- auto-aim (read by the client's input layer) ----

// The nearest visible enemy point within Consts::AutoAimRadius; true when aimablePosition
// changed. A character without a 2D transform changes nothing.
bool UpdateNearestAimablePosition(Frame& f, const Character& character, std::optional<lockstep::FPVector2>& aimablePosition);
// The target that the row's AimType and SubAimType choose; true with the aim angle and distance
// when one was found (angle and outDistance are 0 otherwise).
bool TryGetAutoAimData(Frame& f, const Character& character, const ::SkillTableRow& row, std::optional<lockstep::FPVector2> nearest,
                       lockstep::FP& angle, lockstep::FP& outDistance);

}  // namespace Sim
