// One tick of the sight and simplified-physics systems over 18 players (six squads of 3) in
// one frame, against one copy plus checksum of that frame in the same run. Reported, not
// enforced; the 100 us a phone-sized tick budget allows is printed beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/SightRules.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/SimAssets.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// A square 80 units wide centred on the origin, walkable as two triangles. The boxes with tags 3
// and 4 are the two bushes and the one at (0, -20) is the water in which the constructor places
// players. The asset paths must match those the constructor looks up.
constexpr const char* kArenaJson = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 256},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Arena_NavMesh",
   "vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Arena", "worldSize": 80,
   "navMeshes": ["Resources/DB/Map/Arena_NavMesh"],
   "staticColliders": [
     {"Shape": {"Type": "Box", "Extents": [4, 4]}, "Position": [10, -10], "Layer": 10, "Tag": 3},
     {"Shape": {"Type": "Box", "Extents": [4, 4]}, "Position": [-10, 10], "Layer": 10, "Tag": 4},
     {"Shape": {"Type": "Box", "Extents": [3, 3]}, "Position": [0, -20], "Layer": 4},
     {"Shape": {"Type": "Box", "Extents": [1, 6]}, "Position": [20, 0], "Layer": 11},
     {"Shape": {"Type": "Box", "Extents": [6, 1]}, "Position": [0, 25], "Layer": 12}]}
]})";

// Holds the prepared frame `base` and the scratch frame `work`, which the measurements overwrite.
// Both frames are built from `ctx` and the address of `config`, so these are declared first and,
// as members are destroyed in reverse order, outlive them.
struct Arena {
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> base, work;
    std::vector<EntityRef> players;

    Arena() {
        Sim::RegisterSightHooks();
        RuleSetTableRow rs;
        rs.RuleSetID = 1;
        rs.BaseRule = ::BaseRuleType::BattleRoyale;
        rs.PlayerCount = 3;
        // This slot is static rather than a member of the arena, so each new Arena replaces its
        // contents.
        rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});

        Sim::RegisterSimulationAssets(db);
        db.LoadJson(kArenaJson);
        config.Seed = 7;
        // The lookups are dereferenced at once, so the JSON has to be loaded before them.
        config.Map = db.Get<lockstep::MapAsset>("Resources/DB/Map/Arena")->Ref;
        config.SimulationConfig = db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref;
        config.RuleSetID = 1;
        std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
        // The same relative order in which bench_sim_combat_systems.cpp lists these three for a
        // match: physics, sight, then character.
        systems.push_back(std::make_unique<Sim::SimplifiedPhysicsSystem>());
        systems.push_back(std::make_unique<Sim::SightSystem>());
        systems.push_back(std::make_unique<Sim::CharacterSystem>());
        lockstep::SimulationSettings settings;
        settings.EntityCapacity = 256;
        settings.HeapBytes = 1 << 20;
        settings.TicksPerSecond = 30;
        settings.PlayerCount = 18;
        ctx = Sim::CreateFrameContext(std::move(systems), db, config, settings);
        base = std::make_unique<Sim::Frame>(*ctx, &config);
        work = std::make_unique<Sim::Frame>(*ctx, &config);
        Sim::Frame& f = *base;
        f.Global()->NavMeshRef = db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Arena_NavMesh")->Ref;
        f.InitializeSystems();
        f.SetVerified(true);
        // Six squads of three around the middle, within sight of each other; some in the bushes
        // and the water, every other one moving, one in each squad sneaking.
        for (int i = 0; i < 18; ++i) {
            const EntityRef e = f.Create();
            const int squad = i / 3, member = i % 3;
            // Squads step 9 units along x and members 11 along y. For i = 8, squad 2 and member 2
            // give (-25 + 18 + 2, -15 + 22 + 2) = (-5, 9). Over all 18 players x runs from -25 to
            // 22 and y from -15 to 12, inside the arena.
            const FPVector2 position(FP(-25 + squad * 9 + member), FP(-15 + member * 11 + squad));
            f.Add(e, lockstep::Transform2D{position, FP::Zero});
            lockstep::PhysicsCollider2D collider;
            collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            collider.Layer = 8;
            f.Add(e, collider);
            Sim::Character c;
            c.Team = static_cast<std::int16_t>(squad + 1);
            c.MoveSpeed = FP(6);
            if (i % 2 == 0) c.Velocity = FPVector2(FP(3), FP(-2));
            f.Add(e, c);
            f.Add(e, Sim::Player{});
            f.Add(e, Sim::Sight{});
            if (member == 2)
                Sim::AddBuff(f, *f.Get<Sim::Character>(e), Sim::CharacterBuffType::Sneak, e, Sim::NullableFP(), FP(8), 1, 0, 0);
            players.push_back(e);
        }
        // Indices 4, 7, 10 and 13 are the middle members of squads 1 to 4, so no sneaking player
        // is moved off its place.
        f.Get<lockstep::Transform2D>(players[4])->Position = FPVector2(FP(10), FP(-10));  // bush 3
        f.Get<lockstep::Transform2D>(players[7])->Position = FPVector2(FP(11), FP(-9));   // bush 3
        f.Get<lockstep::Transform2D>(players[10])->Position = FPVector2(FP(-10), FP(10));  // bush 4
        f.Get<lockstep::Transform2D>(players[13])->Position = FPVector2(FP(0), FP(-20));   // water
        f.SetNumber(1);
        f.UpdateSystems();  // visible sets allocated, the world indexed
        work->CopyFromGen(f);
    }
    ~Arena() { Tables::Clear(); }

    // Advances `f` by one tick. The frame must still hold every entity in `players` with its
    // Character, because the looked-up pointers are used unchecked.
    void Tick(Sim::Frame& f, bool backwards) {
        // The velocities of the last tick's rules: every other player walks, turning back on
        // every other tick, so the frame stays the same from run to run.
        const FP sign = backwards ? FP::MinusOne : FP::One;
        // Even indices are the players that got a velocity in the constructor: (3, -2) going
        // forwards, (-3, 2) going backwards.
        for (std::size_t i = 0; i < players.size(); i += 2) f.Get<Sim::Character>(players[i])->Velocity = FPVector2(FP(3) * sign, FP(-2) * sign);
        f.SetNumber(f.Number() + 1);
        f.UpdateSystems();
    }
};

