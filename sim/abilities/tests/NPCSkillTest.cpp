/*
 * Plays the NPC skills tick by tick and checks at which millisecond projectiles, sub-objects, hits
 * and the exit come. Enter starts a skill on the NPC, and Tick advances that one character and
 * returns the time reached. Action services are replaced by stubs that build one attack and count
 * hits per target in a shared map. Since ticks rarely fall exactly on a mark, TickMs turns each
 * mark into the tick time to expect. Tables and services are global, so the fixture sets them up
 * for each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/abilities/Abilities.h"
#include "sim/abilities/NPCs.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace npc_skill_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// The projectile, the range marker and the falling gear are created from these prototypes, so they
// are loaded before any skill runs.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/CircularFillingRange|EntityPrototype", "components": [{"type": "Transform2D"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/NPCDropDownGear|EntityPrototype", "components": [{"type": "Transform2D"}]})",
});
constexpr std::int32_t kShotRow = 7, kShieldRow = 8, kEventRow = 900;

// Every action applied, by target.
std::map<std::int32_t, int>& Hits() {
    // The stub services are lambdas without captures, so they reach the counts through this
    // function. Reading a target that was not hit adds it with 0, which lets the tests check for
    // zero directly.
    static std::map<std::int32_t, int> hits;
    return hits;
}

// The grade id is derived from the skill id, for example 90101 gives 901011. Each row has the same
// single event, so the stub can answer for any skill.
SkillTableRow Row(std::int32_t skillId, std::int32_t projectile = 0, FP distanceMin = FP(4)) {
    SkillTableRow r;
    r.SkillID = skillId;
    r.Grade = 1;
    r.SkillGradeID = skillId * 10 + 1;
    r.ProjectileID = projectile;
    r.DistanceMin.RawFP = distanceMin.RawValue;
    r.Event = {kEventRow};
    return r;
}

// An NPC (team 0) at the origin facing up, an enemy in front of it at (0, 1.5), a second NPC
// (its team) beside it and an enemy far away.
struct NPCSkills : ::testing::Test {
    // Behaviours are registered once for the suite, before the first fixture is built.
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    NPCSkills() {
        m.db.LoadJson(kPrototypes);
        ProjectileTableRow shot;
        shot.ID = kShotRow;
        shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::Straight);
        shot.MoveSpeed.RawFP = 12 * 65536;
        shot.LifeTime.RawFP = 65536;
        // Copies the straight shot's speed of 12 and life of 1 s; only the id and type differ.
        ProjectileTableRow shield = shot;
        shield.ID = kShieldRow;
        shield.Type = static_cast<std::int32_t>(Sim::ProjectileType::NPCShield);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot, shield});
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
            Row(90101), Row(90102, kShieldRow), Row(90201, kShotRow), Row(90202), Row(90301, kShotRow), Row(90302), Row(90303, 0, FP(3))});
        SkillEventTableRow event;
        event.EventID = kEventRow;
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{event});
        Sim::SkillActionServices services;
        // Ignores the event row and writes one attack into the first slot; the returned 1 is the
        // number of actions filled in.
        services.GetSkillActions = [](Sim::Frame&, const Sim::Character&, const ::SkillEventTableRow&, std::int32_t skillId, std::int32_t,
                                      Sim::SkillType, std::span<Sim::SkillAction> out) {
            out[0] = Sim::SkillAction{};
            out[0].SkillID = skillId;
            out[0].EventType = Sim::SkillEventType::Attack;
            return 1;
        };
        // Counts one hit per call, however many actions the call brings.
        services.ProcessSkillActions = [](Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction>) {
            ++Hits()[target.EntityRef.Index];
        };
        Sim::SetSkillActionServices(services);
        // The map is static and outlives a test, so counts from the one before must go.
        Hits().clear();
        m.frame->InitializeSystems();
        m.f().SetVerified(true);
        npc = Character(FPVector2{}, 0);
        Sim::NPC n;
        n.EntityRef = npc;
        n.Level = 1;
        m.f().Add(npc, n);
        enemy = Character(FPVector2(FP(0), FP::FromRaw(98304)), 1);
        ally = Character(FPVector2(FP(1), FP(0)), 0);
        farEnemy = Character(FPVector2(FP(15), FP(15)), 1);
        crate = Character(FPVector2(FP(-1), FP(0)), 0);
        // Makes the crate an object, though still on the NPC's team; the 90303 case expects it to
        // be hit while the ally beside the NPC is spared.
        C(crate).Type = Sim::CharacterType::Object;
    }
    // Undoes the process-wide state, so tables and stubs do not reach the next test.
    ~NPCSkills() override {
        Tables::Clear();
        Sim::ResetSkillActionServices();
    }
    combattest::Match m;
    EntityRef npc, enemy, ally, farEnemy, crate;

    EntityRef Character(FPVector2 at, std::int16_t team) {
        const EntityRef e = m.Body(at);
        Sim::Character c;
        c.EntityRef = e;
        c.Team = team;
        // The component holds just references to these lists, so they are allocated for each
        // character before it is added.
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(8);
        c.FireAffectedEntitiesPtr = m.f().AllocateList<EntityRef>(8);
        m.f().Add(e, c);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    void Enter(std::int32_t skillId, FP distance) {
        Sim::CharacterSkill slot;
        slot.ID = skillId;
        slot.Grade = 1;
        slot.Level = 1;
        slot.Type = Sim::SkillType::NPCAttack;
        Sim::EnterSkill(m.f(), C(npc), slot, FP::Zero, distance);
    }
    // One tick of the skill with the frame number n; the time line's current millisecond.
    std::int32_t Tick(std::int32_t n) {
        // The frame number matters to the rush, which hits on numbers divisible by three.
        m.f().SetNumber(n);
        // Read before the update, because the update may end the skill and with it the skill time.
        const std::int32_t current = Sim::Utilities::ToMilliseconds(C(npc).CurrentSkillTime + m.f().DeltaTime());
        Sim::Update(m.f(), C(npc));
        // Destroyed entities leave now, so the next tick's counts start without them.
        m.f().CommitDestroys();
        return current;
    }
};

// The first time-line millisecond at or after the mark that a tick reaches.
std::int32_t TickMs(std::int32_t mark) {
    // Uses the same step and conversion as Tick, so both round alike. Mark 999 is first reached at
    // k = 30 (raw 65520), as k = 29 is raw 63336, about 966 ms.
    const FP dt = FP::FromRaw(2184);
    for (std::int32_t k = 0;; ++k)
        if (Sim::Utilities::ToMilliseconds(dt * FP(k)) >= mark) return Sim::Utilities::ToMilliseconds(dt * FP(k));
}

TEST_F(NPCSkills, EachSkillActsAtItsMarks) {
    struct Case {
        std::int32_t Skill;
        std::vector<std::int32_t> ProjectileAt;  // marks where a projectile leaves
        std::vector<std::int32_t> SubObjectsAt;  // one entry per sub-object placed
        int EnemyHits;                           // on the enemy in front, at most once per rush
        int ObjectHits;                          // on an object of the NPC's own team beside it
        std::int32_t ExitAt;
    };
    // 90202 lists 500 twice because two sub-objects appear on the same tick. 90303 places its one
    // at 0, the first tick after Enter.
    const Case cases[] = {
        {90101, {}, {}, 1, 0, 1900},
        {90201, {600}, {}, 0, 0, 700},
        {90202, {}, {500, 500}, 0, 0, 999},
        {90301, {600}, {}, 0, 0, 900},
        {90302, {}, {}, 1, 0, 2199},
        {90303, {}, {0}, 1, 1, 1399},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Skill);
        Hits().clear();
        // Puts the NPC back at the origin, so the enemy is again 1.5 units ahead of it.
        m.f().Get<lockstep::Transform2D>(npc)->Position = FPVector2{};
        Enter(k.Skill, FP(4));
        std::vector<std::int32_t> projectiles, subObjects;
        std::int32_t exited = -1;
        // 100 ticks are about 3.3 s, more than the longest exit mark of 2199. If the skill does
        // not end, exited stays -1 and the last check fails.
        for (std::int32_t n = 0; n < 100 && exited < 0; ++n) {
            const int p0 = m.f().Count<Sim::Projectile>(), s0 = m.f().Count<Sim::SubObject>();
            const std::int32_t ms = Tick(n);
            // Adds one entry for each new entity, so two in one tick give the same time twice.
            for (int i = p0; i < m.f().Count<Sim::Projectile>(); ++i) projectiles.push_back(ms);
            for (int i = s0; i < m.f().Count<Sim::SubObject>(); ++i) subObjects.push_back(ms);
            if (C(npc).CurrentSkillID == 0) exited = ms;
            // Rushes move the NPC only through physics, which this match does not run.
        }
        std::vector<std::int32_t> want;
        for (std::int32_t mark : k.ProjectileAt) want.push_back(TickMs(mark));
        EXPECT_EQ(projectiles, want);
        want.clear();
        for (std::int32_t mark : k.SubObjectsAt) want.push_back(TickMs(mark));
        EXPECT_EQ(subObjects, want);
        EXPECT_EQ(Hits()[enemy.Index], k.EnemyHits);
        EXPECT_EQ(Hits()[crate.Index], k.ObjectHits);
        EXPECT_EQ(Hits()[ally.Index], 0);
        EXPECT_EQ(Hits()[npc.Index], 0);
        EXPECT_EQ(Hits()[farEnemy.Index], 0);
        EXPECT_EQ(exited, TickMs(k.ExitAt));
        // Clear the field for the next case.
        m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { m.f().Destroy(e); });
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject*) { m.f().Destroy(e); });
        // Without the commit, leftovers could still be counted at the start of the next case and
        // vanish during its first tick, hiding a new entity.
        m.f().CommitDestroys();
    }
}

// The enemy stays in reach for the whole rush, since the NPC does not really move here; a single
// hit therefore shows that a target is not struck twice.
TEST_F(NPCSkills, RushHitsOnTicksDivisibleByThreeOnlyOnceAndMovesAlongTheFacing) {
    Enter(90302, FP(4));
    std::vector<std::int32_t> hitTicks;
    FPVector2 velocity;
    for (std::int32_t n = 1; n < 80 && C(npc).CurrentSkillID != 0; ++n) {
        const int before = Hits()[enemy.Index];
        const std::int32_t ms = Tick(n);
        if (Hits()[enemy.Index] > before) hitTicks.push_back(n);
        // Samples the velocity inside the rush, a window of 499 ms that matches RushTimeSeconds.
        if (ms >= 800 && ms < 1299) velocity = C(npc).Velocity;
    }
    ASSERT_EQ(hitTicks.size(), 1u);
    EXPECT_EQ(hitTicks[0] % 3, 0);
    // 7.1993 / 0.49995 along the up vector.
    EXPECT_EQ(velocity.X, FP::Zero);
    // About 14.4 units per second, all of it on Y because the NPC faces up.
    EXPECT_EQ(velocity.Y, Sim::NPCs::BossNPC::RushDistanceMeter / Sim::NPCs::BossNPC::RushTimeSeconds);
}

TEST_F(NPCSkills, ShieldThrowEndsWithItsProjectileAndTheShieldComesBackAfterACancel) {
    // Drains the event queue, so each call returns just what was raised since the last drain, with
    // other event types dropped.
    auto extraEvents = [&] {
        std::vector<Sim::NPCExtraEvent> out;
        for (auto& event : m.f().TakeEvents())
            if (auto* x = dynamic_cast<Sim::EventNPCExtraEvent*>(event.get())) out.push_back(x->EventId);
        return out;
    };
    // Thrown at 699 ms; the skill plays on until the projectile is destroyed.
    Enter(90102, FP(4));
    // Throws away the events of entering the skill, so the next reading shows the throw alone.
    m.f().TakeEvents();
    std::int32_t n = 0;
    while (m.f().Count<Sim::Projectile>() == 0 && n < 40) Tick(n++);
    ASSERT_EQ(m.f().Count<Sim::Projectile>(), 1);
    EXPECT_EQ(extraEvents(), std::vector<Sim::NPCExtraEvent>{Sim::NPCExtraEvent::ShieldDestroy});
    // The throw comes on the tick for 699 ms; 30 more ticks add about a second and pass the lock's
    // release at 999 ms.
    for (int i = 0; i < 30; ++i) Tick(n++);
    EXPECT_EQ(C(npc).CurrentSkillID, 90102);
    EXPECT_FALSE(C(npc).CurrentSkillPositionLock);  // released at 999 ms
    EntityRef shield;
    m.f().FilterWithoutCulling<Sim::Projectile>().Each([&](EntityRef e, Sim::Projectile*) { shield = e; });
    Sim::Projectile& p = *m.f().Get<Sim::Projectile>(shield);
    // Tick updates the NPC's character and not the projectile, so the shield's end is brought
    // about by hand. That end is what finishes the skill and returns the shield.
    Sim::Projectiles::Get(Sim::ProjectileType::NPCShield)
        .EndWithCause(m.f(), p, *m.f().Get<lockstep::Transform2D>(shield), shield, EntityRef{}, Sim::DestroyCause::TimeOut);
    EXPECT_EQ(C(npc).CurrentSkillID, 0);
    EXPECT_EQ(extraEvents(), std::vector<Sim::NPCExtraEvent>{Sim::NPCExtraEvent::ShieldCreate});

    // A cancel before the throw still brings the shield back; a later shield end changes nothing.
    Enter(90102, FP(4));
    // One tick brings the skill to 0 ms, well before the throw.
    Tick(100);
    m.f().TakeEvents();
    Sim::ExitSkill(m.f(), C(npc), Sim::ExitSkillCause::OtherCancel);
    // Looks at the last event alone, so others raised by the exit do not matter.
    EXPECT_EQ(extraEvents().back(), Sim::NPCExtraEvent::ShieldCreate);
}

TEST_F(NPCSkills, ShieldThrowWithoutItsProjectileRowEndsAtTheThrow) {
    // Replaces the whole skill table; projectile 12345 is not in the projectile table. With
    // nothing in flight to wait for, the skill has to end on the throw's own tick.
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{Row(90102, 12345)});
    Enter(90102, FP(4));
    std::int32_t exited = -1;
    for (std::int32_t n = 0; n < 60 && exited < 0; ++n) {
        const std::int32_t ms = Tick(n);
        if (C(npc).CurrentSkillID == 0) exited = ms;
    }
    EXPECT_EQ(exited, TickMs(699));
}

TEST_F(NPCSkills, FallingGearLandsAfterItsTimeAndSparesItsTeamAndADeadSource) {
    struct Case {
        const char* Name;
        bool SourceDead;
        int EnemyHits;
    };
    // Both cases last equally long; the source's death takes away the hit, not the fall.
    for (const Case& k : {Case{"lands", false, 1}, Case{"source died", true, 0}}) {
        SCOPED_TRACE(k.Name);
        Hits().clear();
        C(npc).IsDead = k.SourceDead;
        Sim::SkillAction a;
        a.EventType = Sim::SkillEventType::Attack;
        Sim::SubObject* gear = Sim::SubObjects::Create(m.f(), npc, std::span<const Sim::SkillAction>(&a, 1), Sim::SubObjectType::NPCDropDownGear,
                                                      FPVector2(FP(0), FP(1)), FP::Zero, FP::Zero);
        ASSERT_NE(gear, nullptr);
        EXPECT_EQ(gear->LifeTime, Sim::NPCs::RobotPowerNPC::DropDownGearTime);
        // Sets the radius of the landing hit, before the first update. The gear falls at (0, 1),
        // half a unit from the enemy.
        gear->SubValue = Sim::NPCs::RobotPowerNPC::DropDownGearRangeMeter;
        const EntityRef e = gear->EntityRef;
        const Sim::SubObjects& behaviour = *Sim::SubObjects::Get(Sim::SubObjectType::NPCDropDownGear);
        // 0.8999 s (raw 58977) lasts 28 ticks of raw 2184 (27 leave raw 9).
        int ticks = 0;
        // Destruction is deferred, so the loop also stops on a pending destroy; the limit of 60
        // ends it if the gear never lands.
        while (m.f().Exists(e) && !m.f().IsDestroyPending(e) && ticks < 60) {
            behaviour.OnUpdate(m.f(), e, *m.f().Get<Sim::SubObject>(e), *m.f().Get<lockstep::Transform2D>(e));
            ++ticks;
        }
        // Carries out the pending destroy, without which the final Exists check could still find
        // the gear.
        m.f().CommitDestroys();
        EXPECT_EQ(ticks, 28);
        EXPECT_EQ(Hits()[enemy.Index], k.EnemyHits);
        EXPECT_EQ(Hits()[ally.Index], 0);
        EXPECT_EQ(Hits()[npc.Index], 0);
        EXPECT_FALSE(m.f().Exists(e));
    }
}

}  // namespace

}  // namespace npc_skill_test
