// The networked session in real time: pacing against the wall clock, time correction, input
// redundancy, adaptive input delay, rollback from the first wrong input, desync reports and
// bounded memory. Every run is on a fake clock over the loopback network (1 ms per step).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "platform/lockstep/tests/SessionFixture.h"

using namespace lockstep;
namespace sessiontest {

namespace {
constexpr std::int64_t kSecond = 1'000'000;

// Trail of the verified frame behind the predicted one, sampled once per tick of wall time.
struct TrailSampler {
    std::vector<std::int32_t> samples;
    void Take(NetworkSession& s) { samples.push_back(s.Predicted().Number() - s.Verified().Number()); }
    std::int32_t Median() {
        if (samples.empty()) return -1;
        auto v = samples;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::int32_t Percentile90() {
        if (samples.empty()) return -1;
        auto v = samples;
        std::sort(v.begin(), v.end());
        return v[v.size() * 9 / 10];
    }
};
}  // namespace

// Over 10 s of wall time every peer predicts 300 +- 2 ticks, whatever the input delay, and the
// verified frame trails by max(0, one-way latency - delay) ticks; all peers verify alike.
TEST(NetworkPacing, PredictedTicksFollowWallTimeForEachDelay) {
    struct Case {
        std::int32_t peers;
        std::int32_t latencyMs, jitterMs, lossPercent;
        std::int32_t delay;
        std::int32_t trail;  // expected median trail: one-way latency in ticks (rounded up) - delay
    };
    // 80 ms + up to 15 ms jitter: processed 3 ticks after sending, so 3 ticks one way; 1 % of
    // the messages lost (one lost message is made good by the next).
    const Case cases[] = {
        {2, 80, 15, 1, 1, 2}, {2, 80, 15, 1, 3, 0}, {2, 80, 15, 1, 8, 0}, {2, 80, 15, 1, 15, 0},
        {18, 80, 15, 1, 1, 2}, {18, 80, 15, 1, 3, 0}, {18, 80, 15, 1, 8, 0}, {18, 80, 15, 1, 15, 0},
        {2, 240, 20, 1, 3, 5},  // 8 ticks one way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("peers " + std::to_string(c.peers) + " latency " + std::to_string(c.latencyMs) + " delay " + std::to_string(c.delay));
        Match m(c.peers, {c.latencyMs, c.jitterMs, c.lossPercent, 7}, [&](SessionSettings& s) { s.InputDelay = c.delay; });
        m.Connect(true);
        std::vector<TrailSampler> trails(m.peers.size());
        for (std::int64_t t = 0; t < 10 * kSecond; t += 1000) {
            m.Step();
            if (t >= 3 * kSecond && (t / 1000) % 33 == 0)
                for (std::size_t i = 0; i < m.peers.size(); ++i) trails[i].Take(m.Session(i));
        }
        for (std::size_t i = 0; i < m.peers.size(); ++i) {
            NetworkSession& s = m.Session(i);
            EXPECT_NEAR(s.Predicted().Number(), 300, 2) << "peer " << i;
            EXPECT_EQ(s.Predicted().Number(), s.CurrentTick()) << "peer " << i;
            EXPECT_NEAR(trails[i].Median(), c.trail, 1) << "peer " << i;
            EXPECT_LE(trails[i].Percentile90(), c.trail + 2) << "peer " << i;
            EXPECT_EQ(s.InputDelay(), c.delay);
        }
        // Every peer verified the same ticks alike.
        const auto& first = m.Session(0).GetRecording().Checksums;
        ASSERT_GT(first.size(), 250u);
        for (std::size_t i = 1; i < m.peers.size(); ++i) {
            const auto& other = m.Session(i).GetRecording().Checksums;
            const std::size_t n = std::min(first.size(), other.size());
            for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(first[k], other[k]) << "peer " << i << " tick " << k + 1;
        }
        EXPECT_FALSE(m.Session(0).Desync());
    }
}

// When the verified frame would trail by more than the rollback window, the predicted frame
// waits for it: the clock slows down rather than predicting farther.
TEST(NetworkPacing, PredictionWaitsAtTheRollbackWindow) {
    Match m(2, {700, 0, 0, 3}, [](SessionSettings& s) { s.InputDelay = 1; });  // 21 ticks one way
    m.Connect();
    std::int32_t worst = 0;
    for (std::int64_t t = 0; t < 10 * kSecond; t += 1000) {
        m.Step();
        for (std::size_t i = 0; i < 2; ++i) worst = std::max(worst, m.Session(i).Predicted().Number() - m.Session(i).Verified().Number());
    }
    EXPECT_LE(worst, 15);
    EXPECT_EQ(worst, 15);
    EXPECT_LT(m.Session(0).Predicted().Number(), 290);
    EXPECT_GT(m.Session(0).Verified().Number(), 100);
}

// A peer started 0.5 s late catches up by time correction: never more than 2 ticks gained in any
// second of wall time, one tick at a time, until both clocks agree.
TEST(NetworkPacing, ALatePeerConvergesWithinTheCorrectionRate) {
    Match m(2, {50, 10, 2, 11}, [](SessionSettings& s) { s.InputDelay = 2; });
    m.peers[1].startAtMicros = kSecond / 2;
    m.Connect();
    std::vector<std::int32_t> lateClock;  // the late peer's session tick at each of its wall ticks
    std::int32_t lastWall = 0;
    for (std::int64_t t = 0; t < 15 * kSecond; t += 1000) {
        m.Step();
        if (!m.peers[1].started) continue;
        NetworkSession& late = m.Session(1);
        if (late.WallTicks() != lastWall) {
            lastWall = late.WallTicks();
            lateClock.push_back(late.CurrentTick());
        }
    }
    ASSERT_GT(lateClock.size(), 400u);
    for (std::size_t i = 1; i < lateClock.size(); ++i) ASSERT_LE(lateClock[i] - lateClock[i - 1], 2) << "wall tick " << i;
    for (std::size_t i = 30; i < lateClock.size(); ++i) ASSERT_LE(lateClock[i] - lateClock[i - 30], 32) << "second ending at wall tick " << i;
    NetworkSession& early = m.Session(0);
    NetworkSession& late = m.Session(1);
    EXPECT_GT(late.TicksGained() + early.TicksLost(), 3);
    EXPECT_LE(std::abs(early.CurrentTick() - late.CurrentTick()), 1) << early.CurrentTick() << " vs " << late.CurrentTick();
    EXPECT_EQ(early.Verified().Number() > 0, true);
    EXPECT_FALSE(early.Desync());
}

namespace {
// Drops exactly one message: the first one for the given player and tick.
struct DropOne : ITransport {
    std::unique_ptr<ITransport> inner;
    std::int32_t player, tick;
    bool dropped = false;
    DropOne(std::unique_ptr<ITransport> t, std::int32_t p, std::int32_t k) : inner(std::move(t)), player(p), tick(k) {}
    void Send(const InputMessage& m) override {
        if (!dropped && m.Player == player && m.Tick == tick) {
            dropped = true;
            return;
        }
        inner->Send(m);
    }
    std::optional<InputMessage> Receive() override { return inner->Receive(); }
    bool ReceiveInto(InputMessage& out) override { return inner->ReceiveInto(out); }
};
}  // namespace

// A lost input message costs no stall: the next message carries the lost tick's input too, so
// nothing needs to be resent and the other peer's verified frame never falls back.
TEST(NetworkPacing, OneLostMessageCausesNoStall) {
    for (std::int32_t redundancy : {2, 1}) {
        SCOPED_TRACE("redundancy " + std::to_string(redundancy));
        auto tune = [&](SessionSettings& s) {
            s.InputDelay = 3;
            s.InputRedundancy = redundancy;
        };
        SessionGame ga(2, {0}, tune), gb(2, {1}, tune);
        LoopbackNetwork net({60, 0, 0, 5});  // 2 ticks one way: verified trails by 0
        auto drop = std::make_unique<DropOne>(net.Connect(), 0, 100);
        DropOne* d = drop.get();
        NetworkSession a(*ga.sim, std::move(drop)), b(*gb.sim, net.Connect());
        a.Start();
        b.Start();
        std::int32_t worst = 0;
        for (std::int64_t t = 1; t <= 8 * kSecond / 1000; ++t) {
            net.Advance();
            if (t * 30 / 1000 != (t - 1) * 30 / 1000) {
                a.SetLocalInput(0, Sample(0, a.LastScheduledTick()));
                b.SetLocalInput(1, Sample(1, b.LastScheduledTick()));
                a.Tick();
                b.Tick();
                if (b.CurrentTick() > 60) worst = std::max(worst, b.Predicted().Number() - b.Verified().Number());
            }
        }
        ASSERT_TRUE(d->dropped);
        if (redundancy == 2) {
            EXPECT_LE(worst, 1);  // at most the one tick the next message is later
            EXPECT_EQ(a.MessagesResent(), 0);
        } else {
            EXPECT_GT(worst, 1);  // without redundancy the tick waits for a resend
            EXPECT_GT(a.MessagesResent(), 0);
        }
        EXPECT_GE(b.Verified().Number(), 230);
    }
}

// The adaptive delay follows the measured round trip (within 1 .. 15, only on a clear change),
// and every sampled local input lands in exactly one tick, in order, through the changes.
TEST(NetworkPacing, AdaptiveDelayFollowsTheRoundTripWithoutSkippingInputs) {
    Match m(2, {200, 10, 0, 21}, [](SessionSettings& s) {
        s.InputDelay = 1;
        s.AdaptiveInputDelay = true;
    });
    m.Connect(true);
    m.Run(6 * kSecond);
    // 200 ms one way: 6 to 7 ticks, 8 with the tick a message waits to be processed.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GE(m.Session(i).InputDelay(), 6) << i;
        EXPECT_LE(m.Session(i).InputDelay(), 9) << i;
        EXPECT_GT(m.Session(i).RoundTripTicks(), 10) << i;
    }
    const std::int32_t high = m.Session(0).InputDelay();
    m.net.SetOptions({40, 5, 0, 21});
    m.Run(8 * kSecond);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LE(m.Session(i).InputDelay(), 3) << i;
        EXPECT_LT(m.Session(i).InputDelay(), high) << i;
    }
    // The samples of player 0 in its verified ticks: 0, 1, 2, ... without gap or repeat (its
    // first ticks carry the zero input of the start).
    const Recording& rec = m.Session(1).GetRecording();
    std::int32_t expected = 0;
    for (std::size_t i = 1; i < rec.Ticks.size(); ++i) {  // tick 1 has the start's zero input
        ASSERT_EQ(*rec.Ticks[i][0].Input, Sample(0, expected)) << "tick " << i + 1;
        ++expected;
    }
    EXPECT_GT(expected, 350);
    EXPECT_NEAR(m.Session(0).Predicted().Number(), 420, 4);
}

