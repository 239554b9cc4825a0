// Pilot 117: faster in bushes (buff 11700), the chained sickle that hooks a target and turns
// skill 1 into the pull (skills 11701 and 11781, projectile kind 11701, the chain sub-object
// 11701), and the bundle of caltrops (skill 11702; the installation-curve kind spreads the seven
// caltrops, sub-object 11702).
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/EffectUtilities.h"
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
using Ninja = Pilots::Ninja;

// The caltrops are spread by the installation-curve kind with its own copy of the tuning.
static_assert(Ninja::TrapActiveRangeSmall == Projectiles::InstallationCurveProjectile::TrapActiveRangeSmall);
// Changing one of these numbers in only one of the two classes stops the build here, so both
// copies have to be edited together.
static_assert(Ninja::TrapActiveRangeBig == Projectiles::InstallationCurveProjectile::TrapActiveRangeBig);
static_assert(Ninja::TrapDisposalRange == Projectiles::InstallationCurveProjectile::TrapDisposalRange);
static_assert(Ninja::TrapDisposalOffset == Projectiles::InstallationCurveProjectile::TrapDisposalOffset);

namespace {

// These are effect types for ShowEffect; their numbers are separate from the skill and sub-object
// ids.
constexpr std::int32_t kSickleEnd = 256, kChainBreak = 258, kChainDelete = 259, kPullActive = 260;
constexpr std::int32_t kCaltropEnd = 262, kCaltropActive = 263, kSlashHit = 124;
// Both throws use this time. Skill 1 replaces it with the sickle's flight time at 150 ms, while
// skill 2 keeps it.
constexpr FP kThrowUpperTime = FP::FromRaw(19650);  // about 0.2998 s
constexpr FP kPullUpperTime = FP::FromRaw(13100);   // about 0.1999 s
// The caltrop bundle starts at this offset too, so changing it moves both projectiles.
constexpr FP kSickleOffset = FP::_0_5;



// The return value is the number of filled entries in out. Callers pass on only that many, and
// index chooses the event row of the skill.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Ninja", f, row, character, index, out);
}

// With keep left at false the effect gets the plain settings; only the two effects for a chain
// that stops holding pass true.
void ShowEffect(Frame& f, std::int32_t type, EntityRef target, FPVector2 at, FP rotation, EntityRef source, bool keep = false) {
    Utilities::CreateEffect(f, type, target, at, rotation, FP::Zero, source, false, keep);
}

// The character is looked up afresh from the entity, so callers need no valid pointer, and an
// entity without a Character is left alone.
void Exit(Frame& f, EntityRef self) {
    if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
}

// The first chain of this Ninja among the sub-objects with a transform, in the store's order
// (one already destroyed in this tick is gone).
bool TryGetMyKusarigama(Frame& f, EntityRef ninja, EntityRef& chain) {
    // The result is cleared first, so after a failed search the caller can still test
    // chain.IsValid(), as Pull does.
    chain = EntityRef{};
    f.FilterWithoutCulling<SubObject, Transform2D>().Each([&](EntityRef e, SubObject* s, Transform2D*) {
        // A destroyed entity can still turn up in the filter during the same tick, hence the
        // pending test. Once chain is valid, later matches are skipped, so the first one wins.
        if (!chain.IsValid() && s->Type == Sim::SubObjectType::NinjaSkill1_Kusarigama && s->Source == ninja && !f.IsDestroyPending(e)) chain = e;
    });
    return chain.IsValid();
}

