#pragma once
// The walk over every declared record, split into shards so that the template work is spread
// over several translation units (each one walks the records whose position in AllRecords
// leaves the shard's remainder).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "protocol/records/Records.h"
#include "protocol/records/tests/RecordWalk.h"

namespace records_test {

inline constexpr std::size_t kWalkShards = 4;

template <std::size_t Shard, std::size_t I, typename T>
void WalkIfInShard(std::vector<std::string>& names) {
    if constexpr (I % kWalkShards == Shard) WalkOne<T>(names);
}

template <std::size_t Shard, typename... T, std::size_t... I>
std::vector<std::string> WalkShard(rk::proto::RecordList<T...>, std::index_sequence<I...>) {
    std::vector<std::string> names;
    (WalkIfInShard<Shard, I, T>(names), ...);
    return names;
}

template <std::size_t Shard, typename... T>
std::vector<std::string> WalkShard(rk::proto::RecordList<T...> list) {
    return WalkShard<Shard>(list, std::index_sequence_for<T...>{});
}

template <typename... T>
std::vector<std::string> RecordNames(rk::proto::RecordList<T...>) {
    return {std::string(rk::proto::RecordInfo<T>::Name)...};
}

}  // namespace records_test

#define RK_RECORD_WALK_SHARD(N)                                                   \
    TEST(RecordWalk, EveryRecordRoundTripsDefaultAndFilled_Shard##N) {            \
        const auto names = records_test::WalkShard<N>(rk::proto::AllRecords{});  \
        EXPECT_FALSE(names.empty());                                             \
    }