// ---- rollback from the first wrong input ----
namespace {
struct Manual : ITransport {
    std::deque<InputMessage> in;
    std::int32_t sent = 0;
    void Send(const InputMessage&) override { ++sent; }
    std::optional<InputMessage> Receive() override {
        if (in.empty()) return std::nullopt;
        auto m = std::move(in.front());
        in.pop_front();
        return m;
    }
    void Give(std::int32_t tick, std::int32_t player, Bytes input) {
        InputMessage m;
        m.Tick = tick;
        m.Player = player;
        m.Data.Input = std::move(input);
        in.push_back(std::move(m));
    }
};
}  // namespace

// A late input that differs from the prediction at tick t restores the saved frame of t - 1 and
// simulates again exactly from t; the result equals a session that had every input in time.
TEST(NetworkRollback, ResimulatesExactlyFromTheFirstWrongTick) {
    struct Case {
        std::int32_t known;      // player 1's inputs known up to this tick (the verified frame)
        std::int32_t predicted;  // the predicted frame's tick when the late input arrives
        std::int32_t late;       // the tick of the late input that differs
    };
    const Case cases[] = {{0, 10, 1}, {0, 10, 5}, {0, 10, 10}, {3, 12, 4}, {3, 12, 12}, {5, 20, 6}, {5, 20, 20}, {2, 17, 9}};
    const Bytes x{2, 1, 0}, y{0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE("known " + std::to_string(c.known) + " predicted " + std::to_string(c.predicted) + " late " + std::to_string(c.late));
        SessionGame g(2, {0}, [](SessionSettings& s) { s.TimeCorrectionRate = 0; });
        auto manual = std::make_unique<Manual>();
        Manual* net = manual.get();
        NetworkSession s(*g.sim, std::move(manual));
        s.Start();
        std::map<std::int32_t, Bytes> local;  // player 0's input of each tick
        for (std::int32_t t = 1; t <= s.LastScheduledTick(); ++t) local[t] = Bytes{0, 0, 0};
        for (std::int32_t t = 1; t <= c.known; ++t) net->Give(t, 1, x);
        for (std::int32_t t = 1; t <= c.predicted; ++t) {
            s.SetLocalInput(0, Sample(0, t));
            s.Tick();
            local[s.LastScheduledTick()] = Sample(0, t);
        }
        ASSERT_EQ(s.Predicted().Number(), c.predicted);
        ASSERT_EQ(s.Verified().Number(), c.known);
        const std::int32_t before = s.Rollbacks();
        net->Give(c.late, 1, y);
        s.Pump();
        ASSERT_EQ(s.Rollbacks(), before + 1);
        // A late input that completes the next verified tick is simulated there (from the
        // verified frame, the frame before it); the prediction then starts from the tick after.
        const bool completesVerified = c.late == c.known + 1;
        EXPECT_EQ(s.Verified().Number(), completesVerified ? c.late : c.known);
        EXPECT_EQ(s.LastRollbackFrom(), completesVerified ? c.late + 1 : c.late);
        EXPECT_EQ(s.LastRollbackTo(), c.predicted);
        EXPECT_EQ(s.Predicted().Number(), c.predicted);
        // The same ticks in a local session with player 1's inputs as the prediction has them:
        // x where known, the last known input repeated where not (zero before any), y from the
        // late tick on.
        SessionGame gl(2, {0, 1});
        LocalSession ref(*gl.sim);
        ref.Start();
        for (std::int32_t t = 1; t <= c.predicted; ++t) {
            TickInputs in(2);
            in[0].Input = local[t];
            in[1].Input = t >= c.late ? y : (c.known > 0 ? x : Bytes{0, 0, 0});
            ref.Tick(in);
        }
        EXPECT_EQ(s.Predicted().CalculateChecksum(), ref.Verified().CalculateChecksum());
        // An input that matches the prediction rolls nothing back.
        if (c.late + 1 <= c.predicted) {
            net->Give(c.late + 1, 1, y);
            s.Pump();
            EXPECT_EQ(s.Rollbacks(), before + 1);
        }
    }
}

