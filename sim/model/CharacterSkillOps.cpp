// The rules of a skill slot (Sim::CharacterSkill): its settings from the skill table, the per-tick
// cooldown and recharge, the readiness tests, the cooldown adjustments of skill scripts, and the
// aiming distance cut by walls.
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

// Null covers both a missing skill table and a grade id without a row, so callers need a single
// check.
const ::SkillTableRow* RowOf(std::int32_t gradeId) {
    const auto& table = Tables::Skill();
    return table ? table->GetBySkillGradeID(gradeId) : nullptr;
}

}  // namespace

// ---- building and changing the slot ----

void CharacterSkill::Set(Frame& f, Sim::SkillType type, std::int32_t id, std::int32_t grade, std::int32_t level) {
    Type = type;
    ID = id;
    Grade = static_cast<std::int16_t>(grade);
    Level = static_cast<std::int16_t>(level);
    // Runs last because UpdateSpec works from the slot's stored fields, not from arguments.
    UpdateSpec(f, true);
}

void CharacterSkill::SetID(Frame& f, std::int32_t id) {
    ID = id;
    UpdateSpec(f, true);
}

void CharacterSkill::SetGrade(Frame& f, std::int32_t grade) {
    Grade = static_cast<std::int16_t>(grade);
    // Passing false keeps the CooldownTime already in the slot, so a cooldown in progress runs on
    // at its old rate; the charge settings still follow the new grade's row.
    UpdateSpec(f, false);
}

void CharacterSkill::Upgrade(Frame& f) {
    Grade = static_cast<std::int16_t>(Grade + 1);
    UpdateSpec(f, false);
}

void CharacterSkill::SetAimingPivotEntity(Frame& f, lockstep::EntityRef entity) {
    AimingPivotEntity = entity;
    UpdateSpec(f, true);
}

void CharacterSkill::UpdateSpec(Frame&, bool cacheCooldown) {
    // An empty slot has its timers zeroed and charge counting switched off. Count and MaxCount
    // keep their old values, which IsReady and Update ignore while ID is below 1.
    if (ID < 1) {
        Cooldown = FP::Zero;
        UseCount = false;
        CooldownTime = FP::Zero;
        AutoChargingCooldown = FP::Zero;
        AutoChargingCooldownTime = FP::Zero;
        return;
    }
    const ::SkillTableRow* row = GetRow();
    if (!row) return;  // the previous settings stay
    MaxCount = static_cast<std::int16_t>(row->Count);
    // Charges are used when the row allows more than one. Count itself is not touched here: a new
    // row moves the ceiling, and Update fills up towards it.
    if (row->Count > 1) {
        UseCount = true;
        AutoChargingCooldownTime = RealExtension::ToFP(row->AutoChargeCooldown);
    } else {
        UseCount = false;
        AutoChargingCooldownTime = FP::Zero;
    }
    if (cacheCooldown) CooldownTime = RealExtension::ToFP(row->Cooldown);
}

// ---- lookups ----

const ::SkillTableRow* CharacterSkill::GetRow() const { return RowOf(GradeID()); }

const ::SkillTableRow* CharacterSkill::GetRowWithFallback() const {
    const ::SkillTableRow* row = GetRow();
    // The exact grade wins; the fallback id is tried when that row is missing, and the result can
    // still be null.
    return row ? row : RowOf(GradeIDWithFallback());
}

const ::SkillTableRow* CharacterSkill::GetRowWithFallback(std::int32_t gradeId) { return RowOf(gradeId); }

// ---- tests ----

bool CharacterSkill::IsReady() const {
    if (ID < 1) return false;
    // Cooldown is the fraction still to run, not a time: 1 is a full cooldown, and zero or below
    // means it is over.
    if (Cooldown > FP::Zero) return false;
    // A slot with charges has to pass both tests, the cooldown between uses and at least one
    // charge in stock.
    if (UseCount && Count < 1) return false;
    return true;
}

bool CharacterSkill::IsEffectable(Frame& f, const Character& character) const {
    const Skill* script = Skill::Get(ID);
    // A skill without a script is unrestricted. The row is handed over as found, so a script may
    // receive null.
    return script ? script->IsEffectable(f, GetRow(), character) : true;
}

bool CharacterSkill::IsAvailable(Frame& f, const Character& character) const {
    const Skill* script = Skill::Get(ID);
    return script ? script->IsAvailable(f, GetRow(), character) : true;
}

bool CharacterSkill::IsTotallyUsable(Frame& f, const Character& character) const {
    // The order keeps the script hooks from being called while the slot is still cooling down or
    // out of charges.
    return IsReady() && IsEffectable(f, character) && IsAvailable(f, character);
}

// ---- per tick and script adjustments ----

