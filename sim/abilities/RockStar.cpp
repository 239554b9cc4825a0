// Pilot 121: the orbs (buff 121000 on the shared orbit base, sub-object 12102), their stacks on
// the passive (buffs 12100 and 12101) that set off the shock wave (sub-object 12100), the
// lightning strike (skill 12101, sub-object 12101) and the orb cast with its fading speed boost
// (skill 12102, buff 12102).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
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
using BT = Sim::CharacterBuffType;
using RockStar = Pilots::RockStar;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kRockStarSkillQuery = 6;
// kElectricHit is shown by the strike, the orb and the shock wave alike, so a new value changes
// the hit effect of all three.
constexpr std::int32_t kReadyEffect = 306, kStrikeCasting = 307, kStrikeActive = 308, kOrbCast = 309, kElectricHit = 311;
constexpr FP kStrikeUpperTime = FP::FromRaw(19650);  // about 0.2998 s
// Raw 32767 is one raw step below 0.5 (32768). Buff12102 compares with a strict greater-than, so a
// timer of exactly 0.5 already decays.
constexpr FP kHalfSecond = FP::FromRaw(32767);       // the boost decays once its timer is above this
constexpr FP kLingerSlowTime = FP::One;
constexpr std::int32_t kOrbCount = 3;



// Finds the entry whoever applied it, or gives null. The pointer goes into component memory: after
// a call that can create entities or run skill actions, look the entry up again instead of keeping
// it.
CharacterBuff* Entry(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}


// A character of another team than the source's (which must be a character), not the source.
Character* Enemy(Frame& f, EntityRef source, EntityRef e) {
    const Character* s = f.TryGet<Character>(source);
    Character* target = f.TryGet<Character>(e);
    // The transform is required because callers read the target's position for the hit effect. A
    // source that is no longer a character makes this null for everyone, so its strike or wave
    // then hurts nobody.
    if (!s || !target || e == source || !f.Has<lockstep::Transform2D>(e) || target->Team == s->Team) return nullptr;
    return target;
}

}  // namespace

namespace Pilots {

void RockStar::Initialize(Frame& f, Character& character, Player& player) const {
    // The test for an existing entry makes repeated calls harmless: a second orbit buff would run
    // the orbit update twice per tick.
    if (player.BattleData.State != Sim::PlayerBattleState::Normal || Entry(f, character, BT::RockStarOrb)) return;
    AddBuff(f, character, BT::RockStarOrb, character.EntityRef, NullableFP(), FP::Zero, -1, 0, 0);
}

// The radius grows linearly with the spread time: half of WaveSpreadTime gives half of WaveRadius,
// the full time gives exactly WaveRadius. The raw values are multiplied before the division
// because the other order would truncate to 0 for a spread below WaveSpreadTime. WaveSpreadTime
// must not be zero.
FP RockStar::ShockWaveRadius(FP spread) { return FP::FromRaw(spread.RawValue * WaveRadius.RawValue / WaveSpreadTime.RawValue); }

}  // namespace Pilots

// ---- the orbit and the passive ----

// The orbs: three slots at about 4.5 around him, a turn a second, triggers; the orbit time in
// the entry's SubTime. Three stacks on the ready passive set off the shock wave.
class Buff121000 final : public Buff2000 {
public:
    // Raw 78600 / 65536 is about 1.2.
    FP ColliderRadius() const override { return FP::FromRaw(78600); }
    FP OrbitalRadius() const override { return FP::FromRaw(294750); }
    std::int32_t MaxOrbSlot() const override { return kOrbCount; }
    bool IsTrigger() const override { return true; }
    FP OrbitalSpeed() const override { return FP(360); }
    Sim::SubObjectType orbType() const override { return Sim::SubObjectType::RockStarSkill2_Orb; }

