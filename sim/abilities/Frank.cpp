// Pilot 102: the heal-kit passive (ready buff 10200, charging buff 10201), the two-stage strike
// in front of him (skill 10201) and the steerable charge (skill 10202). The scripts and the
// charging buff register from this file, which the pilot table links through the class's hook.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/ConfigTable.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

namespace {

// Layers 8, 16, 21 and 23 (the hittable bodies), kinematic and dynamic bodies only.
constexpr std::int32_t kBodyQuery = 6;
constexpr FP kStrikeUpperTime = FP::FromRaw(57640);  // about 0.8795 s
constexpr FP kRampTime = FP::FromRaw(117954);        // about 1.7998 s: the speed-up's ramp
constexpr FP kSlideSpeed = FP::FromRaw(314544);      // about 4.7996 units a second
constexpr FP kChargeCooldown = FP::_0_5;             // a second press is possible after it
constexpr std::int32_t kPassiveEffectType = 16;      // the ready buff's aura after a recharge
constexpr std::int32_t kStrikeHitEffect = 118;
constexpr std::int32_t kChargeHitEffect = 126;

// The actions of the row's event row at index; none, with one set-up error line per skill and
// index, when the row, its Event entry or the event row is missing.
std::vector<SkillAction> EventActions(const ::SkillTableRow* row, std::size_t index, const Character& character) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // The size test comes first so that a short list is never indexed past its end. A null entry
    // inside the list counts as missing too.
    if (index < events.size() && events[index])
        return GetSkillActions(character, events[index], character.CurrentSkillID, character.CurrentSkillLevel, character.CurrentSkillType);
    // The id in the error key comes from the row when there is one, otherwise from the skill the
    // character is playing, so a missing row still gives a usable key.
    const std::int32_t skill = row ? row->SkillID : character.CurrentSkillID;
    Diagnostics::LogErrorOnce(fmt::format("Frank.Skill{}.Event{}", skill, index),
                              fmt::format("[Frank] skill {} has no event row at Event[{}]: the step is skipped", skill, index));
    // An empty list is the signal to skip: the callers test for it before they look for targets,
    // so a missing event row means no hit at all.
    return {};
}

// The characters an overlap finds that Frank may hit, in hit order (Frank himself excluded).
std::vector<EntityRef> CollidableHits(Frame& f, EntityRef frank, FPVector2 at, FP rotation, const lockstep::Shape2D& shape) {
    // The targets are gathered completely before anyone is struck. The callers then walk this
    // copy, so actions that change the frame cannot disturb the overlap results.
    std::vector<EntityRef> out;
    const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, at, rotation, shape, Projectiles::kHittableLayerMask, kBodyQuery);
    const Character* self = f.TryGet<Character>(frank);
    HitCollectionExtension::For<Character, lockstep::Transform2D>(f, hits, frank, [&](EntityRef e, Character* c, lockstep::Transform2D*) {
        if (IsCollidable(f, *c, self)) out.push_back(e);
    });
    return out;
}

// Applies the actions to each target from Frank, with the hit effect at the target.
void Strike(Frame& f, EntityRef frank, const std::vector<EntityRef>& targets, const std::vector<SkillAction>& actions, std::int32_t effect) {
    for (const EntityRef e : targets) {
        // Each target is looked up only when its turn comes, because the actions on an earlier one
        // may have changed the frame. One that is no longer a character is passed over.
        Character* target = f.TryGet<Character>(e);
        if (!target) continue;
        ProcessSkillActions(f, *target, frank, actions);
        // The position is read after the actions, so the effect appears where the target stands
        // once they have run. A target without a transform gets the actions but no effect.
        if (const auto* t = f.TryGet<lockstep::Transform2D>(e))
            Utilities::CreateEffect(f, effect, EntityRef{}, t->Position, FP::Zero, FP::Zero, EntityRef{}, false, false);
    }
}

// The turn rate of the charge, pi / FrankPi radians a second; 0 (no turning, one error line)
// when the key is missing or not above 0, which the match-start check refuses.
FP ChargeTurnRate() {
    const FP frankPi = Configs::Get("FrankPi");
    // The test must stay ahead of the division below. Zero here makes the steering step zero, so
    // the charge keeps running straight.
    if (frankPi <= FP::Zero) {
        Diagnostics::LogErrorOnce("Frank.FrankPi", "[Frank] Config \"FrankPi\" is not above 0: the charge does not turn");
        return FP::Zero;
    }
    // A larger FrankPi means a slower turn: 2 gives about 1.57 radians, or 90 degrees, a second,
    // and 4 gives 45 degrees.
    return FP::Pi / frankPi;
}

}  // namespace

