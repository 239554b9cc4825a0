/*
 * Builds a complete small simulation in one constructor call. Input records land in
 * Globals::Inputs, MoveSystem reads them by player number and moves the Position entities, and
 * commands reach Globals through OnCommand. The random state also lives in Globals and is
 * serialized with it. Script supplies input bytes that depend only on player and tick.
 */
#pragma once
// A tiny game for the runner's tests: 3-byte inputs (dx, dy, flags) moving each player's
// Position, a random jitter, commands summed into the globals.
#include <functional>
#include <memory>
#include <vector>

#include "platform/lockstep/Runner.h"

namespace runnertest {

using namespace lockstep;


// Three bytes travel as input, but the record in memory takes four. Pad fills the last one and is
// left out of Globals::Serialize.
struct Input {
    std::int8_t Dx, Dy;
    std::uint8_t Flags;
    std::uint8_t Pad;
};
struct Globals {
    SystemBits Systems;
    RNGSession Rng;
    FrameMetaData Meta;
    // Four slots, indexed by Position::Player without a check, so a Game must not have more than
    // four players.
    Input Inputs[4];
    std::int32_t Commands;
    static void Serialize(Globals* g, FrameSerializer& s) {
        SystemBits::Serialize(&g->Systems, s);
        RNGSession::Serialize(&g->Rng, s);
        FrameMetaData::Serialize(&g->Meta, s);
        for (auto& in : g->Inputs) {
            s.Serialize(in.Dx);
            s.Serialize(in.Dy);
            s.Serialize(in.Flags);
        }
        s.Serialize(g->Commands);
    }
};
struct Position {
    FPVector2 Value;
    std::int32_t Player;
    static void Serialize(Position* p, FrameSerializer& s) {
        s.Serialize(p->Value);
        s.Serialize(p->Player);
    }
};

struct MoveSystem : SystemBase {
    void Update(Frame& f) override {
        auto* g = f.GlobalsAs<Globals>();
        f.Filter<Position>().Each([&](EntityRef, Position* p) {
            const Input& in = g->Inputs[p->Player];
            // Each entity takes its own draw from the frame's generator, so the order in which the
            // filter visits entities affects the result.
            p->Value += FPVector2{FP(in.Dx), FP(in.Dy)} + FPVector2{f.RNG().Next(FP(0), FP::One), FP::Zero};
        });
    }
};
// Reads state outside the frame: differs between a first simulation and a re-simulation.
struct LeakySystem : SystemBase {
    int counter = 0;
    void Update(Frame& f) override {
        // The seventh update adds 7 to every Y, the fourteenth adds 14.
        if (++counter % 7 == 0)
            f.Filter<Position>().Each([&](EntityRef, Position* p) { p->Value.Y += FP(counter); });
    }
};

struct Game {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Simulator> sim;
    explicit Game(std::int32_t players, std::vector<std::int32_t> local = {0}, bool leaky = false, std::int32_t delay = 1,
                  std::vector<std::unique_ptr<SystemBase>> extra = {}, std::function<void(FrameContext&)> setup = {}) {
        SimulationSettings settings;
        settings.EntityCapacity = 64;
        auto layout = GlobalsLayout::For<Globals>(&Globals::Systems, &Globals::Rng, &Globals::Meta, &Globals::Serialize);
        layout.WithInputs(&Globals::Inputs);
        ctx = std::make_unique<FrameContext>(settings, layout);
        ctx->Components().Register<Position>("Position");
        std::vector<std::unique_ptr<SystemBase>> systems;
        systems.push_back(std::make_unique<MoveSystem>());
        if (leaky) systems.push_back(std::make_unique<LeakySystem>());
        // Extra systems are appended after MoveSystem and, if present, LeakySystem.
        for (auto& s : extra) systems.push_back(std::move(s));
        // Runs once Position is registered but before the systems are set, so a test can still
        // register components of its own.
        if (setup) setup(*ctx);
        ctx->SetSystems(std::move(systems));
        SessionSettings ss;
        ss.PlayerCount = players;
        ss.LocalPlayers = std::move(local);
        ss.InputDelay = delay;
        GameCallbacks cb;
        cb.Input.SerializedBytes = 3;
        cb.Input.RecordSize = sizeof(Input);
        // players is captured by value because the callback is used after this constructor has
        // returned.
        cb.InitFrame = [players](Frame& f) {
            f.RNG().Seed(1234);
            for (int p = 0; p < players; ++p) f.Add(f.Create(), Position{{FP(p * 10), FP(0)}, p});
        };
        cb.OnCommand = [](Frame& f, PlayerRef, BitStream& s) {
            // A command with fewer than 32 bits left is ignored.
            if (s.CanRead(32)) f.GlobalsAs<Globals>()->Commands += s.ReadInt32();
        };
        sim = std::make_unique<Simulator>(*ctx, ss, cb);
    }
};

// Player 1 at tick 7 gets {3, 1, 1}: (2 + 1) % 5, 1 % 3 and 7 & 1.
inline Bytes Script(std::int32_t player, std::int32_t tick) {
    // Changes every few ticks so that predictions (repeat the last input) go wrong.
    return Bytes{static_cast<std::uint8_t>((tick / 3 + player) % 5), static_cast<std::uint8_t>((tick / 4) % 3), static_cast<std::uint8_t>(tick & 1)};
}

}  // namespace runnertest
