#include <gtest/gtest.h>

#include "platform/lockstep/tests/KitFixture.h"

namespace kittest {

TEST(FrameHeapList, OperationsAndGrowth) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    ListPtr<std::int32_t> p = f.AllocateList<std::int32_t>(2);
    ASSERT_TRUE(p);
    HeapList<std::int32_t> l = f.ResolveList(p);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(l.Add(i));  // grows past the first block
    EXPECT_EQ(l.Count(), 100);
    EXPECT_EQ(l[99], 99);
    l.RemoveAt(0);  // keeps order
    EXPECT_EQ(l[0], 1);
    EXPECT_TRUE(l.Remove(50));
    EXPECT_FALSE(l.Remove(50));
    EXPECT_EQ(l.IndexOf(51), 49);
    EXPECT_TRUE(l.Contains(2));
    EXPECT_TRUE(l.Insert(0, -5));
    EXPECT_EQ(l[0], -5);
    l.Add(l[0]);  // an element of the list itself as the value, across growth
    EXPECT_EQ(l[l.Count() - 1], -5);
    EXPECT_THROW(l[l.Count()], std::out_of_range);
    EXPECT_THROW(l.RemoveAt(-1), std::out_of_range);
    int sum = 0;
    for (int v : l) sum += v;
    EXPECT_EQ(sum, (99 * 100 / 2) - 0 - 50 - 5 - 5);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

TEST(FrameHeapList, HandlesThatResolveToNothing) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    ListPtr<std::int32_t> p = f.AllocateList<std::int32_t>();
    ListPtr<std::int32_t> stale = p;
    EXPECT_TRUE(f.FreeCollection(p));
    EXPECT_EQ(p.Ptr, 0);
    ListPtr<std::int32_t> again = stale;
    EXPECT_FALSE(f.FreeCollection(again));  // double free: nothing happens
    HeapList<std::int32_t> l;
    EXPECT_FALSE(f.TryResolveList(stale, l));
    EXPECT_THROW(f.ResolveList(stale), std::out_of_range);
    // The slot is reused by the next collection, but the old handle still resolves to nothing.
    ListPtr<std::int32_t> fresh = f.AllocateList<std::int32_t>();
    EXPECT_EQ(FrameHeap::SlotOf(fresh.Ptr), FrameHeap::SlotOf(stale.Ptr));
    EXPECT_FALSE(f.TryResolveList(stale, l));
    EXPECT_TRUE(f.TryResolveList(fresh, l));
    // Wrong element type or kind, zero and garbage handles.
    HeapList<EntityRef> le;
    EXPECT_FALSE(f.TryResolveList(ListPtr<EntityRef>{fresh.Ptr}, le));
    HeapHashSet<std::int32_t> s;
    EXPECT_FALSE(f.TryResolveHashSet(HashSetPtr<std::int32_t>{fresh.Ptr}, s));
    for (std::int32_t h : {0, -1, 12345678, INT32_MAX}) EXPECT_FALSE(f.TryResolveList(ListPtr<std::int32_t>{h}, l)) << h;
}

TEST(FrameHeapList, FullHeapIsADefinedResult) {
    auto ctx = MakeContext({}, 16, 4096);
    Frame f(*ctx);
    rk::LogCapture log;
    ListPtr<std::int64_t> p = f.AllocateList<std::int64_t>(64);  // 512 bytes
    ASSERT_TRUE(p);
    HeapList<std::int64_t> l = f.ResolveList(p);
    int added = 0;
    while (l.Add(added) && added < 100000) ++added;
    EXPECT_LT(added, 100000);
    EXPECT_EQ(l.Count(), added);  // the failed add changed nothing
    EXPECT_EQ(l[added - 1], added - 1);
    EXPECT_TRUE(log.Contains("frame heap full"));
    EXPECT_FALSE(f.AllocateList<std::int64_t>(1024));
}

