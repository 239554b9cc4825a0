// Pilot 118: the one-time escape at low health (buff 11800; damage ends her hiding), the three
// shurikens that cut skill 1's cooldown on every hit (skill 11801, projectile kind 11801) and the
// chain of three dashes within 4 s (skills 11802, 11882, 11892; buff 11801).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using Kunoichi = Pilots::Kunoichi;

namespace {

constexpr std::int32_t kSkillQuery = 6;
constexpr std::int32_t kEscapeEffect = 290, kShurikenEnd = 284, kCooldownCut = 105, kSlashHit = 124;
// FP keeps 16 fraction bits, so raw 65536 is 1 and these raw values are 65536ths: 19650 / 65536 is
// about 0.2998.
constexpr FP kShurikenUpperTime = FP::FromRaw(19650);  // about 0.2998 s
constexpr FP kShurikenOffset = FP::FromRaw(16384);     // 0.25
// One degree in radians as a raw FP value: 1143 / 65536 is about 0.01744. ShurikenOffset
// multiplies it as a plain integer.
constexpr FP kDegreeToRadianRaw = FP::FromRaw(1143);



void ShowEffect(Frame& f, std::int32_t type, EntityRef target, FPVector2 at, FP rotation, EntityRef source) {
    Utilities::CreateEffect(f, type, target, at, rotation, FP::Zero, source, false, false);
}

// Takes the entity and not a Character reference, because callers reach it after calls that may
// have moved or removed the component. Without a Character it does nothing.
void Exit(Frame& f, EntityRef self) {
    if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
}

// The stack's dash row, or null after one set-up error line.
const ::SkillTableRow* StackRow(Frame& f, const Player& player, std::int32_t stack, const char* method) {
    // Callers must pass a stack from 0 to 2: the lookup clamps it, but the error key indexes
    // W_SkillIdByStack directly. The grade comes from the PilotSkill2 slot, so the three dashes
    // share one grade.
    const ::SkillTableRow* row = Kunoichi::GetSkillRowByStack(f, player, stack);
    if (!row) {
        const std::int32_t key = CharacterSkill::MakeGradeID(Kunoichi::W_SkillIdByStack[stack], player.PilotSkill2.Grade);
        Diagnostics::LogErrorOnce("Kunoichi.Stack." + std::to_string(key),
                                  rk::Log::Prefix("Kunoichi", method) + "Skill row " + std::to_string(key) + " is missing; the step is skipped");
    }
    return row;
}

// The shuriken's angle offset for shot i: the fan's half angle in radians times i, less once.
FP ShurikenOffset(std::int32_t i) {
    // The work is done on raw values in 64 bits, since h * k * i can outgrow 32 bits. For a fan of
    // 20 degrees h is 655360 and h * k >> 16 is 11430, so shots 0, 1 and 2 get -11430, 0 and
    // 11430, about -0.174, 0 and 0.174 radians: the middle shot flies straight along the aim.
    const std::int64_t h = (Kunoichi::Q_ProejctileAngle / FP(2)).RawValue;
    const std::int64_t k = kDegreeToRadianRaw.RawValue;
    return FP::FromRaw(((h * k * i) >> 16) - ((h * k) >> 16));
}

}  // namespace

namespace Pilots {

void Kunoichi::OnDamaged(Frame& f, Character& character, Player&, std::int32_t value) const {
    // A value of 0 or less leaves the Sneak in place. The removal names herself as the source, the
    // same source under which Buff11800 looks the Sneak up.
    if (value > 0 && IsBuffExists(f, character, BT::Sneak)) RemoveBuff(f, character, BT::Sneak, character.EntityRef);
}

// Changes which skill the slot holds and returns a reference into the Player component, so callers
// can set the cooldown right after. A stack outside 0 to 2 is clamped to the nearest dash.
// Cooldown and CooldownTime are left to the caller.
CharacterSkill& Kunoichi::ChangePilotSkill2ByStack(Frame& f, Player& player, std::int32_t stack) {
    SetID(f, player.PilotSkill2, W_SkillIdByStack[std::clamp(stack, 0, 2)]);
    return player.PilotSkill2;
}

const ::SkillTableRow* Kunoichi::GetSkillRowByStack(Frame&, const Player& player, std::int32_t stack) {
    const auto& skills = Tables::Skill();
    // The row key joins the dash's skill id with the slot's grade. The result is null both when
    // the table is not loaded and when it has no such row; StackRow turns either into one logged
    // error.
    const std::int32_t key = CharacterSkill::MakeGradeID(W_SkillIdByStack[std::clamp(stack, 0, 2)], player.PilotSkill2.Grade);
    return skills ? skills->GetBySkillGradeID(key) : nullptr;
}

}  // namespace Pilots

