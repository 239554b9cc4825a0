/*
 * Runs LocalSession and NetworkSession on small Game instances, and checks TickAccumulator and a
 * frame's input slots beside them. Determinism ties the session tests together: sessions that get
 * the same inputs have to end a tick with equal checksums, so a result is compared with a replay,
 * a peer, a local rerun or a session started from a snapshot. Script is called with a player and a
 * tick number, which lets separate sessions be fed alike. Each session sits on the Simulator of
 * its own Game. Start leaves a session at tick 0, so index i of a recording belongs to tick i + 1.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/lockstep/Runner.h"
#include "platform/lockstep/tests/RunnerFixture.h"

using namespace lockstep;
namespace runnertest {

TEST(LocalSession, InputsCommandsAndMissingInput) {
    Game g(2);
    LocalSession s(*g.sim);
    s.Start();
    EXPECT_EQ(s.CurrentTick(), 0);
    // An input has to be three bytes long and its player below the player count of 2. A refused
    // call returns false and leaves player 0's {2, 1, 0} in force, as Dx shows after the tick.
    EXPECT_TRUE(s.SetInput(0, Bytes{2, 1, 0}));
    EXPECT_FALSE(s.SetInput(0, Bytes{2, 1}));     // wrong length
    EXPECT_FALSE(s.SetInput(2, Bytes{2, 1, 0}));  // unknown player
    BitStream cmd;
    cmd.WriteInt32(5);
    EXPECT_TRUE(s.SetCommand(1, cmd.ToArray()));
    {
        // Player 1 has a command but no input, so the tick warns about the null input and still
        // succeeds.
        rk::LogCapture log;
        EXPECT_TRUE(s.Tick());
        EXPECT_TRUE(log.Contains("Got null input for player 1"));
    }
    // The pointer is read again after the next tick, so the test relies on the verified frame
    // keeping its globals in place.
    auto* gl = s.Verified().GlobalsAs<Globals>();
    EXPECT_EQ(gl->Inputs[0].Dx, 2);
    EXPECT_EQ(gl->Commands, 5);
    s.Tick();  // commands are used once, inputs persist
    EXPECT_EQ(gl->Commands, 5);
    EXPECT_EQ(gl->Inputs[0].Dx, 2);
    EXPECT_EQ(s.CurrentTick(), 2);
}

TEST(LocalSession, SyncTestPassesForDeterministicSystems) {
    Game g(2);
    LocalSession s(*g.sim);
    s.Start();
    s.EnableSyncTest(4);
    for (int t = 1; t <= 40; ++t) {
        s.SetInput(0, Script(0, t));
        s.SetInput(1, Script(1, t));
        // GoogleTest evaluates the streamed message only when the assertion fails, so SyncFailure
        // is dereferenced only after a tick has returned false.
        ASSERT_TRUE(s.Tick()) << *s.SyncFailure();
    }
    EXPECT_FALSE(s.SyncFailure());
}

TEST(LocalSession, SyncTestCatchesANondeterministicSystem) {
    Game g(1, {0}, true);
    LocalSession s(*g.sim);
    s.Start();
    s.EnableSyncTest(3);
    bool failed = false;
    // The loop stops at the first tick that returns false; 30 is only an upper bound, as the test
    // does not fix which tick fails.
    for (int t = 1; t <= 30 && !failed; ++t) failed = !s.Tick();
    ASSERT_TRUE(failed);
    EXPECT_NE(s.SyncFailure()->find("component Position"), std::string::npos) << *s.SyncFailure();
    EXPECT_NE(s.SyncFailure()->find("sync test failed at tick"), std::string::npos);
    EXPECT_FALSE(s.Tick());  // the session stays stopped
}

TEST(LocalSession, ReplayGivesTheSameChecksums) {
    Game g(2);
    LocalSession s(*g.sim);
    s.Start();
    s.StartRecording(Bytes{1, 2, 3});
    for (int t = 1; t <= 25; ++t) {
        // Odd ticks set player 1 and even ticks player 0, while the other player keeps the last
        // input. Tick 1 therefore runs with nothing from player 0, so the recording covers absent,
        // repeated and new inputs as well as one command.
        s.SetInput(t % 2, Script(t % 2, t));
        if (t == 10) {
            BitStream c;
            c.WriteInt32(3);
            s.SetCommand(0, c.ToArray());
        }
        s.Tick();
    }
    const Bytes bytes = s.GetRecording().ToBytes();
    const Recording rec = Recording::FromBytes(bytes);
    EXPECT_EQ(rec.RuntimeConfig, (Bytes{1, 2, 3}));
    ASSERT_EQ(rec.Ticks.size(), 25u);
    Game g2(2);
    LocalSession replay(*g2.sim);
    EXPECT_EQ(replay.Replay(rec), std::nullopt);
    EXPECT_EQ(replay.Verified().CalculateChecksum(), s.Verified().CalculateChecksum());
    // A tampered recording is caught at the tick it changes.
    Recording bad = rec;
    // Index 12 is tick 13, because Ticks[0] holds tick 1. Replay returns the first tick whose
    // checksum differs from the recorded one, and nullopt when they all agree.
    bad.Ticks[12][0].Input = Bytes{4, 4, 4};
    Game g3(2);
    LocalSession r3(*g3.sim);
    EXPECT_EQ(r3.Replay(bad), 13);
    // Empty, cut within the header, halved or one byte short: incomplete data has to throw instead
    // of giving a shorter recording.
    for (std::size_t len : {std::size_t{0}, std::size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_ANY_THROW(Recording::FromBytes(std::span(bytes.data(), len))) << len;
    }
    // A forged tick count without players is refused rather than allocated.
    Recording none;
    EXPECT_EQ(Recording::FromBytes(none.ToBytes()).Ticks.size(), 0u);
    Bytes forged = none.ToBytes();
    // The empty config puts the tick count at offset 12, behind three four-byte fields. With zero
    // players a tick has no player entries, so the length of the data alone cannot show that the
    // count is too large.
    forged[12] = forged[13] = forged[14] = 0xFF;  // tick count (after magic, players, config size)
    EXPECT_ANY_THROW(Recording::FromBytes(forged));
}

TEST(NetworkSession, PredictionAndRollbackMatchALocalSession) {
    struct Case {
        LoopbackNetwork::Options net;
        std::int32_t delay;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, 1},
        {{3, 2, 0, 2}, 2},
        {{2, 3, 30, 3}, 3},  // 30 % loss: made good by resending until acknowledged
    };
    for (const auto& c : cases) {
        Game ga(2, {0}, false, c.delay), gb(2, {1}, false, c.delay);
        LoopbackNetwork net(c.net);
        NetworkSession a(*ga.sim, net.Connect()), b(*gb.sim, net.Connect());
        a.Start();
        b.Start();
        a.StartRecording({});
        b.StartRecording({});
        for (int step = 0; step < 120; ++step) {
            // The sample depends on the predicted tick and not on the loop step: at predicted tick
            // 10 with a delay of 2 it is Script(0, 12). If a session holds back because its window
            // is full, the next step offers the same sample again, so no scripted input is
            // skipped.
            a.SetLocalInput(0, Script(0, a.Predicted().Number() + c.delay));
            b.SetLocalInput(1, Script(1, b.Predicted().Number() + c.delay));
            a.Tick();
            b.Tick();
            net.Advance();
            // Predicted frames never run more than the window ahead.
            ASSERT_LE(a.Predicted().Number() - a.Verified().Number(), 15);
        }
        // Only Pump runs here, with no new samples, which gives delayed and resent messages time
        // to arrive so that both peers can verify what they have predicted.
        for (int i = 0; i < 100; ++i) {
            a.Pump();
            b.Pump();
            net.Advance();
        }
        const auto& ca = a.GetRecording().Checksums;
        const auto& cb = b.GetRecording().Checksums;
        const std::size_t n = std::min(ca.size(), cb.size());
        // The peers may have verified different numbers of ticks, so only the common part is
        // compared. The lower bound keeps the loops below from passing on an empty or very short
        // range.
        ASSERT_GT(n, 60u);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(ca[i], cb[i]) << "tick " << i + 1;
        // A local session fed the same inputs ends every tick with the same checksum.
        Game gl(2, {0, 1});
        LocalSession local(*gl.sim);
        local.Start();
        for (std::size_t i = 0; i < n; ++i) {
            // The inputs come from a's recording, so the local session runs exactly what the peers
            // agreed on, without prediction or delay.
            local.Tick(a.GetRecording().Ticks[i]);
            ASSERT_EQ(local.Verified().CalculateChecksum(), ca[i]) << "tick " << i + 1;
        }
        // The first case has a delay of 1 and no network delay, so no rollback is demanded of it;
        // the other two must have mispredicted at least once, or they would not test rollback at
        // all.
        if (c.delay > 1 || c.net.DelaySteps > 0) {
            EXPECT_GT(a.Rollbacks() + b.Rollbacks(), 0);
        }
        EXPECT_FALSE(a.Predicted().IsVerified());
        EXPECT_TRUE(a.Verified().IsVerified());
    }
}

TEST(NetworkSession, RejectsBadMessagesAndTimesOut) {
    Game g(2, {0});
    // Hands out the queued messages in order and drops whatever the session sends, so the test
    // alone decides what arrives.
    struct Fake : ITransport {
        std::deque<InputMessage> in;
        void Send(const InputMessage&) override {}
        std::optional<InputMessage> Receive() override {
            if (in.empty()) return std::nullopt;
            auto m = in.front();
            in.pop_front();
            return m;
        }
    };
    auto fake = std::make_unique<Fake>();
    // The session takes ownership of the transport below, so this plain pointer is what remains
    // for filling the queue; it is valid only as long as the session keeps the transport.
    Fake* f = fake.get();
    NetworkSession s(*g.sim, std::move(fake));
    s.Start();
    auto msg = [](std::int32_t tick, std::int32_t player, Bytes input) {
        InputMessage m;
        m.Tick = tick;
        m.Player = player;
        m.Data.Input = std::move(input);
        return m;
    };
    f->in.push_back(msg(1, 1, Bytes{1, 2}));        // wrong length
    f->in.push_back(msg(1, 5, Bytes{1, 2, 3}));     // unknown player
    f->in.push_back(msg(1, 0, Bytes{1, 2, 3}));     // claims our local player
    f->in.push_back(msg(100000, 1, Bytes{1, 2, 3}));  // outside the window
    f->in.push_back(msg(-3, 1, Bytes{1, 2, 3}));
    // One tick reads all five queued messages. Nothing valid came from player 1, so the verified
    // frame stays at 0.
    s.Tick();
    EXPECT_EQ(s.RejectedMessages(), 5);
    EXPECT_EQ(s.Verified().Number(), 0);
    // Twelve seconds at 30 ticks a second are 360 ticks; two more take the session past the limit.
    for (int i = 0; i < 12 * 30 + 2; ++i) s.Tick();
    EXPECT_TRUE(s.StartTimedOut());
}

TEST(LocalSession, StartsFromASnapshotAndPauses) {
    Game g(2);
    LocalSession a(*g.sim);
    a.Start();
    for (int t = 1; t <= 10; ++t) {
        a.SetInput(0, Script(0, t));
        a.Tick();
    }
    Game g2(2);
    LocalSession b(*g2.sim);
    ASSERT_TRUE(b.StartFrom(a.Verified().Snapshot()));
    EXPECT_EQ(b.CurrentTick(), 10);
    std::string error;
    EXPECT_FALSE(b.StartFrom(Bytes{1, 2, 3}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(b.CurrentTick(), 10);  // a failed start changes nothing
    for (LocalSession* s : {&a, &b}) {
        // Both sessions get the same input for tick 11, so equal checksums show that the snapshot
        // carried over everything the next tick depends on.
        s->SetInput(0, Script(0, 11));
        s->Tick();
    }
    EXPECT_EQ(a.Verified().CalculateChecksum(), b.Verified().CalculateChecksum());
    a.SetPaused(true);
    a.Tick();
    EXPECT_EQ(a.CurrentTick(), 11);
    // The actor is set on the context while the session is paused, and the existing frame sees it
    // at once: the lookup goes through the context and needs no tick. A player without an actor
    // gives nullopt.
    g.ctx->SetPlayerActor(1, 42);
    EXPECT_EQ(a.Verified().PlayerToActorId(PlayerRef(1)), 42);
    EXPECT_EQ(a.Verified().PlayerToActorId(PlayerRef(0)), std::nullopt);
}

TEST(NetworkSession, ResyncFromAPeerSnapshot) {
    Game ga(2, {0}, false, 2), gb(2, {1}, false, 2);
    LoopbackNetwork net({1, 1, 10, 9});
    NetworkSession a(*ga.sim, net.Connect()), b(*gb.sim, net.Connect());
    a.Start();
    b.Start();
    int resynced = 0;
    b.GameResynced.Subscribe([&](Frame&) { ++resynced; });
    auto run = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            a.SetLocalInput(0, Script(0, a.Predicted().Number() + 2));
            b.SetLocalInput(1, Script(1, b.Predicted().Number() + 2));
            a.Tick();
            b.Tick();
            net.Advance();
        }
    };
    run(40);
    // Resync puts b on a's verified tick whatever tick b had reached, and raises GameResynced
    // once.
    ASSERT_TRUE(b.Resync(a.Verified().Snapshot()));
    EXPECT_EQ(resynced, 1);
    EXPECT_EQ(b.Verified().Number(), a.Verified().Number());
    EXPECT_EQ(b.Verified().CalculateChecksum(), a.Verified().CalculateChecksum());
    EXPECT_FALSE(b.Resync(Bytes{9, 9}));
    run(40);
    for (int i = 0; i < 100; ++i) {
        a.Pump();
        b.Pump();
        net.Advance();
    }
    // The two runs make 80 steps, so passing tick 60 shows that b went on verifying after the
    // resync.
    ASSERT_GT(a.Verified().Number(), 60);
    ASSERT_EQ(a.Verified().Number(), b.Verified().Number());
    EXPECT_EQ(a.Verified().CalculateChecksum(), b.Verified().CalculateChecksum());
    a.SetPaused(true);
    const std::int32_t before = a.Predicted().Number();
    a.Tick();
    EXPECT_EQ(a.Predicted().Number(), before);
}

TEST(TickAccumulator, ExactTicksFromWallTime) {
    TickAccumulator acc(30);
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) ticks += acc.Add(1000);  // 1 ms steps for one second
    EXPECT_EQ(ticks, 30);
    // A second of 1 ms steps leaves no remainder. Then 33333 × 30 is 999,990, just below
    // 1,000,000, and one more microsecond makes 1,000,020, which is a tick. A tick length rounded
    // to 33333 would have left 10 microseconds over and given the tick too early.
    EXPECT_EQ(acc.Add(33333), 0);  // just under one tick
    EXPECT_EQ(acc.Add(1), 1);
    EXPECT_EQ(acc.Add(-5000), 0);
    // Ten seconds would be 300 ticks.
    EXPECT_EQ(acc.Add(10'000'000), 15);  // a stall is capped
}

namespace {
// Misbehaves only from the third simulation of tick 4 on (the second re-simulation of it).
struct ThirdTimeUnlucky : SystemBase {
    std::map<std::int32_t, int> seen;
    void Update(Frame& f) override {
        // The count comes first in the condition, so it rises for every simulated tick and not
        // just for tick 4.
        if (++seen[f.Number()] >= 3 && f.Number() == 4)
            f.Filter<Position>().Each([](EntityRef, Position* p) { p->Value.X += FP::Epsilon; });
    }
};
}  // namespace

TEST(LocalSession, SyncTestNamesTheFirstDifferingTickAndComponent) {
    std::vector<std::unique_ptr<SystemBase>> extra;
    extra.push_back(std::make_unique<ThirdTimeUnlucky>());
    Game g(1, {0}, false, 1, std::move(extra));
    LocalSession s(*g.sim);
    s.Start();
    s.EnableSyncTest(3);
    for (int t = 1; t <= 4; ++t) ASSERT_TRUE(s.Tick()) << t;
    EXPECT_FALSE(s.Tick());  // checked at tick 5, which re-simulates ticks 3 to 5
    // Tick 4 runs once normally, again in the check at tick 4, where it still matches, and a third
    // time in the check at tick 5. The shifted X carries on into tick 5 as well, but the failure
    // has to name the earliest tick that differs.
    EXPECT_EQ(s.SyncFailureTick(), 4);
    ASSERT_TRUE(s.SyncFailure());
    EXPECT_NE(s.SyncFailure()->find("sync test failed at tick 4 (checked at tick 5"), std::string::npos) << *s.SyncFailure();
    EXPECT_NE(s.SyncFailure()->find("component Position"), std::string::npos) << *s.SyncFailure();
}

TEST(Frame, InputSlotsRefusePlayersOutsideTheSlots) {
    Game g(2);
    auto f = g.sim->CreateInitialFrame();
    // The game has two players, yet slot 3 is valid: the limit is the number of slots in the
    // globals, not the player count. Outside it the typed access throws, while InputSlotBytes
    // returns null.
    EXPECT_NE(f->InputSlot<Input>(3), nullptr);
    for (std::int32_t bad : {-1, 4, 1000}) {
        try {
            f->InputSlot<Input>(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "player") << bad;
        }
        EXPECT_EQ(f->InputSlotBytes(bad), nullptr) << bad;
    }
}

}  // namespace runnertest
