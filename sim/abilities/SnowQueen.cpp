// Pilot 122: the frost passive (buff 12200 adds its row to every Attack of her pilot skills), the
// frost aura (skill 12201: buff 12299 alternates a visible charge and a frost pulse every 500 ms)
// and the ice shot (skill 12202, projectile kind 12202) that lays ice areas (sub-object 12202)
// along its path and where it hits; the areas speed up the queen alone. The scripts, the buff, the
// area and the projectile kind register from this file, which the pilot table links through the
// class's hook.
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
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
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

namespace {


// Effects.
constexpr std::int32_t kSkill1Begin = 312, kCharge = 313, kPulse1 = 314, kPulse2 = 315, kPulse3 = 316, kSkill2Begin = 317, kHitIce = 320;

// The buff's clock runs in milliseconds; a charge or a pulse every 500.
constexpr FP kStepMs = FP(500);
// Turns the frame's seconds into the milliseconds that Buff12299 keeps in SubTime.
constexpr FP kThousand = FP(1000);
// Skill 2's upper-body aim (about 0.4498 s).
constexpr FP kSnowQueenShotUpperTime = FP::FromRaw(29475);
// The area's footprint, its water test, its life and the shrink of the speed buff on leaving.
constexpr FPVector2 kAreaExtents{FP(2), FP::FromRaw(114688)};         // (2.0, 1.75)
// Smaller than the area itself (2.0, 1.75), so an area whose outer part reaches over water is
// still laid; only water near its centre forbids it.
constexpr FPVector2 kWaterTestExtents{FP::FromRaw(49152), FP::FromRaw(49152)};  // (0.75, 0.75)
// The same raw value as the second component of kAreaExtents, measured from the projectile along
// its flight direction.
constexpr FP kHitAreaAhead = FP::FromRaw(114688);                      // 1.75
constexpr FP kAreaLifeTime = FP(3);
// 6553 / 65536 is just under 0.1. The buff is left to run out after this time instead of being
// removed at once.
constexpr FP kLeftAreaTime = FP::FromRaw(6553);                        // 0.1 s
// The mask of layer 4 alone, value 16.
constexpr std::int32_t kWaterMask = 1 << 4;
constexpr std::int32_t kWaterQuery = lockstep::HitStatics | lockstep::HitTriggers;


void SnowQueenShow(Frame& f, std::int32_t type, EntityRef target, FPVector2 at, EntityRef source) {
    Utilities::CreateEffect(f, type, target, at, FP::Zero, FP::Zero, source, false, false);
}


// The distinct entities of one query, in query order.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape) {
    // The result is an owned list, so callers may apply actions that change the world while they
    // walk it. An entity reported more than once is kept at its first place: A, B, A gives A, B,
    // and one pulse strikes A once.
    std::vector<EntityRef> out;
    for (const lockstep::Hit2D& hit :
         Utilities::SkillOverlapShape(f, at, rotation, shape, Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions))
        if (hit.Entity.IsValid() && std::find(out.begin(), out.end(), hit.Entity) == out.end()) out.push_back(hit.Entity);
    return out;
}

// The queen's speed buff from an area's source with the area's first action's skill id.
CharacterBuff* AreaSpeedBuff(Frame& f, const Character& character, const SubObject& area) {
    // Source and skill id must both match, so speed buffs from elsewhere are left alone. Areas of
    // the same queen whose first actions carry the same skill id share one buff, and the last one
    // to write its Time wins.
    CharacterBuff* buff = nullptr;
    return TryGetBuff(f, character, BT::MoveSpeedUp, area.Source, area.Actions[0].SkillID, buff) ? buff : nullptr;
}

}  // namespace

// ---- the passive ----

