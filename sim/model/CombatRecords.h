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

struct SkillTableRow;  // tables/SkillTables.h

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

// A skill slot of a player or an NPC. Its rules (CharacterSkillOps.cpp) read the slot's
// SkillTable row, whose key is ID x 10 + Grade, and ask the skill's script (Sim::Skill) whether
// it may be used; an id without a script is always allowed.
struct Character;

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

    // ---- building and changing the slot ----
    // Stores the fields, then UpdateSpec(f, true).
    void Set(Frame& f, Sim::SkillType type, std::int32_t id, std::int32_t grade, std::int32_t level);
    // Swaps the skill (pilot scripts): UpdateSpec(f, true).
    void SetID(Frame& f, std::int32_t id);
    // A grade change keeps the old CooldownTime: UpdateSpec(f, false).
    void SetGrade(Frame& f, std::int32_t grade);
    void Upgrade(Frame& f);
    void SetAimingPivotEntity(Frame& f, lockstep::EntityRef entity);
    // An empty slot (ID < 1) clears its cooldowns and charging. Otherwise, when the GradeID row
    // exists: MaxCount, UseCount and AutoChargingCooldownTime from the row's Count and
    // AutoChargeCooldown, and with cacheCooldown CooldownTime from its Cooldown. Without the row
    // nothing changes. Count is never set here.
    void UpdateSpec(Frame& f, bool cacheCooldown);

    // ---- lookups (the loaded SkillTable; none before it loads) ----
    const ::SkillTableRow* GetRow() const;
    // GetRow, else the row of GradeIDWithFallback.
    const ::SkillTableRow* GetRowWithFallback() const;
    // The row of gradeId alone.
    static const ::SkillTableRow* GetRowWithFallback(std::int32_t gradeId);

    // ---- tests ----
    // Not empty, cooldown run out (0 or below), and a charge held when the slot uses charges.
    bool IsReady() const;
    // The script's answers for GetRow (passed as it is, also when missing); true without a script.
    bool IsEffectable(Frame& f, const Character& character) const;
    bool IsAvailable(Frame& f, const Character& character) const;
    // IsReady, IsEffectable, IsAvailable in that order, stopping at the first false.
    bool IsTotallyUsable(Frame& f, const Character& character) const;
    bool IsMaxAutoChargingCount() const { return Count >= MaxCount; }

    // ---- per tick and script adjustments ----
    // Cooldown runs down by dt / CooldownTime (and keeps falling below 0); a slot that is empty
    // or has no CooldownTime is held at 0. A charge slot below MaxCount also runs its charge
    // progress down and regains one charge when it reaches 0 (at most one per tick).
    void Update(Frame& f);
    // The cooldown runs time seconds faster; nothing when CooldownTime is 0.
    void DecreaseCooldownByTime(lockstep::FP time);
    // Exactly time seconds of cooldown remain; nothing when CooldownTime is 0.
    void SetCooldownByTime(lockstep::FP time);
    // time seconds until the next charge; nothing when AutoChargingCooldownTime is 0.
    void SetAutoChargingCooldownByTime(lockstep::FP time);

    // ---- aiming ----
    // The length to which walls cut an aim of length distance from position toward GetUp(angle),
    // probed by the row's RaycastType against the walls above its MarkerWallType. A slot without
    // its row, and an unknown RaycastType, give distance unchanged. Throws std::logic_error when
    // the match's asset database lacks the map (its walls would be missing).
    lockstep::FP GetAimingDistance(Frame& f, lockstep::FPVector2 position, lockstep::FP angle, lockstep::FP distance) const;
    // The physics layers that stop the aim of a MarkerWallType value: the walls above it.
    static constexpr std::int32_t WallLayerMask(std::int32_t markerWallType) {
        switch (markerWallType) {
            case 0: return 0x13800;  // 11, 12, 13 and 16
            case 1: return 0x1800;   // 11 and 12
            case 2: return 0x800;    // 11
            default: return 0;       // High passes over every wall
        }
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
    // A Time of at most raw 64 stands for Consts::EffectMaxTime.
    lockstep::FP DestroyedTime() const;
    // The globals' ElapsedTime has reached DestroyedTime (the view hides the effect from then).
    bool IsTimeOut(const Frame& f) const;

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

    // Writes a record at WriteIndex; a full ring first drops its oldest record.
    void AddEffect(std::int16_t effectId, std::int32_t effectType, lockstep::FPVector2 position, lockstep::FP rotation,
                   lockstep::FP createdTime, lockstep::FP time, lockstep::EntityRef source, lockstep::EntityRef target,
                   bool isBuffEffect, bool keepOnParentDestroyed);
    // Removes the oldest record with this id by moving the oldest record into its slot (the order
    // of the rest changes; no gap is left). Id 0, or an id not in the ring, changes nothing.
    void RemoveEffectById(std::int32_t effectId);
    void RemoveEffectsByBuff(const CharacterBuff& buff) { RemoveEffectById(buff.EffectId); }
    // Removes the oldest record of this type from this source; only that one.
    void RemoveEffectByType(std::int32_t effectType, lockstep::EntityRef source);
    // Removes the oldest record that is not a buff effect and is at least Consts::EffectMaxTime
    // old (its own Time is not consulted): at most one record per call.
    void CleanupTimeOutEffects(const Frame& f);
    // Calls callback with a copy of each record in use, oldest first; an empty callback is skipped.
    void ForEach(const EffectCallbackDelegate& callback) const;
    // The number of records in use, clamped to the ring's capacity.
    std::int32_t InUse() const { return Count < 0 ? 0 : (Count > Capacity ? Capacity : Count); }
    // The i-th record in use, oldest first (i in [0, InUse())).
    const Effect& At(std::int32_t i) const { return Effects[Slot(StartIndex + i)]; }

    RK_RECORD_COMMON(EffectPool);

private:
    static std::int32_t Slot(std::int32_t index) { return index & (Capacity - 1); }
    void RemoveAt(std::int32_t slot);
};

using CombatRecords = std::tuple<CharacterBuff, CharacterSkill, Effect, EffectPool>;

}  // namespace Sim
