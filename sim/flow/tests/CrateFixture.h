/*
 * Builds a started match frame out of in-memory table rows and JSON assets, so that a test can
 * call systems directly and look at the resulting entities. The row builders stamp the rule set's
 * IDs into their rows, and InstallTables installs the rule, config, event and zone rows. Rows made
 * by Crate, Count and Phase are left for the test to install. CrateMatch then loads the assets,
 * creates the systems, context and frame, and runs start-up in its constructor; its helpers read
 * or damage entities in that one frame.
 */
#pragma once
// A battle-royale match frame of the whole system list for the crate and air-drop tests: rule set
// 1 (DropCountID 3, ItemCrateID 4, Hellfire 5, AirDropID 6), the flow fixture's map with a spawn
// asset of the test's own, and the crate, box and item prototypes (shield 2 and heal kit).
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/flow/tests/FlowFixture.h"
#include "tables/ItemTables.h"

namespace cratetest {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// The items' Type and Level pair up with the ItemType and ItemGrade of the events in
// InstallTables: 2 and 2 for the shield, 4 and 1 for the heal kit. Change both sides together.
// Items are triggers on layer 14, while crate and box are non-trigger kinematic bodies on layer
// 23.
inline constexpr const char* kPrototypes = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/ItemCrate|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": 1}, "Layer": 23}, {"type": "Sim.ItemCrate"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/AirDropBox|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": 1}, "Layer": 23}, {"type": "Sim.AirDropBox"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield2|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 2, "Type": 2, "LootingDuration": "0.1"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/HealKit|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 1, "Type": 4, "LootingDuration": "0.1"}]}
]})";

inline ItemDropEventTableRow Event(std::int32_t id, std::int32_t group, std::int32_t type, std::int32_t grade, std::int32_t weight) {
    ItemDropEventTableRow r;
    r.ID = id, r.GroupID = group, r.ItemType = type, r.ItemGrade = grade, r.Probabilty = weight;
    return r;
}

// Mode is fixed at 4 to match the rule's ItemCrateID. With the defaults a crate has no regen
// phases and 300 HP.
inline ItemCrateTableRow Crate(std::int32_t id, std::int32_t group, std::int32_t objectType, std::int32_t event,
                               std::vector<std::int32_t> regen = {}, std::int32_t hp = 300) {
    ItemCrateTableRow r;
    r.Id = id, r.Mode = 4, r.DropGroup = group, r.Hp = hp, r.ObjectType = objectType, r.ItemDropEventId = event;
    r.RegenPhase = std::move(regen);
    r.HudVisible = 1;
    return r;
}

// ID 3 ties the row to the rule's DropCountID.
inline DropCountTableRow Count(std::int32_t type, std::int32_t grade, std::int32_t n) {
    DropCountTableRow r;
    r.ID = 3, r.Type = type, r.Grade = grade, r.Count = n;
    return r;
}

// ID 6 ties the row to the rule's AirDropID.
inline AirDropPhaseTableRow Phase(std::int32_t notice, std::int32_t drop, std::int32_t count, std::vector<std::int32_t> events) {
    AirDropPhaseTableRow r;
    r.ID = 6, r.NoticeTime = notice, r.DropTime = drop, r.DropCount = count, r.DropEventIds = std::move(events);
    return r;
}

// Values are raw fixed point with 16 fractional bits, so a radius of 200 is stored as 200 * 65536
// = 13107200. Widening to 64 bits before the shift keeps radii of 32768 and more from overflowing.
inline HellfireTableRow Zone(std::int32_t radiusEnd) {
    HellfireTableRow r;
    r.ID = 5;
    r.RadiusStart = Real(0.0f, std::int64_t{500} << 16);
    r.RadiusEnd = Real(0.0f, std::int64_t{radiusEnd} << 16);
    r.Time = Real(0.0f, std::int64_t{1000} << 16);
    return r;
}

