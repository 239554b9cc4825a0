#pragma once
// The rules of a skill slot (Sim::CharacterSkill) that read the skill table or the frame: its
// settings from the table, the per-tick cooldown and recharge, the script's answers, and the
// aiming distance cut by walls. Free functions taking the slot (CharacterSkillOps.cpp); the
// slot's own arithmetic (IsReady, the cooldown setters) stays on the record.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/CombatRecords.h"

struct SkillTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;
struct Character;

// ---- building and changing the slot ----

// Stores the fields, then UpdateSpec(f, skill, true).
void Set(Frame& f, CharacterSkill& skill, Sim::SkillType type, std::int32_t id, std::int32_t grade, std::int32_t level);
// Swaps the skill (pilot scripts): UpdateSpec(f, skill, true).
void SetID(Frame& f, CharacterSkill& skill, std::int32_t id);
// A grade change keeps the old CooldownTime: UpdateSpec(f, skill, false).
void SetGrade(Frame& f, CharacterSkill& skill, std::int32_t grade);
void Upgrade(Frame& f, CharacterSkill& skill);
void SetAimingPivotEntity(Frame& f, CharacterSkill& skill, lockstep::EntityRef entity);
// An empty slot (ID < 1) clears its cooldowns and charging. Otherwise, when the GradeID row
// exists: MaxCount, UseCount and AutoChargingCooldownTime from the row's Count and
// AutoChargeCooldown, and with cacheCooldown CooldownTime from its Cooldown. Without the row
// nothing changes. Count is never set here.
void UpdateSpec(Frame& f, CharacterSkill& skill, bool cacheCooldown);

// ---- lookups (the loaded SkillTable; none before it loads) ----

const ::SkillTableRow* GetRow(const CharacterSkill& skill);
// GetRow, else the row of GradeIDWithFallback.
const ::SkillTableRow* GetRowWithFallback(const CharacterSkill& skill);
// The row of gradeId alone.
const ::SkillTableRow* GetRowWithFallback(std::int32_t gradeId);

// ---- tests ----

// The script's answers for GetRow (passed as it is, also when missing); true without a script.
bool IsEffectable(Frame& f, const CharacterSkill& skill, const Character& character);
bool IsAvailable(Frame& f, const CharacterSkill& skill, const Character& character);
// IsReady, IsEffectable, IsAvailable in that order, stopping at the first false.
bool IsTotallyUsable(Frame& f, const CharacterSkill& skill, const Character& character);

// ---- per tick ----

// Cooldown runs down by dt / CooldownTime (and keeps falling below 0); a slot that is empty or
// has no CooldownTime is held at 0. A charge slot below MaxCount also runs its charge progress
// down and regains one charge when it reaches 0 (at most one per tick).
void Update(Frame& f, CharacterSkill& skill);

// ---- aiming ----

// The length to which walls cut an aim of length distance from position toward GetUp(angle),
// probed by the row's RaycastType against the walls above its MarkerWallType. A slot without its
// row, and an unknown RaycastType, give distance unchanged. Throws std::logic_error when the
// match's asset database lacks the map (its walls would be missing).
lockstep::FP GetAimingDistance(Frame& f, const CharacterSkill& skill, lockstep::FPVector2 position, lockstep::FP angle,
                               lockstep::FP distance);
// The physics layers that stop the aim of a MarkerWallType value: the walls above it.
constexpr std::int32_t WallLayerMask(std::int32_t markerWallType) {
    switch (markerWallType) {
        case 0: return 0x13800;  // 11, 12, 13 and 16
        case 1: return 0x1800;   // 11 and 12
        case 2: return 0x800;    // 11
        default: return 0;       // High passes over every wall
    }
}

}  // namespace Sim
