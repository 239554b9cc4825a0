// The power stones' buffs (types 2000000 + stone id, BuffBehaviours.h). Their entries have no
// time; a cooldown is the entry's Time: while it runs the bonus is not given, and when it runs
// out the character system's collection calls the destroy hook, which cancels, so the entry
// stays with no time again. Stone 203 has no behaviour: healing and shield recovery read its
// type directly.
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/enums/Effect.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

bool CooldownRunning(const CharacterBuff& buff) { return buff.Time.HasValue(); }
void StartCooldown(CharacterBuff& buff, FP seconds) { buff.Time = NullableFP(seconds); }
bool AgainstCharacter(const DamageInfo& damage) { return damage.TargetType == Sim::CharacterType::Normal; }

// A permanent entry returns from its cooldown (and survives hooked removals).
class CancellingStone : public Buff {
public:
    void OnDestroy(Frame&, CharacterBuff&, Character&, bool& cancel) const override { cancel = true; }
};

// A hit on a character is raised by 12 %, then 8 s of cooldown.
class Buff2000101 final : public CancellingStone {
public:
    static constexpr FP IncreaseRate = FP::FromRaw(7864);
    static constexpr FP Cooldown = FP(8);
    void OnDamageDealt(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        if (!AgainstCharacter(damage) || CooldownRunning(buff)) return;
        damage.TotalIncreaseRate += IncreaseRate;
        StartCooldown(buff, Cooldown);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000101);

// Hits on characters add a share of the target's maximum hit points.
class Buff2000102 final : public Buff {
public:
    static constexpr FP IncreaseRate = FP::FromRaw(196);
    void OnDamageDealt(Frame& f, CharacterBuff&, DamageInfo& damage) const override {
        if (!AgainstCharacter(damage)) return;
        const Health* health = static_cast<const Frame&>(f).TryGet<Health>(damage.Target);
        if (health) damage.Value += FP(health->Max) * IncreaseRate;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000102);

// Hits are raised while the attacker's hit points and shield are low.
class Buff2000103 final : public Buff {
public:
    static constexpr FP IncreaseRate = FP::FromRaw(16384);
    static constexpr FP HealthRateCriteria = FP::FromRaw(19660);
    void OnDamageDealt(Frame& f, CharacterBuff&, DamageInfo& damage) const override {
        const Frame& cf = f;
        const Health* health = cf.TryGet<Health>(damage.Source);
        const Player* player = cf.TryGet<Player>(damage.Source);
        if (!health || !player) return;
        const std::int64_t left = std::int64_t{health->Current} + player->Shield;
        const std::int64_t full = std::int64_t{health->Max} + player->MaxShield;
        // Hit points fit 32 bits, so the sums fit FP's 48 whole bits.
        const FP rate = full == 0 ? FP::Zero : FP::FromRaw(left * 65536) / FP::FromRaw(full * 65536);
        if (rate <= HealthRateCriteria) damage.TotalIncreaseRate += IncreaseRate;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000103);

// A hit on a character adds 7 % of the attacker's maximum hit points, then 10 s of cooldown.
class Buff2000104 final : public CancellingStone {
public:
    static constexpr FP HealthMultiplier = FP::FromRaw(4587);
    static constexpr FP Cooldown = FP(10);
    void OnDamageDealt(Frame& f, CharacterBuff& buff, DamageInfo& damage) const override {
        if (!AgainstCharacter(damage) || CooldownRunning(buff)) return;
        const Health* health = static_cast<const Frame&>(f).TryGet<Health>(damage.Source);
        if (!health) return;
        damage.Value += FP(health->Max) * HealthMultiplier;
        Utilities::CreateEffect(f, static_cast<std::int32_t>(Enums::Effect::Hit_Powerstone01), damage.Target, FPVector2{}, FP::Zero,
                                FP::Zero, EntityRef::None, false, false);
        StartCooldown(buff, Cooldown);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000104);

// The killer's heal share (read by RestoreHealthFromKill).
class Buff2000201 final : public Buff {
public:
    static constexpr FP RecoveryRate = FP::FromRaw(13107);
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override {
        if (buff.Value == FP::Zero) buff.Value = RecoveryRate;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000201);

// A hit on a character heals the stone's holder by 5 % and speeds it up by 20 % for 2 s, then
// 10 s of cooldown.
class Buff2000202 final : public CancellingStone {
public:
    static constexpr FP Cooldown = FP(10);
    static constexpr FP SpeedUpDuration = FP(2);
    static constexpr FP RecoveryRate = FP::FromRaw(3276);
    static constexpr FP SpeedIncreaseRate = FP::FromRaw(13107);