    void OnUpdate(Frame& f, CharacterBuff& entry, Character& character) const override {
        const EntityRef self = character.EntityRef;
        {
            // The orbit's update allocates (its target list, the orbs): the entry is held by
            // reference and taken again afterwards.
            const BuffEntryRef held(f, character, IndexOfBuff(f, character, entry));
            // The base runs before the timer, so a count that UpdateOrbitTime sets to 0 is acted
            // on by the base in the following update.
            Buff2000::OnUpdate(f, entry, character);
            CharacterBuff* again = held.Get(f);
            // If the entry went away during the base update, the rest of this tick is skipped, the
            // wave check included.
            if (!again) return;
            UpdateOrbitTime(f, self, *again);
        }
        SetOffWave(f, self);
    }

private:
    // Keeps the orbs' remaining time in the entry's SubTime, which Skill12102 fills with
    // OrbLifeTime. At zero or below it holds the orb count at 0, so a count set without a positive
    // SubTime is wiped by the next update.
    static void UpdateOrbitTime(Frame& f, EntityRef self, CharacterBuff& buff) {
        if (Orbit* orbit = f.TryGet<Orbit>(self)) {
            // The test comes before the subtraction, so the orbs get one more update after the
            // time runs out: 0.01 left with a step of 0.02 gives -0.01 now, and the count is
            // cleared on the next update.
            if (buff.SubTime <= FP::Zero) {
                orbit->CurrentOrbCount = 0;
                buff.SubValue = 0;
            } else {
                buff.SubTime -= f.DeltaTime();
                // He is kept visible only while orbs are wanted. After Buff12100 has zeroed the
                // count, the timer still runs down but no longer reveals him.
                if (orbit->CurrentOrbCount > 0) {
                    if (Sight* sight = f.TryGet<Sight>(self)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
                }
            }
        }
    }

    // Turns a full set of stacks into a wave and puts the passive on cooldown. The stacks come
    // from SubObjects12102, one per orb hit, so 2 does nothing and 3 or more fires on the next
    // update of the orbit buff.
    static void SetOffWave(Frame& f, EntityRef self) {
        const Character* c = f.TryGet<Character>(self);
        CharacterBuff* ready = c ? Entry(f, *c, BT::RockStarPassiveReady) : nullptr;
        const Player* player = f.TryGet<Player>(self);
        if (!ready || ready->SubValue <= 2 || !player) return;
        // The stacks are cleared before anything else happens, so the same three cannot set off a
        // second wave on a later update.
        ready->SubValue = 0;
        // A copy by value: the event row, skill ID and skill type are still needed below, and the
        // copy does not depend on the list entry staying where it is.
        const CharacterBuff entry = *ready;
        const auto& events = Tables::SkillEvent();
        // The ready passive's Value holds the ID of the event row with the wave's actions.
        // Whatever grants the passive has to put that ID there.
        const ::SkillEventTableRow* row = events ? events->GetByEventID(entry.Value.AsInt()) : nullptr;
        Actions actions{};
        std::int32_t n = 0;
        if (!row) {
            Diagnostics::LogErrorOnce("RockStar.Value." + std::to_string(entry.Value.AsInt()),
                                      rk::Log::Prefix("RockStar", "Buff121000") + "RockStarPassiveReady names the event row " +
                                          std::to_string(entry.Value.AsInt()) + ", which does not exist; the wave carries no actions");
        } else {
            n = SkillScripts::GetSkillActions(f, *c, *row, entry.SkillID, player->PilotLevel, entry.SkillType, actions);
        }
        // Without a transform there is no place for the wave and none is made, yet the passive
        // still goes on cooldown below. The count is capped at 3 because SubObjects12100 reads
        // three action slots.
        if (f.Has<lockstep::Transform2D>(self))
            SubObjects::Create(f, self, Span(actions, std::min<std::int32_t>(n, 3)), Sim::SubObjectType::RockStarPassive_OverPower,
                               PositionOf(f, self), FP::Zero, FP::Zero);
        // Making the wave may move components: the entry is taken again.
        c = f.TryGet<Character>(self);
        ready = c ? Entry(f, *c, BT::RockStarPassiveReady) : nullptr;
        const Player* p = f.TryGet<Player>(self);
        // The same entry becomes the charging passive for the length of the cooldown, and
        // Buff12101 turns it back when that ends. Meanwhile no ready entry exists, so orb hits add
        // no stacks.
        if (ready) CharacterBuffOps::ChangeBuff(f, *ready, BT::RockStarPassiveCharging, 0, NullableFP(p ? p->PilotPassive.CooldownTime : FP::Zero));
    }
};

// Any change of his battle state sends the orbs away at the next orbit update.
class Buff12100 final : public Buff {
public:
    // Only the count is changed, not the orbit buff's SubTime, which goes on running down. The
    // check for the orbit buff leaves an Orbit component alone when it is not driven by these
    // orbs.
    void OnChangedBattleState(Frame& f, CharacterBuff&, Character& character, Player&, Sim::PlayerBattleState, Sim::PlayerBattleState) const override {
        if (!Entry(f, character, BT::RockStarOrb)) return;
        if (Orbit* orbit = f.TryGet<Orbit>(character.EntityRef)) orbit->CurrentOrbCount = 0;
    }
};

// The charge has run out: ready again, stacks 0, with its aura.
class Buff12101 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        CharacterBuffOps::ChangeBuff(f, buff, BT::RockStarPassiveReady, kReadyEffect, NullableFP(), FP::Zero, 0);
        // The entry was turned into the ready passive in place, so its removal has to be
        // cancelled; otherwise the passive would go with it and no stacks could be gathered again.
        cancel = true;
        f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_00_Activate, character.EntityRef);
    }
};

