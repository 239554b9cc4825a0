// Pilot 126: the heat meter (Buff12600: heat per fired skill, cooling, overheating at 50 and the
// heat explosion Buff12602 at 100), the drone launcher (skill 12601, projectile kinds 12601 and
// 12602 that leave the drone SubObjects12601) and the jump with its landing blast (skill 12602).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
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
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kAllBodies = lockstep::HitAll;

// The heat meter (Sim.Buff12600's constants).
constexpr FP kHeatMax = FP(100);
// The share of kHeatMax at which overheating starts: 100 * 0.5 is a heat of 50.
constexpr FP kOverheatRatio = FP::_0_5;
// With an amount of 1 per step this is about 5 heat a second, so the 15 heat of one pilot skill is
// gone after about 3 s and a full meter after about 20 s.
constexpr FP kCoolingIntervalNormal = FP::FromRaw(13107);     // about 0.2 s
constexpr FP kCoolingAmountNormal = FP::One;
constexpr FP kCoolingIntervalExplosion = FP::FromRaw(6553);   // about 0.1 s
constexpr FP kHeatPilotSkill = FP(15);
constexpr FP kHeatRobotSkill = FP(10);
// Taken off the cooling clock at each fired skill that is not fired during the explosion, so
// cooling pauses for half a second more.
constexpr FP kCoolingDelay = FP::_0_5;
// The explosion's drain time is BuffDuration[1] of this row.
constexpr std::int32_t kExplosionDrainRow = 1260002;
constexpr FP kExplosionInterval = FP::One;
constexpr FP kExplosionRadius = FP(5);
// The drone.
constexpr FP kDroneBlastRadius = FP(5);
constexpr FP kDroneLifeTime = FP::FromRaw(98304);  // 1.5 s

constexpr FP kSkill1UpperTime = FP::FromRaw(26200);  // about 0.3998 s
constexpr FP kSkill2UpperTime = FP::FromRaw(43230);  // about 0.6596 s

constexpr std::int32_t kExplosionPulseEffect = 463;
constexpr std::int32_t kLaunchEffect = 469, kLaunchEffectHot = 470;
constexpr std::int32_t kDroneEffect = 471, kDroneEffectHot = 472;
constexpr std::int32_t kLandingEffect = 475, kLandingEffectHot = 476;



void SetupError(const std::string& key, const std::string& method, const std::string& what) {
    Diagnostics::LogErrorOnce("MadDoc." + key, rk::Log::Prefix("MadDoc", method) + what);
}

// Returns a pointer into the character's buff list, or null when the buff is not there. Do not
// keep it across calls that add or remove buffs.
CharacterBuff* Entry(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}

bool Holds(Frame& f, const Character& character, BT type) { return Entry(f, character, type) != nullptr; }


// The actions of event `index` of the first Skill row of skillId, built as the passive's (skill id
// 0, level 0, PilotPassive); 0 with one set-up error when the row or the event is missing.
std::int32_t PassiveEventActions(Frame& f, const Character& character, std::int32_t skillId, std::size_t index, const char* method, Actions& out) {
    const auto& skills = Tables::Skill();
    const ::SkillTableRow* row = skills ? skills->GetBySkillID(skillId) : nullptr;
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // index counts from 0 while the message counts from 1, so index 2 is reported as event 3. The
    // key holds skill and index, which gives each missing event its own single log line.
    if (index >= events.size() || !events[index]) {
        SetupError("Passive." + std::to_string(skillId) + "." + std::to_string(index), method,
                   "skill " + std::to_string(skillId) + " has no Skill row with an event " + std::to_string(index + 1) + "; the step is skipped");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, character, *events[index], 0, 0, Sim::SkillType::PilotPassive, out);
}

// Applies the passive's event to herself (she is the source).
void ApplyPassiveEvent(Frame& f, EntityRef self, std::int32_t skillId, std::size_t index, const char* method) {
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    Actions actions{};
    // The actions are built from her Character before they are applied to that same Character. A
    // missing row or event gives 0, and the call then changes nothing.
    const std::int32_t n = PassiveEventActions(f, *c, skillId, index, method, actions);
    if (n > 0) SkillScripts::ProcessSkillActions(f, *c, self, Span(actions, n));
}

// The characters of an overlap circle, each once, in query order.
std::vector<EntityRef> CircleHits(Frame& f, FPVector2 at, FP radius) {
    return QueryEntities(f, at, FP::Zero, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kAllBodies);
}

