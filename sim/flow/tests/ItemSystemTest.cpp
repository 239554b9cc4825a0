#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "sim/combat/tests/CombatFixture.h"
#include "platform/lockstep/HeapCollections.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Utilities.h"
#include "tables/ItemTables.h"

namespace item_system_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using Sim::ItemType;

// The model tests' map with item prototypes: shields 1-4 take 0.5 s to loot, the rest 0.1 s.
constexpr const char* kItemAssets = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 40, "navMeshes": ["Resources/DB/Map/Test_NavMesh"]},
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition", "DropItemPoints": [
   {"Position": [1, 1], "DropGroup": 1}, {"Position": [2, 1], "DropGroup": 1}, {"Position": [3, 1], "DropGroup": 1},
   {"Position": [4, 1], "DropGroup": 1}, {"Position": [5, 1], "DropGroup": 2}, {"Position": [6, 1], "DropGroup": 2},
   {"Position": [7, 1], "DropGroup": 2}, {"Position": [8, 1], "DropGroup": 2}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield2|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 2, "Type": 2, "LootingDuration": "0.5"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/HealKit|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 1, "Type": 4, "LootingDuration": "0.1"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/PilotSkillPoint2|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 2, "Type": 3, "LootingDuration": "0.1"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/SpeedUp|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 0, "Type": 5, "LootingDuration": "0.1"}]}
]})";

struct ItemMatch {
    Sim::ItemSystem* items = nullptr;
    std::unique_ptr<combattest::Match> m;
    explicit ItemMatch(std::int32_t seed = 0) {
        std::vector<std::unique_ptr<lockstep::SystemBase>> extra;
        auto s = std::make_unique<Sim::ItemSystem>();
        items = s.get();
        extra.push_back(std::move(s));
        m = std::make_unique<combattest::Match>(kItemAssets, std::move(extra));
        f().Global()->NavMeshRef = m->db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;
        if (seed != 0) m->config.Seed = seed;
        f().InitializeSystems();
    }
    Sim::Frame& f() { return m->f(); }
    Sim::Item& ItemOf(EntityRef e) { return *f().TryGet<Sim::Item>(e); }
    FPVector2 At(EntityRef e) { return f().TryGet<Transform2D>(e)->Position; }
    // The field item last spawned (the one not parked).
    std::vector<EntityRef> FieldItems() {
        std::vector<EntityRef> out;
        f().FilterWithoutCulling<Sim::Item, Transform2D>().Each([&](EntityRef e, Sim::Item*, Transform2D* t) {
            if (t->Position.X > Sim::ItemSystem::TakenX) out.push_back(e);
        });
        return out;
    }
    EntityRef Player(FPVector2 at) {
        const EntityRef e = f().Create();
        f().Add(e, Transform2D{at, FP::Zero});
        Sim::Character c;
        c.EntityRef = e;
        f().Add(e, c);
        Sim::Player p;
        p.EntityRef = e;
        f().Add(e, p);
        return e;
    }
};

TEST(ItemSystem, WeightedIndexDrawsOneValueMoreThanTheTotal) {
    struct Case {
        std::vector<std::int32_t> Weights;
        std::int32_t Peek;
        std::int32_t Expected;
    };
    // The peek of each case is computed from the same seeded stream, then the rule applied.
    const Case cases[] = {
        {{0, 0, 5}, 0, 0}, {{0, 0, 5}, 1, 2}, {{0, 0, 5}, 5, 2}, {{3, 2}, 3, 0}, {{3, 2}, 4, 1}, {{0, 0}, 0, 0}, {{}, 0, -1},
    };
    for (const Case& c : cases) {
        // Find a seed whose first inclusive draw over [0, T] is the wanted peek.
        std::uint32_t total = 0;
        for (auto w : c.Weights) total += static_cast<std::uint32_t>(w);
        for (std::int32_t seed = 1; seed < 10000; ++seed) {
            lockstep::RNGSession probe(seed);
            if (probe.NextInclusive(0, static_cast<std::int32_t>(total)) != c.Peek) continue;
            lockstep::RNGSession stream(seed), after(seed);
            EXPECT_EQ(Sim::Utilities::GetWeightedRandomIndex(stream, c.Weights), c.Expected) << c.Peek;
            after.NextUInt32();  // exactly one draw, also for an empty list
            EXPECT_EQ(stream.NextUInt32(), after.NextUInt32());
            break;
        }
    }
    // Running sums wrap at 32 bits without undefined behaviour: a huge first weight still wins on 0.
    lockstep::RNGSession s(7);
    const std::int32_t i = Sim::Utilities::GetWeightedRandomIndex(s, {0x7fffffff, 0x7fffffff, 5});
    EXPECT_GE(i, 0);
}