// The chain's clean-up: skill 1 is the throw again on its full cooldown, nothing aimed at.
void ChainBeforeDestroy(Frame& f, EntityRef chain, Player& player) {
    // The position is read while the chain still exists, because the caller destroys it right
    // after this function. Without a transform the sound plays at the origin.
    const FPVector2 at = f.TryGet<Transform2D>(chain) ? f.TryGet<Transform2D>(chain)->Position : FPVector2{};
    const EntityRef self = player.EntityRef;
    // The switch runs before the cooldown is written, so CooldownTime below is read from the slot
    // after its id has changed. The player is then looked up again instead of reusing the
    // reference.
    Ninja::OnNinjaSkillSwitch(f, player, 0);
    if (Player* p = f.TryGet<Player>(self)) {
        p->PilotSkill1.SetCooldownByTime(p->PilotSkill1.CooldownTime);
        // This undoes the pivot that Hook set on the slot; otherwise the throw would keep aiming
        // around the former target.
        p->PilotSkill1.AimingPivotEntity = EntityRef{};
        p->PilotSkill1.IsAimingLock = false;
    }
    f.Events().PositionSoundEventByType(Sim::SoundType::Ninja_Skill_01_Chain_Disappear, self, NullableFPVector2(at));
}

}  // namespace

namespace Pilots {

// The definition has to stay in this file. Defaulted inside the class, it would give Pilots.cpp no
// reason to pull in this object file, and a linker taking it from a static library could drop the
// registrations at the end.
Ninja::~Ninja() = default;

// Hook passes 1; the chain's clean-up and the end of the pull pass 0. Passing the same status
// twice is harmless to the buff, whose SubValue is simply written again.
void Ninja::OnNinjaSkillSwitch(Frame& f, Player& player, std::int32_t status) {
    Character* character = f.TryGet<Character>(player.EntityRef);
    CharacterBuff* state = nullptr;
    // Without the state buff the slot keeps its present id, so a hook would not offer the pull.
    // Buff11700 is what keeps that buff in place.
    if (!character || !TryGetBuff(f, *character, BT::NinjaSkill1_State, state) || !state) return;
    state->SubValue = status;
    if (status == 1) SetID(f, player.PilotSkill1, SkillId_Pull);
    if (status == 0) SetID(f, player.PilotSkill1, SkillId_Throw);
}

}  // namespace Pilots

// The passive: the skill-1 state entry exists from the first update on; the bush display.
class Buff11700 final : public Buff {
public:
    // The state entry is checked on each update and not just once, so it comes back if something
    // removes it.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const Sight* sight = f.TryGet<Sight>(self);
        const Player* player = f.TryGet<Player>(self);
        // The display needs a positive BushIndex and a player in the Normal state; a missing Sight
        // or Player counts as not shown.
        const bool shown = sight && sight->BushIndex > 0 && player && player->BattleData.State == Sim::PlayerBattleState::Normal;
        buff.UseCommonEffect = shown;
        buff.IsActiveEffectDisplay = shown;
        // Adding may move the list: the entry is not touched afterwards.
        if (!IsBuffExists(f, character, BT::NinjaSkill1_State))
            (void)AddBuff(f, character, BT::NinjaSkill1_State, self, NullableFP(), FP::Zero, -1, 0, 0);
    }
};

// Skill 1, the throw: the sickle at 150 ms; the sickle's end ends the skill.
class Skill11701 : public Skill {
public:
    // This skill has no end mark of its own: after the throw it lasts until the sickle's
    // OnBeforeDestroy calls Exit. The marks are tested one after the other, so a step that spans
    // both turns the body first and then throws.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kThrowUpperTime;
            }
            character.CurrentSkillPositionLock = true;
        }
        if (!IsTriggered(150, previous, current)) return;
        EntityRef old;
        // A leftover chain must go before the new throw, because TryGetMyKusarigama returns just
        // one and could pick the old one. Destroy is called directly, so ChainBeforeDestroy does
        // not run and sets no cooldown here.
        if (TryGetMyKusarigama(f, self, old)) f.Destroy(old);
        // From here on the freshly looked-up character is used instead of the parameter, since the
        // frame has been changed by the Destroy.
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        Actions actions{};
        const std::int32_t n = EventActions(f, row, *c, 0, actions);
        // The count is capped at the three actions that Hook later copies out: with five event
        // actions, the first three travel with the sickle. A missing row gives no sickle and takes
        // the early exit below.
        Projectile* sickle = row ? Projectiles::Create(f, self, row->ProjectileID, Span(actions, std::min(n, 3)), c->CurrentSkillAngle,
                                                       c->CurrentSkillDistance, kSickleOffset, EntityRef{})
                                 : nullptr;
        // Without a sickle nothing would end the skill: it ends now.
        if (!sickle) {
            Exit(f, self);
            return;
        }
        // The time is copied out before further frame access, so the sickle pointer is not needed
        // again. It makes the upper body hold the aim for the whole flight.
        const FP flight = sickle->Time;
        if (Player* player = f.TryGet<Player>(self)) {
            player->UpperTargetAngle = f.TryGet<Character>(self)->CurrentSkillAngle;
            player->UpperTargetTime = flight;
        }
        f.Events().TransformSoundEventByType(Sim::SoundType::Ninja_Skill_01_Shoot, self);
    }
};

