/*
 * Checks how projectiles are created, what they hit, how each kind moves and ends, and that they
 * survive rollback. Most tests build a ProjectileMatch, which installs the rows and prototypes and
 * routes hits and bot destinations into two globals; they then place characters, call Fire,
 * advance with Tick and read the counts back. Since the tables, hooks and globals are shared by
 * the process, a match resets them when it starts and clears the tables and hooks when it ends.
 * The last test skips the recording hooks and runs a Shooter system in a sync session, where the
 * hits have to show up as lost health.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/abilities/FlowHooks.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/enums/Effect.h"
#include "sim/model/Input.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace projectile_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using PT = Sim::ProjectileType;
using Pen = Sim::PenetrateType;

// Positions are built from integer fractions instead of floating-point literals, so they are the
// same fixed-point values on every machine.
FP Tenths(int n) { return FP::FromFraction(n, 10); }
// A point given in tenths of a unit.
FPVector2 At(int x10, int y10) { return {Tenths(x10), Tenths(y10)}; }

// ---- tables and prototypes ----

enum Row : std::int32_t {
    // Ids count up from 1 in this order, and the enum is unscoped so that a name can be passed
    // directly as a row id.
    kStraightNone = 1,
    kStraightCharacter,
    kStraightAll,
    kHoming,
    kCurveBySpeed,
    kCurveByLifeTime,
    kInstallation,
    kBoomerang,
    kDragging,
    kCaltrop,
    kUnknownKind,
    kZeroSpeed,
    kTurtle,
};

// The last three parameters are raw fixed-point values in the order size, life time, speed;
// swapping two of them still compiles.
ProjectileTableRow MakeRow(std::int32_t id, PT type, Pen pen, std::int64_t sizeRaw, std::int64_t lifeRaw, std::int64_t speedRaw) {
    ProjectileTableRow r;
    r.ID = id;
    r.Type = static_cast<std::int32_t>(type);
    r.PenetrateType = static_cast<std::int32_t>(pen);
    r.Size.RawFP = sizeRaw;
    r.LifeTime.RawFP = lifeRaw;
    r.MoveSpeed.RawFP = speedRaw;
    // 3 << 16 is 3.0 in raw fixed point.
    r.RotateSpeed.RawFP = 3 << 16;
    r.HitEffect = "Hit_Blunt_Offset";
    return r;
}

void InstallTables() {
    constexpr std::int64_t one = 65536;
    // The rows differ in where the flight time comes from. A life time of 0 leaves it to distance
    // and speed, the homing row has both a life time and a speed, and the curve by life time has
    // no speed at all. Id, kind and penetration are otherwise the main differences, so a test can
    // swap one row for another.
    std::vector<ProjectileTableRow> rows{
        MakeRow(kStraightNone, PT::Straight, Pen::None, one / 4, 0, 12 * one),
        MakeRow(kStraightCharacter, PT::Straight, Pen::Character, one / 4, 0, 12 * one),
        MakeRow(kStraightAll, PT::Straight, Pen::All, one / 4, 0, 12 * one),
        MakeRow(kHoming, PT::Homing, Pen::None, one / 4, one, 6 * one),
        MakeRow(kCurveBySpeed, PT::CurveBySpeed, Pen::None, 2 * one, 0, 10 * one),
        MakeRow(kCurveByLifeTime, PT::CurveByLifeTime, Pen::None, 2 * one, one, 0),
        MakeRow(kInstallation, PT::InstallationCurve, Pen::None, one, 0, 10 * one),
        MakeRow(kBoomerang, PT::StraightBoomerang, Pen::Character, one, 0, 10 * one),
        MakeRow(kDragging, PT::DraggingProjectile, Pen::None, one / 4, 0, 12 * one),
        MakeRow(kCaltrop, PT::NinjaCaltrop, Pen::None, one / 4, 0, 12 * one),
        MakeRow(kUnknownKind, static_cast<PT>(99999), Pen::None, one / 4, 0, 12 * one),
        MakeRow(kZeroSpeed, PT::Straight, Pen::None, one / 4, 0, 0),
        MakeRow(kTurtle, PT::ZazivurovTurtleBomb, Pen::None, one, 0, 10 * one),
    };
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::move(rows));
}

// The plain and the curve prototypes (the turtle bomb's is left out on purpose) and the
// caltrop's, which an installation curve lays.
const std::string kPrototypes = unittest::Prototypes({
    unittest::SubObjectPrototype("NinjaSkill2_Caltrop", "0.5"),
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile", "0.25", {"Sim.CurveProjectile"}),
});

// The kit's trigger pass on the match map (the map is known only once the database is loaded).
using unittest::Triggers;

// The systems run in list order. An optional first system goes ahead of the trigger pass, so what
// it fires is already present when triggers and projectiles are processed in the same tick.
std::vector<std::unique_ptr<lockstep::SystemBase>> ProjectileSystems(std::unique_ptr<lockstep::SystemBase> first = nullptr) {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    if (first) s.push_back(std::move(first));
    s.push_back(std::make_unique<Triggers>());
    s.push_back(std::make_unique<Sim::ProjectileSystem>());
    return s;
}

// Every application of a projectile's actions, by target.
std::map<std::int32_t, int> gHits;
// The hook is a plain function without a context argument, so the counts have to live in a global.
// They are keyed by entity index alone, which means counts from an earlier match must be cleared
// before indices are used again.
void RecordHit(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction>) { ++gHits[target.EntityRef.Index]; }

struct Destination {
    EntityRef Bot;
    FPVector2 Target;
};
std::vector<Destination> gDestinations;

// Adds the character and its health to an entity that already has a body. The speed of 4 is used
// by the dodge test's arithmetic, and 1000 health keeps characters alive through the hits of 3 or
// 5 fired here.
EntityRef MakeCharacter(Sim::Frame& f, EntityRef e, std::int16_t team, Sim::CharacterType type = Sim::CharacterType::Normal) {
    Sim::Character c;
    c.EntityRef = e;
    c.Team = team;
    c.Type = type;
    c.MoveSpeed = FP(4);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Current = h.Max = 1000;
    f.Add(e, h);
    return e;
}

// Owns the shared setup for one match. Two matches alive at once use the same tables, hooks and
// counters: constructing the second clears the counts of the first, and destroying either one
// removes the hooks and tables for both.
struct ProjectileMatch : combattest::Match {
    ProjectileMatch() : Match(ProjectileSystems()) {
        db.LoadJson(kPrototypes);
        InstallTables();
        // Comes after the database is loaded because the trigger pass needs the map, which is
        // known from then on.
        frame->InitializeSystems();
        frame->Global()->GameState = Sim::GameState::Playing;
        gHits.clear();
        gDestinations.clear();
        Sim::Projectiles::SetProcessSkillActionsHook(&RecordHit);
        Sim::SetFlowHooks({[](Sim::Frame&, EntityRef bot, FPVector2 target, FP, FP, bool) { gDestinations.push_back({bot, target}); }});
    }
    ~ProjectileMatch() {
        Sim::Projectiles::SetProcessSkillActionsHook(nullptr);
        Sim::SetFlowHooks({});
        Tables::Clear();
    }
    EntityRef Character(FPVector2 p, std::int16_t team, Sim::CharacterType type = Sim::CharacterType::Normal) {
        return MakeCharacter(f(), Body(p), team, type);
    }
    // Advances the frame number, runs the systems and then commits the destroys, so an entity
    // ended during a tick is already gone when Tick returns.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            f().SetNumber(f().Number() + 1);
            f().UpdateSystems();
            f().CommitDestroys();
        }
    }
    // Fires with a single Attack of 5. The result points into the frame and may be null; a test
    // that goes on ticking keeps the EntityRef instead, since the projectile can be destroyed in
    // the meantime.
    Sim::Projectile* Fire(EntityRef source, std::int32_t id, FP angle, std::optional<FP> distance, FP offset = FP::Zero,
                          EntityRef target = {}) {
        Sim::SkillAction attack;
        attack.EventType = Sim::SkillEventType::Attack;
        attack.Value = FP(5);
        const Sim::SkillAction actions[] = {attack};
        return Sim::Projectiles::Create(f(), source, id, actions, angle, distance, offset, target);
    }
    int Projectiles() { return f().Count<Sim::Projectile>(); }
    // The count check comes first because operator[] on a map would insert an entry for a target
    // that was never hit.
    int Hits(EntityRef e) { return gHits.count(e.Index) ? gHits[e.Index] : 0; }
    int Effects(Enums::Effect type) {
        const Sim::EffectPool& pool = f().Global()->Effects;
        int n = 0;
        // The pool is a ring, so the live entries begin at StartIndex and wrap around. With
        // StartIndex at Capacity - 1 and a Count of 2, the last slot and slot 0 are read.
        for (int i = 0; i < pool.Count; ++i) n += pool.Effects[(pool.StartIndex + i) % Sim::EffectPool::Capacity].Type == static_cast<int>(type);
        return n;
    }
};

// ---- creation ----

TEST(ProjectileCreate, FlightTimeComesFromTheDistanceWhenTheRowHasNoLifeTime) {
    struct Case {
        std::int32_t Row;
        std::optional<FP> Distance;
        FP Offset;
        std::int64_t TimeRaw;
    };
    // A distance of 60 at the homing speed of 6 would take 10 s, yet 1 s is expected because the
    // row's life time wins. Offset 3 then takes 3 / 6 = 0.5 s off, leaving 32768 raw.
    const Case cases[] = {
        {kStraightNone, FP(6), FP::Zero, 32768},  // 6 / 12 = 0.5 s
        {kStraightNone, FP(6), FP(3), 16384},     // offset 3 takes 0.25 s off
        {kStraightNone, std::nullopt, FP::Zero, 0},
        {kHoming, FP(60), FP::Zero, 65536},       // homing keeps its row's life time
        {kHoming, FP(60), FP(3), 32768},
        {kZeroSpeed, FP(6), FP(3), 0},            // a zero speed gives 0, not the kit's x / 0
    };
    for (const Case& c : cases) {
        ProjectileMatch m;
        const EntityRef source = m.Character(combattest::V(-10, -10), 1);
        Sim::Projectile* p = m.Fire(source, c.Row, FP::Zero, c.Distance, c.Offset);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Time.RawValue, c.TimeRaw) << "row " << c.Row;
        const auto* t = m.f().TryGet<lockstep::Transform2D>(p->EntityRef);
        // Angle zero points along +y, so an offset of 3 moves the start from (-10, -10) to (-10,
        // -7).
        EXPECT_EQ(t->Position, combattest::V(-10, -10) + FPVector2(FP::Zero, c.Offset)) << "row " << c.Row;
        EXPECT_EQ(p->Source, source);
        EXPECT_EQ(p->ID, c.Row);
    }
}

TEST(ProjectileCreate, StartsAtTheSourceTurnedByTheAngleWithTheRowsCollider) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    const FP angle = FP::PiHalf;  // toward -x
    Sim::Projectile* p = m.Fire(source, kStraightNone, angle, FP(6));
    ASSERT_NE(p, nullptr);
    const auto* t = m.f().TryGet<lockstep::Transform2D>(p->EntityRef);
    EXPECT_EQ(t->Position, combattest::V(-10, -10));
    EXPECT_EQ(t->Rotation, angle);
    // The speed is 12, but the check leaves a margin because the direction comes from fixed-point
    // trigonometry.
    EXPECT_LT(p->Velocity.X, FP(-11));
    EXPECT_EQ(p->Actions[0].EventType, Sim::SkillEventType::Attack);
    // 16384 raw is 0.25, the Size in the row, so here the row decides the collider's radius.
    EXPECT_EQ(m.f().TryGet<lockstep::PhysicsCollider2D>(p->EntityRef)->Shape.Radius, FP::FromRaw(16384));
    EXPECT_TRUE(m.f().TryGet<lockstep::PhysicsCollider2D>(p->EntityRef)->IsTrigger);

    // The offset shortens the path: 6 - 1 leaves a distance of 5, and 5 / 10 is 0.5 s, or 32768
    // raw. The row's Size of 2 ends up as the blast radius instead of the collider's.
    Sim::Projectile* curve = m.Fire(source, kCurveBySpeed, FP::Zero, FP(6), FP(1));
    ASSERT_NE(curve, nullptr);
    const auto* c = m.f().TryGet<Sim::CurveProjectile>(curve->EntityRef);
    EXPECT_EQ(c->Distance, FP(5));
    EXPECT_EQ(c->Radius, FP(2));
    EXPECT_EQ(c->LifeTime, FP::FromRaw(32768));
    EXPECT_EQ(curve->Time, FP::FromRaw(32768));
    // the curve keeps its prototype's collider
    EXPECT_EQ(m.f().TryGet<lockstep::PhysicsCollider2D>(curve->EntityRef)->Shape.Radius, FP::FromRaw(16384));

    // A distance of 5 at speed 10 gives the 0.5 s checked as the life time below.
    Sim::Projectile* boomerang = m.Fire(source, kBoomerang, FP::Zero, FP(5));
    ASSERT_NE(boomerang, nullptr);
    const auto* b = m.f().TryGet<Sim::BoomerangProjectile>(boomerang->EntityRef);
    EXPECT_EQ(b->ExtraType, Sim::ExtraType::Boomerang);
    EXPECT_EQ(b->LifeTime, FP::FromRaw(32768));
    EXPECT_FALSE(b->TurnWhenHitStatic);
}

TEST(ProjectileCreate, CallerErrorsGiveAnErrorLineAndASafeResult) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    // Compared again after the failed calls, to show that a refused projectile leaves no
    // half-built entity behind.
    const int entities = m.f().EntityCount();
    {
        rk::LogCapture log;
        EXPECT_EQ(m.Fire(source, 4040, FP::Zero, FP(6)), nullptr);
        EXPECT_TRUE(log.Contains("no Projectile row 4040"));
        EXPECT_EQ(m.f().EntityCount(), entities);
    }
    {
        rk::LogCapture log;
        // The row exists but its prototype was not loaded, so creation has to stop at the
        // prototype and name the path it looked for.
        EXPECT_EQ(m.Fire(source, kTurtle, FP::Zero, FP(6)), nullptr);
        EXPECT_TRUE(log.Contains("Resources/DB/Projectiles/TurtleBomb|EntityPrototype"));
        EXPECT_EQ(m.f().EntityCount(), entities);
    }
    {
        rk::LogCapture log;
        // The bare entity is made just for this call, so the entity count is not compared in this
        // block.
        EXPECT_EQ(m.Fire(m.f().Create(), kStraightNone, FP::Zero, FP(6)), nullptr);  // a source without a transform
        EXPECT_TRUE(log.Contains("has no 2D transform"));
    }
    {
        rk::LogCapture log;
        // A missing distance is not fatal for a curve: the projectile is still made, with a
        // distance and a flight time of zero.
        Sim::Projectile* p = m.Fire(source, kCurveBySpeed, FP::Zero, std::nullopt);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(log.Contains("needs a distance"));
        EXPECT_EQ(m.f().TryGet<Sim::CurveProjectile>(p->EntityRef)->Distance, FP::Zero);
        EXPECT_EQ(p->Time, FP::Zero);
    }
    {
        rk::LogCapture log;
        Sim::SkillAction actions[4];
        // The ids run from 10 to 13. With three actions kept, index 2 holds id 12 and the action
        // with id 13 is dropped.
        for (int i = 0; i < 4; ++i) actions[i].SkillID = 10 + i;
        Sim::Projectile* p = Sim::Projectiles::Create(m.f(), source, kStraightNone, actions, FP::Zero, FP(6), FP::Zero, EntityRef{});
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(log.Contains("only the first 3 are kept"));
        EXPECT_EQ(p->Actions[2].SkillID, 12);
    }
}

TEST(ProjectileCreate, KindsWithoutAnObjectActAsStraight) {
    // Get returns a reference to a shared object for each kind, so comparing addresses shows
    // whether two kinds use the same one.
    const Sim::Projectiles::Base* straight = &Sim::Projectiles::Get(PT::Straight);
    EXPECT_NE(dynamic_cast<const Sim::Projectiles::StraightProjectile*>(straight), nullptr);
    for (PT kind : {PT::DraggingProjectile, PT::NinjaCaltrop, static_cast<PT>(99999)}) {
        EXPECT_EQ(&Sim::Projectiles::Get(kind), straight) << static_cast<int>(kind);
    }
    EXPECT_NE(dynamic_cast<const Sim::Projectiles::HomingProjectile*>(&Sim::Projectiles::Get(PT::Homing)), nullptr);
    EXPECT_NE(dynamic_cast<const Sim::Projectiles::CurveProjectile*>(&Sim::Projectiles::Get(PT::CurveByLifeTime)), nullptr);
    // Both curve kinds need an object of their own, because one takes its flight time from speed
    // and the other from the row.
    EXPECT_NE(&Sim::Projectiles::Get(PT::CurveByLifeTime), &Sim::Projectiles::Get(PT::CurveBySpeed));
    EXPECT_NE(dynamic_cast<const Sim::Projectiles::InstallationCurveProjectile*>(&Sim::Projectiles::Get(PT::InstallationCurve)), nullptr);
    EXPECT_NE(dynamic_cast<const Sim::Projectiles::StraightBoomerangProjectile*>(&Sim::Projectiles::Get(PT::StraightBoomerang)), nullptr);

    // kinds 6 and 11702 fly straight and end on time
    for (std::int32_t row : {kDragging, kCaltrop, kUnknownKind}) {
        ProjectileMatch m;
        const EntityRef source = m.Character(combattest::V(-10, -10), 1);
        Sim::Projectile* p = m.Fire(source, row, FP::Zero, FP(3));
        ASSERT_NE(p, nullptr);
        const EntityRef e = p->EntityRef;
        m.Tick(5);
        // One tick is 2184 raw, 1/30 s rounded down, so a tick at speed 12 covers 26208 raw. Five
        // ticks make 131040, just short of 2 units (131072), and the exact check therefore has to
        // multiply the truncated step.
        EXPECT_EQ(m.f().TryGet<lockstep::Transform2D>(e)->Position.Y, FP::FromRaw(-10 * 65536 + 5 * 12 * 2184));  // 5 ticks
        // A distance of 3 at speed 12 takes 0.25 s, about 7.5 ticks, so 15 ticks in total are well
        // past the end.
        m.Tick(10);
        EXPECT_FALSE(m.f().Exists(e)) << "row " << row;
    }
}

// ---- hits ----

TEST(ProjectileHit, TryHitTargetRecordsPenetratingHitsOnly) {
    Sim::Projectile p;
    p.Source = EntityRef{1, 1};
    using B = Sim::Projectiles::Base;
    // The source is refused whatever the penetration.
    EXPECT_FALSE(B::TryHitTarget(p, Pen::None, p.Source));
    EXPECT_TRUE(B::TryHitTarget(p, Pen::None, EntityRef{2, 1}));
    // The same target is accepted twice because a non-penetrating hit is not written to the list,
    // as the empty first slot confirms.
    EXPECT_TRUE(B::TryHitTarget(p, Pen::None, EntityRef{2, 1}));
    EXPECT_FALSE(p.Entities[0].IsValid());
    // Targets 2 to 6 fill the five slots, so the next new target is refused for lack of room.
    for (int i = 2; i <= 6; ++i) EXPECT_TRUE(B::TryHitTarget(p, Pen::Character, EntityRef{i, 1})) << i;
    EXPECT_FALSE(B::TryHitTarget(p, Pen::Character, EntityRef{7, 1}));  // all five slots taken
    EXPECT_FALSE(B::TryHitTarget(p, Pen::All, EntityRef{3, 1}));        // already hit
}

TEST(ProjectileHit, NonePenetratingStopsAtTheFirstCharacter) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    const EntityRef first = m.Character(combattest::V(-10, -8), 2);
    const EntityRef second = m.Character(At(-100, -75), 3);  // overlapping the first
    ASSERT_NE(m.Fire(source, kStraightNone, FP::Zero, FP(6)), nullptr);
    // The flight lasts about 15 ticks, so after 20 the projectile is gone either way; the single
    // hit and the single hit effect show that it was the first character that ended it.
    m.Tick(20);
    EXPECT_EQ(m.Hits(first), 1);
    EXPECT_EQ(m.Hits(second), 0);
    EXPECT_EQ(m.Hits(source), 0);
    EXPECT_EQ(m.Projectiles(), 0);
    EXPECT_EQ(m.Effects(Enums::Effect::Hit_Blunt_Offset), 1);
}

TEST(ProjectileHit, CharacterPenetratingHitsFiveAndEndsOnAWall) {
    // Fired from (5, -6) straight up into the wall box at (5, 5) (y from 4 to 6).
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(5, -6), 1);
    const EntityRef mate = m.Character(combattest::V(5, -5), 1);                                // spared
    const EntityRef crate = m.Character(combattest::V(5, -4), 1, Sim::CharacterType::Object);  // an object is hit
    std::vector<EntityRef> enemies;
    // Six enemies stand at y = -3 to 2 and the first is marked dead. The crate and the next four
    // use up the five hit slots, which leaves none for the enemy at y = 2.
    for (int y = -3; y <= 2; ++y) enemies.push_back(m.Character(combattest::V(5, y), 2));
    Sim::Character* dead = m.f().TryGet<Sim::Character>(enemies[0]);
    dead->IsDead = true;
    ASSERT_NE(m.Fire(source, kStraightCharacter, FP::Zero, FP(30)), nullptr);
    // The wall's near side is 10 units away, about 25 ticks at 26208 raw a tick. Thirty ticks are
    // enough to reach it, yet far from the 75 that a flight of 30 units would last.
    m.Tick(30);
    EXPECT_EQ(m.Hits(source), 0);
    EXPECT_EQ(m.Hits(mate), 0);
    EXPECT_EQ(m.Hits(crate), 1);
    EXPECT_EQ(m.Hits(enemies[0]), 0);  // dead
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.Hits(enemies[static_cast<std::size_t>(i)]), 1) << i;
    EXPECT_EQ(m.Hits(enemies[5]), 0);  // the sixth is passed through
    EXPECT_EQ(m.Projectiles(), 0);     // ended on the wall, long before its 2.5 s
}

TEST(ProjectileHit, AllPenetratingPassesWallsAndDoorsAndEndsOnTime) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(5, -6), 1);
    const EntityRef door = m.Body(combattest::V(5, 0));
    m.f().Add(door, Sim::BulletSponge{});
    const EntityRef beyond = m.Character(combattest::V(5, 8), 2);
    Sim::Projectile* p = m.Fire(source, kStraightAll, FP::Zero, FP(18));  // 1.5 s
    ASSERT_NE(p, nullptr);
    const EntityRef e = p->EntityRef;
    // After 40 ticks the projectile has flown almost 16 units, to about y = 10. It has crossed the
    // door at 0, the wall from 4 to 6 and the enemy at 8, and still has some of its 45 ticks left.
    m.Tick(40);
    EXPECT_TRUE(m.f().Exists(e));
    EXPECT_EQ(m.Hits(beyond), 1);
    m.Tick(10);
    EXPECT_FALSE(m.f().Exists(e));

    // the same door stops a non-penetrating projectile
    ProjectileMatch n;
    // Constructing this second match has reset the shared hit counts, so the checks on the first
    // one had to come before it.
    const EntityRef s2 = n.Character(combattest::V(5, -6), 1);
    const EntityRef door2 = n.Body(combattest::V(5, -3));
    n.f().Add(door2, Sim::BulletSponge{});
    Sim::Projectile* q = n.Fire(s2, kStraightNone, FP::Zero, FP(18));
    const EntityRef qe = q->EntityRef;
    // Ten ticks cover about 4 units. That reaches the door 3 units away but not the wall 10 units
    // away, so the door alone explains the end.
    n.Tick(10);
    EXPECT_FALSE(n.f().Exists(qe));
}

TEST(ProjectileHit, OnlyANonPenetratingProjectileEndsOnTheTrainsHead) {
    struct Case {
        std::int32_t Layer;
        std::int32_t Row;
        bool Ends;
    };
    // Layer 12 stands for the head of the train and layer 13 for a part that does not stop
    // projectiles. The third case puts a penetrating projectile on the head, so both conditions
    // are tested separately.
    for (const Case c : {Case{12, kStraightNone, true}, Case{13, kStraightNone, false}, Case{12, kStraightCharacter, false}}) {
        ProjectileMatch m;
        const EntityRef source = m.Character(combattest::V(-10, -10), 1);
        const EntityRef car = m.Body(combattest::V(-10, -8), c.Layer);
        m.f().Add(car, Sim::Train{});
        const EntityRef e = m.Fire(source, c.Row, FP::Zero, FP(12))->EntityRef;
        // Ten ticks carry the projectile about 4 units, past the car at 2 units. The full flight
        // takes 1 s, so a projectile that is gone by now did not run out of time.
        m.Tick(10);
        EXPECT_EQ(m.f().Exists(e), !c.Ends) << c.Layer << " " << c.Row;
    }
}

TEST(ProjectileKinds, EveryKindEndsWhenItsTimeRunsOut) {
    // Straight kinds end without the hit effect; the others end with the cause TimeOut, which
    // shows it (the boomerang twice: the turned one and the fresh one both run out).
    struct Case {
        std::int32_t Row;
        // AliveAt and GoneBy are tick numbers counted from the shot, and they bracket the end
        // instead of fixing its exact tick.
        int AliveAt, GoneBy, HitEffects;
    };
    // A tick is slightly shorter than 1/30 s, so times round up: 0.5 s is 32768 raw, and 32768 /
    // 2184 is just over 15 ticks. For the curve, 6 / 10 = 0.6 s is just over 18, between 17 and
    // 20. The boomerang flies that time twice, about 38 ticks, well within its limit of 60.
    const Case cases[] = {
        {kStraightNone, 14, 17, 0},    // 0.5 s
        {kHoming, 28, 31, 1},          // 1 s of row life time
        {kCurveBySpeed, 17, 20, 1},    // 0.6 s
        {kCurveByLifeTime, 30, 32, 1}, // 1 s
        {kInstallation, 17, 20, 1},
        {kBoomerang, 17, 60, 2},       // out 0.6 s, then back
        {kDragging, 14, 17, 0},
        {kCaltrop, 14, 17, 0},
    };
    for (const Case& c : cases) {
        ProjectileMatch m;
        const EntityRef source = m.Character(combattest::V(-10, -10), 1);
        Sim::Projectile* p = m.Fire(source, c.Row, FP::PiHalf, FP(6));  // toward -x, into empty space
        ASSERT_NE(p, nullptr);
        m.Tick(c.AliveAt);
        // Checked together with the zero effects below, so neither an early end nor an early hit
        // effect can slip through.
        EXPECT_EQ(m.Projectiles(), 1) << "row " << c.Row;
        EXPECT_EQ(m.Effects(Enums::Effect::Hit_Blunt_Offset), 0) << "row " << c.Row;
        m.Tick(c.GoneBy - c.AliveAt);
        EXPECT_EQ(m.Projectiles(), 0) << "row " << c.Row;
        EXPECT_EQ(m.Effects(Enums::Effect::Hit_Blunt_Offset), c.HitEffects) << "row " << c.Row;
    }
    // a straight projectile stops where its time runs out and shows its end effect
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    Sim::Projectile* p = m.Fire(source, kStraightNone, FP::Zero, FP(6));
    // Set after creation, since the row cannot carry it; it selects the end effect that is counted
    // below.
    p->ExtraType = Sim::ExtraType::Straight_RapidFire;
    const EntityRef e = p->EntityRef;
    m.Tick(16);
    // The last step uses just the time that is left. Fifteen full ticks cover 393120 raw and leave
    // 8 raw of time, which at speed 12 adds 96 and gives 393216, exactly 6 units. A full sixteenth
    // step would overshoot to about 6.4.
    EXPECT_EQ(m.f().TryGet<lockstep::Transform2D>(e)->Position.Y, FP::FromRaw(-10 * 65536 + 6 * 65536));  // exactly 6 units
    EXPECT_EQ(m.Effects(Enums::Effect::Rapidfire_Attack_End), 0);
    // The projectile rests at its end point for one tick and is removed on the next, which is when
    // the end effect appears.
    m.Tick(1);
    EXPECT_FALSE(m.f().Exists(e));
    EXPECT_EQ(m.Effects(Enums::Effect::Rapidfire_Attack_End), 1);
}

TEST(ProjectileKinds, CurveBlastHitsEachCollidableCharacterInItsRadiusOnce) {
    ProjectileMatch m;
    // lands at (-10, -4) with radius 2; nobody is on its way there
    const EntityRef source = m.Character(At(-100, -55), 1);
    // This enemy, the next one, the crate and the teammate are all 1.5 from the landing point,
    // inside the radius of 2; for the next enemy the offsets 1.2 and 0.9 give that distance. Team
    // and type therefore decide who is hit, while the far character at 4 units is out of reach.
    const EntityRef a = m.Character(At(-115, -40), 2);
    const EntityRef b = m.Character(At(-88, -49), 3);
    const EntityRef crate = m.Character(At(-85, -40), 1, Sim::CharacterType::Object);
    const EntityRef mate = m.Character(At(-100, -25), 1);
    const EntityRef far = m.Character(At(-100, 0), 2);
    ASSERT_NE(m.Fire(source, kCurveBySpeed, FP::Zero, Tenths(15)), nullptr);
    m.Tick(20);
    EXPECT_EQ(m.Projectiles(), 0);
    EXPECT_EQ(m.Hits(a), 1);
    EXPECT_EQ(m.Hits(b), 1);
    EXPECT_EQ(m.Hits(crate), 1);
    EXPECT_EQ(m.Hits(mate), 0);
    EXPECT_EQ(m.Hits(far), 0);
    EXPECT_EQ(m.Hits(source), 0);
}

TEST(ProjectileKinds, HomingHoversWhileTheSourceCannotSeeItsTarget) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    const EntityRef target = m.Character(combattest::V(-13, -9), 2);
    // Both characters need a Sight: the source's holds what it can see, and the target's makes it
    // something that can be hidden.
    Sim::Sight sight;
    sight.Host = source;
    m.f().Add(source, sight);
    Sim::Sight hidden;
    hidden.Host = target;
    m.f().Add(target, hidden);
    // Sneaking with a reach of 0: the sight system leaves it out of the source's visible set.
    ASSERT_NE(Sim::AddBuff(m.f(), *m.f().Get<Sim::Character>(target), Sim::CharacterBuffType::Sneak, target, Sim::NullableFP(), FP::Zero,
                           0, 0, 0),
              nullptr);
    Sim::Projectile* p = m.Fire(source, kHoming, FP::PiHalf, std::nullopt, FP::Zero, target);  // fired toward -x
    const EntityRef e = p->EntityRef;
    m.Tick(5);
    // Confirms the premise first; if the target were visible, the unmoved position below would
    // prove something else.
    EXPECT_FALSE(Sim::IsVisible(m.f(), *m.f().Get<Sim::Character>(source), target));
    EXPECT_EQ(m.f().TryGet<lockstep::Transform2D>(e)->Position, combattest::V(-10, -10));
    // With its Sight removed, the source no longer hides the target from the projectile, which
    // then starts to chase.
    m.f().Remove<Sim::Sight>(source);
    // The target is about 3.2 units away, some 16 ticks at speed 6. The total of 30 ticks is 65520
    // raw, still 16 short of the 1 s life time, so the projectile is gone because it hit and not
    // because its time ran out.
    m.Tick(25);
    EXPECT_EQ(m.Hits(target), 1);
    EXPECT_FALSE(m.f().Exists(e));
}

TEST(ProjectileKinds, BoomerangReturnsAsAFreshProjectileThatHitsAgain) {
    ProjectileMatch m;
    const EntityRef source = m.Character(combattest::V(-10, -10), 1);
    const EntityRef enemy = m.Character(combattest::V(-10, -7), 2);
    ASSERT_NE(m.Fire(source, kBoomerang, FP::Zero, FP(6)), nullptr);
    // Ten ticks at speed 10 cover about 3.3 units, enough to reach the enemy at 3 but short of the
    // turn at 6.
    m.Tick(10);
    EXPECT_EQ(m.Hits(enemy), 1);
    m.Tick(50);
    // This row penetrates characters, so a target already in the hit list would be refused. The
    // second hit therefore needs a projectile with an empty list on the way back.
    EXPECT_EQ(m.Hits(enemy), 2);
    EXPECT_EQ(m.Hits(source), 0);
    EXPECT_EQ(m.Projectiles(), 0);
}

TEST(ProjectileKinds, BotsInThePathDodgeOnceByTheirChance) {
    // The two extremes remove the luck from the roll: at 0 the bot must stay, at 100 it must
    // dodge.
    for (int chance : {0, 100}) {
        ProjectileMatch m;
        m.f().Global()->AIEvasionProb = chance;
        const EntityRef source = m.Character(combattest::V(-10, -10), 1);
        const EntityRef bot = m.Character(combattest::V(-10, -6), 2);
        m.f().Add(bot, Sim::BehaviorAI{});
        const EntityRef aside = m.Character(combattest::V(-7, -6), 2);  // outside the 1-wide box
        m.f().Add(aside, Sim::BehaviorAI{});
        // No Tick follows the two shots, so a recorded destination shows that bots react while the
        // projectile is being created.
        m.Fire(source, kStraightNone, FP::Zero, FP(6));
        m.Fire(source, kStraightNone, FP::Zero, FP(6));
        if (chance == 0) {
            EXPECT_TRUE(gDestinations.empty());
            continue;
        }
        ASSERT_EQ(gDestinations.size(), 1u);  // the second finds the bot blocked
        EXPECT_EQ(gDestinations[0].Bot, bot);
        const Sim::BehaviorAI* ai = m.f().TryGet<Sim::BehaviorAI>(bot);
        // The drawn time lies between 0.75 s (49152 raw) and 1.25 s (81920 raw).
        EXPECT_GE(ai->UnscheduledTime, FP::FromRaw(49152));
        EXPECT_LE(ai->UnscheduledTime, FP::FromRaw(81920));
        EXPECT_EQ(ai->DodgeBlockTime, ai->UnscheduledTime / FP(2));
        EXPECT_EQ(ai->ChaseBlockTime, ai->UnscheduledTime);
        // sideways by h x MoveSpeed
        const FP side = ai->UnscheduledTime * FP(4);
        // Adding the bot's own coordinates back leaves the offset. The limit of 8 raw, about
        // 0.0001 units, allows for fixed-point rounding, and the outer Abs below accepts either
        // side.
        EXPECT_LE(lockstep::FPMath::Abs(gDestinations[0].Target.Y + FP(6)).RawValue, 8);
        EXPECT_LE(lockstep::FPMath::Abs(lockstep::FPMath::Abs(gDestinations[0].Target.X + FP(10)) - side).RawValue, 8);
    }
}

// ---- under the sync test ----

// Fires every generic kind from the first character at a few ticks.
class Shooter : public lockstep::SystemBase {
public:
    Shooter() : SystemBase("Test.Shooter") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // Volleys fall on ticks 1, 8, 15, 22, 29 and 36. The decision uses the frame number alone,
        // so a re-simulated tick fires again exactly as before.
        if (f.Number() % 7 != 1 || f.Number() > 40) return;
        EntityRef source;
        // The walk just remembers the first character, and the projectiles are created after it
        // has finished.
        f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef e, Sim::Character*) {
            if (!source.IsValid()) source = e;
        });
        Sim::SkillAction attack;
        attack.EventType = Sim::SkillEventType::Attack;
        attack.Value = FP(3);
        const Sim::SkillAction actions[] = {attack};
        // The draw comes from the frame's own generator, whose state is rolled back with the
        // frame; any outside source of randomness would make the peers differ. 3000 raw is about
        // 0.046 radians, so the shots stay close to +y.
        const FP angle = FP::FromRaw(f.RNG().Next(-3000, 3000));
        for (std::int32_t row : {kStraightNone, kStraightCharacter, kStraightAll, kCurveBySpeed, kCurveByLifeTime, kInstallation, kBoomerang,
                                 kDragging, kCaltrop}) {
            // The offset of 1 starts the projectile ahead of the shooter. The installation curve
            // is given the caltrop type so that it lays a sub-object, which the final check
            // counts.
            if (Sim::Projectile* p = Sim::Projectiles::Create(f, source, row, actions, angle, FP(6), FP::One, EntityRef{}))
                p->ExtraType = row == kInstallation ? Sim::ExtraType::Ninja_Caltrop : p->ExtraType;
        }
    }
};

// Uses a plain Match, so the recording hook is not installed and hits have to reach Health. The
// tables have to be installed and cleared by hand here, which ProjectileMatch does for the other
// tests.
TEST(ProjectileSync, EveryKindPassesTheSyncTest) {
    InstallTables();
    combattest::Match m(ProjectileSystems(std::make_unique<Shooter>()));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // Everything the simulation starts from is put into the frame here, including bodies built by
    // hand, because the session makes its frames through these callbacks.
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // A chance between 0 and 100 lets both outcomes of the dodge roll occur under rollback.
        f.Global()->AIEvasionProb = 50;
        const FPVector2 places[] = {combattest::V(0, -8), combattest::V(0, -4), combattest::V(1, -2), combattest::V(-1, -1),
                                    combattest::V(0, 1)};
        // Each character gets a team of its own, 1 to 5, so the shooter has no teammates that
        // would be spared.
        std::int16_t team = 1;
        for (const FPVector2 p : places) {
            const EntityRef e = f.Create();
            f.Add(e, lockstep::Transform2D{p, FP::Zero});
            lockstep::PhysicsCollider2D c;
            c.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            c.Layer = 8;
            f.Add(e, c);
            MakeCharacter(f, e, team++);
            f.Add(e, Sim::BehaviorAI{});
        }
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 90; ++t) {
        // Each of the three players gets an empty input on every tick, so all the action comes
        // from the Shooter.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The message is evaluated just when the check fails, which is when the optional holds a
    // value, so it is not dereferenced while empty.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t hurt = 0;
    f.FilterWithoutCulling<Sim::Health>().Each([&](EntityRef, Sim::Health* h) { hurt += h->Current < h->Max ? 1 : 0; });
    // A matching but idle simulation would also pass the sync check, so this and the caltrop count
    // prove that hits and sub-objects really occurred.
    EXPECT_GE(hurt, 2);
    EXPECT_GT(f.Count<Sim::SubObject>(), 0);  // caltrops were laid
    Tables::Clear();
}

}  // namespace

}  // namespace projectile_test