// ---- desync detection ----
namespace {
// Every peer has it; on the broken one its verified frame of tick 40 moves every body a little.
struct Nondeterministic : SystemBase {
    bool broken;
    explicit Nondeterministic(bool b) : broken(b) {}
    void Update(Frame& f) override {
        if (broken && f.IsVerified() && f.Number() == 40) f.Filter<Body>().Each([](EntityRef, Body* b) { b->Position.X += FP::Epsilon; });
    }
};
}  // namespace

TEST(NetworkDesync, ANondeterministicPeerIsReportedOnceWithTickAndPart) {
    Match m(2, {50, 10, 5, 13}, [](SessionSettings& s) { s.ChecksumInterval = 10; },
            [](std::int32_t peer) {
                std::vector<std::unique_ptr<SystemBase>> extra;
                extra.push_back(std::make_unique<Nondeterministic>(peer == 1));
                return extra;
            });
    m.Connect();
    std::vector<std::vector<DesyncReport>> reports(2);
    rk::LogCapture log;
    for (std::size_t i = 0; i < 2; ++i) {
        m.Step();  // starts the peers
        m.peers[i].runner->Desynced.Subscribe([&reports, i](const DesyncReport& r) { reports[i].push_back(r); });
    }
    m.Run(5 * kSecond);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(reports[i].size(), 1u) << "peer " << i;
        const DesyncReport& r = reports[i][0];
        EXPECT_EQ(r.Tick, 40);
        EXPECT_EQ(r.LastAgreedTick, 30);
        EXPECT_EQ(r.Player, 1 - static_cast<std::int32_t>(i));
        EXPECT_EQ(r.Part, "component Body") << r.Text;
        EXPECT_EQ(m.Session(i).Desync()->Tick, 40);
    }
    EXPECT_TRUE(log.Contains("desync at tick 40 with player 1 (last agreed tick 30): component Body"));
    EXPECT_GT(m.Session(0).Verified().Number(), 120);  // the session goes on
}

