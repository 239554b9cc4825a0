#pragma once
// The walk over every declared record, split into parts so that the template work is spread
// over several translation units (each one walks the records whose position in AllRecords
// leaves the part's remainder).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "protocol/records/Records.h"
#include "protocol/records/tests/RecordWalk.h"

namespace records_test {

inline constexpr std::size_t kWalkParts = 4;

template <std::size_t Part, std::size_t I, typename T>
void WalkIfInPart(std::vector<std::string>& names) {
    if constexpr (I % kWalkParts == Part) WalkOne<T>(names);
}

template <std::size_t Part, typename... T, std::size_t... I>
std::vector<std::string> WalkPart(rk::proto::RecordList<T...>, std::index_sequence<I...>) {
    std::vector<std::string> names;
    (WalkIfInPart<Part, I, T>(names), ...);
    return names;
}

template <std::size_t Part, typename... T>
std::vector<std::string> WalkPart(rk::proto::RecordList<T...> list) {
    return WalkPart<Part>(list, std::index_sequence_for<T...>{});
}

template <typename... T>
std::vector<std::string> RecordNames(rk::proto::RecordList<T...>) {
    return {std::string(rk::proto::RecordInfo<T>::Name)...};
}

}  // namespace records_test

#define RK_RECORD_WALK_PART(N)                                                   \
    TEST(RecordWalk, EveryRecordRoundTripsDefaultAndFilled_Part##N) {            \
        const auto names = records_test::WalkPart<N>(rk::proto::AllRecords{});  \
        EXPECT_FALSE(names.empty());                                             \
    }