TEST(ItemSystem, DropEventsGiveOneItemPerGroupAndUnknownEventsDrawNothing) {
    auto row = [](std::int32_t id, std::int32_t group, std::int32_t type, std::int32_t grade, std::int32_t weight) {
        ItemDropEventTableRow r;
        r.ID = id, r.GroupID = group, r.ItemType = type, r.ItemGrade = grade, r.Probabilty = weight;
        return r;
    };
    flowtest::Install<ItemDropEventTable>({row(1, 10, -1, 0, 5), row(1, 20, 2, 3, 5), row(1, 30, 4, 1, 5), row(2, 1, 1, 1, 0),
                                           row(2, 1, 1, 2, 0), row(2, 1, 1, 3, 5)});
    Sim::ItemSystem items;
    lockstep::RNGSession stream(3);
    const auto three = items.SolveItemDropEvent(stream, 1);
    ASSERT_EQ(three.size(), 2u);  // the -1 group gives nothing
    EXPECT_EQ(three[0].Type, ItemType::Shield);
    EXPECT_EQ(three[0].Level, 3);
    EXPECT_EQ(three[1].Type, ItemType::HealKit);
    // Weights 0, 0, 5: the first row on peek 0, the third otherwise (the cache answers the same).
    for (std::int32_t seed = 1; seed < 40; ++seed) {
        lockstep::RNGSession probe(seed), s(seed);
        const std::int32_t peek = probe.NextInclusive(0, 5);
        const auto one = items.SolveItemDropEvent(s, 2);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].Level, peek == 0 ? 1 : 3) << seed;
    }
    lockstep::RNGSession a(9), b(9);
    EXPECT_TRUE(items.SolveItemDropEvent(a, 404).empty());
    EXPECT_EQ(a.NextUInt32(), b.NextUInt32());  // nothing drawn
}

TEST(ItemSystem, SpawnTakesFromThePoolAndPickUpParksLastInFirstOut) {
    ItemMatch t;
    auto& f = t.f();
    const Sim::ItemIdentifier shield{2, ItemType::Shield};
    t.items->CreateItemStock(f, shield);
    EXPECT_EQ(Sim::ItemSystem::StockCount(f, shield), 1);
    const EntityRef pool = t.items->GetOrCreateItemStockContainer(f, shield);
    EXPECT_EQ(t.items->GetOrCreateItemStockContainer(f, shield), pool);  // one pool per identifier
    std::vector<EntityRef> parked;
    f.FilterWithoutCulling<Sim::Item>().Each([&](EntityRef e, Sim::Item*) { parked.push_back(e); });
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(t.At(parked[0]), Sim::ItemEntityStockPool::StockPosition);

    struct Case {
        ItemType Type;
        std::int32_t Level;
        Sim::NullableFPVector2 Offset;
        FPVector2 Expected;
    };
    const FPVector2 p{FP(3), FP(4)};
    const Case cases[] = {
        {ItemType::Shield, 2, {}, p + Sim::ItemSystem::GetBuiltInOffset(ItemType::Shield)},  // built-in 135 degrees
        {ItemType::Shield, 2, FPVector2{}, p},                                                // zero offset: rests
        {ItemType::SpeedUp, 0, {}, p},                                                        // no built-in offset
        {ItemType::HealKit, 1, FPVector2{FP(1), FP(0)}, p + FPVector2{FP(1), FP(0)}},
    };
    for (const Case& c : cases) {
        const std::int32_t before = Sim::ItemSystem::StockCount(f, {c.Level, c.Type});
        f.Signals().OnItemSpawn(p, c.Type, c.Level, c.Offset);
        EXPECT_EQ(Sim::ItemSystem::StockCount(f, {c.Level, c.Type}), std::max(before - 1, 0));
        EntityRef spawned;
        for (EntityRef e : t.FieldItems())
            if (t.ItemOf(e).Type == c.Type && t.ItemOf(e).TargetPosition.HasValue()) spawned = e;
        ASSERT_TRUE(f.Exists(spawned));
        EXPECT_EQ(t.At(spawned), p);
        EXPECT_EQ(t.ItemOf(spawned).TargetPosition.Value, c.Expected);
        t.items->Update(f);  // glide, or come to rest on the spot
        if (c.Expected == p) {
            EXPECT_FALSE(t.ItemOf(spawned).TargetPosition.HasValue());
        }
        // Park it again: the pool hands the same entity back first.
        f.TryGet<Sim::ItemEntityStockPool>(t.items->GetOrCreateItemStockContainer(f, {c.Level, c.Type}))->Push(f, spawned);
        EXPECT_EQ(t.At(spawned), Sim::ItemEntityStockPool::StockPosition);
    }
    EXPECT_EQ(parked[0], [&] {
        f.Signals().OnItemSpawn(p, ItemType::Shield, 2, FPVector2{});
        return t.FieldItems().front();
    }());
}