TEST(NetworkDesync, DeterministicPeersNeverReport) {
    Match m(3, {70, 20, 10, 17}, [](SessionSettings& s) { s.ChecksumInterval = 5; });
    m.Connect();
    m.Run(4 * kSecond);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(m.Session(i).Desync()) << m.Session(i).Desync()->Text;
        EXPECT_GT(m.Session(i).Verified().Number(), 100);
    }
}

// ---- memory over a whole match, events, frames ----

// Twenty minutes of a match keep every ring, pool and record at the size it had after the first
// minute (nothing grows with the match's length).
TEST(NetworkMemory, StaysFlatOverATwentyMinuteMatch) {
    SessionGame ga(3, {0}), gb(3, {1}), gc(3, {2});
    LoopbackNetwork net({2, 1, 5, 29});  // steps of one tick
    NetworkSession a(*ga.sim, net.Connect()), b(*gb.sim, net.Connect()), c(*gc.sim, net.Connect());
    NetworkSession* all[] = {&a, &b, &c};
    std::int64_t delivered = 0;
    a.Events().SubscribeAll([&](const EventBase&) { ++delivered; });
    for (auto* s : all) s->Start();
    auto run = [&](std::int32_t ticks) {
        for (std::int32_t t = 0; t < ticks; ++t) {
            for (std::int32_t p = 0; p < 3; ++p) all[p]->SetLocalInput(p, Sample(p, all[p]->LastScheduledTick()));
            for (auto* s : all) s->Tick();
            net.Advance();
        }
    };
    struct Snapshot {
        SessionCounters counters;
        std::size_t pool;
        void ExpectSameAs(const Snapshot& o) const {
            EXPECT_EQ(counters.InputSlots, o.counters.InputSlots);
            EXPECT_EQ(counters.SavedFrames, o.counters.SavedFrames);
            EXPECT_EQ(counters.ChecksumSlots, o.counters.ChecksumSlots);
            EXPECT_EQ(counters.RecordedTicks, o.counters.RecordedTicks);
            EXPECT_EQ(counters.InputBytes, o.counters.InputBytes);
            // Events are remembered for the ticks that may be simulated again: at most the window.
            EXPECT_LE(counters.RememberedEventTicks, 16u);
            EXPECT_LE(o.counters.RememberedEventTicks, 16u);
        }
    };
    run(60 * 30);
    const Snapshot minute{a.Counters(), net.PooledMessages()};
    const std::size_t eventsMade = a.Counters().PooledEvents;
    run(19 * 60 * 30);
    const Snapshot end{a.Counters(), net.PooledMessages()};
    end.ExpectSameAs(minute);
    EXPECT_EQ(end.counters.RecordedTicks, 0u);
    EXPECT_LE(end.pool, minute.pool + minute.pool / 10);  // the pool only covers bursts of jitter
    EXPECT_LE(end.counters.PooledEvents, eventsMade + 16);  // events come back to the pool
    EXPECT_GT(a.Verified().Number(), 20 * 60 * 30 - 10);
    EXPECT_GT(delivered, 20 * 60 * 30 * 3);
    EXPECT_FALSE(a.Desync());
}

