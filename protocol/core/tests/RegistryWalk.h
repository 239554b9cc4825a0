#pragma once
// The walk over every registered message class, shared by the tests of the catalogue
// libraries: construct, encode, decode, re-encode to the same bytes, the array length equal
// to the highest key plus 1, the JSON view read back to the same bytes, and every cut-short
// body refused without a crash.
#include <gtest/gtest.h>

#include <string>

#include "protocol/core/Registry.h"

inline void WalkRegisteredClasses(const rk::proto::MessageRegistry& registry) {
    using namespace rk::proto;
    for (const IMsgTypePair* pair : registry.All()) {
        const std::string name(pair->ClassName());
        SCOPED_TRACE(name);
        auto fresh = pair->Create();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->msgType, pair->Id());
        EXPECT_EQ(pair->ArrayLength(), static_cast<std::size_t>(pair->HighestKey() + 1));
        EXPECT_EQ(registry.FindByName(name), pair);

        std::vector<std::uint8_t> body;
        CodecError error;
        ASSERT_TRUE(pair->Serialize(*fresh, body, error)) << error.ToString();
        // The array header holds the array length.
        Reader header(body);
        std::uint32_t count = 0;
        ASSERT_TRUE(header.ReadArrayHeader(count));
        EXPECT_EQ(count, pair->ArrayLength());

        std::unique_ptr<IMsg> back;
        ASSERT_TRUE(pair->Deserialize(body, back, error)) << error.ToString();
        ASSERT_NE(back, nullptr);
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(pair->Serialize(*back, again, error));
        EXPECT_EQ(again, body);

        const Json json = pair->ToJson(*fresh, JsonOptions{false});
        auto fromJson = pair->Create();
        std::string jsonError;
        ASSERT_TRUE(pair->FromJson(json, *fromJson, jsonError)) << jsonError;
        ASSERT_TRUE(pair->Serialize(*fromJson, again, error));
        EXPECT_EQ(again, body) << json.dump();

        for (std::size_t cut = 0; cut < body.size(); ++cut) {
            std::unique_ptr<IMsg> partial;
            EXPECT_FALSE(pair->Deserialize(std::span(body).first(cut), partial, error)) << "cut at " << cut;
            EXPECT_EQ(partial, nullptr);
        }
    }
}