// The sickle: straight flight; a hooked character gets the sickle's actions and a chain.
class Ninja_Kusarigama final : public Projectiles::StraightProjectile {
public:
    // The contact paths below call this themselves, with their own cause, before they destroy the
    // sickle.
    void OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D&, EntityRef, EntityRef, Sim::DestroyCause cause) const override {
        const EntityRef source = projectile.Source;
        const FP angle = Utilities::GetAngle(projectile.Velocity);
        // The sickle's end ends whatever skill the Ninja plays.
        if (f.Has<Character>(source) && f.Has<Player>(source)) Exit(f, source);
        // Only a flight that runs out shows this effect; a sickle that strikes something shows the
        // hit effects of its table row instead.
        if (cause == Sim::DestroyCause::TimeOut) ShowEffect(f, kSickleEnd, source, FPVector2{}, angle, source);
    }

    // Contacts are sorted into static geometry, characters, trains and bullet sponges. Anything
    // else is ignored and the sickle flies on.
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const EntityRef entity = info.Entity;
        const EntityRef other = info.Other;
        Transform2D* transform = f.TryGet<Transform2D>(entity);
        const auto& table = Tables::Projectile();
        const ::ProjectileTableRow* row = table ? (*table)[projectile.ID] : nullptr;
        if (!transform || !row) return;
        const auto penetrate = static_cast<Sim::PenetrateType>(row->PenetrateType);
        // This default stands for static geometry; the other branches either overwrite it or
        // return.
        Sim::DestroyCause cause = Sim::DestroyCause::StaticObject;
        if (info.IsStatic) {
            if (penetrate == Sim::PenetrateType::All) return;
        } else if (Character* target = f.TryGet<Character>(other)) {
            // Hook decides by itself whether the sickle ends, so the shared ending below must not
            // run as well.
            Hook(f, projectile, *row, entity, other, *target);
            return;
        } else if (f.Has<Train>(other)) {
            const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(other);
            // A train stops the sickle only when its penetration is None and the collider is on
            // layer 11, whereas a bullet sponge stops it for every type except All.
            if (penetrate != Sim::PenetrateType::None || !collider || collider->Layer != 11) return;
            cause = Sim::DestroyCause::Train;
        } else {
            if (!f.Has<BulletSponge>(other) || penetrate == Sim::PenetrateType::All) return;
            cause = Sim::DestroyCause::TutorialDoor;
        }
        OnBeforeDestroy(f, projectile, *transform, entity, other, cause);
        // Ending the skill may have changed the frame, so the transform is looked up again before
        // its position is used.
        if ((transform = f.TryGet<Transform2D>(entity)) == nullptr) return;
        const FPVector2 at = transform->Position;
        Utilities::CreateEffect(f, row->ExtraHitEffect, other, at, FP::Zero, FP::Zero, EntityRef{}, false);
        Utilities::CreateEffect(f, row->HitEffect, other, at, FP::Zero, FP::Zero, EntityRef{}, false);
        f.Destroy(entity);
    }

