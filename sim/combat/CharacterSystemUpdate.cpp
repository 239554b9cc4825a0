// The character system's per-tick pass (CharacterSystemUpdate.h).
#include "sim/combat/CharacterSystemUpdate.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;

namespace {

std::atomic<BuffUpdateHook> gBuffUpdate{nullptr};

// The square root of the knockback's length falls by this much per second.
constexpr FP kKnockbackDecayPerSecond = FP(16);

bool InWater(Frame& f, FPVector2 position) {
    if (!f.FindAsset<lockstep::MapAsset>(f.Global()->Map)) {
        Diagnostics::LogErrorOnce("CharacterSystem.Map", "[CharacterSystem.Update] the match's map is not in the asset database: no water");
        return false;
    }
    return f.IsInWater(position);
}

// Scaling the vector by root² / m keeps its direction. For a length of 100 and dt 0.0625 the root
// goes from 10 to 9, so the power is scaled by 0.81 and the calculated mean by 0.905.
void DecayKnockback(Character& c, FP dt) {
    const FPVector2 before = c.KnockbackPower;
    const FP m = before.Magnitude();
    // Leaves before the division by m below, which a zero length would break.
    if (m < FP::FromRaw(1)) {
        c.KnockbackPowerCalculated = FPVector2{};
        return;
    }
    const FP root = lockstep::FPMath::Sqrt(m) - kKnockbackDecayPerSecond * dt;
    // The sign is tested before squaring: for length 1 and dt 0.125 the root is -1, and its square
    // would bring the full length back instead of ending the knockback.
    c.KnockbackPower = root <= FP::Zero ? FPVector2{} : before * (root * root / m);
    c.KnockbackPowerCalculated = (before + c.KnockbackPower) * FP::_0_5;
}

// The buff entries of one character, last to first. Stops when the owner's list is released.
void UpdateBuffs(Frame& f, Character& character, FP dt) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    Character* owner = &character;
    const BuffUpdateHook update = GetBuffUpdateHook();
    // The min guards against a list that shrank during the pass: with i at 4 and two entries left,
    // the next index is 1.
    for (std::int32_t i = buffs.Count() - 1; i >= 0; i = std::min(i, buffs.Count()) - 1) {
        // Made before any behaviour runs, while i still names this entry; afterwards ref.Index()
        // says where it now sits.
        const BuffEntryRef ref(f, *owner, i);
        CharacterBuff* buff = ref.Get(f);
        if (!buff) continue;

        if (buff->Enabled() && update) {
            // Copied now because the entry can no longer be read once the call has released the
            // list.
            const std::int16_t effectId = buff->EffectId;
            update(f, *buff, *owner);
            if (!ref.TryGetList(f, buffs)) {
                RemoveEffectById(f.Global()->Effects, effectId);
                return;
            }
            owner = ref.Owner(f);
            buff = ref.Get(f);
            i = ref.Index();
            if (!buff) continue;  // taken out by the behaviour
        }

        if (!buff->Time.HasValue()) continue;
        const FP left = buff->Time.Value - dt;
        if (left >= FP::FromRaw(1)) {
            buff->Time = NullableFP(left);
            continue;
        }
        // Cleared before the destroy hook runs, so a new time the hook writes into the entry
        // survives when it also cancels.
        buff->Time = NullableFP();
        bool cancel = false;
        const std::int16_t effectId = buff->EffectId;
        if (const Buff* behaviour = Buff::Get(buff->Type)) behaviour->OnDestroy(f, *buff, *owner, cancel);
        if (!ref.TryGetList(f, buffs)) {
            RemoveEffectById(f.Global()->Effects, effectId);
            return;
        }
        owner = ref.Owner(f);
        buff = ref.Get(f);
        i = ref.Index();
        if (!buff || cancel) continue;
        // The id is read from the entry taken again after the hook, and before RemoveBuffAt takes
        // that entry out.
        RemoveEffectById(f.Global()->Effects, buff->EffectId);
        RemoveBuffAt(f, buffs, i);
    }
}

}  // namespace

void SetBuffUpdateHook(BuffUpdateHook hook) { gBuffUpdate.store(hook); }

BuffUpdateHook GetBuffUpdateHook() { return gBuffUpdate.load(); }

void CharacterSystemUpdate(Frame& f) {
    const FP dt = f.DeltaTime();
    f.FilterWithoutCulling<Character, lockstep::Transform2D>().Each([&](EntityRef, Character* c, lockstep::Transform2D* transform) {
        c->Velocity = FPVector2{};
        if (c->IsDead) return;
        c->InWater = InWater(f, transform->Position);
        if (c->InBattle && c->InBattleTime >= FP::FromRaw(1)) {
            // The constant acts as a rate here: at 5 per second and dt 0.05 a tick takes off 0.25,
            // so 5.0 lasts 20 ticks.
            c->InBattleTime -= dt * Consts::InBattleTimeDurationSec;
            if (c->InBattleTime <= FP::Zero) {
                c->InBattleTime = FP::Zero;
                c->InBattle = false;
            }
        }
        if (c->BuffsPtr.Ptr == 0) return;
        // Runs before the buffs, so a behaviour reads this tick's decayed knockback, and an
        // impulse it adds first decays on the next tick.
        DecayKnockback(*c, dt);
        UpdateBuffs(f, *c, dt);
    });
}

}  // namespace Sim
