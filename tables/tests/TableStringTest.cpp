// The arena-backed column types: a loaded table's values are views of its arena, a copy owns
// its bytes, and both read, compare and convert like the standard types they stand for.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableArena.h"
#include "tables/TableBase.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"
#include "tables/tests/RowFill.h"

namespace table_string_test {
namespace {

using namespace rk::tables;

// Covers each shape an arena-backed column takes here: a plain text, an array of numbers, an array
// of texts and a fixed pair of arrays. A copy of a row has to reach down into every one of them to
// own its bytes.
struct ArenaRow {
    std::int32_t Id = 0;
    TableString Name;
    TableArray<std::int32_t> Events;
    TableArray<TableString> Texts;
    std::array<TableArray<Real>, 2> Level;
    static constexpr auto Columns() {
        using Self = ArenaRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Name), RK_COLUMN(Events), RK_COLUMN(Texts), RK_COLUMN(Level)};
    }
};

class ArenaTable : public TableBase<ArenaRow> {
public:
    static constexpr std::string_view FileName = "Arena";
    // The base is initialised before the member, so the rows already sit in their final place when
    // MakeDictionary walks them and the index can refer to them.
    explicit ArenaTable(RowArray<Row> rows) : TableBase(std::move(rows)), byName_(MakeDictionary(&Row::Name)) {}
    const Row* GetByName(std::string_view name) const { return byName_.Get(name); }

private:
    UniqueIndex<std::string, Row> byName_;
};

TEST(TableStringTest, LoadedValuesAreViewsAndCopiesOwnTheirBytesPastTheTable) {
    const auto rows = fill::RandomRows<ArenaRow>(300, 11);
    std::vector<ArenaRow> numbered = rows;
    // Random names may repeat, so the row number goes in front to tell them apart; the lookup
    // below expects the very row at index 7.
    for (std::size_t i = 0; i < numbered.size(); ++i) numbered[i].Name = fmt::format("row{}{}", i, numbered[i].Name);
    const auto file = WriteTableFile<ArenaRow>(numbered);

    std::shared_ptr<const ArenaTable> table = ReadTable<ArenaTable>(file);
    ASSERT_EQ(table->Count(), numbered.size());
    const ArenaRow& loaded = table->Rows()[7];
    EXPECT_TRUE(RowsEqual(loaded, numbered[7]));
    // Compares addresses, not contents: the index must lead to the row inside the table itself.
    EXPECT_EQ(table->GetByName(numbered[7].Name.view()), &loaded);

    ArenaRow copy = loaded;                        // a copy owns its bytes
    std::vector<ArenaRow> all = table->Rows();     // so does a vector of them
    const std::string name = loaded.Name;          // and the standard types made from them
    const std::vector<std::string> texts = loaded.Texts;
    EXPECT_NE(copy.Name.data(), loaded.Name.data());
    // The name starts with "row" and so has bytes to compare, but this array may be empty, and
    // then there is no element whose address could differ.
    if (!loaded.Texts.empty()) {
        EXPECT_NE(copy.Texts.data(), loaded.Texts.data());
    }

    // A reload keeps the earlier table whole for its holders; the last holder frees it.
    std::shared_ptr<const ArenaTable> reloaded = ReadTable<ArenaTable>(file);
    EXPECT_TRUE(RowsEqual(table->Rows()[7], reloaded->Rows()[7]));
    // Both tables go before the copies are checked, so a copy that still pointed into an arena
    // would now be reading released memory. The reference "loaded" dangles from here on and must
    // not be used again.
    table.reset();
    reloaded.reset();

    EXPECT_TRUE(RowsEqual(copy, numbered[7]));
    EXPECT_EQ(name, numbered[7].Name);
    EXPECT_EQ(texts, numbered[7].Texts);
    ASSERT_EQ(all.size(), numbered.size());
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_TRUE(RowsEqual(all[i], numbered[i])) << i;
    // The copies still write the same file, and their JSON reads back to it.
    EXPECT_EQ(WriteTableFile<ArenaRow>(all), file);
    // The same bytes are expected after a detour through JSON, which checks both conversions at
    // once.
    EXPECT_EQ(WriteTableFile<ArenaRow>(RowsFromJson<ArenaRow>(RowsToJson<ArenaRow>(all))), file);
}

