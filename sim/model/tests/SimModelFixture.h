/*
 * Fill picks a branch for each type at compile time, recursing into records and arrays with one
 * shared counter, and Filled starts that walk on a fresh value. ReactingSystems and SmallSettings
 * provide what a frame context is built from, while the map text and ThreePlayerConfig describe a
 * match. All of it is inline or a template, so several test sources can include this header.
 */
#pragma once
// Shared helpers of the simulation model tests: a match context, a small test map, a three-player
// configuration, and a filler that gives every field of a record a distinct non-zero value.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "sim/model/Fields.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/RuntimeConfig.h"

namespace simtest {

// Distinct values for every field (counter-driven); collection handles only when withHandles.
template <typename T>
void Fill(T& v, std::int32_t& n, bool withHandles) {
    using namespace lockstep;
    // Counts every call, for records and arrays as well as single values. A record with two plain
    // fields, started from 0, takes 1 itself and gives its fields 2 and 3, so the values depend on
    // field order.
    ++n;
    if constexpr (rk::fields::Record<T>) {
        std::apply([&](const auto&... f) { (Fill(v.*(f.Member), n, withHandles), ...); }, T::Fields());
    } else if constexpr (std::is_array_v<T>) {
        for (auto& e : v) Fill(e, n, withHandles);
    } else if constexpr (rk::fields::kIsHeapHandle<T>) {
        // A filled handle is only a number with no allocation behind it, so it must not be
        // resolved or freed.
        v.Ptr = withHandles ? n : 0;
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(n % 100);
    } else if constexpr (std::is_same_v<T, bool>) {
        v = true;
    } else if constexpr (std::is_integral_v<T>) {
        // Stays within 1 to 100, which fits even a signed 8-bit field and is never zero.
        v = static_cast<T>(n % 100 + 1);
    } else if constexpr (std::is_same_v<T, FP>) {
        // The added 7 sets fraction bits, so code that keeps only the whole part is noticed: n = 2
        // gives 131079.
        v = FP::FromRaw(std::int64_t{n} * 65536 + 7);
    } else if constexpr (std::is_same_v<T, FPVector2>) {
        v = FPVector2(FP::FromRaw(n), FP::FromRaw(-n));
    } else if constexpr (std::is_same_v<T, EntityRef>) {
        v = EntityRef{n % 50 + 1, n % 7 + 1};
    } else if constexpr (std::is_same_v<T, Bool32>) {
        v = true;
    } else if constexpr (std::is_same_v<T, PlayerRef>) {
        v = PlayerRef(n % 17 + 1);
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        // The shift binds before the or, so both 32-bit halves are set and losing the upper one
        // shows.
        v = AssetRef(std::int64_t{n} << 33 | 5);
    } else if constexpr (std::is_same_v<T, rk::fields::NullableFP>) {
        v = rk::fields::NullableFP(FP::FromRaw(n));
    } else if constexpr (std::is_same_v<T, rk::fields::NullableFPVector2>) {
        v = rk::fields::NullableFPVector2(FPVector2(FP::FromRaw(n), FP::FromRaw(n + 1)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = "text" + std::to_string(n);
    } else {
        // The condition depends on T, so it fails only when a type reaches this branch. A new
        // field type stops the build until it has a filler.
        static_assert(sizeof(T) == 0, "no filler for this type");
    }
}

template <typename T>
T Filled(bool withHandles = true) {
    T v{};
    std::int32_t n = 0;
    Fill(v, n, withHandles);
    return v;
}

// The game's systems that react to components, in system-list order, optionally with extras.
inline std::vector<std::unique_ptr<lockstep::SystemBase>> ReactingSystems(bool cheats) {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    s.push_back(std::make_unique<Sim::SightSystem>());
    s.push_back(std::make_unique<Sim::CharacterSystem>());
    s.push_back(std::make_unique<Sim::NPCPatrolSystem>());
    s.push_back(std::make_unique<Sim::ItemCrateSystem>());
    // Goes last, so that turning cheats on leaves the positions of the other systems unchanged.
    if (cheats) s.push_back(std::make_unique<Sim::CheatSystem>());
    return s;
}

inline lockstep::SimulationSettings SmallSettings() {
    lockstep::SimulationSettings settings;
    settings.EntityCapacity = 256;
    settings.HeapBytes = std::size_t{4} << 20;
    return settings;
}

// A small map with its simulation settings.
inline constexpr const char* kTestMapJson = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 40,
   "navMeshes": ["Resources/DB/Map/Test_NavMesh"],
   "staticColliders": [{"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [5, 5], "Layer": 11}]}
]})";

inline Sim::RuntimeConfig ThreePlayerConfig(lockstep::AssetRef map, lockstep::AssetRef simulationConfig, bool cheats = false) {
    Sim::RuntimeConfig c;
    c.Seed = 424242;
    c.Map = map;
    c.SimulationConfig = simulationConfig;
    c.RuleSetID = 1;
    c.EnableCheat = cheats;
    // Players differ in every value, so a mix-up shows: i = 2 gives UID 1002, team 3 and start (6,
    // -2).
    for (int i = 0; i < 3; ++i) {
        Sim::RuntimeConfig::Player p;
        p.UID = 1000 + i;
        p.Team = i + 1;
        p.Name = "player" + std::to_string(i);
        p.StartPosition = lockstep::FPVector2(lockstep::FP(i * 3), lockstep::FP(-i));
        c.Players.push_back(p);
    }
    return c;
}

}  // namespace simtest