void Pilots::SnowQueen::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef target, SkillAction action,
                                        FP& value) const {
    // The base rule runs first and may change value; nothing below touches it.
    Base::OnSkillAffected(f, character, player, target, action, value);
    if (action.EventType != Sim::SkillEventType::Attack) return;
    // This filter also stops the frost from feeding itself: its own actions are built with the
    // passive's skill type, which is neither of these two.
    if (action.SkillType != Sim::SkillType::PilotSkill1 && action.SkillType != Sim::SkillType::PilotSkill2) return;
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, BT::SnowQueenPassive, passive) || !passive || !f.Has<Character>(target)) return;
    // The buff's Value holds the id of the event row to add. The fields are copied here, so
    // nothing after the action calls reads through the buff pointer.
    const std::int32_t eventId = passive->Value.AsInt();
    const std::int32_t skillId = passive->SkillID;
    const Sim::SkillType skillType = passive->SkillType;  // Unknown: these actions never come back here
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
    if (!eventRow) {
        // Keyed by event id, so a wrong id in the tables is reported once and not on every hit.
        Diagnostics::LogErrorOnce("SnowQueen.Passive." + std::to_string(eventId),
                                  rk::Log::Prefix("SnowQueen", "OnSkillAffected") + "SnowQueenPassive names the event row " +
                                      std::to_string(eventId) + ", which does not exist; the frost is skipped");
        return;
    }
    Actions actions{};
    // The level is the pilot's, not one stored in the buff.
    const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, skillId, player.PilotLevel, skillType, actions);
    // The target is fetched after the actions are built, and nothing is applied when it is gone or
    // when no action was written.
    if (Character* t = f.TryGet<Character>(target); t && n > 0) SkillScripts::ProcessSkillActions(f, *t, character.EntityRef, Span(actions, n));
}

// ---- skill 1: the frost aura ----

class Skill12201 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        // Copied up front, so the effect and the exit below can use the entity after the actions
        // have run without reading through character again.
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("SnowQueen", f, row, character, 0, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
            SnowQueenShow(f, kSkill1Begin, self, FPVector2{}, self);
        } else if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // The cooldown counts from the end of the skill.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        // Puts back the full CooldownTime, whatever was left of it, and does so for any way of
        // leaving the skill. A character without a Player component has no cooldown to set.
        if (Player* player = f.TryGet<Player>(character.EntityRef)) player->PilotSkill1.SetCooldownByTime(player->PilotSkill1.CooldownTime);
    }
};
RK_REGISTER_SKILL(Skill12201, 12201);

// The aura: SubValue counts the charges, the whole part of FPSubValue the pulses, SubTime is the
// millisecond clock. The first tick charges at once and leaves the clock at 0, so the pulse
// follows 500 ms later, the next charge 500 ms after that, and so on.
class Buff12299 : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        if (!buff.IsValid()) return;
        // The two counts decide the next step: equal means charge, unequal means pulse. From 0/0
        // they go 1/0 (charge at once), 1/1 (pulse at 500 ms), 2/1 (charge at 1000 ms), 2/2 (pulse
        // at 1500 ms).
        const std::int32_t charges = buff.SubValue;
        const std::int32_t pulses = buff.FPSubValue.AsInt();
        // Both counts are zero only before the first charge, so that step alone skips the clock.
        // Counts do not fall here, so the wait applies from then on.
        if (charges != 0 || pulses != 0) {
            buff.SubTime += f.DeltaTime() * kThousand;
            if (buff.SubTime < kStepMs) return;
            // Subtracting keeps the overshoot, so the rhythm does not drift: if ticks of 33 ms
            // reach 528, 28 stays on the clock and the next step needs only 472 more. One call
            // does at most one step.
            buff.SubTime -= kStepMs;
        }
        const EntityRef self = character.EntityRef;
        if (charges == pulses) {
            SnowQueenShow(f, kCharge, self, FPVector2{}, self);
            buff.SubValue = charges + 1;
            // The charge gives her away: her forced visibility is set again with each one. A
            // character without Sight still charges.
            if (Sight* sight = f.TryGet<Sight>(self)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
            return;
        }
        // A pulse. It is counted before the actions land (they may change the buff list).
        buff.FPSubValue = FP(charges);
        // Value holds the id of the pulse's event row, while SkillID leads to the Skill row that
        // gives the radius.
        const std::int32_t eventId = buff.Value.AsInt();
        const std::int32_t skillId = buff.SkillID;
        const auto& events = Tables::SkillEvent();
        const auto& skills = Tables::Skill();
        const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
        const ::SkillTableRow* skillRow = skills ? skills->GetBySkillID(skillId) : nullptr;
        if (!eventRow || !skillRow) {
            // The pulse has already been counted at this point, so missing rows cost only its
            // effect; the next step is a charge as usual. If both rows are missing, the message
            // names the event row.
            Diagnostics::LogErrorOnce("SnowQueen.Pulse." + std::to_string(skillId) + "." + std::to_string(eventId),
                                      rk::Log::Prefix("SnowQueen", "Buff12299") +
                                          (!eventRow ? "the pulse's event row " + std::to_string(eventId) + " is missing"
                                                     : "skill " + std::to_string(skillId) + " has no Skill row") +
                                          "; the pulse is skipped");
            return;
        }
        const Player* player = f.TryGet<Player>(self);
        // A carrier without a Player component has no pilot level, so its pulse is built at level
        // 1.
        const std::int32_t level = player ? player->PilotLevel : 1;
        Actions actions{};
        // Built as PilotSkill1, one of the two skill types that the passive's filter in
        // OnSkillAffected lets through.
        const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, skillRow->SkillID, level, Sim::SkillType::PilotSkill1, actions);
        const FPVector2 at = PositionOf(f, self);
        // The targets are collected once, before any action lands, so what happens to one target
        // cannot add or drop others from the list. MarkerSize is taken over as a raw fixed-point
        // value and used as the radius.
        const std::vector<EntityRef> hits = Query(f, at, FP::Zero, lockstep::Shape2D::Circle(FP::FromRaw(skillRow->MarkerSize.RawFP)));
        // pulses still holds the count before this pulse: 0 shows the first effect, 1 the second,
        // and 2 or more the third.
        SnowQueenShow(f, pulses == 0 ? kPulse1 : pulses == 1 ? kPulse2 : kPulse3, self, FPVector2{}, self);
        for (const EntityRef e : hits) {
            // Target and queen are both fetched again on each pass, because the actions on an
            // earlier target may have changed or removed either. Once the queen is gone, the
            // remaining targets are skipped.
            Character* hit = f.TryGet<Character>(e);
            const Character* queen = f.TryGet<Character>(self);
            if (!hit || !queen || !f.Has<Transform2D>(e) || !IsCollidable(f, *hit, queen)) continue;
            // Shown before the actions, while the target's position can still be read, and even
            // when no action was built.
            SnowQueenShow(f, kHitIce, e, PositionOf(f, e), self);
            if (n > 0) SkillScripts::ProcessSkillActions(f, *hit, self, Span(actions, n));
        }
    }
};
RK_REGISTER_BUFF(Buff12299, 12299);

