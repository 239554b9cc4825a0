/*
 * Checks the Siren's water-charged passive, bubble, shot and wave by recording which event rows
 * reach which targets. Build turns a row into one action whose value is the row's event id, and
 * Record appends target and value to gApplied instead of applying anything. The constructor
 * registers both and installs the tables before it spawns the siren with her passive. Tests then
 * call a buff's, skill's or projectile's hooks directly, mostly through PassiveTick and Play.
 * gApplied is shared by all the tests, so it is cleared in the constructor and between cases that
 * would otherwise mix.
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
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace siren_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;

constexpr std::int64_t kOne = 65536;
// Events: the passive's speed row, the shot's outer and inner rows, the wave's enemy and ally rows.
constexpr std::int32_t kSpeedEvent = 1230002, kOuterEvent = 1230101, kInnerEvent = 1230102, kEnemyEvent = 1230201, kAllyEvent = 1230202;

// The 0.25 circle is the shot's own body; the blast radius comes from Size in the projectile row.
constexpr const char* kShotPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/CurveProjectile|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]}
]})";

// Every action applied: target and value (each event's value is its own id), in order.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global so that Record, a free function without access to the fixture, can reach it.
std::vector<Applied> gApplied;
// The target is left untouched: no health is lost and no buff is added, so a test that needs a
// boost must add it itself. Slots of type None are skipped as empty.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions)
        if (a.EventType != Sim::SkillEventType::None) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Returns the number of actions written: 0 without room, otherwise 1. The id goes in as a raw
// value, so 1230101 comes back from RawValue unchanged.
std::int32_t Build(Sim::Frame&, const Sim::Character&, const SkillEventTableRow& row, std::int32_t skillId, std::int32_t, Sim::SkillType type,
                   std::span<Sim::SkillAction> out) {
    if (out.empty()) return 0;
    Sim::SkillAction a;
    a.EventType = Sim::SkillEventType::Attack;
    a.Value = FP::FromRaw(row.EventID);
    a.SkillID = skillId;
    a.SkillType = type;
    out[0] = a;
    return 1;
}

// The four-second duration is what a refreshed boost gets as its new time.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {R(id)};
    r.BuffDuration = {R(4 * kOne)};
    return r;
}

struct SirenMatch : ::testing::Test, unittest::UnitMatch {
    SirenMatch() {
        body.Dress = [](Sim::Player& p) { p.PilotLevel = 1; };
        m.db.LoadJson(kShotPrototype);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kSpeedEvent, kOuterEvent, kInnerEvent, kEnemyEvent, kAllyEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        ProjectileTableRow shot;
        shot.ID = 12301;
        shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::Siren_Projectile);
        shot.Size = R(3 * kOne);  // the blast radius; the charm circle is about 1.71
        shot.MoveSpeed = R(10 * kOne);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
        curve.SkillID = 12301;
        curve.SkillGradeID = 123011;
        curve.Grade = 1;
        curve.ProjectileID = 12301;
        // Position decides the meaning: the outer row comes first and the inner second, as the
        // enemy row precedes the ally row in the wave.
        curve.Event = {kOuterEvent, kInnerEvent};
        // The copy keeps grade and projectile id; the fields that differ are overwritten below.
        // MarkerSize is the wave's reach.
        wave = curve;
        wave.SkillID = 12302;
        wave.SkillGradeID = 123021;
        wave.MarkerSize = R(3 * kOne);
        wave.Event = {kEnemyEvent, kAllyEvent};
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        services.GetSkillActions = &Build;
        Sim::SetSkillActionServices(services);
        // Projectiles apply their actions through a hook of their own, so Record is registered
        // here too and both routes end in gApplied.
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        Open({.Playing = false});
        siren = Spawn(V(0, 0), 1);
        // The blast writes ForceVisibleTime in this component.
        m.f().Add(siren, Sim::Sight{});
        // The buff's value is an event id, not a rate: it names the row fired when she leaves the
        // water.
        Sim::AddBuff(m.f(), C(siren), BT::SirenPassiveCharging, siren, NullableFP(), FP(kSpeedEvent), 12300, 0, 0);
    }
    EntityRef siren;
    SkillTableRow curve, wave;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = true) { return AddUnit(at, team, player); }
    // The passive must be on the siren; the constructor adds it and no test removes it.
    Sim::CharacterBuff& Passive() {
        Sim::CharacterBuff* b = nullptr;
        Sim::TryGetBuff(m.f(), C(siren), BT::SirenPassiveCharging, b);
        return *b;
    }
    // One call in water charges the passive by one DeltaTime. The match itself does not tick in
    // between.
    void PassiveTick(bool inWater) {
        C(siren).InWater = inWater;
        Sim::Buff::Get(12300)->OnUpdate(m.f(), Passive(), C(siren));
    }
    std::vector<std::int32_t> EffectTypes() {
        std::vector<std::int32_t> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e.Type); });
        return out;
    }
    // Keeps the order of application, so comparing lists also checks which row came first.
    std::vector<std::int64_t> On(EntityRef target) {
        std::vector<std::int64_t> out;
        for (const Applied& a : gApplied)
            if (a.Target == target) out.push_back(a.Value);
        return out;
    }
    // Returns the millisecond at which the skill clears CurrentSkillID, or -1 if it still runs
    // after 1000. The first step spans -1 to 0 so that an action at 0 is included.
    std::int32_t Play(const SkillTableRow& row, EntityRef who) {
        C(who).CurrentSkillID = row.SkillID;
        C(who).CurrentSkillGradeID = row.SkillGradeID;
        C(who).CurrentSkillType = row.SkillID == 12301 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        C(who).CurrentSkillAngle = FP::Zero;
        C(who).CurrentSkillDistance = FP(5);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            skill.OnUpdate(m.f(), &row, C(who), ms - 1, ms);
            if (C(who).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
};

// ---- the passive ----

TEST_F(SirenMatch, AtExactlyOneSecondInWaterNoReadyEffectButLeavingFiresTheSpeedRow) {
    const FP dt = m.f().DeltaTime();
    // Starting one tick short makes a single tick land exactly on 1, which adding up rounded ticks
    // need not do.
    Passive().SubTime = FP::One - dt;
    PassiveTick(true);
    EXPECT_EQ(Passive().SubTime, FP::One);
    EXPECT_LT(Passive().EffectId, 0);  // the ready test is strictly greater
    EXPECT_TRUE(Passive().IsActiveEffectDisplay.Value);
    // Leaving counts from one second inclusive while the ready effect needs more than that, so
    // here the speed row fires although the effect was never shown.
    PassiveTick(false);
    EXPECT_EQ(On(siren), (std::vector<std::int64_t>{kSpeedEvent}));
    EXPECT_EQ(Passive().SubTime, FP::Zero);
    EXPECT_EQ(EffectTypes(), (std::vector<std::int32_t>{346}));
}

TEST_F(SirenMatch, ThePassiveReadiesAfterASecondFiresOnLandAndRefreshesItsOwnBoost) {
    // At 30 ticks a second, 27 ticks make 0.9 s and 31 make about 1.03 s, one on each side of the
    // limit.
    struct Case {
        const char* Name;
        int WaterTicks;
        bool HasBoost;
        std::size_t Applied;
        bool Ready;
        bool Refreshed;
    };
    const Case cases[] = {
        {"0.9 s in water: nothing, the count restarts", 27, false, 0, false, false},
        {"more than 1 s: ready, then the speed row", 31, false, 1, true, false},
        {"again within the boost: refreshed, not stacked", 31, true, 0, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        gApplied.clear();
        Passive().SubTime = FP::Zero;
        Sim::RemoveBuff(m.f(), C(siren), BT::MoveSpeedUp);
        // Source and skill id are the passive's own, so it can recognise the boost. It starts with
        // 1 s left, so finding 4 s later proves the refresh.
        if (k.HasBoost) Sim::AddBuff(m.f(), C(siren), BT::MoveSpeedUp, siren, NullableFP(FP::One), FP::_0_5, 12300, 0, 0);
        for (int i = 0; i < k.WaterTicks; ++i) PassiveTick(true);
        EXPECT_EQ(Passive().EffectId >= 0, k.Ready);
        // Leaving resets the count and removes the ready effect in all three cases, whether or not
        // anything fired.
        PassiveTick(false);
        EXPECT_EQ(gApplied.size(), k.Applied);
        EXPECT_EQ(Passive().SubTime, FP::Zero);
        EXPECT_LT(Passive().EffectId, 0);
        Sim::CharacterBuff* boost = nullptr;
        // A refresh rewrites the time of the existing buff and sends no action, hence the expected
        // Applied of 0.
        if (k.Refreshed) {
            ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(siren), BT::MoveSpeedUp, boost));
            EXPECT_EQ(boost->Time, NullableFP(FP(4)));
            EXPECT_TRUE(Passive().IsActiveEffectDisplay.Value);
        } else {
            EXPECT_FALSE(Passive().IsActiveEffectDisplay.Value);
        }
    }
}

// ---- the bubble ----

TEST_F(SirenMatch, TheBubbleRaisesTheReductionCapNeverLowersIt) {
    struct Case {
        std::int64_t Before, After;  // raw
    };
    const Case cases[] = {{45875, 45875}, {13107, 39321}};  // 0.7 stays 0.7; 0.2 becomes 0.6
    for (const Case& k : cases) {
        Sim::CharacterBuff bubble;
        bubble.Type = BT::SirenBubbleShield;
        bubble.Value = FP::FromRaw(39321);
        Sim::DamageInfo damage;
        damage.MaxReductionRate = FP::FromRaw(k.Before);
        // The hook keeps the larger of the two caps: max(0.7, 0.6) leaves 45875, max(0.2, 0.6)
        // gives 39321.
        Sim::Buff::Get(12302)->OnDamageTaken(m.f(), bubble, damage);
        EXPECT_EQ(damage.MaxReductionRate, FP::FromRaw(k.After)) << k.Before;
    }
}

// ---- skill 1 and the blast ----

TEST_F(SirenMatch, TheShotFliesAtZeroAndEndsAt350ASirenWithoutAPlayerOnlyEnds) {
    EXPECT_EQ(Play(curve, siren), 350);
    std::vector<EntityRef> shots;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { shots.push_back(e); });
    ASSERT_EQ(shots.size(), 1u);
    // The shot carries its actions from launch: the inner row's is already stored on it before any
    // blast.
    EXPECT_EQ(m.f().Get<Sim::ProjectileSkillActionExt>(shots[0])->Actions_1[0].Value, FP::FromRaw(kInnerEvent));
    EXPECT_EQ(m.f().Get<Sim::CurveProjectile>(shots[0])->Radius, FP(3));
    // Spawned without a player, this unit's skill ends in the first step, and the count stays at
    // the one earlier shot.
    const EntityRef npc = Spawn(V(0, 5), 1, false);
    EXPECT_EQ(Play(curve, npc), 0);
    EXPECT_EQ(m.f().Count<Sim::Projectile>(), 1);
}

TEST_F(SirenMatch, TheBlastStrikesEnemiesCharmsTheInnerOnesAndRevealsOnlyWhenItStruck) {
    struct Case {
        const char* Name;
        bool Enemies;
    };
    const Case cases[] = {{"enemies in both circles", true}, {"only an ally", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Both cases use the same siren, so an earlier reveal has to be wiped first.
        m.f().Get<Sim::Sight>(siren)->ForceVisibleTime = FP::Zero;
        gApplied.clear();
        // The shot lands at (0, 10).
        const EntityRef near = Spawn(V(0, 11), k.Enemies ? 2 : 1), far = Spawn(V(2, 12), k.Enemies ? 3 : 1);
        Play(curve, siren);
        std::vector<EntityRef> shots;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { shots.push_back(e); });
        const EntityRef shot = shots.back();
        // Nothing moves the shot here, so it is put at the landing point by hand and the hook that
        // sets off the blast is called directly.
        m.f().Get<lockstep::Transform2D>(shot)->Position = V(0, 10);
        Sim::Projectile& p = *m.f().Get<Sim::Projectile>(shot);
        Sim::Projectiles::Get(p.Type).OnBeforeDestroy(m.f(), p, *m.f().Get<lockstep::Transform2D>(shot), shot, EntityRef{},
                                                      Sim::DestroyCause::TimeOut);
        if (k.Enemies) {
            EXPECT_EQ(On(near), (std::vector<std::int64_t>{kOuterEvent, kInnerEvent}));
            EXPECT_EQ(On(far), (std::vector<std::int64_t>{kOuterEvent}));
            EXPECT_EQ(m.f().Get<Sim::Sight>(siren)->ForceVisibleTime, Sim::Consts::ForceVisibleTime);
        } else {
            EXPECT_TRUE(gApplied.empty());
            EXPECT_EQ(m.f().Get<Sim::Sight>(siren)->ForceVisibleTime, FP::Zero);
        }
        // Without this the next case could find these units in its blast and this shot in its
        // list.
        m.f().Destroy(shot);
        m.f().Destroy(near);
        m.f().Destroy(far);
        m.f().CommitDestroys();
    }
}

// ---- skill 2 ----

TEST_F(SirenMatch, TheWaveStrikesEnemiesAndBubblesHerSideHerselfIncluded) {
    // The wave reaches 3: enemy and mate stand 2 away, while far stands 8 away and is left out.
    const EntityRef enemy = Spawn(V(2, 0), 2), mate = Spawn(V(-2, 0), 1), far = Spawn(V(0, 8), 2);
    EXPECT_EQ(Play(wave, siren), 400);
    EXPECT_EQ(On(enemy), (std::vector<std::int64_t>{kEnemyEvent}));
    EXPECT_EQ(On(mate), (std::vector<std::int64_t>{kAllyEvent}));
    EXPECT_EQ(On(siren), (std::vector<std::int64_t>{kAllyEvent}));
    EXPECT_TRUE(On(far).empty());
    std::vector<Sim::Effect> hitWater;
    Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) {
        // Filters by type because the wave may leave other effects; a single match, on the enemy,
        // shows that her own side gets none.
        if (e.Type == 127) hitWater.push_back(e);
    });
    ASSERT_EQ(hitWater.size(), 1u);
    EXPECT_EQ(hitWater[0].TargetEntity, enemy);
}

}  // namespace

}  // namespace siren_test
