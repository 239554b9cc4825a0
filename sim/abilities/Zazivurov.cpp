// Pilot 103: the use counter that makes every third skill use enhanced (buff 10300, ids 10381
// and 10382), the turtle bomb (skills 10301 and 10381, projectile kind 10301) with its cluster
// split (projectile row 29, kind 10302), and the ring of mines (skills 10302 and 10382, kind
// 10302 becoming sub-object 11). The scripts, the buff and the kinds register from this file,
// which the pilot table links through the class's Initialize.
#include <fmt/format.h>

#include <array>
#include <vector>

#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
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

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using Zaz = Pilots::Zazivurov;

namespace {

constexpr std::int32_t kSkill1 = 10301, kSkill2 = 10302, kEnhanced1 = 10381, kEnhanced2 = 10382;
constexpr std::int32_t kClusterRow = 29;
constexpr FP kDegree = FP::FromRaw(1143);  // one degree in radians, as the rules round it
constexpr FP kRollLimit = FP(6);           // a bomb this far past its aimed distance explodes
constexpr std::int32_t kProximityMask = 0x10300;  // layers 8, 9 and 16
constexpr std::int32_t kBombEffect = 240, kMisfireEffect = 242;

// The actions of the row's event row at index; none, with one set-up error line per skill and
// index, when the row, its Event entry or the event row is missing.
std::vector<SkillAction> EventActions(const ::SkillTableRow* row, std::size_t index, const Character& character, std::int32_t skillId) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // The index check comes first so that events[index] is never read past the end. An entry
    // inside the range can still be null, which counts as missing too.
    if (index < events.size() && events[index])
        return GetSkillActions(character, events[index], skillId, character.CurrentSkillLevel, character.CurrentSkillType);
    // A null row has no SkillID to report, so the message falls back on the skill the character is
    // using.
    const std::int32_t skill = row ? row->SkillID : character.CurrentSkillID;
    Diagnostics::LogErrorOnce(fmt::format("Zazivurov.Skill{}.Event{}", skill, index),
                              fmt::format("[Zazivurov] skill {} has no event row at Event[{}]: the step is skipped", skill, index));
    // Callers treat an empty result differently: the throw and the mines still create their
    // projectile with an empty span, while Begin of skill 2 stops before the self-buff.
    return {};
}


}  // namespace

// ---- the passive ----

void Pilots::Zazivurov::Initialize(Frame& f, Character& character, Player&) const {
    CharacterBuff* passive = nullptr;
    // Clears the display flag of a passive that is already on the character. The use count in
    // SubValue is left as it is, and without the passive nothing happens.
    if (TryGetBuff(f, character, BT::ZazivurovPassive, passive) && passive) passive->IsActiveEffectDisplay = false;
}

// Both skills share this counter, and both slots change together. From 0, the first use gives 1
// and changes nothing, the second gives 2 and puts the enhanced ids in the slots, and the third,
// made with an enhanced id, wraps to 0 and brings the normal ids back. Without the passive nothing
// is counted and the slots keep their ids.
void Pilots::Zazivurov::OnZazivurovSkillSwitch(Frame& f, Character& character, Player& player) {
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, BT::ZazivurovPassive, passive) || !passive) return;
    passive->SubValue += 1;
    if (passive->SubValue >= 3) passive->SubValue = 0;
    const std::int32_t count = passive->SubValue;
    if (count == 0) {
        passive->IsActiveEffectDisplay = false;
        SetID(f, player.PilotSkill1, kSkill1);
        SetID(f, player.PilotSkill2, kSkill2);
    } else if (count == 2) {
        passive->IsActiveEffectDisplay = true;
        SetID(f, player.PilotSkill1, kEnhanced1);
        SetID(f, player.PilotSkill2, kEnhanced2);
    }
}

// The skill-2 effect buff lasts as long as the skill's speed-up.
class Buff10302 : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff&, Character& character) const override {
        // Polls for the speed-up instead of keeping a time of its own, so the effect buff goes
        // away whether the speed-up ran out or was taken off early.
        if (!IsBuffExists(f, character, BT::MoveSpeedUp)) RemoveBuff(f, character, BT::ZazivurovSkill2Effect);
    }
};
RK_REGISTER_BUFF(Buff10302, 10302);

// ---- skill 1: the turtle bomb ----