    void OnUpdate(Frame& f, CharacterBuff& buff, Character&) const override {
        if (buff.SubTime < FP::Zero) {
            buff.Value = FP::Zero;
        } else {
            buff.SubTime -= f.DeltaTime();
        }
    }
    void OnDamageDealt(Frame& f, CharacterBuff& buff, DamageInfo& damage) const override {
        if (!AgainstCharacter(damage) || CooldownRunning(buff)) return;
        const EntityRef holder = buff.Source;
        Character* healed = f.TryGet<Character>(holder);
        const Health* health = healed ? static_cast<const Frame&>(f).TryGet<Health>(holder) : nullptr;
        if (!health) return;
        const std::int32_t amount = Utilities::SaturatedInt(FP(health->Max) * RecoveryRate);
        // The heal runs the healed pilot's hook, which may change any list: the entry is taken
        // again by its identity afterwards.
        Character* owner = f.TryGet<Character>(buff.Target);
        const std::int32_t index = owner ? IndexOfBuff(f, *owner, buff) : -1;
        if (index < 0) return;
        const BuffEntryRef ref(f, *owner, index);
        OnHealed(f, *healed, holder, amount, Sim::HealCause::Skill);
        if (const Transform2D* t = static_cast<const Frame&>(f).TryGet<Transform2D>(holder)) {
            Utilities::CreateEffect(f, static_cast<std::int32_t>(Enums::Effect::Spell_RecoveryBegin), holder, t->Position, FP::Zero, FP::Zero,
                                    EntityRef::None, false, false);
        }
        CharacterBuff* entry = ref.Get(f);
        if (!entry) return;
        StartCooldown(*entry, Cooldown);
        entry->SubTime = SpeedUpDuration;
        entry->Value = SpeedIncreaseRate;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000202);

// Faster until the first hit taken (even one reduced to nothing): the entry is then marked
// removed and goes at the next collection.
class Buff2000301 final : public Buff {
public:
    static constexpr FP IncreaseRate = FP::FromRaw(22937);
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override {
        if (buff.Value == FP::Zero) buff.Value = IncreaseRate;
    }
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo&) const override { buff.Time = NullableFP(FP::Zero); }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000301);

// Distance between attacker and victim, when both have a 2D transform.
bool TryGetDistance(const Frame& f, const DamageInfo& damage, FP& distance) {
    const Transform2D* attacker = f.TryGet<Transform2D>(damage.Source);
    const Transform2D* victim = f.TryGet<Transform2D>(damage.Target);
    if (!attacker || !victim) return false;
    distance = FPVector2::Distance(attacker->Position, victim->Position);
    return true;
}

// Hits from 12 units and beyond are reduced by 12 %.
class Buff2000303 final : public Buff {
public:
    static constexpr FP ReductionRate = FP::FromRaw(7864);
    static constexpr FP MinDistance = FP::FromRaw(786431);
    void OnDamageTaken(Frame& f, CharacterBuff&, DamageInfo& damage) const override {
        FP distance;
        if (TryGetDistance(f, damage, distance) && distance > MinDistance) {
            damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, ReductionRate);
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000303);

// Hits from within 4 units are reduced by 7 %.
class Buff2000304 final : public Buff {
public:
    static constexpr FP ReductionRate = FP::FromRaw(4587);
    static constexpr FP MaxDistance = FP(4);
    void OnDamageTaken(Frame& f, CharacterBuff&, DamageInfo& damage) const override {
        FP distance;
        if (TryGetDistance(f, damage, distance) && distance <= MaxDistance) {
            damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, ReductionRate);
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000304);

}  // namespace

void LinkPowerStoneBuffs() {}

}  // namespace Sim
