#include <gtest/gtest.h>

#include "platform/lockstep/tests/KitFixture.h"

using namespace kittest;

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