// The escape: once, at low health, the passive's event on herself, her skills blocked while the
// Sneak it gave lasts, a cleanse, and the ready buff ends.
class Buff11800 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const Health* health = f.TryGet<Health>(self);
        // SubValue is the used mark: 0 while the escape is still ready, 1 once it has started. It
        // stops a second escape for as long as this entry exists.
        if (buff.SubValue != 0 || !health) return;
        // Being exactly on the limit counts as low. With Max 1000 and a share of 0.25 the limit is
        // 250, so 250 triggers the escape and 251 does not.
        if (FP(health->Max) * Kunoichi::PassiveActiveHPPercentage < FP(health->Current)) return;
        // Marked before the event row is looked up, so a missing row still uses up the escape and
        // the steps after it still run. The copy below is taken after this line, so its SubValue
        // is 1, and that 1 is what GetSkillActions receives.
        buff.SubValue = 1;
        // Applying may change the list: what is needed of the entry is copied first.
        const CharacterBuff ready = buff;
        const auto& events = Tables::SkillEvent();
        const std::int32_t eventId = ready.Value.AsInt();
        if (const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr) {
            Actions actions{};
            const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, ready.SkillID, ready.SubValue, ready.SkillType, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
        } else {
            Diagnostics::LogErrorOnce("Kunoichi.Escape." + std::to_string(eventId),
                                      rk::Log::Prefix("Kunoichi", "Buff11800.OnUpdate") + "KunoichiPassiveReady names the event row " +
                                          std::to_string(eventId) + ", which does not exist; the step is skipped");
        }
        // Works on the copy, because the actions just applied may have changed the buff list and
        // left the reference to the entry stale.
        Utilities::RemoveEffectsByBuff(f, ready);
        if (const Transform2D* t = f.TryGet<Transform2D>(self)) {
            const FPVector2 at = t->Position;
            ShowEffect(f, kEscapeEffect, EntityRef{}, at, FP::Zero, self);
            f.Events().PositionSoundEventByType(Sim::SoundType::Kunoichi_Skill_00_Shoot, self, NullableFPVector2(at));
            f.Events().PlayerDelayedPositionSoundEvent(self, Sim::PlayerDelayedPositionSoundType::NinjaPassiveLogDisappear, FP::One, at);
        }
        // Clears what is left of a forced-visible time, which would otherwise run on into the
        // hiding. The Sight belongs to the buff's source and may be absent.
        if (Sight* sight = f.TryGet<Sight>(ready.Source)) sight->ForceVisibleTime = FP::Zero;
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        CharacterBuff* sneak = nullptr;
        // The search is narrowed to a Sneak from herself with this passive's skill id, so one from
        // elsewhere does not block her skills. If the event gave no Sneak, the block is left out,
        // while the cleanse and the end of the ready buff still follow.
        if (TryGetBuff(f, *c, BT::Sneak, self, ready.SkillID, sneak) && sneak) {
            // The time is copied out before AddBuff, which may change the list that sneak points
            // into. The block thus gets the same duration as the Sneak, including the case of no
            // set duration.
            const NullableFP time = sneak->Time;
            (void)AddBuff(f, *c, BT::CanNotSkill, self, time, FP::Zero, ready.SkillID, 0, 0);
        }
        if ((c = f.TryGet<Character>(self)) == nullptr) return;
        Cleanse(f, *c);
        // Comes last because it removes the entry this method is running for. After it neither
        // buff nor a pointer into the list may be used.
        if ((c = f.TryGet<Character>(self)) != nullptr) RemoveBuff(f, *c, BT::KunoichiPassiveReady, self);
    }
};

