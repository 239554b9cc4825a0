#include "platform/base/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace scratchtest {

TEST(ScratchPool, LendsClearedVectorsThatKeepTheirCapacityAndNestedBorrowsGetTheirOwn) {
    rk::ScratchPool<int> pool;
    const int* firstData = nullptr;
    {
        auto outer = pool.Borrow();
        outer->assign(100, 7);
        firstData = outer->data();
        auto inner = pool.Borrow();  // a signal re-entering the same code while outer is lent
        EXPECT_NE(&*inner, &*outer);
        EXPECT_TRUE(inner->empty());
        inner->push_back(1);
        EXPECT_EQ(outer->size(), 100u);
    }
    // Both came back; the next borrow is empty, with the storage of one of them kept.
    auto again = pool.Borrow();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 1u);
    auto second = pool.Borrow();
    EXPECT_TRUE(second->empty());
    EXPECT_TRUE(again->data() == firstData || second->data() == firstData);
    EXPECT_GE(std::max(again->capacity(), second->capacity()), 100u);
}

// A struct of lists, as the engine keeps per nested call: it comes back cleared, so nothing a
// lease held (a handle, a pointer) outlives it, and its storage is lent again.
struct TwoLists {
    std::vector<int> a;
    std::vector<const int*> b;
    void clear() {
        a.clear();
        b.clear();
    }
};

TEST(KeptPool, TakesBackClearedObjectsAndLendsTheirStorageAgain) {
    rk::KeptPool<TwoLists> pool;
    const TwoLists* first = nullptr;
    {
        auto lease = pool.Borrow();
        first = &*lease;
        lease->a.assign(50, 1);
        lease->b.push_back(nullptr);
        auto nested = pool.Borrow();
        EXPECT_NE(&*nested, first);
        EXPECT_TRUE(nested->a.empty());
    }
    auto again = pool.Borrow();
    auto second = pool.Borrow();
    for (TwoLists* l : {&*again, &*second}) {
        EXPECT_TRUE(l->a.empty());
        EXPECT_TRUE(l->b.empty());
    }
    EXPECT_TRUE(&*again == first || &*second == first);
    EXPECT_GE(std::max(again->a.capacity(), second->a.capacity()), 50u);
    auto third = pool.Borrow();  // more than were ever out at once: a new one
    EXPECT_NE(&*third, &*again);
    EXPECT_NE(&*third, &*second);
}

}  // namespace scratchtest
