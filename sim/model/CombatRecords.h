#pragma once
// The records of the combat rules that components and the globals block embed: a character's
// buff entry, a skill slot, a view effect and the ring of live view effects. Declared once as
// field lists in layout order (serialiser, hash and handle clearing come from sim/model/Fields.h).
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Fields.h"
#include "sim/model/Records.h"

namespace Sim {

class Frame;

// One entry of a character's buff list.
struct CharacterBuff {
    static constexpr std::int32_t HashSeed = 103;
    static constexpr std::string_view TypeName = "Sim.CharacterBuff";

    std::int16_t EffectId = 0;  // looping effect in the effect pool; -1 when none was created
    Sim::CharacterBuffType Type{};
    std::int32_t EffectType = 0;
    std::int32_t SkillID = 0;  // -1 for buffs of the match rules
    std::int32_t SubValue = 0;
    lockstep::Bool32 DisableByKnockdown;
    lockstep::Bool32 IsActiveEffectDisplay;
    lockstep::Bool32 UseCommonEffect;
    Sim::SkillType SkillType = Sim::SkillType::Unknown;
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;
    lockstep::FP FPSubValue;
    lockstep::FP SubTime;
    lockstep::FP Value;
    NullableFP Time;  // remaining seconds; empty: no limit

    // The 14 movement types for which the match view shows the common effect, in this order.
    static constexpr Sim::CharacterBuffType MoveBuffs[] = {
        Sim::CharacterBuffType::MoveSpeedUp,                 Sim::CharacterBuffType::MoveSpeedDown,
        Sim::CharacterBuffType::MoveSpeedDown_IgnoreCleanse, Sim::CharacterBuffType::LerpMoveSpeedDown,
        Sim::CharacterBuffType::MoveSpeedUp_NoCommonEffect,  Sim::CharacterBuffType::MoveSpeedDown_NoCommonEffect,
        Sim::CharacterBuffType::ReaperPassiveMoveSpeedUp,    Sim::CharacterBuffType::MarinePassive,
        Sim::CharacterBuffType::NinjaPassive,                Sim::CharacterBuffType::DelayedLerpMoveSpeedDown,
        Sim::CharacterBuffType::RockStarSkill2MoveSpeedUp,   Sim::CharacterBuffType::SpeedsterPassiveEffect,
        Sim::CharacterBuffType::SpeedUpOnHit,                Sim::CharacterBuffType::SpeedUpTillGetHit};

    // Valid: no time limit or time left, and not suspended by a knockdown.
    bool IsValid() const { return (!Time.HasValue() || Time.Value > lockstep::FP::Zero) && !DisableByKnockdown.Value; }
    bool Enabled() const { return !DisableByKnockdown.Value; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CharacterBuff, EffectId),   RK_FIELD(CharacterBuff, Type),
                          RK_FIELD(CharacterBuff, EffectType), RK_FIELD(CharacterBuff, SkillID),
                          RK_FIELD(CharacterBuff, SubValue),   RK_FIELD(CharacterBuff, DisableByKnockdown),
                          RK_FIELD(CharacterBuff, IsActiveEffectDisplay), RK_FIELD(CharacterBuff, UseCommonEffect),
                          RK_FIELD(CharacterBuff, SkillType),  RK_FIELD(CharacterBuff, Source),
                          RK_FIELD(CharacterBuff, Target),     RK_FIELD(CharacterBuff, FPSubValue),
                          RK_FIELD(CharacterBuff, SubTime),    RK_FIELD(CharacterBuff, Value),
                          RK_FIELD(CharacterBuff, Time)};
    }
    RK_RECORD_COMMON(CharacterBuff);
};

// A skill slot of a player or an NPC. Its rules (sim/combat/CharacterSkillOps.h) read the
// slot's SkillTable row, whose key is ID x 10 + Grade, and ask the skill's script (Sim::Skill)
// whether it may be used; an id without a script is always allowed.
struct CharacterSkill {
    static constexpr std::int32_t HashSeed = 107;
    static constexpr std::string_view TypeName = "Sim.CharacterSkill";

    std::int16_t Count = 0;     // charges held; meaningful only while UseCount is set
    std::int16_t Grade = 0;
    std::int16_t Level = 0;
    std::int16_t MaxCount = 0;  // the row's Count
    std::int32_t ID = 0;        // below 1: empty slot
    lockstep::Bool32 IsAimingLock;
    lockstep::Bool32 UseCount;  // the row's Count is above 1
    lockstep::ListPtr<lockstep::EntityRef> AffectedEntitiesPtr;
    Sim::SkillType Type = Sim::SkillType::Unknown;
    lockstep::EntityRef AimingPivotEntity;
    lockstep::FP AutoChargingCooldown;      // progress of the next charge, from 1.0 down to 0
    lockstep::FP AutoChargingCooldownTime;  // seconds per charge; 0 without charges
    lockstep::FP Cooldown;                  // remaining fraction of CooldownTime; ready at 0 or below
    lockstep::FP CooldownTime;              // seconds