// The dash chain's window ends: unless the third dash closed it, the slot is the first dash
// again on a full cooldown of the third dash's length.
class Buff11801 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        Player* player = f.TryGet<Player>(character.EntityRef);
        // SubValue 1 is set by Skill11892.OnExit just before it removes the buff. In that case the
        // third dash has already put the slot back to the first dash and started its cooldown, so
        // nothing is left to do here.
        if (!player || buff.SubValue == 1) return;
        CharacterSkill& slot = Kunoichi::ChangePilotSkill2ByStack(f, *player, 0);
        // Cooldown is the share of CooldownTime still to wait, so 1 is a full cooldown. If the
        // third dash's row is missing, the slot keeps the CooldownTime it had and still starts
        // full.
        slot.Cooldown = FP::One;
        if (const ::SkillTableRow* third = StackRow(f, *player, 2, "Buff11801.OnDestroy")) slot.CooldownTime = FP::FromRaw(third->Cooldown.RawFP);
    }
};

// Skill 1: a shuriken at 0, 100 and 200 ms over the fan, the end at 301 ms.
class Skill11801 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) player->UpperTargetAngle = character.CurrentSkillAngle;
        }
        for (std::int32_t i = 0; i < Kunoichi::Q_ProjectileCount; ++i) {
            // The marks are tested one by one without leaving the loop, so a long tick that spans
            // two of them fires both shurikens. With a count of 3 the marks are 0, 100 and 200 ms.
            if (!IsTriggered(i * 100, previous, current)) continue;
            if (Player* player = f.TryGet<Player>(self)) player->UpperTargetTime = kShurikenUpperTime;
            // Taken again for each shot, since the calls of an earlier shot may have changed the
            // components. The angle and distance are therefore those held at the moment of that
            // shot.
            const Character* c = f.TryGet<Character>(self);
            if (!c) return;
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Kunoichi", f, row, *c, 0, actions);
            // Without a row no projectile is made, though the sound below still plays. At most
            // three actions go along, however many the event has.
            if (row)
                (void)Projectiles::Create(f, self, row->ProjectileID, Span(actions, std::min(n, 3)), c->CurrentSkillAngle + ShurikenOffset(i),
                                          c->CurrentSkillDistance, kShurikenOffset, EntityRef{});
            f.Events().TransformSoundEventByType(Sim::SoundType::Kunoichi_Skill_01_Shoot, self);
        }
        if (IsTriggered(Kunoichi::Q_ProjectileCount * 100 + 1, previous, current)) Exit(f, self);
    }
};

// The shuriken: a character hit cuts skill 1's cooldown; every end shows effect 284.
class Kunoichi_Shuriken final : public Projectiles::StraightProjectile {
public:
    void OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef other,
                         Sim::DestroyCause cause) const override {
        const EntityRef source = projectile.Source;
        // Ending on a wall or by running out of time gives no cut. Three shurikens that end on
        // characters cut the cooldown three times.
        if (cause == Sim::DestroyCause::Character) {
            if (Player* player = f.TryGet<Player>(source)) {
                CharacterSkill& slot = player->PilotSkill1;
                // Cooldown * CooldownTime turns the share into seconds left, and SetCooldownByTime
                // takes seconds. A share of 0.5 of 8 s is 4 s; with a cut of 1 s the slot is set
                // to 3 s.
                slot.SetCooldownByTime(slot.Cooldown * slot.CooldownTime - Kunoichi::Q_DecreaseCooldownSeconds);
                ShowEffect(f, kCooldownCut, source, FPVector2{}, FP::Zero, source);
            }
        }
        // Position and velocity are read before the base handler runs, as that handler may end the
        // projectile. The effect is turned along the flight direction.
        ShowEffect(f, kShurikenEnd, source, transform.Position, Utilities::GetAngle(projectile.Velocity), source);
        StraightProjectile::OnBeforeDestroy(f, projectile, transform, entity, other, cause);
    }
};

