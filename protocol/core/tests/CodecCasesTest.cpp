// The codec's rules as one table of cases: each row decodes a body as a type and says what
// re-encoding the result gives (the same bytes, the canonical form, the body with the defaults
// filled in) or that the decode fails. Writing and reading are both covered: a value only comes
// back in the expected bytes when it was read right and written in the exact form.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/core/Codec.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;

constexpr const char* kFails = "fails";

// Decodes `hex` as T and gives the re-encoding in hexadecimal, or kFails.
template <typename T>
std::string Through(const std::string& hex) {
    T value{};
    CodecError error;
    if (!DecodeInto(FromHex(hex), value, error)) return kFails;
    return ToHex(Encode(value));
}

template <typename T>
std::string AsRecord(const std::string& hex) {
    return Through<std::optional<T>>(hex);
}

std::string Repeat(const char* unit, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
}

// An empty request (level 1) whose one extra position holds `levels` more levels: arrays, maps,
// or the two alternating.
std::string DeepBody(int levels, const char* opener) {
    return "92 CE 00 0F 42 6A " + Repeat(opener, levels) + "00";
}

const std::string kFreshEmptyReq = "91 CE 00 0F 42 6A";
const std::string kTs0 = "C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00";

TEST(CodecCases, EveryRuleAsARow) {
    struct Row {
        const char* name;
        std::string (*through)(const std::string&);
        std::string in;
        std::string out;  // the re-encoding, or kFails
    };
    const Row rows[] = {
        // Worked bodies and default encodings.
        {"SelectRobotReq with robotMasterID 201", AsRecord<TestCh::SelectRobotReq>, "92 CE 00 0F 42 4B CC C9",
         "92 CE 00 0F 42 4B CC C9"},
        {"SelectRobotRes with code 0 and 201", AsRecord<TestCh::SelectRobotRes>, "93 CE 00 0F 42 4C 00 CC C9",
         "93 CE 00 0F 42 4C 00 CC C9"},
        {"HeartBeatReq at 2024-01-01", AsRecord<TestCh::HeartBeatReq>, "92 CE 00 0F 42 65 D6 FF 65 92 00 80",
         "92 CE 00 0F 42 65 D6 FF 65 92 00 80"},
        {"HeartBeatReq at 00:00:00.5", AsRecord<TestCh::HeartBeatReq>,
         "92 CE 00 0F 42 65 D7 FF 77 35 94 00 65 92 00 80", "92 CE 00 0F 42 65 D7 FF 77 35 94 00 65 92 00 80"},
        {"timestamp left at year 1 takes the 12-byte form", AsRecord<TestCh::HeartBeatReq>, "91 CE 00 0F 42 65",
         "92 CE 00 0F 42 65 " + kTs0},
        {"absent nested record", AsRecord<TestCh::Inner>, "C0", "C0"},
        {"InvalidMsg", AsRecord<InvalidMsg>, "91 00", "91 00"},

        // Shortest integer forms, unsigned forms for non-negative values.
        {"int32 -1", Through<std::int32_t>, "FF", "FF"},
        {"int32 -32", Through<std::int32_t>, "E0", "E0"},
        {"int32 127", Through<std::int32_t>, "7F", "7F"},
        {"int32 128", Through<std::int32_t>, "CC 80", "CC 80"},
        {"int32 65535", Through<std::int32_t>, "CD FF FF", "CD FF FF"},
        {"int32 65536", Through<std::int32_t>, "CE 00 01 00 00", "CE 00 01 00 00"},
        {"int32 -33", Through<std::int32_t>, "D0 DF", "D0 DF"},
        {"int32 -129", Through<std::int32_t>, "D1 FF 7F", "D1 FF 7F"},
        {"int32 -32769", Through<std::int32_t>, "D2 FF FF 7F FF", "D2 FF FF 7F FF"},
        {"int64 2^32", Through<std::int64_t>, "CF 00 00 00 01 00 00 00 00", "CF 00 00 00 01 00 00 00 00"},
        {"int64 below -2^31", Through<std::int64_t>, "D3 FF FF FF FF 7F FF FF FF", "D3 FF FF FF FF 7F FF FF FF"},
        {"uint8 200", Through<std::uint8_t>, "CC C8", "CC C8"},
        {"uint8 5", Through<std::uint8_t>, "05", "05"},
        {"signed form of a positive value is rewritten unsigned", Through<std::int32_t>, "D0 05", "05"},
        {"wide form is rewritten short", Through<std::int32_t>, "D3 FF FF FF FF FF FF FF FF", "FF"},
        {"int32 refuses a value beyond its range", Through<std::int32_t>, "CE 80 00 00 00", kFails},
        {"uint8 refuses a negative value", Through<std::uint8_t>, "FF", kFails},

        // The three timestamp forms.
        {"timestamp 32-bit form", Through<Timestamp>, "D6 FF 65 92 00 80", "D6 FF 65 92 00 80"},
        {"timestamp 64-bit form", Through<Timestamp>, "D7 FF 77 35 94 00 65 92 00 80",
         "D7 FF 77 35 94 00 65 92 00 80"},
        {"timestamp 96-bit form", Through<Timestamp>, kTs0, kTs0},
        {"timestamp of whole seconds in the 64-bit form is rewritten short", Through<Timestamp>,
         "D7 FF 00 00 00 00 65 92 00 80", "D6 FF 65 92 00 80"},

        // Nil versus empty.
        {"nil string stays nil", Through<String>, "C0", "C0"},
        {"empty string stays empty", Through<String>, "A0", "A0"},
        {"nil list stays nil", Through<List<std::int32_t>>, "C0", "C0"},
        {"empty list stays empty", Through<List<std::int32_t>>, "90", "90"},
        {"nil map stays nil", Through<Map<std::int32_t, std::int32_t>>, "C0", "C0"},
        {"empty map stays empty", Through<Map<std::int32_t, std::int32_t>>, "80", "80"},
        {"nil bytes stay nil", Through<Bytes>, "C0", "C0"},
        {"empty bytes stay empty", Through<Bytes>, "C4 00", "C4 00"},
        {"nil and empty side by side in a message", AsRecord<TestCh::SecretReq>, "94 CE 00 0F 42 41 C0 A0 00",
         "94 CE 00 0F 42 41 C0 A0 00"},

        // Skipped extra positions, nested arrays and maps included.
        {"extra positions are skipped whatever they hold", AsRecord<TestCh::SecretReq>,
         "97 CE 00 0F 42 41 A1 74 A1 64 07 92 81 A1 6B 93 01 02 03 C7 02 05 AA BB 83 01 91 90 02 C0 A0 CB 00 00 00 "
         "00 00 00 00 00 82 01 81 02 92 80 90 03 C4 01 FF",
         "94 CE 00 0F 42 41 A1 74 A1 64 07"},
        {"positions without a member are skipped", AsRecord<TestCh::GapRes>,
         "DC 00 18 CE 00 0F 46 2F 00 2A A1 78 92 01 81 02 03" + Repeat(" C0", 18) + " 81 00 90",
         "DC 00 18 CE 00 0F 46 2F 00" + Repeat(" C0", 21) + " 81 00 90"},
        {"another id at position 0 leaves the class's own", AsRecord<TestCh::SelectRobotReq>,
         "92 CE 00 0F 42 41 CC C9", "92 CE 00 0F 42 4B CC C9"},
        {"a string at position 0 fails", AsRecord<TestCh::SelectRobotReq>, "92 A1 78 CC C9", kFails},

        // Short arrays keep the constructor defaults.
        {"request cut after its first member", AsRecord<TestCh::SecretReq>, "92 CE 00 0F 42 41 A1 74",
         "94 CE 00 0F 42 41 A1 74 A0 00"},
        {"reply of only its id", AsRecord<TestCh::SelectRobotRes>, "91 CE 00 0F 42 4C", "93 CE 00 0F 42 4C 00 00"},
        {"empty array", AsRecord<TestCh::GapRes>, "90", "DC 00 18 CE 00 0F 46 2F 00" + Repeat(" C0", 21) + " 80"},

        // Depth: 500 levels decode, 501 fail, skipped values and maps counted alike.
        {"500 levels of arrays", AsRecord<TestCh::EmptyReq>, DeepBody(499, "91 "), kFreshEmptyReq},
        {"501 levels of arrays", AsRecord<TestCh::EmptyReq>, DeepBody(500, "91 "), kFails},
        {"500 levels of maps", AsRecord<TestCh::EmptyReq>, DeepBody(499, "81 00 "), kFreshEmptyReq},
        {"501 levels of maps", AsRecord<TestCh::EmptyReq>, DeepBody(500, "81 00 "), kFails},
        {"500 levels of arrays and maps", AsRecord<TestCh::EmptyReq>,
         "92 CE 00 0F 42 6A 91 " + Repeat("81 00 91 ", 249) + "00", kFreshEmptyReq},
        {"501 levels of arrays and maps", AsRecord<TestCh::EmptyReq>, DeepBody(250, "91 81 00 "), kFails},

        // Maps: a repeated key fails; sets count a repeated element once.
        {"map with distinct keys", Through<Map<std::int32_t, std::int32_t>>, "82 02 01 01 04", "82 02 01 01 04"},
        {"map with a repeated key", Through<Map<std::int32_t, std::int32_t>>, "82 01 02 01 04", kFails},
        {"map of strings with a repeated key", Through<Map<std::string, std::int32_t>>, "82 A1 61 01 A1 61 02",
         kFails},
        {"repeated key inside a message", AsRecord<TestCh::GapRes>,
         "DC 00 18 CE 00 0F 46 2F 00" + Repeat(" C0", 21) + " 82 00 90 00 90", kFails},
        {"set with a repeated element", Through<Set<std::int32_t>>, "93 05 05 06", "92 05 06"},

        // Enumeration values that name no member travel unchanged.
        {"RewardType 4242", Through<RewardType>, "CD 10 92", "CD 10 92"},
        {"CurrencyType -5", Through<CurrencyType>, "FB", "FB"},
        {"MsgErrorCode 77777", Through<MsgErrorCode>, "CE 00 01 2F D1", "CE 00 01 2F D1"},
        {"unknown MissionType as a map key", Through<Map<MissionType, List<std::int32_t>>>, "81 09 91 01",
         "81 09 91 01"},
        {"enumeration beyond 32 bits", Through<RewardType>, "CF 00 00 00 01 00 00 00 00", kFails},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.through(row.in), row.out) << row.name;
    }
}

}  // namespace