// Applies actions from source to every character of hits on an enemy team of the source, the
// source itself never; every component is taken again after each target.
void HitEnemies(Frame& f, EntityRef source, const std::vector<EntityRef>& hits, std::span<const SkillAction> actions) {
    for (const EntityRef e : hits) {
        if (e == source) continue;
        // The source is looked up inside the loop because applying actions may remove components.
        // Once it has no Character, the remaining targets are passed over.
        const Character* s = f.TryGet<Character>(source);
        Character* target = f.TryGet<Character>(e);
        if (!s || !target || !IsEnemyTeam(*s, target->Team)) continue;
        if (!actions.empty()) SkillScripts::ProcessSkillActions(f, *target, source, actions);
    }
}

// The overheat bonus on the actions of an overheated shot; whether the shot is overheated.
bool ApplyOverheat(Frame& f, const Character& character, Actions& actions, std::int32_t n) {
    FP v;
    // True means the shot counts as overheated even if its bonus row is missing: v is then 0 and
    // the values stay as they are, but callers still pick the hot effects and the hot projectile.
    if (!Pilots::MadDoc::TryGetOverheating(f, character, v)) return false;
    // The bonus is a share on top of the value: with v at 0.25 an action of 100 becomes 125. Call
    // this before the actions are applied or handed to a projectile, and once per set, since a
    // second call would multiply again.
    for (std::int32_t i = 0; i < n; ++i) actions[static_cast<std::size_t>(i)].Value = actions[static_cast<std::size_t>(i)].Value * (FP::One + v);
    return true;
}

// The drain time of the explosion, or nothing (with one set-up error) when row 1260002, its
// second BuffDuration or a positive value is missing: she then cools at the normal rate.
bool ExplosionDrainTime(FP& d) {
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* row = events ? events->GetByEventID(kExplosionDrainRow) : nullptr;
    // The size is tested before entry 1 is read, and a time of 0 or less is turned away because
    // CoolOff divides by it.
    if (!row || row->BuffDuration.size() < 2 || row->BuffDuration[1].RawFP <= 0) {
        SetupError("DrainTime", "CoolOff",
                   "SkillEvent row 1260002 " + std::string(!row ? "is missing" : row->BuffDuration.size() < 2 ? "has no second BuffDuration"
                                                                                                       : "has a second BuffDuration not above 0") +
                       "; the heat explosion cools at the normal rate");
        return false;
    }
    d = FP::FromRaw(row->BuffDuration[1].RawFP);
    return true;
}

}  // namespace

namespace Pilots {

MadDoc::~MadDoc() = default;

// Gives two answers: the return value says whether the current shot is overheated, and value holds
// the bonus share, 0 when there is none.
bool MadDoc::TryGetOverheating(Frame& f, const Character& character, FP& value) {
    value = FP::Zero;
    const CharacterBuff* meter = Entry(f, character, BT::MadDocHeatMeter);
    // Reads the mark that Buff12600.OnSkillFired left on the meter, not the heat or the
    // overheating buff. A shot that leaves later in the skill therefore keeps the state it had
    // when fired, even if the meter has cooled below 50 since.
    if (!meter || meter->SubValue != 1) return false;
    const std::int32_t key = meter->Value.AsInt();
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* row = events ? events->GetByEventID(key) : nullptr;
    const Player* player = f.TryGet<Player>(character.EntityRef);
    // The bonus is looked up by pilot level; a character without a Player counts as level 1. The
    // first of the level's values is the one used.
    const auto values = row ? SkillEventTableExtension::GetLevelValues(*row, player ? player->PilotLevel : 1) : std::nullopt;
    if (!values || values->empty()) {
        SetupError("Bonus." + std::to_string(key), "TryGetOverheating",
                   "MadDocHeatMeter names the bonus row " + std::to_string(key) + ", which is missing or has no value; no bonus");
        return true;
    }
    value = values->front();
    return true;
}

}  // namespace Pilots