class Skill10301 : public Skill {
public:
    // Each step runs on the update whose span from previous to current takes in its mark: turn at
    // 0, throw at 150, leave at 200. One long update can run several steps, and then their order
    // here matters: Throw reads the current skill's id, angle and distance, so it must come before
    // ExitSkill.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                // Raw 98250 is about 1.499. Throw replaces it with raw 32750, about 0.4997.
                player->UpperTargetTime = FP::FromRaw(98250);
            }
        }
        if (IsTriggered(150, previous, current)) Throw(f, row, self);
        // The character is looked up again through self, because the reference passed in was taken
        // before Throw created an entity.
        if (IsTriggered(200, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

protected:
    // The one thing the enhanced skill overrides. Throw tells the two forms apart by the current
    // skill id, not by the class.
    virtual Sim::SoundType Skill1Sfx() const { return Sim::SoundType::Zazivurov_Skill_01_Shoot_Normal; }

private:
    void Throw(Frame& f, const ::SkillTableRow* row, EntityRef self) const {
        const Character& c = *f.Get<Character>(self);
        const bool enhanced = c.CurrentSkillID == kEnhanced1;
        const FP angle = c.CurrentSkillAngle, distance = c.CurrentSkillDistance;
        // Both forms hand over 10301 as the skill id of their actions, while the event row itself
        // still comes from the row of the skill in use.
        const std::vector<SkillAction> actions = EventActions(row, 0, c, enhanced ? kSkill1 : c.CurrentSkillID);
        Projectile* p = row ? Projectiles::Create(f, self, row->ProjectileID, Span(actions), angle, distance, FP::_0_5, EntityRef{}) : nullptr;
        // Leaving here also skips the switch at the end, so a throw that made no bomb does not
        // count as a use.
        if (!p) return;  // Create has said why
        const EntityRef bomb = p->EntityRef;
        // This is the mark TryCreateCluster looks for when the bomb explodes: exactly 1 splits, 0
        // does not.
        p->SubValue = enhanced ? FP::One : FP::Zero;
        // The collider stays off during the first flight. The bomb's OnUpdate turns it on as a
        // trigger when BounceCount goes from 0 to 1.
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(bomb)) collider->Disabled = true;
        Player* player = f.TryGet<Player>(self);
        if (!player) return;
        player->UpperTargetAngle = angle;
        player->UpperTargetTime = FP::FromRaw(32750);
        if (TurtleBomb* t = f.TryGet<TurtleBomb>(bomb)) {
            t->SkillLevel = static_cast<std::int16_t>(player->PilotSkill1.Grade);
            t->Distance = distance;
            // Origin is where the thrower stands, not where the bomb appears. The roll limit is
            // measured from this point, together with Distance.
            if (const auto* at = f.TryGet<Transform2D>(self)) t->Origin = at->Position;
        }
        f.Events().TransformSoundEventByType(Skill1Sfx(), self);
        // Counted last, once the bomb has its grade, aim and enhanced mark. From here on the slots
        // may hold other ids.
        if (Character* again = f.TryGet<Character>(self)) Zaz::OnZazivurovSkillSwitch(f, *again, *player);
    }
};
RK_REGISTER_SKILL(Skill10301, kSkill1);

// Runs the whole script of 10301 and changes the sound alone. The cluster split follows from the
// id 10381, which Throw turns into SubValue 1.
class Skill10381 : public Skill10301 {
protected:
    Sim::SoundType Skill1Sfx() const override { return Sim::SoundType::Zazivurov_Skill_01_Shoot_Enhanced; }
};
RK_REGISTER_SKILL(Skill10381, kEnhanced1);

// ---- skill 2: the ring of mines ----

