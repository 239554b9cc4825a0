/*
 * Follows item crates through their life: placed at the opening, filled with items that wait
 * parked in pools, broken so that the content flies out, and in some rows grown back at later zone
 * phases. Table rows decide what a crate holds and whether it regrows, so they must be installed
 * before the match that reads them is built. Most tests then spawn a crate, fill it, break it and
 * look at the entity, the items on the field and the raised events. The last one covers missing
 * prototypes and rows, both at run time and in the start check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/base/Log.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/tests/CrateFixture.h"
#include "sim/model/Utilities.h"

namespace item_crate_test {
namespace {

using cratetest::CrateMatch;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using Sim::ItemType;

// Group 1 has two points, group 2 four; the zone sits at (0, 0).
constexpr const char* kSpawn = R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
  "DangerZonePositions": [{"Position": [0, 0], "DangerZoneId": 1}],
  "DropObjectPoints": [
    {"Position": [-10, 0], "DropGroup": 1, "Rotation": 0}, {"Position": [10, 0], "DropGroup": 1, "Rotation": 0},
    {"Position": [0, -10], "DropGroup": 2, "Rotation": 0}, {"Position": [0, 10], "DropGroup": 2, "Rotation": 0},
    {"Position": [5, 5], "DropGroup": 2, "Rotation": 0}, {"Position": [-5, -5], "DropGroup": 2, "Rotation": 0}]}]})";

class ItemCrateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables are global and this refills them for each test; a test then replaces the tables
        // it cares about.
        cratetest::InstallTables();
        // Messages that are logged once would otherwise be missing from a capture if an earlier
        // test had already caused them.
        Sim::Diagnostics::ResetLogOnce();
    }
    void TearDown() override { Tables::Clear(); }
    // Crate rows: 1 (type 100, group 1, shield), 2 (type 200, group 2, heal kit, regrows at
    // phases 2 and 4); DropCount rows: type 100 x 3 (grade 2), type 200 x 2 and type 300 (no
    // crate row) x 5 (grade 1).
    static void InstallCrates() {
        // Row 2 carries its own base health of 500, while row 1 is left with 300. The layout test
        // works out the expected maximum from these two numbers.
        flowtest::Install<ItemCrateTable>({cratetest::Crate(1, 1, 100, 7), cratetest::Crate(2, 2, 200, 8, {2, 4}, 500)});
        // The type without a crate row stands in the middle on purpose of order: type 200 after it
        // must still be served.
        flowtest::Install<DropCountTable>({cratetest::Count(100, 2, 3), cratetest::Count(300, 1, 5), cratetest::Count(200, 1, 2)});
    }
};

TEST_F(ItemCrateTest, OpeningCratesFollowTheSeedAndFillTheirPoolsAhead) {
    InstallCrates();
    using Layout = std::vector<std::tuple<std::int32_t, FP, FP>>;
    // Builds a fresh match, whose opening crates exist as soon as it is constructed, and reduces
    // them to row and position so that two seeds can be compared.
    auto layout = [](std::int32_t seed) {
        CrateMatch m(kSpawn, seed);
        Layout out;
        std::int32_t shields = 0, kits = 0;
        for (EntityRef e : m.With<Sim::ItemCrate>()) {
            const Sim::ItemCrate& crate = *m.f().TryGet<Sim::ItemCrate>(e);
            out.emplace_back(crate.Id, m.At(e).X, m.At(e).Y);
            const Sim::Health& h = *m.f().TryGet<Sim::Health>(e);
            const std::int32_t base = crate.Id == 1 ? 300 : 500;
            // The maximum also depends on the average pilot level, so it is calculated from the
            // same match instead of being written as a number.
            EXPECT_EQ(h.Max, Sim::Utilities::CalculateHP(base, FP::FromRaw(6553), Sim::Utilities::GetPlayerAveragePilotLevel(m.f())));
            EXPECT_EQ(h.Current, h.Max);
            EXPECT_TRUE(h.ShowOverHeadUi);
            EXPECT_EQ(m.f().TryGet<Sim::Character>(e)->Type, Sim::CharacterType::Object);
            EXPECT_EQ(m.f().TryGet<Sim::ItemCrateAppearance>(e)->type, Sim::ItemCrateType::FieldDrop);
            EXPECT_EQ(m.f().Has<Sim::ItemCrateWreckage>(e), crate.Id == 2);  // only the row with RegenPhase entries
            EXPECT_EQ(crate.ItemDropEventId, crate.Id == 1 ? 7 : 8);
            const auto content = m.Content(e);
            EXPECT_EQ(content.size(), 1u);
            // Counts the content by kind, for comparison with the pools below. With these rows a
            // crate holds either one shield or one heal kit.
            for (const auto& id : content) (id.Type == ItemType::Shield ? shields : kits)++;
        }
        // Every content item waits parked in its pool.
        EXPECT_EQ(Sim::ItemSystem::StockCount(m.f(), {2, ItemType::Shield}), shields);
        EXPECT_EQ(Sim::ItemSystem::StockCount(m.f(), {1, ItemType::HealKit}), kits);
        // Sorted so that the comparison looks at where crates stand and not at the order in which
        // they were created.
        std::sort(out.begin(), out.end());
        return out;
    };
    const Layout a = layout(11);
    // Type 100 asks for 3 but its group has two points: both used, then the row moves on; type
    // 300 has no crate row; type 200 takes two of group 2's four points.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const auto& t) { return std::get<0>(t) == 1; }), 2);
    EXPECT_EQ(layout(11), a);
    bool differs = false;
    // Group 1 uses both of its points for any seed, so layouts can differ just in which two of
    // group 2's four points are taken. That leaves 6 possible layouts, and a single other seed may
    // well repeat the first one, hence the search over several.
    for (std::int32_t seed = 12; seed < 30 && !differs; ++seed) differs = layout(seed) != a;
    EXPECT_TRUE(differs);
}

TEST_F(ItemCrateTest, ADestroyedCrateReleasesItsContent) {
    flowtest::Install<ItemCrateTable>({cratetest::Crate(1, 1, 100, 7), cratetest::Crate(2, 2, 200, 8, {2, 4})});
    // Event 7 has two groups and so gives two items, a level 2 shield and a level 1 heal kit.
    // Event 8 has one group and gives a heal kit.
    flowtest::Install<ItemDropEventTable>({cratetest::Event(7, 1, 2, 2, 1), cratetest::Event(7, 2, 4, 1, 1), cratetest::Event(8, 1, 4, 1, 1)});
    struct Case {
        const char* Name;
        std::int32_t Row;
        bool Fill;       // filled (content list) or not
        bool DropList;   // the content list handle is dropped: the drop event is solved at release
        std::vector<ItemType> Released;
        bool Wreck;
    };
    const Case cases[] = {
        {"a field crate throws shield and heal kit towards 135 and 225 degrees and vanishes", 1, true, false,
         {ItemType::Shield, ItemType::HealKit}, false},
        {"a crate with RegenPhases stays as a wreck", 2, true, false, {ItemType::HealKit}, true},
        {"a crate made without filling releases nothing", 1, false, false, {}, false},
        {"a crate without content list drops its event", 2, false, true, {ItemType::HealKit}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CrateMatch m(kSpawn);
        const FPVector2 p{FP(2), FP(3)};
        const ItemCrateTableRow& row = *(*Tables::ItemCrate())[c.Row];
        ASSERT_NE(Sim::Flow::ItemCrateSystem::SpawnOnFieldItemCrate(m.f(), p, FP::Zero, row), nullptr);
        // The crate just spawned is taken to be the last one listed, whatever crates the match
        // already holds.
        const EntityRef crate = m.With<Sim::ItemCrate>().back();
        // Spawning does not fill a crate. The third case skips this step and expects nothing to
        // come out.
        if (c.Fill) m.crates->FillItemCrate(m.f(), crate, row.ItemDropEventId);
        if (c.DropList) {
            Sim::ItemCrate* ic = m.f().TryGet<Sim::ItemCrate>(crate);
            // The list is freed and its handle cleared together, since a handle to a freed list
            // must not stay behind. No list is not the same as an empty one: without a list the
            // drop event is solved at the break, while an unfilled crate releases nothing.
            m.f().FreeCollection(ic->DropItemsPtr);
            ic->SetDropItems({});
        }
        // Empties the event queue, so the single destroyed event counted below belongs to this
        // break.
        m.f().TakeEvents();
        m.Break(crate);
        // The crate, character and health parts go in either case. The collider and the wreckage
        // part stay when the row has regrowth phases, and the same entity can then be restored.
        EXPECT_FALSE(m.f().Has<Sim::ItemCrate>(crate));
        EXPECT_FALSE(m.f().Has<Sim::Character>(crate));
        EXPECT_FALSE(m.f().Has<Sim::Health>(crate));
        EXPECT_EQ(m.f().Has<lockstep::PhysicsCollider2D>(crate), c.Wreck);
        EXPECT_EQ(m.f().Has<Sim::ItemCrateWreckage>(crate), c.Wreck);
        EXPECT_EQ(m.Raised<Sim::EventOnItemCrateDestroyed>().size(), 1u);
        const auto field = m.FieldItems();
        // Must hold before the loop, which uses the same index for both lists. The order counts
        // too: the shield of group 1 comes before the heal kit of group 2.
        ASSERT_EQ(field.size(), c.Released.size());
        for (std::size_t i = 0; i < field.size(); ++i) {
            const Sim::Item& item = *m.f().TryGet<Sim::Item>(field[i]);
            EXPECT_EQ(item.Type, c.Released[i]);
            EXPECT_EQ(m.At(field[i]), p);  // every item starts from the crate
            // A single dropped item rests on the spot; content goes the type's way.
            const FPVector2 expected = c.DropList ? p : p + Sim::ItemSystem::GetBuiltInOffset(item.Type);
            ASSERT_TRUE(item.TargetPosition.HasValue());
            EXPECT_EQ(item.TargetPosition.Value, expected);
        }
    }
}

TEST_F(ItemCrateTest, WhileItemsAreOffABrokenCrateReleasesNothing) {
    flowtest::Install<ItemCrateTable>({cratetest::Crate(1, 1, 100, 7)});
    CrateMatch m(kSpawn);
    const ItemCrateTableRow& row = *(*Tables::ItemCrate())[1];
    Sim::Flow::ItemCrateSystem::SpawnOnFieldItemCrate(m.f(), FPVector2{FP(1), FP(1)}, FP::Zero, row);
    const EntityRef crate = m.With<Sim::ItemCrate>().back();
    m.crates->FillItemCrate(m.f(), crate, 7);
    // Switched off after the filling, so the shield is already made and parked when the crate
    // breaks. The crate itself still goes.
    m.f().SystemDisable(m.ctx->Systems().IndexOfName("Sim.ItemSystem"));  // as in the zone's last phase
    m.Break(crate);
    EXPECT_FALSE(m.f().Has<Sim::ItemCrate>(crate));
    EXPECT_TRUE(m.FieldItems().empty());
    EXPECT_EQ(Sim::ItemSystem::StockCount(m.f(), {2, ItemType::Shield}), 1);  // the content stays parked
}

TEST_F(ItemCrateTest, ATrainCarThrowsItsItemsToTheAttackersSide) {
    for (const std::int32_t side : {1, -1}) {
        SCOPED_TRACE(side);
        CrateMatch m(kSpawn);
        const FPVector2 p{FP(0), FP(0)};
        // The car is put together by hand with the parts a crate has, plus the train part that
        // gives it its own way of throwing items.
        const EntityRef car = m.f().Create();
        m.f().Add(car, lockstep::Transform2D{p, FP::Zero});
        m.f().Add(car, Sim::Train{});
        Sim::Character c;
        c.Type = Sim::CharacterType::Object;
        m.f().Add(car, c);
        Sim::Health h;
        h.Current = h.Max = 10;
        m.f().Add(car, h);
        m.f().Add(car, Sim::ItemCrateWreckage{});
        m.f().Add(car, Sim::ItemCrate{});
        m.f().Signals().FillItemCrate(m.f().TryGet<Sim::ItemCrate>(car), 8);  // as the train fills a container: a heal kit
        ASSERT_EQ(m.Content(car).size(), 1u);
        const EntityRef attacker = m.f().Create();
        // The attacker stands 3 units out and 1 unit along the car, and neither distance appears
        // in the expected target. Only the side it is on decides the direction.
        m.f().Add(attacker, lockstep::Transform2D{FPVector2{FP(3 * side), FP(1)}, FP::Zero});
        m.Break(car, attacker);
        const auto field = m.FieldItems();
        ASSERT_EQ(field.size(), 1u);
        // 7 units out on the attacker's side, 1 back along the car, plus the heal kit's own way.
        const FPVector2 sideways = side > 0 ? Sim::Utilities::GetRight(FP::Zero) : Sim::Utilities::GetLeft(FP::Zero);
        const FPVector2 expected = p + Sim::ItemSystem::GetBuiltInOffset(ItemType::HealKit) + sideways * FP(7) - Sim::Utilities::GetUp(FP::Zero);
        EXPECT_EQ(m.f().TryGet<Sim::Item>(field[0])->TargetPosition.Value, expected);
    }
}

TEST_F(ItemCrateTest, WrecksGrowBackAtTheirPhasesAndStandingCratesStayAsTheyAre) {
    InstallCrates();
    // Replaces the rows just installed, before the match is built, so no opening crates are placed
    // and the one spawned below is the only crate.
    flowtest::Install<DropCountTable>({});
    CrateMatch m(kSpawn);
    const ItemCrateTableRow& row = *(*Tables::ItemCrate())[2];
    Sim::Flow::ItemCrateSystem::SpawnOnFieldItemCrate(m.f(), FPVector2{FP(1), FP(1)}, FP::Zero, row);
    const EntityRef crate = m.With<Sim::ItemCrate>().back();
    m.crates->FillItemCrate(m.f(), crate, row.ItemDropEventId);
    // Signals a phase on a copy of the zone, leaving the stored zone as it was, and returns how
    // many crates that one signal restored. Older events are taken out first so they are not
    // counted.
    auto phase = [&](std::int32_t p) {
        Sim::DangerZone zone = *m.f().TryGetSingleton<Sim::DangerZone>();
        zone.Phase = p;
        m.f().TakeEvents();
        m.f().Signals().OnDangerZonePhaseChanged(zone);
        return m.Raised<Sim::EventOnItemCrateRestored>().size();
    };
    m.Break(crate);
    ASSERT_FALSE(m.f().Has<Sim::ItemCrate>(crate));
    // Row 2 regrows at phases 2 and 4, so phase 1 leaves the wreck alone.
    EXPECT_EQ(phase(1), 0u);
    EXPECT_FALSE(m.f().Has<Sim::Character>(crate));
    // Read before the regrowth, which needs one heal kit: with 0 parked one is made, with 1 parked
    // none is added, and with 3 parked the pool stays at 3.
    const std::int32_t parked = Sim::ItemSystem::StockCount(m.f(), {1, ItemType::HealKit});
    EXPECT_EQ(phase(2), 1u);
    ASSERT_TRUE(m.f().Has<Sim::ItemCrate>(crate));
    // The parts return to the same entity, so a reference to the wreck is valid for the new crate
    // as well.
    EXPECT_EQ(m.f().TryGet<Sim::ItemCrate>(crate)->Id, 2);
    EXPECT_EQ(m.f().TryGet<Sim::Character>(crate)->Type, Sim::CharacterType::Object);
    EXPECT_EQ(m.f().TryGet<Sim::Health>(crate)->Current, m.f().TryGet<Sim::Health>(crate)->Max);
    EXPECT_EQ(m.Content(crate).size(), 1u);
    // The pool is topped up to the need; the item already parked counts towards it.
    EXPECT_EQ(Sim::ItemSystem::StockCount(m.f(), {1, ItemType::HealKit}), std::max(parked, 1));

    // Still standing at phase 4: no solve (the match stream untouched), no event, same content.
    m.f().TryGet<Sim::Health>(crate)->Current = 3;
    // A copy of the random state. An extra draw here would shift later random results of the
    // match, so a standing crate must not cause one.
    const lockstep::RNGSession before = m.f().RNG();
    EXPECT_EQ(phase(4), 0u);
    EXPECT_EQ(m.f().RNG().State, before.State);
    EXPECT_EQ(m.Content(crate).size(), 1u);
    EXPECT_EQ(m.f().TryGet<Sim::Health>(crate)->Current, 3);

    // Broken again, it comes back at phase 4.
    m.Break(crate);
    // Phase 4 is signalled a second time and works now, because what matters is whether the crate
    // is broken, not whether the phase has been seen before.
    EXPECT_EQ(phase(4), 1u);
    EXPECT_TRUE(m.f().Has<Sim::Health>(crate));
}

TEST_F(ItemCrateTest, MissingPrototypesAndRowsMakeNothingAndTheStartCheckNamesThem) {
    InstallCrates();
    // Opened before the match is built, since the message about the missing crate prototype comes
    // up during construction.
    rk::LogCapture log;
    CrateMatch m(kSpawn, 0, false);
    EXPECT_TRUE(m.With<Sim::ItemCrate>().empty());
    EXPECT_TRUE(log.Contains("the asset database lacks Resources/DB/ItemCrate|EntityPrototype: no crate is made"));
    // An unknown row gives null and a log message instead of a crate.
    EXPECT_EQ(Sim::Flow::ItemCrateSystem::AttachItemCrate(m.f(), m.f().Create(), 404), nullptr);
    EXPECT_TRUE(log.Contains("no ItemCrate row 404"));

    // A drop event naming a shield of level 5 that the database lacks.
    flowtest::Install<ItemDropEventTable>({cratetest::Event(7, 1, 2, 5, 1), cratetest::Event(8, 1, 4, 1, 1)});
    flowtest::Install<AirDropPhaseTable>({cratetest::Phase(1, 2, 1, {8})});
    // Runs after the two tables above are replaced, so it judges the new rows and not those the
    // match was built with.
    const auto errors = Sim::CheckMatchStart(m.config, Tables{}, m.assets.db);
    // Asks for exactly one entry with this text, so a prototype reported twice fails just like one
    // not reported.
    auto has = [&](const std::string& text) { return std::count(errors.begin(), errors.end(), text) == 1; };
    EXPECT_TRUE(has("entity prototype 'Resources/DB/ItemCrate|EntityPrototype' not found (item crates of ItemCrateID 4)"));
    EXPECT_TRUE(has("entity prototype 'Resources/DB/AirDropBox|EntityPrototype' not found (air drops of AirDropID 6)"));
    EXPECT_TRUE(has("entity prototype 'Resources/DB/Items/Shield5|EntityPrototype' not found (ItemDropEvent 7 group 1)"));
    EXPECT_TRUE(has("entity prototype 'Resources/DB/Items/HealKit|EntityPrototype' not found (ItemDropEvent 8 group 1)"));
    CrateMatch full(kSpawn);
    std::vector<std::string> prototypes;
    // Messages of other kinds are left out, and the rest is compared as a whole list: with the
    // prototypes present, the level 5 shield must be the sole one named.
    for (const std::string& e : Sim::CheckMatchStart(full.config, Tables{}, full.assets.db))
        if (e.starts_with("entity prototype")) prototypes.push_back(e);
    EXPECT_EQ(prototypes, (std::vector<std::string>{"entity prototype 'Resources/DB/Items/Shield5|EntityPrototype' not found (ItemDropEvent 7 group 1)"}));
}

}  // namespace

}  // namespace item_crate_test