private:
    // The order is: end the skill if the sickle stops, apply the actions, create the chain, turn
    // the slot into the pull, then destroy the sickle.
    void Hook(Frame& f, Projectile& projectile, const ::ProjectileTableRow& row, EntityRef entity, EntityRef other, Character& target) const {
        const EntityRef source = projectile.Source;
        const auto penetrate = static_cast<Sim::PenetrateType>(row.PenetrateType);
        // The Ninja and characters that IsCollidable rejects are passed over without using up a
        // hit.
        if (other == source || !IsCollidable(f, target, f.TryGet<Character>(source))) return;
        if (!TryHitTarget(projectile, penetrate, other)) return;
        // The actions are copied by value because they are used twice, for the target and for the
        // chain, after calls that may change the projectile store.
        const std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        const bool stops = penetrate == Sim::PenetrateType::None;
        if (stops) {
            Transform2D* transform = f.TryGet<Transform2D>(entity);
            // A sickle that penetrates skips this, so the throw skill goes on until its flight
            // ends.
            if (transform) OnBeforeDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::Character);
        }
        if (Character* hooked = f.TryGet<Character>(other)) Projectiles::ProcessSkillActions(f, *hooked, source, actions);
        const Transform2D* transform = f.TryGet<Transform2D>(entity);
        const FPVector2 at = transform ? transform->Position : FPVector2{};
        // SubEntityRef1 is the link to the target: the chain's OnUpdate follows it and Pull takes
        // its victim from it. The chain starts at the sickle and moves onto the target in its
        // first holding update.
        if (SubObject* chain = SubObjects::Create(f, source, actions, Sim::SubObjectType::NinjaSkill1_Kusarigama, at, FP::Zero, FP::Zero))
            chain->SubEntityRef1 = other;
        if (Player* player = f.TryGet<Player>(source)) {
            Ninja::OnNinjaSkillSwitch(f, *player, 1);
            // The slot is written only after a new lookup, and after the switch, so the pivot and
            // the wait land on the slot that now holds the pull.
            if ((player = f.TryGet<Player>(source)) != nullptr) {
                player->PilotSkill1.AimingPivotEntity = other;
                // With a 0.5 s wait and a 3.5 s hook, about 3 s remain in which the pull can be
                // started.
                player->PilotSkill1.SetCooldownByTime(Ninja::Q_PullReadyTime);
            }
        }
        f.Events().PlayerActionEvent(source, Sim::PlayerActionType::NinjaSkill1HitSuccess);
        if (const Transform2D* targetAt = f.TryGet<Transform2D>(other)) {
            Utilities::CreateEffect(f, row.ExtraHitEffect, other, targetAt->Position, FP::Zero, FP::Zero, EntityRef{}, false);
            Utilities::CreateEffect(f, row.HitEffect, other, targetAt->Position, FP::Zero, FP::Zero, EntityRef{}, false);
        }
        if (stops) f.Destroy(entity);
    }
};

