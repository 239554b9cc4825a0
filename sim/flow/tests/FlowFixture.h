#pragma once
// Fixtures of the match-flow tests, built in code: the rule-set and phase tables, a match asset
// database (the model tests' small map plus the player and kill-marker prototypes), and the
// system list of a configuration.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "sim/flow/SystemSetup.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace flowtest {

template <typename T>
void Install(std::vector<typename T::Row> rows) {
    rk::tables::TableSlot<T>::value = std::make_shared<const T>(std::move(rows));
}

struct RuleSetCase {
    std::int32_t Id = 0;
    ::BaseRuleType Rule{};
    std::int32_t PlayerCount = 1;
    std::int32_t HellfireID = 0;
    std::int32_t AirDropID = 0;
    std::int32_t GrimoireID = 0;
};

// Group ids that have rows: Hellfire 5 (two phases), AirDropPhase 6, GrimoirePhase 7.
inline constexpr std::int32_t kHellfire = 5, kAirDrop = 6, kGrimoire = 7, kNoRows = 99;

inline void InstallRuleSets(const std::vector<RuleSetCase>& cases) {
    std::vector<RuleSetTableRow> rows;
    for (const RuleSetCase& s : cases) {
        RuleSetTableRow r;
        r.RuleSetID = s.Id;
        r.BaseRule = s.Rule;
        r.PlayerCount = s.PlayerCount;
        r.HellfireID = s.HellfireID;
        r.AirDropID = s.AirDropID;
        r.GrimoireID = s.GrimoireID;
        rows.push_back(r);
    }
    Install<RuleSetTable>(rows);
    HellfireTableRow h;
    h.ID = kHellfire;
    Install<HellfireTable>({h, h});
    AirDropPhaseTableRow a;
    a.ID = kAirDrop;
    Install<AirDropPhaseTable>({a});
    GrimoirePhaseTableRow g;
    g.ID = kGrimoire;
    Install<GrimoirePhaseTable>({g});
}

// The Config rows of every key the simulation reads, and Pilot and Robot rows of every type.
void InstallUnitAndConfigRows();

// The model tests' map and settings, with the two prototypes a match needs.
inline constexpr const char* kPrototypesJson = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Player|EntityPrototype", "components": []},
  {"kind": "EntityPrototype", "path": "Resources/DB/Killmarker|EntityPrototype", "components": []}
]})";

struct MatchAssets {
    lockstep::AssetDatabase db;
    lockstep::AssetRef map, settings;
    MatchAssets(bool withPrototypes = true) {
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(simtest::kTestMapJson);
        if (withPrototypes) db.LoadJson(kPrototypesJson);
        map = db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref;
        settings = db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref;
    }
    Sim::RuntimeConfig Config(std::int32_t ruleSet, bool cheats = false) const {
        Sim::RuntimeConfig c = simtest::ThreePlayerConfig(map, settings, cheats);
        c.RuleSetID = ruleSet;
        return c;
    }
};

inline std::vector<std::string> Names(const std::vector<std::unique_ptr<lockstep::SystemBase>>& systems) {
    std::vector<std::string> out;
    for (const auto& s : systems) out.push_back(s->Name());
    return out;
}

// The list names by entry number (1 .. 32).
inline std::string_view EntryName(int entry) {
    static constexpr std::string_view kNames[] = {
        "",
        "CullingSystem2D", "PhysicsSystem2D", "NavigationSystem", "MapEntitySystem", "Sim.GameProgressSystem",
        "Sim.SimplifiedPhysicsSystem", "Sim.SightSystem", "Sim.CharacterSystem", "Sim.PlayerSystem", "Sim.AIPlayerSystem",
        "Sim.AggroSystem", "Sim.LeaderSystem", "Sim.NPCSystem", "Sim.NPCPatrolSystem", "Sim.NPCMovementSystem",
        "Sim.ProjectileSystem", "Sim.ItemSystem", "Sim.ItemCrateSystem", "Sim.TrainSystem", "Sim.SubObjectSystem",
        "Sim.DangerZoneSystem", "Sim.AirDropSystem", "Sim.MoveSubSystem", "Sim.KillmarkerSystem", "Sim.SajaSoulSystem",
        "Sim.RadozoziCatalystSystem", "Sim.GrimoireSystem", "Sim.TutorialSystem", "Sim.SquadSystem", "Sim.RoundSystem",
        "Sim.ExperienceSystem", "Sim.CheatSystem"};
    return kNames[entry];
}

// The names of entries 1-18, 20 and 23 and the extra ones, in entry order.
inline std::vector<std::string> ExpectedNames(std::vector<int> extra) {
    std::vector<int> entries = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 23};
    entries.insert(entries.end(), extra.begin(), extra.end());
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> out;
    for (int e : entries) out.emplace_back(EntryName(e));
    return out;
}

}  // namespace flowtest