// The speed boost keeps FPSubValue of its strength on the first update past each half second.
class Buff12102 final : public Buff {
public:
    // The fade is a repeated multiplication, not a subtraction: with a factor of 0.5, a value of
    // 0.4 goes to 0.2, then 0.1. It nears zero without turning negative.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character&) const override {
        if (buff.SubTime > kHalfSecond) {
            // The timer restarts at zero and any overshoot is dropped. The update that decays does
            // not add its own tick, so a step lasts slightly over half a second.
            buff.SubTime = FP::Zero;
            // FPSubValue is written by Skill12102 after the boost is applied. The soul pickup in
            // Saja.cpp also writes it, as 0.5, when the one who takes the soul carries this boost.
            buff.Value = buff.Value * buff.FPSubValue;
        } else {
            buff.SubTime += f.DeltaTime();
        }
    }
};

// ---- skill 1: the strike ----

class Skill12101 final : public Skill {
public:
    static constexpr std::int32_t Id = 12101;

    // The marks are tested one by one without else, so an update that spans two of them runs both,
    // in order. The strike is an entity with its own countdown and does not look at the skill
    // again once placed.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kStrikeUpperTime;
            }
            Utilities::CreateEffect(f, kStrikeCasting, self, FPVector2{}, FP::Zero, FP::Zero, EntityRef{}, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_01_Casting, self);
        }
        if (IsTriggered(200, previous, current)) {
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("RockStar", f, row, character, 0, actions);
            // The aimed point is his position plus the aim direction times the aimed distance:
            // from (2, 1) with direction (0, 1) and distance 3 it is (2, 4). It is fixed here, so
            // the strike does not follow him or a target.
            const FPVector2 at = PositionOf(f, self) + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            if (SubObject* strike = SubObjects::Create(f, self, Span(actions, std::min<std::int32_t>(n, 3)),
                                                       Sim::SubObjectType::RockStarSkill1_ThunderStroke, at, FP::Zero, FP::Zero))
                strike->LifeTime = RockStar::StrikeDelay;
        }
        if (IsTriggered(300, previous, current)) {
            // Placing the strike may have moved components, so the character is looked up again
            // rather than used through the parameter.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The strike: it lands StrikeDelay after it is placed on every enemy within StrikeRadius.
class SubObjects12101 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        // The effect appears when the strike is placed, so it is seen for StrikeDelay before the
        // damage.
        Utilities::CreateEffect(f, kStrikeActive, subObject.EntityRef, transform.Position, FP::Zero, FP::Zero, source, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_01_Shoot, source);
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        // The base update may have removed or moved the components, so both are looked up again
        // and the references passed in are not used further.
        SubObject* strike = f.TryGet<SubObject>(entity);
        lockstep::Transform2D* t = f.TryGet<lockstep::Transform2D>(entity);
        if (!strike || !t) return;
        // The update that brings LifeTime to zero or below does not strike; the one after it does.
        // With 0.05 left and a step of 0.1, LifeTime becomes -0.05 and the hit follows on the next
        // update.
        if (strike->LifeTime <= FP::Zero) OnAction(f, entity, *strike, *t);
        else strike->LifeTime -= f.DeltaTime();
    }

    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const FPVector2 at = transform.Position;
        // Source, position and actions are copied before the loop, because processing actions on a
        // target can move the component that subObject refers to.
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        const std::vector<EntityRef> hits =
            HitEntities(Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(RockStar::StrikeRadius), Projectiles::kHittableLayerMask, kRockStarSkillQuery));
        f.Events().PositionSoundEventByType(Sim::SoundType::RockStar_Skill_01_Blow, source, NullableFPVector2(at));
        for (const EntityRef e : hits) {
            Character* target = Enemy(f, source, e);
            if (!target) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
            CharacterBuff* slow = nullptr;
            // The target is looked up again after its actions ran. The slow is matched by source,
            // so one that another character put on the same target keeps its own timer.
            if ((target = f.TryGet<Character>(e)) != nullptr && TryGetBuff(f, *target, BT::DelayedLerpMoveSpeedDown, source, slow))
                slow->SubTime = kLingerSlowTime;
            Utilities::CreateEffect(f, kElectricHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
        // The strike is spent after one landing, whether or not it hit anyone.
        f.Destroy(entity);
    }
};

