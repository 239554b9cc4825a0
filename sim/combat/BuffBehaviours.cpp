// The behaviours of the shared buff types (BuffBehaviours.h): damage over time, damage and
// reduction rates, fading slows, fear, stealth ends, player search, beginner and newbie
// protection, ascension and kill-bonus buffs.
//
// Damage goes through OnDamaged on the owner with the entry's Source; amounts are rounded up.
// A damage call may kill the owner (death releases the list), destroy it (an object loses its
// character) or run hooks that cleanse: after each one the owner and the entry are taken again
// through a BuffEntryRef, and the behaviour stops when either is gone.
#include "sim/combat/BuffBehaviours.h"

#include "platform/lockstep/FP.h"
#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/enums/Effect.h"
#include "sim/enums/SoundType.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;

std::int32_t IndexOfBuff(Frame& f, const Character& character, const CharacterBuff& buff) {
    HeapList<CharacterBuff> list;
    if (!f.TryResolveList(character.BuffsPtr, list)) return -1;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        if (list.GetPointer(i) == &buff) return i;
    }
    return -1;
}

namespace {

constexpr FP kHalfSecond = FP::FromRaw(32768);
constexpr FP kPercentDOTInterval = FP::FromRaw(26214);  // 0.4
constexpr FP kStackableDOTMinInterval = FP::FromRaw(6553);  // 0.1
constexpr FP kPlayerSearchInterval = FP(2);
constexpr FP kGrimoireReduction = FP::FromRaw(13107);  // 0.2
constexpr FP kFearSpeedFactor = FP::FromRaw(6553);  // 0.1

const Transform2D* TransformOf(const Frame& f, EntityRef e) { return f.TryGet<Transform2D>(e); }

FPVector2 PositionOf(const Frame& f, EntityRef e) {
    const Transform2D* t = TransformOf(f, e);
    return t ? t->Position : FPVector2{};
}

std::int32_t CeilAmount(FP v) { return Utilities::SaturatedInt(lockstep::FPMath::Ceil(v)); }

void PlayEffect(Frame& f, Enums::Effect type, EntityRef target, FPVector2 position, FP time, EntityRef source) {
    Utilities::CreateEffect(f, static_cast<std::int32_t>(type), target, position, FP::Zero, time, source, false, false);
}

// An entry held across the damage calls of one update.
class HeldEntry {
public:
    HeldEntry(Frame& f, Character& owner, CharacterBuff& buff) : ref_(f, owner, IndexOfBuff(f, owner, buff)), owner_(&owner) {}

    // Damages the owner (source: the entry's Source); the entry afterwards, or null when it or
    // its owner is gone.
    CharacterBuff* Damage(Frame& f, std::int32_t amount, Sim::SkillType skillType) {
        const CharacterBuff* before = ref_.Get(f);
        if (!before || !owner_) return nullptr;
        const EntityRef source = before->Source;
        OnDamaged(f, *owner_, source, amount, skillType);
        owner_ = ref_.Owner(f);
        return owner_ ? ref_.Get(f) : nullptr;
    }
    CharacterBuff* Get(Frame& f) const { return ref_.Get(f); }
    Character* Owner() const { return owner_; }
    // Takes the owner and the entry again after a call that may change them.
    CharacterBuff* Refresh(Frame& f) {
        owner_ = ref_.Owner(f);
        return owner_ ? ref_.Get(f) : nullptr;
    }

private:
    BuffEntryRef ref_;
    Character* owner_;
};

// ---- damage over time ----

class Buff4 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.SubTime += f.DeltaTime();
        HeldEntry held(f, character, buff);
        CharacterBuff* b = held.Get(f);
        while (b && b->SubTime >= kHalfSecond) {
            b = held.Damage(f, CeilAmount(b->Value), Sim::SkillType::Unknown);
            if (b) b->SubTime -= kHalfSecond;
        }
    }
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        if (buff.SkillID != 10701) return;
        const Transform2D* t = TransformOf(f, character.EntityRef);
        if (!t) return;
        PlayEffect(f, Enums::Effect::Parrot_Disappear01, EntityRef::None, t->Position + FPVector2{FP::Zero, FP::One}, FP::Zero, buff.Source);
        f.Events().ParrotEvent(buff.Source, Sim::ParrotState::Idle);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff4);