TEST(FrameHeapHash, SetAndDictionaryOrderIsEntryOrder) {
    auto ctx = MakeContext();
    Frame f(*ctx);
    auto d = f.ResolveDictionary(f.AllocateDictionary<EntityRef, FP>(4));
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(d.Add(EntityRef{i, 1}, FP(i)));  // grows from 4
    EXPECT_FALSE(d.Add(EntityRef{3, 1}, FP(99)));  // present: unchanged
    EXPECT_EQ((d[EntityRef{3, 1}]), FP(3));
    EXPECT_TRUE(d.Remove(EntityRef{2, 1}));
    EXPECT_TRUE(d.Remove(EntityRef{5, 1}));
    EXPECT_FALSE(d.Remove(EntityRef{5, 1}));
    ASSERT_TRUE(d.Add(EntityRef{7, 1}, FP(7)));  // takes the most recently freed place (5's)
    ASSERT_TRUE(d.Add(EntityRef{8, 1}, FP(8)));  // then 2's
    ASSERT_TRUE(d.Add(EntityRef{9, 1}, FP(9)));  // then appended
    std::vector<std::int32_t> keys;
    for (auto kv : d) keys.push_back(kv.Key.Index);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 8, 3, 4, 7, 6, 9}));
    EXPECT_EQ(d.Count(), 7);
    FP v;
    EXPECT_TRUE(d.TryGetValue(EntityRef{7, 1}, v));
    EXPECT_EQ(v, FP(7));
    EXPECT_EQ(d.GetPointer(EntityRef{2, 1}), nullptr);
    *d.GetPointer(EntityRef{7, 1}) = FP(70);
    EXPECT_TRUE(d.Set(EntityRef{7, 1}, FP(71)));
    EXPECT_EQ((d[EntityRef{7, 1}]), FP(71));
    EXPECT_THROW((d[EntityRef{2, 1}]), std::out_of_range);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.ContainsKey(EntityRef{1, 1}));

    auto s = f.ResolveHashSet(f.AllocateHashSet<std::int32_t>());
    for (int i : {5, 3, 9, 3, 5}) s.Add(i);
    EXPECT_EQ(s.Count(), 3);
    std::vector<int> order;
    for (int x : s) order.push_back(x);
    EXPECT_EQ(order, (std::vector<int>{5, 3, 9}));
    EXPECT_TRUE(s.Contains(9));
    EXPECT_TRUE(s.Remove(3));
    EXPECT_FALSE(s.Contains(3));
    for (int i = 0; i < 1000; ++i) s.Add(i);
    EXPECT_EQ(s.Count(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(s.Contains(i));
}

TEST(FrameHeapLimit, ExhaustionDependsOnTheFrameStateOnly) {
    // A running frame whose arena is fragmented (freed blocks of one size in free lists) and a
    // frame restored from its snapshot (a compact arena) must agree on every allocation that
    // follows, near the limit too.
    auto ctx = MakeContext({}, 16, 4096);
    Frame running(*ctx);
    rk::LogCapture log;
    std::vector<ListPtr<std::int32_t>> lists;
    for (int i = 0; i < 64; ++i) {
        const auto p = running.AllocateList<std::int32_t>(16);  // a 64-byte block each
        if (!p) break;
        lists.push_back(p);
    }
    ASSERT_EQ(lists.size(), 64u);  // 64 x 64 bytes: the whole limit
    EXPECT_FALSE(running.AllocateList<std::int32_t>(1));
    for (std::size_t i = 0; i < lists.size(); i += 2) running.FreeCollection(lists[i]);
    EXPECT_EQ(running.Heap().LiveBytes(), 2048u);
    Frame restored(*ctx);
    ASSERT_TRUE(restored.Restore(running.Snapshot()));
    EXPECT_EQ(restored.Heap().LiveBytes(), 2048u);
    EXPECT_LT(restored.Heap().ArenaBytes(), running.Heap().ArenaBytes());  // the layouts differ
    // Blocks of 256, 512, 1024, 512 and 16 bytes: the free 64-byte blocks serve none of them, so
    // the running frame must compact to give what the budget allows; the second 512 is over it.
    const std::int32_t sizes[] = {64, 128, 256, 128, 1};
    for (const std::int32_t n : sizes) {
        const bool a = static_cast<bool>(running.AllocateList<std::int32_t>(n));
        const bool b = static_cast<bool>(restored.AllocateList<std::int32_t>(n));
        EXPECT_EQ(a, b) << n;
        EXPECT_EQ(running.Heap().LiveBytes(), restored.Heap().LiveBytes()) << n;
    }
    EXPECT_EQ(running.Heap().LiveBytes(), 3856u);  // 2048 + 256 + 512 + 1024 + 16
    EXPECT_EQ(running.CalculateChecksum(), restored.CalculateChecksum());
    // The kept lists still hold their data after the compaction moved them.
    for (std::size_t i = 1; i < lists.size(); i += 2) {
        HeapList<std::int32_t> l;
        ASSERT_TRUE(running.TryResolveList(lists[i], l));
        EXPECT_EQ(l.Count(), 0);
    }
}

TEST(FrameHeapLimit, CompactionKeepsContents) {
    auto ctx = MakeContext({}, 16, 1024);
    Frame f(*ctx);
    rk::LogCapture log;
    std::vector<ListPtr<std::int32_t>> lists;
    for (int i = 0; i < 16; ++i) {
        lists.push_back(f.AllocateList<std::int32_t>(16));
        auto l = f.ResolveList(lists.back());
        for (int k = 0; k < 16; ++k) l.Add(i * 100 + k);
    }
    ASSERT_EQ(f.Heap().LiveBytes(), 1024u);  // full
    for (int i = 0; i < 16; i += 2) f.FreeCollection(lists[static_cast<std::size_t>(i)]);
    // Growing a kept list to 128 and then 256 bytes needs blocks the free lists do not have and
    // the arena has no room for: it is compacted under the lists.
    auto grown = f.ResolveList(lists[1]);
    for (int k = 16; k < 64 && grown.Add(100 + k); ++k) {
    }
    EXPECT_EQ(f.ResolveList(lists[1]).Count(), 64);
    EXPECT_EQ(f.Heap().LiveBytes(), 512u - 64u + 256u);
    for (int k = 16; k < 64; ++k) ASSERT_EQ(f.ResolveList(lists[1])[k], 100 + k);
    for (int i = 1; i < 16; i += 2) {
        auto l = f.ResolveList(lists[static_cast<std::size_t>(i)]);
        for (int k = 0; k < 16; ++k) ASSERT_EQ(l[k], i * 100 + k) << i;
    }
}

}  // namespace kittest