// Dispatched events say which frame raised them: synced ones always come from verified frames,
// always-events of ticks the peer predicted come from predicted frames, and each is delivered once.
TEST(NetworkEvents, EventsTellVerifiedFromPredictedFrames) {
    Match m(2, {120, 0, 0, 3}, [](SessionSettings& s) { s.InputDelay = 1; });
    m.Connect();
    std::map<std::pair<std::int32_t, std::int32_t>, int> moved;  // (tick, player) -> deliveries
    int fromPredicted = 0, fromVerified = 0, synced = 0, syncedPredicted = 0;
    m.Step();
    m.Step();
    EventDispatcher* d = m.peers[0].runner->Events();
    d->Subscribe<Moved>([&](const Moved& e) {
        ++moved[{e.Tick, e.Player}];
        (e.FromVerifiedFrame ? fromVerified : fromPredicted)++;
    });
    d->Subscribe<TickDone>([&](const TickDone& e) {
        ++synced;
        if (!e.FromVerifiedFrame) ++syncedPredicted;
    });
    m.Run(3 * kSecond);
    EXPECT_GT(fromPredicted, 100);
    EXPECT_GT(synced, 50);
    EXPECT_EQ(syncedPredicted, 0);
    for (const auto& [key, n] : moved) ASSERT_LE(n, 1) << "tick " << key.first << " player " << key.second;
}

