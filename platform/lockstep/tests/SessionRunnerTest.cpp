/*
 * Drives SessionRunner by wall time, as a game loop would, in multiplayer and local mode. A test
 * fills RunnerStartParameters, starts the runner and calls Update with microseconds, and the
 * runner turns these into ticks and polls or reuses the local input. Networked tests use either
 * Silent, where nothing is ever verified, or a LoopbackNetwork that the test advances itself after
 * the runners. Results are checked through frame numbers, checksums and recordings replayed in a
 * separate LocalSession.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/SessionRunner.h"
#include "platform/lockstep/tests/RunnerFixture.h"

using namespace lockstep;
namespace runnertest {

namespace {
// This is 33334 microseconds, and 30 of them make 1,000,020, so each Update gives at least one
// tick. The surplus is under a microsecond each time and would take tens of thousands of updates
// to add a tick, so the tests can equate updates with ticks.
constexpr std::int64_t kTick = 1'000'000 / 30 + 1;  // a little more than one tick of wall time

// Without input from the other player no tick can be verified, while prediction still runs.
struct Silent : ITransport {  // a network where nobody answers
    void Send(const InputMessage&) override {}
    std::optional<InputMessage> Receive() override { return std::nullopt; }
};
}  // namespace

TEST(SessionRunner, MultiplayerStartTimesOutAfterTwelveSecondsWithoutAVerifiedFrame) {
    Game g(2, {0});
    SessionRunner r(*g.sim);
    EXPECT_EQ(r.Verified(), nullptr);
    int started = 0;
    r.GameStarted.Subscribe([&](Frame& f) {
        ++started;
        EXPECT_EQ(f.Number(), 0);
    });
    RunnerStartParameters p;
    std::string error;
    // The refused start raises no GameStarted and leaves the runner usable: the real start below
    // succeeds and the count is 1.
    EXPECT_FALSE(r.Start(RunnerStartParameters{}, &error));  // multiplayer without a network client
    EXPECT_NE(error.find("network client"), std::string::npos);
    p.NetworkClient = std::make_unique<Silent>();
    p.StartTimeoutMicros = kMatchStartTimeoutMicros;
    ASSERT_TRUE(r.Start(std::move(p)));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(r.HasNetworkClient());
    EXPECT_FALSE(r.HasVerifiedFrame());
    // Paused time does not count toward the time-out.
    r.SetPaused(true);
    // Twenty seconds would be well past the limit if paused time counted.
    for (int i = 0; i < 20; ++i) r.Update(1'000'000);
    EXPECT_FALSE(r.StartTimedOut());
    r.SetPaused(false);
    for (int i = 0; i < 11; ++i) r.Update(1'000'000);
    EXPECT_FALSE(r.StartTimedOut());
    // Eleven seconds and 999,999 microseconds are one short of the limit; the next microsecond
    // makes exactly twelve seconds, which already counts as timed out.
    r.Update(999'999);
    EXPECT_FALSE(r.StartTimedOut());
    r.Update(1);
    EXPECT_TRUE(r.StartTimedOut());
    const std::int32_t predicted = r.Predicted()->Number();
    r.Update(1'000'000);  // a timed-out runner no longer simulates
    EXPECT_EQ(r.Predicted()->Number(), predicted);
    r.Shutdown();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(r.Verified(), nullptr);
    EXPECT_FALSE(r.Start(RunnerStartParameters{}));
}

TEST(SessionRunner, TwoPeersStartVerifyAndResync) {
    Game ga(2, {0}, false, 2), gb(2, {1}, false, 2);
    LoopbackNetwork net({1, 1, 10, 4});
    SessionRunner a(*ga.sim), b(*gb.sim);
    RunnerStartParameters pa, pb;
    pa.NetworkClient = net.Connect();
    pb.NetworkClient = net.Connect();
    pa.StartTimeoutMicros = pb.StartTimeoutMicros = kMatchStartTimeoutMicros;
    pa.Record = pb.Record = true;
    int tickA = 0, tickB = 0;
    // The counter rises with each poll and not with each Update, so the script moves on only when
    // the runner asks for an input.
    a.PollInput = [&](std::int32_t) { return std::optional<Bytes>(Script(0, tickA++)); };
    b.PollInput = [&](std::int32_t) { return std::optional<Bytes>(Script(1, tickB++)); };
    int resynced = 0;
    b.GameResynced.Subscribe([&](Frame&) { ++resynced; });
    ASSERT_TRUE(a.Start(std::move(pa)));
    ASSERT_TRUE(b.Start(std::move(pb)));
    for (int i = 0; i < 90; ++i) {
        a.Update(kTick);
        b.Update(kTick);
        net.Advance();
    }
    EXPECT_TRUE(a.HasVerifiedFrame());
    EXPECT_FALSE(a.StartTimedOut());
    EXPECT_GT(a.Verified()->Number(), 40);
    EXPECT_TRUE(a.Predicted()->IsPredicted());
    // b is ahead of the snapshot: it simulates its own verified ticks again from it.
    ASSERT_GE(b.Verified()->Number(), a.Verified()->Number());
    // Kept before the resync as the base for the progress check further down.
    const std::int32_t at = a.Verified()->Number();
    ASSERT_TRUE(b.Resync(a.Verified()->Snapshot()));
    EXPECT_EQ(resynced, 1);
    // Equal right after the call: Resync replaces b's verified frame at once and does not wait for
    // a later Update.
    EXPECT_EQ(b.Verified()->CalculateChecksum(), a.Verified()->CalculateChecksum());
    for (int i = 0; i < 60; ++i) {
        a.Update(kTick);
        b.Update(kTick);
        net.Advance();
    }
    // Pumping without Update adds no wall time, so no new ticks are predicted; messages still
    // under way arrive and both peers verify up to the same tick.
    for (int i = 0; i < 60; ++i) {
        a.Network()->Pump();
        b.Network()->Pump();
        net.Advance();
    }
    ASSERT_EQ(a.Verified()->Number(), b.Verified()->Number());
    ASSERT_GE(a.Verified()->Number(), at + 58);  // real time: 60 wall ticks, 60 ticks
    const auto& sumsA = a.Network()->GetRecording().Checksums;
    const auto& sumsB = b.Network()->GetRecording().Checksums;
    ASSERT_EQ(sumsA.size(), sumsB.size());
    for (std::size_t i = 0; i < sumsA.size(); ++i) ASSERT_EQ(sumsA[i], sumsB[i]) << "tick " << i + 1;
    // The networked match replays in a local session with the same checksum at every tick.
    const Recording rec = Recording::FromBytes(a.GetRecording().ToBytes());
    // There is one recorded entry for each verified tick; predicted ticks are not in the
    // recording.
    ASSERT_EQ(static_cast<std::int32_t>(rec.Ticks.size()), a.Verified()->Number());
    Game gl(2, {0, 1});
    LocalSession replay(*gl.sim);
    EXPECT_EQ(replay.Replay(rec), std::nullopt);
    // b verified the ticks before the snapshot itself, so its recording is whole and the same.
    EXPECT_EQ(b.GetRecording().Checksums, rec.Checksums);
}

TEST(SessionRunner, LocalModeRunsTheSyncTestAndRecords) {
    Game g(1, {0});
    SessionRunner r(*g.sim);
    RunnerStartParameters p;
    p.Mode = RunnerMode::Local;
    p.SyncTestTicks = 5;
    p.Record = true;
    p.RuntimeConfig = Bytes{7, 7};
    int tick = 0;
    // Counts up before the call, so the first poll gives Script(0, 1).
    r.PollInput = [&](std::int32_t) { return std::optional<Bytes>(Script(0, ++tick)); };
    ASSERT_TRUE(r.Start(std::move(p)));
    for (int i = 0; i < 40; ++i) r.Update(kTick);
    EXPECT_EQ(r.Verified()->Number(), 40);
    EXPECT_EQ(r.SyncFailure(), std::nullopt);
    const Recording rec = r.GetRecording();
    EXPECT_EQ(rec.RuntimeConfig, (Bytes{7, 7}));
    // The sync test simulates ticks again, yet the recording has 40 entries for 40 ticks: repeated
    // simulations are not recorded.
    ASSERT_EQ(rec.Ticks.size(), 40u);
    Game g2(1, {0});
    LocalSession replay(*g2.sim);
    EXPECT_EQ(replay.Replay(rec), std::nullopt);
}

TEST(SessionRunner, LocalModeFromASnapshotPausesWithoutABurst) {
    Game g(1, {0});
    SessionRunner first(*g.sim);
    RunnerStartParameters p;
    p.Mode = RunnerMode::Local;
    ASSERT_TRUE(first.Start(std::move(p)));
    EXPECT_TRUE(first.HasVerifiedFrame());
    EXPECT_FALSE(first.HasNetworkClient());
    // Local mode has nothing to predict, so both calls return the same frame.
    EXPECT_EQ(first.Verified(), first.Predicted());
    // Set once and used for all later ticks, as no PollInput is given.
    first.SetLocalInput(0, Bytes{1, 0, 0});
    first.Update(1'000'000);  // exactly 30 ticks per second of wall time
    EXPECT_EQ(first.Verified()->Number(), 15);  // at most one rollback window of ticks at once
    // The second before held 30 ticks, of which the limit let 15 run; half a second is 15 more,
    // which makes 30.
    first.Update(500'000);
    EXPECT_EQ(first.Verified()->Number(), 30);
    first.SetPaused(true);
    // Ten seconds would be 300 ticks. After the pause a single tick follows, so paused time is not
    // made up.
    first.Update(10'000'000);
    EXPECT_EQ(first.Verified()->Number(), 30);
    first.SetPaused(false);
    first.Update(kTick);
    EXPECT_EQ(first.Verified()->Number(), 31);
    const Bytes snapshot = first.Verified()->Snapshot();

    const struct {
        std::int32_t initial;
        Bytes data;
        bool ok;
    } cases[] = {{31, snapshot, true}, {30, snapshot, false}, {0, Bytes{1, 2, 3}, false}};
    for (const auto& c : cases) {
        Game g2(1, {0});
        SessionRunner r(*g2.sim);
        RunnerStartParameters q;
        q.Mode = RunnerMode::Local;
        q.FrameData = c.data;
        q.InitialFrame = c.initial;
        std::string error;
        EXPECT_EQ(r.Start(std::move(q), &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(r.Verified(), nullptr);
            continue;
        }
        // This needs first to be still at tick 31. The steps below take it to 32, so a second
        // accepted case in the table would no longer match.
        EXPECT_EQ(r.Verified()->CalculateChecksum(), first.Verified()->CalculateChecksum());
        r.SetLocalInput(0, Bytes{1, 0, 0});
        r.Update(kTick);
        first.Update(kTick);
        EXPECT_EQ(r.Verified()->CalculateChecksum(), first.Verified()->CalculateChecksum());
    }
}

TEST(SessionRunner, PredictionAreaCullsFarCullableEntitiesInPredictedFramesOnly) {
    // Two players' entities move; the area around the origin keeps only the near one predicted.
    Game g(2, {0}, false, 1, {}, [](FrameContext& c) { RegisterPhysicsComponents(c.Components()); });
    SessionRunner r(*g.sim);
    RunnerStartParameters p;
    p.NetworkClient = std::make_unique<Silent>();
    ASSERT_TRUE(r.Start(std::move(p)));
    std::vector<EntityRef> es;
    // Collects both entities whatever their culling state, in filter order; es[0] is the one
    // placed near and es[1] the one placed far.
    r.Verified()->FilterWithoutCulling<Position>().Each([&](EntityRef e, Position*) { es.push_back(e); });
    ASSERT_EQ(es.size(), 2u);
    // In multiplayer the verified and predicted frames are separate objects, so the setup is made
    // in both.
    for (Frame* f : {r.Verified(), r.Predicted()}) {
        f->Add(es[0], Transform2D{{FP(1), FP(0)}, FP(0)});
        f->Add(es[1], Transform2D{{FP(100), FP(0)}, FP(0)});
        for (EntityRef e : es) f->SetCullable(e, true);
    }
    // With a radius of 28 around the origin, x = 1 lies inside and x = 100 outside.
    r.SetPredictionArea({FP(0), FP(0)}, FP(28));
    r.Update(kTick);
    Frame& pred = *r.Predicted();
    ASSERT_GT(pred.Number(), 0);
    EXPECT_FALSE(pred.IsCulled(es[0]));
    EXPECT_TRUE(pred.IsCulled(es[1]));
    EXPECT_FALSE(r.Verified()->IsCulled(es[1]));  // verified frames never cull
    // Copied as a value, since the next Update changes the predicted frame that pred refers to.
    const FP far = pred.Get<Position>(es[1])->Value.X;
    r.Update(kTick);
    EXPECT_EQ(r.Predicted()->Get<Position>(es[1])->Value.X, far);  // not simulated while culled
    r.ClearPredictionArea();
    r.Update(kTick);
    EXPECT_FALSE(r.Predicted()->IsCulled(es[1]));
}

}  // namespace runnertest