// Mean time of one copy plus checksum over 300 rounds. The checksums are folded into the caller's
// variable so that the work has a visible result. Leaves `work` equal to `base`.
double MicrosOfCopyAndChecksum(Arena& a, std::uint64_t& checksum) {
    constexpr int kReps = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i) {
        a.work->CopyFromGen(*a.base);
        checksum ^= a.work->CalculateChecksum();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kReps;
}

// The yardstick is taken first, on the same arena. The ticks then run on in `work` without a fresh
// copy between them, so each starts from the state the last one left.
void BM_SightAndPhysicsTick18Players(benchmark::State& state) {
    Arena a;
    std::uint64_t checksum = 0;
    const double copyChecksumUs = MicrosOfCopyAndChecksum(a, checksum);
    a.work->CopyFromGen(*a.base);
    bool backwards = false;
    // A clock of our own beside the library's, since the mean tick is needed as a number for the
    // ratio.
    const auto start = std::chrono::steady_clock::now();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        a.Tick(*a.work, backwards);
        backwards = !backwards;
        ++ticks;
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    const double tickUs = ticks > 0 ? spent.count() / static_cast<double>(ticks) : 0.0;
    benchmark::DoNotOptimize(checksum);
    state.counters["tick_us"] = tickUs;
    state.counters["copy_checksum_us"] = copyChecksumUs;
    // A tick of 50 us against a copy plus checksum of 20 us would give 2.5.
    state.counters["ratio_to_copy_checksum"] = copyChecksumUs > 0 ? tickUs / copyChecksumUs : 0.0;
    state.counters["phone_budget_us"] = 100.0;
}
BENCHMARK(BM_SightAndPhysicsTick18Players)->Unit(benchmark::kMicrosecond);

}  // namespace