// ---- skill 2: the orbs ----

class Skill12102 final : public Skill {
public:
    static constexpr std::int32_t Id = 12102;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            Utilities::CreateEffect(f, kOrbCast, EntityRef{}, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_02_Casting, self);
            // Stacks left from an earlier cast are dropped: with 2 left over, the first new hit
            // makes 1 rather than setting off a wave at 3. A passive that is still charging is not
            // touched.
            if (CharacterBuff* ready = Entry(f, character, BT::RockStarPassiveReady)) ready->SubValue = 0;
        }
        if (IsTriggered(200, previous, current)) {
            // Time and count belong together. The orbit buff clears a count that has no time left,
            // and time without a count shows no orbs.
            if (CharacterBuff* orb = Entry(f, character, BT::RockStarOrb)) orb->SubTime = RockStar::OrbLifeTime;
            if (Orbit* orbit = f.TryGet<Orbit>(self)) orbit->CurrentOrbCount = kOrbCount;
            f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_02_Shoot, self);
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("RockStar", f, row, character, 0, actions);
            if (n >= 2) {
                // The first event row serves two uses: its second action is the speed boost,
                // applied to himself here, and its first is what an orb does to an enemy.
                // Reordering the row's actions would swap the two.
                SkillScripts::ProcessSkillActions(f, character, self, std::span<const SkillAction>(&actions[1], 1));
            } else if (row) {
                Diagnostics::LogErrorOnce("RockStar.Boost." + std::to_string(row->SkillGradeID),
                                          rk::Log::Prefix("RockStar", "Skill12102") + "the first event of Skill row " +
                                              std::to_string(row->SkillGradeID) + " has no second action; no speed boost");
            }
            Character* c = f.TryGet<Character>(self);
            if (!c) return;
            // The action above has just applied the boost, so its decay factor can only be filled
            // in now, before Buff12102 first multiplies by it.
            if (CharacterBuff* boost = Entry(f, *c, BT::RockStarSkill2MoveSpeedUp)) boost->FPSubValue = RockStar::SpeedDecayFactor;
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// An orb: the first enemy it touches takes the first action of its row's first event and adds a
// stack to the passive, and the orb vanishes.
class SubObjects12102 final : public SubObjects13 {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        // This calls SubObjects directly and not the immediate base SubObjects13, so any creation
        // step of SubObjects13 is bypassed.
        SubObjects::OnCreate(f, source, subObject, transform);
        // The grade is stored when the orb is made, so a later change of the skill 2 slot does not
        // alter the row this orb looks up.
        if (const Player* player = f.TryGet<Player>(source)) subObject.GradeId = player->PilotSkill2.GradeID();
        subObject.LifeTime = RockStar::OrbLifeTime;
    }

    // There is no team check here: the caller must pass only a character the orb may hit. On
    // either set-up error the method returns early, so the orb is not used up and no stack is
    // added.
    void ProcessTriggerEnteredEntity(Frame& f, Character& target, SubObject& subObject) const override {
        const EntityRef source = subObject.Source;
        const EntityRef orb = subObject.EntityRef;
        const EntityRef enemy = target.EntityRef;
        const auto& skills = Tables::Skill();
        const ::SkillTableRow* row = skills ? skills->GetBySkillGradeID(subObject.GradeId) : nullptr;
        const Character* rockstar = f.TryGet<Character>(source);
        if (!row || !rockstar) {
            Diagnostics::LogErrorOnce("RockStar.Orb." + std::to_string(subObject.GradeId),
                                      rk::Log::Prefix("SubObjects12102", "ProcessTriggerEnteredEntity") + "no Skill row " +
                                          std::to_string(subObject.GradeId) + " for the orb; it hits nothing");
            return;
        }
        const auto events = SkillEventTableExtension::GetSkillEventRows(row);
        Actions actions{};
        std::int32_t n = 0;
        if (!events.empty() && events.front())
            n = SkillScripts::GetSkillActions(f, *rockstar, *events.front(), rockstar->CurrentSkillID, rockstar->CurrentSkillLevel,
                                              rockstar->CurrentSkillType, actions);
        if (n < 1) {
            Diagnostics::LogErrorOnce("RockStar.OrbEvent." + std::to_string(subObject.GradeId),
                                      rk::Log::Prefix("SubObjects12102", "ProcessTriggerEnteredEntity") + "Skill row " +
                                          std::to_string(subObject.GradeId) + " gives the orb no action; it hits nothing");
            return;
        }
        // Only the first action is passed on. The second is the speed boost, which would otherwise
        // go to the enemy.
        SkillScripts::ProcessSkillActions(f, target, source, std::span<const SkillAction>(&actions[0], 1));
        if (const Character* c = f.TryGet<Character>(source)) {
            // This only counts; the wave itself is started by Buff121000 when it next updates and
            // sees more than 2.
            if (CharacterBuff* ready = Entry(f, *c, BT::RockStarPassiveReady)) ready->SubValue += 1;
        }
        // The actions may have removed the enemy, so its transform is checked again before its
        // position is read.
        if (f.Has<lockstep::Transform2D>(enemy))
            Utilities::CreateEffect(f, kElectricHit, EntityRef{}, PositionOf(f, enemy), FP::Zero, FP::Zero, EntityRef{}, false, false);
        f.Destroy(orb);
    }
};