// The chain: follows the hooked target while the hook holds; otherwise it breaks.
class SubObjects11701 final : public SubObjects {
public:
    // The base version runs first so that it cannot overwrite the life time set here.
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Ninja::Q_HookTime;
    }

    // Each update ends in one of three ways: a silent clean-up when either side is no longer fit,
    // following the target, or an effect and then the clean-up when the hold is lost.
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        // Running out does not destroy the chain here; the window test below decides, because a
        // running pull may outlast it.
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - f.DeltaTime();
        const EntityRef ninja = subObject.Source;
        const EntityRef target = subObject.SubEntityRef1;
        const Player* ninjaPlayer = f.TryGet<Player>(ninja);
        const bool ready = ninjaPlayer && ninjaPlayer->BattleData.State == Sim::PlayerBattleState::Normal;
        const Character* hooked = f.TryGet<Character>(target);
        if (!hooked || hooked->IsDead) return CleanUp(f, entity, ninja);
        const bool object = hooked->Type == Sim::CharacterType::Object;
        const bool npc = f.Has<NPC>(target);
        const Player* hookedPlayer = f.TryGet<Player>(target);
        if (!object && !npc && !hookedPlayer) return CleanUp(f, entity, ninja);
        // The check above guarantees a Player for a target that is neither object nor NPC, which
        // is what makes this dereference valid. Keep that order.
        const bool downed = !object && !npc && hookedPlayer->BattleData.State == Sim::PlayerBattleState::PreKnockdown;
        if (!ready || downed) return CleanUp(f, entity, ninja);
        const Transform2D* from = f.TryGet<Transform2D>(ninja);
        const Transform2D* to = f.TryGet<Transform2D>(target);
        if (!from || !to) return CleanUp(f, entity, ninja);
        const FPVector2 ninjaAt = from->Position, targetAt = to->Position;
        const FP distance = FPVector2::Distance(ninjaAt, targetAt);
        // Any one of these four buffs on the target breaks the hold at once, even in range and
        // with time left.
        const bool untouchable = IsBuffExists(f, *hooked, BT::ReaperWraithForm) || IsBuffExists(f, *hooked, BT::Invincible) ||
                                 IsBuffExists(f, *hooked, BT::KunoichiPassiveActive) || IsBuffExists(f, *hooked, BT::MummyPassiveCharging);
        // Pull sets SubValue to 1, which keeps the chain past its life time. A pull started 3.4 s
        // after the hook runs until 3.6 s, although the window closes at 3.5 s.
        const bool window = subObject.LifeTime > FP::Zero || subObject.SubValue == FP::One;
        // A distance of exactly 17 still holds; only more than that breaks the chain.
        if (!untouchable && distance <= Ninja::Q_MaximumRange && window) {
            transform.Position = targetAt;
            f.MarkMoved(entity);
            return;
        }
        const FP angle = Utilities::GetAngle(targetAt - ninjaAt);
        // Distance is tested first, so a target that is both too far and untouchable gets the
        // break effect at the Ninja. Otherwise the effect sits halfway: for (0, 0) and (10, 0) it
        // appears at (5, 0).
        if (distance > Ninja::Q_MaximumRange) ShowEffect(f, kChainBreak, entity, ninjaAt, angle, ninja, true);
        else ShowEffect(f, kChainDelete, entity, (ninjaAt + targetAt) / FP(2), angle, ninja, true);
        CleanUp(f, entity, ninja);
    }

private:
    // The clean-up runs with the Ninja's player; without one the chain is only destroyed.
    static void CleanUp(Frame& f, EntityRef chain, EntityRef ninja) {
        if (Player* player = f.TryGet<Player>(ninja)) ChainBeforeDestroy(f, chain, *player);
        f.Destroy(chain);
    }
};

// The pull: the row's two events on the hooked target at 0 ms, the end at 200 ms.
class Skill11781 final : public Skill {
public:
    // The clock only starts and ends the pull; restoring the slot is left to OnExit, so an early
    // exit restores it too.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) Pull(f, row, character);
        if (IsTriggered(200, previous, current)) Exit(f, self);
    }

    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        const EntityRef self = character.EntityRef;
        EntityRef chain;
        if (TryGetMyKusarigama(f, self, chain)) {
            // The event is sent only while a chain is still there, so a pull whose chain already
            // broke does not report an end.
            f.Events().PlayerActionEvent(self, Sim::PlayerActionType::NinjaSkill1PullEndFromPull);
            f.Destroy(chain);
        }
        if (Player* player = f.TryGet<Player>(self)) Ninja::OnNinjaSkillSwitch(f, *player, 0);
    }

