// Integer collections read in runs, and the storage of maps and sets: runs cut by values in
// other forms, repeated keys inside and across runs, lookups after the keys stop ascending,
// entries kept inline and on blocks, and blocks freed by another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "protocol/core/Codec.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;

// `n` positive fixints counting up from `from`.
std::string Fixints(int from, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X ", from + i);
        s += b;
    }
    return s;
}
// Map entries k -> k for k = from ... from + n - 1.
std::string FixintEntries(int from, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Fixints(from + i, 1) + Fixints(from + i, 1);
    return s;
}

struct Outcome {
    std::string bytes;       // the re-encoding when the decode succeeds
    std::string error;       // else the fault's text
    std::size_t offset = 0;  // and its offset
};

template <typename T>
Outcome DecodeAs(const std::string& hex) {
    T value{};
    CodecError error;
    if (!DecodeInto(FromHex(hex), value, error)) return {"", error.what, error.offset};
    return {ToHex(Encode(value)), "", 0};
}

TEST(CollectionStorage, IntegerRunsReadAsOneValueAtATime) {
    struct Row {
        const char* name;
        Outcome (*run)(const std::string&);
        std::string in;
        Outcome out;
    };
    using IntMap = Map<std::int32_t, std::int32_t>;
    using IntSet = Set<std::int32_t>;
    using IntList = List<std::int32_t>;
    const Row rows[] = {
        // A run stops at a form it does not read; the value there is read on its own.
        {"set across two runs, cut by int 8 and a repeat", DecodeAs<IntSet>,
         "DC 00 14 " + Fixints(1, 16) + "D0 80 05 CE 00 01 00 00 11",
         {"DC 00 13 " + Fixints(1, 16) + "D0 80 CE 00 01 00 00 11"}},
        {"list of mixed forms", DecodeAs<IntList>, "95 7F FF D1 FF 00 CC FF CD 01 00",
         {"95 7F FF D1 FF 00 CC FF CD 01 00"}},
        {"wide forms within the last 8 bytes", DecodeAs<IntList>, "92 CE 00 01 00 00 CD 01 00",
         {"92 CE 00 01 00 00 CD 01 00"}},
        {"list element beyond int32", DecodeAs<IntList>, "92 01 CF 00 00 00 01 00 00 00 00",
         {"", "integer 4294967296 does not fit int32", 2}},
        {"list element not an integer", DecodeAs<IntList>, "93 01 02 A1 61", {"", "expected an integer, found a string", 3}},
        {"enumerations", DecodeAs<List<RewardType>>, "93 01 FB CD 10 92", {"93 01 FB CD 10 92"}},
        // Maps from integers to integers.
        {"map of 20 ascending entries", DecodeAs<IntMap>, "DE 00 14 " + FixintEntries(1, 20),
         {"DE 00 14 " + FixintEntries(1, 20)}},
        {"value outside the run's forms", DecodeAs<IntMap>, "82 01 D1 FF 00 02 03", {"82 01 D1 FF 00 02 03"}},
        {"keys out of order", DecodeAs<IntMap>, "83 03 00 01 00 02 00", {"83 03 00 01 00 02 00"}},
        {"repeat inside one run", DecodeAs<IntMap>, "83 01 00 02 00 01 00", {"", "map repeats a key", 5}},
        {"repeat of the last key", DecodeAs<IntMap>, "82 01 00 01 00", {"", "map repeats a key", 3}},
        {"repeat in the second run", DecodeAs<IntMap>, "DE 00 12 " + FixintEntries(1, 17) + "05 00",
         {"", "map repeats a key", 3 + 34}},
        {"repeat after a value read on its own", DecodeAs<IntMap>, "83 01 D1 FF 00 02 00 01 00",
         {"", "map repeats a key", 7}},
        {"value of an entry is not an integer", DecodeAs<IntMap>, "82 01 00 02 A1 61",
         {"", "expected an integer, found a string", 4}},
        {"key of an entry is not an integer", DecodeAs<IntMap>, "82 01 00 A1 61 00", {"", "expected an integer, found a string", 3}},
        {"map to records keyed by integers", DecodeAs<Map<std::int32_t, TestCh::Inner>>, "82 02 C0 01 C0", {"82 02 C0 01 C0"}},
    };
    for (const auto& row : rows) {
        const Outcome got = row.run(row.in);
        EXPECT_EQ(got.bytes, ToHex(FromHex(row.out.bytes))) << row.name;
        EXPECT_EQ(got.error, row.out.error) << row.name;
        EXPECT_EQ(got.offset, row.out.offset) << row.name;
    }
}