// ---- the shock wave ----

// It follows him while it gathers, then spreads to WaveRadius, hitting each enemy once (the
// orbit's TargetEntities), and lingers until WaveLifeTime after the spread began.
class SubObjects12100 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        lockstep::HeapList<EntityRef> list;
        // The list is the wave's memory of whom it has hit. It is emptied for each new wave, or
        // enemies hit by the previous one would be skipped.
        if (const Orbit* orbit = f.TryGet<Orbit>(source); orbit && f.TryResolveList(orbit->TargetEntitiesPtr, list)) list.Clear();
        f.Events().TransformSoundEventByType(Sim::SoundType::RockStar_Skill_00_Casting, source);
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        SubObject* wave = f.TryGet<SubObject>(entity);
        lockstep::Transform2D* t = f.TryGet<lockstep::Transform2D>(entity);
        if (!wave || !t) return;
        // SubTime counts the gathering and stops growing once past WaveGatherTime, so from then on
        // each update goes to OnAction and the wave stays where he last was.
        if (wave->SubTime > RockStar::WaveGatherTime) {
            OnAction(f, entity, *wave, *t);
            return;
        }
        // If he has no transform any more, the wave keeps its place and goes on gathering.
        if (const auto* source = f.TryGet<lockstep::Transform2D>(wave->Source)) t->Position = source->Position;
        wave->SubTime += f.DeltaTime();
    }

    // SubValue is the phase: 0 before the spread, 1 while it spreads, 2 when it has reached full
    // size and only lingers. SubSize is the time spent spreading, not a radius, and LifeTime
    // counts from the start of the spread.
    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        if (!f.Has<Orbit>(source)) return;
        const FP dt = f.DeltaTime();
        if (subObject.SubValue != FP::Zero) {
            if (subObject.LifeTime > FP::Zero) subObject.LifeTime -= dt;
            if (subObject.LifeTime < FP::Zero) {
                f.Destroy(entity);
                return;
            }
        } else {
            if (Sight* sight = f.TryGet<Sight>(source)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
            f.Events().PositionSoundEventByType(Sim::SoundType::RockStar_Skill_00_Shoot, source, NullableFPVector2(transform.Position));
            subObject.SubValue = FP::One;
            // This update counts as part of the life time, so its step is taken off at once.
            subObject.LifeTime = RockStar::WaveLifeTime - dt;
            if (subObject.LifeTime < FP::Zero) {
                f.Destroy(entity);
                return;
            }
        }
        // Full size was reached and hit with on an earlier update, so from here the wave hurts
        // nobody and waits for its life time to end.
        if (subObject.SubSize >= RockStar::WaveSpreadTime) {
            subObject.SubValue = FP(2);
            return;
        }
        // The lower bound gives the first hit test a usable radius; the upper one makes the last
        // test use exactly WaveRadius. If WaveSpreadTime were 0.5, a SubSize of 0.48 with a step
        // of 0.05 would give 0.5, not 0.53.
        subObject.SubSize = std::clamp(subObject.SubSize + dt, RockStar::WaveMinSpread, RockStar::WaveSpreadTime);
        if (subObject.SubValue == FP(2)) return;
        const FP radius = RockStar::ShockWaveRadius(subObject.SubSize);
        const FPVector2 at = transform.Position;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        // The query covers the whole disc and not just its growing edge, so an enemy inside is
        // found again on later updates; the list check below is what limits it to one hit.
        const std::vector<EntityRef> hits =
            HitEntities(Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kRockStarSkillQuery));
        for (const EntityRef e : hits) {
            Character* target = Enemy(f, source, e);
            const Orbit* orbit = f.TryGet<Orbit>(source);
            lockstep::HeapList<EntityRef> done;
            // Orbit and list are resolved anew for each hit, as the actions of the previous one
            // may have moved them. If the list cannot be resolved the enemy is skipped, since the
            // hit could not be remembered.
            if (!target || !orbit || !f.TryResolveList(orbit->TargetEntitiesPtr, done) || done.Contains(e)) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
            if ((orbit = f.TryGet<Orbit>(source)) != nullptr && f.TryResolveList(orbit->TargetEntitiesPtr, done)) done.Add(e);
            Utilities::CreateEffect(f, kElectricHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// The number, not the class name, ties a buff class to its buff ID, so it has to match the ID used
// in the tables.
RK_REGISTER_BUFF(Buff121000, 121000);
RK_REGISTER_BUFF(Buff12100, 12100);
RK_REGISTER_BUFF(Buff12101, 12101);
RK_REGISTER_BUFF(Buff12102, 12102);
RK_REGISTER_SKILL(Skill12101, Skill12101::Id);
RK_REGISTER_SKILL(Skill12102, Skill12102::Id);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12100);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12101);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12102);

}  // namespace Sim
