/*
 * Tests a chain bomb, a turret with its shots and the turret's endings, on a small map with one
 * wall and one pool of water. The fixture replaces the building and applying of skill actions with
 * recorders, so what would be dealt is read from a global list instead of from HP. Skills are
 * played through their update windows without advancing the frame, then sub-objects are ticked by
 * hand. Projectiles are created but not moved, which lets the turret tests count shots.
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
#include "sim/combat/MoveUtilities.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace dryad_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::NullableFP;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kBombEvent = 1240101, kShotEvent = 1240201;

// The fixture's wall at (5, 5) and water at (-10, 10).
const std::string kAssets = unittest::Prototypes({
    R"({"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 256})",
    R"({"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh", "vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]], "triangles": [[0, 1, 2], [0, 2, 3]]})",
    R"({"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 80, "navMeshes": ["Resources/DB/Map/Test_NavMesh"], "staticColliders": [{"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [5, 5], "Layer": 11}, {"Shape": {"Type": "Box", "Extents": [2, 2]}, "Position": [-10, 10], "Layer": 4, "IsTrigger": true}]})",
    unittest::ProjectilePrototype("Projectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Dryad_ChainBomb|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("Dryad_Turret", "0.5"),
});

// One recorded action: who would have received it and with which raw value.
struct Applied {
    EntityRef Target;
    std::int64_t Value;
};
// Global because Record is installed as a plain function and has no fixture to write to. Tests
// clear it before each measurement.
std::vector<Applied> gApplied;
// Stands in for applying actions: it notes one entry per action and leaves the target unchanged.
// Entries of type None are empty places in the span and are skipped.
void Record(Sim::Frame&, Sim::Character& target, EntityRef, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions)
        if (a.EventType != Sim::SkillEventType::None) gApplied.push_back({target.EntityRef, a.Value.RawValue});
}
// Stands in for building actions from a row. It writes a single attack and returns how many
// entries it filled, 0 if there is no room. The raw value is the event id, so a recorded entry
// tells which event it came from.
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

SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    // The same value is put in at every level, so the results do not depend on the skill level.
    for (auto& level : r.ValueLevel) level = {R(id)};
    r.BuffDuration = {R(0)};
    return r;
}

// Each test gets its own match with the Dryad on team 1 at the origin; other teams count as
// enemies.
struct DryadMatch : ::testing::Test, unittest::UnitMatch {
    DryadMatch() : UnitMatch(kAssets.c_str(), {}) {
        body.Dress = [](Sim::Player& p) { p.PilotLevel = 1; };
        rk::tables::TableSlot<SkillEventTable>::value =
            std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{Event(kBombEvent), Event(kShotEvent)});
        ProjectileTableRow shot;
        shot.ID = 12402;
        shot.Type = static_cast<std::int32_t>(Sim::ProjectileType::DryadTurret_Projectile);
        shot.Size = R(kOne / 4);
        shot.LifeTime = R(kOne);
        shot.MoveSpeed = R(10 * kOne);
        rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shot});
        bomb.SkillID = 12401;
        bomb.Grade = 1;
        bomb.SkillGradeID = 124011;
        bomb.MarkerSize = R(2 * kOne);
        bomb.Event = {kBombEvent};
        // The turret row starts as a copy, so it shares the bomb's grade and marker size; what
        // differs is overwritten below.
        turret = bomb;
        turret.SkillID = 12402;
        turret.SkillGradeID = 124021;
        turret.ProjectileID = 12402;
        turret.Event = {kShotEvent};
        Install({bomb, turret});
        gApplied.clear();
        // Both routes by which actions reach a target lead to Record: the skill action services
        // and the projectiles' own hook.
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        services.GetSkillActions = &Build;
        Sim::SetSkillActionServices(services);
        Sim::Projectiles::SetProcessSkillActionsHook(&Record);
        // The tables and services above are in place before the match opens, and units can be
        // spawned only after it has.
        Open();
        dryad = Spawn(V(0, 0), 1);
        Sim::Player& p = *m.f().Get<Sim::Player>(dryad);
        p.PilotSkill2.ID = 12402;
        p.PilotSkill2.Grade = 1;
        p.PilotSkill2.Level = 1;
        p.PilotSkill2.Type = Sim::SkillType::PilotSkill2;
    }
    // Replaces the whole table, so a test can take a row away by installing a list without it.
    static void Install(std::vector<SkillTableRow> rows) { rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows)); }

    EntityRef dryad;
    SkillTableRow bomb, turret;

    EntityRef Spawn(FPVector2 at, std::int32_t team, bool player = true) { return AddUnit(at, team, player); }
    template <typename T>
    std::vector<EntityRef> All() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<T>().Each([&](EntityRef e, T*) { out.push_back(e); });
        return out;
    }
    // Sets the character's current-skill fields directly instead of entering the skill, so neither
    // cooldown nor an earlier cast can interfere.
    void Play(const SkillTableRow& row, FP angle, FP distance) {
        C(dryad).CurrentSkillID = row.SkillID;
        C(dryad).CurrentSkillGradeID = row.SkillGradeID;
        C(dryad).CurrentSkillType = row.SkillID == 12401 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        C(dryad).CurrentSkillAngle = angle;
        C(dryad).CurrentSkillDistance = distance;
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        // Feeds consecutive windows of one millisecond, starting at (-1, 0) so that a mark at time
        // 0 is not missed. It stops when the skill clears its id or after 1000 ms, and the frame
        // number stays the same throughout.
        for (std::int32_t ms = 0; ms <= 1000 && C(dryad).CurrentSkillID != 0; ++ms) skill.OnUpdate(m.f(), &row, C(dryad), ms - 1, ms);
    }
    // One tick of the sub-objects; the projectiles are only counted, not moved.
    void Tick() {
        // The list is a snapshot and each entity is looked up again, since an earlier update in
        // the same tick may have removed it. Destructions are committed before the frame number
        // moves on.
        for (const EntityRef e : All<Sim::SubObject>()) {
            Sim::SubObject* s = m.f().TryGet<Sim::SubObject>(e);
            auto* t = m.f().TryGet<lockstep::Transform2D>(e);
            if (s && t) Sim::SubObjects::Get(s->Type)->OnUpdate(m.f(), e, *s, *t);
        }
        m.f().CommitDestroys();
        m.f().SetNumber(m.f().Number() + 1);
    }
    // Reads blasts from the match's effects instead of the bombs, which are gone by the time a
    // test looks. Effects of earlier cases are still in there.
    std::vector<FPVector2> Blasts() {
        std::vector<FPVector2> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) {
            if (e.Type == 343) out.push_back(e.Position);
        });
        return out;
    }
};

// ---- the chain bomb ----

TEST_F(DryadMatch, TheChainBlastsAt2_6_10_14_18AndStopsAtAStrikeOrAWall) {
    struct Case {
        const char* Name;
        FPVector2 From;
        bool Enemy;  // an enemy at 10 ahead (and a teammate at 6)
        std::vector<int> Ahead;
    };
    const std::vector<Case> cases = {
        {"a free path: five blasts", V(-20, -20), false, {2, 6, 10, 14, 18}},
        {"an enemy at 10: the third blast is the last", V(-20, -20), true, {2, 6, 10}},
        {"the wall at (5, 5): it stops where it touches it", V(5, -5), false, {2, 6, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Marks where this case's blasts begin, as the effects pile up from case to case.
        const std::size_t earlier = Blasts().size();
        gApplied.clear();
        m.f().Get<lockstep::Transform2D>(dryad)->Position = k.From;
        std::vector<EntityRef> others;
        // The teammate at 6 stands in the second blast but must not stop the chain. The two
        // enemies at 10, on different teams, must both be struck by the third.
        if (k.Enemy) others = {Spawn(k.From + V(0, 10), 2), Spawn(k.From + V(1, 10), 3), Spawn(k.From + V(0, 6), 1)};
        Play(bomb, FP::Zero, FP(18));
        int ticks = 0;
        std::vector<int> blastTicks;
        // The bomb removes itself when the chain ends; the limit of 100 ticks keeps a chain that
        // never ends from hanging the test.
        while (!All<Sim::SubObject>().empty() && ticks < 100) {
            const std::size_t before = Blasts().size();
            Tick();
            if (Blasts().size() > before) blastTicks.push_back(ticks);
            ++ticks;
        }
        std::vector<int> ahead;
        const std::vector<FPVector2> blasts = Blasts();
        // Offsets are measured from the caster. From (5, -5) the blasts at 2, 6 and 10 ahead lie
        // at Y -3, 1 and 5, and the last of these is inside the wall.
        for (std::size_t i = earlier; i < blasts.size(); ++i) ahead.push_back((blasts[i].Y - k.From.Y).AsInt());
        EXPECT_EQ(ahead, k.Ahead);
        // The first blast comes in the tick the bomb is made, then one each 0.2 s (7 ticks).
        for (std::size_t i = 1; i < blastTicks.size(); ++i) EXPECT_EQ(blastTicks[i] - blastTicks[i - 1], 7);
        if (k.Enemy) {
            // Build yields one action per hit, so two entries mean each enemy was struck once.
            EXPECT_EQ(gApplied.size(), 2u);  // both enemies in the box, not the teammate
        }
        // Removed so that they cannot stop or absorb the next case's chain.
        for (EntityRef e : others) m.f().Destroy(e);
        m.f().CommitDestroys();
    }
}

// ---- the turret's shot ----

TEST_F(DryadMatch, ATurretShotHitsARootedTargetThirtyPercentHarderWithThePassive) {
    Sim::AddBuff(m.f(), C(dryad), BT::DryadPassive, dryad, NullableFP(), FP::FromRaw(19661), 12400, 0, 0);  // 0.3
    struct Case {
        const char* Name;
        bool Rooted;
        std::int64_t Value;
    };
    // The bonus is 100 x raw 19661, or 1966100, on top of 6553600. That gives 8519700, slightly
    // above 130, because 19661 is 0.3 rounded up.
    const Case cases[] = {{"rooted", true, 100 * kOne + 19661 * 100}, {"free", false, 100 * kOne}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        gApplied.clear();
        const EntityRef target = Spawn(V(0, 5), 2);
        if (k.Rooted) Sim::AddBuff(m.f(), C(target), BT::Root, dryad, NullableFP(FP(2)), FP::Zero, 12401, 0, 0);
        Sim::SkillAction attack;
        attack.EventType = Sim::SkillEventType::Attack;
        attack.Value = FP(100);
        // The shot is made with the Dryad as its source, which is how it finds her passive; no
        // turret is needed.
        Sim::Projectile* shot = Sim::Projectiles::Create(m.f(), dryad, 12402, std::span<const Sim::SkillAction>(&attack, 1), FP::Zero, FP::Zero,
                                                         FP::_0_5, EntityRef{});
        ASSERT_NE(shot, nullptr);
        // Called directly in place of a collision, so Record sees the actions after the passive
        // has changed them.
        Sim::Projectiles::Get(shot->Type).OnProcessSkillActions(m.f(), *shot, C(target));
        ASSERT_EQ(gApplied.size(), 1u);
        EXPECT_EQ(gApplied[0].Value, k.Value);
        EXPECT_EQ(FP::FromRaw(gApplied[0].Value).AsInt(), k.Rooted ? 130 : 100);
        m.f().Destroy(shot->EntityRef);
        m.f().Destroy(target);
        m.f().CommitDestroys();
    }
}

// ---- the turret ----

TEST_F(DryadMatch, TheTurretFiresAtOnceWhenBuiltThenTwoShotVolleys) {
    // Stands straight ahead of the turret, which lands at (0, 4), so it needs no turn before
    // firing.
    Spawn(V(0, 8), 2);
    Play(turret, FP::Zero, FP(4));
    ASSERT_EQ(All<Sim::SubObject>().size(), 1u);
    const EntityRef t = All<Sim::SubObject>()[0];
    EXPECT_EQ(m.f().Get<Sim::SubObject>(t)->GradeId, 124021);
    std::vector<int> shotTicks;
    for (int tick = 0; tick < 60; ++tick) {
        // Tick never moves or expires projectiles, so their number can only grow and each increase
        // marks a tick with a shot.
        const std::size_t before = All<Sim::Projectile>().size();
        Tick();
        if (All<Sim::Projectile>().size() > before) shotTicks.push_back(tick);
    }
    // Built on the 9th update (0.2998 s), the second shot 6 ticks later (0.1999 s), then 0.5999 s
    // of cooldown, the seek (the target is where the turret faces: no aim) and the next volley.
    ASSERT_GE(shotTicks.size(), 4u);
    // Ticks count from 0, so the ninth update is index 8.
    EXPECT_EQ(shotTicks[0], 8);
    EXPECT_EQ(shotTicks[1], 14);
    // The shot belongs to the Dryad and not to the turret, so hits are credited to her and her
    // passive applies.
    EXPECT_EQ(m.f().Get<Sim::Projectile>(All<Sim::Projectile>()[0])->Source, dryad);
}

TEST_F(DryadMatch, TurretsThatCannotFightEndOrStayQuiet) {
    struct Case {
        const char* Name;
        FPVector2 At;
        bool NoPlayer;
        bool NoGradeRow;
        bool Gone;  // after 20 ticks
    };
    const Case cases[] = {
        {"planted in water: builds, then vanishes", V(-10, 10), false, false, true},
        {"her Player gone: its life check ends it", V(0, 4), true, false, true},
        {"the GradeId names no row: no shot, it lives", V(0, 4), false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // An enemy is placed 3 ahead in every case, so a missing shot is due to the case and not
        // to a lack of targets.
        const EntityRef enemy = Spawn(k.At + V(0, 3), 2);
        Install(k.NoGradeRow ? std::vector<SkillTableRow>{bomb} : std::vector<SkillTableRow>{bomb, turret});
        // An array cannot have length zero, so one unused element backs the empty span.
        Sim::SkillAction none[1];
        Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dryad, std::span<const Sim::SkillAction>(none, 0), Sim::SubObjectType::Dryad_Turret,
                                                       k.At, FP::Zero, FP::Zero);
        ASSERT_NE(made, nullptr);
        made->GradeId = 124021;
        // The reference is kept because the pointer may no longer be valid once the ticks change
        // or remove sub-objects.
        const EntityRef t = made->EntityRef;
        if (k.NoPlayer) m.f().Remove<Sim::Player>(dryad);
        // 20 ticks go well beyond the ninth update, when a working turret would have fired.
        for (int i = 0; i < 20; ++i) Tick();
        EXPECT_EQ(!m.f().Exists(t), k.Gone);
        EXPECT_TRUE(All<Sim::Projectile>().empty());
        if (m.f().Exists(t)) m.f().Destroy(t);
        m.f().Destroy(enemy);
        m.f().CommitDestroys();
        // The Dryad is shared by all cases, so her Player is put back. It is nearly blank, which
        // is enough for the last case, where no shot is expected.
        if (k.NoPlayer) {
            Sim::Player p;
            p.EntityRef = dryad;
            m.f().Add(dryad, p);
        }
    }
}

TEST_F(DryadMatch, TheTurretPrefersRootedPlayersThenTheNearerAndNeverThroughAWall) {
    // Seen from the turret at (5, 2), this one is 2 away. The rooted ones are 5 away at (0, 2), 6
    // away but behind the wall at (5, 8), and 8 away at (5, -6).
    Spawn(V(5, 4), 2);  // free and nearest, but rooted ones come first
    const EntityRef farRooted = Spawn(V(5, -6), 2), nearerRooted = Spawn(V(0, 2), 3), behindWall = Spawn(V(5, 8), 2);
    for (const EntityRef e : {farRooted, nearerRooted, behindWall}) Sim::AddBuff(m.f(), C(e), BT::Root, dryad, NullableFP(FP(9)), FP::Zero, 0, 0, 0);
    m.f().Get<lockstep::Transform2D>(dryad)->Position = V(-20, -20);
    Sim::SkillAction none[1];
    Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dryad, std::span<const Sim::SkillAction>(none, 0), Sim::SubObjectType::Dryad_Turret,
                                                   V(5, 2), FP::Zero, FP::Zero);
    const EntityRef t = made->EntityRef;
    for (int i = 0; i < 9; ++i) Tick();
    // From (5, 2) the wall at (5, 5) hides (5, 8); the nearer rooted one at (0, 2) is taken.
    EXPECT_EQ(m.f().Get<Sim::DryadTurret>(t)->TargetPosition, (V(5, 2) + Sim::Utilities::GetUp(Sim::Utilities::GetAngle(V(-5, 0)))));
    EXPECT_EQ(m.f().Get<Sim::DryadTurret>(t)->State, 4);
}

TEST_F(DryadMatch, AnEnemyPlayerStandingOnItForASecondTramplesItATeammateNever) {
    // Each pass builds a new turret, so standing time from the enemy's pass cannot carry over to
    // the teammate's.
    for (const std::int32_t team : {2, 1}) {
        SCOPED_TRACE(team);
        Sim::SkillAction none[1];
        Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dryad, std::span<const Sim::SkillAction>(none, 0), Sim::SubObjectType::Dryad_Turret,
                                                       V(20, 20), FP::Zero, FP::Zero);
        const EntityRef t = made->EntityRef;
        const EntityRef on = Spawn(V(20, 20), team);
        made->GradeId = 124021;
        // 30 ticks are raw 65520 of standing, the 31st reaches 1.0 s.
        for (int i = 0; i < 30; ++i) Tick();
        EXPECT_TRUE(m.f().Exists(t));
        Tick();
        EXPECT_EQ(m.f().Exists(t), team == 1);
        if (m.f().Exists(t)) m.f().Destroy(t);
        m.f().Destroy(on);
        m.f().CommitDestroys();
    }
}

TEST_F(DryadMatch, HerDeathEndsHerTurretOnItsNextLifeCheck) {
    Sim::SkillAction none[1];
    Sim::SubObject* made = Sim::SubObjects::Create(m.f(), dryad, std::span<const Sim::SkillAction>(none, 0), Sim::SubObjectType::Dryad_Turret,
                                                   V(20, 20), FP::Zero, FP::Zero);
    const EntityRef t = made->EntityRef;
    // Twelve ticks, because building takes nine.
    for (int i = 0; i < 12; ++i) Tick();  // built
    bool cancel = false;
    // The flag lets a pilot prevent the death; hers must leave it false.
    Sim::Pilots::Get(Sim::PilotType::Dryad).OnDead(m.f(), C(dryad), *m.f().Get<Sim::Player>(dryad), EntityRef{}, Sim::SkillType::Unknown, cancel);
    EXPECT_FALSE(cancel);
    // Death does not remove the turret at once: it sets the life to zero, and the turret's own
    // next update ends it.
    EXPECT_EQ(m.f().Get<Sim::SubObject>(t)->LifeTime, FP::Zero);
    Tick();
    EXPECT_FALSE(m.f().Exists(t));
}

}  // namespace

}  // namespace dryad_test