TEST(TableStringTest, TextReadsComparesAndConvertsLikeAString) {
    // The braces in the fourth text must come out of fmt as they are. The last text has a zero
    // byte inside, so its length is given: without the 3, the string would end after "a".
    for (const std::string& text : {std::string(), std::string("a"), std::string("Key_01"), std::string("h\xC3\xA9 {0}"),
                                   std::string(300, 'z'), std::string("a\0b", 3)}) {
        const TableString s = text;
        const std::string back = s;
        EXPECT_EQ(back, text);
        EXPECT_EQ(s.size(), text.size());
        // The terminator stands just past the counted size, even with a zero byte inside: for the
        // last text that is index 3, not index 1.
        EXPECT_EQ(s.c_str()[s.size()], '\0');
        EXPECT_EQ(std::string_view(s), text);
        EXPECT_TRUE(s == text && text == s && s == std::string_view(text) && s == TableString(text));
        EXPECT_FALSE(s != text);
        EXPECT_EQ(s.empty() ? "" : s.substr(0, 1), text.substr(0, 1));
        EXPECT_EQ(fmt::format("<{}>", s), "<" + text + ">");
        // Equal texts must hash alike in both types, or a hashed lookup by string view would miss
        // a TableString key.
        EXPECT_EQ(std::hash<TableString>()(s), std::hash<std::string_view>()(text));
        EXPECT_EQ(s + "!", text + "!");
        EXPECT_EQ("!" + s, "!" + text);
        TableString moved = TableString(s);
        EXPECT_EQ(moved, text);
        TableString assigned;
        assigned = text;
        EXPECT_EQ(assigned, s);
        // The target was already assigned above, so this replaces a value instead of filling a
        // fresh object.
        assigned = moved;
        EXPECT_EQ(assigned, s);
    }
    const TableString b = "b";
    EXPECT_TRUE(b == "b");
    EXPECT_TRUE(b < "c" && b > std::string("a") && TableString("a") < b);
    EXPECT_EQ(b.find('b'), 0u);
    EXPECT_EQ(b.find("x"), std::string::npos);
}

TEST(TableStringTest, ArraysReadCompareAndConvertLikeVectors) {
    const std::vector<std::int32_t> ints = {3, -1, 7};
    const TableArray<std::int32_t> a = ints;
    const std::vector<std::int32_t> back = a;
    EXPECT_EQ(back, ints);
    EXPECT_TRUE(a == ints);
    EXPECT_EQ(a, (TableArray<std::int32_t>{3, -1, 7}));
    // Equal leading elements are not enough: 3, -1 matches the first two of three, and the lengths
    // differ.
    EXPECT_FALSE(a == (std::vector<std::int32_t>{3, -1}));
    const std::span<const std::int32_t> span = a;
    EXPECT_EQ(span.size(), 3u);
    EXPECT_EQ(a.at(2), 7);
    EXPECT_THROW((void)a.at(3), std::out_of_range);
    EXPECT_TRUE(TableArray<std::int32_t>().empty());

    const std::vector<std::string> words = {"", "one", "two"};
    const TableArray<TableString> t = words;
    const std::vector<std::string> wordsBack = t;
    EXPECT_EQ(wordsBack, words);
    EXPECT_TRUE(t == words);
    TableArray<TableString> built;
    // Growing one element at a time from an empty array must give the same result as converting
    // the whole vector.
    for (const auto& w : words) built.push_back(w);
    EXPECT_EQ(built, t);
    TableArray<TableString> copied = t;
    // Index 1 is used because the first word is empty. The copy is deep: the text inside the
    // element has its own bytes, not just the array around it.
    EXPECT_NE(copied[1].data(), t[1].data());
    EXPECT_EQ(copied, t);
}

TEST(TableArenaTest, ReleasedBigBlocksAreCachedWithinBounds) {
    namespace cache = arena_cache;
    // The cache outlives a single arena, so blocks left by earlier tests would upset the counts
    // below.
    cache::Release();
    ASSERT_EQ(cache::CachedBytes(), 0u);

    // A big block an arena gives back is what the next arena of that size starts with.
    const void* first = nullptr;
    {
        TableArena arena(3 << 20);
        // The address is kept for comparison and is not read through after the arena is gone.
        first = arena.Allocate(100, 8);
    }
    EXPECT_EQ(cache::CachedBlocks(), 1u);
    // At least 3 MiB, since the block obtained may be larger than the size asked for.
    EXPECT_GE(cache::CachedBytes(), std::size_t{3} << 20);
    {
        TableArena arena(3 << 20);
        EXPECT_EQ(arena.Allocate(100, 8), first);
        EXPECT_EQ(cache::CachedBlocks(), 0u);
    }
    // Small blocks are freed, not kept.
    { TableArena(4096).Allocate(10, 1); }
    // The one block is the 3 MiB one, back again from the second arena; the 4096-byte arena added
    // nothing.
    EXPECT_EQ(cache::CachedBlocks(), 1u);

    // Never more than the bounds, in blocks or in bytes.
    const auto giveMany = [](std::size_t n, std::size_t size) {
        std::vector<std::pair<void*, std::size_t>> blocks;
        // All blocks are taken before the first is given back. Giving each back at once would let
        // the next Acquire reuse it, and the cache would not fill up.
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t got = 0;
            void* b = cache::Acquire(size, got);
            blocks.emplace_back(b, got);
        }
        for (const auto& [b, got] : blocks) cache::Give(b, got);
    };
    cache::Release();
    giveMany(cache::kMaxCachedBlocks + 4, cache::kMinCachedBlock);
    EXPECT_EQ(cache::CachedBlocks(), cache::kMaxCachedBlocks);
    EXPECT_LE(cache::CachedBytes(), cache::kMaxCachedBytes);
    cache::Release();
    // Three blocks of 50 MiB make 150 MiB; two of them, 100 MiB, may stay and the third must be
    // turned away.
    giveMany(3, std::size_t{50} << 20);
    EXPECT_EQ(cache::CachedBlocks(), 2u);
    EXPECT_LE(cache::CachedBytes(), cache::kMaxCachedBytes);
    cache::Release();
    EXPECT_EQ(cache::CachedBytes(), 0u);
    EXPECT_EQ(cache::CachedBlocks(), 0u);
}

}  // namespace

}  // namespace table_string_test
