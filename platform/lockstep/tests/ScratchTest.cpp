#include "platform/lockstep/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ScratchPool, LendsClearedVectorsThatKeepTheirCapacityAndNestedBorrowsGetTheirOwn) {
    lockstep::ScratchPool<int> pool;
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

}  // namespace
