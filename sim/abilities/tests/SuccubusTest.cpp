/*
 * Drives a pilot's passive, her two skills and the Fascination buff by calling their scripts'
 * callbacks directly, and checks the state they leave behind. The fixture fills global table slots
 * with small hand-made rows, opens a match that is not playing and spawns her at the origin. Tests
 * then set health, buff or skill fields by hand and call an update, so timing follows from the
 * arguments or the number of calls. Results are read from three places: the buff in her first
 * slot, the projectiles and events in the frame, and a global log of applied skill actions that
 * each new fixture clears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace succubus_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Takes the fixed-point raw value, where 65536 is 1, so Raw(16384) is 0.25. FP(n) takes whole
// units instead.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
});
constexpr std::int32_t kCharmProjectile = 7;
// Event ids; each event's value is its own id, so the record tells them apart.
constexpr std::int32_t kLashEnemy = 1060101, kLashFriend = 1060102, kLashSelf = 1060103;
constexpr std::int32_t kCharmGrade1 = 1060211, kCharmGrade2 = 1060221;

// Each level gets the same raw value, the event id, so what is recorded does not depend on the
// skill level a test sets.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {Real(0, id)};
    r.BuffDuration = {Real(0, 0)};
    return r;
}

struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is a free function with no access to the fixture. Entries would carry over
// between tests if the constructor did not clear it.
std::vector<Applied> gApplied;
// Stands in for the real handling of skill actions: it logs one entry per action and leaves the
// target unchanged, so repeated hits can be counted without anyone losing health.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Matching the value against an event id works because Event() stores the id as the raw value. The
// comparison adds 0 or 1 per entry.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

// The last digit of the grade id is the grade and the rest is the skill: 106022 gives SkillID
// 10602 and Grade 2.
SkillTableRow SkillRow(std::int32_t gradeId, std::vector<std::int32_t> events) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.ProjectileID = kCharmProjectile;
    r.Event = std::move(events);
    return r;
}

// GoogleTest builds a new fixture for each test, so the tables, the log and the match start
// afresh. Cases looped inside one test share a match and must tidy up between themselves.
struct SuccubusMatch : ::testing::Test, unittest::UnitMatch {
    explicit SuccubusMatch(bool withPassiveRow = true) {
        // Spawn copies body, so the speed has to be set before the first unit is added.
        // Fascination's expected velocity is worked out from this 4.
        body.MoveSpeed = FP(4);
        m.db.LoadJson(kPrototypes);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {kLashEnemy, kLashFriend, kLashSelf, kCharmGrade1, kCharmGrade2}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        std::vector<SkillTableRow> skills{SkillRow(106022, {kCharmGrade2})};
        // The fired passive casts with the grade 1 row although she owns grade 2. Leaving this row
        // out lets a derived fixture test the missing-row path.
        if (withPassiveRow) skills.push_back(SkillRow(106021, {kCharmGrade1}));
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
        ProjectileTableRow p;
        p.ID = kCharmProjectile;
        p.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
        // Raw sizes and times: a quarter unit wide, one second of life, 14 units per second. The
        // passive test expects that 14 as the shot's velocity.
        p.Size.RawFP = 65536 / 4;
        p.LifeTime.RawFP = 65536;
        p.MoveSpeed.RawFP = 14 * 65536;
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{p});
        std::vector<BuffTableRow> buffs;
        for (BT type : {BT::SuccubusPassiveReady, BT::SuccubusPassiveCharging, BT::Fascination}) {
            BuffTableRow r;
            r.Id = static_cast<std::int32_t>(type);
            r.KnockdownApply = true;
            buffs.push_back(r);
        }
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        her = Spawn(V(0, 0), 1, true);
        P().PilotType = Sim::PilotType::Succubus;
        // The recharge test expects this 25 as the charging buff's time.
        P().PilotPassive.CooldownTime = FP(25);
        P().PilotSkill2.ID = 10602;
        P().PilotSkill2.Grade = 2;
        // This row is handed straight to the skill's OnUpdate and is not put in the skill table.
        // The event order is enemy, friend, self.
        lash.SkillGradeID = 106011;
        lash.SkillID = 10601;
        lash.MarkerSize.RawFP = 60 * 65536;  // a 60 degree cone
        lash.DistanceMax.RawFP = 4 * 65536;
        lash.Event = {kLashEnemy, kLashFriend, kLashSelf};
    }
    EntityRef her;
    SkillTableRow lash;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player, Sim::CharacterType type = Sim::CharacterType::Normal) {
        unittest::BodyOptions spec = body;
        spec.Player = player;
        spec.Type = type;
        return AddUnit(at, team, spec);
    }
    using UnitMatch::C;
    // Overloads the base's C(entity). The using declaration above keeps that one visible, since a
    // C declared here would otherwise hide it.
    Sim::Character& C() { return C(her); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(her); }
    Sim::Health& H() { return *m.f().Get<Sim::Health>(her); }
    // Reads slot 0, so the list must not be empty. Ready() ensures this by clearing the list
    // before adding the passive. The slot is looked up on each call, and its Type changes in place
    // between ready and charging.
    Sim::CharacterBuff& Passive() { return m.f().ResolveList(C().Buffs())[0]; }
    // Puts her back to an unarmed passive with no end time, whatever the previous case left in the
    // list.
    void Ready() {
        m.f().ResolveList(C().Buffs()).Clear();
        Sim::AddBuff(m.f(), C(), BT::SuccubusPassiveReady, her, NullableFP(), FP::Zero, 10600, 0, 0);
    }
    // Dispatches on the type the slot holds now, so once the passive has turned to charging a
    // further call runs the charging behaviour.
    void UpdatePassive() {
        Sim::CharacterBuff& b = Passive();
        Sim::Buff::Get(b.Type)->OnUpdate(m.f(), b, C());
    }
    std::vector<Sim::Projectile> Projectiles() {
        std::vector<Sim::Projectile> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef, Sim::Projectile* p) { out.push_back(*p); });
        return out;
    }
    // Takes the pending events out of the frame, so a call also drops events of other types, and a
    // later call counts just what came since. Calling it and ignoring the result empties the
    // queue.
    int Sounds(Sim::SoundType type) {
        int n = 0;
        for (auto& ev : m.f().TakeEvents())
            n += ev->Id == Sim::EventTransformSoundEventByType::ID && static_cast<Sim::EventTransformSoundEventByType&>(*ev).SoundType == type;
        return n;
    }
};

// ---- the passive ----

TEST_F(SuccubusMatch, PassiveArmsAtTheFractionAndFiresBelowIt) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Hp;  // current HP (of 1000) at each update
        std::int32_t State;            // SubValue after the last update
    };
    const Case cases[] = {
        {"never rose to 30 %", {200, 100, 50}, 0},
        {"300 arms", {300}, 1},
        {"299 after arming fires", {300, 299}, 2},
        // 1000 x raw 19659 is just below 300: exactly 300 arms, and does not fire.
        {"staying at 300", {300, 300, 300}, 1},
        {"armed, then healed", {250, 600, 900}, 1},
    };
    for (const Case& k : cases) {
        Ready();
        // Drops events from the previous case, so the count below covers this case alone.
        Sounds(Sim::SoundType::Succubus_Skill_00_Shoot);
        for (const std::int32_t hp : k.Hp) {
            H().Current = hp;
            UpdatePassive();
        }
        EXPECT_EQ(Passive().Type, BT::SuccubusPassiveReady) << k.Name;
        EXPECT_EQ(Passive().SubValue, k.State) << k.Name;
        EXPECT_EQ(Sounds(Sim::SoundType::Succubus_Skill_00_Shoot), k.State == 2 ? 1 : 0) << k.Name;
        if (k.State == 2) {
            EXPECT_EQ(Passive().SubTime, FP::One) << k.Name;
        }
    }
}

// All three cases recharge; just the cast depends on range and on skill 2 being learned. Raw
// 943632 is about 14.4 units, so an enemy at 10 is reached and one at 15 is not.
TEST_F(SuccubusMatch, FiredPassiveCastsTheCharmAtTheNearestEnemyASecondLater) {
    struct Case {
        const char* Name;
        FPVector2 Enemy;
        std::int16_t SkillTwoGrade;
        bool Casts;
    };
    const Case cases[] = {
        {"enemy in range", V(0, 10), 2, true},
        {"enemy beyond raw 943632", V(0, 15), 2, false},
        {"skill 2 not learned", V(0, 10), 0, false},
    };
    for (const Case& k : cases) {
        // Nothing here steps the frame to expire the previous case's shot, so it is removed before
        // this case counts projectiles.
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { m.f().Destroy(e); });
        const EntityRef enemy = Spawn(k.Enemy, 2, true);
        const EntityRef farther = Spawn(k.Enemy * FP(2), 2, true);  // not chosen
        P().PilotSkill2.Grade = k.SkillTwoGrade;
        Ready();
        // 300 arms and 100 fires. The firing update just starts the delay, so the updates counted
        // below begin with the next one.
        H().Current = 300;
        UpdatePassive();
        H().Current = 100;
        UpdatePassive();
        ASSERT_EQ(Passive().SubValue, 2) << k.Name;
        const FP dt = m.f().DeltaTime();
        int updates = 0;
        // The limit of 100 ends the loop if the passive stays ready, and the type check below then
        // fails instead of the test hanging.
        while (Passive().Type == BT::SuccubusPassiveReady && updates < 100) {
            UpdatePassive();
            ++updates;
        }
        // The delay counts from 1.0 s down by the tick; the tick that reaches 0 fires.
        EXPECT_EQ(updates, static_cast<int>((FP::One.RawValue + dt.RawValue - 1) / dt.RawValue)) << k.Name;
        EXPECT_EQ(Passive().Type, BT::SuccubusPassiveCharging) << k.Name;
        EXPECT_EQ(Passive().Time, NullableFP(FP(25))) << k.Name;
        const std::vector<Sim::Projectile> shots = Projectiles();
        ASSERT_EQ(shots.size(), k.Casts ? 1u : 0u) << k.Name;
        if (k.Casts) {
            EXPECT_EQ(shots[0].ID, kCharmProjectile) << k.Name;
            EXPECT_EQ(shots[0].Source, her) << k.Name;
            EXPECT_EQ(shots[0].Actions[0].Value, Raw(kCharmGrade1)) << k.Name;  // row 106021's event
            EXPECT_EQ(shots[0].Velocity, FPVector2(FP::Zero, FP(14))) << k.Name;  // straight at the enemy (+y)
        }
        // Both enemies go, or they would still be candidates for the next case's nearest enemy.
        m.f().Destroy(enemy);
        m.f().Destroy(farther);
    }
}

struct SuccubusWithoutPassiveRow : SuccubusMatch {
    SuccubusWithoutPassiveRow() : SuccubusMatch(false) {}
};

// The enemy at 5 is in range and skill 2 is learned, so the absent row is what stops the cast. The
// loop's 40 updates cover the one-second delay for ticks of raw 1639 or more.
TEST_F(SuccubusWithoutPassiveRow, FiredPassiveWithoutRow106021RechargesWithoutACast) {
    Spawn(V(0, 5), 2, true);
    Ready();
    H().Current = 300;
    UpdatePassive();
    H().Current = 100;
    UpdatePassive();
    for (int i = 0; i < 40 && Passive().Type == BT::SuccubusPassiveReady; ++i) UpdatePassive();
    EXPECT_EQ(Passive().Type, BT::SuccubusPassiveCharging);
    EXPECT_TRUE(Projectiles().empty());
}

TEST_F(SuccubusMatch, PreKnockdownSpendsAnArmedPassiveAndTheChargeEndReturnsIt) {
    const Sim::Buff& ready = *Sim::Buff::Get(BT::SuccubusPassiveReady);
    // Entering PreKnockdown spends an armed (1) or already fired (2) passive and leaves an unarmed
    // one alone. Going straight to Knockdown spends nothing in any of the three states.
    for (const std::int32_t state : {0, 1, 2}) {
        Ready();
        Passive().SubValue = state;
        ready.OnChangedBattleState(m.f(), Passive(), C(), P(), State::Normal, State::PreKnockdown);
        EXPECT_EQ(Passive().Type, state == 0 ? BT::SuccubusPassiveReady : BT::SuccubusPassiveCharging) << state;
        // The call above may have turned the buff to charging, so type and state are put back
        // before the second transition is tried.
        Passive().Type = BT::SuccubusPassiveReady;
        Passive().SubValue = state;
        ready.OnChangedBattleState(m.f(), Passive(), C(), P(), State::Normal, State::Knockdown);
        EXPECT_EQ(Passive().Type, BT::SuccubusPassiveReady) << state;
    }
    EXPECT_TRUE(Projectiles().empty());
    Passive().Type = BT::SuccubusPassiveCharging;
    bool cancel = false;
    m.f().TakeEvents();
    // The end of the charge sets cancel and rewrites the same slot to a ready passive with no end
    // time. SubValue is 0 again, so health must reach the fraction once more before it can fire.
    Sim::Buff::Get(BT::SuccubusPassiveCharging)->OnDestroy(m.f(), Passive(), C(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Passive().Type, BT::SuccubusPassiveReady);
    EXPECT_EQ(Passive().EffectType, 29);
    EXPECT_FALSE(Passive().Time.HasValue());
    EXPECT_EQ(Passive().SubValue, 0);
    EXPECT_EQ(Passive().SubTime, FP::Zero);
    int activate = 0;
    for (auto& ev : m.f().TakeEvents())
        activate += ev->Id == Sim::EventTransformSoundEvent::ID &&
                    static_cast<Sim::EventTransformSoundEvent&>(*ev).SoundPath == "Pilots/sfx_succubus_skill00_activate";
    EXPECT_EQ(activate, 1);
}

// ---- Fascination ----

TEST_F(SuccubusMatch, FascinationPullsTowardsItsSourceAtHalfSpeedAndRaisesDamageTaken) {
    const Sim::Buff& charm = *Sim::Buff::Get(BT::Fascination);
    struct Case {
        Sim::CharacterType Type;
        bool Turns;
    };
    for (const Case& k : {Case{Sim::CharacterType::Normal, true}, Case{Sim::CharacterType::Object, false}}) {
        const EntityRef victim = Spawn(V(3, 0), 2, k.Type == Sim::CharacterType::Normal, k.Type);
        // Her position at the origin is the point of attraction. The value, raw 16384, is the 0.25
        // added to the damage rate below.
        Sim::CharacterBuff* b = Sim::AddBuff(m.f(), C(victim), BT::Fascination, her, NullableFP(FP(2)), Raw(16384), 10602, 0, 0);
        ASSERT_NE(b, nullptr);
        charm.OnUpdate(m.f(), *b, C(victim));
        // Towards (0, 0) at 4 x 1 / 2.
        EXPECT_EQ(C(victim).Velocity, FPVector2(FP(-2), FP::Zero));
        // Both victims are pulled, but the object keeps its rotation while the character turns to
        // face -x.
        const FP rotation = m.f().Get<lockstep::Transform2D>(victim)->Rotation;
        if (k.Turns) {
            EXPECT_EQ(rotation, Sim::Utilities::GetAngle(FPVector2(FP(-1), FP::Zero)));
        } else {
            EXPECT_EQ(rotation, FP::Zero);
        }
        Sim::DamageInfo d;
        // Starting from a rate other than zero shows that the buff adds to it and does not
        // overwrite it.
        d.TotalIncreaseRate = Raw(6553);
        charm.OnDamageTaken(m.f(), *b, d);
        EXPECT_EQ(d.TotalIncreaseRate, Raw(6553 + 16384));
        m.f().Destroy(victim);
    }
}

// ---- the skills ----

TEST_F(SuccubusMatch, LashesThreeTimesEnemiesAndTeammatesGetTheirOwnEvents) {
    // The cone reaches 4 units and 30 degrees to either side of +y. The crate at (1, 3) is about
    // 18 degrees off at distance 3.2, the mate at (-1, 2) about 27 degrees off at 2.2, and the
    // unit at (0, -2) lies opposite.
    const EntityRef enemy = Spawn(V(0, 2), 2, true);
    const EntityRef crate = Spawn(V(1, 3), 0, false, Sim::CharacterType::Object);
    const EntityRef mate = Spawn(V(-1, 2), 1, true);
    const EntityRef behind = Spawn(V(0, -2), 2, true);
    C().CurrentSkillID = 10601;
    C().CurrentSkillGradeID = 106011;
    C().CurrentSkillType = Sim::SkillType::PilotSkill1;
    C().CurrentSkillLevel = 1;
    C().CurrentSkillAngle = FP::Zero;  // the cone opens along +y
    const Sim::Skill& skill = *Sim::Skill::Get(10601);
    std::vector<std::int32_t> lashes;
    std::int32_t exitAt = -1;
    // One-millisecond steps give exact hit times. The first step runs from -1 to 0, and the loop
    // ends when the skill clears CurrentSkillID.
    for (std::int32_t ms = 0; ms <= 1700 && exitAt < 0; ++ms) {
        skill.OnUpdate(m.f(), &lash, C(), ms - 1, ms);
        // The log is cumulative, so a time is noted when the count passes the number already
        // noted: at 70 it is 1 against 0, at 71 it is 1 against 1 and nothing is added.
        if (Count(enemy, kLashEnemy) > static_cast<int>(lashes.size())) lashes.push_back(ms);
        if (C().CurrentSkillID == 0) exitAt = ms;
    }
    EXPECT_EQ(lashes, (std::vector<std::int32_t>{70, 670, 1260}));
    EXPECT_EQ(exitAt, 1600);
    // Her own event is applied once for the whole skill, not once per lash.
    EXPECT_EQ(Count(her, kLashSelf), 1);
    EXPECT_EQ(Count(enemy, kLashEnemy), 3);
    EXPECT_EQ(Count(crate, kLashEnemy), 3);  // an object of any team counts as an enemy
    EXPECT_EQ(Count(mate, kLashFriend), 3);
    EXPECT_EQ(Count(mate, kLashEnemy), 0);
    EXPECT_EQ(Count(enemy, kLashFriend), 0);
    EXPECT_EQ(Count(behind, kLashEnemy), 0);
    EXPECT_EQ(Count(her, kLashFriend), 0);
    EXPECT_EQ(P().UpperTargetTime, Raw(111350));
    // The skill's aura on her left the pool with the skill.
    const Sim::EffectPool& pool = m.f().Global()->Effects;
    int auras = 0;
    for (std::int32_t i = 0; i < pool.Count; ++i) {
        // The pool is a ring: live entries begin at StartIndex and wrap. With a capacity of 8, a
        // start of 6 and a count of 3, the slots read are 6, 7 and 0.
        const Sim::Effect& e = pool.Effects[(pool.StartIndex + i) % Sim::EffectPool::Capacity];
        auras += e.Type == 27 && e.SourceEntity == her;
    }
    EXPECT_EQ(auras, 0);
}

TEST_F(SuccubusMatch, CharmLeavesAt100MsWithTheRowsProjectileAndExitsAt200) {
    // Comes from the table the fixture installed, so the shot must carry the grade 2 event, unlike
    // the passive's shot.
    const SkillTableRow& charm = *Tables::Skill()->GetBySkillGradeID(106022);
    C().CurrentSkillID = 10602;
    C().CurrentSkillGradeID = 106022;
    C().CurrentSkillType = Sim::SkillType::PilotSkill2;
    C().CurrentSkillLevel = 1;
    C().CurrentSkillAngle = FP::Zero;
    C().CurrentSkillDistance = FP(6);
    const Sim::Skill& skill = *Sim::Skill::Get(10602);
    std::int32_t firedAt = -1, exitAt = -1;
    for (std::int32_t ms = 0; ms <= 300 && exitAt < 0; ++ms) {
        skill.OnUpdate(m.f(), &charm, C(), ms - 1, ms);
        // The first sighting is kept, because the projectile stays in the frame on later steps.
        if (firedAt < 0 && !Projectiles().empty()) firedAt = ms;
        if (C().CurrentSkillID == 0) exitAt = ms;
    }
    EXPECT_EQ(firedAt, 100);
    EXPECT_EQ(exitAt, 200);
    const std::vector<Sim::Projectile> shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].ID, kCharmProjectile);
    EXPECT_EQ(shots[0].Actions[0].Value, Raw(kCharmGrade2));
    // Projectiles are not moved in this loop, so this is still the spawn point: half a unit ahead
    // of her along the aim.
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(shots[0].EntityRef)->Position, FPVector2(FP::Zero, FP::_0_5));
}

}  // namespace

}  // namespace succubus_test