// The runner's frames are the same objects for the whole match: a resync copies into them, so a
// view that keeps a Frame* reads the resynced state; the fraction of the current tick is given.
TEST(NetworkFrames, ResyncKeepsTheFrameObjectsAndTheRunnerGivesTheTickFraction) {
    Match m(2, {30, 0, 0, 5});
    m.Connect();
    m.Run(2 * kSecond);
    SessionRunner& b = *m.peers[1].runner;
    Frame* verified = b.Verified();
    Frame* predicted = b.Predicted();
    const Bytes snapshot = m.peers[0].runner->Verified()->Snapshot();
    const std::uint64_t sum = m.peers[0].runner->Verified()->CalculateChecksum();
    ASSERT_TRUE(b.Resync(snapshot));
    EXPECT_EQ(b.Verified(), verified);
    EXPECT_EQ(b.Predicted(), predicted);
    EXPECT_EQ(verified->CalculateChecksum(), sum);
    EXPECT_TRUE(verified->IsVerified());
    std::string error;
    EXPECT_FALSE(b.Resync(Bytes{1, 2, 3}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(verified->CalculateChecksum(), sum);  // a failed resync changes nothing
    m.Run(kSecond);
    EXPECT_EQ(b.Verified(), verified);
    EXPECT_GT(verified->Number(), 50);
    // A snapshot older than the inputs the session keeps cannot be caught up from: refused.
    m.Run(3 * kSecond);
    const std::uint64_t now = verified->CalculateChecksum();
    EXPECT_FALSE(b.Resync(snapshot, &error));
    EXPECT_NE(error.find("older than the kept inputs"), std::string::npos) << error;
    EXPECT_EQ(verified->CalculateChecksum(), now);

    SessionGame g(1, {0});
    SessionRunner r(*g.sim);
    RunnerStartParameters p;
    p.Mode = RunnerMode::Local;
    ASSERT_TRUE(r.Start(std::move(p)));
    r.Update(kSecond / 30 / 2);  // half a tick
    EXPECT_EQ(r.Verified()->Number(), 0);
    EXPECT_NEAR(r.TickFraction().RawValue, FP::_0_5.RawValue, 4);
    r.Update(kSecond / 30 / 2 + 2);
    EXPECT_EQ(r.Verified()->Number(), 1);
    EXPECT_LT(r.TickFraction().RawValue, 10);

    // A local session started again from a snapshot restores into its frame.
    LocalSession local(*g.sim);
    local.Start();
    Frame* f = &local.Verified();
    local.Tick();
    const Bytes one = local.Verified().Snapshot();
    local.Tick();
    ASSERT_TRUE(local.StartFrom(one));
    EXPECT_EQ(&local.Verified(), f);
    EXPECT_EQ(f->Number(), 1);
}

}  // namespace sessiontest