// The map and the set against a plain list of what was added, for key orders that keep them in
// each of their lookup modes (short and long, ascending and not).
TEST(CollectionStorage, LookupsInEveryMode) {
    const std::vector<std::vector<int>> orders = {
        {1, 2, 3},
        {3, 1, 2},
        {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
        {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5, 120},
        {120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
    };
    for (const auto& order : orders) {
        WireMap<int, std::string> map;
        OrderedSet<int> set;
        for (int k : order) {
            EXPECT_TRUE(map.Insert(k, "v" + std::to_string(k)));
            EXPECT_TRUE(set.Insert(k));
        }
        auto expectHolds = [&](const std::vector<int>& keys, const char* when) {
            ASSERT_EQ(map.size(), keys.size()) << when;
            std::size_t i = 0;
            for (const auto& [k, v] : map) {
                EXPECT_EQ(k, keys[i]) << when;
                EXPECT_EQ(v, "v" + std::to_string(k)) << when;
                ++i;
            }
            EXPECT_EQ(std::vector<int>(set.begin(), set.end()), keys) << when;
            for (int k : keys) {
                ASSERT_NE(map.Find(k), nullptr) << when << " " << k;
                EXPECT_EQ(*map.Find(k), "v" + std::to_string(k));
                EXPECT_TRUE(set.Contains(k)) << when << " " << k;
                EXPECT_FALSE(map.Insert(k, "again")) << when;
                EXPECT_FALSE(set.Insert(k)) << when;
            }
            for (int missing : {0, 4, 15, 121, 1000}) {
                if (std::find(keys.begin(), keys.end(), missing) != keys.end()) continue;
                EXPECT_EQ(map.Find(missing), nullptr) << when << " " << missing;
                EXPECT_FALSE(set.Contains(missing)) << when << " " << missing;
            }
        };
        expectHolds(order, "added");

        // Copies and moves hold the same; the moved-from ones are empty.
        WireMap<int, std::string> copied = map;
        OrderedSet<int> copiedSet = set;
        EXPECT_TRUE(copied == map);
        EXPECT_TRUE(copiedSet == set);
        WireMap<int, std::string> moved = std::move(copied);
        OrderedSet<int> movedSet = std::move(copiedSet);
        EXPECT_TRUE(moved == map);
        EXPECT_TRUE(movedSet == set);
        EXPECT_TRUE(copied.empty());
        EXPECT_TRUE(copiedSet.empty());

        // Erasing keeps the order of the rest; a key added afterwards goes last.
        std::vector<int> rest = order;
        const int gone = rest[rest.size() / 2];
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(rest.size() / 2));
        EXPECT_TRUE(map.Erase(gone));
        EXPECT_TRUE(set.Erase(gone));
        expectHolds(rest, "erased");
        map.Set(7, "v7");
        set.Insert(7);
        rest.push_back(7);
        expectHolds(rest, "added after erasing");

        map.clear();
        set.clear();
        map.Insert(2, "v2");
        set.Insert(2);
        expectHolds({2}, "cleared");
    }
}

// Maps built on threads that have ended, freed on this one, then more built here.
TEST(CollectionStorage, StorageFreedOnAnotherThread) {
    using Sets = std::vector<OrderedSet<std::int64_t>>;
    std::vector<Sets> made(3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&made, t] {
            for (int i = 0; i < 200; ++i) {
                OrderedSet<std::int64_t> s;
                for (int k = 0; k < i; ++k) s.Insert(k % 2 ? k : -k);  // not ascending: indexed past 8
                made[t].push_back(std::move(s));
            }
        });
    for (auto& th : threads) th.join();
    for (const auto& sets : made)
        for (std::size_t i = 0; i < sets.size(); ++i) ASSERT_EQ(sets[i].size(), i);
    made.clear();
    for (int round = 0; round < 3; ++round) {
        OrderedSet<std::int64_t> s;
        for (int k = 0; k < 5000; ++k) s.Insert(5000 - k);
        EXPECT_EQ(s.size(), 5000u);
        EXPECT_TRUE(s.Contains(1));
    }
}

}  // namespace
