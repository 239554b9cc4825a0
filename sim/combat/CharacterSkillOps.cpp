// The rules of a skill slot (Sim::CharacterSkill): its settings from the skill table, the per-tick
// cooldown and recharge, the script's answers, and the aiming distance cut by walls.
#include "sim/combat/CharacterSkillOps.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

namespace {

// One degree in radians.
constexpr FP kOneDegree = FP::FromRaw(1143);

const ::SkillTableRow* RowOf(std::int32_t gradeId) {
    const auto& table = Tables::Skill();
    // A skill table that is not loaded reads the same as a missing row, so callers need only one
    // null test.
    return table ? table->GetBySkillGradeID(gradeId) : nullptr;
}

}  // namespace

// ---- building and changing the slot ----

void Set(Frame& f, CharacterSkill& skill, Sim::SkillType type, std::int32_t id, std::int32_t grade, std::int32_t level) {
    skill.Type = type;
    skill.ID = id;
    skill.Grade = static_cast<std::int16_t>(grade);
    skill.Level = static_cast<std::int16_t>(level);
    // The fields are written first because UpdateSpec finds its row through the slot's GradeID().
    // Run earlier, it would load the settings of the skill held before.
    UpdateSpec(f, skill, true);
}

void SetID(Frame& f, CharacterSkill& skill, std::int32_t id) {
    skill.ID = id;
    UpdateSpec(f, skill, true);
}

void SetGrade(Frame& f, CharacterSkill& skill, std::int32_t grade) {
    skill.Grade = static_cast<std::int16_t>(grade);
    // Passing false keeps the CooldownTime the slot already has, so a change of grade refreshes
    // the counts and the recharge time but not the cooldown length. Upgrade does the same.
    UpdateSpec(f, skill, false);
}

void Upgrade(Frame& f, CharacterSkill& skill) {
    skill.Grade = static_cast<std::int16_t>(skill.Grade + 1);
    UpdateSpec(f, skill, false);
}

void SetAimingPivotEntity(Frame& f, CharacterSkill& skill, lockstep::EntityRef entity) {
    skill.AimingPivotEntity = entity;
    UpdateSpec(f, skill, true);
}

void UpdateSpec(Frame&, CharacterSkill& skill, bool cacheCooldown) {
    // An ID below 1 means an empty slot. Its timers and durations are zeroed so that nothing of
    // the previous skill keeps running.
    if (skill.ID < 1) {
        skill.Cooldown = FP::Zero;
        skill.UseCount = false;
        skill.CooldownTime = FP::Zero;
        skill.AutoChargingCooldown = FP::Zero;
        skill.AutoChargingCooldownTime = FP::Zero;
        return;
    }
    const ::SkillTableRow* row = GetRow(skill);
    if (!row) return;  // the previous settings stay
    skill.MaxCount = static_cast<std::int16_t>(row->Count);
    // Charges are used only when the row allows more than one. The current Count is not touched
    // here; Update raises it towards MaxCount.
    if (row->Count > 1) {
        skill.UseCount = true;
        skill.AutoChargingCooldownTime = RealExtension::ToFP(row->AutoChargeCooldown);
    } else {
        skill.UseCount = false;
        skill.AutoChargingCooldownTime = FP::Zero;
    }
    if (cacheCooldown) skill.CooldownTime = RealExtension::ToFP(row->Cooldown);
}

// ---- lookups ----

const ::SkillTableRow* GetRow(const CharacterSkill& skill) { return RowOf(skill.GradeID()); }

const ::SkillTableRow* GetRowWithFallback(const CharacterSkill& skill) {
    // The slot's own grade is tried first, and the fallback grade only when it has no row. The
    // result can still be null.
    const ::SkillTableRow* row = GetRow(skill);
    return row ? row : RowOf(skill.GradeIDWithFallback());
}

const ::SkillTableRow* GetRowWithFallback(std::int32_t gradeId) { return RowOf(gradeId); }

// ---- tests ----

bool IsEffectable(Frame& f, const CharacterSkill& skill, const Character& character) {
    const Skill* script = Skill::Get(skill.ID);
    // A skill without a script counts as effectable, and likewise as available in IsAvailable. The
    // row goes to the script unchecked and may be null.
    return script ? script->IsEffectable(f, GetRow(skill), character) : true;
}

bool IsAvailable(Frame& f, const CharacterSkill& skill, const Character& character) {
    const Skill* script = Skill::Get(skill.ID);
    return script ? script->IsAvailable(f, GetRow(skill), character) : true;
}

bool IsTotallyUsable(Frame& f, const CharacterSkill& skill, const Character& character) {
    // The cheap readiness test runs first, so the scripts are not asked while the slot is not
    // ready.
    return skill.IsReady() && IsEffectable(f, skill, character) && IsAvailable(f, skill, character);
}

// ---- per tick ----