private:
    static void Pull(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        if (Player* player = f.TryGet<Player>(self)) {
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kPullUpperTime;
        }
        EntityRef chain;
        const EntityRef target = TryGetMyKusarigama(f, self, chain) ? f.TryGet<SubObject>(chain)->SubEntityRef1 : EntityRef{};
        // When the search fails, chain is invalid and target is empty. Leaving at once runs no
        // actions on anybody and lets OnExit put the throw back.
        if (!chain.IsValid() || !f.Has<Character>(target) || !f.Has<Transform2D>(target)) {
            Exit(f, self);
            return;
        }
        // Both event rows run on the same target. The Ninja and the target are looked up in each
        // round, since the first row's actions may remove either; a lost target or an empty row is
        // skipped.
        for (std::size_t index = 0; index < 2; ++index) {
            const Character* c = f.TryGet<Character>(self);
            if (!c) return;
            Actions actions{};
            const std::int32_t n = EventActions(f, row, *c, index, actions);
            if (Character* hooked = f.TryGet<Character>(target); hooked && n > 0) SkillScripts::ProcessSkillActions(f, *hooked, self, Span(actions, n));
        }
        EntityRef chainSource;
        if (SubObject* s = f.TryGet<SubObject>(chain)) {
            // This marks the chain as pulling, which its own OnUpdate reads to ignore the expired
            // window.
            s->SubValue = FP::One;
            chainSource = s->Source;
        }
        ShowEffect(f, kPullActive, target, FPVector2{}, FP::Zero, chainSource);
        f.Events().TransformSoundEventByType(Sim::SoundType::Ninja_Skill_01_Pull, self);
        if (Player* player = f.TryGet<Player>(self)) player->PilotSkill1.AimingPivotEntity = EntityRef{};
        if (Character* hooked = f.TryGet<Character>(target)) {
            CharacterBuff* jump = nullptr;
            // This comes after the loop so that a knockback added by the two rows is covered.
            // SubTime takes the entry's full Time, for example 0.2 for 0.2, or zero when it has
            // none.
            if (TryGetBuff(f, *hooked, BT::JumpKnockback, jump) && jump) jump->SubTime = jump->Time.HasValue() ? jump->Time.Value : FP::Zero;
        }
    }
};

// Skill 2: the bundle of caltrops at 0 ms, the end at 300 ms.
class Skill11702 final : public Skill {
public:
    // Unlike the throw of skill 1, this skill ends on its own clock, so a missing row or a failed
    // Create still reaches the exit at 300 ms.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kThrowUpperTime;
            }
            Actions actions{};
            const std::int32_t n = EventActions(f, row, character, 0, actions);
            const FP angle = character.CurrentSkillAngle, distance = character.CurrentSkillDistance;
            if (row) {
                if (Projectile* bundle = Projectiles::Create(f, self, row->ProjectileID, Span(actions, std::min(n, 3)), angle, distance, kSickleOffset,
                                                             EntityRef{}))
                    bundle->ExtraType = Sim::ExtraType::Ninja_Caltrop;
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Ninja_Skill_02_Casting, self);
        }
        if (IsTriggered(300, previous, current)) Exit(f, self);
    }
};

