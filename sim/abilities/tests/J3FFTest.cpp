/*
 * Drives the J3FF robot's two skills and its passive directly, without running a whole match.
 * J3FFDuel installs small tables, spawns the robot and steps one skill a millisecond at a time,
 * while each test reads the projectiles, buffs and cooldown left in the frame. FieldDuel builds on
 * it by playing skill 2 in its constructor and then calling the field's trigger and update
 * callbacks by hand, so no physics step decides who is inside. The tables sit in static slots that
 * each duel fills again, and the tables and prototypes must be in place before the first unit is
 * spawned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace j3_ff_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;

// The raw form of 1.0 with 16 fraction bits, so 8 * kOne is 8 and kOne / 4 is 0.25. The raw values
// expected below follow from it: 0.4 * 65536 = 26214.4 is cut to 26214.
constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kHP = 1000;
constexpr std::int32_t kShotEvent = 2110101, kFieldEvent = 2110201;
constexpr std::int32_t kShotRow = 54, kCurveRow = 21199;

Real R(std::int64_t raw) { return Real(0, raw); }

// CurveProjectile carries its own box collider, with extents unlike those derived from the table's
// size, so a test can tell a kept collider from a replaced one. The 0.5 given to the field
// likewise differs from the radius of 2 that its skill row asks for.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile", R"({"Type": "Box", "Extents": ["0.3", "0.2"]})"),
    unittest::SubObjectPrototype("J3FF_BuffField", "0.5"),
});

// Replaces the buff, skill, event and projectile tables as a whole. shotRow picks the projectile
// row that both skill 1 rows fire, and this is how a test swaps in the curve shot without touching
// anything else.
void InstallTables(std::int32_t shotRow = kShotRow) {
    std::vector<BuffTableRow> buffs;
    for (BT type : {BT::J3FFPassive, BT::MoveSpeedUp, BT::ReduceDamage}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    std::vector<SkillTableRow> rows;
    // Yields the rows 211011 and 211014, equal except for their grade, so a difference in how they
    // shoot comes from the skill's code and not from the table.
    for (std::int16_t grade : {1, 4}) {
        SkillTableRow shot;
        shot.SkillID = 21101;
        shot.Grade = grade;
        shot.SkillGradeID = 211010 + grade;
        shot.Cooldown = R(8 * kOne);
        shot.ProjectileID = shotRow;
        shot.Event = {kShotEvent};
        rows.push_back(shot);
    }
    SkillTableRow field;
    field.SkillID = 21102;
    field.Grade = 0;
    field.SkillGradeID = 211020;
    field.Cooldown = R(14 * kOne);
    field.MarkerSize = R(2 * kOne);
    field.Event = {kFieldEvent};
    rows.push_back(field);
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    SkillEventTableRow shotEvent;
    shotEvent.EventID = kShotEvent;
    shotEvent.TypeID = {1};
    shotEvent.EffectType = {Enums::Effect{}};
    for (auto& level : shotEvent.ValueLevel) level = {R(50 * kOne)};
    shotEvent.BuffDuration = {R(0)};
    SkillEventTableRow fieldEvent;
    fieldEvent.EventID = kFieldEvent;
    fieldEvent.TypeID = {103, 111};
    fieldEvent.EffectType = {Enums::Effect{}, Enums::Effect{}};
    // The two values and the two durations line up by index with the two entries of TypeID: 0.2
    // for 3 s and 0.25 for 3 s. The lists must keep the same length and order.
    for (auto& level : fieldEvent.ValueLevel) level = {R(kOne / 5), R(kOne / 4)};
    fieldEvent.BuffDuration = {R(3 * kOne), R(3 * kOne)};
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{shotEvent, fieldEvent});
    auto projectile = [](std::int32_t id, Sim::ProjectileType type) {
        ProjectileTableRow p;
        p.ID = id;
        p.Type = static_cast<std::int32_t>(type);
        // A size of 0.25 is what the straight shot's box is measured from: the first test expects
        // extents of 0.25 by 0.5.
        p.Size.RawFP = kOne / 4;
        p.MoveSpeed.RawFP = 12 * kOne;
        p.LifeTime.RawFP = kOne / 2;
        return p;
    };
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(
        std::vector<ProjectileTableRow>{projectile(kShotRow, Sim::ProjectileType::Straight), projectile(kCurveRow, Sim::ProjectileType::CurveByLifeTime)});
}

// The J3FF (a player of team 1 at the origin, facing +y, holding its passive of 2 s; skill 1 at
// half of its 8 s cooldown) and the characters a duel adds.
struct J3FFDuel : unittest::UnitMatch {
    explicit J3FFDuel(std::int32_t shotRow = kShotRow) {
        body.HP = kHP;
        body.MoveSpeed = FP(5);
        body.SetTeam = true;
        // Fills in the player's fields for the spawned robot, so it has to be set before Spawn is
        // called below.
        body.Dress = [](Sim::Player& p) {
            p.PlayerRef = Sim::kNoPlayerRef;
            p.RobotType = Sim::RobotType::J3FF;
            p.RobotSkill1.ID = 21101;
            p.RobotSkill1.CooldownTime = FP(8);
            // Cooldown is the fraction still left of CooldownTime, not seconds: 0.5 of 8 s leaves
            // 4 s.
            p.RobotSkill1.Cooldown = FP::_0_5;
        };
        InstallTables(shotRow);
        m.db.LoadJson(kPrototypes);
        Open({.Teams = true});
        j3ff = Spawn(V(0, 0), 1, true);
        // The empty NullableFP gives the passive no time of its own. The FP(2) after it is the
        // number of seconds taken off skill 1 when the shot count comes to three.
        Sim::AddBuff(m.f(), C(j3ff), BT::J3FFPassive, j3ff, NullableFP(), FP(2), 21100, 0, 0);
    }
    EntityRef j3ff;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = false) { return AddUnit(at, team, player); }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(j3ff); }
    // Turns the lookup into a pointer that is null when the buff is not found. The pointer leads
    // to the character's own buff, so tests can write through it; fetch it again after buffs were
    // added or removed.
    Sim::CharacterBuff* Find(EntityRef e, BT type) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), type, b) ? b : nullptr;
    }
    // Plays the row in steps of one millisecond; the exit's millisecond, -1 without one in 1 s.
    std::int32_t Play(std::int32_t gradeId, std::vector<std::int32_t>* shotMarks = nullptr) {
        const SkillTableRow* row = Tables::Skill()->GetBySkillGradeID(gradeId);
        Sim::Character& c = C(j3ff);
        // The current-skill fields are written by hand instead of entering the skill through its
        // slot, so the slot's cooldown stays at the half set up by the duel.
        c.CurrentSkillID = row->SkillID;
        c.CurrentSkillGradeID = gradeId;
        // Dropping the last digit of a row id leaves the skill id: 211014 / 10 = 21101 is skill 1,
        // and 211020 / 10 = 21102 is skill 2.
        c.CurrentSkillType = gradeId / 10 == 21101 ? Sim::SkillType::RobotSkill1 : Sim::SkillType::RobotSkill2;
        c.CurrentSkillLevel = 1;
        c.CurrentSkillAngle = FP::Zero;
        c.CurrentSkillDistance = FP(4);
        const Sim::Skill& skill = *Sim::Skill::Get(row->SkillID);
        // Each call covers the span from ms - 1 to ms. Starting with the span from -1 to 0 lets
        // anything due at time 0 happen as well.
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            const int before = m.f().Count<Sim::Projectile>();
            skill.OnUpdate(m.f(), row, C(j3ff), ms - 1, ms);
            // One mark is noted for each millisecond in which the count rose, however many shots
            // appeared, so two shots fired together leave a single mark.
            if (shotMarks && m.f().Count<Sim::Projectile>() > before) shotMarks->push_back(ms);
            if (C(j3ff).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    std::vector<EntityRef> Shots() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { out.push_back(e); });
        return out;
    }
    FP Skill1Left() { return P().RobotSkill1.Cooldown * P().RobotSkill1.CooldownTime; }
};

// ---- skill 1 and the shot counter ----

TEST(J3FFShots, TwoWideShotsSideBySideAtGradesOneToThreeOneAheadAtGradeFour) {
    struct Case {
        std::int32_t GradeId;
        std::vector<FPVector2> At;
    };
    const Case cases[] = {
        {211011, {FPVector2{-FP::FromRaw(26214), FP::Zero}, FPVector2{FP::FromRaw(26214), FP::Zero}}},
        {211014, {FPVector2{FP::Zero, FP::FromRaw(26214)}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.GradeId);
        J3FFDuel d;
        // Starts from a count that is not zero; otherwise the reset expected after Play could not
        // be told from a counter that was never touched.
        d.Find(d.j3ff, BT::J3FFPassive)->SubValue = 2;
        std::vector<std::int32_t> marks;
        EXPECT_EQ(d.Play(k.GradeId, &marks), 500);
        EXPECT_EQ(d.Find(d.j3ff, BT::J3FFPassive)->SubValue, 0);  // reset when the skill starts
        EXPECT_EQ(marks, std::vector<std::int32_t>{100});
        std::vector<FPVector2> at;
        for (const EntityRef e : d.Shots()) {
            // Only the skill's own update has run and no projectile system, so the shots still
            // stand where they were created: 0.4 to either side at grade 1, 0.4 ahead at grade 4.
            at.push_back(d.m.f().Get<lockstep::Transform2D>(e)->Position);
            EXPECT_EQ(d.m.f().Get<Sim::Projectile>(e)->ExtraType, Sim::ExtraType::J3FF_Skill1);
            const lockstep::Shape2D& shape = d.m.f().Get<lockstep::PhysicsCollider2D>(e)->Shape;
            EXPECT_EQ(shape.Type, lockstep::ShapeType2D::Box);
            EXPECT_EQ(shape.Extents, (FPVector2{FP::FromRaw(kOne / 4), FP::FromRaw(kOne / 2)}));
        }
        EXPECT_EQ(at, k.At);
    }
}

TEST(J3FFShots, AShotWhoseColliderIsNoCircleKeepsIt) {
    J3FFDuel d(kCurveRow);
    d.Play(211011);
    ASSERT_EQ(d.Shots().size(), 2u);
    for (const EntityRef e : d.Shots()) {
        const lockstep::Shape2D& shape = d.m.f().Get<lockstep::PhysicsCollider2D>(e)->Shape;
        EXPECT_EQ(shape.Type, lockstep::ShapeType2D::Box);
        // The prototype's 0.3 by 0.2 in raw form, cut to whole numbers (19660.8 and 13107.2), and
        // not the box derived from the table's 0.25.
        EXPECT_EQ(shape.Extents, (FPVector2{FP::FromRaw(19660), FP::FromRaw(13107)}));
    }
}

// How the shots end decides the count: a run-out shot counts 2, any other end 1; exactly three
// (one hit and one run-out) cuts skill 1's cooldown by the passive's 2 s.
TEST(J3FFShots, OneHitPlusOneTimeOutCutsTheCooldown) {
    struct Case {
        const char* Name;
        std::int32_t GradeId;
        std::vector<bool> TimedOut;  // per shot
        std::int32_t Count;          // left on the passive after its update
        FP Left;                     // of skill 1's 4 s
    };
    // Two hits make 2 and two time-outs make 4, and both leave the cooldown at 4 s, which shows
    // that the sum must be exactly three and that going past it is not enough. Only the mixed
    // pairs reach 1 + 2 = 3, return to 0 and leave 4 - 2 = 2 s, in either order.
    const Case cases[] = {
        {"a hit and a time-out", 211011, {false, true}, 0, FP(2)},
        {"a time-out and a hit", 211011, {true, false}, 0, FP(2)},
        {"two hits", 211011, {false, false}, 2, FP(4)},
        {"two time-outs", 211011, {true, true}, 4, FP(4)},
        {"grade 4: a hit", 211014, {false}, 1, FP(4)},
        {"grade 4: a time-out", 211014, {true}, 2, FP(4)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        J3FFDuel d;
        d.Play(k.GradeId);
        // The list is taken before any shot is ended, so that ending one cannot disturb the walk
        // over the others.
        const std::vector<EntityRef> shots = d.Shots();
        ASSERT_EQ(shots.size(), k.TimedOut.size());
        const EntityRef victim = d.Spawn(V(0, 3), 2);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            Sim::Projectile& p = *d.m.f().Get<Sim::Projectile>(shots[i]);
            lockstep::Transform2D& t = *d.m.f().Get<lockstep::Transform2D>(shots[i]);
            const Sim::Projectiles::Base& kind = Sim::Projectiles::Get(p.Type);
            if (k.TimedOut[i]) {
                kind.EndByTimeOut(d.m.f(), p, t, shots[i]);
            } else {
                kind.EndWithCause(d.m.f(), p, t, shots[i], victim, Sim::DestroyCause::Character);
            }
        }
        // Ending the shots only changes the count. The passive's update in this call compares it
        // with three, so the checks must come after it.
        Sim::CharacterSystemUpdate(d.m.f());
        EXPECT_EQ(d.Find(d.j3ff, BT::J3FFPassive)->SubValue, k.Count);
        // The time left is stored as a fraction and multiplied back, which can lose some low bits;
        // the margin of 16 raw units is about 0.0002 s.
        EXPECT_NEAR(static_cast<double>(d.Skill1Left().RawValue), static_cast<double>(k.Left.RawValue), 16.0);
    }
}

// ---- skill 2 and the field ----

struct FieldDuel : J3FFDuel {
    FieldDuel() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. Tests that need the field check it themselves.
        EXPECT_EQ(Play(211020), 200);
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { field = e; });
    }
    EntityRef field;
    Sim::SubObject& S() { return *m.f().Get<Sim::SubObject>(field); }
    const Sim::SubObjects& Behaviour() { return *Sim::SubObjects::Get(Sim::SubObjectType::J3FF_BuffField); }
    // Stands in for a physics contact. A unit counts as inside because of this call and not
    // because of its position, and it stays inside until Exit is called for it.
    void Enter(EntityRef e) { Behaviour().OnTriggerEnter2D(m.f(), lockstep::TriggerInfo2D{field, e}, S()); }
    void Exit(EntityRef e) { Behaviour().OnTriggerExit2D(m.f(), lockstep::TriggerInfo2D{field, e}, S()); }
    void Update() { Behaviour().OnUpdate(m.f(), field, S(), *m.f().Get<lockstep::Transform2D>(field)); }
    bool Holds(EntityRef e) { return Find(e, BT::MoveSpeedUp) != nullptr && Find(e, BT::ReduceDamage) != nullptr; }
    // Stricter than negating Holds, which is already false when one of the two buffs is missing.
    // This one is false only when neither buff is present and valid.
    bool HoldsAny(EntityRef e) {
        for (BT type : {BT::MoveSpeedUp, BT::ReduceDamage}) {
            Sim::CharacterBuff* b = Find(e, type);
            if (b && b->IsValid()) return true;
        }
        return false;
    }
};

TEST(J3FFField, PlacedAtTheAimWithTheFirstActionsLifeAndTheMarkerSize) {
    FieldDuel d;
    ASSERT_TRUE(d.field.IsValid());
    EXPECT_EQ(d.m.f().Get<lockstep::Transform2D>(d.field)->Position, V(0, 4));
    EXPECT_EQ(d.S().LifeTime, FP(3));
    EXPECT_EQ(d.S().TriggerGroup, 3);
    const lockstep::Shape2D& shape = d.m.f().Get<lockstep::PhysicsCollider2D>(d.field)->Shape;
    EXPECT_EQ(shape.Type, lockstep::ShapeType2D::Circle);
    // The radius is the skill row's MarkerSize, not the prototype's 0.5.
    EXPECT_EQ(shape.Radius, FP(2));
    lockstep::HeapList<EntityRef> list;
    EXPECT_TRUE(d.m.f().TryResolveList(d.S().TriggeredEntities(), list));
}

TEST(J3FFField, AlliesInsideHoldBothBuffsForTheFieldsLifeAndLoseThemOnLeaving) {
    FieldDuel d;
    const EntityRef ally = d.Spawn(V(0, 4), 1);
    const EntityRef enemy = d.Spawn(V(1, 4), 2);
    for (int i = 0; i < 15; ++i) d.Update();  // half a second passes
    d.Enter(ally);
    d.Enter(d.j3ff);
    d.Enter(enemy);
    EXPECT_TRUE(d.Holds(ally));
    EXPECT_TRUE(d.Holds(d.j3ff));
    EXPECT_FALSE(d.HoldsAny(enemy));
    const Sim::CharacterBuff* speed = d.Find(ally, BT::MoveSpeedUp);
    // The buff gets what is left of the field's life, about 2.5 s after 15 ticks at 30 a second,
    // and not the full 3 s of the table, so it does not outlast the field.
    EXPECT_EQ(speed->Time, NullableFP(d.S().LifeTime));
    // A buff that ends while the ally stays is put back on the next tick.
    Sim::RemoveBuff(d.m.f(), d.C(ally), BT::MoveSpeedUp);
    Sim::RemoveBuff(d.m.f(), d.C(ally), BT::ReduceDamage);
    // Lets the removed buffs leave the character before the check. The field is not updated here,
    // so nothing can put them back yet.
    Sim::CharacterSystemUpdate(d.m.f());
    EXPECT_FALSE(d.HoldsAny(ally));
    d.Update();
    EXPECT_TRUE(d.Holds(ally));
    EXPECT_FALSE(d.HoldsAny(enemy));
    // Stepping out removes both at once, logging the removal.
    rk::LogCapture log;
    d.Exit(ally);
    EXPECT_FALSE(d.HoldsAny(ally));
    EXPECT_TRUE(log.Contains("Deleted"));
    EXPECT_TRUE(d.Holds(d.j3ff));
}

TEST(J3FFField, TheFieldsEndTakesItsBuffsFromThoseStillInside) {
    FieldDuel d;
    const EntityRef ally = d.Spawn(V(0, 4), 1);
    d.Enter(ally);
    ASSERT_TRUE(d.Holds(ally));
    int updates = 0;
    // The bound of 200 keeps a field that never ends from hanging the test. CommitDestroys runs
    // every round so that the loop's condition sees the field disappear.
    while (d.m.f().Has<Sim::SubObject>(d.field) && updates < 200) {
        d.Update();
        d.m.f().CommitDestroys();
        ++updates;
    }
    EXPECT_EQ(updates, 91);  // 3 s of 30 ticks, then the countdown goes below zero
    EXPECT_FALSE(d.HoldsAny(ally));
}

}  // namespace

}  // namespace j3_ff_test