class Buff6 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.SubTime += f.DeltaTime();
        const Health* health = f.TryGet<Health>(character.EntityRef);
        if (!health) {
            buff.SubTime = FP::Zero;
            return;
        }
        const std::int32_t amount = CeilAmount(FP(health->Max) * buff.Value);
        const EntityRef owner = character.EntityRef;
        HeldEntry held(f, character, buff);
        CharacterBuff* b = held.Get(f);
        while (b && b->SubTime >= kHalfSecond) {
            b = held.Damage(f, amount, Sim::SkillType::Unknown);
            if (!b) return;
            PlayEffect(f, Enums::Effect::Common_BuffPoison_Idle, owner, FPVector2{}, kHalfSecond, b->Source);
            b->SubTime -= kHalfSecond;
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff6);

class Buff12 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.SubTime += f.DeltaTime();
        const Health* health = f.TryGet<Health>(character.EntityRef);
        if (!health) {
            buff.SubTime = FP::MinusOne;
            return;
        }
        const std::int32_t amount = CeilAmount(FP(health->Max) * buff.Value);
        HeldEntry held(f, character, buff);
        CharacterBuff* b = held.Get(f);
        while (b && b->SubTime >= FP::Zero) {
            b = held.Damage(f, amount, Sim::SkillType::RobotSkill2);
            if (b) b->SubTime -= kPercentDOTInterval;
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff12);

class Buff13 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        HeldEntry held(f, character, buff);
        CharacterBuff* b = held.Get(f);
        while (b && b->SubTime <= FP::Zero) {
            b = held.Damage(f, CeilAmount(b->Value), b->SkillType);
            if (b) b->SubTime += lockstep::FPMath::Max(b->FPSubValue, kStackableDOTMinInterval);
        }
        if (b) b->SubTime -= f.DeltaTime();
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff13);

// ---- damage rates ----

class Buff7 final : public Buff {
public:
    void OnDamageDealt(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, buff.Value);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff7);

class Buff102 final : public Buff {
public:
    void OnDamageDealt(Frame&, CharacterBuff& buff, DamageInfo& damage) const override { damage.TotalIncreaseRate += buff.Value; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff102);

class Buff111 final : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, buff.Value);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff111);

class Buff112 final : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff&, DamageInfo& damage) const override { damage.Value = FP::Zero; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff112);

class Buff1000004 final : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff&, DamageInfo& damage) const override { damage.AdditiveReductionRate += kGrimoireReduction; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1000004);