// ---- skill 2: the ice shot ----

class Skill12202 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        // The marks are tested one after another without else, so a long tick that crosses several
        // of them still runs them in order.
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            // The upper body turns to the aim from mark 0, so she already faces the shot that
            // leaves at 300 ms.
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kSnowQueenShotUpperTime;
            }
            SnowQueenShow(f, kSkill2Begin, self, FPVector2{}, self);
        }
        if (IsTriggered(300, previous, current)) {
            Character* c = f.TryGet<Character>(self);
            if (!c) return;
            Actions a{}, b{};
            // The first event row arms the projectile itself; the second one supplies the actions
            // that its ice areas will carry.
            const std::int32_t na = SkillScripts::EventActions("SnowQueen", f, row, *c, 0, a);
            const std::int32_t nb = SkillScripts::EventActions("SnowQueen", f, row, *c, 1, b);
            // The shot is made even when na is 0, and then carries no actions. Without a row there
            // is no projectile id, so nothing is made.
            const Projectile* shot = row ? Projectiles::Create(f, self, row->ProjectileID, Span(a, na), c->CurrentSkillAngle,
                                                               c->CurrentSkillDistance, FP::_0_5, EntityRef{})
                                         : nullptr;
            if (shot) {
                const EntityRef e = shot->EntityRef;
                // Adding the component when it is absent is what makes the unchecked dereference
                // on the next line valid.
                if (!f.Has<SnowQueenProjectile>(e)) f.Add(e, SnowQueenProjectile{});
                SnowQueenProjectile& snow = *f.Get<SnowQueenProjectile>(e);
                // Cleared first because the copy may fill fewer than three slots: with nb = 1,
                // slot 0 gets the action and slots 1 and 2 stay default. EventActions does not
                // return a negative count, so only the upper bound needs a limit.
                for (SkillAction& slot : snow.Actions) slot = SkillAction{};
                std::copy_n(b.begin(), std::min<std::int32_t>(nb, 3), snow.Actions);
                snow.Time = -f.DeltaTime();  // the projectile's first update of this tick brings it to 0
            }
        }
        if (IsTriggered(400, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill12202, 12202);

namespace Projectiles {

class SnowQueen_Projectile : public StraightProjectile {
public:
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        // Areas are laid before the base class moves the projectile, so the first one is placed
        // from the position held at the start of the tick. At most one area is laid per update.
        if (SnowQueenProjectile* snow = f.TryGet<SnowQueenProjectile>(entity)) {
            snow->Time += f.DeltaTime();
            if (snow->Time >= snow->ZoneCreateTime) {
                const FPVector2 up = Utilities::GetUp(transform.Rotation);
                // The first area fixes the start of the row, half a unit behind the projectile.
                // Later areas are measured from that point and not from the projectile, so speed
                // and tick length do not alter their spacing: with ZoneCount 2 the area lies two
                // IceAreaHeight ahead of the start.
                if (snow->ZoneCount == 0) snow->OriginPosition = transform.Position - up * FP::_0_5;
                const FPVector2 at = snow->OriginPosition + up * (FP(snow->ZoneCount) * Pilots::SnowQueen::IceAreaHeight);
                // The actions are copied and the counters advanced before the area is created,
                // since creating an entity may move or remove the component that snow points to.
                const SnowQueenProjectile copy = *snow;
                // The due time advances by the gap and not from the current Time, so an area laid
                // late does not delay the ones after it.
                snow->ZoneCreateTime += snow->ZoneCreateGapTime;
                ++snow->ZoneCount;
                // A spot on water lays nothing, yet counts: the next area keeps its place in the row.
                OnCreateIceArea(f, copy, projectile.Source, at, transform.Rotation);
            }
        }
        // Fetched again instead of using the parameters, which may no longer be valid after an
        // area was created. If the projectile is gone, it does not move.
        Projectile* p = f.TryGet<Projectile>(entity);
        Transform2D* t = f.TryGet<Transform2D>(entity);
        if (p && t) StraightProjectile::OnUpdate(f, entity, *p, *t);
    }

    // Frozen first (only on a target that carries her mark), then the damage; then an area ahead.
    void OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const override {
        // Everything needed later is copied now, because the actions below may remove the target
        // or the projectile.
        const EntityRef self = projectile.EntityRef, source = projectile.Source, victim = target.EntityRef;
        const std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        // Read before anything lands, so a mark that this hit's own damage puts on the target can
        // only bring the freeze on a later hit.
        const bool marked = IsBuffExists(f, target, BT::SnowQueenPassiveEffect);
        for (const Sim::SkillEventType kind : {Sim::SkillEventType::FrozenActive, Sim::SkillEventType::Attack}) {
            if (kind == Sim::SkillEventType::FrozenActive && !marked) continue;
            std::vector<SkillAction> chosen;
            // Actions of other event types are not applied by this method.
            for (const SkillAction& a : actions)
                if (a.EventType == kind) chosen.push_back(a);
            // Looked up for each kind, since the freeze actions may have changed or removed the
            // target before the damage comes.
            Character* t = f.TryGet<Character>(victim);
            if (t && !chosen.empty()) Projectiles::ProcessSkillActions(f, *t, source, std::span<const SkillAction>(chosen));
        }
        const Transform2D* transform = f.TryGet<Transform2D>(self);
        const SnowQueenProjectile* snow = f.TryGet<SnowQueenProjectile>(self);
        // No area is laid if the projectile did not outlast its own actions.
        if (!transform || !snow) return;
        const SnowQueenProjectile copy = *snow;
        // This area is extra: ZoneCount and ZoneCreateTime are untouched, so the row laid in
        // flight goes on as planned if the projectile flies on.
        OnCreateIceArea(f, copy, source, transform->Position + Utilities::GetUp(transform->Rotation) * kHitAreaAhead, transform->Rotation);
    }

    // One ice area of source at position, unless the spot touches water.
    static void OnCreateIceArea(Frame& f, const SnowQueenProjectile& snowQueenProjectile, EntityRef source, FPVector2 position, FP rotation) {
        if (!Utilities::SkillOverlapShape(f, position, rotation, lockstep::Shape2D::Box(kWaterTestExtents), kWaterMask, kWaterQuery).empty())
            return;
        SubObject* area = SubObjects::Create(f, source, std::span<const SkillAction>(snowQueenProjectile.Actions),
                                             Sim::SubObjectType::SnowQueen_IceArea, position, FP::Zero, rotation);
        if (!area) return;
        // Only the entity is kept, and the area is looked up again after the list is allocated
        // instead of trusting the earlier pointer.
        const EntityRef e = area->EntityRef;
        // OnTriggerEnter2D adds to this list and OnUpdate walks it; without it the area would
        // speed her up only on entering. Room for 2 is enough to start, as only the queen is
        // added.
        const auto list = f.AllocateList<EntityRef>(2);
        if (SubObject* again = f.TryGet<SubObject>(e)) again->TriggeredEntitiesPtr = list;
        // Gives the collider its size in code, replacing the shape the entity was created with.
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) collider->Shape = lockstep::Shape2D::Box(kAreaExtents);
    }
};
RK_REGISTER_PROJECTILE(SnowQueen_Projectile, Sim::ProjectileType::SnowQueen_Projectile);

}  // namespace Projectiles