// The rule set and the Config rows ("AirDropBoxHP_*" 1000 / 1500 / 2000, rate 0.1), the events
// 7 (a shield 2) and 8 (a heal kit), a zone of two phases of radius 500 shrinking to radiusEnd.
inline void InstallTables(std::int32_t playerCount = 1, std::int32_t radiusEnd = 200) {
    // These IDs must stay equal to the ones the row builders write, or the rule would point at
    // rows that do not exist.
    RuleSetTableRow rule;
    rule.RuleSetID = 1;
    rule.BaseRule = ::BaseRuleType::BattleRoyale;
    rule.PlayerCount = playerCount;
    rule.DropCountID = 3;
    rule.ItemCrateID = 4;
    rule.HellfireID = 5;
    rule.AirDropID = 6;
    flowtest::Install<RuleSetTable>({rule});
    flowtest::InstallUnitAndConfigRows();
    std::vector<ConfigTableRow> config;
    // Each known key gets a row, and those not matched below keep the row's default Value.
    for (std::string_view key : Sim::SimulationConfigKeys()) {
        ConfigTableRow r;
        r.ID = std::string(key);
        if (key == "AirDropBoxHP_Default") r.Value = Real(0.0f, std::int64_t{1000} << 16);
        if (key == "AirDropBoxHP_Duo") r.Value = Real(0.0f, std::int64_t{1500} << 16);
        if (key == "AirDropBoxHP_Squad") r.Value = Real(0.0f, std::int64_t{2000} << 16);
        // 6553 / 65536 is about 0.09999, slightly under a tenth, which matters when a test expects
        // an exact scaled HP.
        if (key == "AirDropBoxHP_Add") r.Value = Real(0.0f, 6553);
        config.push_back(r);
    }
    flowtest::Install<ConfigTable>(config);
    flowtest::Install<ItemDropEventTable>({Event(7, 1, 2, 2, 1), Event(8, 1, 4, 1, 1)});
    flowtest::Install<HellfireTable>({Zone(radiusEnd), Zone(radiusEnd)});  // phase 0 is not the last: items stay on
}

// A frame of the match after start-up, its systems reachable for direct calls.
struct CrateMatch {
    // Declaration order matters: members are destroyed in reverse, so the frame goes before the
    // context, and both go before the config and assets they were built from.
    flowtest::MatchAssets assets;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    // Non-owning pointers looked up in the context's systems, valid only while this match lives.
    Sim::ItemSystem* items = nullptr;
    Sim::Flow::ItemCrateSystem* crates = nullptr;
    Sim::AirDropSystem* airDrop = nullptr;

    // A seed of 0 keeps the one from assets.Config, so it cannot be used to force a zero seed.
    // Passing prototypes as false leaves out kPrototypes, for a match without the crate, box and
    // item assets.
    explicit CrateMatch(const std::string& spawnJson, std::int32_t seed = 0, bool prototypes = true, std::int32_t capacity = 256) {
        assets.db.LoadJson(spawnJson);
        if (prototypes) assets.db.LoadJson(kPrototypes);
        // The settings asset decides the frame's entity capacity.
        const_cast<lockstep::SimulationConfigAsset*>(assets.db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig"))
            ->EntityCapacity = capacity;
        config = assets.Config(1);
        if (seed != 0) config.Seed = seed;
        lockstep::SimulationSettings settings = simtest::SmallSettings();
        // The same capacity as in the settings asset, so the two sources agree.
        settings.EntityCapacity = capacity;
        ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, settings);
        items = ctx->Systems().Find<Sim::ItemSystem>();
        crates = ctx->Systems().Find<Sim::Flow::ItemCrateSystem>();
        airDrop = ctx->Systems().Find<Sim::AirDropSystem>();
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        frame->SetVerified(true);  // the air-drop events come from verified frames only
        frame->InitializeSystems();
    }
    Sim::Frame& f() { return *frame; }
    // Collects the refs first, so a test can change or destroy entities after the iteration has
    // ended.
    template <typename T>
    std::vector<EntityRef> With() {
        std::vector<EntityRef> out;
        frame->FilterWithoutCulling<T>().Each([&](EntityRef e, T*) { out.push_back(e); });
        return out;
    }
    // The entity must have a Transform2D, since the pointer is dereferenced directly.
    FPVector2 At(EntityRef e) { return frame->TryGet<lockstep::Transform2D>(e)->Position; }
    // An empty result can mean no ItemCrate component, a list that does not resolve, or a list
    // with no entries.
    std::vector<Sim::ItemIdentifier> Content(EntityRef e) {
        std::vector<Sim::ItemIdentifier> out;
        lockstep::HeapList<Sim::ItemIdentifier> list;
        if (const Sim::ItemCrate* c = frame->TryGet<Sim::ItemCrate>(e); c && frame->TryResolveList(c->DropItems(), list))
            for (const auto& id : list) out.push_back(id);
        return out;
    }
    // Items lying on the field (not parked).
    std::vector<EntityRef> FieldItems() {
        std::vector<EntityRef> out;
        frame->FilterWithoutCulling<Sim::Item, lockstep::Transform2D>().Each([&](EntityRef e, Sim::Item*, lockstep::Transform2D* t) {
            // Only X decides: an item exactly at TakenX, or left of it, counts as parked.
            if (t->Position.X > Sim::ItemSystem::TakenX) out.push_back(e);
        });
        return out;
    }
    // A lethal hit through the fighting rules from the source.
    void Break(EntityRef e, EntityRef source = {}) {
        // The damage is far above the HP values set up here, 300 to 2000. An entity without a
        // Character is left untouched.
        if (Sim::Character* c = frame->TryGet<Sim::Character>(e)) Sim::OnDamaged(*frame, *c, source, 1000000, Sim::SkillType::Unknown);
    }
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
};

}  // namespace cratetest