// The heat meter: heat (FPSubValue) per fired skill, cooling on its clock (SubTime), overheating
// from 50 and the explosion at 100.
class Buff12600 final : public Buff {
public:
    void OnSkillFired(Frame& f, CharacterBuff& buff, Character& character, const ::SkillTableRow*, Sim::FireState fireState) const override {
        const EntityRef self = character.EntityRef;
        // While the explosion runs, fired skills add no heat, get no bonus and do not delay the
        // cooling, so they cannot lengthen the explosion.
        if (Holds(f, character, BT::MadDocHeatExplosion)) {
            buff.SubValue = 0;
            return;
        }
        const FP threshold = kHeatMax * kOverheatRatio;
        // Decided from the heat before this skill adds its own. At 40 heat a pilot skill is marked
        // 0 and brings the meter to 55; the next skill is the first one marked 1.
        buff.SubValue = buff.FPSubValue >= threshold ? 1 : 0;
        switch (fireState) {
            case Sim::FireState::RobotSkill1:
            case Sim::FireState::RobotSkill2: buff.FPSubValue += kHeatRobotSkill; break;
            case Sim::FireState::PilotSkill1:
            case Sim::FireState::PilotSkill2: buff.FPSubValue += kHeatPilotSkill; break;
            // Other fire states add no heat, but they still set the mark above and delay the
            // cooling below.
            default: break;
        }
        // May push the clock below zero, which is intended: CoolOff takes no step until it has
        // climbed back to a full interval. Several quick shots add up their delays.
        buff.SubTime -= kCoolingDelay;
        if (buff.FPSubValue < threshold) return;
        // Copied out before the calls below, because removing or applying buffs may change the
        // list that buff refers into.
        const std::int32_t passive = buff.SkillID;
        if (Holds(f, character, BT::MadDocOverheating)) {
            // The explosion can start only from the overheating state. The heat is not capped
            // here: from 95 a pilot skill brings it to 110, and the explosion then has 110 to
            // drain.
            if (buff.FPSubValue < kHeatMax) return;
            RemoveBuff(f, character, BT::MadDocOverheating);
            // Index 2 is the passive's event for the explosion, and index 1 below the one for
            // overheating. The overheating buff is taken off first, so the two states do not
            // overlap.
            ApplyPassiveEvent(f, self, passive, 2, "OnSkillFired");
            f.Events().TransformSoundEventByType(Sim::SoundType::Maddoc_Skill_00_Shoot, self);
            return;
        }
        // Reached at a heat of 50 or more while the overheating buff is not held, which includes
        // the shot that crosses the threshold.
        ApplyPassiveEvent(f, self, passive, 1, "OnSkillFired");
    }

    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        // Cooling goes first, so overheating ends in the same update in which the heat drops below
        // 50.
        CoolOff(f, buff, character);
        if (buff.FPSubValue < kHeatMax * kOverheatRatio) RemoveBuff(f, character, BT::MadDocOverheating);
    }

private:
    static void CoolOff(Frame& f, CharacterBuff& buff, Character& character) {
        // An empty meter ends the explosion and leaves the clock alone, so idle time is not saved
        // up as cooling for later. When the heat reaches zero further down, the explosion is
        // removed here at the next update.
        if (buff.FPSubValue <= FP::Zero) {
            RemoveBuff(f, character, BT::MadDocHeatExplosion);
            return;
        }
        buff.SubTime += f.DeltaTime();
        FP step = kCoolingIntervalNormal, amount = kCoolingAmountNormal, d;
        if (Holds(f, character, BT::MadDocHeatExplosion) && ExplosionDrainTime(d)) {
            step = kCoolingIntervalExplosion;
            // The share of a full meter that drains in one step: with d at 5 s it is about 0.1 *
            // (100 / 5) = 2 per step, so 100 heat is gone in about 5 s. Heat above 100 takes
            // longer in proportion.
            amount = kCoolingIntervalExplosion * (kHeatMax / d);
        }
        // Whole steps since the last cooling. A clock still below zero after a shot gives a
        // negative number and returns on the next line, which is how the cooling delay works.
        const FP n = lockstep::FPMath::Floor(buff.SubTime / step);
        if (n < FP::One) return;
        buff.FPSubValue -= amount * n;
        // The part of a step left over stays on the clock. At 0.45 s with steps of 0.2 s, two
        // steps are taken and about 0.05 s remains, so the rate does not depend on the tick
        // length.
        buff.SubTime -= step * n;
        if (buff.FPSubValue <= FP::Zero) {
            // A step may take more than is left, so the heat is put back to exactly zero, and the
            // clock restarts clean for the next shot.
            buff.FPSubValue = FP::Zero;
            buff.SubTime = FP::Zero;
        }
    }
};

