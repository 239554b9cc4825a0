// Robot 202: the passive that answers the first hit taken (ready buff 20200, charging buff
// 20201), the curve shell (skill 20201) and the EMP shell (skill 20202: sub-object 20202 with
// the range marker 8) that blasts where it lands and silences the enemies in its field. The
// scripts, the buff and the EMP register from this file, which the robot table links through
// the class's hook.
#include <fmt/format.h>

#include <array>
#include <vector>

#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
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
using Cannon = Robots::Cannoneer;

namespace {

// FP::FromRaw takes the value in units of 1/65536, so 21615 stands for 21615 / 65536, about
// 0.3298.
constexpr FP kUpperTime = FP::FromRaw(21615);      // about 0.3298 s
constexpr FP kShellOffset = FP::FromRaw(6553);     // about 0.1
constexpr FP kAnnounceTime = FP::FromRaw(6553);    // the landing effect this long before
constexpr std::int32_t kLandingEffect = 82;
constexpr std::int32_t kFieldListCapacity = 8;

// Builds the action list of one event of the row with the ID, level and type of the skill being
// played. A missing or null event gives an empty list. The callers below carry on with that list,
// so the shell still appears and the skill still reaches its exit.
std::vector<SkillAction> EventActions(const ::SkillTableRow* row, std::size_t index, const Character& character) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index < events.size() && events[index])
        return GetSkillActions(character, events[index], character.CurrentSkillID, character.CurrentSkillLevel, character.CurrentSkillType);
    // Without a row the ID comes from the character, so the log entry still names a skill. Skill
    // and index together form the key, which means a second missing event of the same skill is
    // reported as well.
    const std::int32_t skill = row ? row->SkillID : character.CurrentSkillID;
    Diagnostics::LogErrorOnce(fmt::format("Cannoneer.Skill{}.Event{}", skill, index),
                              fmt::format("[Cannoneer] skill {} has no event row at Event[{}]: the step is skipped", skill, index));
    return {};
}


// Turns the upper body to the skill's aim for kUpperTime. A character without a Player component
// is left as it is.
void UpperBody(Frame& f, const Character& character) {
    if (Player* player = f.TryGet<Player>(character.EntityRef)) {
        player->UpperTargetAngle = character.CurrentSkillAngle;
        player->UpperTargetTime = kUpperTime;
    }
}

}  // namespace

// ---- the passive ----

void Robots::Cannoneer::OnBeforeDamaged(Frame& f, Character& character, Player& player, DamageInfo& damage) const {
    // Outside the Normal battle state the hit passes without an answer and the ready buff is kept
    // for later.
    if (player.BattleData.State != Sim::PlayerBattleState::Normal) return;
    CharacterBuff* ready = nullptr;
    if (!TryGetBuff(f, character, BT::CannoneerPassiveReady, ready) || !ready) return;
    // The ready buff doubles as storage for the answer: Value holds the SkillEvent ID and SubValue
    // the level. All four values are copied out here because ChangeBuff below rewrites this same
    // buff.
    const std::int32_t eventId = ready->Value.AsInt();
    const std::int32_t skillId = ready->SkillID, level = ready->SubValue;
    const Sim::SkillType skillType = ready->SkillType;
    // Charging first: a damage among the row's actions comes back here and must find no ready
    // buff.
    CharacterBuffOps::ChangeBuff(f, *ready, BT::CannoneerPassiveCharging, 0, NullableFP(player.RobotPassive.CooldownTime));
    // Copied by value so that the sound at the end does not have to read the character after the
    // actions have run.
    const EntityRef self = character.EntityRef;
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
    // The buff is already charging at this point, so a missing event still uses up the charge. The
    // shot sound plays in that case too, since it stands after both branches.
    if (!eventRow) {
        Diagnostics::LogErrorOnce(fmt::format("Cannoneer.Passive.Event{}", eventId),
                                  fmt::format("[Cannoneer.OnBeforeDamaged] the ready buff names SkillEvent {}, which does not exist: no actions",
                                              eventId));
    } else {
        const std::vector<SkillAction> actions = GetSkillActions(character, eventRow, skillId, level, skillType);
        ProcessSkillActions(f, character, damage.Source, actions);
    }
    f.Events().TransformSoundEventByType(Sim::SoundType::Cannoneer_Skill_00_Shoot, self);
}

// The charging buff turns back into the ready buff when it runs out.
class Buff20201 : public Buff {
public:
    // Setting cancel keeps the expiring buff in place, so the same entry can be retyped to ready.
    // Its Time becomes empty because the ready state has no end of its own: it lasts until
    // OnBeforeDamaged turns it into the charging buff again.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        cancel = true;
        buff.Time = NullableFP();
        buff.SubTime = FP::Zero;
        buff.SubValue = 0;
        buff.Type = BT::CannoneerPassiveReady;
        f.Events().TransformSoundEventByType(Sim::SoundType::Cannoneer_Skill_00_Activate, character.EntityRef);
    }
};
RK_REGISTER_BUFF(Buff20201, 20201);