class Skill10302 : public Skill {
public:
    // Mine i is placed at i times the interval and the skill ends one interval after the last: 10
    // x 133 = 1330 for the normal ring, 16 x 83 = 1328 for the enhanced one. A long update places
    // several mines in index order. Begin comes before mine 0, which shares its mark, and
    // ExitSkill comes last because Place reads the current skill's id and angle.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const std::int32_t n = GetTrapMaxCount(), c = GetTrapTimeInterval();
        if (IsTriggered(0, previous, current)) Begin(f, row, self);
        for (std::int32_t i = 0; i < n; ++i)
            if (IsTriggered(static_cast<std::int64_t>(i) * c, previous, current)) Place(f, row, self, i);
        if (IsTriggered(static_cast<std::int64_t>(n) * c, previous, current))
            if (Character* ch = f.TryGet<Character>(self)) ExitSkill(f, *ch, Sim::ExitSkillCause::None);
    }

    // The angle formula starts its second ring at half this count (i > 4 of 10, and i > 7 of 16 in
    // the enhanced skill), so changing the count means changing the formula as well.
    virtual std::int32_t GetTrapMaxCount() const { return 10; }
    virtual std::int32_t GetTrapTimeInterval() const { return 133; }
    // 0, -72, ..., -288 degrees, then the second ring turned by half a step: -396, ..., -684.
    virtual FP GetTrapDisposalAngle(std::int32_t i) const { return (-FP(72 * i + (i > 4 ? 36 : 0))) * kDegree; }
    // 3.0 + 0.3 i.
    virtual FP GetTrapDisposalDistance(std::int32_t i) const {
        // The sum is shifted once, so the fraction of the step is not lost per mine. Mine 0 lies
        // at raw 196607, just under 3, and mine 9 at raw 373554, about 5.7.
        return FP::FromRaw((static_cast<std::int64_t>(i) * 1288486912 + 12884869120) >> 16);
    }

private:
    // Turns the pilot, counts the use and applies the self-buff row, Event[1]; Event[0] belongs to
    // the mines. The use is counted before the row is looked up, so it counts even when that row
    // is missing.
    static void Begin(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Player* player = f.TryGet<Player>(self);
        Character* c = f.TryGet<Character>(self);
        if (!player || !c) return;
        player->UpperTargetAngle = c->CurrentSkillAngle;
        // Raw 87381 is about 1.333, close to the 1330 and 1328 the two rings take to lay.
        player->UpperTargetTime = FP::FromRaw(87381);
        Zaz::OnZazivurovSkillSwitch(f, *c, *player);
        const std::vector<SkillAction> actions = EventActions(row, 1, *c, c->CurrentSkillID);
        if (actions.empty()) return;
        // The character is both target and source here. It is fetched again afterwards, and the
        // effect buff is searched for only once these actions have run.
        ProcessSkillActions(f, *c, self, actions);
        c = f.TryGet<Character>(self);
        CharacterBuff* effect = nullptr;
        if (!c || !TryGetBuff(f, *c, BT::ZazivurovSkill2Effect, effect) || !effect) return;
        if (actions.size() < 2) {
            Diagnostics::LogErrorOnce(fmt::format("Zazivurov.Skill{}.SecondAction", c->CurrentSkillID),
                                      fmt::format("[Zazivurov] skill {}'s self-buff row has no second action: the effect buff keeps its SubTime",
                                                  c->CurrentSkillID));
            return;
        }
        // The effect buff's SubTime comes from the second action's duration. A duration without a
        // value gives zero, whereas a missing second action leaves SubTime alone.
        const NullableFP duration = actions[1].BuffDuration;
        effect->SubTime = duration.HasValue() ? duration.Value : FP::Zero;
    }

    void Place(Frame& f, const ::SkillTableRow* row, EntityRef self, std::int32_t i) const {
        const Character& c = *f.Get<Character>(self);
        const std::int32_t skillId = c.CurrentSkillID;
        // The offset is added to the aimed angle, so the ring turns with the aim and mine 0 lies
        // straight along it.
        const FP angle = c.CurrentSkillAngle + GetTrapDisposalAngle(i);
        const std::vector<SkillAction> actions = EventActions(row, 0, c, skillId);
        Projectile* p = row ? Projectiles::Create(f, self, row->ProjectileID, Span(actions), angle, GetTrapDisposalDistance(i), FP::One, EntityRef{})
                            : nullptr;
        if (!p) return;
        const EntityRef mine = p->EntityRef;
        Player* player = f.TryGet<Player>(self);
        if (!player) return;
        // Install reads this mark on landing to choose the trap mine and its sound. With neither
        // of its two marks it would destroy the projectile and leave no mine.
        p->ExtraType = Sim::ExtraType::Zazivurov_Trap;
        // Drawn from the session's shared generator before the component check, so the draw takes
        // place even when the angle has nowhere to go. Moving it or making it conditional would
        // shift the random numbers that follow.
        const std::int32_t degrees = f.Global()->RngSession.Next(0, 360);
        if (ClusterProjectile* cluster = f.TryGet<ClusterProjectile>(mine)) {
            cluster->Angle = FP(degrees);
        } else {
            Diagnostics::LogErrorOnce(fmt::format("Zazivurov.Skill{}.Mine", skillId),
                                      fmt::format("[Zazivurov] skill {}'s projectile {} is no cluster projectile: its mine has no angle", skillId,
                                                  row->ProjectileID));
        }
        // The pilot faces the mine just placed, so the target angle goes round with the ring.
        player->UpperTargetAngle = angle;
    }
};
RK_REGISTER_SKILL(Skill10302, kSkill2);

