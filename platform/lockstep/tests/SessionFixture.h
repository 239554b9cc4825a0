/*
 * Builds complete matches in one process and moves them on deterministically. SessionGame wires a
 * context, its systems and a simulator; Match makes one per peer, puts a SessionRunner on it and
 * lets the runner poll Sample for its input. Connect has to come before the first Step, because
 * Step moves each peer's transport out of pending_ when it starts that peer. A test can set
 * startAtMicros before stepping to make a peer join late. After that Step or Run advances the
 * clock, the network and the runners together.
 */
#pragma once
// A small game for the networked-session tests, for up to 18 players: 3-byte inputs moving each
// player's entity, a view event per player and tick (always) and one per tick (synced), optional
// extra systems; and a match of peers, each a SessionRunner over one LoopbackNetwork, driven by a
// fake clock in steps of one millisecond (a network step is one millisecond).
#include <functional>
#include <memory>
#include <vector>

#include "platform/lockstep/SessionRunner.h"

namespace sessiontest {

using namespace lockstep;

// Sizes Globals::Inputs, which MoveSystem indexes by player, so a match must not have more players
// than this.
constexpr int kMaxPlayers = 18;

// The record takes four bytes in memory but three when serialized, as Pad is left out. A new field
// has to be added to Globals::Serialize, SerializedBytes and Sample as well.
struct Input {
    std::int8_t Dx, Dy;
    std::uint8_t Flags;
    std::uint8_t Pad;
};
struct Globals {
    SystemBits Systems;
    RNGSession Rng;
    FrameMetaData Meta;
    Input Inputs[kMaxPlayers];
    static void Serialize(Globals* g, FrameSerializer& s) {
        SystemBits::Serialize(&g->Systems, s);
        RNGSession::Serialize(&g->Rng, s);
        FrameMetaData::Serialize(&g->Meta, s);
        for (auto& in : g->Inputs) {
            s.Serialize(in.Dx);
            s.Serialize(in.Dy);
            s.Serialize(in.Flags);
        }
    }
};
struct Body {
    FPVector2 Position;
    std::int32_t Player;
    static void Serialize(Body* b, FrameSerializer& s) {
        s.Serialize(b->Position);
        s.Serialize(b->Player);
    }
};
// The hash is 1271 plus the player, for example 1274 for player 3. It tells the players' events
// within a tick apart, but is the same for one player at every tick.
struct Moved : EventBase {
    static constexpr std::int32_t ID = 1;
    static constexpr EventRule Rule = EventRule::Always;
    std::int32_t Player = 0;
    std::uint32_t ComputeHash() const override { return 41u * 31u + static_cast<std::uint32_t>(Player); }
};
struct TickDone : EventBase {
    static constexpr std::int32_t ID = 2;
    static constexpr EventRule Rule = EventRule::Synced;
};

struct MoveSystem : SystemBase {
    void Update(Frame& f) override {
        auto* g = f.GlobalsAs<Globals>();
        f.Filter<Body>().Each([&](EntityRef, Body* b) {
            const Input& in = g->Inputs[b->Player];
            // Each body draws one random number per tick, so the result depends on the generator's
            // state and the order of the bodies as well as on the inputs. A wrong rollback
            // therefore shows even when the inputs are zero.
            b->Position += FPVector2{FP(in.Dx), FP(in.Dy)} + FPVector2{f.RNG().Next(FP(0), FP::One), FP::Zero};
            // RaiseEvent may give no event, so Player is written only when there is one.
            if (auto* e = f.RaiseEvent<Moved>()) e->Player = b->Player;
        });
        f.RaiseEvent<TickDone>();
    }
};

// The simulator is built on *ctx and declared after it, so it is destroyed first.
struct SessionGame {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Simulator> sim;
    SessionGame(std::int32_t players, std::vector<std::int32_t> local, std::function<void(SessionSettings&)> tune = {},
                std::vector<std::unique_ptr<SystemBase>> extra = {}) {
        SimulationSettings settings;
        settings.EntityCapacity = 64;
        auto layout = GlobalsLayout::For<Globals>(&Globals::Systems, &Globals::Rng, &Globals::Meta, &Globals::Serialize);
        layout.WithInputs(&Globals::Inputs);
        ctx = std::make_unique<FrameContext>(settings, layout);
        ctx->Components().Register<Body>("Body");
        std::vector<std::unique_ptr<SystemBase>> systems;
        systems.push_back(std::make_unique<MoveSystem>());
        for (auto& s : extra) systems.push_back(std::move(s));
        ctx->SetSystems(std::move(systems));
        SessionSettings ss;
        ss.PlayerCount = players;
        ss.LocalPlayers = std::move(local);
        // Runs after the player count and local players are set, so a test can override these too.
        if (tune) tune(ss);
        GameCallbacks cb;
        cb.Input.SerializedBytes = 3;
        cb.Input.RecordSize = sizeof(Input);
        // The player count is captured by value because the callback can run after the constructor
        // has returned. The fixed seed and positions (x = 0, 10, 20 and so on) give every peer the
        // same first frame.
        cb.InitFrame = [players](Frame& f) {
            f.RNG().Seed(99);
            for (int p = 0; p < players; ++p) f.Add(f.Create(), Body{{FP(p * 10), FP(0)}, p});
        };
        sim = std::make_unique<Simulator>(*ctx, ss, cb);
    }
};

// The input a player gives at its n-th sample: changes every few samples, so predictions (the
// last input repeated) go wrong now and then.
inline Bytes Sample(std::int32_t player, std::int32_t n) {
    // Player 1 at n = 12 gives (2 + 1) % 3 = 0, 1 % 2 = 1 and 12. The last byte differs at each
    // sample, but MoveSystem reads only the first two.
    return Bytes{static_cast<std::uint8_t>((n / 5 + player) % 3), static_cast<std::uint8_t>((n / 7) % 2), static_cast<std::uint8_t>(n & 0x7F)};
}

struct Match {
    struct Peer {
        std::unique_ptr<SessionGame> game;
        std::unique_ptr<SessionRunner> runner;
        std::int64_t startAtMicros = 0;
        std::int32_t samples = 0;
        bool started = false;
    };
    LoopbackNetwork net;
    std::vector<Peer> peers;
    std::int64_t clock = 0;  // microseconds

