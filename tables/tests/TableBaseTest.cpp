// Rows, unique and grouped indexes, searching and random picks of the table base.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tables/TableBase.h"
#include "tables/TableRandom.h"

namespace table_base_test {
namespace {

using rk::tables::RowGroup;
using rk::tables::TableBase;

struct ItemRow {
    int Id = 0;
    std::string Key;
    int Order = 0;  // position in file order, to tell rows apart
};

// The base is constructed before the members, so the rows are already in place when the three
// indexes are built from them. Id has both a unique and a grouped index, which lets the tests
// compare how duplicates are treated.
class ItemTable : public TableBase<ItemRow> {
public:
    explicit ItemTable(std::vector<Row> rows)
        : TableBase(std::move(rows)),
          byId_(MakeDictionary(&Row::Id)),
          byKey_(MakeDictionary(&Row::Key)),
          groups_(MakeArrayDictionary(&Row::Id)) {}
    const Row* operator[](int key) const { return byId_.Get(key); }
    const Row* GetById(int key) const { return byId_.Get(key); }
    bool TryGetById(int key, const Row*& row) const { return byId_.TryGet(key, row); }
    const Row* GetByKey(std::string_view key) const { return byKey_.Get(key); }
    const RowGroup<Row>* GetGroupById(int key) const { return groups_.Get(key); }
    bool TryGetGroupById(int key, const RowGroup<Row>*& rows) const { return groups_.TryGet(key, rows); }

private:
    rk::tables::UniqueIndex<int, Row> byId_;
    rk::tables::UniqueIndex<std::string, Row> byKey_;
    rk::tables::GroupedIndex<int, Row> groups_;
};

std::vector<ItemRow> Rows(std::initializer_list<std::pair<int, const char*>> items) {
    std::vector<ItemRow> rows;
    // Order is the size before the push, so the first row gets 0.
    for (const auto& [id, key] : items) rows.push_back({id, key, static_cast<int>(rows.size())});
    return rows;
}

TEST(TableBaseTest, UniqueIndexKeepsTheFirstRowOfAKey) {
    const ItemTable t(Rows({{5, "a"}, {7, "b"}, {5, "c"}, {9, "B"}}));
    ASSERT_EQ(t.Rows().size(), 4u);
    ASSERT_NE(t[5], nullptr);
    EXPECT_EQ(t[5]->Order, 0);
    EXPECT_EQ(t.GetById(5), t[5]);
    EXPECT_EQ(t.Rows()[2].Id, 5);  // the later row stays in Rows
    EXPECT_EQ(t[8], nullptr);
    // Starts non-null so that the miss below has to reset it.
    const ItemRow* row = &t.Rows()[0];
    EXPECT_FALSE(t.TryGetById(8, row));
    EXPECT_EQ(row, nullptr);
    EXPECT_TRUE(t.TryGetById(7, row));
    EXPECT_EQ(row->Key, "b");
    // String keys compare exactly.
    EXPECT_EQ(t.GetByKey("b")->Order, 1);
    EXPECT_EQ(t.GetByKey("B")->Order, 3);
    EXPECT_EQ(t.GetByKey("b "), nullptr);
}

TEST(TableBaseTest, GroupedIndexKeepsFileOrderAndHasNoEmptyGroups) {
    const ItemTable t(Rows({{5, "a"}, {7, "b"}, {5, "c"}}));
    const RowGroup<ItemRow>* g = t.GetGroupById(5);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->size(), 2u);
    EXPECT_EQ((*g)[0]->Key, "a");
    EXPECT_EQ((*g)[1]->Key, "c");
    EXPECT_EQ(t.GetGroupById(6), nullptr);
    // g still points to the group of 5 here, so the miss must overwrite it with null.
    EXPECT_FALSE(t.TryGetGroupById(6, g));
    EXPECT_EQ(g, nullptr);

    const ItemTable empty({});
    EXPECT_EQ(empty[0], nullptr);
    EXPECT_EQ(empty.GetGroupById(0), nullptr);
    EXPECT_EQ(empty.Find([](const ItemRow&) { return true; }), nullptr);
}

TEST(TableBaseTest, FindStopsAtTheFirstMatchAndFindAllIsLazy) {
    const ItemTable t(Rows({{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}}));
    int tested = 0;
    // Rows 4 and 7 both match; four calls mean the scan ran over ids 1 to 4 in file order and
    // stopped there.
    const ItemRow* found = t.Find([&](const ItemRow& r) {
        ++tested;
        return r.Id == 4 || r.Id == 7;
    });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Id, 4);
    EXPECT_EQ(tested, 4);

    tested = 0;
    auto even = t.FindAll([&](const ItemRow& r) {
        ++tested;
        return r.Id % 2 == 0;
    });
    EXPECT_EQ(tested, 0);  // nothing tested when created
    std::vector<int> ids;
    for (const ItemRow& r : even) ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(tested, 8);
    EXPECT_EQ(even.ToVector().size(), 4u);  // every enumeration tests again
    EXPECT_EQ(tested, 16);
}