class Buff1000006 final : public Buff {
public:
    void OnDamageDealt(Frame&, CharacterBuff& buff, DamageInfo& damage) const override { damage.TotalIncreaseRate += buff.Value; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1000006);

class Buff1000007 final : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override { damage.AdditiveReductionRate += buff.Value; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1000007);

class Buff1010000 final : public Buff {
public:
    void OnDamageDealt(Frame&, CharacterBuff& buff, DamageInfo& damage) const override { damage.TotalIncreaseRate += buff.Value; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1010000);

// Beginner mode: the train head deals a fixed amount, everything else is reduced; the holder's
// own hits are raised. The configuration is read at each use (a missing key reads 0 with one
// error line); the tables never change once loaded, so this is the value of the first use.
class Buff1010002 final : public Buff {
public:
    void OnDamageTaken(Frame& f, CharacterBuff&, DamageInfo& damage) const override {
        const EntityRef trainHead = f.Global()->TrainHead;
        if (trainHead.IsValid() && damage.Source == trainHead) {
            damage.Value = FP(Configs::Get("BeginnerMode_Train_Head_Damage").AsInt());
        } else {
            damage.Value = damage.Value * (FP::One - Configs::Get("BeginnerMode_Damage_Take_Reduce_Rate"));
        }
    }
    void OnDamageDealt(Frame&, CharacterBuff&, DamageInfo& damage) const override {
        damage.Value = damage.Value * (FP::One + Configs::Get("BeginnerMode_Damage_Deal_Increase_Rate"));
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1010002);

// ---- movement ----

class Buff103 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override { buff.UseCommonEffect = buff.Value > FP::Zero; }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff103);

// The slow fades linearly to 0 over SubTime seconds (the full duration).
class Buff113 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override {
        if (!buff.Time.HasValue()) return;
        const FP t = buff.SubTime == FP::Zero ? FP::Zero : (buff.SubTime - buff.Time.Value) / buff.SubTime;
        buff.Value = lockstep::FPMath::Lerp(buff.FPSubValue, FP::Zero, t);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff113);

// The full slow is kept while more than SubTime seconds remain, then fades to 0 over the last
// SubTime seconds. Each update works from the kept slow (FPSubValue), so the fade is linear
// and ends, rather than shrinking the slow again every tick.
class Buff165 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override {
        if (!buff.Time.HasValue()) return;
        const FP time = buff.Time.Value;
        if (buff.SubTime < time) {
            buff.FPSubValue = buff.Value;
        } else if (buff.SubTime != FP::Zero) {
            buff.Value = (FP::One - (buff.SubTime - time) / buff.SubTime) * buff.FPSubValue;
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff165);

// Fear: the owner runs straight away from the entry's Source (phase 1), or stands still when
// either has no position (phase 2). Phase 0 decides and the chosen phase acts in the same update.
class Buff167 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const Frame& cf = f;
        if (buff.SubValue == 0) {
            const Transform2D* own = TransformOf(cf, character.EntityRef);
            const Transform2D* source = TransformOf(cf, buff.Source);
            if (own && source) {
                const FPVector2 away = own->Position - source->Position;
                buff.SubValue = 1;
                buff.FPSubValue = lockstep::FPMath::Atan2(-away.X, away.Y);
            } else {
                buff.SubValue = 2;
            }
        }
        if (buff.SubValue == 1) {
            const FPVector2 direction = Utilities::GetUp(buff.FPSubValue);
            const FP speed = ((GetMoveSpeedMultiplier(f, character) * kFearSpeedFactor) * FP(8)) * character.MoveSpeed;
            character.Velocity = direction * speed;
            if (character.Type == Sim::CharacterType::Normal) {
                if (Transform2D* t = f.TryGet<Transform2D>(character.EntityRef)) t->Rotation = buff.FPSubValue;
            }
        } else if (buff.SubValue == 2) {
            character.Velocity = FPVector2{};
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff167);

class Buff1000000 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(character.EntityRef)) collider->Layer = 8;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1000000);

// ---- view ----

class Buff157 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        const EntityRef owner = character.EntityRef;
        if (buff.SkillID == 20802) {
            f.Events().TransformSoundEvent("Robots/sfx_stealth_skill02_end", owner);
            PlayEffect(f, Enums::Effect::Stealth_Skill02_End, owner, FPVector2{}, FP::Zero, owner);
        } else if (buff.SkillID == 11800) {
            f.Events().TransformSoundEventByType(Sim::SoundType::Kunoichi_Skill_00_End, owner);
            PlayEffect(f, Enums::Effect::Kunoichi_Skill_03_Active, owner, FPVector2{}, FP::Zero, owner);
        }
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff157);

class Buff162 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef owner = character.EntityRef;
        if (buff.SubValue == 0) {
            f.Events().PlayerSearchEvent(owner, true, false);
            buff.SubValue = 1;
        }
        while (buff.SubTime >= kPlayerSearchInterval) {
            f.Events().PlayerSearchEvent(owner, false, false);
            buff.SubTime -= kPlayerSearchInterval;
        }
        buff.SubTime += f.DeltaTime();
    }
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        f.Events().PlayerSearchEvent(character.EntityRef, false, true);
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff162);

// Registered without behaviour: the healing, shield and view rules read their entries.
class Buff163 final : public Buff {};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff163);
class Buff164 final : public Buff {};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff164);
class Buff1000005 final : public Buff {};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1000005);

