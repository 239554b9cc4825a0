/*
 * Checks the SnowQueen pilot: the frost of her passive, the aura of skill 12201, and the shot of
 * skill 12202 with the ice areas it lays. The fixture fills the tables with small rows and
 * installs a builder that writes the event id into an action's value and a recorder that notes
 * what is applied. The tests then step skills, buffs, projectiles and sub-objects by hand and read
 * the record, the effect pool and the entities. Applied actions are recorded but not carried out,
 * so a test that needs a real buff adds it itself.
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
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace snow_queen_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;
using Queen = Sim::Pilots::SnowQueen;

// The raw value of 1 in the fixed-point format with 16 fractional bits: kOne / 4 is 0.25, and 8 *
// kOne + kOne / 2 is 8.5.
constexpr std::int64_t kOne = 65536;
// Events: the passive's frost (value = its id), the pulse, the shot's damage and its area/freeze.
constexpr std::int32_t kFrostEvent = 1220002, kPulseEvent = 1220101, kShotEvent = 1220201, kAreaEvent = 1220202;

// A map with water at (0, 20) (a 2 x 2 box on layer 4) beside the fixture's wall.
const std::string kAssets = unittest::Prototypes({
    R"({"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128})",
    R"({"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh", "vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]], "triangles": [[0, 1, 2], [0, 2, 3]]})",
    R"({"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 80, "navMeshes": ["Resources/DB/Map/Test_NavMesh"], "staticColliders": [{"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [5, 5], "Layer": 11}, {"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [0, 20], "Layer": 4, "IsTrigger": true}]})",
    unittest::ProjectilePrototype("Projectile"),
    unittest::SubObjectPrototype("SnowQueen_IceArea", "1"),
});

// Every action applied, by target, event type and value, in order.
struct Applied {
    EntityRef Target;
    Sim::SkillEventType Type;
    // The raw value, which Build sets to the event id, so a recorded action can be traced back to
    // its event row.
    std::int64_t Value;
    NullableFP Duration;
};
std::vector<Applied> gApplied;
// Serves both as the action service and as the projectile hook. It adds one entry per action, so
// the order inside a batch can be checked too.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, a.EventType, a.Value.RawValue, a.BuffDuration});
}
// Builds one action per TypeID entry: the event type, the value (the event id) and the skill.
std::int32_t Build(Sim::Frame&, const Sim::Character&, const SkillEventTableRow& row, std::int32_t skillId, std::int32_t, Sim::SkillType type,
                   std::span<Sim::SkillAction> out) {
    std::int32_t n = 0;
    for (const std::int32_t t : row.TypeID) {
        // Stops when the span is full, so surplus types are dropped instead of being written past
        // its end.
        if (static_cast<std::size_t>(n) >= out.size()) break;
        Sim::SkillAction a;
        a.EventType = static_cast<Sim::SkillEventType>(t);
        // The id is stored as the raw value and not as a whole number, because Count compares raw
        // values.
        a.Value = FP::FromRaw(row.EventID);
        a.SkillID = skillId;
        a.SkillType = type;
        out[static_cast<std::size_t>(n++)] = a;
    }
    return n;
}

// Index i describes the same action in each column, so all columns get the length of types. The
// shot's three types give three effect types, three values per level and three durations.
SkillEventTableRow Event(std::int32_t id, std::vector<std::int32_t> types) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = types;
    r.EffectType = std::vector<Enums::Effect>(types.size(), Enums::Effect{});
    for (auto& level : r.ValueLevel) level = std::vector<Real>(types.size(), R(id));
    r.BuffDuration = std::vector<Real>(types.size(), R(0));
    return r;
}

// The Dress callback, the tables and the services are in place before Open runs, and the queen
// joins the opened match last.
struct SnowQueenMatch : ::testing::Test, unittest::UnitMatch {
    SnowQueenMatch() : UnitMatch(kAssets.c_str(), {}) {
        body.Dress = [](Sim::Player& p) { p.PilotLevel = 1; };
        std::vector<SkillEventTableRow> events{Event(kFrostEvent, {1}), Event(kPulseEvent, {1}), Event(kShotEvent, {12202, 2, 1}),
                                               Event(kAreaEvent, {103})};
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        ProjectileTableRow shot;
        shot.ID = 12202;
        shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::SnowQueen_Projectile);
        shot.Size = R(kOne / 4);
        shot.MoveSpeed = R(10 * kOne);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
        aura.SkillID = 12201;
        aura.Grade = 1;
        aura.SkillGradeID = 122011;
        // With a marker size of 3 the pulse reaches the enemy 2 units away and leaves out the one
        // at 6.
        aura.MarkerSize = R(3 * kOne);
        aura.Event = {kPulseEvent};
        // The copy carries over the grade and the marker size; the ids and events are then
        // replaced. A later change to aura does not reach ice.
        ice = aura;
        ice.SkillID = 12202;
        ice.SkillGradeID = 122021;
        ice.ProjectileID = 12202;
        // The single type of the second event, 103, is what the flight test later finds as the
        // first action stored on the projectile.
        ice.Event = {kShotEvent, kAreaEvent};
        InstallSkills({aura, ice});
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        services.GetSkillActions = &Build;
        Sim::SetSkillActionServices(services);
        // Projectiles have a hook of their own, so the recorder is installed here as well as in
        // the services.
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        Open();
        queen = Spawn(V(0, 0), 1);
    }
    // Replaces the whole table, so a test takes a row away by leaving it out of the list.
    static void InstallSkills(std::vector<SkillTableRow> rows) {
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    }

    EntityRef queen;
    SkillTableRow aura, ice;

    EntityRef Spawn(FPVector2 at, std::int32_t team) { return AddUnit(at, team, true); }
    // The types come in pool order, which the tests compare as the history of the effects played.
    std::vector<std::int32_t> EffectTypes() {
        std::vector<std::int32_t> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e.Type); });
        return out;
    }
    // The value is the raw event id, as in Count(enemy, kPulseEvent). Each matching entry adds 1.
    int Count(EntityRef target, std::int64_t value) {
        int n = 0;
        for (const Applied& a : gApplied) n += a.Target == target && a.Value == value;
        return n;
    }
    // Returns a copy of the references, so a caller may create or destroy entities while walking
    // the result. A reference in it can therefore be dead by the time it is reached.
    template <typename T>
    std::vector<EntityRef> All() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<T>().Each([&](EntityRef e, T*) { out.push_back(e); });
        return out;
    }
    // Plays the skill row one millisecond at a time; the millisecond it exits.
    std::int32_t Play(const SkillTableRow& row) {
        // Puts the queen into the state of a running cast. Angle zero sends the shot along +Y, and
        // the distance is 8.5.
        C(queen).CurrentSkillID = row.SkillID;
        C(queen).CurrentSkillGradeID = row.SkillGradeID;
        C(queen).CurrentSkillType = row.SkillID == 12201 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        C(queen).CurrentSkillAngle = FP::Zero;
        C(queen).CurrentSkillDistance = FP::FromRaw(8 * kOne + kOne / 2);
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // The first step runs from -1 to 0, so a mark at 0 fires. Nothing but the skill script is
        // stepped: buffs, projectiles and sub-objects stand still until the test moves them.
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            skill.OnUpdate(m.f(), &row, C(queen), ms - 1, ms);
            if (C(queen).CurrentSkillID == 0) return ms;
        }
        // No test expects -1, so a skill still running after 1000 ms fails wherever the exit time
        // is compared.
        return -1;
    }
    // One tick of the projectiles and the sub-objects.
    void Tick() {
        // Projectiles go first and the sub-objects are gathered afterwards, so an area laid in
        // this tick also gets its first update in this tick.
        for (const EntityRef e : All<Sim::Projectile>()) {
            Sim::Projectile* p = m.f().TryGet<Sim::Projectile>(e);
            auto* t = m.f().TryGet<lockstep::Transform2D>(e);
            // An earlier update in the same loop may have removed this entity, so both components
            // are checked before use.
            if (p && t) Sim::Projectiles::Get(p->Type).OnUpdate(m.f(), e, *p, *t);
        }
        for (const EntityRef e : All<Sim::SubObject>()) {
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            auto* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (s && t) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        m.f().CommitDestroys();
        m.f().SetNumber(m.f().Number() + 1);
    }
};

// ---- the passive ----

TEST_F(SnowQueenMatch, OnlyAnAttackOfHerPilotSkillsWhileThePassiveIsHeldAddsTheFrost) {
    const EntityRef enemy = Spawn(V(0, 3), 2);
    // The frost needs an attack, a pilot skill type and a held passive whose value names an
    // existing event row. Each case that expects no frost breaks one of these conditions.
    struct Case {
        const char* Name;
        Sim::SkillEventType Event;
        Sim::SkillType Skill;
        bool Passive;
        std::int32_t Named;
        int Frost;
    };
    const Case cases[] = {
        {"skill 1 attack", Sim::SkillEventType::Attack, Sim::SkillType::PilotSkill1, true, kFrostEvent, 1},
        {"skill 2 attack", Sim::SkillEventType::Attack, Sim::SkillType::PilotSkill2, true, kFrostEvent, 1},
        {"without the passive", Sim::SkillEventType::Attack, Sim::SkillType::PilotSkill1, false, kFrostEvent, 0},
        {"a heal", Sim::SkillEventType::Heal, Sim::SkillType::PilotSkill1, true, kFrostEvent, 0},
        {"a robot skill", Sim::SkillEventType::Attack, Sim::SkillType::RobotSkill1, true, kFrostEvent, 0},
        {"the passive's own actions", Sim::SkillEventType::Attack, Sim::SkillType::Unknown, true, kFrostEvent, 0},
        {"a Value naming no row", Sim::SkillEventType::Attack, Sim::SkillType::PilotSkill1, true, 999, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        m.f().ResolveList(C(queen).Buffs()).Clear();
        gApplied.clear();
        // The event id goes into the buff as a whole number, FP(1220002), unlike the recorded
        // actions, which carry it as a raw value.
        if (k.Passive) Sim::AddBuff(m.f(), C(queen), BT::SnowQueenPassive, queen, NullableFP(), FP(k.Named), 12200, 0, 0);
        Sim::SkillAction action;
        action.EventType = k.Event;
        action.SkillType = k.Skill;
        FP value = FP(50);
        Sim::Pilots::Get(Sim::PilotType::SnowQueen).OnSkillAffected(m.f(), C(queen), *m.f().Get<Sim::Player>(queen), enemy, action, value);
        EXPECT_EQ(Count(enemy, kFrostEvent), k.Frost);
        // The frost is applied as an action of its own, so the attack's value of 50 must come
        // through unchanged.
        EXPECT_EQ(value, FP(50));
        // The passive buff carries SkillType Unknown, so the frost's own actions do not feed back.
        if (k.Frost == 1) {
            ASSERT_EQ(gApplied.size(), 1u);
        }
    }
}

// ---- skill 1 and its buff ----

TEST_F(SnowQueenMatch, TheAuraChargesAtOnceThenPulsesAndChargesEvery500MsOnEnemiesOnly) {
    // The first enemy is within reach and the second is beyond it. The mate is within reach too,
    // so it can be spared only because of its team.
    const EntityRef enemy = Spawn(V(2, 0), 2), far = Spawn(V(6, 0), 2), mate = Spawn(V(-2, 0), 1);
    m.f().Add(queen, Sim::Sight{});
    Sim::CharacterBuff* buff = Sim::AddBuff(m.f(), C(queen), BT::SnowQueenSkill1, queen, NullableFP(FP(10)), FP(kPulseEvent), 12201, 0, 0);
    ASSERT_NE(buff, nullptr);
    const Sim::Buff& behaviour = *Sim::Buff::Get(12299);
    // The update works on the list element itself, but the lambda returns a copy. The variable b
    // is thus a snapshot and has to be taken again after further steps.
    auto Step = [&] {
        behaviour.OnUpdate(m.f(), m.f().ResolveList(C(queen).Buffs())[0], C(queen));
        return m.f().ResolveList(C(queen).Buffs())[0];
    };
    Sim::CharacterBuff b = Step();
    // The first step charges and leaves the clock at 0.
    EXPECT_EQ(b.SubValue, 1);
    EXPECT_EQ(b.SubTime, FP::Zero);
    EXPECT_EQ(m.f().Get<Sim::Sight>(queen)->ForceVisibleTime, Sim::Consts::ForceVisibleTime);
    EXPECT_EQ(EffectTypes(), (std::vector<std::int32_t>{313}));
    // 15 ticks are 499.9 ms: the pulse comes on the 16th.
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_EQ(Count(enemy, kPulseEvent), 0);
    b = Step();
    EXPECT_EQ(b.FPSubValue, FP(1));
    EXPECT_EQ(Count(enemy, kPulseEvent), 1);
    EXPECT_EQ(Count(far, kPulseEvent) + Count(mate, kPulseEvent) + Count(queen, kPulseEvent), 0);
    // Charge, pulse (315), charge, pulse (316), charge, pulse (316).
    for (int i = 0; i < 200 && EffectTypes().size() < 12; ++i) Step();
    EXPECT_EQ(EffectTypes(), (std::vector<std::int32_t>{313, 314, 320, 313, 315, 320, 313, 316, 320, 313, 316, 320}));
    EXPECT_EQ(Count(enemy, kPulseEvent), 4);
}

// A pulse that cannot be built must not hold up the aura: the counters go on as if it had hit, and
// just the actions are absent.
TEST_F(SnowQueenMatch, APulseWithoutItsSkillOrEventRowIsSkippedAndTheTimeLineGoesOn) {
    const EntityRef enemy = Spawn(V(2, 0), 2);
    struct Case {
        const char* Name;
        std::int32_t Event;
        bool SkillRow;
    };
    const Case cases[] = {{"no Skill row of 12201", kPulseEvent, false}, {"no pulse event row", 999, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        InstallSkills(k.SkillRow ? std::vector<SkillTableRow>{aura, ice} : std::vector<SkillTableRow>{ice});
        m.f().ResolveList(C(queen).Buffs()).Clear();
        gApplied.clear();
        Sim::AddBuff(m.f(), C(queen), BT::SnowQueenSkill1, queen, NullableFP(FP(10)), FP(k.Event), 12201, 0, 0);
        // These 33 steps hold the charge of the first step, a pulse 16 steps later and a second
        // charge 16 steps after that, hence a SubValue of 2 and an FPSubValue of 1.
        for (int i = 0; i < 1 + 16 * 2; ++i) Sim::Buff::Get(12299)->OnUpdate(m.f(), m.f().ResolveList(C(queen).Buffs())[0], C(queen));
        const Sim::CharacterBuff& b = m.f().ResolveList(C(queen).Buffs())[0];
        EXPECT_EQ(b.SubValue, 2);
        EXPECT_EQ(b.FPSubValue, FP(1));
        EXPECT_EQ(Count(enemy, kPulseEvent), 0);
    }
}

TEST_F(SnowQueenMatch, TheAuraSkillBuffsHerAtZeroEndsAt200AndCoolsDownFromTheEnd) {
    Sim::Player& p = *m.f().Get<Sim::Player>(queen);
    p.PilotSkill1.CooldownTime = FP(8);
    // Starting at one half makes the reset visible: the expected end value of 1 cannot be left
    // over from before, and it is not the 8 of CooldownTime either.
    p.PilotSkill1.Cooldown = FP::_0_5;
    EXPECT_EQ(Play(aura), 200);
    // Play does not step buffs, so this one action on the queen comes from the skill itself and is
    // not a pulse of the aura.
    EXPECT_EQ(Count(queen, kPulseEvent), 1);
    EXPECT_EQ(EffectTypes(), (std::vector<std::int32_t>{312}));
    EXPECT_EQ(m.f().Get<Sim::Player>(queen)->PilotSkill1.Cooldown, FP::One);
}

// ---- skill 2: the shot and its areas ----

TEST_F(SnowQueenMatch, AFullFlightLaysFourAreas3Point4997ApartTheFirstHalfAUnitBehind) {
    EXPECT_EQ(Play(ice), 400);
    // Play leaves the new shot where it was created, so the loop below sees its flight from the
    // start.
    const std::vector<EntityRef> shots = All<Sim::Projectile>();
    ASSERT_EQ(shots.size(), 1u);
    const Sim::SnowQueenProjectile& snow = *m.f().Get<Sim::SnowQueenProjectile>(shots[0]);
    EXPECT_EQ(snow.Actions[0].EventType, static_cast<Sim::SkillEventType>(103));
    EXPECT_EQ(snow.Time, -m.f().DeltaTime());
    std::vector<FP> layingY;  // where the shot was when each area was laid
    // The limit of 60 ticks is about 2 s, or some 20 units at the shot's speed of 10. It keeps a
    // shot that never ends from hanging the test.
    for (int tick = 0; tick < 60 && !All<Sim::Projectile>().empty(); ++tick) {
        const std::size_t before = All<Sim::SubObject>().size();
        // Read before the tick because the tick moves the shot and may remove it. The first area
        // is measured from where the shot stood when that tick began.
        const FP y = m.f().Get<lockstep::Transform2D>(shots[0])->Position.Y;
        Tick();
        if (All<Sim::SubObject>().size() > before) layingY.push_back(y);
    }
    std::vector<FPVector2> areas;
    for (const EntityRef e : All<Sim::SubObject>()) areas.push_back(m.f().Get<lockstep::Transform2D>(e)->Position);
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[0].Y, layingY[0] - FP::_0_5);
    for (std::size_t i = 1; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].X, FP::Zero);
        // The spacing must match the constant exactly. A shot moving about a third of a unit per
        // tick would not land on such places by itself, so an area's place follows from the one
        // before it.
        EXPECT_EQ(areas[i].Y - areas[i - 1].Y, Queen::IceAreaHeight) << i;
    }
    const Sim::SubObject& area = *m.f().Get<Sim::SubObject>(All<Sim::SubObject>()[0]);
    const auto* collider = m.f().Get<lockstep::PhysicsCollider2D>(area.EntityRef);
    EXPECT_EQ(collider->Shape.Type, lockstep::ShapeType2D::Box);
    // Extents are half sizes: 2 by 1.75 (114688 / 65536) is a box 4 wide and 3.5 long. Laid about
    // 3.4997 apart, neighbouring areas meet without a gap.
    EXPECT_EQ(collider->Shape.Extents, (FPVector2{FP(2), FP::FromRaw(114688)}));
}

// Water stops the area from being created but does not stop the count, so the shot does not make
// up for it with an extra area at the end.
TEST_F(SnowQueenMatch, AnAreaOnWaterIsNotLaidButStillCounts) {
    // The queen at (0, 13): the third area (near y 21) would touch the water at (0, 20).
    m.f().Get<lockstep::Transform2D>(queen)->Position = V(0, 13);
    Play(ice);
    for (int tick = 0; tick < 60 && !All<Sim::Projectile>().empty(); ++tick) Tick();
    std::vector<FP> ys;
    for (const EntityRef e : All<Sim::SubObject>()) ys.push_back(m.f().Get<lockstep::Transform2D>(e)->Position.Y);
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_EQ(ys[1] - ys[0], Queen::IceAreaHeight);
    // The places used are the first, second and fourth, so the last gap is two heights wide.
    EXPECT_EQ(ys[2] - ys[1], Queen::IceAreaHeight * FP(2));
}

TEST_F(SnowQueenMatch, AHitFreezesAMarkedTargetBeforeTheDamageAndLaysAnAreaAhead) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        const EntityRef enemy = Spawn(V(0, 2), 2);
        // The mark is the passive's effect buff, held by the enemy for 3 s. It is added directly
        // because the recorder would not turn a frost action into a buff.
        if (marked) Sim::AddBuff(m.f(), C(enemy), BT::SnowQueenPassiveEffect, queen, NullableFP(FP(3)), FP::Zero, 12200, 0, 0);
        gApplied.clear();
        Play(ice);
        const EntityRef shot = All<Sim::Projectile>().back();
        Sim::Projectile& p = *m.f().Get<Sim::Projectile>(shot);
        const FPVector2 at = m.f().Get<lockstep::Transform2D>(shot)->Position;
        // The area from the marked round is still there in the second round, so the check compares
        // with this count and not with 1.
        const std::size_t before = All<Sim::SubObject>().size();
        // The hit is delivered by a direct call, so the result does not depend on flight or
        // collision.
        Sim::Projectiles::Get(p.Type).OnProcessSkillActions(m.f(), p, C(enemy));
        std::vector<Sim::SkillEventType> types;
        for (const Applied& a : gApplied) types.push_back(a.Type);
        if (marked) {
            // The order counts as well as the content: the freeze must be recorded ahead of the
            // attack.
            EXPECT_EQ(types, (std::vector<Sim::SkillEventType>{Sim::SkillEventType::FrozenActive, Sim::SkillEventType::Attack}));
        } else {
            EXPECT_EQ(types, (std::vector<Sim::SkillEventType>{Sim::SkillEventType::Attack}));
        }
        ASSERT_EQ(All<Sim::SubObject>().size(), before + 1);
        // The centre lies 1.75 ahead along +Y, which is half the box's length, so the near edge of
        // the area starts at the shot.
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(All<Sim::SubObject>().back())->Position, (at + FPVector2{FP::Zero, FP::FromRaw(114688)}));
        m.f().Destroy(shot);
        m.f().Destroy(enemy);
        m.f().CommitDestroys();
    }
}

// The area is created directly, without a shot, and its enter and exit callbacks are called by
// hand.
TEST_F(SnowQueenMatch, OnlyTheQueenGainsTheAreasSpeedWhileInsideAndKeepsItATenthAfterLeaving) {
    const EntityRef enemy = Spawn(V(1, 0), 2);
    Sim::SkillAction speed;
    speed.EventType = static_cast<Sim::SkillEventType>(103);
    speed.SkillID = 12202;
    const Sim::SkillAction actions[] = {speed};
    Sim::SubObject* made = Sim::SubObjects::Create(m.f(), queen, actions, Sim::SubObjectType::SnowQueen_IceArea, V(0, 0), FP::Zero, FP::Zero);
    ASSERT_NE(made, nullptr);
    // Keeps the entity reference, through which the component is looked up again for each
    // callback.
    const EntityRef area = made->EntityRef;
    // This area gets its list of entered entities here, before the first enter callback runs.
    made->TriggeredEntitiesPtr = m.f().AllocateList<EntityRef>(2);
    const Sim::SubObjects& kind = *Sim::SubObjects::Get(Sim::SubObjectType::SnowQueen_IceArea);
    auto Enter = [&](EntityRef who) {
        lockstep::TriggerInfo2D info;
        info.Entity = area;
        info.Other = who;
        kind.OnTriggerEnter2D(m.f(), info, *m.f().Get<Sim::SubObject>(area));
    };
    Enter(enemy);
    EXPECT_TRUE(gApplied.empty());
    Enter(queen);
    ASSERT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0].Target, queen);
    // The speed is given for 3 s, the full life of a new area.
    EXPECT_EQ(gApplied[0].Duration, NullableFP(FP(3)));
    // With her speed buff in place, the area stretches it to its remaining life each tick.
    Sim::AddBuff(m.f(), C(queen), BT::MoveSpeedUp, queen, NullableFP(FP(3)), FP::_0_5, 12202, 0, 0);
    Tick();
    Sim::CharacterBuff* buff = nullptr;
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(queen), BT::MoveSpeedUp, buff));
    EXPECT_EQ(buff->Time, NullableFP(FP(3)));  // stretched before the area's clock ticks
    Tick();
    // The second tick finds one tick less of life left in the area, so the buff's time follows the
    // area down instead of staying at 3 s.
    EXPECT_EQ(buff->Time, NullableFP(FP(3) - m.f().DeltaTime()));
    lockstep::TriggerInfo2D info;
    info.Entity = area;
    info.Other = queen;
    kind.OnTriggerExit2D(m.f(), info, *m.f().Get<Sim::SubObject>(area));
    // Leaving cuts the time to raw 6553, just under 0.1 s because 6553.6 is rounded down.
    EXPECT_EQ(buff->Time, NullableFP(FP::FromRaw(6553)));
    // Still one recorded action: staying and leaving changed the buff's time and applied nothing
    // new.
    EXPECT_EQ(gApplied.size(), 1u);
    // The area lives 3 s, then goes.
    for (int i = 0; i < 100 && m.f().Exists(area); ++i) Tick();
    EXPECT_FALSE(m.f().Exists(area));
}

}  // namespace

}  // namespace snow_queen_test