// A caltrop: the ring ones fly out while it sets up; armed, the first enemy on it takes the
// actions and it vanishes; a wall ends it; its life is TrapLifeTime.
class SubObjects11702 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        // The life time starts with the set-up, so of the 2.5 s about 2.35 s are left for the
        // armed state.
        subObject.LifeTime = Ninja::TrapLifeTime;
        // The collider stays off until OnUpdate arms the caltrop, so nobody is hit while it flies
        // out.
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(subObject.EntityRef)) collider->Disabled = true;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        const FP dt = f.DeltaTime();
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
        // SubValue is the state: 0 while setting up, 1 once armed. SubTime counts only the first
        // state.
        if (subObject.SubValue == FP::Zero) {
            subObject.SubTime = subObject.SubTime + dt;
            // A caltrop without a centre reference stays where it was created and just waits out
            // the set-up time.
            if (subObject.SubEntityRef1.IsValid()) {
                // A ring caltrop whose centre is gone does nothing more in this tick.
                const Transform2D* centre = f.TryGet<Transform2D>(subObject.SubEntityRef1);
                if (!centre) return;
                const FPVector2 c = centre->Position;
                // The direction is taken from the present offset, so a ring caltrop has to start
                // away from its centre; at the same point there would be no direction to fly in.
                const FPVector2 direction = (transform.Position - c).Normalized();
                // SubSize is the ring's final radius. A radius of 4 over about 0.15 s gives
                // roughly 26.7 units per second.
                const FP speed = subObject.SubSize / Ninja::TrapSetupTime;
                FPVector2 next = transform.Position + direction * (speed * dt);
                // The speed ignores the starting offset, so a caltrop that begins 0.2 out would
                // get to about 4.2; this puts it back on the ring at 4.
                if (FPVector2::Distance(next, c) > subObject.SubSize) next = c + direction * subObject.SubSize;
                transform.Position = next;
                f.MarkMoved(entity);
            }
            if (subObject.SubTime >= Ninja::TrapSetupTime) {
                subObject.SubTime = FP::Zero;
                // The state and the collider change together: OnTriggerEnter2D rejects contacts
                // until SubValue is 1, and no contacts arise while the collider is off.
                subObject.SubValue = FP::One;
                if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) {
                    collider->Disabled = false;
                    collider->IsTrigger = true;
                }
            }
        }
        if (subObject.LifeTime <= FP::Zero) Vanish(f, entity, subObject.Source, transform.Position);
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const override {
        const EntityRef entity = subObject.EntityRef;
        // Armed only; one that ended earlier in this tick hits no one else.
        if (subObject.SubValue != FP::One || f.IsDestroyPending(entity)) return;
        const EntityRef source = subObject.Source;
        // Obstacles are handled before characters, and a caltrop touching one ends without
        // applying its actions.
        if (Utilities::CheckObstaclesFromTriggerInfo(info)) {
            if (const Transform2D* t = f.TryGet<Transform2D>(entity)) Vanish(f, entity, source, t->Position);
            else f.Destroy(entity);
            return;
        }
        Character* target = f.TryGet<Character>(info.Other);
        const Character* ninja = f.TryGet<Character>(source);
        // The team test needs the Ninja's Character; while that is missing the caltrop hurts
        // nobody and just lives out its time.
        if (!target || info.Other == source || !ninja || !IsEnemyTeam(*ninja, target->Team)) return;
        // The copy keeps the actions valid while ProcessSkillActions changes the frame.
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        const EntityRef other = info.Other;
        SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
        if (const Transform2D* at = f.TryGet<Transform2D>(other)) {
            ShowEffect(f, kSlashHit, EntityRef{}, at->Position, FP::Zero, EntityRef{});
            ShowEffect(f, kCaltropActive, other, at->Position, FP::Zero, source);
        }
        // A caltrop that hits is destroyed directly and not through Vanish, so the disappearing
        // effect and sound are left out.
        f.Destroy(entity);
    }

private:
    // This is the ending for an expired caltrop or one at an obstacle; the effect is made before
    // Destroy because it refers to the entity.
    static void Vanish(Frame& f, EntityRef entity, EntityRef source, FPVector2 at) {
        ShowEffect(f, kCaltropEnd, entity, at, FP::Zero, EntityRef{});
        f.Events().PlayerDelayedPositionSoundEvent(source, Sim::PlayerDelayedPositionSoundType::NinjaSkill2CaltropDisappear, FP::Zero, at);
        f.Destroy(entity);
    }
};

RK_REGISTER_BUFF(Buff11700, 11700);
// The ids for the throw and the pull must match SkillId_Throw and SkillId_Pull, because SetID puts
// those constants into the slot.
RK_REGISTER_SKILL(Skill11701, 11701);
RK_REGISTER_SKILL(Skill11702, 11702);
RK_REGISTER_SKILL(Skill11781, 11781);
RK_REGISTER_PROJECTILE(Ninja_Kusarigama, Sim::ProjectileType::NinjaKusarigama);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11701);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11702);

}  // namespace Sim