// The heat explosion: a pulse on the enemies within 5 every second; its end row on removal.
class Buff12602 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.IsActiveEffectDisplay = true;
        buff.SubTime += f.DeltaTime();
        if (buff.SubTime < kExplosionInterval) return;
        // An update that covers several seconds gives several pulses: at 2.3 s on the clock n is 2
        // and 0.3 s stays for the next update.
        const std::int32_t n = lockstep::FPMath::Floor(buff.SubTime / kExplosionInterval).AsInt();
        buff.SubTime -= kExplosionInterval * FP(n);
        const EntityRef self = character.EntityRef;
        if (n == 0 || !f.Has<lockstep::Transform2D>(self)) return;
        const EntityRef source = buff.Source;
        Actions actions{};
        // The buff's Value names the skill whose events belong to the explosion: event 0 is the
        // pulse built here, event 1 the end row that OnDestroy applies. The actions are built once
        // and used for all pulses of this update.
        const std::int32_t k = PassiveEventActions(f, character, buff.Value.AsInt(), 0, "Buff12602.OnUpdate", actions);
        for (std::int32_t i = 0; i < n; ++i) {
            // Her position is read again for each pulse, since the actions of the one before may
            // have moved her.
            const FPVector2 at = PositionOf(f, self);
            std::vector<EntityRef> hits = CircleHits(f, at, kExplosionRadius);
            // The buff's source can be another character than its bearer, so it is taken out here.
            // HitEnemies itself leaves out the bearer, who deals the pulse.
            hits.erase(std::remove(hits.begin(), hits.end(), source), hits.end());
            HitEnemies(f, self, hits, Span(actions, k));
            Utilities::CreateEffect(f, kExplosionPulseEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false, false);
        }
    }

    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        // Runs on removal, which Buff12600 brings about once the heat is used up. The row is
        // applied to the bearer with herself as the source.
        ApplyPassiveEvent(f, self, buff.Value.AsInt(), 1, "Buff12602.OnDestroy");
        f.Events().TransformSoundEventByType(Sim::SoundType::Maddoc_Skill_00_End, self);
    }
};

// The drone launcher's projectile (both kinds): no direct hit; a drone where it stops.
class MadDoc_Projectile final : public Projectiles::StraightProjectile {
public:
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const ::ProjectileTableRow* row = Projectiles::RowOf(projectile);
        // A static body stops the projectile unless its row lets it pass through everything. This
        // class's own OnDestroy is then called with StaticObject, which leaves a drone at that
        // spot. Characters, and static bodies it passes, go to the base handler.
        if (info.IsStatic && row && static_cast<Sim::PenetrateType>(row->PenetrateType) != Sim::PenetrateType::All) {
            if (auto* t = f.TryGet<lockstep::Transform2D>(info.Entity))
                OnDestroy(f, projectile, *t, info.Entity, info.Other, Sim::DestroyCause::StaticObject);
            return;
        }
        StraightProjectile::OnTriggerEnter2D(f, info, projectile);
    }

    // Replaces the usual effect of a hit: the actions are not applied to the target but handed to
    // a drone that sticks to it, so the damage comes with the blast.
    void OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const override {
        CreateSubObject(f, projectile, target.EntityRef);
    }

    void OnDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, EntityRef entity, EntityRef other,
                   Sim::DestroyCause cause) const override {
        // A loose drone is left for these two causes only. An end on a character has had its drone
        // from OnProcessSkillActions, and creating one here too would double it. The base call
        // comes after, because CreateSubObject still needs the projectile's position.
        if (cause == Sim::DestroyCause::StaticObject || cause == Sim::DestroyCause::TimeOut) CreateSubObject(f, projectile, EntityRef{});
        StraightProjectile::OnDestroy(f, projectile, transform, entity, other, cause);
    }

    static void CreateSubObject(Frame& f, const Projectile& projectile, EntityRef target) {
        // Actions, mark, source and entity are copied out of the projectile first, since creating
        // an entity may move component storage. The span given to Create points at this local
        // array.
        const SkillAction actions[3] = {projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        const bool hot = projectile.SubValue == FP::One;
        const EntityRef source = projectile.Source;
        const EntityRef self = projectile.EntityRef;
        const bool stuck = target.IsValid();
        const FPVector2 at = PositionOf(f, stuck ? target : self);
        SubObject* drone = SubObjects::Create(f, source, std::span<const SkillAction>(actions), Sim::SubObjectType::MadDoc_SuicideDrone, at,
                                              FP::Zero, FP::Zero);
        if (!drone) return;
        drone->SubEntityRef1 = target;
        // Packs two facts into one number: the last digit is 2 for an overheated shot and 1
        // otherwise, and 10 is added when the drone is stuck. So 12 is hot and stuck, 1 is normal
        // and loose.
        drone->SubValue = FP(stuck ? (hot ? 12 : 11) : (hot ? 2 : 1));
        if (stuck) f.Events().PositionSoundEventByType(Sim::SoundType::Maddoc_Skill_01_Hit, source, NullableFPVector2(at));
    }
};