// ---- newbie resurrection ----

// SubValue is the phase: 0 waiting, 1 triggered (by the damage rules at the owner's would-be
// death), 2 resurrecting for SubTime seconds, then back to full health and 0.
class Buff1010003 final : public Buff {
public:
    static constexpr FP kResurrectionTime = FP(2);
    static constexpr FP kRespawnRange = FP(10);

    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        HeldEntry held(f, character, buff);
        CharacterBuff* b = held.Get(f);
        if (!b) return;
        if (b->SubValue == 1) {
            b = BeginResurrection(f, held);
            if (!b) return;
        }
        if (b->SubValue == 2) Resurrect(f, held, *b);
    }

private:
    // Phase 1: hidden, still and cleansed for two seconds. Cleansing and adding buffs run hooks
    // and skill code, so the entry and its owner are taken again after each.
    static CharacterBuff* BeginResurrection(Frame& f, HeldEntry& held) {
        CharacterBuff* b = held.Get(f);
        Character* owner = held.Owner();
        const EntityRef self = owner->EntityRef;
        const EntityRef source = b->Source;
        const std::int32_t skillId = b->SkillID;
        b->SubValue = 2;
        owner->MoveSpeed = FP::Zero;
        if (const Transform2D* t = TransformOf(f, self)) PlayEffect(f, Enums::Effect::Common_ExplosionDead_Begin, self, t->Position, FP::Zero, EntityRef::None);
        b->SubTime = kResurrectionTime;
        Cleanse(f, *owner);
        if (!held.Refresh(f)) return nullptr;
        if (Sight* sight = f.TryGet<Sight>(source)) sight->ForceVisibleTime = FP::Zero;
        for (BT type : {BT::Sneak, BT::CanNotSkill}) {
            AddBuff(f, *held.Owner(), type, self, NullableFP(kResurrectionTime), FP::Zero, skillId, 0, 0);
            if (!held.Refresh(f)) return nullptr;
        }
        f.Events().NewbieResurrection(self, 1, PositionOf(f, self));
        return held.Get(f);
    }

    // Phase 2: waits out SubTime, then full health and shield, a new place away from the danger
    // zone, the robot's move speed back, and phase 0 again (the entry stays and can trigger again).
    static void Resurrect(Frame& f, HeldEntry& held, CharacterBuff& b) {
        if (b.SubTime >= FP::Epsilon) {
            b.SubTime -= f.DeltaTime();
            return;
        }
        Character& owner = *held.Owner();
        const EntityRef self = owner.EntityRef;
        if (Health* health = f.TryGet<Health>(self)) health->Current = health->Max;
        Player* player = f.TryGet<Player>(self);
        if (player) player->Shield = player->MaxShield;
        const Frame& cf = f;
        const DangerZone* zone = cf.TryGetSingleton<DangerZone>();
        if (zone && cf.TryGet<Transform2D>(self)) {
            FPVector2 point;
            // Moved only when a point was found; a failed search leaves the owner where it is
            // rather than at the origin.
            if (f.FindRandomPoint(self, zone->Position, FP::Zero, kRespawnRange, true, point)) {
                if (Transform2D* t = f.TryGet<Transform2D>(self)) t->Position = point;
            }
        }
        // The speed taken away in phase 1 comes back whenever the robot's row is known, with or
        // without a danger zone.
        if (player) {
            const auto& robots = Tables::Robot();
            const RobotTableRow* row = nullptr;
            if (robots && robots->TryGetByUnitId(static_cast<std::int32_t>(player->RobotType), row)) {
                owner.MoveSpeed = RealExtension::ToFP(row->MoveSpeed);
            }
        }
        PlayEffect(f, Enums::Effect::Mummy_Skill02_Active, self, FPVector2{}, FP::Zero, EntityRef::None);
        f.Events().NewbieResurrection(self, 2, PositionOf(f, self));
        b.SubValue = 0;
    }
};
RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff1010003);

}  // namespace

void LinkBuffBehaviours() {
    LinkBuff2000();
    LinkPowerStoneBuffs();
}

}  // namespace Sim