void Update(Frame& f, CharacterSkill& skill) {
    // Raw 1 is the smallest positive value, so this catches durations of zero or less and protects
    // the division below. The return also skips the recharge.
    if (skill.ID < 1 || skill.CooldownTime < FP::FromRaw(1)) {
        skill.Cooldown = FP::Zero;
        return;
    }
    const FP dt = f.DeltaTime();
    // Cooldown is a fraction of the whole duration, not seconds. With a CooldownTime of 8 and a
    // tick of 0.05 it falls by about 0.00625 a tick, so a full cooldown of 1 takes about 160
    // ticks.
    skill.Cooldown -= dt / skill.CooldownTime;
    if (skill.UseCount && skill.Count < skill.MaxCount && skill.AutoChargingCooldownTime > FP::Zero) {
        skill.AutoChargingCooldown -= dt / skill.AutoChargingCooldownTime;
        if (skill.AutoChargingCooldown <= FP::Zero) {
            // The timer restarts at a full 1 and drops any overshoot, so at most one charge is
            // gained per tick. After the last charge it rests at 1 until Count falls below
            // MaxCount again.
            skill.AutoChargingCooldown = FP::One;
            skill.Count = static_cast<std::int16_t>(skill.Count + 1);
        }
    }
}

// ---- aiming ----

FP GetAimingDistance(Frame& f, const CharacterSkill& skill, FPVector2 position, FP angle, FP distance) {
    const ::SkillTableRow* row = GetRow(skill);
    if (!row) return distance;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        throw std::logic_error("[CharacterSkill.GetAimingDistance] map " + AssetRefText(f.Global()->Map) +
                               " is not in the match's asset database");
    }
    lockstep::Physics2D& physics = f.Physics(map->Physics.get());
    const std::int32_t mask = WallLayerMask(static_cast<std::int32_t>(row->MarkerWallType));
    constexpr std::int32_t kAllKinds = lockstep::HitAll;
    const FP markerSize = RealExtension::ToFP(row->MarkerSize);
    const FPVector2 dir = Utilities::GetUp(angle);

    // A ray's result: the distance to its nearest hit.
    auto rayHit = [&](FPVector2 origin, FPVector2 direction, FP length) -> std::optional<FP> {
        const auto hit = physics.Raycast(origin, direction, length, mask, kAllKinds);
        if (!hit) return std::nullopt;
        return FPVector2::Distance(position, hit->Point);
    };
    // A segment across the aim swept along it: distance x the hit's fraction of the sweep.
    auto sweep = [&](FP halfLength) -> FP {
        const lockstep::Shape2D segment = lockstep::Shape2D::Edge(halfLength);
        const auto hit = physics.ShapeCast(segment, position, angle, dir * distance, mask, kAllKinds);
        // The hit's Fraction is the part of the sweep covered before contact: with a distance of 8
        // and a Fraction of 0.25 the aim ends at 2.
        return hit ? distance * hit->Fraction : distance;
    };

    switch (row->RaycastType) {
        case ::RaycastType::Ray: {
            const auto d = rayHit(position, dir, distance);
            return d ? *d : distance;
        }
        case ::RaycastType::Box: {
            const FP halfLength = FP::FromRaw(markerSize.RawValue >> 1);
            const lockstep::Shape2D segment = lockstep::Shape2D::Edge(halfLength);
            // A marker that already touches a wall at the character's position leaves no room to
            // aim, so the distance is 0. Only Box makes this test.
            if (physics.OverlapAny(segment, position, angle, mask, kAllKinds)) return FP::Zero;
            return sweep(halfLength);
        }
        case ::RaycastType::HalfBox:
            // Shifting by 2 gives a quarter of the marker size as half length, so the swept
            // segment is half as wide as Box's: a size of 3 gives 0.75 here and 1.5 there.
            return sweep(FP::FromRaw(markerSize.RawValue >> 2));
        case ::RaycastType::Arc: {
            // For an arc the marker size is an angle in degrees, halved and turned into radians:
            // 90 becomes 45 degrees, about 0.785.
            const FP half = FP::FromRaw(markerSize.RawValue >> 1) * kOneDegree;
            const FPVector2 a = Utilities::GetUp(angle + half);
            const FPVector2 m = dir;
            const FPVector2 c = Utilities::GetUp(angle - half);
            // The two borders and the middle of the arc are tested in this order, and the first
            // ray that hits sets the distance.
            for (const FPVector2 edge : {a, m, c}) {
                if (const auto d = rayHit(position, edge, distance)) return *d;
            }
            // The chord between the arc's ends. A hit on it stops the aim at the chord, whose
            // distance from the position along the aim is distance x cos(half): the aim
            // direction against the first edge, scaled by the distance (a bare cosine is no
            // distance in units).
            const FPVector2 chord = (c - a) * distance;
            if (physics.Raycast(position + a * distance, chord.Normalized(), chord.Magnitude(), mask, kAllKinds)) {
                // a and m are unit directions half the arc apart, so their dot product is
                // cos(half). With a 90 degree arc and a distance of 10, a hit on the chord gives
                // about 7.07.
                return FPVector2::Dot(m, a) * distance;
            }
            return distance;
        }
    }
    // Reached for a raycast type without a case above: walls do not shorten the aim.
    return distance;
}

}  // namespace Sim
