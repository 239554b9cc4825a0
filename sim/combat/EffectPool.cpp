/*
 * Keeps the visual effects of a match in a fixed ring of slots. AddEffect writes at WriteIndex and
 * drops the oldest effect when the ring is full, while the removals search from StartIndex and
 * free one slot each. StartIndex, WriteIndex and Count must change together, since the used slots
 * are the Count slots that begin at StartIndex.
 */
#include "sim/combat/EffectPool.h"

#include "sim/model/Consts.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

namespace {

// A Time at or below this raw value stands for the default lifetime.
constexpr std::int64_t kNoOwnTimeRaw = 64;

// Fills the hole with the oldest effect and moves the start up by one. With slots 3, 4 and 5 in
// use, removing 4 copies 3 into it and leaves 4 and 5. The order of age is not kept, and a loop
// over the ring must stop after a removal.
void RemoveAt(EffectPool& pool, std::int32_t slot) {
    pool.Effects[slot] = pool.Effects[EffectPool::Slot(pool.StartIndex)];
    pool.Count = pool.InUse() - 1;
    pool.StartIndex = EffectPool::Slot(pool.StartIndex + 1);
}

}  // namespace

FP DestroyedTime(const Effect& effect) {
    return effect.CreatedTime + (effect.Time.RawValue <= kNoOwnTimeRaw ? Consts::EffectMaxTime : effect.Time);
}

bool IsTimeOut(const Frame& f, const Effect& effect) { return f.Global()->ElapsedTime >= DestroyedTime(effect); }

void AddEffect(EffectPool& pool, std::int16_t effectId, std::int32_t effectType, FPVector2 position, FP rotation, FP createdTime,
               FP time, EntityRef source, EntityRef target, bool isBuffEffect, bool keepOnParentDestroyed) {
    // Brings the count and both indices into range before any of them is used to reach a slot.
    pool.Count = pool.InUse();
    pool.StartIndex = EffectPool::Slot(pool.StartIndex);
    pool.WriteIndex = EffectPool::Slot(pool.WriteIndex);
    // Equal indices mean either empty or full, and only the count tells which.
    if (pool.Count > 0 && pool.StartIndex == pool.WriteIndex) {  // full: drop the oldest
        --pool.Count;
        pool.StartIndex = EffectPool::Slot(pool.StartIndex + 1);
    }
    Effect& e = pool.Effects[pool.WriteIndex];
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
    pool.WriteIndex = EffectPool::Slot(pool.WriteIndex + 1);
    ++pool.Count;
}

void RemoveEffectById(EffectPool& pool, std::int32_t effectId) {
    // Id 0 stands for no effect, so callers may pass it without a check.
    if (effectId == 0) return;
    const std::int32_t n = pool.InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t slot = EffectPool::Slot(pool.StartIndex + i);
        if (pool.Effects[slot].ID == effectId) {
            RemoveAt(pool, slot);
            return;
        }
    }
}

void RemoveEffectsByBuff(EffectPool& pool, const CharacterBuff& buff) { RemoveEffectById(pool, buff.EffectId); }

void RemoveEffectByType(EffectPool& pool, std::int32_t effectType, EntityRef source) {
    const std::int32_t n = pool.InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const Effect& e = pool.At(i);
        if (e.Type == effectType && e.SourceEntity == source) {
            RemoveEffectById(pool, e.ID);
            return;
        }
    }
}

// Removes at most one effect per call, so three overdue effects need three calls. Buff effects are
// passed over.
void CleanupTimeOutEffects(const Frame& f, EffectPool& pool) {
    const FP elapsed = f.Global()->ElapsedTime;
    const std::int32_t n = pool.InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        const Effect& e = pool.At(i);
        if (!e.IsBuffEffect.Value && e.CreatedTime + Consts::EffectMaxTime <= elapsed) {
            RemoveEffectById(pool, e.ID);
            return;
        }
    }
}

void ForEach(const EffectPool& pool, const EffectPool::EffectCallbackDelegate& callback) {
    if (!callback) return;
    const std::int32_t n = pool.InUse();
    for (std::int32_t i = 0; i < n; ++i) {
        // The callback gets a copy, so what it changes in the effect does not reach the pool.
        Effect copy = pool.At(i);
        callback(copy);
    }
}

}  // namespace Sim
