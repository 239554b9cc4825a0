/*
 * Checks how JSON prototypes and maps become live entities: component order, field conversion,
 * references between entities, replacement of existing components and refusal of malformed assets.
 * Most tests build a Fixture, which loads an inline JSON string into an asset database, makes a
 * context and a frame on top of it and then initialises the systems. The test creates entities
 * from the loaded assets and compares the stored components with expected values. A bad entity
 * index found during creation is logged and leaves the field at its default, whereas mistakes
 * found while loading are thrown as AssetError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/model/Frame.h"
#include "sim/model/Prototypes.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// Records the order in which components are added.
class AddOrder : public lockstep::SystemBase,
                 public lockstep::ISignalOnComponentAdded<Sim::Aggro, Sim::Frame>,
                 public lockstep::ISignalOnComponentAdded<Sim::Character, Sim::Frame>,
                 public lockstep::ISignalOnComponentAdded<Sim::Player, Sim::Frame>,
                 public lockstep::ISignalOnComponentAdded<Sim::Sight, Sim::Frame> {
public:
    // Keeps a reference to the caller's vector, so that vector must outlive the system; the test
    // declares it before the Fixture that the system is moved into.
    explicit AddOrder(std::vector<std::string>& seen) : SystemBase("order"), seen_(seen) {}
    void OnAdded(Sim::Frame&, EntityRef, Sim::Aggro*) override { seen_.push_back("Aggro"); }
    void OnAdded(Sim::Frame&, EntityRef, Sim::Character*) override { seen_.push_back("Character"); }
    void OnAdded(Sim::Frame&, EntityRef, Sim::Player*) override { seen_.push_back("Player"); }
    void OnAdded(Sim::Frame&, EntityRef, Sim::Sight*) override { seen_.push_back("Sight"); }

private:
    std::vector<std::string>& seen_;
};

// Member order matters: destruction runs in reverse, so the frame goes before the context it was
// built from, and the database goes last.
struct Fixture {
    lockstep::AssetDatabase db;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;

    Fixture(std::string_view json, std::vector<std::unique_ptr<lockstep::SystemBase>> systems = {}) {
        // Registration comes before LoadJson, since the JSON names simulation component types that
        // the database has to recognise.
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(json);
        ctx = Sim::CreateFrameContext(std::move(systems), simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx);
        frame->InitializeSystems();
    }
    // Dereferences the lookup result directly, so the path must be one that the test's JSON
    // defines.
    const lockstep::EntityPrototypeAsset& Prototype(std::string_view path) { return *db.Get<lockstep::EntityPrototypeAsset>(path); }
};

// The JSON lists Sight, Player, Character, Aggro, and the expected order is exactly the reverse.
// Adding components in list order would therefore fail the comparison.
TEST(Prototypes, ComponentsMaterialiseInRegistrationOrder) {
    std::vector<std::string> seen;
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<AddOrder>(seen));
    // Nothing in the JSON asks for a CheatDPSTracker, so finding one after creation shows that a
    // system reacted to the new components.
    systems.push_back(std::make_unique<Sim::CheatSystem>());
    Fixture fx(R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [
        {"type": "Sim.Sight"}, {"type": "Sim.Player", "PilotLevel": 3}, {"type": "Sim.Character", "Team": 2},
        {"type": "Sim.Aggro"}]}]})",
               std::move(systems));
    const EntityRef e = lockstep::CreateEntity(*fx.frame, fx.Prototype("P"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Aggro", "Character", "Player", "Sight"}));
    EXPECT_EQ(fx.frame->Get<Sim::Character>(e)->Team, 2);
    EXPECT_EQ(fx.frame->Get<Sim::Player>(e)->PilotLevel, 3);
    EXPECT_TRUE(fx.frame->Has<Sim::CheatDPSTracker>(e));  // the cheat system's reaction ran
}

// A match frame knows the prototype of each entity it created from one (the kit's link, which the
// entity view updater reads): registered after the kit's other components, before the game's.
TEST(Prototypes, EntitiesCarryTheirPrototypeLink) {
    Fixture fx(R"({"assets": [{"kind": "EntityPrototype", "path": "P", "view": "Prefabs/Game/P", "components": [
        {"type": "Sim.Character", "Team": 2}]}]})");
    const auto& reg = fx.ctx->Components();
    // Adjacent indexes pin the exact position: a component registered between the map link and the
    // prototype link, or between that link and Aggro, breaks the + 1.
    EXPECT_EQ(reg.IndexOf<lockstep::EntityPrototypeLink>(), reg.IndexOf<lockstep::MapEntityLink>() + 1);
    EXPECT_EQ(reg.IndexOf<Sim::Aggro>(), reg.IndexOf<lockstep::EntityPrototypeLink>() + 1);
    const EntityRef e = lockstep::CreateEntity(*fx.frame, fx.Prototype("P"));
    ASSERT_TRUE(fx.frame->Has<lockstep::EntityPrototypeLink>(e));
    EXPECT_EQ(fx.frame->Get<lockstep::EntityPrototypeLink>(e)->Prototype, fx.Prototype("P").Ref);
    const EntityRef bare = fx.frame->Create();  // an entity made without a prototype has none
    EXPECT_FALSE(fx.frame->Has<lockstep::EntityPrototypeLink>(bare));
    // The link is frame state: a snapshot carries it.
    auto copy = std::make_unique<Sim::Frame>(*fx.ctx);
    std::string error;
    // The second frame shares the context but creates no entity itself, so the link read through
    // the same handle e must have come from the snapshot.
    ASSERT_TRUE(copy->Restore(fx.frame->Snapshot(), &error)) << error;
    EXPECT_EQ(copy->Get<lockstep::EntityPrototypeLink>(e)->Prototype, fx.Prototype("P").Ref);
}

// Entity fields in the JSON are 1-based positions in the batch being created, with 0 for no
// entity. The batch here has one entity, so 1 is the entity itself, while 2 and 3 point past the
// end.
TEST(Prototypes, FieldConversions) {
    Fixture fx(R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [
        {"type": "Sim.Item", "EntityRef": 1, "Level": -3, "Type": 77777, "TargetPosition": [1, "2.5"]},
        {"type": "Sim.Aggro", "Target": 2, "Data": [{"Point": 1, "EntityRef": 1}, {"Point": 2}, {"Point": 3}, {"Point": 4}, {"Point": 5}],
         "TeamSharedData": [{"Point": 9}, {"Point": 8}]},
        {"type": "Sim.Character", "Buffs": [{"Type": 103, "Time": "1.5", "Target": 1}], "FireAffectedEntities": [1, 0, 3]},
        {"type": "Sim.Player", "Looting": [{"Key": 1, "Value": 5}, {"Key": 1, "Value": 6}],
         "PowerStones": [201, 202, 203], "PilotSkill1": {"ID": 7, "AffectedEntities": [1]}, "BotData": {"Input": {"Flags": 3}}},
        {"type": "Sim.Sight", "Visibles": [1, 1], "Host": 1},
        {"type": "Sim.ItemCrateAppearance", "objectType": 4, "_type": 1},
        {"type": "Sim.CheatZeroCooldown", "_empty_prototype_dummy_field_": 0}]}]})");
    // Capture begins after the fixture has loaded its JSON, so the messages checked below come
    // from creating the entity.
    rk::LogCapture log;
    Sim::Frame& f = *fx.frame;
    const EntityRef e = lockstep::CreateEntity(f, fx.Prototype("P"));

    const Sim::Item* item = f.Get<Sim::Item>(e);
    EXPECT_EQ(item->EntityRef, e);  // index 1 of a single entity: itself
    EXPECT_EQ(item->Level, -3);
    EXPECT_EQ(static_cast<std::int32_t>(item->Type), 77777);  // no range check
    ASSERT_TRUE(item->TargetPosition.HasValue());
    // Raw values have 16 fractional bits: 2.5 * 65536 = 163840. The JSON writes this coordinate as
    // a string and the other as a bare integer, and both forms load.
    EXPECT_EQ(item->TargetPosition.Value.Y.RawValue, 163840);

    const Sim::Aggro* aggro = f.Get<Sim::Aggro>(e);
    EXPECT_EQ(aggro->Target, EntityRef{});  // index 2 names nothing: error
    // References nested inside array elements resolve by the same rule as top-level ones.
    EXPECT_EQ(aggro->Data[0].EntityRef, e);
    EXPECT_EQ(aggro->Data[2].Point, 3);     // first three of five, with a warning
    EXPECT_EQ(aggro->TeamSharedData[1].Point, 8);
    EXPECT_EQ(aggro->TeamSharedData[2].Point, 0);  // two of six: the rest zero
    EXPECT_TRUE(log.Contains("names no entity"));
    EXPECT_TRUE(log.Contains("array Data"));

    // Collections in ordinal order of field names: Buffs before FireAffectedEntities.
    const Sim::Character* c = f.Get<Sim::Character>(e);
    // A handle of 0 means nothing was allocated. The comparison below uses handle values as a sign
    // of allocation order, the lower one having been made first.
    ASSERT_NE(c->BuffsPtr.Ptr, 0);
    EXPECT_LT(c->BuffsPtr.Ptr, c->FireAffectedEntitiesPtr.Ptr);
    auto buffs = f.ResolveList(c->Buffs());
    ASSERT_EQ(buffs.Count(), 1);
    EXPECT_EQ(buffs[0].Target, e);
    // 1.5 * 65536 = 98304.
    EXPECT_EQ(buffs[0].Time.Value.RawValue, 98304);
    auto fire = f.ResolveList(c->FireAffectedEntities());
    ASSERT_EQ(fire.Count(), 3);  // a no-entity element keeps its place
    EXPECT_EQ(fire[0], e);
    // The source values 1, 0, 3 give self, none and none: an explicit 0 and an index past the
    // batch end up as the same default reference.
    EXPECT_EQ(fire[1], EntityRef{});
    EXPECT_EQ(fire[2], EntityRef{});

    // Dictionary: the first value of a repeated key stays; Looting before the skills' lists.
    const Sim::Player* p = f.Get<Sim::Player>(e);
    auto looting = f.ResolveDictionary(p->Looting());
    EXPECT_EQ(looting.Count(), 1);
    // Key 1 resolves to e in both entries, so they collide; 5 is kept and the later 6 is dropped
    // with a logged message.
    EXPECT_EQ(looting[e], FP(5));
    EXPECT_TRUE(log.Contains("names a key twice"));
    EXPECT_LT(p->LootingPtr.Ptr, p->PilotSkill1.AffectedEntitiesPtr.Ptr);
    EXPECT_EQ(p->PilotSkill1.ID, 7);
    EXPECT_EQ(p->PowerStones[2], 203);
    EXPECT_EQ(p->BotData.Input.Flags, 3);
    EXPECT_EQ(p->RobotSkill1.AffectedEntitiesPtr.Ptr, 0);  // an empty array allocates nothing

    const Sim::Sight* s = f.Get<Sim::Sight>(e);
    // Both list entries resolve to the same entity, so the set holds one element.
    EXPECT_EQ(f.ResolveHashSet(s->Visibles()).Count(), 1);
    EXPECT_EQ(s->Host, e);
    // The JSON gives this component just a placeholder field, which loading must accept for the
    // component to be added.
    EXPECT_TRUE(f.Has<Sim::CheatZeroCooldown>(e));
    EXPECT_EQ(f.Get<Sim::ItemCrateAppearance>(e)->objectType, 4);
    EXPECT_EQ(static_cast<int>(f.Get<Sim::ItemCrateAppearance>(e)->type), 1);  // its "type" field is "_type"
}

// Indexes count across the whole map. The first entity names the fourth and the third names the
// first, so references must resolve both forwards and backwards. Index 5 is one past the four
// entities: the field stays empty and the log mentions the index.
TEST(Prototypes, BatchIndexesAndOverwrites) {
    Fixture fx(R"({"assets": [{"kind": "Map", "path": "M", "entities": [
        {"components": [{"type": "Sim.NPCCamp", "NpcEntity": 4}]},
        {"components": [{"type": "Sim.NPCCamp", "NpcEntity": 5}]},
        {"components": [{"type": "Sim.Killmarker", "Source": 1}]},
        {"components": [{"type": "Sim.Health", "Base": 10}]}]},
        {"kind": "EntityPrototype", "path": "H", "components": [{"type": "Sim.Health", "Base": 30}]}]})");
    rk::LogCapture log;
    Sim::Frame& f = *fx.frame;
    const auto batch = lockstep::CreateMapEntities(f, *fx.db.Get<lockstep::MapAsset>("M"));
    ASSERT_EQ(batch.size(), 4u);
    EXPECT_EQ(f.Get<Sim::NPCCamp>(batch[0])->NpcEntity, batch[3]);
    EXPECT_EQ(f.Get<Sim::NPCCamp>(batch[1])->NpcEntity, EntityRef{});
    EXPECT_EQ(f.Get<Sim::Killmarker>(batch[2])->Source, batch[0]);
    EXPECT_TRUE(log.Contains("index 5"));

    // A prototype's component onto an entity that has it: replaced, and AddToEntity says false.
    const auto& proto = fx.Prototype("H");
    // Calling AddToEntity directly bypasses batch creation, so the test sets the context's Entity
    // itself and updates it before moving on to the fresh entity.
    lockstep::MaterializationContext ctx;
    ctx.Entity = batch[3];
    // Base goes from the map's 10 to the prototype's 30 although the call returns false. A missing
    // entity gives false as well, so true means that a component was newly added, and false does
    // not mean that nothing was written.
    EXPECT_FALSE(proto.Components[0]->AddToEntity(f, batch[3], ctx));
    EXPECT_EQ(f.Get<Sim::Health>(batch[3])->Base, 30);
    const EntityRef fresh = f.Create();
    ctx.Entity = fresh;
    EXPECT_TRUE(proto.Components[0]->AddToEntity(f, fresh, ctx));
    EXPECT_FALSE(proto.Components[0]->AddToEntity(f, EntityRef{99, 9}, ctx));  // no such entity
}

TEST(Prototypes, BadAssetsAreRefused) {
    // The mistakes are, in order: a misspelled field, a number too big for Level, 256 for
    // AimingFireState, an object where an array belongs, a dictionary entry without its Value, a
    // fraction written as a bare number instead of a string, and an unknown component type.
    for (const char* json : {
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Health", "Bse": 1}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Item", "Level": 40000}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Player", "AimingFireState": 256}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Aggro", "Data": {"Point": 1}}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Player", "Looting": [{"Key": 1}]}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Leader", "ElapsedTime": 1.5}]}]})",
             R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Sim.Nope"}]}]})",
         }) {
        // A fresh database per case keeps Count meaningful: 0 afterwards shows that a refused load
        // leaves no asset behind.
        lockstep::AssetDatabase db;
        Sim::RegisterSimulationAssets(db);
        EXPECT_THROW(db.LoadJson(json), lockstep::AssetError) << json;
        EXPECT_EQ(db.Count(), 0u);
    }
}

// Every component has a prototype: one entity from a prototype of all 63, each zero.
TEST(Prototypes, WalkOverEveryComponentPrototype) {
    std::string json = R"({"assets": [{"kind": "EntityPrototype", "path": "All", "components": [)";
    // The fold appends one entry per type, in tuple order and without field values. The comma is
    // skipped at I = 0 to keep the JSON valid.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((json += std::string(I ? "," : "") + R"({"type": ")" + std::string(std::tuple_element_t<I, Sim::AllComponents>::TypeName) + R"("})"),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<Sim::AllComponents>>{});
    json += "]}]}";
    // No systems are passed in, so no reaction can alter the zero components before they are
    // compared.
    Fixture fx(json);
    const EntityRef e = lockstep::CreateEntity(*fx.frame, fx.Prototype("All"));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             using T = std::tuple_element_t<I, Sim::AllComponents>;
             // A failed ASSERT returns from this inner lambda alone, so the fold still goes on to
             // check the remaining types.
             const T* c = fx.frame->TryGet<T>(e);
             ASSERT_NE(c, nullptr) << T::TypeName;
             EXPECT_TRUE(*c == T{}) << T::TypeName;
         }()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<Sim::AllComponents>>{});
    // The visitor files each prototype under its own type.
    struct Count : Sim::PrototypeVisitor {
        int health = 0;
        using Sim::PrototypeVisitor::Visit;
        // The using line keeps the base class's other Visit overloads visible, which this override
        // would otherwise hide by name.
        void Visit(const Sim::ComponentPrototype<Sim::Health>&) override { ++health; }
    } visitor;
    // The cast picks out the Health prototype, then Dispatch has to call back into the Visit
    // overload for that exact type. A count of 1 shows that it arrived there once.
    for (const auto& c : fx.Prototype("All").Components)
        if (auto* h = dynamic_cast<const Sim::ComponentPrototype<Sim::Health>*>(c.get())) h->Dispatch(visitor);
    EXPECT_EQ(visitor.health, 1);
}

}  // namespace