TEST(ItemSystem, ItemsGlideAtEightUnitsPerSecond) {
    ItemMatch t;
    auto& f = t.f();
    const FPVector2 p{FP(0), FP(0)};
    f.Signals().OnItemSpawn(p, ItemType::Shield, 2, {});
    const EntityRef e = t.FieldItems().front();
    const FPVector2 target = t.ItemOf(e).TargetPosition.Value;
    int ticks = 0;
    while (t.ItemOf(e).TargetPosition.HasValue() && ticks < 100) {
        t.items->Update(f);
        ++ticks;
    }
    EXPECT_EQ(t.At(e), target);
    // 2.0 units at 8.0 per second: a quarter second, 8 ticks at 30 per second (the last lands on it).
    EXPECT_EQ(ticks, 8);
}

TEST(ItemSystem, LootingTakesTheItemOnlyWhilePlaying) {
    struct Case {
        Sim::GameState State;
        bool LeaveOnce;
        bool Taken;
        int TakenOnTick;
    };
    // Heal kit looting 0.1 s: the first tick in reach opens the entry, and the item is taken on
    // the 4th tick after it (3 x dt is just below 0.1, 4 x dt reaches it).
    const Case cases[] = {
        {Sim::GameState::Playing, false, true, 5},
        {Sim::GameState::Ready_1, false, false, 0},
        {Sim::GameState::Playing, true, true, 7},  // one tick away restarts its time
    };
    for (const Case& c : cases) {
        ItemMatch t;
        auto& f = t.f();
        f.Global()->GameState = c.State;
        const FPVector2 p{FP(2), FP(2)};
        f.Signals().OnItemSpawn(p, ItemType::HealKit, 1, FPVector2{});
        const EntityRef item = t.FieldItems().front();
        const EntityRef player = t.Player(p);
        int takenOn = 0;
        for (int tick = 1; tick <= 12 && takenOn == 0; ++tick) {
            f.TryGet<Transform2D>(player)->Position = (c.LeaveOnce && tick == 2) ? FPVector2{FP(10), FP(10)} : p;
            f.MarkMoved(player);
            t.items->Update(f);
            if (t.At(item).X < Sim::ItemSystem::TakenX) takenOn = tick;
        }
        EXPECT_EQ(takenOn != 0, c.Taken);
        if (c.Taken) {
            EXPECT_EQ(takenOn, c.TakenOnTick);
            EXPECT_EQ(f.TryGet<Sim::Player>(player)->HealKitCount, 1);
            EXPECT_EQ(Sim::ItemSystem::StockCount(f, {1, ItemType::HealKit}), 1);  // back in its pool
        }
    }
}

// Two heal kits reach their time in one tick; taking the first fills the player's kits, so the
// second is skipped: it stays a candidate and starts again at 0 in that same tick.
TEST(ItemSystem, AnItemSkippedAtItsTimeStartsAgainInTheSameTick) {
    ItemMatch t;
    auto& f = t.f();
    f.Global()->GameState = Sim::GameState::Playing;
    const FPVector2 p{FP(2), FP(2)};
    f.Signals().OnItemSpawn(p, ItemType::HealKit, 1, FPVector2{});
    f.Signals().OnItemSpawn(p, ItemType::HealKit, 1, FPVector2{});
    ASSERT_EQ(t.FieldItems().size(), 2u);
    const EntityRef player = t.Player(p);
    f.TryGet<Sim::Player>(player)->HealKitCount = 1;  // one below the maximum of 2
    for (int tick = 1; tick <= 5; ++tick) t.items->Update(f);  // the 5th tick reaches 0.1 s
    EXPECT_EQ(f.TryGet<Sim::Player>(player)->HealKitCount, 2);
    const std::vector<EntityRef> left = t.FieldItems();
    ASSERT_EQ(left.size(), 1u);
    lockstep::HeapDictionary<EntityRef, FP> looting;
    ASSERT_TRUE(f.TryResolveDictionary(f.TryGet<Sim::Player>(player)->Looting(), looting));
    std::vector<std::pair<EntityRef, FP>> entries;
    looting.ForEach([&](const EntityRef& k, FP& v) { entries.emplace_back(k, v); });
    EXPECT_EQ(entries, (std::vector<std::pair<EntityRef, FP>>{{left[0], FP::Zero}}));
}