    lockstep::ListPtr<lockstep::EntityRef> AffectedEntities() const { return AffectedEntitiesPtr; }
    void SetAffectedEntities(lockstep::ListPtr<lockstep::EntityRef> list) { AffectedEntitiesPtr = list; }
    // ID x 10 + grade, wrapping at 32 bits as the table keys' integer arithmetic does.
    static constexpr std::int32_t MakeGradeID(std::int32_t id, std::int32_t grade) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) * 10u + static_cast<std::uint32_t>(grade));
    }
    std::int32_t GradeID() const { return MakeGradeID(ID, Grade); }
    // The grade-1 key for a slot of grade 0 (or below).
    std::int32_t GradeIDWithFallback() const { return MakeGradeID(ID, Grade > 1 ? Grade : 1); }
    std::int32_t GetGradeID(std::int32_t grade) const { return grade > 0 ? MakeGradeID(ID, grade) : GradeIDWithFallback(); }

    // The slot's rules that read the tables or the frame (its settings from the skill table,
    // the per-tick cooldown, the script's answers, the aim cut by walls) are free functions of
    // the combat library taking the slot (sim/combat/CharacterSkillOps.h).

    // Not empty, cooldown run out (0 or below), and a charge held when the slot uses charges.
    bool IsReady() const { return ID >= 1 && Cooldown <= lockstep::FP::Zero && !(UseCount && Count < 1); }
    bool IsMaxAutoChargingCount() const { return Count >= MaxCount; }
    // The cooldown runs time seconds faster; nothing when CooldownTime is 0.
    void DecreaseCooldownByTime(lockstep::FP time) {
        if (CooldownTime != lockstep::FP::Zero) Cooldown -= time / CooldownTime;
    }
    // Exactly time seconds of cooldown remain; nothing when CooldownTime is 0.
    void SetCooldownByTime(lockstep::FP time) {
        if (CooldownTime != lockstep::FP::Zero) Cooldown = time / CooldownTime;
    }
    // time seconds until the next charge; nothing when AutoChargingCooldownTime is 0.
    void SetAutoChargingCooldownByTime(lockstep::FP time) {
        if (AutoChargingCooldownTime != lockstep::FP::Zero) AutoChargingCooldown = time / AutoChargingCooldownTime;
    }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(CharacterSkill, Count),    RK_FIELD(CharacterSkill, Grade),
                          RK_FIELD(CharacterSkill, Level),    RK_FIELD(CharacterSkill, MaxCount),
                          RK_FIELD(CharacterSkill, ID),       RK_FIELD(CharacterSkill, IsAimingLock),
                          RK_FIELD(CharacterSkill, UseCount), RK_FIELD(CharacterSkill, AffectedEntitiesPtr),
                          RK_FIELD(CharacterSkill, Type),     RK_FIELD(CharacterSkill, AimingPivotEntity),
                          RK_FIELD(CharacterSkill, AutoChargingCooldown), RK_FIELD(CharacterSkill, AutoChargingCooldownTime),
                          RK_FIELD(CharacterSkill, Cooldown), RK_FIELD(CharacterSkill, CooldownTime)};
    }
    RK_RECORD_COMMON(CharacterSkill);
};

// A view effect. ID is 16 bits wide (frame layout) while the globals' IncrementEffectId counter
// that hands the ids out is 32 bits; Utilities::CreateEffect keeps the two in step (see there).
struct Effect {
    static constexpr std::int32_t HashSeed = 109;
    static constexpr std::string_view TypeName = "Sim.Effect";

    std::int16_t ID = 0;
    std::int32_t Type = 0;
    lockstep::Bool32 IsBuffEffect;
    lockstep::Bool32 KeepOnParentDestroyed;
    lockstep::EntityRef SourceEntity;
    lockstep::EntityRef TargetEntity;
    lockstep::FP CreatedTime;
    lockstep::FP Rotation;
    lockstep::FP Time;
    lockstep::FPVector2 Position;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Effect, ID),           RK_FIELD(Effect, Type),         RK_FIELD(Effect, IsBuffEffect),
                          RK_FIELD(Effect, KeepOnParentDestroyed), RK_FIELD(Effect, SourceEntity),
                          RK_FIELD(Effect, TargetEntity), RK_FIELD(Effect, CreatedTime),  RK_FIELD(Effect, Rotation),
                          RK_FIELD(Effect, Time),         RK_FIELD(Effect, Position)};
    }
    // Its lifetime (DestroyedTime, IsTimeOut) is the combat library's (sim/combat/EffectPool.h).

    RK_RECORD_COMMON(Effect);
};

// Ring of the live view effects: Count records from StartIndex on, wrapping at 256, oldest first.
// The simulation only adds, removes and expires records; the match view walks them (ForEach).
// Fixed size and allocation-free. Slots are taken modulo 256 and Count is clamped to [0, 256]
// wherever the ring is walked, so a block restored from damaged bytes cannot index outside it.
struct EffectPool {
    static constexpr std::int32_t HashSeed = 113;
    static constexpr std::string_view TypeName = "Sim.EffectPool";
    static constexpr std::int32_t Capacity = 256;

    std::int32_t Count = 0;
    std::int32_t StartIndex = 0;
    std::int32_t WriteIndex = 0;
    Effect Effects[Capacity];

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(EffectPool, Count), RK_FIELD(EffectPool, StartIndex), RK_FIELD(EffectPool, WriteIndex),
                          RK_FIELD(EffectPool, Effects)};
    }

    using EffectCallbackDelegate = std::function<void(Effect&)>;

    // Adding, removing, expiring and walking the records are the combat library's
    // (sim/combat/EffectPool.h); the ring's bounds are the record's own.

    // The number of records in use, clamped to the ring's capacity.
    std::int32_t InUse() const { return Count < 0 ? 0 : (Count > Capacity ? Capacity : Count); }
    // The i-th record in use, oldest first (i in [0, InUse())).
    const Effect& At(std::int32_t i) const { return Effects[Slot(StartIndex + i)]; }
    // A ring index taken modulo the capacity.
    static std::int32_t Slot(std::int32_t index) { return index & (Capacity - 1); }

    RK_RECORD_COMMON(EffectPool);
};

using CombatRecords = std::tuple<CharacterBuff, CharacterSkill, Effect, EffectPool>;

}  // namespace Sim