class Skill10382 : public Skill10302 {
public:
    std::int32_t GetTrapMaxCount() const override { return 16; }
    std::int32_t GetTrapTimeInterval() const override { return 83; }
    // 0 to -315 degrees in steps of 45, then -382.5 to -697.5 (rounded down in raw).
    FP GetTrapDisposalAngle(std::int32_t i) const override {
        // Mine 8 gives 360 + 22.5 = 382.5 degrees, which points halfway between mines 0 and 1 of
        // the first ring.
        const FP degrees = FP(45 * i) + (i > 7 ? FP::FromRaw(1474560) : FP::Zero);  // + 22.5
        return (-degrees) * kDegree;
    }
    // 3.0 + 0.1799 i.
    FP GetTrapDisposalDistance(std::int32_t i) const override {
        // Mine 15 lies at raw 373457, about 5.7, so this ring reaches as far as the normal one
        // with smaller steps.
        return FP::FromRaw((static_cast<std::int64_t>(i) * 772667475 + 12884869120) >> 16);
    }
};
RK_REGISTER_SKILL(Skill10382, kEnhanced2);

// ---- the turtle bomb ----

namespace Projectiles {

// BounceCount is the bomb's state: 0 is the first flight, 1 a stretch of 0.5 and 2 a last stretch
// whose timer starts at 2. From state 1 on it explodes on rolling too far, on a character near it
// or on an obstacle. Running out of time in state 2 changes nothing.
class ZazivurovTurtleBomb : public Base {
public:
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        TurtleBomb* bomb = f.TryGet<TurtleBomb>(entity);
        if (!bomb) return;
        projectile.Time -= f.DeltaTime();
        // At most one state is passed per update. The new time is assigned, not added, so whatever
        // the old one overshot is dropped.
        if (projectile.Time <= FP::Zero) {
            if (bomb->BounceCount == 0) {
                bomb->BounceCount = 1;
                projectile.Time = FP::_0_5;
                if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) {
                    collider->Disabled = false;
                    collider->IsTrigger = true;
                }
            } else if (bomb->BounceCount == 1) {
                bomb->BounceCount = 2;
                projectile.Time = FP(2);
            }
        }
        if (bomb->BounceCount == 1 || bomb->BounceCount == 2) {
            // This is the straight distance from the throw point, not the path rolled. A bomb
            // aimed at 4 explodes once it is 10 or more from Origin.
            if (FPVector2::Distance(bomb->Origin, transform.Position) - bomb->Distance >= kRollLimit) {
                // Explosion may destroy the bomb, so the update ends here without moving it.
                Explosion(f, entity);
                return;
            }
            if (EnemyNear(f, entity, projectile, transform.Position, bomb->Radius)) {
                Explosion(f, entity);
                return;
            }
        }
        if (Transform2D* t = f.TryGet<Transform2D>(entity)) t->Position += projectile.Velocity * f.DeltaTime();
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile&) const override {
        const TurtleBomb* bomb = f.TryGet<TurtleBomb>(info.Entity);
        // Contacts in the first flight are ignored. Characters are not handled here either:
        // EnemyNear looks for them on each update after the first landing.
        if (!bomb || (bomb->BounceCount != 1 && bomb->BounceCount != 2)) return;
        if (Utilities::CheckObstaclesFromTriggerInfo(info)) Explosion(f, info.Entity);
    }