// ---- skill 1: the curve shell ----

class Skill20201 : public Skill {
public:
    // The marks are milliseconds on the skill's time line. The steps are separate ifs and not an
    // else chain, so an update whose window covers several marks runs them in the written order.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) UpperBody(f, character);
        if (IsTriggered(30, previous, current)) {
            // These actions travel with the projectile and are not applied here. With no row the
            // projectile is skipped, while the sound and the exit at 100 still happen.
            const std::vector<SkillAction> actions = EventActions(row, 0, character);
            if (Projectile* p = row ? Projectiles::Create(f, self, row->ProjectileID, Span(actions), character.CurrentSkillAngle,
                                                          character.CurrentSkillDistance, kShellOffset, EntityRef{})
                                    : nullptr)
                p->ExtraType = Sim::ExtraType::Curve_Cannoneer;
            f.Events().TransformSoundEventByType(Sim::SoundType::Cannoneer_Skill_01_Shoot_1, self);
        }
        // The character is looked up again by its entity, because creating the projectile may have
        // changed the frame's components since the reference was passed in.
        if (IsTriggered(100, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill20201, 20201);

// ---- skill 2: the EMP shell and its marker ----

class Skill20202 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) UpperBody(f, character);
        if (IsTriggered(30, previous, current)) {
            const std::vector<SkillAction> actions = EventActions(row, 0, character);
            // Reports a list of exactly one action. An empty list is left out because EventActions
            // has already logged it.
            if (!actions.empty() && actions.size() < 2)
                Diagnostics::LogErrorOnce(fmt::format("Cannoneer.Skill{}.SecondAction", character.CurrentSkillID),
                                          fmt::format("[Cannoneer] skill {}'s event row has no second action: the EMP field silences nobody",
                                                      character.CurrentSkillID));
            const auto* t = f.TryGet<Transform2D>(self);
            // The landing point is the robot's position plus the aim direction times the aimed
            // distance. From (2, 3) with the direction (0, 1) and a distance of 4 the shell lands
            // at (2, 7).
            const FPVector2 at = (t ? t->Position : FPVector2{}) + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            if (SubObject* emp = SubObjects::Create(f, self, Span(actions), Sim::SubObjectType::Cannoneer_EMP, at, FP::Zero, FP::Zero)) {
                // LifeTime and SubTime run down side by side, so LifeTime has to include the
                // flight. With a flight of 0.5 and a duration of 3 it starts at 3.5, and about 3
                // remain for the field when the shell lands.
                emp->LifeTime = Cannon::EMP_Duration + Cannon::EMP_FlightTime;
                emp->SubTime = Cannon::EMP_FlightTime;
                // SubValue is the stage of the shell: 0 in flight, 1 once the landing effect has
                // been announced, 2 after the blast. SubObjects20202::OnUpdate moves it forward.
                emp->SubValue = FP::Zero;
                emp->SetTriggeredEntities(f.AllocateList<EntityRef>(kFieldListCapacity));
            }
            // The marker is made after the EMP's fields are set (making it may move the EMP's component).
            if (SubObject* marker = SubObjects::Create(f, self, Span(actions), Sim::SubObjectType::CircularFillingRange, at, FP::Zero, FP::Zero)) {
                // The marker lasts just as long as the flight and is gone when the field opens.
                // Its SubValue is a diameter, so a radius of 2.5 would be stored as 5.
                marker->LifeTime = Cannon::EMP_FlightTime;
                marker->SubValue = Cannon::EMP_AOE_Radius * FP(2);
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Cannoneer_Skill_02_Shoot_1, self);
        }
        if (IsTriggered(100, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill20202, 20202);

// Runs the EMP from flight to blast to field. OnUpdate drives the stages through SubTime and
// SubValue, OnAction deals the blast once, and the trigger methods apply and lift the silence
// while the collider is on.
class SubObjects20202 : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef, SubObject& subObject, Transform2D&) const override {
        subObject.TriggerGroup = 4;
        // The collider stays off during the flight so that nobody is caught by the field before
        // the shell lands. OnUpdate switches it on after the blast.
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(subObject.EntityRef)) collider->Disabled = true;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        // The base update may have removed the sub-object, so it is fetched again and the
        // parameter is not used past this point.
        SubObject* s = f.TryGet<SubObject>(entity);
        if (!s) return;
        const FP dt = f.DeltaTime();
        if (s->SubTime > FP::Zero) s->SubTime -= dt;
        // Announces the landing once, as the stage then leaves 0. With 0.12 left and a tick of
        // 0.05, SubTime drops to 0.07 and the effect starts. A tick that goes straight past zero
        // announces and lands in the same update, because the next check already sees stage 1.
        if (s->SubValue == FP::Zero && s->SubTime <= kAnnounceTime) {
            if (const auto* t = f.TryGet<Transform2D>(entity))
                Utilities::CreateEffect(f, kLandingEffect, entity, t->Position, FP::Zero, FP::Zero, s->Source, false, false);
            s->SubValue = FP::One;
        }
        if (s->SubValue == FP::One && s->SubTime <= FP::Zero) {
            s->SubTime = FP::Zero;
            // The stage is set before the blast runs, so this block cannot be entered a second
            // time.
            s->SubValue = FP(2);
            if (Transform2D* t = f.TryGet<Transform2D>(entity)) OnAction(f, entity, *s, *t);
            // The blast's actions can change the frame, so the pointer from before the call must
            // not be reused.
            s = f.TryGet<SubObject>(entity);
            if (!s) return;
            lockstep::HeapList<EntityRef> inside;
            // The field starts with an empty list, so nobody counts as already inside when the
            // collider comes on.
            if (f.TryResolveList(s->TriggeredEntities(), inside)) inside.Clear();
            if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) {
                collider->Disabled = false;
                collider->IsTrigger = true;
                // The field uses the same radius as the blast and the marker.
                collider->Shape = lockstep::Shape2D::Circle(Cannon::EMP_AOE_Radius);
            }
        }
        if (s->LifeTime > FP::Zero) {
            s->LifeTime -= dt;
            if (s->LifeTime < FP::Zero) OnDestroy(f, *s);
        }
    }

    // The blast: action 0 on every enemy of the source inside the radius.
    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const FPVector2 at = transform.Position;
        // Source, position and action are copied before any target is touched, since processing an
        // action may move or remove the sub-object.
        const SkillAction blast = subObject.Actions[0];
        f.Events().PositionSoundEventByType(Sim::SoundType::Cannoneer_Skill_02_Shoot_2, source, NullableFPVector2(at));
        const Character* sourceCharacter = f.TryGet<Character>(source);
        // Without the source there is no team to compare with, so nobody is hit. The sound has
        // already played, and OnUpdate still opens the field.
        if (!sourceCharacter) return;
        const std::int32_t team = sourceCharacter->Team;
        const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(
            f, at, FP::Zero, lockstep::Shape2D::Circle(Cannon::EMP_AOE_Radius), Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
        // Targets are gathered first and hit afterwards, because an action may alter the
        // characters being examined. The second loop looks each one up again and skips those that
        // are gone.
        std::vector<EntityRef> targets;
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == source || hit.Entity == entity) continue;
            const Character* c = f.TryGet<Character>(hit.Entity);
            if (c && IsEnemyTeam(*c, team)) targets.push_back(hit.Entity);
        }
        for (const EntityRef e : targets)
            if (Character* c = f.TryGet<Character>(e)) ProcessSkillAction(f, *c, source, blast);
    }

    // The field: action 1 for the field's remaining life on whoever enters, again on whoever
    // inside lost it; gone when one leaves or the field ends.
    void ProcessTriggerEnteredEntity(Frame& f, Character& target, SubObject& subObject) const override {
        ProcessSkillAction(f, target, subObject.Source, FieldAction(subObject));
    }
    void ProcessTriggeredEntity(Frame& f, EntityRef, SubObject& subObject, Character& target, bool isTargetInvincible) const override {
        // Runs for a target that is already inside. Silence from whatever source is enough to hold
        // back a new one; once it is gone, the field silences the target again unless it is
        // cleansed or invincible.
        if (isTargetInvincible || IsBuffExists(f, target, BT::Cleanse) || IsBuffExists(f, target, BT::Silence)) return;
        ProcessSkillAction(f, target, subObject.Source, FieldAction(subObject));
    }
    void ProcessTriggerExitedEntity(Frame& f, Character& target, SubObject& subObject) const override { Unsilence(f, target, subObject); }
    void ProcessTriggeredEntitiesBeforeDestroyed(Frame& f, Character& target, SubObject& subObject) const override {
        Unsilence(f, target, subObject);
    }

private:
    // Works on a copy of action 1, so the stored action keeps its own duration. A target that
    // enters with 1.2 seconds of LifeTime left is silenced for 1.2 seconds, which keeps the buff
    // from outlasting the field.
    static SkillAction FieldAction(const SubObject& subObject) {
        SkillAction a = subObject.Actions[1];
        a.BuffDuration = NullableFP(subObject.LifeTime);
        return a;
    }
    // Passes the source and the action's SkillID along with the type, so that a silence given by
    // another character or skill is not the one removed.
    static void Unsilence(Frame& f, Character& target, const SubObject& subObject) {
        RemoveBuff(f, target, BT::Silence, subObject.Source, subObject.Actions[1].SkillID);
    }
};
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects20202);

}  // namespace Sim
