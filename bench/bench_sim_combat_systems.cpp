// One tick of the character, player, sight, simplified-physics, movement-process and squad
// systems, each and all six together, over a frame of 18 players (six squads of 3) made by the
// scripted match harness from configuration bytes: players walking, aiming, sneaking, in bushes
// and water, some on a movement process, some knocked down beside a reviving teammate. Each
// iteration copies the prepared frame (not timed) and times the systems' updates on the copy;
// the result is reported as a ratio to one copy plus checksum of the same frame in the same run
// (reported, not enforced; the 100 us a phone-sized tick budget allows is printed beside it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/MoveSubSystem.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/combat/SquadSystem.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "tests/support/match/MatchHarness.h"

namespace {

using lockstep::FP;
using lockstep::FPVector2;

constexpr std::int32_t kPlayers = 18;

Sim::Input Stick(std::int32_t degrees) {
    Sim::Input in;
    in.EncodedMovementDirection = static_cast<std::uint8_t>(degrees / 2 + 1);
    return in;
}

harness::MatchSpec Spec() {
    harness::MatchSpec spec;
    spec.RuleSetID = harness::kTrioRuleSet;
    for (std::int32_t i = 0; i < kPlayers; ++i) {
        const std::int32_t squad = i / 3, member = i % 3;
        harness::PlayerSpec p;
        p.UID = 1000 + i;
        p.Team = squad + 1;
        p.IsLeader = member == 0;
        p.IsBot = member == 2 && squad % 2 == 1;
        // Two rows of three squads, the members a unit apart, the squads within sight.
        p.Start = FPVector2(FP(-12 + (squad % 3) * 12 + member), FP(squad < 3 ? -6 : 4));
        spec.Players.push_back(p);
    }
    // Into bush 3, bush 4 and the water.
    spec.Players[4].Start = FPVector2(FP(10), FP(10));
    spec.Players[7].Start = FPVector2(FP(11), FP(10));
    spec.Players[10].Start = FPVector2(FP(10), FP(-10));
    spec.Players[13].Start = FPVector2(FP(-10), FP(10));
    return spec;
}

// The match after a few seconds of play, with the frame the benchmarks copy from.
struct Fight {
    harness::MatchHarness match{Spec()};
    std::unique_ptr<Sim::Frame> work;

    Fight() {
        for (std::int32_t i = 0; i < kPlayers; ++i) {
            if (i % 2 == 0) match.SetInput(i, Stick((i * 40) % 360));
            if (i % 6 == 1) {
                Sim::Input aim;
                aim.FireState = Sim::FireState::RobotSkill1;
                aim.SetIsHolding(true);
                aim.SetFireMagnitude(FP::_0_5);
                match.SetInput(i, aim);
            }
        }
        match.Run(5);
        Sim::Frame& f = match.Frame();
        for (std::int32_t squad = 0; squad < 6; ++squad) {
            const std::int32_t last = squad * 3 + 2;
            if (Sim::Character* c = match.Character(last))
                Sim::AddBuff(f, *c, Sim::CharacterBuffType::Sneak, c->EntityRef, Sim::NullableFP(), FP(5), 1, 0, 0);
        }
        // One member of every other squad knocked down beside a teammate, who revives it.
        for (std::int32_t squad = 0; squad < 6; squad += 2) {
            const std::int32_t fallen = squad * 3 + 1;
            if (Sim::Character* c = match.Character(fallen))
                Sim::OnDamaged(f, *c, match.Entity(((squad + 1) % 6) * 3), 5000, Sim::SkillType::Unknown);
        }
        // One member of each of the other squads on a long, slow move.
        for (std::int32_t squad = 1; squad < 6; squad += 2) {
            const std::int32_t mover = squad * 3 + 1;
            Sim::MoveToPosition(f, match.Entity(mover), match.Position(mover) + FPVector2(FP(4), FP(0)), FP(1), 20, false, false);
        }
        match.Run(40);  // the knocked-down reach Knockdown; the moves run on
        work = std::make_unique<Sim::Frame>(match.Frame().Context(), &match.Config());
        work->CopyFromGen(match.Frame());
    }

    Sim::Frame& Base() { return match.Frame(); }

    // What the prepared frame holds: players knocked down, entities on a movement process.
    std::int32_t KnockedDown() {
        std::int32_t n = 0;
        Base().FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef, Sim::Player* p) {
            if (p->BattleData.State == Sim::PlayerBattleState::Knockdown) ++n;
        });
        return n;
    }
    std::int32_t Moving() {
        std::int32_t n = 0;
        Base().FilterWithoutCulling<Sim::MovementProcess>().Each([&](lockstep::EntityRef, Sim::MovementProcess*) { ++n; });
        return n;
    }

    // One copy plus checksum of the frame, in microseconds (the mean of many).
    double CopyAndChecksumMicros() {
        constexpr int kReps = 300;
        std::uint64_t checksum = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kReps; ++i) {
            work->CopyFromGen(Base());
            checksum ^= work->CalculateChecksum();
        }
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(checksum);
        return spent.count() / kReps;
    }
};

template <typename... Systems>
void TickOf(benchmark::State& state) {
    Fight fight;
    const double copyUs = fight.CopyAndChecksumMicros();
    const lockstep::SystemSet& list = fight.Base().Context().Systems();
    std::vector<lockstep::SystemBase*> systems = {list.template Find<Systems>()...};
    for (lockstep::SystemBase* s : systems)
        if (!s) {
            state.SkipWithError("a system is missing from the harness");
            return;
        }
    const std::int32_t knockedDown = fight.KnockedDown(), moving = fight.Moving();
    if (knockedDown != 3 || moving != 3) {
        state.SkipWithError("the prepared fight lacks its knocked-down or moving players");
        return;
    }
    double total = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        fight.work->CopyFromGen(fight.Base());
        fight.work->SetNumber(fight.Base().Number() + 1);
        const auto start = std::chrono::steady_clock::now();
        for (lockstep::SystemBase* s : systems) s->Update(*fight.work);
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / 1e6);
        total += spent.count();
        ++ticks;
    }
    const double tickUs = ticks > 0 ? total / static_cast<double>(ticks) : 0.0;
    state.counters["tick_us"] = tickUs;
    state.counters["copy_checksum_us"] = copyUs;
    state.counters["ratio_to_copy_checksum"] = copyUs > 0 ? tickUs / copyUs : 0.0;
    state.counters["phone_budget_us"] = 100.0;
}

BENCHMARK_TEMPLATE(TickOf, Sim::CharacterSystem)->Name("BM_Tick18Players/Character")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TickOf, Sim::PlayerSystem)->Name("BM_Tick18Players/Player")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TickOf, Sim::SightSystem)->Name("BM_Tick18Players/Sight")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TickOf, Sim::SimplifiedPhysicsSystem)->Name("BM_Tick18Players/SimplifiedPhysics")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TickOf, Sim::MoveSubSystem)->Name("BM_Tick18Players/MoveSub")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TickOf, Sim::SquadSystem)->Name("BM_Tick18Players/Squad")->UseManualTime()->Unit(benchmark::kMicrosecond);
// All six in the match's order.
BENCHMARK_TEMPLATE(TickOf, Sim::SimplifiedPhysicsSystem, Sim::SightSystem, Sim::CharacterSystem, Sim::PlayerSystem, Sim::MoveSubSystem,
                   Sim::SquadSystem)
    ->Name("BM_Tick18Players/AllSix")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