// The drone: follows the character it stuck to and blasts the enemies within 5 after 1.5 s.
class SubObjects12601 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        // Set after the base OnCreate, so whatever lifetime the base gives does not replace the
        // drone's own 1.5 s.
        subObject.LifeTime = kDroneLifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        // The base update may change or remove the drone, so both components are fetched again by
        // entity and the passed references are not used after it.
        SubObject* drone = f.TryGet<SubObject>(entity);
        auto* t = f.TryGet<lockstep::Transform2D>(entity);
        if (!drone || !t) return;
        // A loose drone has no entity to follow and stays where it was made. If the followed
        // character loses its transform, the drone stays at the last position and still blasts
        // there.
        if (const auto* followed = f.TryGet<lockstep::Transform2D>(drone->SubEntityRef1)) {
            t->Position = followed->Position;
            f.MarkMoved(entity);  // the physics world sees the move
        }
        drone->LifeTime -= f.DeltaTime();
        if (drone->LifeTime <= FP::Zero) OnDestroy(f, *drone);
    }

    void OnDestroy(Frame& f, SubObject& subObject) const override {
        // Source, actions and mark are copied before the blast, because the hits may change
        // components and leave subObject stale.
        const EntityRef entity = subObject.EntityRef;
        const EntityRef source = subObject.Source;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        // Looks at the last digit alone: 12 and 2 give 2 and count as hot, 11 and 1 give 1 and do
        // not.
        const bool hot = subObject.SubValue.AsInt() % 10 == 2;
        if (const auto* t = f.TryGet<lockstep::Transform2D>(entity)) {
            const FPVector2 at = t->Position;
            // If the source no longer has a Character, there is nobody to take the team from and
            // the blast hits no one. The effect and the sound still play.
            if (f.Has<Character>(source)) HitEnemies(f, source, CircleHits(f, at, kDroneBlastRadius), std::span<const SkillAction>(actions));
            Utilities::CreateEffect(f, hot ? kDroneEffectHot : kDroneEffect, EntityRef{}, at, FP::Zero, FP::Zero, source, false, false);
            f.Events().PositionSoundEventByType(Sim::SoundType::Maddoc_Skill_01_Activate, source, NullableFPVector2(at));
        }
        // Fetched again after the blast, and the base runs last because it ends the drone. If the
        // hits have already removed it, the base call is left out.
        if (SubObject* again = f.TryGet<SubObject>(entity)) SubObjects::OnDestroy(f, *again);
    }
};

