// Healing, the kill reward and the shield recovery multiplier (CharacterHealing.h).
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/CharacterHealing.h"

#include <algorithm>
#include <limits>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/PilotRobotBehaviours.h"

namespace Sim {

using lockstep::FP;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;

namespace {

// The least share of a heal that gets through however strong the reduction: just under one tenth,
// with raw 65536 as 1.
constexpr FP kMinHealMultiplier = FP::FromRaw(6553);
constexpr std::int32_t kRecoveryBegin = 8;  // Spell_RecoveryBegin

}  // namespace

// Scales value by the character's buffs, reports the heal, lets the pilot react and then adds the
// hit points, capped at Max. Without a buff list value is used unscaled.
void OnHealed(Frame& f, Character& character, lockstep::EntityRef source, std::int32_t value, Sim::HealCause cause) {
    const lockstep::EntityRef self = character.EntityRef;
    Health* health = f.TryGet<Health>(self);
    if (!health) return;
    HeapList<CharacterBuff> buffs;
    if (f.TryResolveList(character.BuffsPtr, buffs)) {
        bool stone = false;
        FP reduce = FP::Zero;
        bool anyReduce = false;
        for (const CharacterBuff& b : buffs) {
            if (!b.IsValid()) continue;
            if (b.Type == kPowerStone203) stone = true;
            // Only the strongest reduction counts: entries of 0.3 and 0.5 reduce by 0.5, not 0.8,
            // so a heal of 100 becomes 50. anyReduce lets the first entry count whatever its
            // value.
            if (b.Type == BT::ReduceHealing && (!anyReduce || b.Value > reduce)) {
                reduce = b.Value;
                anyReduce = true;
            }
        }
        const FP multiplier = lockstep::FPMath::Max(FP::One + (stone ? Consts::PowerStone203_Value : FP::Zero) - reduce, kMinHealMultiplier);
        value = Utilities::SaturatedInt(lockstep::FPMath::Round(multiplier * FP(value)));
    }
    if (health->Current != health->Max) {
        const std::int64_t room = std::int64_t{health->Max} - health->Current;
        // Reports what fits: at 90 of 100 a heal of 30 is shown as 10, along with the hit points
        // before the heal.
        f.Events().CharacterHealed(self, source, static_cast<std::int32_t>(std::min<std::int64_t>(room, value)), health->Current);
        if (Player* player = f.TryGet<Player>(self)) {
            if (player->BattleData.State == Sim::PlayerBattleState::Knockdown) return;
            Pilots::Get(player->PilotType).OnHealed(f, character, *player, cause);
            // The pilot's hook may have changed or removed Health, so the sum below starts from
            // the current value.
            health = f.TryGet<Health>(self);
            if (!health) return;
        }
    }
    // Added in 64 bits, so a very large heal cannot overflow before the cap.
    health->Current = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{health->Current} + value, health->Max));
}

void RestoreHealthFromKill(Frame& f, const Character& victim, Character& killer) {
    const Health* health = f.TryGet<Health>(killer.EntityRef);
    if (!health) return;
    CharacterBuff* entry = nullptr;
    if (!TryGetBuff(f, killer, BT::RestoreHealthFromKill, entry)) return;
    // A share of the killer's own Max, not the victim's: 1000 with an entry value of 0.2 heals
    // 200.
    const std::int32_t amount = Utilities::SaturatedInt(FP(health->Max) * entry->Value);
    // Both are copied before OnHealed, whose pilot hook may change the frame and leave victim and
    // killer stale.
    const lockstep::EntityRef victimRef = victim.EntityRef;
    const lockstep::EntityRef killerRef = killer.EntityRef;
    OnHealed(f, killer, victimRef, amount, Sim::HealCause::Skill);
    if (const auto* t = f.TryGet<lockstep::Transform2D>(killerRef)) {
        Utilities::CreateEffect(f, kRecoveryBegin, victimRef, t->Position, FP::Zero, FP::Zero, lockstep::EntityRef{}, false, false);
    }
}

FP GetCalculatedShieldRecoveryMultiplier(Frame& f, const Character& character) {
    FP multiplier = FP::One;
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return multiplier;
    // Here every valid entry counts, unlike in OnHealed: two increases of 0.2 and a decrease of
    // 0.5 give 0.9. The floor is zero, so recovery can be stopped completely.
    for (const CharacterBuff& b : buffs) {
        if (!b.IsValid()) continue;
        if (b.Type == kPowerStone203) multiplier += Consts::PowerStone203_Value;
        if (b.Type == BT::IncreasingShieldRecover) multiplier += b.Value;
        if (b.Type == BT::DecreasingShieldRecover) multiplier -= b.Value;
    }
    return lockstep::FPMath::Max(multiplier, FP::Zero);
}

}  // namespace Sim