private:
    // Skips the source, the bomb itself and hits that are no character, and stops at the first
    // match. While the source is a character IsCollidable decides; otherwise any character left in
    // the circle counts.
    static bool EnemyNear(Frame& f, EntityRef entity, const Projectile& projectile, FPVector2 at, FP radius) {
        const EntityRef source = projectile.Source;
        bool found = false;
        const std::vector<lockstep::Hit2D> hits =
            Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(radius), kProximityMask, lockstep::HitAll);
        const Character* sourceCharacter = f.TryGet<Character>(source);
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == source || hit.Entity == entity) continue;
            const Character* c = f.TryGet<Character>(hit.Entity);
            if (!c) continue;
            if (!sourceCharacter || IsCollidable(f, *c, sourceCharacter)) {
                found = true;
                break;
            }
        }
        return found;
    }

    // Blows the bomb up: its actions on every enemy in BombRange, the clusters of an enhanced
    // bomb, the explosion effect; the bomb ends. Nothing (the bomb lives on) without a transform
    // or when its source is no character.
    static void Explosion(Frame& f, EntityRef entity) {
        const Projectile* p = f.TryGet<Projectile>(entity);
        const Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!p || !t) return;
        const EntityRef source = p->Source;
        const Character* sourceCharacter = f.TryGet<Character>(source);
        if (!sourceCharacter) return;
        // Team, position and actions are copied out first, so the loop over the targets does not
        // depend on component pointers taken before the actions ran.
        const std::int32_t team = sourceCharacter->Team;
        const FPVector2 at = t->Position;
        const std::array<SkillAction, 3> actions{p->Actions[0], p->Actions[1], p->Actions[2]};
        const ::ProjectileTableRow* row = RowOf(*p);
        const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(Zaz::BombRange),
                                                                              kHittableLayerMask, kBodyQueryOptions);
        // Targets are gathered before any action runs, so what happens to one of them cannot
        // change who else is struck. Each is looked up again below and skipped if it is no longer
        // a character.
        std::vector<EntityRef> targets;
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == source) continue;
            const Character* c = f.TryGet<Character>(hit.Entity);
            if (c && IsEnemyTeam(*c, team)) targets.push_back(hit.Entity);
        }
        for (const EntityRef e : targets) {
            Character* c = f.TryGet<Character>(e);
            if (!c) continue;
            Sim::ProcessSkillActions(f, *c, source, std::span<const SkillAction>(actions));
            // The hit effect is made once per target, at the bomb's position and not at the
            // target's.
            if (row) Utilities::CreateEffect(f, row->HitEffect, source, at, FP::Zero, FP::Zero, EntityRef{}, false);
        }
        // Must come before Destroy, as it reads the bomb's projectile and transform again.
        TryCreateCluster(f, entity);
        Utilities::CreateEffect(f, kBombEffect, EntityRef{}, at, FP::Zero, FP::Zero, source, false, false);
        f.Destroy(entity);
    }

    // An enhanced bomb (SubValue exactly 1) splits into three cluster mines at 120 degrees, each
    // with seven tenths of the bomb's action values.
    static void TryCreateCluster(Frame& f, EntityRef entity) {
        const Projectile* p = f.TryGet<Projectile>(entity);
        if (!p || p->SubValue != FP::One) return;
        const EntityRef source = p->Source;
        if (!f.TryGet<Character>(source)) return;
        std::array<SkillAction, 3> actions{p->Actions[0], p->Actions[1], p->Actions[2]};
        // Raw 6553 is just under a tenth, and the shift comes before the factor 7, so results fall
        // slightly short. A value of 100 (raw 6553600) becomes 655300 x 7 = raw 4587100, about
        // 69.99.
        for (SkillAction& a : actions) a.Value = FP::FromRaw(((a.Value.RawValue * 6553) >> 16) * 7);
        const Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!t) return;
        const FPVector2 at = t->Position;
        const FP angle = Utilities::GetAngle(p->Velocity);
        const ::ProjectileTableRow* row = RowOf(*p);
        // The flying time that belongs to the half unit each cluster is moved ahead below, at the
        // MoveSpeed of the bomb's own row. At a speed of 10 that is 0.05.
        const FP step = DivideBySpeed(FP::_0_5, row ? FP::FromRaw(row->MoveSpeed.RawFP) : FP::Zero);
        for (std::int32_t i = 0; i < 3; ++i) {
            // Raw 137160 is 120 times kDegree's raw 1143, so the clusters leave at 0, 120 and 240
            // degrees from the bomb's direction. Raw 235908 is a distance of about 3.6.
            Projectile* cluster = Create(f, source, kClusterRow, actions, angle + FP::FromRaw(137160) * FP(i), FP::FromRaw(235908), FP::Zero,
                                         EntityRef{});
            if (!cluster) return;  // Create has said why (row 29 missing, no prototype)
            cluster->ExtraType = Sim::ExtraType::Zazivurov_Cluster;
            const EntityRef ce = cluster->EntityRef;
            const FPVector2 velocity = cluster->Velocity;
            // Goes together with the shift of the position below. Without it a cluster would start
            // half a unit ahead and still fly its full time, landing too far out.
            cluster->Time -= step;
            Transform2D* ct = f.TryGet<Transform2D>(ce);
            if (!ct) return;
            ct->Position = at + velocity.Normalized() * FP::_0_5;
        }
    }
};
RK_REGISTER_PROJECTILE(ZazivurovTurtleBomb, Sim::ProjectileType::ZazivurovTurtleBomb);

