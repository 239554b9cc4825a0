#pragma once
// The walk of one record, shared by the record tests of every library: the default and a filled
// instance encode to an array of the declared length, decode to an equal record, re-encode to
// the same bytes, survive the JSON view, and every cut-short encoding is refused without a
// crash; the absent record is nil and reads back as absent.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/tests/Fill.h"

namespace records_test {

template <typename T>
void CheckRoundTrip(const T& value) {
    const std::vector<std::uint8_t> bytes = rk::proto::Encode(value);

    rk::proto::Reader header(bytes);
    std::uint32_t count = 0;
    ASSERT_TRUE(header.ReadArrayHeader(count));
    EXPECT_EQ(count, rk::proto::RecordInfo<T>::ArrayLength);

    auto back = rk::proto::Decode<T>(bytes);
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    ASSERT_TRUE(back.value().has_value());
    EXPECT_TRUE(*back.value() == value) << ToHex(bytes);
    EXPECT_EQ(rk::proto::Encode(*back.value()), bytes);

    const rk::proto::Json json = rk::proto::ToJson(value, rk::proto::JsonOptions{false});
    T fromJson{};
    std::string error;
    ASSERT_TRUE(rk::proto::Formatter<T>::FromJson(json, fromJson, error)) << error << "\n" << json.dump();
    EXPECT_EQ(rk::proto::Encode(fromJson), bytes) << json.dump();

    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(rk::proto::Decode<T>(std::span(bytes).first(cut)).ok()) << "cut at " << cut;
}

template <typename T>
void WalkOne(std::vector<std::string>& names) {
    const std::string name(rk::proto::RecordInfo<T>::Name);
    SCOPED_TRACE(name);
    names.push_back(name);
    {
        SCOPED_TRACE("default");
        CheckRoundTrip(T{});
    }
    {
        SCOPED_TRACE("filled");
        const T filled = Filled<T>(7);
        EXPECT_FALSE(filled == T{});
        CheckRoundTrip(filled);
    }
    // The absent record is nil and reads back as absent.
    const std::optional<T> absent;
    EXPECT_EQ(rk::proto::Encode(absent), std::vector<std::uint8_t>{0xC0});
    auto back = rk::proto::Decode<T>(rk::proto::Encode(absent));
    ASSERT_TRUE(back.ok());
    EXPECT_FALSE(back.value().has_value());
}

}  // namespace records_test
