#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "platform/base/OrderedMap.h"

#include <gtest/gtest.h>

TEST(OrderedMapTest, KeepsInsertionOrderAcrossEraseAndReplace) {
    rk::OrderedMap<std::string, int> m;
    EXPECT_TRUE(m.Insert("c", 1));
    EXPECT_TRUE(m.Insert("a", 2));
    EXPECT_FALSE(m.Insert("c", 9));
    m.Set("b", 3);
    m.Set("a", 4);
    EXPECT_TRUE(m.Erase("c"));
    std::vector<std::pair<std::string, int>> seen(m.begin(), m.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 4}, {"b", 3}}));
    ASSERT_NE(m.Find("b"), nullptr);
    EXPECT_EQ(*m.Find("b"), 3);
    EXPECT_EQ(m.Find("c"), nullptr);
    EXPECT_THROW(m.At(std::string("zz")), std::out_of_range);
}

TEST(EventTest, UnsubscribeInsideHandlerAndLateSubscribers) {
    rk::Event<int> e;
    std::vector<std::string> calls;
    rk::EventToken second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    EXPECT_FALSE(e.Unsubscribe(second));
    {
        rk::ScopedSubscription sub(e, [&](int) { calls.push_back("scoped"); });
        e.Clear();
    }
    e.Invoke(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(LogTest, PrefixAndCapture) {
    rk::LogCapture capture(rk::LogLevel::Info);
    rk::Log::Debug("hidden");
    rk::Log::Warning("{}OnSocketReceived(): Socket is disconnected (bytesRead={})", rk::Log::Prefix("NetworkManager", "WrappedSocket"), 0);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[NetworkManager.WrappedSocket] OnSocketReceived(): Socket is disconnected (bytesRead=0)");
    EXPECT_EQ(capture.Lines()[0].level, rk::LogLevel::Warning);
}

TEST(EventTest, ScopedSubscriptionIsSafeWhicheverEndsFirst) {
    int calls = 0;
    rk::ScopedSubscription outlives;
    {
        rk::Event<> e;
        rk::ScopedSubscription inner(e, [&] { ++calls; });
        outlives = rk::ScopedSubscription(e, [&] { ++calls; });
        e.Invoke();
        EXPECT_EQ(calls, 2);
        inner.Reset();
        e.Invoke();
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(e.Count(), 1u);
    }
    outlives.Reset();  // the event is gone: nothing to do, nothing touched

    // A moved event keeps its subscriptions, and their scoped ends follow it.
    auto moved = std::make_unique<rk::Event<>>();
    rk::ScopedSubscription sub(*moved, [&] { ++calls; });
    rk::Event<> target = std::move(*moved);
    moved.reset();
    target.Invoke();
    EXPECT_EQ(calls, 4);
    sub.Reset();
    target.Invoke();
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(target.Empty());
}

TEST(EventTest, OwnedHandlersLeaveWhenTheOwnerIsGoneAndCopiesOfUncopiedEventsStartEmpty) {
    rk::Event<int> e;
    bool ownerAlive = true;
    int calls = 0;
    e.Subscribe([&](int) { ++calls; }, [&] { return ownerAlive; });
    e.Invoke(0);
    ownerAlive = false;
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke(0);
    EXPECT_EQ(calls, 1);

    rk::UncopiedEvent<int> original;
    original.Subscribe([&](int) { ++calls; });
    rk::UncopiedEvent<int> copy(original);
    EXPECT_EQ(copy.Count(), 0u);
    copy.Invoke(0);
    EXPECT_EQ(calls, 1);
    original.Invoke(0);
    EXPECT_EQ(calls, 2);
}

// Raising the event from inside one of its handlers walks the handlers of that moment, and an
// unsubscription at either depth holds for the handlers still to run at both.
TEST(EventTest, AnInvocationInsideAHandlerKeepsEachLevelsOwnHandlers) {
    rk::Event<int> e;
    std::vector<std::string> calls;
    rk::EventToken last = 0;
    rk::EventToken nested = 0;
    e.Subscribe([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            nested = e.Subscribe([&](int d) { calls.push_back("nested" + std::to_string(d)); });
            e.Invoke(1);
        }
    });
    e.Subscribe([&](int depth) {
        calls.push_back("middle" + std::to_string(depth));
        if (depth == 1) e.Unsubscribe(last);
    });
    last = e.Subscribe([&](int depth) { calls.push_back("last" + std::to_string(depth)); });
    e.Invoke(0);
    // The inner level saw the handler added before it; the outer one did not, and neither ran
    // the handler unsubscribed inside the inner level.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "middle1", "nested1", "middle0"}));

    calls.clear();
    e.Unsubscribe(nested);
    e.Invoke(2);
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer2", "middle2", "outer3", "middle3"}));
}

// The copy an invocation walks holds the handlers only while it runs, however many there are:
// a handler unsubscribed after the invocation is freed (with what it holds) at once, and an
// unsubscription during the invocation holds for the handlers still to run, within the small
// first copy and beyond it.
TEST(EventTest, AnInvocationsCopyHoldsItsHandlersOnlyWhileItRuns) {
    for (const int handlers : {1, 4, 5, 9}) {
        SCOPED_TRACE(handlers);
        rk::Event<int> e;
        auto held = std::make_shared<int>(7);
        std::vector<int> calls;
        std::vector<rk::EventToken> tokens;
        for (int i = 0; i < handlers; ++i)
            tokens.push_back(e.Subscribe([&, i, held](int v) {
                calls.push_back(i * 10 + v);
                // The first handler drops the last one of this invocation.
                if (i == 0 && v == 1) e.Unsubscribe(tokens.back());
            }));
        e.Invoke(1);
        std::vector<int> expected;
        for (int i = 0; i + 1 < handlers || (handlers == 1 && i == 0); ++i) expected.push_back(i * 10 + 1);
        EXPECT_EQ(calls, expected);
        for (rk::EventToken token : tokens) e.Unsubscribe(token);
        EXPECT_EQ(held.use_count(), 1) << "an invocation's copy still holds a handler";
        calls.clear();
        e.Invoke(2);
        EXPECT_TRUE(calls.empty());
    }
}
