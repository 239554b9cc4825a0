/*
 * Checks the timing of a pilot's fan and jump skills and how the ready passive is spent, by
 * driving the skill scripts directly and logging the actions they apply. GangsiMatch installs
 * event, skill and projectile rows, points both action hooks at Record and spawns the pilot with
 * the passive ready. Play steps a script millisecond by millisecond until it exits; the tests then
 * look at buffs, the slot of the second skill and the log. Fan shots are not left to fly: the
 * tests hand their trigger hits to the projectile code themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace gangsi_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

constexpr std::int32_t kPassiveEvent = 1120001, kFanEvent = 1120101, kLandEvent = 1120201, kSecondLandEvent = 1128201;
// The projectile row's id. The fan's SkillID has the same number, but the two are keys of
// different tables.
constexpr std::int32_t kFanRow = 11201;

SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    // The raw value is the row's own id at each level, so a logged action tells which event it
    // came from, whatever the skill's level: a fan hit is logged as 1120101.
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, 0)};
    return r;
}

// Every action applied, by target and value (each event's value is its own id); none applied.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is a plain function with no fixture to write to. The fixture's constructor
// empties it, so the entries belong to one test.
std::vector<Applied> gApplied;
// Logs the actions and does nothing else, so a hit costs no health and adds no buff. The tests
// have to look for hits in the log.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Adds up comparisons: an entry counts 1 when target and event id both match. The log is not
// emptied between calls of Play, so counts run over the whole test so far.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

constexpr const char* kShotPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]}
]})";

struct GangsiMatch : ::testing::Test, unittest::UnitMatch {
    GangsiMatch() {
        m.db.LoadJson(kShotPrototype);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kPassiveEvent, kFanEvent, kLandEvent, kSecondLandEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        fan.SkillGradeID = 112011;
        fan.SkillID = 11201;
        fan.MarkerSize.RawFP = 30 * 65536;  // degrees between the outer shots
        fan.ProjectileID = kFanRow;
        fan.Event = {kFanEvent};
        jump.SkillGradeID = 112021;
        jump.SkillID = 11202;
        jump.MarkerSize.RawFP = 2 * 65536;
        jump.DistanceMin.RawFP = 2 * 65536;
        jump.DistanceMax.RawFP = 6 * 65536;
        jump.Event = {kLandEvent};
        // A copy of the first jump with the same reach and marker, so it has the same timing. Its
        // own event id keeps the two landings apart in the log.
        second = jump;
        second.SkillGradeID = 112821;
        second.SkillID = 11282;
        second.Event = {kSecondLandEvent};
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{fan, jump, second});
        ProjectileTableRow shot;
        shot.ID = kFanRow;
        shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::GangsiSkill1);
        // 0.25, the same as the radius of the prototype's circle. At speed 10 for a life of 1 s, a
        // shot would cover 10 units.
        shot.Size.RawFP = 65536 / 4;
        shot.LifeTime.RawFP = 65536;
        shot.MoveSpeed.RawFP = 10 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
        gApplied.clear();
        Sim::SkillActionServices services;
        // Skills and projectiles have separate hooks. Both must lead to Record, or either the
        // landings or the fan hits would be missing from the log.
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        Open({.Playing = false});
        gangsi = Spawn(V(0, 0), 1, true);
        P().PilotType = Sim::PilotType::Gangsi;
        P().PilotPassive.CooldownTime = FP(20);
        P().PilotLevel = 1;
        Sim::Set(m.f(), P().PilotSkill2, Sim::SkillType::PilotSkill2, 11202, 1, 1);
        // Added ahead of the tests' other buffs, so that it sits at index 0, where Passive()
        // reads. It has no end time and stays ready until a hit spends it.
        Sim::AddBuff(m.f(), C(), BT::GangsiPassiveReady, gangsi, NullableFP(), FP(kPassiveEvent), 11200, 0, 0);
        Sim::Pilots::Get(Sim::PilotType::Gangsi).Initialize(m.f(), C(), P());
    }
    EntityRef gangsi;
    SkillTableRow fan, jump, second;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player) { return AddUnit(at, team, player); }
    Sim::Character& C() { return *m.f().Get<Sim::Character>(gangsi); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(gangsi); }
    // Reads by position and not by type, so that a test can follow the same entry as it changes
    // between ready and charging. A buff placed ahead of it would break this.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C().Buffs())[0]; }
    Sim::CharacterBuff* Find(BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(), type, b) ? b : nullptr;
    }
    // Plays the skill in ticks of one millisecond; the exit's current time, -1 without one.
    std::int32_t Play(const SkillTableRow& row, Sim::SkillType type, FP distance) {
        C().CurrentSkillID = row.SkillID;
        C().CurrentSkillGradeID = row.SkillGradeID;
        C().CurrentSkillType = type;
        C().CurrentSkillLevel = 1;
        C().CurrentSkillAngle = FP::Zero;
        C().CurrentSkillDistance = distance;
        C().TraveledDistanceFromSkill = FP::Zero;
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = 0; ms <= 2000; ++ms) {
            // The script gets the span from the previous millisecond to this one. Starting at -1
            // puts a mark at 0 inside the first span.
            skill.OnUpdate(m.f(), &row, C(), ms - 1, ms);
            if (C().CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

TEST_F(GangsiMatch, JumpTimeFollowsTheAimAndARowWithoutReachTakesTheShortest) {
    struct Case {
        const char* Name;
        FP Distance;
        std::int64_t DistanceMax;
        std::int32_t ExitAt;  // landing + 100
    };
    // r is (aim - DistanceMin) / DistanceMax. An aim of 2 gives (2 - 2) / 6 = 0 and the shortest
    // time, 0.35 s, which truncates to 349 ms in fixed point. An aim of 6 gives raw 40391, 40391 /
    // 65536 = 0.6163 s, so the landing is at 616 and the exit at 716. A DistanceMax of 0 cannot be
    // divided by, so r is 0 even for an aim of 4.
    const Case cases[] = {
        {"shortest aim: 0.35 s, landing at 349", FP(2), 6 * 65536, 449},
        {"r = (6 - 2) / 6: raw 40391, landing at 616", FP(6), 6 * 65536, 716},
        {"DistanceMax 0: r = 0", FP(4), 0, 449},
    };
    for (const Case& k : cases) {
        SkillTableRow row = jump;
        row.DistanceMax.RawFP = k.DistanceMax;
        m.f().Get<lockstep::Transform2D>(gangsi)->Position = V(0, 0);
        EXPECT_EQ(Play(row, Sim::SkillType::PilotSkill2, k.Distance), k.ExitAt) << k.Name;
        EXPECT_FALSE(C().IsJumping) << k.Name;
        Sim::CharacterBuff* cleanse = Find(BT::Cleanse);
        ASSERT_NE(cleanse, nullptr) << k.Name;
        // Removed so that the next case has to find a cleanse of its own and not the one left by
        // this jump.
        Sim::RemoveBuff(m.f(), C(), BT::Cleanse);
    }
}

TEST_F(GangsiMatch, ALandingThatHitsGrantsTheSecondJumpForThreeSecondsThenAFullCooldown) {
    const EntityRef npc = Spawn(V(0, 1), 2, false);  // no player: the passive is neither applied nor spent
    EXPECT_EQ(Play(jump, Sim::SkillType::PilotSkill2, FP(2)), 449);
    EXPECT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0].Target, npc);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveReady);
    // The hit puts the second jump into the slot with no cooldown, so it can be used at once while
    // the 3 s window is open.
    EXPECT_EQ(P().PilotSkill2.ID, 11282);
    EXPECT_EQ(P().PilotSkill2.Cooldown, FP::Zero);
    Sim::CharacterBuff* window = Find(BT::GangsiSecondJump);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Time, NullableFP(FP(3)));
    // The second jump takes off: the window closes and the slot returns with a full cooldown; its
    // own landing grants nothing further.
    EXPECT_EQ(Play(second, Sim::SkillType::PilotSkill2, FP(2)), 449);
    EXPECT_EQ(Find(BT::GangsiSecondJump), nullptr);
    EXPECT_EQ(P().PilotSkill2.ID, 11202);
    // Cooldown is a fraction of the slot's time, so FP::One means that all of it is still to run.
    EXPECT_EQ(P().PilotSkill2.Cooldown, FP::One);
    EXPECT_EQ(Count(npc, kSecondLandEvent), 1);
}

TEST_F(GangsiMatch, ALandingOnAnEnemyPlayerAppliesThePassiveAndSpendsIt) {
    const EntityRef enemy = Spawn(V(0, 1), 2, true);
    // An enemy of a third team that is already rooted. The test expects the landing not to give it
    // the passive.
    const EntityRef rooted = Spawn(V(1, 0), 3, true);
    Sim::AddBuff(m.f(), *m.f().Get<Sim::Character>(rooted), BT::Root, rooted, NullableFP(FP(5)), FP::Zero, 0, 0, 0);
    const EntityRef mate = Spawn(V(-1, 0), 1, true);
    Play(jump, Sim::SkillType::PilotSkill2, FP(2));
    EXPECT_EQ(Count(enemy, kPassiveEvent), 1);
    EXPECT_EQ(Count(rooted, kPassiveEvent), 0);
    EXPECT_EQ(Count(mate, kPassiveEvent) + Count(mate, kLandEvent), 0);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveCharging);
    // The 20 s come from PilotPassive.CooldownTime, set in the fixture. The entry has changed in
    // place, so index 0 still finds it.
    EXPECT_EQ(Passive().Time, NullableFP(FP(20)));
    EXPECT_EQ(Passive().SubValue, 2);  // spent by pilot skill 2
    bool cancel = false;
    // Called by hand instead of waiting out the 20 s. The behaviour turns the entry back to ready
    // and sets cancel, so it is kept and not removed.
    Sim::Buff::Get(BT::GangsiPassiveCharging)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveReady);
    EXPECT_EQ(Passive().EffectType, 212);
}

TEST_F(GangsiMatch, TheFanCarriesThePassiveAnNpcStripsItAPlayerSpendsIt) {
    EXPECT_EQ(Play(fan, Sim::SkillType::PilotSkill1, FP(5)), 300);
    std::vector<Sim::Projectile*> shots;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { shots.push_back(p); });
    ASSERT_EQ(shots.size(), 3u);
    for (Sim::Projectile* p : shots) {
        // Action 0 is the fan's own and action 1 the passive's, which the shots carry because the
        // passive was ready when they were fired. The second is known by its skill type,
        // PilotPassive.
        EXPECT_EQ(p->Actions[0].Value.RawValue, kFanEvent);
        EXPECT_EQ(p->Actions[1].Value.RawValue, kPassiveEvent);
        EXPECT_EQ(p->Actions[1].SkillType, Sim::SkillType::PilotPassive);
    }
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::GangsiSkill1);
    const EntityRef npc = Spawn(V(5, 5), 2, false);
    const EntityRef enemy = Spawn(V(-5, 5), 2, true);
    // The hit is staged through this struct, which names shot and target, so the targets need not
    // stand in a shot's path.
    lockstep::TriggerInfo2D info;
    info.Entity = shots[0]->EntityRef;
    info.Other = npc;
    kind.OnTriggerEnter2D(m.f(), info, *shots[0]);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveReady);
    EXPECT_EQ(Count(npc, kPassiveEvent), 0);
    EXPECT_EQ(Count(npc, kFanEvent), 1);
    // Another shot of the same fan, since the first has already hit. The NPC did not use up the
    // charge, so this one can still spend it.
    info.Entity = shots[1]->EntityRef;
    info.Other = enemy;
    C().CurrentSkillType = Sim::SkillType::PilotSkill1;
    kind.OnTriggerEnter2D(m.f(), info, *shots[1]);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveCharging);
    EXPECT_EQ(Passive().SubValue, 1);
    EXPECT_EQ(Count(enemy, kPassiveEvent), 1);
}

TEST_F(GangsiMatch, AFanShotSpendsTheChargeOnlyOnACollidableEnemyPlayer) {
    // Characters the shot passes through: none spends the charge or strips the passive actions.
    struct Case {
        const char* Name;
        std::int32_t Team;
        bool Dead;
    };
    const Case passThrough[] = {{"a teammate player", 1, false}, {"a dead enemy player", 2, true}};
    EXPECT_EQ(Play(fan, Sim::SkillType::PilotSkill1, FP(5)), 300);
    Sim::Projectile* shot = nullptr;
    // Keeps the first shot found and passes over the others, because the test follows a single
    // shot through several targets.
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { shot = shot ? shot : p; });
    ASSERT_NE(shot, nullptr);
    const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(Sim::ProjectileType::GangsiSkill1);
    C().CurrentSkillType = Sim::SkillType::PilotSkill1;
    lockstep::TriggerInfo2D info;
    info.Entity = shot->EntityRef;
    for (const Case& k : passThrough) {
        const EntityRef other = Spawn(V(3, 3), k.Team, true);
        m.f().Get<Sim::Character>(other)->IsDead = k.Dead;
        info.Other = other;
        kind.OnTriggerEnter2D(m.f(), info, *shot);
        EXPECT_EQ(Passive().Type, BT::GangsiPassiveReady) << k.Name;
        // The same shot goes on to the next target, so its passive action has to survive each
        // character it passes through.
        EXPECT_EQ(shot->Actions[1].SkillType, Sim::SkillType::PilotPassive) << k.Name;
        EXPECT_EQ(Count(other, kPassiveEvent) + Count(other, kFanEvent), 0) << k.Name;
    }
    const EntityRef enemy = Spawn(V(-3, 3), 2, true);
    info.Other = enemy;
    // The shot has by now met a teammate and a dead enemy. That it still applies the passive once,
    // and turns the entry to charging, shows that neither of them cost it anything.
    kind.OnTriggerEnter2D(m.f(), info, *shot);
    EXPECT_EQ(Passive().Type, BT::GangsiPassiveCharging);
    EXPECT_EQ(Count(enemy, kPassiveEvent), 1);
}

}  // namespace

}  // namespace gangsi_test