// ---- the passive ----

void Pilots::Frank::OnHealed(Frame& f, Character& character, Player& player, Sim::HealCause cause) const {
    // Spends the ready buff when a heal kit is used: the entry becomes the charging buff, Frank is
    // cleansed, and the actions of the event row named by the entry run on him. Other kinds of
    // healing leave the passive alone, and so does a heal kit used while it is still charging,
    // since no ready buff is found then.
    if (cause != Sim::HealCause::HealKit) return;
    CharacterBuff* ready = nullptr;
    if (!TryGetBuff(f, character, BT::FrankPassiveReady, ready) || !ready) return;
    Utilities::RemoveEffectsByBuff(f, *ready);
    // The entry is rewritten in place rather than removed and added again. Its Value, the event
    // id, thus survives the charge, and Buff10201 can turn it back without setting that id again.
    ready->Type = BT::FrankPassiveCharging;
    ready->Time = NullableFP(player.PilotPassive.CooldownTime);
    // Everything needed later is copied out before Cleanse, which may change the buffs or the
    // character. After it neither ready nor character is used, and the character is looked up
    // again from frank.
    const std::int32_t eventId = ready->Value.AsInt();
    const Sim::SkillType skillType = ready->SkillType;
    const EntityRef frank = character.EntityRef;
    Cleanse(f, character);
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce(fmt::format("Frank.Passive.Event{}", eventId),
                                  fmt::format("[Frank.OnHealed] the ready buff names SkillEvent {}, which does not exist: no actions", eventId));
    } else if (Character* self = f.TryGet<Character>(frank)) {
        // The skill id 10200 and level 1 are given outright, because the character's current skill
        // fields may describe another skill he is using when he heals.
        const std::vector<SkillAction> actions = GetSkillActions(*self, eventRow, 10200, 1, skillType);
        ProcessSkillActions(f, *self, frank, actions);
    }
    f.Events().TransformSoundEventByType(Sim::SoundType::Frank_Skill_00_Shoot, frank);
}

// The charging buff turns back into the ready buff when it runs out.
class Buff10201 : public Buff {
public:
    // Clears the cooldown that OnHealed stored, so the entry waits for the next heal kit instead
    // of a timer. Setting cancel keeps the entry alive in its new type; without it the passive
    // would be lost after its first use.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        buff.Time = NullableFP();
        buff.SubTime = FP::Zero;
        buff.Type = BT::FrankPassiveReady;
        buff.SubValue = 0;
        const EntityRef frank = character.EntityRef;
        // When no effect is created, EffectId keeps its old value.
        if (const auto id = Utilities::CreateEffectsFromBuff(f, frank, frank, NullableFP(), kPassiveEffectType, 0))
            buff.EffectId = static_cast<std::int16_t>(*id);
        cancel = true;
        f.Events().TransformSoundEventByType(Sim::SoundType::Frank_Skill_00_Activate, frank);
    }
};
RK_REGISTER_BUFF(Buff10201, 10201);

// ---- skill 1: a circle at 300 ms, a long box at 450 ms ----

class Skill10201 : public Skill {
public:
    // Plays the strike as marks on the skill's clock: setup at 0 ms, circle at 300, box at 450,
    // exit at 780. Each mark has its own test rather than an else, and all of them use the angle
    // read at the top, so both hits point the same way within one update.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef frank = character.EntityRef;
        const FP angle = character.CurrentSkillAngle;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(frank)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kStrikeUpperTime;
            }
            character.CurrentSkillPositionLock = true;
            const FPVector2 at = Position(f, frank);
            Utilities::CreateEffect(f, 17, frank, at, angle, FP::Zero, frank, false, false);
            Utilities::CreateEffect(f, 18, frank, at, angle, FP::Zero, frank, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Frank_Skill_01_Casting, frank);
        }
        // A missing row gives size 0, but then EventActions returns nothing either, so no overlap
        // is made with that size.
        const FP size = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
        if (IsTriggered(300, previous, current)) {
            const std::vector<SkillAction> actions = EventActions(row, 0, character);
            if (!actions.empty()) {
                // The centre lies one radius ahead, so the circle starts at Frank and reaches two
                // radii forward. With a MarkerSize of 1.5 it covers 0 to 3 units in front of him.
                const FPVector2 at = Position(f, frank) + Utilities::GetUp(angle) * size;
                Strike(f, frank, CollidableHits(f, frank, at, angle, lockstep::Shape2D::Circle(size)), actions, kStrikeHitEffect);
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Frank_Skill_01_Shoot, frank);
        }
        if (IsTriggered(450, previous, current)) {
            // The circle's actions may have changed the frame in this same update, so the
            // character is fetched again instead of using the reference passed in.
            const std::vector<SkillAction> actions = EventActions(row, 1, *f.Get<Character>(frank));
            if (!actions.empty()) {
                // Centring the box half of DistanceMax ahead makes it a forward reach. With a
                // DistanceMax of 8 the centre is 4 units away and the box's second extent is 4.
                const FP half = (row ? FP::FromRaw(row->DistanceMax.RawFP) : FP::Zero) / FP(2);
                const FPVector2 at = Position(f, frank) + Utilities::GetUp(angle) * half;
                Strike(f, frank, CollidableHits(f, frank, at, angle, lockstep::Shape2D::Box(FPVector2{size, half})), actions, kStrikeHitEffect);
            }
            Utilities::CreateEffect(f, 19, frank, Position(f, frank), angle, FP::Zero, frank, false, false);
        }
        if (IsTriggered(780, previous, current))
            if (Character* self = f.TryGet<Character>(frank)) ExitSkill(f, *self, Sim::ExitSkillCause::None);
    }