// The drone launcher: the shot at 250 ms, the second projectile row when overheated.
class Skill12601 final : public Skill {
public:
    static constexpr std::int32_t Id = 12601;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        Player* player = f.TryGet<Player>(self);
        // Without a Player or a transform the skill cannot turn or launch, so it ends at once
        // instead of running on to 400 ms.
        if (!player || !f.Has<lockstep::Transform2D>(self)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
            return;
        }
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kSkill1UpperTime;
        }
        if (IsTriggered(250, previous, current) && row) Launch(f, *row, character);
        if (IsTriggered(400, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Launch(Frame& f, const ::SkillTableRow& row, Character& character) {
        const EntityRef self = character.EntityRef;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("MadDoc", f, &row, character, 0, actions);
        // Scaled before the projectile is made, because the values travel with it into the drone
        // and are applied only at the blast. The bonus is thus fixed at launch, whatever the meter
        // does meanwhile.
        const bool hot = ApplyOverheat(f, character, actions, n);
        const FP angle = character.CurrentSkillAngle;
        const FP distance = character.CurrentSkillDistance;
        Utilities::CreateEffect(f, hot ? kLaunchEffectHot : kLaunchEffect, self, PositionOf(f, self), angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Maddoc_Skill_01_Shoot, self);
        // The overheated projectile must be the row straight after the normal one: a ProjectileID
        // of 500 would fire 500 normally and 501 when hot.
        const std::int32_t id = row.ProjectileID + (hot ? 1 : 0);
        const auto& projectiles = Tables::Projectile();
        // Checked after the launch effect and sound, so with a missing row these still play and
        // just the projectile is left out.
        if (!projectiles || !(*projectiles)[id]) {
            SetupError("Projectile." + std::to_string(id), "Skill12601",
                       "Skill row " + std::to_string(row.SkillGradeID) + " fires Projectile row " + std::to_string(id) +
                           (hot ? " (ProjectileID + 1, the overheated shot)" : "") + ", which is missing; no drone is launched");
            return;
        }
        // The mark can be set only on the finished projectile. CreateSubObject reads it when the
        // shot stops and passes it on to the drone, which picks its blast effect by it.
        if (Projectile* p = Projectiles::Create(f, self, id, Span(actions, std::min<std::int32_t>(n, 3)), angle, distance, FP::_0_5, EntityRef{}))
            p->SubValue = hot ? FP::One : FP::Zero;
    }
};

// The jump: the jump buff at 200 ms and the landing blast on the enemies within MarkerSize at 550.
class Skill12602 final : public Skill {
public:
    static constexpr std::int32_t Id = 12602;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        Player* player = f.TryGet<Player>(self);
        auto* transform = f.TryGet<lockstep::Transform2D>(self);
        if (!player || !transform) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
            return;
        }
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kSkill2UpperTime;
            // She is turned to the aim before the locks go on, and the locks then hold place and
            // facing for the jump. Land lifts them before it leaves the skill.
            transform->Rotation = character.CurrentSkillAngle;
            character.CurrentSkillRotationLock = true;
            character.CurrentSkillPositionLock = true;
            f.Events().TransformSoundEventByType(Sim::SoundType::Maddoc_Skill_02_Casting, self);
        }
        if (IsTriggered(200, previous, current)) Jump(f, row, self);
        if (IsTriggered(550, previous, current)) Land(f, row, self);
    }

private:
    static void Jump(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        Actions actions{};
        // The skill's row carries two events: index 1 is the jump, applied to herself, and index 0
        // the landing blast that Land uses.
        const std::int32_t n = SkillScripts::EventActions("MadDoc", f, row, *c, 1, actions);
        if (n > 0) SkillScripts::ProcessSkillActions(f, *c, self, Span(actions, n));
        c = f.TryGet<Character>(self);
        // The buff is looked up again because the actions may have just added it. Its SubTime is
        // set to its full duration; a buff without a set time is left as it is.
        if (CharacterBuff* jump = c ? Entry(f, *c, BT::JumpKnockback) : nullptr; jump && jump->Time.HasValue()) jump->SubTime = jump->Time.Value;
    }

    static void Land(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        // MarkerSize is used here as the radius itself, not halved. Without a row the radius is
        // zero.
        const FP radius = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
        const std::vector<EntityRef> hits = CircleHits(f, PositionOf(f, self), radius);
        // The hits are counted before teams are compared, so an ally in the circle is enough for
        // the effect and sound below, while HitEnemies picks out the enemies.
        if (hits.empty()) {
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
            return;
        }
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("MadDoc", f, row, *c, 0, actions);
        // Has to run before HitEnemies, so the blast uses the raised values. hot also chooses the
        // landing effect.
        const bool hot = ApplyOverheat(f, *c, actions, n);
        HitEnemies(f, self, hits, Span(actions, n));
        Utilities::CreateEffect(f, hot ? kLandingEffectHot : kLandingEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false,
                                false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Maddoc_Skill_02_Activate, self);
        // The blast may have changed her own components, so she is fetched again before the locks
        // are lifted and the skill is left.
        if ((c = f.TryGet<Character>(self)) == nullptr) return;
        c->CurrentSkillPositionLock = false;
        c->CurrentSkillRotationLock = false;
        ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

RK_REGISTER_BUFF(Buff12600, 12600);
RK_REGISTER_BUFF(Buff12602, 12602);
RK_REGISTER_SKILL(Skill12601, Skill12601::Id);
RK_REGISTER_SKILL(Skill12602, Skill12602::Id);
// Both kinds share one class. It tells normal from overheated by the SubValue that Launch sets,
// not by the kind.
RK_REGISTER_PROJECTILE(MadDoc_Projectile, Sim::ProjectileType::MadDocSkill1_1);
RK_REGISTER_PROJECTILE(MadDoc_Projectile, Sim::ProjectileType::MadDocSkill1_2);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12601);

}  // namespace Sim