// ---- the ice area ----

class SubObjects12202 : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        // Set after the base call, so that these 3 seconds stand whatever life the base gives.
        subObject.LifeTime = kAreaLifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D&) const override {
        const EntityRef source = subObject.Source;
        // Area and list are resolved anew on each pass because applying the speed action may
        // change both. The loop ends when the area is gone, the list cannot be resolved or its end
        // is reached.
        for (std::int32_t i = 0;; ++i) {
            lockstep::HeapList<EntityRef> list;
            SubObject* area = f.TryGet<SubObject>(entity);
            if (!area || !f.TryResolveList(area->TriggeredEntitiesPtr, list) || i >= list.Count()) break;
            const EntityRef e = *list.GetPointer(i);
            Character* queen = f.TryGet<Character>(e);
            if (!queen || e != source) continue;
            // While she is Invincible this pass neither renews nor applies the buff. Entering does
            // not make that test.
            ProcessTriggeredEntity(f, entity, *area, *queen, IsBuffExists(f, *queen, BT::Invincible));
        }
        // Fetched again because the pass above may have removed the area. Life is counted down
        // after it, so the buff gets the life left at the start of the tick.
        SubObject* area = f.TryGet<SubObject>(entity);
        if (!area) return;
        if (area->LifeTime > FP::Zero) area->LifeTime -= f.DeltaTime();
        if (area->LifeTime < FP::Zero) OnDestroy(f, *area);
    }

    void ProcessTriggeredEntity(Frame& f, EntityRef, SubObject& subObject, Character& character, bool invincible) const override {
        if (!invincible) Speed(f, subObject, character);
    }
    void ProcessTriggerEnteredEntity(Frame& f, Character& character, SubObject& subObject) const override { Speed(f, subObject, character); }
    void ProcessTriggerExitedEntity(Frame& f, Character& character, SubObject& subObject) const override {
        // If she still stands in another area that shares this buff, that area's next update sets
        // the time back to its own remaining life.
        if (CharacterBuff* buff = AreaSpeedBuff(f, character, subObject)) buff->Time = NullableFP(kLeftAreaTime);
    }

    // Only the queen herself counts.
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const override {
        Character* queen = Queen(f, info, subObject);
        if (!queen) return;
        // Copied before the speed action runs; afterwards the area is reached through the frame
        // and not through the subObject reference.
        const EntityRef entity = info.Entity, other = info.Other;
        ProcessTriggerEnteredEntity(f, *queen, subObject);
        lockstep::HeapList<EntityRef> list;
        if (SubObject* area = f.TryGet<SubObject>(entity); area && f.TryResolveList(area->TriggeredEntitiesPtr, list)) list.Add(other);
    }
    void OnTriggerExit2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const override {
        Character* queen = Queen(f, info, subObject);
        if (!queen) return;
        const EntityRef entity = info.Entity, other = info.Other;
        ProcessTriggerExitedEntity(f, *queen, subObject);
        lockstep::HeapList<EntityRef> list;
        // Taking her off the list stops OnUpdate from renewing the buff that was just cut short.
        if (SubObject* area = f.TryGet<SubObject>(entity); area && f.TryResolveList(area->TriggeredEntitiesPtr, list)) list.Remove(other);
    }