private:
    static FPVector2 Position(Frame& f, EntityRef e) {
        const auto* t = f.TryGet<lockstep::Transform2D>(e);
        return t ? t->Position : FPVector2{};
    }
};
RK_REGISTER_SKILL(Skill10201, 10201);

// ---- skill 2: the charge ----

class Skill10202 : public Skill {
public:
    // Runs the charge in numbered steps whose order matters. The start may add buffs, a second
    // press or a contact may move the skill time forward, and the later steps read what the
    // earlier ones left. Without a Player there is no input and no slot, so the charge runs
    // straight and no cooldown is touched.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef frank = character.EntityRef;
        Player* player = f.TryGet<Player>(frank);
        CharacterSkill* slot = player ? &player->PilotSkill2 : nullptr;
        Sim::Input input;
        const bool hasInput = player != nullptr;
        if (player) input = GetInput(f, *player);
        // The step tests use this fixed copy. When a press or a contact raises CurrentSkillTime
        // during the call, the phase stays the same until the next update, while code that reads
        // the field directly sees the new time at once.
        const std::int32_t t = current;
        const std::int32_t moveMs = Utilities::ToMilliseconds(Pilots::Frank::WMoveTime);
        const std::int32_t endMs = Utilities::ToMilliseconds(Pilots::Frank::WEndTime);
        const FP dt = f.DeltaTime();
        // The character is taken again after every call that may change the frame.
        auto self = [&]() { return f.TryGet<Character>(frank); };

