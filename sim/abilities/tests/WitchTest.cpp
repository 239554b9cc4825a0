/*
 * Runs the Witch's curse, broom and potion on hand-built matches and checks hit points, buffs,
 * positions and exact update counts. One fixture opens a match with short skill, event, projectile
 * and buff tables, puts the Witch at the origin and advances the skill, projectile and sub-object
 * steps by hand, so a test can say on which update something happens. Collisions are handed to the
 * systems as trigger records. The last test instead lets four Witches cast at each other inside a
 * lockstep sync session, driven by a small system, and then checks that hits, slows and zones
 * really occurred. Tables sit in global slots, so installing a set replaces the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace witch_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using unittest::R;
using BT = Sim::CharacterBuffType;
using Witch = Sim::Pilots::Witch;

// Raw form of 1.0 with 16 fraction bits. Table values are written as integer multiples of it, so
// 4/5 becomes raw 52428 and the rounding stays visible.
constexpr std::int64_t kOne = 65536;
// Event rows are found by these ids. The curse's id also travels as a number in the ready buff's
// value, which is how the passive learns which row to apply.
constexpr std::int32_t kCurseEvent = 1140002, kBroomEvent = 1140101, kSplashEvent = 1140201, kSlowEvent = 1140202;

const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    unittest::ProjectilePrototype("CurveProjectile", "0.25", {"Sim.CurveProjectile"}),
    unittest::SubObjectPrototype("WitchSlowZone", "2.0"),
});

SkillEventTableRow Event(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration = 0) {
    return unittest::EventRow(id, type, value, duration);
}

// The grade id carries both keys: 114012 gives skill 11401 (divided by 10) and grade 2 (the
// remainder). A new row must keep to that pattern, or the id and the two fields disagree.
SkillTableRow Row(std::int32_t gradeId, std::vector<std::int32_t> events, std::int32_t projectile) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(4 * kOne);
    r.MarkerSize = R(kOne);
    r.DistanceMax = R(7 * kOne);
    r.ProjectileID = projectile;
    r.Event = std::move(events);
    return r;
}

using unittest::ProjectileRow;

// The curse (a slow, or a damage of 10 where a test asks), the broom's strike of 20 (projectile
// 11401 of size 0.8 for grade 1, 114012's projectile 11403 of size 2.5), the potion's splash of 60
// and its slow.
void InstallTables(std::int32_t curseType = 104, std::int64_t curseValue = -kOne / 10) {
    // Replaces the whole event table, so a test may call this again after the fixture has been
    // built to swap the curse row. The potion's slow of -3/10 truncates to raw -19660.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        Event(kCurseEvent, curseType, curseValue, kOne), Event(kBroomEvent, 1, 20 * kOne), Event(kSplashEvent, 1, 60 * kOne),
        Event(kSlowEvent, 104, -kOne * 3 / 10, 3 * kOne)});
    // The potion lists the splash before the slow. The two broom grades share one strike event and
    // differ in their projectile, which is what lets a grade change alter the reach and not the
    // damage.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Row(114011, {kBroomEvent}, 11401), Row(114012, {kBroomEvent}, 11403), Row(114021, {kSplashEvent, kSlowEvent}, 11402)});
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{
        ProjectileRow(11401, Sim::ProjectileType::WitchBroom, kOne * 4 / 5, 5 * kOne / 2, 10 * kOne, 1),
        ProjectileRow(11403, Sim::ProjectileType::WitchBroom, kOne * 5 / 2, 5 * kOne / 2, 10 * kOne, 1),
        ProjectileRow(11402, Sim::ProjectileType::WitchPotion, 2 * kOne, 0, 12 * kOne, 0)});
    std::vector<BuffTableRow> buffs;
    // One row for each buff type that these tests put on a unit or expect on one. A test that
    // brings in another buff needs its type added here.
    for (BT type : {BT::WitchPassiveReady, BT::MoveSpeedDown, BT::Cleanse}) {
        BuffTableRow b;
        b.Id = static_cast<std::int32_t>(type);
        b.KnockdownApply = true;
        buffs.push_back(b);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

// The constructor sets the body options before the first Spawn, because Spawn copies them for each
// unit, and installs prototypes and tables before the match opens.
struct WitchMatch : ::testing::Test, unittest::UnitMatch {
    WitchMatch() {
        body.Player = false;
        body.SetTeam = true;
        m.db.LoadJson(kPrototypes);
        InstallTables();
        Open({.Teams = true});
        witch = Spawn(V(0, 0), 1);
        // The body options ask for no Player component, so the Witch gets hers here. Targets stay
        // plain characters without one.
        Sim::Player p;
        p.EntityRef = witch;
        p.PlayerRef = Sim::kNoPlayerRef;
        p.PilotType = Sim::PilotType::Witch;
        p.PilotLevel = 1;
        m.f().Add(witch, p);
        // The slots are set through P(), after the component was added, so the writes land in the
        // frame's component and not in the local used to fill it.
        Sim::Set(m.f(), P().PilotSkill1, Sim::SkillType::PilotSkill1, 11401, 1, 1);
        Sim::Set(m.f(), P().PilotSkill2, Sim::SkillType::PilotSkill2, 11402, 1, 1);
    }
    EntityRef witch;
    Sim::ProjectileSystem projectiles;
    Sim::SubObjectSystem subObjects;

    // Takes a copy of the shared options and changes the type in that copy, so spawning one object
    // does not turn later units into objects.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::CharacterType type = Sim::CharacterType::Normal) {
        unittest::BodyOptions spec = body;
        spec.Type = type;
        return AddUnit(at, team, spec);
    }
    Sim::Player& P() { return *m.f().Get<Sim::Player>(witch); }
    std::int32_t Hp(EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }
    FPVector2 At(EntityRef e) { return m.f().Get<lockstep::Transform2D>(e)->Position; }
    // An empty time gives the buff no duration, so it does not depend on how many ticks a test
    // runs.
    void GiveCurse() { Sim::AddBuff(m.f(), C(witch), BT::WitchPassiveReady, witch, Sim::NullableFP(), FP(kCurseEvent), 11400, 1, 0); }
    // Returns null when the unit has no slow. The tests call it anew for each check, since buffs
    // are added and removed in between.
    Sim::CharacterBuff* Slow(EntityRef e) {
        Sim::CharacterBuff* b = nullptr;
        return Sim::TryGetBuff(m.f(), C(e), BT::MoveSpeedDown, b) ? b : nullptr;
    }
    // One simulation step in a fixed order. The skill goes first, so a projectile it throws
    // already gets its first update in the same tick; the broom's update count starts from that.
    // Destroys are committed last, so a test that looks after the tick no longer finds what ended
    // in it.
    void Tick() {
        m.f().SetNumber(m.f().Number() + 1);
        if (Sim::IsSkillPlaying(C(witch))) Sim::Update(m.f(), C(witch));
        projectiles.Update(m.f());
        subObjects.Update(m.f());
        m.f().CommitDestroys();
    }
    std::vector<EntityRef> All(Sim::SubObjectType type) {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type) out.push_back(e);
        });
        return out;
    }
    // Gives the last projectile of the type that the filter visits, and a default reference if
    // there is none. Callers check IsValid before using it.
    EntityRef Projectile(Sim::ProjectileType type) {
        EntityRef out;
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile* p) {
            if (p->Type == type) out = e;
        });
        return out;
    }
    // Tick runs no collision step, so a unit standing inside a zone is not noticed until the test
    // reports the entry through this.
    void Enter(EntityRef zone, EntityRef other) {
        lockstep::TriggerInfo2D info;
        info.Entity = zone;
        info.Other = other;
        subObjects.OnTriggerEnter2D(m.f(), info);
    }
};

// ---- the passive ----

TEST_F(WitchMatch, TheCurseFollowsEveryDamagingSkillHitOnANonObjectWhileReady) {
    // Each row changes one condition against the first two, which curse: the target's type, the
    // skill behind the damage, or the ready buff.
    struct Case {
        const char* Name;
        Sim::CharacterType Type;
        Sim::SkillType Skill;
        bool Ready;
        bool Cursed;
    };
    const Case cases[] = {
        {"a skill hit on a player", Sim::CharacterType::Normal, Sim::SkillType::PilotSkill1, true, true},
        {"a robot-skill hit", Sim::CharacterType::Normal, Sim::SkillType::RobotSkill2, true, true},
        {"a hit on an object", Sim::CharacterType::Object, Sim::SkillType::PilotSkill1, true, false},
        {"damage of no skill", Sim::CharacterType::Normal, Sim::SkillType::Unknown, true, false},
        {"without the ready buff", Sim::CharacterType::Normal, Sim::SkillType::PilotSkill1, false, false},
    };
    for (const Case& k : cases) {
        // Empties the Witch's buffs so that the ready buff of one case cannot leak into the case
        // that must run without it.
        m.f().ResolveList(C(witch).Buffs()).Clear();
        if (k.Ready) GiveCurse();
        // A fresh target for each case, destroyed at the end of the loop, so a slow from an
        // earlier hit cannot be taken for a new one.
        const EntityRef target = Spawn(V(2, 0), 2, k.Type);
        Sim::OnDamaged(m.f(), C(target), witch, 50, k.Skill);
        EXPECT_EQ(Slow(target) != nullptr, k.Cursed) << k.Name;
        m.f().Destroy(target);
        m.f().CommitDestroys();
    }
}

TEST_F(WitchMatch, ADamagingCurseRowNeverCursesAgain) {
    // Type 1 is an attack, so the curse now deals damage through the same path that triggers it.
    // That makes a loop possible, which the default slow could not show.
    InstallTables(1, 10 * kOne);
    GiveCurse();
    const EntityRef target = Spawn(V(2, 0), 2);
    Sim::OnDamaged(m.f(), C(target), witch, 50, Sim::SkillType::PilotSkill1);
    // The hit and its curse once: the curse's own damage passes the hook without cursing.
    EXPECT_EQ(Hp(target), 1000 - 50 - 10);
    // FPSubValue reads zero once the hit is over, and the next hit curses again: two hits of 50 +
    // 10 leave 880. A mark that stayed set would leave 890.
    EXPECT_EQ(m.f().ResolveList(C(witch).Buffs())[0].FPSubValue, FP::Zero);
    Sim::OnDamaged(m.f(), C(target), witch, 50, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(Hp(target), 1000 - 2 * 60);
}

TEST_F(WitchMatch, AReadyBuffNamingNoEventRowCursesNobody) {
    // No event row has id 999. The hit itself must still count, 1000 - 50 = 950, while the curse
    // step does nothing.
    Sim::AddBuff(m.f(), C(witch), BT::WitchPassiveReady, witch, Sim::NullableFP(), FP(999), 11400, 1, 0);
    const EntityRef target = Spawn(V(2, 0), 2);
    Sim::OnDamaged(m.f(), C(target), witch, 50, Sim::SkillType::PilotSkill1);
    EXPECT_EQ(Hp(target), 950);
    EXPECT_EQ(Slow(target), nullptr);
}

// ---- skill 1: the broom ----

TEST_F(WitchMatch, TheBroomFliesThenHoversAndStrikesEveryTenthUpdate) {
    // Angle 0 flies along +y. The first Tick both throws the broom and moves it once, which is why
    // the hover point below lies 19 steps further on and not 20.
    Sim::EnterSkill(m.f(), C(witch), P().PilotSkill1, FP::Zero, FP(7));
    Tick();
    const EntityRef broom = Projectile(Sim::ProjectileType::WitchBroom);
    ASSERT_TRUE(broom.IsValid());
    // An enemy waits where the broom comes to hover: from 0.5 out at 10 a second while more than
    // raw 116590 is left of its 2.5 s less the 0.05 s of the offset (20 updates).
    const FPVector2 hover = At(broom) + m.f().Get<Sim::Projectile>(broom)->Velocity * m.f().DeltaTime() * FP(19);
    const EntityRef enemy = Spawn(hover, 2);
    std::vector<std::int32_t> strikes;
    std::int32_t update = 1;  // the update of the throw's tick
    // The bound of 200 ends the test with a failed count if the broom never goes away.
    while (m.f().Exists(broom) && update < 200) {
        // Hit points are read before the tick and compared after it, so each strike is logged
        // under the update that dealt it. Six strikes of 20 take 120 of 1000, so the enemy lives
        // through them all.
        const std::int32_t before = Hp(enemy);
        Tick();
        ++update;
        if (Hp(enemy) < before) strikes.push_back(update);
        // Update 21 is the first without movement and also the first strike. Small rounding
        // differences between 19 single steps and one multiplication are allowed for by 32 raw,
        // about 0.0005 units.
        if (update == 21) {
            EXPECT_NEAR(At(broom).Y.RawValue, hover.Y.RawValue, 32);
        }
    }
    // 2.45 s (raw 160564) runs out on the 74th update; the strikes of the hover reach the enemy
    // (1.3 around).
    EXPECT_EQ(update, 74);
    // The first strike falls on the first hover update and the rest follow 10 apart. The next
    // would be 81, past the end at 74: 73 x 2184 = 159432 is still below 160564, and one more step
    // is not.
    EXPECT_EQ(strikes, (std::vector<std::int32_t>{21, 31, 41, 51, 61, 71}));
}

TEST_F(WitchMatch, TheStrikeReachFollowsTheCurrentSkill1RowAndAWallStopsTheBroom) {
    // The reaches lie 0.5 above the sizes in rows 11401 (0.8) and 11403 (2.5), so an enemy at 2.0
    // tells the two grades apart.
    const EntityRef enemy = Spawn(V(2, 0), 2);  // 2.0 from the broom: beyond 1.3, within 3.0
    const SkillTableRow* row = (*Tables::Skill()).GetBySkillGradeID(114011);
    Sim::Character& c = C(witch);
    // The broom is created directly and not by entering the skill, so the fields that say which
    // skill is in use are filled in by hand before its actions are built.
    c.CurrentSkillID = 11401;
    c.CurrentSkillLevel = 1;
    c.CurrentSkillType = Sim::SkillType::PilotSkill1;
    std::vector<Sim::SkillAction> actions = Sim::GetSkillActions(c, P().PilotSkill1, 0);
    Sim::Projectile* broom = Sim::Projectiles::Create(m.f(), witch, *(*Tables::Projectile())[11401], actions, FP::Zero, FP(7), FP::Zero, {});
    ASSERT_NE(broom, nullptr);
    ASSERT_NE(row, nullptr);
    const EntityRef e = broom->EntityRef;
    // A static trigger record stands in for the wall. Without it the broom would fly on and the
    // distance to the enemy would change with every tick.
    lockstep::TriggerInfo2D wall;
    wall.Entity = e;
    wall.IsStatic = true;
    wall.StaticLayer = 11;
    projectiles.OnTriggerEnter2D(m.f(), wall);
    Tick();
    EXPECT_EQ(At(e), V(0, 0));  // stopped: it hovers where it met the wall
    // The first hover update strikes with the reach of grade 1, which falls short of the enemy.
    EXPECT_EQ(Hp(enemy), 1000);
    // Raises the slot to grade 2 while the broom is already out. The broom was created from row
    // 11401, so a hit after this shows that the strike reads the slot's present row.
    Sim::Set(m.f(), P().PilotSkill1, Sim::SkillType::PilotSkill1, 11401, 2, 1);
    // Ten ticks hold exactly one strike, hence a loss of 20 and not 40.
    for (int t = 0; t < 10; ++t) Tick();
    EXPECT_EQ(Hp(enemy), 980);
}

// ---- skill 2: the potion and the slowing zone ----

TEST_F(WitchMatch, ThePotionSplashesTheAttackAndLeavesTheSlowInTheZone) {
    // With the landing point near (0, 5.6) and a splash size of 2, the first two are about 0.6 and
    // 1.1 away and get hit, while the third is 3.4 away and does not.
    const EntityRef near = Spawn(V(0, 5), 2), beside = Spawn(V(1, 6), 2), far = Spawn(V(0, 9), 2);
    Sim::EnterSkill(m.f(), C(witch), P().PilotSkill2, FP::Zero, FP(5));
    // Stops on the tick that makes the zone, before any later update could change it; 60 ticks is
    // just an upper bound.
    for (int t = 0; t < 60 && All(Sim::SubObjectType::WitchSlowZone).empty(); ++t) Tick();
    const std::vector<EntityRef> zones = All(Sim::SubObjectType::WitchSlowZone);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(Hp(near), 940);
    EXPECT_EQ(Hp(beside), 940);
    EXPECT_EQ(Hp(far), 1000);
    const Sim::SubObject& zone = *m.f().Get<Sim::SubObject>(zones[0]);
    // The zone receives the slow alone, in its first action, with the second left empty. If the
    // splash were passed on too, standing in the zone would hurt again.
    EXPECT_EQ(static_cast<std::int32_t>(zone.Actions[0].EventType), 104);
    EXPECT_EQ(static_cast<std::int32_t>(zone.Actions[1].EventType), 0);
    EXPECT_EQ(m.f().Get<lockstep::PhysicsCollider2D>(zones[0])->Shape.Radius, FP(2));
    // The curve flies whole steps: 4.5 at 12 a second is 11.25 ticks, so 12 steps (to 5.3) and the
    // run-out 0.0249 s (raw 1632) beyond: the zone sits at the landing point, about 5.6.
    EXPECT_NEAR(At(zones[0]).Y.RawValue, 5 * kOne + 39168, 64);
    EXPECT_EQ(At(zones[0]).X, FP::Zero);
}

TEST_F(WitchMatch, TheZoneSlowsWhoIsInsideUntilItLeavesAndEndsOnIts106thUpdate) {
    // The zone is tested without a potion, so its one action is written out: event type 104 with
    // raw -19660, the same slow as in the table.
    Sim::SkillAction slow;
    slow.EventType = static_cast<Sim::SkillEventType>(104);
    slow.SkillID = 11402;
    slow.SkillType = Sim::SkillType::PilotSkill2;
    slow.Value = -FP::FromRaw(19660);
    Sim::SubObject* created = Sim::SubObjects::Create(m.f(), witch, std::span<const Sim::SkillAction>(&slow, 1),
                                                      Sim::SubObjectType::WitchSlowZone, V(0, 5), FP(2), FP::Zero);
    ASSERT_NE(created, nullptr);
    // The zone also needs its list for the entities that entered, which this test allocates
    // because it made the zone itself.
    created->SetTriggeredEntities(m.f().AllocateList<EntityRef>(8));
    const EntityRef zone = created->EntityRef;
    const EntityRef stays = Spawn(V(0, 5), 2), leaves = Spawn(V(1, 5), 2), cleansed = Spawn(V(-1, 5), 2), friendly = Spawn(V(0, 4), 1);
    // Spends the zone's first update before anyone enters. That is why the slow is one DeltaTime
    // shorter than the full lifetime and why the count below starts at 1.
    Tick();
    for (EntityRef e : {stays, leaves, cleansed, friendly}) Enter(zone, e);
    // The slow lasts what is left of the zone.
    ASSERT_NE(Slow(stays), nullptr);
    EXPECT_EQ(Slow(stays)->Time, Sim::NullableFP(Witch::SlowZoneLifeTime - m.f().DeltaTime()));
    EXPECT_EQ(Slow(friendly), nullptr);
    // Leaving takes the slow off at once, without waiting for an update.
    subObjects.OnTriggerExit2D(m.f(), zone, leaves);
    EXPECT_EQ(Slow(leaves), nullptr);
    // A holder of Cleanse whose slow was taken off is not slowed again; one without it is.
    Sim::RemoveBuff(m.f(), C(cleansed), BT::MoveSpeedDown);
    Sim::AddBuff(m.f(), C(cleansed), BT::Cleanse, cleansed, Sim::NullableFP(FP(10)), FP::Zero, 30002, 1, 0);
    // Removes the slow from a unit still inside. It is back by the second update, so the zone
    // renews slows in its update and not just on entry.
    Sim::RemoveBuff(m.f(), C(stays), BT::MoveSpeedDown);
    std::int32_t updates = 1;
    while (m.f().Exists(zone) && updates < 200) {
        Tick();
        ++updates;
        if (updates == 2) {
            EXPECT_NE(Slow(stays), nullptr);
            EXPECT_EQ(Slow(cleansed), nullptr);
        }
    }
    // 105 x 2184 = 229320 < 229355: the 106th update takes it below 0.
    EXPECT_EQ(updates, 106);
    EXPECT_EQ(Slow(stays), nullptr);  // taken off as the zone ends
}

// ---- four Witches under the sync test ----

using unittest::Triggers;

// Starts casts and updates skills for all players. It keeps no state of its own: every choice
// comes from the frame's number, players and positions, so running the same frame again gives the
// same casts, which a sync test depends on.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The players are collected first, so no skill starts or changes the frame while the
        // filter is still being walked.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (std::size_t i = 0; i < players.size(); ++i) {
            const EntityRef e = players[i];
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            if (!c || !p || c->IsDead) continue;
            // Spreads the casts: player i may start when the frame number modulo 24 is 6 x i, so
            // frames 0, 6, 12 and 18 belong to players 0 to 3. A player still in a skill misses
            // that turn.
            if (!Sim::IsSkillPlaying(*c) && f.Number() % 24 == static_cast<std::int32_t>(i) * 6) {
                // The slot alternates by round and player. Player 1 at frame 30 has 30 / 24 + 1 =
                // 2, even, and uses skill 1; at frame 54 the sum is 3 and skill 2 follows.
                Sim::CharacterSkill& slot = (f.Number() / 24 + i) % 2 == 0 ? p->PilotSkill1 : p->PilotSkill2;
                const FPVector2 from = f.Get<lockstep::Transform2D>(e)->Position;
                // The target is the next player in the list, and the last one aims at the first.
                const FPVector2 to = f.Get<lockstep::Transform2D>(players[(i + 1) % players.size()])->Position;
                Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to - from), FPVector2::Distance(from, to));
            }
            // The character is fetched again after the cast instead of trusting the earlier
            // pointer, and its skill is updated in the same frame it started.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
        }
    }
};

void AddWitch(Sim::Frame& f, FPVector2 at, std::int32_t team) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    // The buff list has to exist before the component is added, since the ready buff goes into it
    // at the end of this function.
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    Sim::Health h;
    // Far more than the strikes of 20 and 60 can take off in 240 ticks, so nobody dies and all
    // four keep casting.
    h.Base = h.Max = h.Current = 100000;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Witch;
    p.PilotLevel = 1;
    f.Add(e, p);
    // Reads the stored component back: the slots must be set in the frame, and changing the local
    // p after Add would not do that.
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11401, 1, 1);
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11402, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::WitchPassiveReady, e, Sim::NullableFP(), FP(kCurseEvent), 11400, 1, 0);
}

TEST(WitchSync, FourWitchesCastingAtEachOtherPassTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // The same order as in the fixture's Tick: skills first, then projectiles, then sub-objects.
    // Here the triggers get a system of their own, placed between the casts and the projectiles.
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        // The corners are added going round the square, so each Witch is 6 from the next, within
        // the skill rows' maximum distance of 7. Four different teams make every target an enemy.
        AddWitch(f, V(-3, -3), 1);
        AddWitch(f, V(3, -3), 2);
        AddWitch(f, V(3, 3), 3);
        AddWitch(f, V(-3, 3), 4);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks), 4);
    lockstep::LocalSession& session = synced.session;
    // 240 ticks are ten rounds of 24 frames. The inputs stay empty because the casts come from the
    // system, not from the players.
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 4; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    // A match in which nothing happened would pass the sync check as well, so these counts prove
    // that hits and slows took place. hurt counts characters, slowed counts buffs.
    std::int32_t hurt = 0, slowed = 0;
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef, Sim::Character* c, Sim::Health* h) {
        hurt += h->Current < h->Max ? 1 : 0;
        for (const Sim::CharacterBuff& b : f.ResolveList(c->Buffs())) slowed += b.Type == BT::MoveSpeedDown;
    });
    EXPECT_GE(hurt, 3);
    EXPECT_GE(slowed, 1);
    EXPECT_GT(f.Global()->IncrementSubObjectId, 0);  // zones were made
    // The table slots outlive the test, so they are emptied for whatever runs next.
    Tables::Clear();
}

}  // namespace

}  // namespace witch_test
