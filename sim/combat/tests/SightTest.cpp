/*
 * Builds small matches on a map with two bushes and checks which entities a Sight reports as
 * visible after an update. SightMatch sets up the rule table, the systems and the teams; a test
 * then places entities, changes their buffs or timers, calls Tick and asks Sees, which reads the
 * visible set the tick left behind. With one player per team each sight hosts its own set; with
 * three the first sight of a team hosts one set for its members. The later tests follow the
 * ownership of those heap sets when a host or a character goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SightRules.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Consts.h"
#include "sim/model/Events.h"
#include "sim/model/ReactingSystems.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace sight_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

FP Hundredths(std::int64_t n) { return FP::FromFraction(n, 100); }
FPVector2 At(std::int64_t xHundredths, std::int64_t yHundredths) { return {Hundredths(xHundredths), Hundredths(yHundredths)}; }
// Takes raw fixed-point units, 65536 to 1.0, for limits that hundredths cannot hit exactly:
// Raw(-1638400, 1310720) is the point (-25, 20).
FPVector2 Raw(std::int64_t x, std::int64_t y) { return {FP::FromRaw(x), FP::FromRaw(y)}; }

// Bush 3 covers x 5..15, y -15..-5; bush 4 x 5..15, y -4..6 (behind a layer-10 collider of tag
// 70000 listed first, which is no bush); an untagged layer-10 collider at (-10, 10).
constexpr const char* kBushMapJson = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 80,
   "navMeshes": ["Resources/DB/Map/Test_NavMesh"],
   "staticColliders": [
     {"Shape": {"Type": "Box", "Extents": [5, 5]}, "Position": [10, -10], "Layer": 10, "Tag": 3},
     {"Shape": {"Type": "Box", "Extents": [5, 5]}, "Position": [10, 1], "Layer": 10, "Tag": 70000},
     {"Shape": {"Type": "Box", "Extents": [5, 5]}, "Position": [10, 1], "Layer": 10, "Tag": 4},
     {"Shape": {"Type": "Box", "Extents": [2, 2]}, "Position": [-10, 10], "Layer": 10}]}
]})";

// Replaces the rule table with a single row. Its PlayerCount picks the mode under test: 1 gives
// solo sight, 3 gives sight shared by a team. The slot is static, so the row outlives the match
// unless it is cleared.
void InstallRuleSet(std::int32_t playersPerTeam) {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = playersPerTeam;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

struct SightMatch : combattest::Match {
    explicit SightMatch(std::int32_t playersPerTeam = 1) : Match(kBushMapJson, {}) {
        InstallRuleSet(playersPerTeam);
        Sim::Diagnostics::ResetLogOnce();
        frame->InitializeSystems();
        // The dictionary has to be there before the first call of Player, because SetTeam enters
        // the character in its team.
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->SetVerified(true);
    }
    // Empties the static table slots, so that the next test does not start with this match's rule
    // row.
    ~SightMatch() { Tables::Clear(); }

    // A player character with a sight at position on team.
    EntityRef Player(FPVector2 position, std::int16_t team, bool withPlayer = true) {
        const EntityRef e = Body(position);
        frame->Add(e, Sim::Character{});
        // SetTeam must work on the character stored in the frame, not on the temporary passed to
        // Add, hence the lookup in between.
        Sim::Character& c = *frame->Get<Sim::Character>(e);
        Sim::SetTeam(*frame, c, team);
        if (withPlayer) frame->Add(e, Sim::Player{});
        frame->Add(e, Sim::Sight{});
        return e;
    }
    // A body with a sight but no character, player or team. Solo mode can see it, team modes leave
    // it out.
    EntityRef SightOnly(FPVector2 position) {
        const EntityRef e = Body(position);
        frame->Add(e, Sim::Sight{});
        return e;
    }
    Sim::Sight& S(EntityRef e) { return *frame->Get<Sim::Sight>(e); }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    void Tick() {
        // The number moves on before the systems run, so each update belongs to a new tick.
        frame->SetNumber(frame->Number() + 1);
        frame->UpdateSystems();
    }
    // Answers from the state of the last Tick, so a moved entity or a new buff does not show until
    // the next one. In team mode the viewer may hold no set itself; the answer then comes through
    // its Host.
    bool Sees(EntityRef viewer, EntityRef target) { return Sim::IsVisible(*frame, S(viewer), target); }
    int DetectEvents() {
        int n = 0;
        // TakeEvents also empties the queue, so a second call within the same tick would count 0.
        for (const auto& e : frame->TakeEvents())
            if (e->Id == Sim::EventDetectEvent::ID) ++n;
        return n;
    }
};

TEST(Sight, BushNumberOfTag) {
    struct Case {
        std::int32_t Tag;
        std::int16_t Bush;
    };
    // A tag outside the 16-bit range must give 0 and not be cut down: 70000 would otherwise wrap
    // to 70000 - 65536 = 4464, and 32768 to -32768, both of them numbers of bushes that do not
    // exist on the map.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{32767, 32767}, Case{-32768, -32768}, Case{32768, 0}, Case{70000, 0}, Case{-40000, 0}})
        EXPECT_EQ(Sim::BushNumberOfTag(c.Tag), c.Bush) << c.Tag;
}

TEST(Sight, BushIndexFromTheFirstTagThatIsABush) {
    SightMatch m;
    struct Case {
        const char* Name;
        FPVector2 Position;
        std::int16_t Bush;
    };
    // At (10, 1) two colliders overlap. The first one listed has tag 70000, which gives bush
    // number 0, so the search has to go on to the second one to find 4.
    const std::vector<Case> cases = {
        {"open ground", V(-20, -20), 0},
        {"bush 3", V(10, -10), 3},
        {"bush 4 behind a tag outside 16 bits", V(10, 1), 4},
        {"untagged layer-10 collider", V(-10, 10), 0},
    };
    std::vector<EntityRef> es;
    for (const Case& c : cases) {
        es.push_back(m.SightOnly(c.Position));
        m.S(es.back()).BushIndex = 99;  // overwritten every tick
    }
    m.Tick();
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(m.S(es[i]).BushIndex, cases[i].Bush) << cases[i].Name;
}

// One viewer, one enemy target, solo mode: the target's place, buffs and timers decide.
TEST(Sight, VisibilityOfOneTarget) {
    struct Case {
        const char* Name;
        FPVector2 Viewer, Target;
        std::vector<std::pair<BT, std::int64_t>> Buffs;  // type, raw value
        // Gives the target a running ForceVisibleTime before the tick. It beats the bush and the
        // sneak distance, but not the limit of 50.
        bool ForceVisible;
        bool Seen;
        // Detect events expected from the single tick: 1 where a sneaking target is seen from
        // within its sneak distance, and 0 where it is unseen or shown by force.
        int Detects;
    };
    // The limits in numbers: 50 is D = 3276800 raw. With 2560 raw of height the squared length is
    // D² + 2D, just under (D + 1)², so the root floors to D and the target is seen. With 2561 it
    // reaches D + 1 and the target is hidden. The bush radius is 511134 raw, about 7.7993, and
    // excludes its own value, whereas the limits of 50 and of the sneak distance include theirs.
    const std::vector<Case> cases = {
        {"open at 49.9", At(-2500, 2000), At(2490, 2000), {}, false, true, 0},
        {"open at 50.1", At(-2500, 2000), At(2510, 2000), {}, false, false, 0},
        {"50.1 even while force-visible", At(-2500, 2000), At(2510, 2000), {}, true, false, 0},
        {"bush 3 from the open", At(1000, -1600), At(1000, -1000), {}, false, false, 0},
        {"bush 3 from bush 4", At(1000, -300), At(1000, -800), {}, false, false, 0},
        {"bush 3 from bush 3 at 7.79", At(1379, -1000), At(600, -1000), {}, false, true, 0},
        {"bush 3 from bush 3 at 7.80", At(1380, -1000), At(600, -1000), {}, false, false, 0},
        {"bush 3 from the open while force-visible", At(1000, -1600), At(1000, -1000), {}, true, true, 0},
        {"sneak 5 at 4.9", At(-2000, 2000), At(-1510, 2000), {{BT::Sneak, 5 * 65536}}, false, true, 1},
        {"sneak 5 at 5.1", At(-2000, 2000), At(-1490, 2000), {{BT::Sneak, 5 * 65536}}, false, false, 0},
        {"sneak 5 and 8 at 6: the smaller counts", At(-2000, 2000), At(-1400, 2000), {{BT::Sneak, 8 * 65536}, {BT::Sneak, 5 * 65536}}, false,
         false, 0},
        {"sneaking at 5.1 while force-visible", At(-2000, 2000), At(-1490, 2000), {{BT::Sneak, 5 * 65536}}, true, true, 0},
        {"sneak in bush 3 from bush 3 within reach", At(1000, -1000), At(700, -1000), {{BT::Sneak, 5 * 65536}}, false, true, 1},
        // Exact limits, in raw units: the kit's length is the floor of the root, so a target a
        // little beyond 50 diagonally still has length 50.
        {"open at exactly 50", Raw(-1638400, 1310720), Raw(1638400, 1310720), {}, false, true, 0},
        {"open at 50 and one raw unit", Raw(-1638400, 1310720), Raw(1638401, 1310720), {}, false, false, 0},
        {"diagonal whose length floors to 50", Raw(-1638400, 1310720), Raw(1638400, 1310720 + 2560), {}, false, true, 0},
        {"diagonal whose length floors to 50 and one", Raw(-1638400, 1310720), Raw(1638400, 1310720 + 2561), {}, false, false, 0},
        {"bush 3 from bush 3 one raw unit inside the radius", Raw(393216, -655360), Raw(393216 + 511133, -655360), {}, false, true, 0},
        {"bush 3 from bush 3 at exactly the radius", Raw(393216, -655360), Raw(393216 + 511134, -655360), {}, false, false, 0},
        {"sneak 5 at exactly 5", Raw(-1310720, 1310720), Raw(-983040, 1310720), {{BT::Sneak, 5 * 65536}}, false, true, 1},
    };
    for (const Case& c : cases) {
        SightMatch m;
        const EntityRef viewer = m.Player(c.Viewer, 1);
        const EntityRef target = m.Player(c.Target, 2);
        // The value of a Sneak buff is the distance from which the target can be noticed. With 8
        // and 5 both present the 5 decides, so a viewer at 6 sees nothing.
        for (const auto& [type, raw] : c.Buffs)
            Sim::AddBuff(m.f(), m.C(target), type, target, Sim::NullableFP(), FP::FromRaw(raw), 1, 0, 0);
        if (c.ForceVisible) m.S(target).ForceVisibleTime = Sim::Consts::ForceVisibleTime;
        // Drops what the setup raised, so that DetectEvents counts the tick alone.
        m.f().TakeEvents();
        m.Tick();
        EXPECT_EQ(m.Sees(viewer, target), c.Seen) << c.Name;
        EXPECT_EQ(m.DetectEvents(), c.Detects) << c.Name;
    }
}

TEST(Sight, NewbieRescueHidesInTheOpenOnly) {
    for (const bool rescuing : {false, true}) {
        SightMatch m;
        const EntityRef viewer = m.Player(V(-20, 20), 1);
        const EntityRef target = m.Player(V(-18, 20), 2);
        // The buff is there in both rounds and differs in its sub value alone: 1 hides the target,
        // 0 does not. At a distance of 2 in the open nothing else could hide it.
        Sim::AddBuff(m.f(), m.C(target), BT::NewbieResurrection, target, Sim::NullableFP(), FP::Zero, 1, rescuing ? 1 : 0, 0);
        m.Tick();
        EXPECT_EQ(m.Sees(viewer, target), !rescuing);
    }
}

// Only a skill that plays shows its player: the flag of the last skill stays on the character
// after the skill ends and then shows nothing.
TEST(Sight, ASkillThatShowsItsPlayerBeatsTheBushWhilePlaying) {
    struct Case {
        const char* Name;
        bool Flag;
        std::int32_t SkillID;  // 0: no skill plays
        bool Seen;
    };
    const Case cases[] = {
        {"a playing skill with the flag", true, 10101, true},
        {"the flag left by an ended skill", true, 0, false},
        {"a playing skill without the flag", false, 10101, false},
    };
    for (const Case& c : cases) {
        SightMatch m;
        // One unit below the edge of bush 3 at y = -15, so the bush hides the target unless the
        // skill shows it.
        const EntityRef viewer = m.Player(At(1000, -1600), 1);
        const EntityRef target = m.Player(V(10, -10), 2);  // in bush 3
        // Flag and skill ID are set by hand, without EnterSkill, because the second row needs a
        // flag that is still set while no skill plays.
        m.C(target).CurrentSkillVisibleWhilePlaying = c.Flag;
        m.C(target).CurrentSkillID = c.SkillID;
        m.Tick();
        EXPECT_EQ(m.Sees(viewer, target), c.Seen) << c.Name;
    }
}

TEST(Sight, AHitRevealsForHalfASecond) {
    SightMatch m;
    const EntityRef viewer = m.Player(At(1000, -1600), 1);
    const EntityRef target = m.Player(V(10, -10), 2);  // in bush 3
    m.S(target).ForceVisibleTime = Sim::Consts::ForceVisibleTime;
    // The viewer is looked at first; the target's own turn lowers its time by a tick each update:
    // 0.5 s is 15 ticks and 8 raw, so the 16th update still finds a little left.
    for (int tick = 1; tick <= 16; ++tick) {
        m.Tick();
        EXPECT_TRUE(m.Sees(viewer, target)) << tick;
    }
    // The 16th update began with 8 raw and left 8 - 2184 = -2176, so the viewer's turn in the 17th
    // finds no time left and the bush hides the target again.
    m.Tick();
    EXPECT_FALSE(m.Sees(viewer, target));
    EXPECT_LT(m.S(target).ForceVisibleTime, FP::Zero);  // it may end slightly below 0
}

TEST(Sight, SoloModeSeesSightsThatAreNoCharacters) {
    SightMatch m;
    const EntityRef viewer = m.Player(V(-20, 20), 1);
    // 44.9 from the viewer, inside the limit of 50.
    const EntityRef far = m.SightOnly(At(2490, 2000));
    const EntityRef inBush = m.SightOnly(V(10, -10));
    m.Tick();
    EXPECT_TRUE(m.Sees(viewer, far));
    EXPECT_FALSE(m.Sees(viewer, inBush));
    EXPECT_EQ(m.S(viewer).Host, viewer);
}

TEST(Sight, SoloHostWithoutTransformEndsTheUpdate) {
    SightMatch m;
    const EntityRef first = m.Player(V(-20, 20), 1);
    const EntityRef noTransform = m.Player(V(-21, 20), 2);
    const EntityRef last = m.Player(V(-22, 20), 3);
    // The three sights are handled in the order they were added. The missing transform stops the
    // whole update and not just this sight's turn: first already has its set, noTransform has got
    // its host, and last keeps an empty pointer. Skipping to the next sight instead would give
    // last a set and break the last two checks.
    m.f().Remove<lockstep::Transform2D>(noTransform);
    m.Tick();
    EXPECT_TRUE(m.Sees(first, last));
    EXPECT_EQ(m.S(noTransform).Host, noTransform);  // handled up to its own set
    EXPECT_EQ(m.S(last).VisiblesPtr.Ptr, 0);        // never reached
    EXPECT_FALSE(m.Sees(last, first));
}

TEST(Sight, TeamModeSharesOneSetPerTeam) {
    SightMatch m(3);
    const EntityRef a1 = m.Player(V(-30, 30), 1);
    const EntityRef b1 = m.Player(V(30, -30), 2);  // no one of team 1 near
    const EntityRef a2 = m.Player(V(30, 30), 1);   // 60 from its teammate
    const EntityRef thing = m.SightOnly(V(31, 30));
    const EntityRef b2 = m.Player(V(33, 30), 2);   // 3 from a2
    // The first sight of team 1 is the host, so the update has to take this set away from a2
    // again; its pointer is expected to be 0 below.
    m.S(a2).VisiblesPtr = m.f().AllocateHashSet<EntityRef>(64);  // a host of an earlier tick
    m.Tick();
    EXPECT_EQ(m.S(a1).Host, a1);
    EXPECT_EQ(m.S(a2).Host, a1);
    EXPECT_EQ(m.S(b2).Host, b1);
    EXPECT_NE(m.S(a1).VisiblesPtr.Ptr, 0);
    EXPECT_EQ(m.S(a2).VisiblesPtr.Ptr, 0);
    EXPECT_TRUE(m.Sees(a1, a2));   // teammates at any distance
    EXPECT_TRUE(m.Sees(a1, b2));   // what a2 sees, a1 sees
    EXPECT_TRUE(m.Sees(b1, a2));
    // a1 is 63 from b2 and about 85 from b1, so neither member of team 2 reaches it.
    EXPECT_FALSE(m.Sees(b1, a1));
    lockstep::HeapHashSet<EntityRef> set;
    // The set is resolved through a1 because the host's pointer is the one that leads to it.
    ASSERT_TRUE(m.f().TryResolveHashSet(m.S(a1).VisiblesPtr, set));
    EXPECT_FALSE(set.Contains(thing));  // team modes see only characters
    EXPECT_EQ(set.Count(), 3);          // a1, a2, b2
}

TEST(Sight, MigrateHostHandsTheSetToTheFirstLivingTeammate) {
    SightMatch m(3);
    const EntityRef a1 = m.Player(V(-30, 30), 1);
    const EntityRef a2 = m.Player(V(30, 30), 1);
    const EntityRef dead = m.Player(V(0, 30), 1);
    const EntityRef a3 = m.Player(V(0, 0), 1);
    const EntityRef b1 = m.Player(V(33, 30), 2);
    m.C(dead).IsDead = true;
    m.Tick();
    ASSERT_TRUE(m.Sees(a3, b1));
    // Copied before the removal, since the Sight of a1 cannot be read afterwards.
    const auto handed = m.S(a1).VisiblesPtr;
    m.S(a2).VisiblesPtr = m.f().AllocateHashSet<EntityRef>(64);  // a set it should not hold
    // Measured after the stray set was allocated. The handed set stays alive, so a drop below this
    // number can come only from freeing the stray one.
    const auto liveBefore = m.f().Heap().LiveBytes();
    // Removing the component hands the set over at once, with no tick in between; the checks below
    // read the result directly.
    m.f().Remove<Sim::Sight>(a1);
    EXPECT_EQ(m.S(a2).VisiblesPtr.Ptr, handed.Ptr);
    EXPECT_EQ(m.S(a2).Host, a2);
    EXPECT_EQ(m.S(a3).Host, a2);
    EXPECT_EQ(m.S(dead).Host, a1);  // the dead are no teammates to hand to
    EXPECT_TRUE(m.Sees(a2, b1));
    EXPECT_TRUE(m.Sees(a3, b1));
    EXPECT_LT(m.f().Heap().LiveBytes(), liveBefore);  // the stray set was given back
}

TEST(Sight, MigrateHostNeedsAPlayerWithLivingTeammates) {
    struct Case {
        const char* Name;
        bool WithPlayer;
        bool TeammateDead;
    };
    // Two ways in which no handover may happen: the host has no Player, or its one teammate is
    // dead. The mate must then keep its pointer and its host as they were.
    for (const Case& c : {Case{"no player", false, false}, Case{"teammate dead", true, true}}) {
        SightMatch m(3);
        const EntityRef host = m.Player(V(0, 0), 1, c.WithPlayer);
        const EntityRef mate = m.Player(V(5, 0), 1);
        m.C(mate).IsDead = c.TeammateDead;
        m.Tick();
        // A copy of the whole component, not a reference, so that it still holds the old values
        // after the removal.
        const auto before = m.S(mate);
        m.f().Remove<Sim::Sight>(host);
        EXPECT_EQ(m.S(mate).VisiblesPtr.Ptr, before.VisiblesPtr.Ptr) << c.Name;
        EXPECT_EQ(m.S(mate).Host, before.Host) << c.Name;
    }
}

TEST(Sight, DestroyedCharacterGivesItsSetBack) {
    SightMatch m;
    const EntityRef a = m.Player(V(0, 0), 1);
    const EntityRef b = m.Player(V(5, 0), 2);
    m.Tick();
    ASSERT_NE(m.S(a).VisiblesPtr.Ptr, 0);
    const auto liveBefore = m.f().Heap().LiveBytes();
    // The signal is sent by hand and the entity stays, which is why its Sight can still be read.
    // The second argument names the one that goes: a loses its set, b keeps its host.
    m.f().Signals().OnCharacterDestroy(b, a);
    EXPECT_EQ(m.S(a).VisiblesPtr.Ptr, 0);
    EXPECT_LT(m.f().Heap().LiveBytes(), liveBefore);
    m.f().Signals().OnCharacterDestroy(b, a);  // nothing left to free
    m.f().Signals().OnCharacterDestroy(a, m.f().Create());  // no sight
    EXPECT_EQ(m.S(b).Host, b);
}

TEST(Sight, RegisteredAsTheSightSystemsRules) {
    const auto rules = Sim::SightSystem::GetRules();
    // The system calls its rules through function pointers, so comparing the addresses shows
    // directly whether the registration took place.
    EXPECT_EQ(rules.Update, &Sim::UpdateSight);
    EXPECT_EQ(rules.MigrateHost, &Sim::MigrateHost);
}

// A character and a sight that go, by removal or with their entity, give back every heap
// collection they own: the buff list, the fire list and a visible set not handed on.
TEST(Sight, CharactersAndSightsThatGoGiveTheirCollectionsBack) {
    for (const bool destroy : {false, true}) {
        SightMatch m;
        m.Player(V(0, 0), 1);
        m.Player(V(-5, 0), 2);  // team 2's member list exists before the count
        m.Tick();
        // Taken after a tick, when the two lasting players already own their sets. From here on
        // only the newcomers may add collections, and each round must end at this count.
        const std::int32_t before = m.f().Heap().CollectionCount();
        for (int i = 0; i < 1000; ++i) {
            const EntityRef e = m.Player(V(5, 0), 2);
            // Player does not allocate a fire list, so the test adds one to have all three kinds
            // of collection at stake.
            m.C(e).FireAffectedEntitiesPtr = m.f().AllocateList<EntityRef>(8);
            m.Tick();  // the newcomer hosts its own visible set
            ASSERT_NE(m.S(e).VisiblesPtr.Ptr, 0);
            // Both ways out are covered: components removed one by one before the entity goes, and
            // an entity destroyed with its components still on it.
            if (!destroy) {
                m.f().Remove<Sim::Sight>(e);
                m.f().Remove<Sim::Character>(e);
            }
            m.f().Destroy(e);
            // Carries out the queued destroy within the round, so that the next newcomer starts
            // from a cleaned-up frame.
            m.f().CommitDestroys();
        }
        EXPECT_EQ(m.f().Heap().CollectionCount(), before) << (destroy ? "destroyed" : "removed");
    }
}

}  // namespace

}  // namespace sight_test