        // 1. The start.
        if (IsTriggered(0, previous, t)) {
            Character& c = *self();
            c.CurrentSkillPositionLock = true;
            // This buff has no time of its own and ends in OnExit. The speed-up below does have
            // one, the steering time, but OnExit removes it as well in case the charge ends early.
            AddBuff(f, c, BT::FrankSkill2_State, frank, NullableFP(), FP::Zero, -1, 0, 0);
            if (Character* c2 = self()) AddBuff(f, *c2, BT::MoveSpeedUp, frank, NullableFP(Pilots::Frank::WMoveTime), FP::Zero, -1, 0, 0);
            // Only a real aim turns him at the start. With the stick at rest he charges the way he
            // already faces.
            if (hasInput && input.FireMagnitude() > FP::Zero)
                if (auto* tr = f.TryGet<lockstep::Transform2D>(frank)) tr->Rotation = input.FireAngle();
            f.Events().PlayerActionEvent(frank, Sim::PlayerActionType::FrankSkill2Begin);
            if (slot) {
                // A short placeholder cooldown. The full one is charged later by the second press,
                // the first contact, the end of steering or a cancel. The aiming lock set next is
                // released in OnExit.
                slot->SetCooldownByTime(kChargeCooldown);
                slot->IsAimingLock = true;
            }
        }
        if (!self()) return;
        // 2. A second press skips ahead; water cancels (the rest of this call still runs).
        if (t > 0 && t < moveMs) {
            Character& c = *self();
            if (hasInput && slot && input.Fire() && input.FireState == Sim::FireState::PilotSkill2 && IsTotallyUsable(f, *slot, c)) {
                // The full cooldown counts from the start of the charge: with 12 s and a press at
                // 1 s, 11 s remain. This must come before the next line, which overwrites the
                // elapsed time it subtracts.
                slot->SetCooldownByTime(slot->CooldownTime - c.CurrentSkillTime);
                c.CurrentSkillTime = Pilots::Frank::WSkipTime;
            }
            // OtherCancel is the cause that OnCancel answers by stopping Frank and charging the
            // cooldown.
            if (c.InWater.Value) ExitSkill(f, c, Sim::ExitSkillCause::OtherCancel);
        }
        if (!self()) return;
        // 3. Steering, then the closing slide.
        if (t < moveMs) {
            Character& c = *self();
            auto* tr = f.TryGet<lockstep::Transform2D>(frank);
            FP rotation = tr ? tr->Rotation : FP::Zero;
            const FPVector2 move = hasInput ? input.MovementVector() : FPVector2{};
            // The multiplier is read before the ramp below writes its new value, so this update's
            // speed does not include that new value.
            const FP speed = c.MoveSpeed * GetMoveSpeedMultiplier(f, c);
            // Without steering input, or while rooted, the heading stays as it is, yet a velocity
            // along it is still set from the current speed.
            if (!hasInput || move.SqrMagnitude() == FP::Zero || IsBuffExists(f, c, BT::Root)) {
                c.Velocity = Utilities::GetUp(rotation) * speed;
            } else {
                // The last argument is this update's turn step. With FrankPi at 2 and an update of
                // 0.05 s it is about 0.079 radians, or 4.5 degrees.
                rotation = Utilities::GetNextAngle(rotation, Utilities::GetAngle(move), ChargeTurnRate() * dt);
                c.Velocity = Utilities::GetUp(rotation) * speed;
                if (tr) tr->Rotation = rotation;
            }
            CharacterBuff* speedUp = nullptr;
            // The lookup names Frank as the source, so a speed-up from someone else is left alone.
            // The value grows in a straight line: at 0.9 s it is about halfway between WSpeedMin
            // and WSpeedMax, and from about 1.8 s it stays at the maximum.
            if (TryGetBuff(f, c, BT::MoveSpeedUp, frank, speedUp) && speedUp)
                speedUp->Value = Pilots::Frank::WSpeedMin + (Pilots::Frank::WSpeedMax - Pilots::Frank::WSpeedMin) *
                                                                lockstep::FPMath::Clamp(c.CurrentSkillTime / kRampTime, FP::Zero, FP::One);
        } else if (t < endMs) {
            const auto* tr = f.TryGet<lockstep::Transform2D>(frank);
            // The slide takes no input and uses a fixed speed, so speed buffs do not change it. It
            // follows the last heading that steering left in the transform.
            self()->Velocity = Utilities::GetUp(tr ? tr->Rotation : FP::Zero) * kSlideSpeed;
        }
        // 4. Contacts: each new target once; the first before WSkipTime skips ahead.
        if (t < endMs) Contact(f, row, frank);
        Character* c = self();
        if (!c) return;
        player = f.TryGet<Player>(frank);
        slot = player ? &player->PilotSkill2 : nullptr;
        // 5. The end of the steering.
        if (IsTriggered(moveMs, previous, t)) {
            f.Events().PlayerActionEvent(frank, Sim::PlayerActionType::FrankSkill2Break);
            f.Events().TransformSoundEventByType(Sim::SoundType::Frank_Skill_02_End, frank);
            Utilities::CreateEffect(f, 21, frank, FPVector2{}, FP::Zero, FP::Zero, frank, false, false);
            // A cooldown still running here was charged by a press or a contact and must not be
            // charged twice. If it has reached zero, only the short one from the start was set.
            // This relies on the steering lasting longer than that half second.
            if (slot && slot->Cooldown <= FP::Zero) slot->SetCooldownByTime(slot->CooldownTime - c->CurrentSkillTime);
        }
        // 6. The end.
        if (IsTriggered(endMs + 100, previous, t)) {
            c->Velocity = FPVector2{};
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // After the base handling, an OtherCancel before WSkipTime stops Frank and charges the
    // cooldown less the time already spent, so 10 s cancelled at 1 s leaves 9. Other causes, and
    // cancels from WSkipTime on, leave velocity and slot as they are.
    void OnCancel(Frame& f, const ::SkillTableRow* row, Character& character, Sim::ExitSkillCause cause) const override {
        Skill::OnCancel(f, row, character, cause);
        if (cause != Sim::ExitSkillCause::OtherCancel || character.CurrentSkillTime >= Pilots::Frank::WSkipTime) return;
        character.Velocity = FPVector2{};
        if (Player* player = f.TryGet<Player>(character.EntityRef))
            player->PilotSkill2.SetCooldownByTime(player->PilotSkill2.CooldownTime - character.CurrentSkillTime);
    }

    // Undoes what the start set up: the aiming lock and both buffs Frank gave himself. The
    // character is fetched again between the removals because the first may change the frame.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        const EntityRef frank = character.EntityRef;
        if (Player* player = f.TryGet<Player>(frank)) player->PilotSkill2.IsAimingLock = false;
        RemoveBuff(f, character, BT::FrankSkill2_State, frank);
        if (Character* c = f.TryGet<Character>(frank)) RemoveBuff(f, *c, BT::MoveSpeedUp, frank);
    }

private:
    // Strikes the characters touching Frank and remembers them on the character, so a target that
    // stays in contact over many updates is hit only once. Without event actions it returns early,
    // and then a touch neither hits nor skips the charge ahead.
    static void Contact(Frame& f, const ::SkillTableRow* row, EntityRef frank) {
        Character* c = f.TryGet<Character>(frank);
        const auto* tr = f.TryGet<lockstep::Transform2D>(frank);
        if (!c || !tr) return;
        const std::vector<SkillAction> actions = EventActions(row, 0, *c);
        if (actions.empty()) return;
        const FP size = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
        const FPVector2 at = tr->Position + Utilities::GetUp(c->CurrentSkillAngle) * FP::_0_5;
        lockstep::HeapList<EntityRef> affected;
        // The list is made on the first contact check that finds none, with room for 8 entries,
        // and later updates find it again through the character.
        if (!f.TryResolveList(c->FireAffectedEntities(), affected)) {
            c->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
            affected = f.ResolveList(c->FireAffectedEntities());
        }
        bool hit = false;
        for (const EntityRef e : CollidableHits(f, frank, at, FP::Zero, lockstep::Shape2D::Circle(size))) {
            Character* self = f.TryGet<Character>(frank);
            // Both the character and the list are resolved again for each target, since the
            // previous target's actions may have changed the frame. If Frank is gone, the
            // remaining targets are skipped.
            if (!self || !f.TryResolveList(self->FireAffectedEntities(), affected) || affected.Contains(e)) continue;
            Character* target = f.TryGet<Character>(e);
            if (!target) continue;
            ProcessSkillActions(f, *target, frank, actions);
            // Recording the target is what keeps the next update from hitting it again, so it
            // belongs to each successful strike.
            if (Character* again = f.TryGet<Character>(frank); again && f.TryResolveList(again->FireAffectedEntities(), affected)) affected.Add(e);
            if (const auto* t = f.TryGet<lockstep::Transform2D>(e)) {
                Utilities::CreateEffect(f, kChargeHitEffect, EntityRef{}, t->Position, FP::Zero, FP::Zero, EntityRef{}, false, false);
                f.Events().PositionSoundEvent("Common/sfx_hit_rev01", NullableFPVector2(t->Position));
            }
            hit = true;
        }
        c = f.TryGet<Character>(frank);
        // Several targets touched in one update still charge the cooldown once, after the loop.
        // Moving the time to WSkipTime makes this test fail for later contacts, which therefore
        // hit without charging or skipping again. The cooldown must be worked out before the time
        // is overwritten.
        if (hit && c && c->CurrentSkillTime < Pilots::Frank::WSkipTime) {
            if (Player* player = f.TryGet<Player>(frank))
                player->PilotSkill2.SetCooldownByTime(player->PilotSkill2.CooldownTime - c->CurrentSkillTime);
            c->CurrentSkillTime = Pilots::Frank::WSkipTime;
        }
    }
};
RK_REGISTER_SKILL(Skill10202, 10202);

// ---- the match-start check: the charge divides by FrankPi ----

namespace {

// Looks through the match's players first, so a match without pilot 102 is never refused because
// of a key it does not use.
void CheckFrankPi(const RuntimeConfig& config, const Tables&, const lockstep::AssetDatabase&, std::vector<std::string>& errors) {
    bool plays = false;
    for (const RuntimeConfig::Player& p : config.Players) plays = plays || p.PilotType == Sim::PilotType::Frank;
    if (!plays) return;
    const auto& table = Tables::Config();
    const ::ConfigTableRow* row = table ? (*table)["FrankPi"] : nullptr;
    if (row && row->Value.RawFP <= 0)
        errors.push_back(fmt::format("Config key \"FrankPi\" is {} raw: pilot 102 turns at pi / FrankPi a second, so it must be above 0",
                                     row->Value.RawFP));
}

// The call runs during static initialisation. The comma expression exists only to give it a value
// that can be stored, so the constant is never read.
[[maybe_unused]] const bool gCheckRegistered = (RegisterMatchStartCheck("abilities.pilot102", &CheckFrankPi), true);

}  // namespace

}  // namespace Sim
