/*
 * Keeps a frame's effects in a fixed ring: StartIndex marks the oldest entry, WriteIndex the next
 * slot to fill and Count the number in use. Additions go in at WriteIndex and push out the entry
 * at StartIndex when the ring is full. Removals by id, by type or by age all end in RemoveAt,
 * which changes the order of the remaining entries, so each call removes one effect at most.
 */
#include "sim/model/CombatRecords.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

namespace {
// A Time at or below this raw value stands for the default lifetime.
constexpr std::int64_t kNoOwnTimeRaw = 64;
}  // namespace

FP Effect::DestroyedTime() const {
    // A Time of raw 64 (about 0.001) or less counts as none: created at 10, such an effect ends at
    // 18, while one with Time 3 ends at 13.
    return CreatedTime + (Time.RawValue <= kNoOwnTimeRaw ? Consts::EffectMaxTime : Time);
}

bool Effect::IsTimeOut(const Frame& f) const { return f.Global()->ElapsedTime >= DestroyedTime(); }

void EffectPool::AddEffect(std::int16_t effectId, std::int32_t effectType, FPVector2 position, FP rotation, FP createdTime,
                           FP time, EntityRef source, EntityRef target, bool isBuffEffect, bool keepOnParentDestroyed) {
    Count = InUse();
    StartIndex = Slot(StartIndex);
    WriteIndex = Slot(WriteIndex);
    // Equal indices mean either empty or full, and Count tells which.
    if (Count > 0 && StartIndex == WriteIndex) {  // full: drop the oldest
        --Count;
        StartIndex = Slot(StartIndex + 1);
    }
    Effect& e = Effects[WriteIndex];
    e.ID = effectId;
    e.Type = effectType;
    e.IsBuffEffect = lockstep::Bool32(isBuffEffect);
    e.KeepOnParentDestroyed = lockstep::Bool32(keepOnParentDestroyed);
    e.SourceEntity = source;
    e.TargetEntity = target;
    e.CreatedTime = createdTime;
    e.Rotation = rotation;
    e.Time = time;
    e.Position = position;
    WriteIndex = Slot(WriteIndex + 1);
    ++Count;
}

void EffectPool::RemoveAt(std::int32_t slot) {
    // The entry at the start fills the hole and the start moves on: ids 7, 8, 9 become 8, 7 after
    // removing 9.
    Effects[slot] = Effects[Slot(StartIndex)];
    Count = InUse() - 1;
    StartIndex = Slot(StartIndex + 1);
}

void EffectPool::RemoveEffectById(std::int32_t effectId) {
    if (effectId == 0) return;
    const std::int32_t n = InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t slot = Slot(StartIndex + i);
        if (Effects[slot].ID == effectId) {
            RemoveAt(slot);
            return;
        }
    }
}

void EffectPool::RemoveEffectByType(std::int32_t effectType, EntityRef source) {
    const std::int32_t n = InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const Effect& e = Effects[Slot(StartIndex + i)];
        if (e.Type == effectType && e.SourceEntity == source) {
            RemoveEffectById(e.ID);
            return;
        }
    }
}

void EffectPool::CleanupTimeOutEffects(const Frame& f) {
    const FP elapsed = f.Global()->ElapsedTime;
    const std::int32_t n = InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const Effect& e = Effects[Slot(StartIndex + i)];
        // Age is measured against the fixed 8 seconds, not the effect's own Time; buff effects are
        // passed over here.
        if (!e.IsBuffEffect.Value && e.CreatedTime + Consts::EffectMaxTime <= elapsed) {
            RemoveEffectById(e.ID);
            return;
        }
    }
}

void EffectPool::ForEach(const EffectCallbackDelegate& callback) const {
    if (!callback) return;
    const std::int32_t n = InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        // A copy, so the callback's changes do not reach the pool.
        Effect copy = Effects[Slot(StartIndex + i)];
        callback(copy);
    }
}

}  // namespace Sim