private:
    static Character* Queen(Frame& f, const lockstep::TriggerInfo2D& info, const SubObject& subObject) {
        // Returns null for static colliders, for anyone other than the area's source, and for a
        // source that is no longer a character. Both trigger handlers stop on null.
        if (info.IsStatic || info.Other != subObject.Source || !f.Has<Character>(subObject.Source)) return nullptr;
        return f.TryGet<Character>(info.Other);
    }

    // Her speed buff lasts while the area lives: an existing one is stretched, otherwise the
    // area's first action is applied with the area's remaining life as its duration.
    static void Speed(Frame& f, SubObject& subObject, Character& character) {
        if (CharacterBuff* buff = AreaSpeedBuff(f, character, subObject)) {
            // The time is set, not added: with 1.2 s of area life left the buff gets 1.2 s, even
            // if it had more before.
            buff->Time = NullableFP(subObject.LifeTime);
            return;
        }
        // Works on a copy, so the area's stored action keeps its own duration. Slot 0 has to be
        // the speed action, since AreaSpeedBuff looks for the buff under that slot's skill id.
        SkillAction action = subObject.Actions[0];
        action.BuffDuration = NullableFP(subObject.LifeTime);
        SkillScripts::ProcessSkillActions(f, character, subObject.Source, std::span<const SkillAction>(&action, 1));
    }
};
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12202);

}  // namespace Sim