// Skill 2: one dash of the chain; the stack picks its row, time, effect and sound.
class Skill11802 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        OnUpdate(f, row, character, previous, current, 0);
    }

    // The shared body of the three dashes. The engine calls the override without a stack, and each
    // dash class passes its own number, 0, 1 or 2, which indexes the ByStack arrays and so must
    // stay in that range.
    virtual void OnUpdate(Frame& f, const ::SkillTableRow*, Character& character, std::int32_t previous, std::int32_t current,
                          std::int32_t stack) const {
        const EntityRef self = character.EntityRef;
        const FP rush = Kunoichi::W_RushTimeByStack[stack];
        const std::int32_t rushMs = Utilities::ToMilliseconds(rush);
        // Must stay ahead of the next lines: player is dereferenced there without a test and
        // relies on this check having turned away characters that have no Player.
        if (PlaysOnlyForAPlayer(f, character, rushMs + 100, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        // The row is found by stack and not through the skill now in the slot, because Begin moves
        // the slot on to the next dash while this one is still running.
        const ::SkillTableRow* row = StackRow(f, *player, stack, "Skill11802.OnUpdate");
        if (IsTriggered(0, previous, current)) Begin(f, row, character, *player, stack, rush);
        // Runs in the same tick as Begin, so she moves from the first tick on. With a rush of 0.2
        // s she dashes until 200 ms, stands locked until 300 ms and then leaves the skill.
        if (current < rushMs) Dash(f, row, self, rush);
        if (IsTriggered(rushMs, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                c->Velocity = FPVector2{};
                c->CurrentSkillPositionLock = true;
            }
        }
        if (IsTriggered(rushMs + 100, previous, current)) Exit(f, self);
    }

private:
    static void Begin(Frame& f, const ::SkillTableRow* row, Character& character, Player& player, std::int32_t stack, FP rush) {
        const EntityRef self = character.EntityRef;
        // Added by the first dash alone; later dashes find it and leave its time as it is. The
        // window therefore runs from the first dash and is not renewed.
        if (!IsBuffExists(f, character, BT::KunoichiSkill2_Stack))
            (void)AddBuff(f, character, BT::KunoichiSkill2_Stack, self, NullableFP(Kunoichi::W_SkillDurationTime), FP::Zero, -1, 0, 0);
        Character* c = f.TryGet<Character>(self);
        CharacterBuff* chain = nullptr;
        if (c && TryGetBuff(f, *c, BT::KunoichiSkill2_Stack, chain) && chain) {
            // Value counts the dashes begun and picks the next one: from 0 the first dash makes it
            // 1, the second 2, and the third would make it 3, which wraps to 0, the first dash
            // again.
            FP n = chain->Value + FP::One;
            if (n > FP(2)) n = FP::Zero;
            chain->Value = n;
            CharacterSkill& slot = Kunoichi::ChangePilotSkill2ByStack(f, player, n.AsInt());
            if (row) {
                // The slot already shows the next dash but waits the cooldown of the dash now
                // starting. Without a row the slot's skill changes and its cooldown stays
                // untouched.
                slot.CooldownTime = FP::FromRaw(row->Cooldown.RawFP);
                slot.Cooldown = FP::One;
            }
        }
        if ((c = f.TryGet<Character>(self)) == nullptr) return;
        player.UpperTargetAngle = c->CurrentSkillAngle;
        player.UpperTargetTime = rush;
        ShowEffect(f, Kunoichi::W_EffectTypeByStack[stack], EntityRef{}, FPVector2{}, c->CurrentSkillAngle, self);
        // Adds the stack to the first sound's number, so the sounds of the three dashes must stay
        // consecutive in SoundType and in dash order.
        f.Events().TransformSoundEventByType(static_cast<Sim::SoundType>(static_cast<std::int32_t>(Sim::SoundType::Kunoichi_Skill_02_Shoot1) + stack),
                                             self);
    }

    // One tick of the dash: the velocity that covers exactly DistanceMax, and on odd frames the
    // hits of the square around her, each character once per dash.
    static void Dash(Frame& f, const ::SkillTableRow* row, EntityRef self, FP rush) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        const FP distance = FP::FromRaw(row->DistanceMax.RawFP);
        // A distance of 6 in 0.25 s gives a speed of 24. A rush of zero would divide by zero, so
        // the speed is then zero. The correction after it must run before speed goes into
        // Velocity.
        FP speed = rush != FP::Zero ? distance / rush : FP::Zero;
        Utilities::TryCorrectMoveSpeedError(f, c, distance, speed);
        c->Velocity = Utilities::GetUp(c->CurrentSkillAngle) * speed;
        // The return for even frames stands after the velocity is set: she moves on every tick of
        // the dash, while the overlap query and its hits cost time on every second frame only.
        if (f.Number() % 2 == 0) return;
        const Transform2D* t = f.TryGet<Transform2D>(self);
        if (!t) return;
        const FP half = FP::FromRaw(row->MarkerSize.RawFP) / FP(2);
        const std::vector<lockstep::Hit2D> hits =
            Utilities::SkillOverlapShape(f, t->Position, c->CurrentSkillAngle, lockstep::Shape2D::Box(FPVector2{half, half}), Projectiles::kHittableLayerMask, kSkillQuery);
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Kunoichi", f, row, *c, 0, actions);
        for (const lockstep::Hit2D& hit : hits) {
            const EntityRef e = hit.Entity;
            Character* me = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!me || e == self || !target || !IsCollidable(f, *target, me)) continue;
            lockstep::HeapList<EntityRef> affected;
            // The list of those already hit is created at the first candidate that passes the
            // checks. It lives on her Character and not in this call, so it carries over from tick
            // to tick and keeps a target she passes through from being hit again.
            if (!f.TryResolveList(me->FireAffectedEntities(), affected)) {
                me->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
                affected = f.ResolveList(me->FireAffectedEntities());
            }
            if (affected.Contains(e)) continue;
            // Recorded before the actions run, since these may change components and lists. It
            // also happens when the event has no actions, so the slash effect still shows once per
            // target.
            affected.Add(e);
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            if (const Transform2D* at = f.TryGet<Transform2D>(e)) ShowEffect(f, kSlashHit, EntityRef{}, at->Position, FP::Zero, EntityRef{});
        }
    }
};