TEST(ItemSystem, DisablingFreesEveryLootingDictionary) {
    ItemMatch t;
    auto& f = t.f();
    f.Global()->GameState = Sim::GameState::Playing;
    const EntityRef player = t.Player({FP(1), FP(1)});
    t.items->Update(f);
    EXPECT_NE(f.TryGet<Sim::Player>(player)->Looting().Ptr, 0);
    t.items->OnDisabled(f);
    EXPECT_EQ(f.TryGet<Sim::Player>(player)->Looting().Ptr, 0);
}

TEST(ItemSystem, ADeadPlayerDropsItsPossessions) {
    flowtest::InstallUnitAndConfigRows();
    ItemMatch t;
    auto& f = t.f();
    const FPVector2 p{FP(-3), FP(1)};
    const EntityRef player = t.Player(p);
    auto* pl = f.TryGet<Sim::Player>(player);
    pl->GrimoireInHand = 3;
    f.Signals().OnCharacterDestroy(EntityRef{}, player);
    EXPECT_EQ(f.TryGet<Sim::Player>(player)->GrimoireInHand, 0);
    // A heal kit always (the grimoire has no prototype here: nothing spawned, never a null item).
    const auto field = t.FieldItems();
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(t.ItemOf(field[0]).Type, ItemType::HealKit);
    EXPECT_EQ(t.ItemOf(field[0]).TargetPosition.Value, p + Sim::ItemSystem::GetBuiltInOffset(ItemType::HealKit));
}

// Kept last: it installs the rule set's drop-count rows, which every match then scatters.
TEST(ItemSystem, OpeningScatterIsReproducibleForASeed) {
    RuleSetTableRow rule;
    rule.RuleSetID = 1;
    rule.DropCountID = 3;
    flowtest::Install<RuleSetTable>({rule});
    auto count = [](std::int32_t type, std::int32_t grade, std::int32_t n) {
        DropCountTableRow r;
        r.ID = 3, r.Type = type, r.Grade = grade, r.Count = n;
        return r;
    };
    auto drop = [](std::int32_t group, std::int32_t type, std::int32_t grade, std::int32_t rate) {
        DropTableRow r;
        r.DropGroup = group, r.DropType = type, r.Grade = grade, r.Rate = rate;
        return r;
    };
    flowtest::Install<DropCountTable>({count(2, 2, 3), count(4, 1, 2), count(5, 0, 9)});
    // Speed-ups name a group without points: that candidate is dropped and the row ends.
    flowtest::Install<DropTable>({drop(1, 2, 2, 5), drop(2, 2, 2, 5), drop(2, 4, 1, 1), drop(9, 5, 0, 1)});
    auto layout = [](std::int32_t seed) {
        ItemMatch t(seed);
        std::vector<std::pair<std::int32_t, FPVector2>> out;
        for (EntityRef e : t.FieldItems()) out.emplace_back(static_cast<std::int32_t>(t.ItemOf(e).Type), t.At(e));
        // The warm-up: floor(3 / 2) = 1 skill point of level 2 parked ahead.
        EXPECT_EQ(Sim::ItemSystem::StockCount(t.f(), {2, ItemType::PilotSkillPoint}), 1);
        return out;
    };
    const auto a = layout(11);
    ASSERT_EQ(a.size(), 5u);  // three shields and two heal kits on the eight points
    EXPECT_EQ(layout(11), a);
    bool differs = false;
    for (std::int32_t seed = 12; seed < 20 && !differs; ++seed) differs = layout(seed) != a;
    EXPECT_TRUE(differs);
    flowtest::Install<RuleSetTable>({});
    flowtest::Install<DropCountTable>({});
    flowtest::Install<DropTable>({});
}

}  // namespace

}  // namespace item_system_test
