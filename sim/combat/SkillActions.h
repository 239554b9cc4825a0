#pragma once
// What a skill does to the characters it reaches, and the time line of the skill a character
// plays. Skill scripts, projectiles and sub-objects build the actions of a skill event row with
// GetSkillActions and hand them to each character they affect with ProcessSkillActions, which
// applies them in order (SkillActions.cpp).
//
// Every action may change the frame (damage kills or destroys, heals and buffs run hooks), so
// after each action, and after each hook inside one, the target and the source are taken again
// by entity: a target that is gone ends the list. Missing data never throws: a missing row,
// event row or value reads as no action or 0, with one error line per kind of fault.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Records.h"

struct SkillEventTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;

// ---- building actions ----

// One action per entry of the event row's TypeID that is not 0, in order, cast at the
// character's CurrentSkillAngle: EffectType, RawValue (ValueLevel1), Value (the level's column)
// and BuffDuration (absent below raw 1) of that entry. Nothing for a null row or a level outside
// 0 .. 20; a column shorter than TypeID reads 0 (BuffDuration absent) for the entries it lacks.
std::vector<SkillAction> GetSkillActions(const Character& character, const ::SkillEventTableRow* eventRow, std::int32_t skillId,
                                         std::int32_t level, Sim::SkillType skillType);
// The same into `out`, the first out.size() actions; returns how many were written.
std::size_t GetSkillActions(const Character& character, const ::SkillEventTableRow* eventRow, std::int32_t skillId, std::int32_t level,
                            Sim::SkillType skillType, std::span<SkillAction> out);
// The same for a skill slot: the event row keyed by Event[eventRowIndex] of the slot's row (with
// the grade-1 fallback), with the slot's ID, Level and Type. Nothing without the row, with an
// index outside its Event list, or without that event row.
std::vector<SkillAction> GetSkillActions(const Character& character, const CharacterSkill& skill, std::int32_t eventRowIndex);
// Appends a buff action (SkillID and SkillType of the first action, CastAngle and RawValue 0);
// an empty list stays empty.
void AddBuffToSkillActions(std::vector<SkillAction>& skillActions, Sim::CharacterBuffType type, NullableFP time, lockstep::FP value,
                           std::int32_t effectType);

// ---- applying actions ----

// Applies the actions to the character (the target) from source, in order. Nothing for a dead
// target or one out of reach (KunoichiPassiveActive, ReaperWraithForm, a NewbieResurrection in
// its protected phase); an Invincible target raises CharacterInvincibled and refuses the whole
// list; a cleanse-protected action raises CharacterImmuned and is skipped; a target without
// Sim::Health ends the list. The actions must not live in a component that an action may
// remove (the fixed-array form copies them first).
void ProcessSkillActions(Frame& f, Character& character, lockstep::EntityRef source, std::span<const SkillAction> actions);
// The same for the fixed array of a projectile or sub-object, copied first.
void ProcessSkillActions(Frame& f, Character& character, lockstep::EntityRef source, const SkillAction (&actions)[3]);
// A list of one.
void ProcessSkillAction(Frame& f, Character& character, lockstep::EntityRef source, SkillAction action);

// 0 with a valid IgnoreKnockback or Cleanse buff, value x 0.25 with a valid ReduceKnockback,
// otherwise value.
lockstep::FP GetCalculatedKnockbackPower(Frame& f, const Character& character, lockstep::FP value);

// ---- the skill time line (ExitSkill is in CharacterBuffs.h) ----

// Starts playing the slot's skill at angle and distance: FireAffectedEntities emptied, the
// skill fields copied from the slot, CurrentSkillTime -dt (so that the first Update covers the
// time 0), CurrentSkillVisibleWhilePlaying from the slot's row (GetRow), and the slot's
// Cooldown 1.0 when the row's Cooldown is above 0. Without the row the skill is not visible and
// the cooldown is kept.
void EnterSkill(Frame& f, Character& character, CharacterSkill& characterSkill, lockstep::FP angle, lockstep::FP distance);
// One tick of the skill being played (nothing while none plays): the script's OnUpdate with the
// whole milliseconds since the start before and after this tick and the row of
// CurrentSkillGradeID (null when missing), then CurrentSkillTime += dt unless the character is
// gone. A script action at m milliseconds belongs to the tick with previous < m <= current.
void Update(Frame& f, Character& character);
// A skill plays: CurrentSkillID is not 0.
inline bool IsSkillPlaying(const Character& character) { return character.CurrentSkillID != 0; }

}  // namespace Sim
