/*
 * Checks air-drop boxes from the stock made at match start through notice, landing and
 * destruction. Most tests install phase rows in the shared tables, build a CrateMatch that reads
 * them, then call the air-drop system directly and compare the frame's components, its global
 * lists and the events it raised. Tables and spawn points therefore have to be set before the
 * match is built. The last test runs a whole three-player session instead, with re-simulation on,
 * and looks at the crates and boxes left in the verified frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/tests/CrateFixture.h"
#include "sim/model/Input.h"

namespace air_drop_test {
namespace {

using cratetest::CrateMatch;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using Point = Sim::SpawnPositionSpec::DropBoxPoint;
using State = Sim::AirDropBoxState;

// The zone (id 1) at (0, 0); drop points of zone 1 and one of zone 2.
std::string Spawn(const std::string& points) {
    // points is a bare comma-separated run of JSON objects, without the surrounding brackets,
    // because it is pasted inside the AirDropBoxPoints array. An empty string gives an empty
    // array.
    return R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
      "DangerZonePositions": [{"Position": [0, 0], "DangerZoneId": 1}], "AirDropBoxPoints": [)" +
           points + "]}]}";
}

// Four points of zone 1 at least 60 apart, one of zone 2.
const std::string kPoints = Spawn(R"({"Id": 1, "Position": [-60, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [60, 0], "DangerZoneId": 1},
    {"Id": 3, "Position": [0, 60], "DangerZoneId": 1}, {"Id": 4, "Position": [0, -60], "DangerZoneId": 1},
    {"Id": 5, "Position": [0, 0], "DangerZoneId": 2})");

// Tables are shared by the whole test process, so each test installs a full set and clears it
// again; a phase row left behind would otherwise reach the next test.
class AirDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        cratetest::InstallTables();
        // Messages logged once stay silent afterwards, so a test that looks for one with
        // LogCapture needs this reset in case an earlier test already triggered it.
        Sim::Diagnostics::ResetLogOnce();
    }
    void TearDown() override { Tables::Clear(); }
};

// Returns the boxes of one phase's pool in list order, which matters because the round-robin check
// pairs position i with a queue entry. A list that does not resolve or a phase without a pool
// gives an empty vector.
std::vector<EntityRef> Stocks(Sim::Frame& f, std::int32_t phase) {
    std::vector<EntityRef> out;
    HeapList<Sim::AirDropBoxStockPool> pools;
    HeapList<EntityRef> stocks;
    if (f.TryResolveList(f.Global()->AirDropBoxStockPools(), pools) && pools.GetPointer(phase) &&
        f.TryResolveList(pools[phase].Stocks(), stocks))
        for (EntityRef e : stocks) out.push_back(e);
    return out;
}

// The phase's drop event ids in their shuffled order. Unlike Stocks, this indexes the pool without
// a GetPointer check, so the phase must already be known to have one.
std::vector<std::int32_t> Queue(Sim::Frame& f, std::int32_t phase) {
    std::vector<std::int32_t> out;
    HeapList<Sim::AirDropBoxStockPool> pools;
    HeapList<std::int32_t> queue;
    if (f.TryResolveList(f.Global()->AirDropBoxStockPools(), pools) && f.TryResolveList(pools[phase].ItemDropEventQueue(), queue))
        for (std::int32_t id : queue) out.push_back(id);
    return out;
}

// Ids of the drop points now taken, in the order of the list. A list that does not resolve reads
// the same as one with no entries.
std::vector<std::int32_t> Occupied(Sim::Frame& f) {
    std::vector<std::int32_t> out;
    HeapList<std::int32_t> list;
    if (f.TryResolveList(f.Global()->OccupiedDropPoints(), list))
        for (std::int32_t id : list) out.push_back(id);
    return out;
}

TEST_F(AirDropTest, BoxesAreStockedAheadAndTakeTheShuffledEventsRoundRobin) {
    struct Case {
        const char* Name;
        std::vector<std::int32_t> Events;
        std::int32_t DropCount;
        // Expected pool size, which differs from DropCount only when the 255 cap applies: 300
        // asked, 255 stocked.
        std::size_t Stocked;
        const char* Error;
    };
    const Case cases[] = {
        {"two ids, three boxes: first, second, first", {7, 8}, 3, 3, nullptr},
        {"no ids: drop event 0, no content", {}, 2, 2, "air-drop phase 0 has no DropEventIds: its boxes drop nothing"},
        {"more boxes than the 8-bit index counts", {}, 300, 255, "air-drop phase 0 asks for 300 boxes: at most 255 are stocked and placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The arguments are notice second, drop second, box count and drop event ids. The row must
        // be in place before the match is built, since stocking happens during that construction
        // and no Update is called here.
        flowtest::Install<AirDropPhaseTable>({cratetest::Phase(10, 20, c.DropCount, c.Events)});
        // Declared ahead of the match so that errors logged while stocking are captured.
        rk::LogCapture log;
        CrateMatch m(kPoints, 0, true, 1024);
        ASSERT_NE(m.airDrop, nullptr);
        const auto boxes = Stocks(m.f(), 0);
        ASSERT_EQ(boxes.size(), c.Stocked);
        if (c.Error) {
            EXPECT_TRUE(log.Contains(c.Error));
        }
        const auto queue = Queue(m.f(), 0);
        // The shuffle may leave any order, so only the contents are compared; multisets also catch
        // an id lost or duplicated.
        EXPECT_EQ(std::multiset<std::int32_t>(queue.begin(), queue.end()), std::multiset<std::int32_t>(c.Events.begin(), c.Events.end()));
        std::int32_t shields = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const EntityRef e = boxes[i];
            const Sim::ItemCrate& crate = *m.f().TryGet<Sim::ItemCrate>(e);
            // With a queue of 8, 7 the three boxes get 8, 7, 8, as indices 0, 1, 2 modulo 2 give
            // 0, 1, 0. The empty check comes first because a modulo by zero would be undefined.
            EXPECT_EQ(crate.ItemDropEventId, queue.empty() ? 0 : queue[i % queue.size()]);
            const auto content = m.Content(e);
            // Each of the events 7 and 8 yields one item, while event 0 yields none.
            EXPECT_EQ(content.size(), queue.empty() ? 0u : 1u);
            for (const auto& id : content) shields += id.Type == Sim::ItemType::Shield;
            // In stock: no fighting components, no phase, turned by 180 degrees, parked.
            const Sim::AirDropBox& box = *m.f().TryGet<Sim::AirDropBox>(e);
            EXPECT_EQ(box.DropBoxState, State::KeepInStock);
            EXPECT_EQ(box.Phase, Sim::AirDropSystem::StockPhase);
            EXPECT_EQ(box.EntityRef, e);
            EXPECT_FALSE(m.f().Has<Sim::Character>(e));
            EXPECT_FALSE(m.f().Has<Sim::Health>(e));
            EXPECT_TRUE(m.f().Has<Sim::ItemCrateWreckage>(e));
            EXPECT_EQ(m.f().TryGet<lockstep::Transform2D>(e)->Rotation, FP::FromRaw(205740));
            EXPECT_EQ(m.At(e), Sim::ItemEntityStockPool::StockPosition);
        }
        // The shuffle decides which of the two events is used twice, so the expected number of
        // shields is counted from the boxes rather than written as a constant.
        EXPECT_EQ(Sim::ItemSystem::StockCount(m.f(), {2, Sim::ItemType::Shield}), shields);
    }
}

// Calls PlaceDropBoxes directly with more points than FindDropBoxPoints could offer here, so the
// cap is tested without the zone and spacing rules.
TEST_F(AirDropTest, APhasePlacesAtMost255Boxes) {
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(10, 20, 300, {})});
    CrateMatch m(kPoints, 0, true, 1024);
    std::vector<Point> points;
    // Ids run from 100 to 399, clear of the ids 1 to 5 in kPoints. The points are only 1 apart,
    // which FindDropBoxPoints would not return together.
    for (std::int32_t i = 0; i < 300; ++i) points.push_back(Point{100 + i, FPVector2{FP(i), FP(0)}, 1});
    m.airDrop->PlaceDropBoxes(m.f(), 0, points);
    EXPECT_EQ(Occupied(m.f()).size(), 255u);
    std::size_t ready = 0;
    for (EntityRef e : m.With<Sim::AirDropBox>()) ready += m.f().TryGet<Sim::AirDropBox>(e)->DropBoxState == State::Ready;
    EXPECT_EQ(ready, 255u);
    // The index never wraps onto boxes already placed.
    m.airDrop->PlaceDropBoxes(m.f(), 0, points);
    // The second call offers the same 300 points with the phase's 255 boxes used up, so the list
    // must not grow.
    EXPECT_EQ(Occupied(m.f()).size(), 255u);
}

TEST_F(AirDropTest, PointsLieInTheZonesComingCircleFreeAndMoreThan48Apart) {
    struct Case {
        const char* Name;
        std::string Points;
        std::vector<std::int32_t> Occupied;
        std::set<std::int32_t> Allowed;  // every answer is a subset of these ...
        std::size_t Count;               // ... of this size
    };
    const Case cases[] = {
        {"only the zone's id, within RadiusEnd (on it included)",
         R"({"Id": 1, "Position": [200, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [201, 0], "DangerZoneId": 1},
            {"Id": 3, "Position": [0, 0], "DangerZoneId": 2}, {"Id": 4, "Position": [-100, 0], "DangerZoneId": 1})",
         {}, {1, 4}, 2},
        {"exactly 48.0 apart: never both",
         R"({"Id": 1, "Position": [0, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [48, 0], "DangerZoneId": 1})", {}, {1, 2}, 1},
        {"just over 48.0 apart: both",
         R"({"Id": 1, "Position": [0, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [{"raw": 3145729}, 0], "DangerZoneId": 1})",
         {}, {1, 2}, 2},
        {"an occupied point is left out",
         R"({"Id": 1, "Position": [-60, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [60, 0], "DangerZoneId": 1})", {2}, {1}, 1},
    };
    // The row asks for one box, yet some cases expect two points: FindDropBoxPoints is not cut
    // down to the phase's box count.
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(10, 20, 1, {7})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Which of two conflicting points wins can depend on the seed, so the size and the allowed
        // set must hold for several seeds. With points exactly 48.0 apart the answer may be 1 or
        // 2, but never both.
        for (std::int32_t seed = 1; seed <= 8; ++seed) {
            CrateMatch m(Spawn(c.Points), seed);
            HeapList<std::int32_t> occupied;
            ASSERT_TRUE(m.f().TryResolveList(m.f().Global()->OccupiedDropPoints(), occupied));
            // Writes to the frame's own list, as if a box already stood over the point, before the
            // search reads it.
            for (std::int32_t id : c.Occupied) occupied.Add(id);
            const auto points = m.airDrop->FindDropBoxPoints(m.f());
            ASSERT_EQ(points.size(), c.Count) << seed;
            for (const Point& p : points) EXPECT_TRUE(c.Allowed.count(p.Id)) << p.Id;
        }
    }
}

TEST_F(AirDropTest, EachPhaseIsAnnouncedThenLandsOnTheOneClock) {
    // Phase 0: notice at 1 s, drop at 2 s; phase 1's notice (1 s) is already past, drop at 3 s.
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(1, 2, 2, {7}), cratetest::Phase(1, 3, 1, {8})});
    CrateMatch m(kPoints);
    // Drops whatever was raised while the match was set up, so the first counted tick starts from
    // nothing.
    m.f().TakeEvents();
    struct Step {
        int Tick;
        std::size_t Notices, Landings, Ready, Dropped;
        Sim::AirDropPhaseState State;
        std::int32_t Phase;
    };
    // 30 x 2184 raw is just under 1.0 s: tick 31 notices; 61 lands (2.0 s); 62 notices phase 1
    // at once; 91 lands it (3.0 s) and ends the air drops.
    const Step steps[] = {
        {30, 0, 0, 0, 0, Sim::AirDropPhaseState::StandBy, 0},  {31, 1, 0, 2, 0, Sim::AirDropPhaseState::Notified, 0},
        {60, 0, 0, 0, 0, Sim::AirDropPhaseState::Notified, 0}, {61, 0, 1, 0, 2, Sim::AirDropPhaseState::StandBy, 1},
        {62, 1, 0, 1, 0, Sim::AirDropPhaseState::Notified, 1}, {91, 0, 1, 0, 1, Sim::AirDropPhaseState::Ended, 1},
    };
    const std::int32_t index = m.ctx->Systems().IndexOfName("Sim.AirDropSystem");
    int tick = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Tick);
        std::size_t notices = 0, landings = 0, ready = 0, dropped = 0;
        while (tick < s.Tick) {
            ++tick;
            // Cleared every tick, so the expectations below see only the events of the step's own
            // tick, not the sum since the previous step.
            notices = landings = ready = dropped = 0;
            // One Update makes at most one state change. Landing at tick 61 leaves StandBy, and
            // phase 1's overdue notice waits until tick 62.
            m.airDrop->Update(m.f());
            for (auto& ev : m.f().TakeEvents()) {
                notices += ev->Id == Sim::EventAirDropBoxPhaseNotice::ID;
                landings += ev->Id == Sim::EventAirDropBoxDroppedNotice::ID;
                if (ev->Id == Sim::EventAirDropBoxChangedState::ID) {
                    const auto& changed = static_cast<const Sim::EventAirDropBoxChangedState&>(*ev);
                    ready += changed.DropBoxState == State::Ready;
                    dropped += changed.DropBoxState == State::Dropped;
                }
            }
        }
        EXPECT_EQ(notices, s.Notices);
        EXPECT_EQ(landings, s.Landings);
        EXPECT_EQ(ready, s.Ready);
        EXPECT_EQ(dropped, s.Dropped);
        EXPECT_EQ(m.f().Global()->AirDropPhase.State, s.State);
        EXPECT_EQ(m.f().Global()->AirDropPhase.Phase, s.Phase);
        // The clock keeps running across phases, so both rows are measured from the same start. At
        // tick 61 it reads 61 x 2184 = 133224 raw, just past 2.0 s (131072 raw); at tick 60 it was
        // 131040, just short.
        EXPECT_EQ(m.f().Global()->AirDropPhase.PhaseRateTick, FP::FromRaw(2184) * FP(s.Tick));  // never reset
        // Placed boxes are not damageable until they land.
        for (EntityRef e : m.With<Sim::AirDropBox>()) {
            const Sim::AirDropBox& box = *m.f().TryGet<Sim::AirDropBox>(e);
            // Holds in both directions: at tick 61 the two landed boxes have Health, while the
            // third, still in stock, has none.
            EXPECT_EQ(m.f().Has<Sim::Health>(e), box.DropBoxState == State::Dropped);
        }
    }
    // Landing the last phase also switches the system itself off.
    EXPECT_FALSE(m.f().SystemIsEnabledSelf(index));
    // With phases 0 and 1, LastPhase is one past the last index, while Phase stays at 1.
    EXPECT_EQ(m.f().Global()->AirDropPhase.LastPhase, 2);
    // Three boxes landed over three different points of zone 1 (the circle of radius 200), each
    // more than 48.0 from the others of its phase, with the box hit points of a solo rule set.
    std::vector<EntityRef> landed;
    for (EntityRef e : m.With<Sim::AirDropBox>())
        if (m.f().TryGet<Sim::AirDropBox>(e)->DropBoxState == State::Dropped) landed.push_back(e);
    ASSERT_EQ(landed.size(), 3u);
    const std::int32_t hp = Sim::Utilities::CalculateHP(1000, FP::FromRaw(6553), Sim::Utilities::GetPlayerAveragePilotLevel(m.f()));
    EXPECT_EQ(Sim::AirDropSystem::DropBoxHitPoints(m.f()), hp);
    for (EntityRef e : landed) {
        EXPECT_EQ(m.f().TryGet<Sim::Character>(e)->Type, Sim::CharacterType::Object);
        EXPECT_EQ(m.f().TryGet<Sim::Health>(e)->Current, hp);
        EXPECT_TRUE(m.f().TryGet<Sim::Health>(e)->ShowOverHeadUi);
        // Point 5 belongs to zone 2, so no box may take it although it lies at the centre of the
        // circle.
        EXPECT_NE(m.f().TryGet<Sim::AirDropBox>(e)->Id, 5);
        for (EntityRef o : landed)
            if (o != e && m.f().TryGet<Sim::AirDropBox>(o)->Phase == m.f().TryGet<Sim::AirDropBox>(e)->Phase) {
                EXPECT_GT(FPVector2::Distance(m.At(e), m.At(o)), FP(48));
            }
    }
    // Landing does not free a point: phase 0's two entries are still there beside phase 1's one.
    EXPECT_EQ(Occupied(m.f()).size(), 3u);
}

// The expected value goes through the same CalculateHP call as the result should, so what is
// tested is the base chosen for each team size: 1000 for solo, 1500 for two, 2000 for three and
// 1000 again for four.
TEST_F(AirDropTest, BoxHitPointsFollowTheRuleSetsTeamSize) {
    for (const auto& [players, base] : std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1000}, {2, 1500}, {3, 2000}, {4, 1000}}) {
        cratetest::InstallTables(players);
        CrateMatch m(kPoints);
        EXPECT_EQ(Sim::AirDropSystem::DropBoxHitPoints(m.f()),
                  Sim::Utilities::CalculateHP(base, FP::FromRaw(6553), Sim::Utilities::GetPlayerAveragePilotLevel(m.f())))
            << players;
    }
    // A missing key reads 0 (one error line), never an exception inside the tick.
    flowtest::Install<ConfigTable>({});
    // The tables of the loop's last pass, with team size 4, are still installed apart from the
    // emptied ConfigTable, so the error names the default key.
    rk::LogCapture log;
    CrateMatch m(kPoints);
    EXPECT_EQ(Sim::AirDropSystem::DropBoxHitPoints(m.f()), 0);
    EXPECT_TRUE(log.Contains("no Config key \"AirDropBoxHP_Default\""));
}

TEST_F(AirDropTest, ADestroyedBoxFreesItsPointAndReleasesItsContent) {
    // Both times are 0, so each change is due at once, but notice and landing still take one
    // Update each. Phase 1 asks for four boxes, more than there are points.
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(0, 0, 2, {7}), cratetest::Phase(0, 0, 4, {8})});
    // The two points are 70 apart, so phase 0 can take both.
    CrateMatch m(Spawn(R"({"Id": 1, "Position": [-10, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [60, 0], "DangerZoneId": 1})"));
    m.airDrop->Update(m.f());  // notice
    m.airDrop->Update(m.f());  // landing
    ASSERT_EQ(Occupied(m.f()).size(), 2u);
    EntityRef near;
    for (EntityRef e : m.With<Sim::AirDropBox>())
        if (m.f().TryGet<Sim::AirDropBox>(e)->Id == 1) near = e;
    // The reference stays at its default if no box took point 1, so this stops the test before
    // Break is called on it.
    ASSERT_TRUE(m.f().Exists(near));
    // Empties the event list so that a Destroy state found later can only come from breaking the
    // box.
    m.f().TakeEvents();
    m.Break(near);
    EXPECT_EQ(Occupied(m.f()), (std::vector<std::int32_t>{2}));
    // The entity itself remains; it loses the components that made it a box, a crate and an
    // obstacle.
    EXPECT_FALSE(m.f().Has<Sim::AirDropBox>(near));
    EXPECT_FALSE(m.f().Has<lockstep::PhysicsCollider2D>(near));
    EXPECT_FALSE(m.f().Has<Sim::ItemCrate>(near));
    EXPECT_TRUE(m.f().Has<Sim::ItemCrateWreckage>(near));  // the wreck stays
    const auto field = m.FieldItems();
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(m.f().TryGet<Sim::Item>(field[0])->Type, Sim::ItemType::Shield);
    bool destroyed = false;
    for (auto& ev : m.f().TakeEvents())
        if (ev->Id == Sim::EventAirDropBoxChangedState::ID)
            destroyed |= static_cast<const Sim::EventAirDropBoxChangedState&>(*ev).DropBoxState == State::Destroy;
    EXPECT_TRUE(destroyed);
    // The next phase may use the freed point again; the standing box's point stays taken.
    const auto points = m.airDrop->FindDropBoxPoints(m.f());
    // Point 1 is free again and point 2 is still occupied, so one point is returned although phase
    // 1 wants four boxes.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Id, 1);
}

// A battle royale under the sync test (check distance 15) with the opening crates and two air-drop
// phases from Playing on (tick 107): the re-simulated frames agree, the crates are those of the
// seed, and the boxes land over points more than 48.0 apart inside the zone.
struct RoyaleRun {
    // Positions of the opening crates in filter order, read after the first tick. Runs are
    // compared by exact fixed-point values, so even a one-raw-unit difference counts.
    std::vector<std::pair<FP, FP>> Crates;
    // Phase and position of each box that had landed by the end of the run.
    std::vector<std::pair<std::int32_t, FPVector2>> Landed;
    Sim::AirDropPhase Clock;
    // Has no value when the re-simulated frames agreed; otherwise it holds the session's text
    // about the mismatch.
    std::optional<std::string> SyncFailure;
};

// Plays a three-player match with neutral input for up to the given number of ticks and copies out
// what the tests compare, since the session and its frames end with this function.
RoyaleRun RunRoyale(const std::string& spawn, std::int32_t seed, std::int32_t ticks) {
    flowtest::MatchAssets assets;
    assets.db.LoadJson(spawn);
    assets.db.LoadJson(cratetest::kPrototypes);
    Sim::RuntimeConfig config = assets.Config(1);
    // Set before the systems, the context and the frame factory are made, because each of them is
    // given this config.
    config.Seed = seed;
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    RoyaleRun out;
    for (std::int32_t t = 0; t < ticks; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        // A failed tick ends the run early; the reason is still picked up from SyncFailure below.
        if (!session.Tick()) break;
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        if (t == 0)
            f.FilterWithoutCulling<Sim::ItemCrate, lockstep::Transform2D>().Each([&](EntityRef e, Sim::ItemCrate*, lockstep::Transform2D* at) {
                // Air-drop boxes in stock also carry ItemCrate, so without this test they would be
                // counted as opening crates.
                if (!f.Has<Sim::AirDropBox>(e)) out.Crates.emplace_back(at->Position.X, at->Position.Y);
            });
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    f.FilterWithoutCulling<Sim::AirDropBox, lockstep::Transform2D>().Each([&](EntityRef, Sim::AirDropBox* box, lockstep::Transform2D* at) {
        if (box->DropBoxState == State::Dropped) out.Landed.emplace_back(box->Phase, at->Position);
    });
    out.Clock = f.Global()->AirDropPhase;
    out.SyncFailure = session.SyncFailure();
    return out;
}

TEST_F(AirDropTest, ARoyaleWithCratesAndAirDropsUnderTheSyncTest) {
    flowtest::Install<ItemCrateTable>({cratetest::Crate(1, 1, 100, 7)});
    // Two crates are drawn for the four points of drop group 1, which leaves the seed a choice.
    flowtest::Install<DropCountTable>({cratetest::Count(100, 1, 2)});
    // Phase 0: notice 1 s, land 2 s after Playing; phase 1: notice 3 s, land 4 s.
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(1, 2, 2, {7, 8}), cratetest::Phase(3, 4, 3, {8})});
    const std::string spawn = R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
      "DangerZonePositions": [{"Position": [0, 0], "DangerZoneId": 1}],
      "DropObjectPoints": [{"Position": [-10, 0], "DropGroup": 1, "Rotation": 0}, {"Position": [10, 0], "DropGroup": 1, "Rotation": 0},
        {"Position": [0, 10], "DropGroup": 1, "Rotation": 0}, {"Position": [0, -10], "DropGroup": 1, "Rotation": 0}],
      "AirDropBoxPoints": [{"Id": 1, "Position": [-60, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [60, 0], "DangerZoneId": 1},
        {"Id": 3, "Position": [0, 60], "DangerZoneId": 1}, {"Id": 4, "Position": [0, -60], "DangerZoneId": 1},
        {"Id": 5, "Position": [0, 30], "DangerZoneId": 1}, {"Id": 6, "Position": [300, 0], "DangerZoneId": 1}]}]})";
    // 256 ticks: 106 before Playing, four seconds at 30 ticks and 30 to spare. The clock gains
    // slightly less than 1/30 s a tick, so the 4 s landing comes on its 121st tick, one later than
    // 4 x 30.
    const std::int32_t ticks = 106 + 4 * 30 + 30;
    const RoyaleRun a = RunRoyale(spawn, 7, ticks);
    // The streamed text is evaluated only when the assertion fails, so the optional is never
    // dereferenced while empty.
    ASSERT_FALSE(a.SyncFailure.has_value()) << *a.SyncFailure;
    ASSERT_EQ(a.Crates.size(), 2u);
    // Two ticks are enough, as the crates are recorded after the first one.
    EXPECT_EQ(RunRoyale(spawn, 7, 2).Crates, a.Crates);
    bool differs = false;
    // Two seeds can draw the same two points out of four, so one equal result proves nothing; the
    // search stops at the first seed from 8 to 19 that differs.
    for (std::int32_t seed = 8; seed < 20 && !differs; ++seed) differs = RunRoyale(spawn, seed, 2).Crates != a.Crates;
    EXPECT_TRUE(differs);
    // Both phases landed; the last one ended the air drops.
    EXPECT_EQ(a.Clock.State, Sim::AirDropPhaseState::Ended);
    EXPECT_EQ(a.Clock.Phase, 1);
    std::size_t perPhase[2] = {0, 0};
    for (const auto& [phase, at] : a.Landed) {
        // Also guards the index into perPhase, which has room for two phases.
        ASSERT_TRUE(phase == 0 || phase == 1);
        ++perPhase[phase];
        // Point 6 at (300, 0) has the right zone id but lies outside the radius of 200, so a box
        // over it would fail here.
        EXPECT_LE(FPVector2::Distance(at, FPVector2{}), FP(200));
        for (const auto& [other, there] : a.Landed)
            if (other == phase && there != at) {
                EXPECT_GT(FPVector2::Distance(at, there), FP(48));
            }
    }
    EXPECT_EQ(perPhase[0], 2u);
    // Only a lower bound, although phase 1 asks for three. Phase 0 leaves three of the five points
    // in the circle, and if points 3 and 5 are both among them, they are just 30 apart and cannot
    // both be used.
    EXPECT_GE(perPhase[1], 1u);
}

}  // namespace

}  // namespace air_drop_test
