/*
 * Checks which events a frame accepts under each raise rule, and that a dispatcher does not hand
 * listeners the same event twice when a tick is simulated again. RaiseEvent queues events on a
 * frame and TakeEvents empties that queue; on the dispatcher side, Collect takes the batch of one
 * tick and Dispatch runs the listeners. The dispatcher test is one long sequence on one object, so
 * each step depends on the batches collected before it.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/tests/KitFixture.h"

namespace kittest {

namespace {
// The hash mixes type and value: Always with Value 1 gives 38 * 31 + 1 = 1179. Equal values of one
// type hash alike, which is what makes two events count as identical below.
template <int N, EventRule R>
struct TestEvent : EventBase {
    static constexpr std::int32_t ID = N;
    static constexpr EventRule Rule = R;
    std::int32_t Value = 0;
    std::uint32_t ComputeHash() const override { return static_cast<std::uint32_t>(37 + N) * 31u + static_cast<std::uint32_t>(Value); }
};
using Always = TestEvent<1, EventRule::Always>;
using Synced = TestEvent<2, EventRule::Synced>;
using Client = TestEvent<3, EventRule::Client>;
using SyncedClient = TestEvent<4, EventRule::SyncedClient>;
}  // namespace

TEST(FrameEvents, RaiseRules) {
    struct Case {
        bool verified, server;
        bool always, synced, client, syncedClient;
    };
    // Synced needs a verified frame, Client needs a frame that is not on the server, and
    // SyncedClient needs both. A refused raise returns null and must leave nothing queued, which
    // the size check proves.
    const Case cases[] = {
        {false, false, true, false, true, false},
        {true, false, true, true, true, true},
        {false, true, true, false, false, false},
        {true, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        auto ctx = MakeContext();
        ctx->SetServer(c.server);
        Frame f(*ctx);
        f.SetVerified(c.verified);
        f.SetNumber(9);
        EXPECT_EQ(f.RaiseEvent<Always>() != nullptr, c.always);
        EXPECT_EQ(f.RaiseEvent<Synced>() != nullptr, c.synced);
        EXPECT_EQ(f.RaiseEvent<Client>() != nullptr, c.client);
        EXPECT_EQ(f.RaiseEvent<SyncedClient>() != nullptr, c.syncedClient);
        auto events = f.TakeEvents();
        EXPECT_EQ(events.size(), std::size_t(c.always + c.synced + c.client + c.syncedClient));
        for (auto& e : events) EXPECT_EQ(e->Tick, 9);
        EXPECT_EQ(f.RaisedEventCount(), 0u);
    }
}

TEST(FrameEvents, ResimulatedTicksDoNotDeliverTwice) {
    EventDispatcher d;
    std::vector<std::pair<std::int32_t, std::int32_t>> got;  // (tick, value)
    d.Subscribe<Always>([&](const Always& e) { got.emplace_back(e.Tick, e.Value); });
    auto batch = [](std::vector<std::int32_t> values) {
        std::vector<std::unique_ptr<EventBase>> v;
        for (auto x : values) {
            // Tick is not set here; the ticks in the expected pairs come from the number given to
            // Collect.
            auto e = std::make_unique<Always>();
            e->Id = Always::ID;
            e->Value = x;
            v.push_back(std::move(e));
        }
        return v;
    };
    d.Collect(5, batch({1, 1, 2}));  // predicted simulation of tick 5
    d.Dispatch();
    // Repeats are matched by count within a tick: 1 was delivered twice and 2 once, so {1, 2, 3}
    // adds the 3 and {1, 1, 1} adds one more 1.
    d.Collect(5, batch({1, 2, 3}));  // re-simulated after a correction: only 3 is new
    d.Collect(5, batch({1, 1, 1}));  // a third identical one is new
    d.Collect(6, batch({1}));        // another tick: new
    d.Dispatch();
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {{5, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 1}, {6, 1}};
    EXPECT_EQ(got, want);
    d.ForgetBefore(6);
    d.Collect(5, batch({1}));  // tick 5 is forgotten: delivered again (the runner never does this)
    d.Dispatch();
    EXPECT_EQ(got.size(), want.size() + 1);
    // A throwing listener is logged and the others still run.
    int after = 0;
    d.SubscribeId(Always::ID, [](const EventBase&) { throw std::runtime_error("boom"); });
    d.SubscribeAll([&](const EventBase&) { ++after; });
    rk::LogCapture log;
    d.Collect(7, batch({4}));
    d.Dispatch();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace kittest
