// Every declared record, walked alike: the default and a filled instance encode to an array of
// the declared length, decode to an equal record, re-encode to the same bytes, survive the JSON
// view, and every cut-short encoding is refused without a crash.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/Records.h"
#include "protocol/records/tests/Fill.h"

namespace {

using namespace rk::proto;

template <typename T>
void CheckRoundTrip(const T& value) {
    const std::vector<std::uint8_t> bytes = Encode(value);

    Reader header(bytes);
    std::uint32_t count = 0;
    ASSERT_TRUE(header.ReadArrayHeader(count));
    EXPECT_EQ(count, RecordInfo<T>::ArrayLength);

    auto back = Decode<T>(bytes);
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    ASSERT_TRUE(back.value().has_value());
    EXPECT_TRUE(*back.value() == value) << ToHex(bytes);
    EXPECT_EQ(Encode(*back.value()), bytes);

    const Json json = ToJson(value, JsonOptions{false});
    T fromJson{};
    std::string error;
    ASSERT_TRUE(Formatter<T>::FromJson(json, fromJson, error)) << error << "\n" << json.dump();
    EXPECT_EQ(Encode(fromJson), bytes) << json.dump();

    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(Decode<T>(std::span(bytes).first(cut)).ok()) << "cut at " << cut;
}

template <typename T>
void WalkOne(std::vector<std::string>& names) {
    const std::string name(RecordInfo<T>::Name);
    SCOPED_TRACE(name);
    names.push_back(name);
    {
        SCOPED_TRACE("default");
        CheckRoundTrip(T{});
    }
    {
        SCOPED_TRACE("filled");
        const T filled = records_test::Filled<T>(7);
        EXPECT_FALSE(filled == T{});
        CheckRoundTrip(filled);
    }
    // The absent record is nil and reads back as absent.
    const std::optional<T> absent;
    EXPECT_EQ(Encode(absent), std::vector<std::uint8_t>{0xC0});
    auto back = Decode<T>(Encode(absent));
    ASSERT_TRUE(back.ok());
    EXPECT_FALSE(back.value().has_value());
}

template <typename... T>
std::vector<std::string> WalkAll(RecordList<T...>) {
    std::vector<std::string> names;
    (WalkOne<T>(names), ...);
    return names;
}

TEST(RecordWalk, EveryRecordRoundTripsDefaultAndFilled) {
    const auto names = WalkAll(AllRecords{});
    // 68 records of the root namespace and the client channel's eight payload records, each once.
    EXPECT_EQ(names.size(), 76u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