void CharacterSkill::Update(Frame& f) {
    // Also protects the division below from a zero CooldownTime.
    if (ID < 1 || CooldownTime < FP::FromRaw(1)) {
        Cooldown = FP::Zero;
        return;
    }
    const FP dt = f.DeltaTime();
    // With CooldownTime 5 and a tick of 0.05, each tick takes off 0.01, so a full cooldown lasts
    // 100 ticks. The value is not clamped and runs below zero.
    Cooldown -= dt / CooldownTime;
    if (UseCount && Count < MaxCount && AutoChargingCooldownTime > FP::Zero) {
        AutoChargingCooldown -= dt / AutoChargingCooldownTime;
        // At most one charge is gained per tick, and the timer restarts at exactly one, dropping
        // any overshoot. When Count reaches MaxCount the timer rests there, so the next charge
        // spent waits a full recharge. A timer still at zero, as UpdateSpec leaves it for an empty
        // slot, yields a charge on its first counted tick.
        if (AutoChargingCooldown <= FP::Zero) {
            AutoChargingCooldown = FP::One;
            Count = static_cast<std::int16_t>(Count + 1);
        }
    }
}

void CharacterSkill::DecreaseCooldownByTime(FP time) {
    // Converts the time to a fraction: 2 off a CooldownTime of 8 lowers Cooldown by 0.25. A zero
    // CooldownTime has no fraction to change, and dividing by it must be avoided.
    if (CooldownTime != FP::Zero) Cooldown -= time / CooldownTime;
}

void CharacterSkill::SetCooldownByTime(FP time) {
    // Replaces the remaining fraction, which may exceed 1: a time of 12 against a CooldownTime of
    // 8 stores 1.5.
    if (CooldownTime != FP::Zero) Cooldown = time / CooldownTime;
}

void CharacterSkill::SetAutoChargingCooldownByTime(FP time) {
    // Moves the progress towards the next charge and leaves Count alone; Update grants the charge.
    if (AutoChargingCooldownTime != FP::Zero) AutoChargingCooldown = time / AutoChargingCooldownTime;
}

// ---- aiming ----

FP CharacterSkill::GetAimingDistance(Frame& f, FPVector2 position, FP angle, FP distance) const {
    const ::SkillTableRow* row = GetRow();
    // Without a row there is no wall type or marker shape to test, so the aim stays uncut.
    if (!row) return distance;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        throw std::logic_error("[CharacterSkill.GetAimingDistance] map " + AssetRefText(f.Global()->Map) +
                               " is not in the match's asset database");
    }
    lockstep::Physics2D physics(f, map->Physics.get());
    const std::int32_t mask = WallLayerMask(static_cast<std::int32_t>(row->MarkerWallType));
    constexpr std::int32_t kAllKinds = lockstep::HitAll;
    const FP markerSize = RealExtension::ToFP(row->MarkerSize);
    const FPVector2 dir = Utilities::GetUp(angle);

    // A ray's result: the distance to its nearest hit.
    auto rayHit = [&](FPVector2 origin, FPVector2 direction, FP length) -> std::optional<FP> {
        const auto hit = physics.Raycast(origin, direction, length, mask, kAllKinds);
        if (!hit) return std::nullopt;
        // Measured from position, not from the ray's own origin.
        return FPVector2::Distance(position, hit->Point);
    };
    // A segment across the aim swept along it: distance x the hit's fraction of the sweep.
    auto sweep = [&](FP halfLength) -> FP {
        const lockstep::Shape2D segment = lockstep::Shape2D::Edge(halfLength);
        const auto hit = physics.ShapeCast(segment, position, angle, dir * distance, mask, kAllKinds);
        // The sweep vector spans the whole distance, so a hit at fraction 0.4 of a distance of 10
        // cuts the aim to 4.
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
            // Tested before the sweep, so a wall already touching the segment at the start gives
            // zero, whatever the sweep would report.
            if (!physics.Overlap(segment, position, angle, mask, kAllKinds).empty()) return FP::Zero;
            return sweep(halfLength);
        }
        case ::RaycastType::HalfBox:
            // A quarter of MarkerSize as half length makes the segment half as wide as for Box:
            // size 4 gives half lengths of 1 and 2. This case has no overlap test at the start.
            return sweep(FP::FromRaw(markerSize.RawValue >> 2));
        case ::RaycastType::Arc: {
            // Here MarkerSize is the arc's full opening in degrees, so 60 gives 30 degrees to each
            // side, converted to radians.
            const FP half = FP::FromRaw(markerSize.RawValue >> 1) * kOneDegree;
            const FPVector2 a = Utilities::GetUp(angle + half);
            const FPVector2 m = dir;
            const FPVector2 c = Utilities::GetUp(angle - half);
            // Order matters: the first of the three rays to hit decides the result, even when a
            // later one would hit nearer.
            for (const FPVector2 edge : {a, m, c}) {
                if (const auto d = rayHit(position, edge, distance)) return *d;
            }
            // The chord between the arc's ends. A hit on it stops the aim at the chord, whose
            // distance from the position along the aim is distance x cos(half): the aim
            // direction against the first edge, scaled by the distance (a bare cosine is no
            // distance in units).
            const FPVector2 chord = (c - a) * distance;
            // Reached when all three rays are clear, to catch a wall standing between them. With
            // distance 10 and half 30 degrees, a hit returns about 8.66, wherever on the chord it
            // lies.
            if (physics.Raycast(position + a * distance, chord.Normalized(), chord.Magnitude(), mask, kAllKinds)) {
                return FPVector2::Dot(m, a) * distance;
            }
            return distance;
        }
    }
    // A RaycastType outside the cases above leaves the distance uncut.
    return distance;
}

}  // namespace Sim