// The second dash.
class Skill11882 final : public Skill11802 {
public:
    using Skill11802::OnUpdate;
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        Skill11802::OnUpdate(f, row, character, previous, current, 1);
    }
};

// The third dash: its end closes the chain.
class Skill11892 final : public Skill11802 {
public:
    using Skill11802::OnUpdate;
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        Skill11802::OnUpdate(f, row, character, previous, current, 2);
    }
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        const EntityRef self = character.EntityRef;
        CharacterBuff* chain = nullptr;
        if (!f.Has<Player>(self) || !TryGetBuff(f, character, BT::KunoichiSkill2_Stack, chain) || !chain) return;
        // Has to be set before RemoveBuff: the removal leads to Buff11801.OnDestroy, which reads
        // this mark and then leaves the slot as Begin set it, with the first dash on the third
        // dash's cooldown.
        chain->SubValue = 1;
        RemoveBuff(f, character, BT::KunoichiSkill2_Stack, self);
    }
};

// The numbers tie the classes to the buff and skill ids found in the tables and in
// W_SkillIdByStack, so a change on one side must be made on the other too.
RK_REGISTER_BUFF(Buff11800, 11800);
RK_REGISTER_BUFF(Buff11801, 11801);
RK_REGISTER_SKILL(Skill11801, 11801);
RK_REGISTER_SKILL(Skill11802, 11802);
RK_REGISTER_SKILL(Skill11882, 11882);
RK_REGISTER_SKILL(Skill11892, 11892);
RK_REGISTER_PROJECTILE(Kunoichi_Shuriken, Sim::ProjectileType::KunoichiShuriken);

}  // namespace Sim