    Match(std::int32_t players, LoopbackNetwork::Options options, std::function<void(SessionSettings&)> tune = {},
          std::function<std::vector<std::unique_ptr<SystemBase>>(std::int32_t peer)> extra = {})
        : net(options) {
        for (std::int32_t p = 0; p < players; ++p) {
            Peer peer;
            peer.game = std::make_unique<SessionGame>(players, std::vector<std::int32_t>{p}, tune, extra ? extra(p) : std::vector<std::unique_ptr<SystemBase>>{});
            peer.runner = std::make_unique<SessionRunner>(*peer.game->sim);
            peers.push_back(std::move(peer));
        }
        // A second loop, because each callback keeps a reference to its Peer: adding to the vector
        // could move the elements and leave the reference dangling. For the same reason peers must
        // not grow later.
        for (std::int32_t p = 0; p < players; ++p) {
            Peer& peer = peers[static_cast<std::size_t>(p)];
            peer.runner->PollInput = [&peer, p](std::int32_t) { return std::optional<Bytes>(Sample(p, peer.samples++)); };
        }
    }
    // Connects every peer (all endpoints exist from the start; a late peer's inbox fills).
    void Connect(bool record = false) {
        std::vector<std::unique_ptr<ITransport>> transports;
        for (std::size_t i = 0; i < peers.size(); ++i) transports.push_back(net.Connect());
        for (std::size_t i = 0; i < peers.size(); ++i) {
            pending_.push_back(std::move(transports[i]));
            record_ = record;
        }
    }
    NetworkSession& Session(std::size_t peer) { return *peers[peer].runner->Network(); }
    // One millisecond of wall time: the network, then every started peer.
    void Step() {
        clock += 1000;
        net.Advance();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Peer& p = peers[i];
            if (!p.started) {
                // A start time of 5000 starts the peer in the fifth Step, and its first Update
                // follows in that same Step. The started flag matters because the transport can be
                // moved out only once.
                if (clock < p.startAtMicros) continue;
                RunnerStartParameters params;
                params.NetworkClient = std::move(pending_[i]);
                params.Record = record_;
                p.runner->Start(std::move(params));
                p.started = true;
            }
            p.runner->Update(1000);
        }
    }
    void Run(std::int64_t micros) {
        // Part of a millisecond counts as a whole step: Run(2500) makes three.
        for (std::int64_t t = 0; t < micros; t += 1000) Step();
    }

private:
    std::vector<std::unique_ptr<ITransport>> pending_;
    bool record_ = false;
};

}  // namespace sessiontest