TEST(TableBaseTest, RandomPicksRowsOfTheTable) {
    const ItemTable empty({});
    // An empty table has no row to give, so Random throws, while RandomAll just yields nothing.
    EXPECT_THROW(empty.Random(), std::out_of_range);
    EXPECT_TRUE(empty.RandomAll().Take(5).empty());

    const ItemTable one(Rows({{1, "x"}}));
    EXPECT_EQ(one.Random().Id, 1);
    const auto all = one.RandomAll().Take(5);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->Id, 1);

    const ItemTable t(Rows({{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}}));
    std::set<int> seen;
    // With even draws, the chance that 200 of them miss at least one of ten rows is about 10 *
    // 0.9^200, below one in a hundred million.
    for (int i = 0; i < 200; ++i) seen.insert(t.Random().Id);
    EXPECT_EQ(seen.size(), 10u);
}

TEST(TableBaseTest, RandomAllYieldsEveryRowOncePerEnumeration) {
    const ItemTable t(Rows({{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}}));
    const auto three = t.RandomAll().Take(3);
    EXPECT_EQ(std::set<const ItemRow*>(three.begin(), three.end()).size(), 3u);

    const auto sequence = t.RandomAll();
    // Collects the distinct orders. Ten rows have 3,628,800 possible orders, so twenty passes
    // practically cannot all agree unless the draws are reused.
    std::set<std::vector<int>> orders;
    for (int run = 0; run < 20; ++run) {
        std::vector<int> ids;
        for (const ItemRow& r : sequence) ids.push_back(r.Id);
        ASSERT_EQ(ids.size(), 10u);
        std::vector<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        orders.insert(ids);
    }
    EXPECT_GT(orders.size(), 1u);  // enumerations draw afresh

    // Every row shows up first about equally often.
    std::vector<int> firsts(10);
    for (int run = 0; run < 5000; ++run) ++firsts[static_cast<std::size_t>(t.RandomAll().Take(1)[0]->Id)];
    // An even spread puts 500 of the 5000 runs on each row, with a standard deviation of about 21,
    // so the bound of 350 leaves room for chance but catches a clear bias.
    for (int n : firsts) EXPECT_GT(n, 350);
}

// The draws are observable through the shared generator: after taking k of n rows it must
// stand where a copy of it stands after the draws Next(0, n) ... Next(k - 1, n) and no more.
TEST(TableBaseTest, TakingRowsCostsOneDrawPerRow) {
    struct Case {
        std::size_t rows;
        std::size_t take;
        std::size_t draws;
    };
    // The last row still costs a draw although only one is left (5 of 5 costs 5), and asking for 8
    // of 5 stops at 5 draws. An empty table costs none.
    const Case cases[] = {{5, 0, 0}, {5, 1, 1}, {5, 3, 3}, {5, 4, 4}, {5, 5, 5}, {5, 8, 5}, {0, 2, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.take << " of " << c.rows);
        std::vector<ItemRow> rows;
        for (std::size_t i = 0; i < c.rows; ++i) rows.push_back({static_cast<int>(i), "", static_cast<int>(i)});
        const ItemTable t(std::move(rows));
        const std::uint64_t seed = 1000 + c.rows * 10 + c.take;
        rk::tables::SharedTableRandom().Seed(seed);
        EXPECT_EQ(t.RandomAll().Take(c.take).size(), c.draws);
        rk::tables::TableRandom copy(seed);
        // Draw i picks from i up to but not including the row count, so the range shrinks from the
        // front; the copy must use the same bounds to stay in step.
        for (std::size_t i = 0; i < c.draws; ++i)
            copy.Next(static_cast<std::int32_t>(i), static_cast<std::int32_t>(c.rows));
        // Drawing from a wide range compares the generator states indirectly: one draw too many or
        // too few would almost surely give different numbers.
        EXPECT_EQ(rk::tables::SharedTableRandom().Next(0, 1 << 30), copy.Next(0, 1 << 30));
    }
    // Leaving a loop after k rows costs k draws as well; stepping over a row still draws it.
    const ItemTable t(Rows({{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    // Seeded once for both the loop and the iterator below, so their draws add up.
    rk::tables::SharedTableRandom().Seed(7);
    int seen = 0;
    for (const ItemRow& r : t.RandomAll()) {
        (void)r;
        if (++seen == 2) break;
    }
    // A new enumeration starts over at lower bound 0; begin and one increment cost two draws,
    // although the first row is never looked at.
    auto it = t.RandomAll().begin();
    ++it;
    (void)it->Id;
    rk::tables::TableRandom copy(7);
    // Two draws for the loop, which stops before a third, and two for the iterator.
    for (std::int32_t i : {0, 1, 0, 1}) copy.Next(i, 5);
    EXPECT_EQ(rk::tables::SharedTableRandom().Next(0, 1 << 30), copy.Next(0, 1 << 30));
}

TEST(TableBaseTest, SharedRandomNextHonoursItsBounds) {
    rk::tables::TableRandom r(42);
    // Equal bounds return the bound itself, whereas a lower bound above the upper one throws.
    EXPECT_EQ(r.Next(3, 3), 3);
    EXPECT_THROW(r.Next(4, 3), std::out_of_range);
    for (int i = 0; i < 1000; ++i) {
        // The range crosses zero: results are -2 to 1, as the upper bound is excluded.
        const int v = r.Next(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 2);
    }
}

}  // namespace

}  // namespace table_base_test