// ---- the mine projectile ----

class ZazivurovCluster : public Base {
public:
    // Ring mines and bomb clusters both fly here until their time is up and then install
    // themselves. Install may destroy the projectile, so it is not moved on that update.
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        projectile.Time -= f.DeltaTime();
        if (projectile.Time <= FP::Zero) {
            // Keeps the time overshot as a positive number: 0.01 left and a tick of 0.03 give
            // 0.02.
            if (ClusterProjectile* c = f.TryGet<ClusterProjectile>(entity)) c->RemainTime = -projectile.Time;
            Install(f, entity);
            return;
        }
        transform.Position += projectile.Velocity * f.DeltaTime();
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        // A cluster that meets an obstacle becomes a mine on the spot. A ring mine does not: it
        // flies on unless the contact is static on layer 11, which makes either kind misfire.
        if (projectile.ExtraType == Sim::ExtraType::Zazivurov_Cluster && Utilities::CheckObstaclesFromTriggerInfo(info)) {
            Install(f, info.Entity);
        } else if (info.IsStatic && info.StaticLayer == 11) {
            Misfire(f, info.Entity);
        }
    }

private:
    // Becomes the mine of its extra type (trap 11, cluster 10) where it is; nothing while its
    // source is no character (the projectile then stays).
    static void Install(Frame& f, EntityRef entity) {
        const Projectile* p = f.TryGet<Projectile>(entity);
        const Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!p || !t || !f.TryGet<Character>(p->Source)) return;
        const EntityRef source = p->Source;
        const std::array<SkillAction, 3> actions{p->Actions[0], p->Actions[1], p->Actions[2]};
        const FPVector2 at = t->Position;
        const ClusterProjectile* cluster = f.TryGet<ClusterProjectile>(entity);
        // Ring mines carry the random whole number of degrees from Place. The bomb's split sets no
        // angle on its clusters.
        const FP angle = cluster ? cluster->Angle : FP::Zero;
        const Sim::ExtraType extra = p->ExtraType;
        if (extra == Sim::ExtraType::Zazivurov_Trap || extra == Sim::ExtraType::Zazivurov_Cluster) {
            const bool trap = extra == Sim::ExtraType::Zazivurov_Trap;
            SubObject* mine = SubObjects::Create(f, source, actions, trap ? Sim::SubObjectType::ZazivUrov_Trap : Sim::SubObjectType::ZazivUrov_Cluster,
                                                 at, FP::Zero, FP::Zero);
            // Creation may yield no mine. The sound is still sent and the projectile still goes.
            if (mine) mine->Angle = angle;
            f.Events().PositionSoundEventByType(trap ? Sim::SoundType::Zazivurov_Skill_02_Ready : Sim::SoundType::Zazivurov_Skill_01_Ready, entity,
                                                NullableFPVector2(at));
        }
        f.Destroy(entity);
    }

    // Ends the projectile with an effect and no mine. Unlike Install it does not need the source
    // to be a character.
    static void Misfire(Frame& f, EntityRef entity) {
        const Projectile* p = f.TryGet<Projectile>(entity);
        const Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!p || !t) return;
        Utilities::CreateEffect(f, kMisfireEffect, EntityRef{}, t->Position, FP::Zero, FP::Zero, p->Source, false, false);
        f.Destroy(entity);
    }
};
RK_REGISTER_PROJECTILE(ZazivurovCluster, Sim::ProjectileType::ZazivurovCluster);

}  // namespace Projectiles

}  // namespace Sim
