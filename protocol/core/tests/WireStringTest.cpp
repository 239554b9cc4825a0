// The storage of `string` members (WireString): texts of every length through encode and
// decode against std::string, decoding again over other texts and over nil, the std::string
// surface callers use, and storage freed on another thread than the one that decoded it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <msgpack.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/core/Codec.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;
using namespace std::literals;

// The texts the tests carry: empty, one byte, the longest kept inside the string (15), the
// shortest on a block (16), a long one (303, a str 16 header), and a zero byte inside.
std::vector<std::string> Texts() {
    std::string longText;
    for (int i = 0; i < 303; ++i) longText.push_back(static_cast<char>('a' + i % 26));
    return {""s, "x"s, std::string(15, 'q'), std::string(16, 'r'), longText, "ab\0cd"s, std::string(20, '\0')};
}

// The bytes msgpack-cxx packs a std::string to.
std::vector<std::uint8_t> Packed(const std::string& s) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, s);
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

TEST(WireStringTest, TextsOfEveryLengthEncodeAndDecodeAsStdString) {
    for (const std::string& text : Texts()) {
        SCOPED_TRACE("length " + std::to_string(text.size()));
        String value(std::in_place, text);
        EXPECT_EQ(value->size(), text.size());
        EXPECT_EQ(std::string_view(*value), std::string_view(text));
        const std::vector<std::uint8_t> bytes = Encode(value);
        EXPECT_EQ(bytes, Packed(text));

        String back;
        CodecError error;
        ASSERT_TRUE(DecodeInto(bytes, back, error)) << error.what;
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
        EXPECT_EQ(std::string(*back), text);
        EXPECT_EQ(Encode(back), bytes);

        // The same text as a member of a record, next to a number.
        TestCh::Inner inner;
        inner.id = 7;
        inner.label = text;
        std::optional<TestCh::Inner> decoded;
        ASSERT_TRUE(DecodeInto(Encode(inner), decoded, error)) << error.what;
        ASSERT_TRUE(decoded && decoded->label);
        EXPECT_EQ(*decoded->label, text);
        EXPECT_EQ(decoded->id, 7);
    }
}

// One value decoded into again and again: every text after every other (growing into a block,
// shrinking inside its storage, from and to nil) gives the text that the last body carried.
TEST(WireStringTest, DecodingAgainReplacesTheTextOrMakesItAbsent) {
    std::vector<std::optional<std::string>> bodies;
    for (const std::string& t : Texts()) bodies.emplace_back(t);
    bodies.emplace_back(std::nullopt);
    for (const auto& first : bodies)
        for (const auto& second : bodies) {
            String value;
            CodecError error;
            ASSERT_TRUE(DecodeInto(Encode(first), value, error)) << error.what;
            ASSERT_TRUE(DecodeInto(Encode(second), value, error)) << error.what;
            ASSERT_EQ(value.has_value(), second.has_value());
            if (second) {
                EXPECT_EQ(*value, *second) << "after " << (first ? first->size() : 0);
            }
        }
    // A body that is not a string leaves no text of the one before.
    String value(std::in_place, std::string(40, 'z'));
    CodecError error;
    EXPECT_FALSE(DecodeInto(std::vector<std::uint8_t>{0x05}, value, error));
    EXPECT_TRUE(!value || value->empty());
}

TEST(WireStringTest, ReadsLikeStdString) {
    const std::string longText(40, 'k');
    WireString a = "abc";
    WireString b = std::string("abd");
    WireString c = std::string_view("abc");
    WireString l = longText;
    const std::string asString = a;
    const std::string_view asView = l;
    EXPECT_EQ(asString, "abc");
    EXPECT_EQ(asView, longText);

    // Comparisons with every string kind, both ways round.
    EXPECT_TRUE(a == c && a == "abc" && "abc" == a && a == "abc"s && "abc"s == a && a == "abc"sv && "abc"sv == a);
    EXPECT_TRUE(a != b && a != "abd" && "abd"s != a);
    EXPECT_TRUE(a < b && a < "abd" && "abd"s > a && b > "abc"sv && a <= c && l > a);
    EXPECT_EQ(a <=> b, std::strong_ordering::less);
    EXPECT_EQ("abd"s <=> a, std::strong_ordering::greater);

    // Assignment from every kind keeps the text; copies and moves are whole.
    WireString x;
    x = "one";
    EXPECT_EQ(x, "one");
    x = longText;
    EXPECT_EQ(x, longText);
    x = "two"sv;
    EXPECT_EQ(x, "two");
    WireString copy = l;
    WireString moved = std::move(copy);
    EXPECT_EQ(moved, longText);
    std::string target = "old";
    target = l;
    EXPECT_EQ(target, longText);

    // `+` and `substr` give std::string.
    static_assert(std::is_same_v<decltype(a + b), std::string>);
    static_assert(std::is_same_v<decltype(a.substr(1)), std::string>);
    EXPECT_EQ(a + b, "abcabd");
    EXPECT_EQ("<" + a + ">", "<abc>");
    EXPECT_EQ(std::string("[") + a + ']', "[abc]");
    EXPECT_EQ(a + "x"s, "abcx");
    EXPECT_EQ(a.substr(1), "bc");
    EXPECT_EQ(l.substr(38, 10), "kk");
    EXPECT_THROW((void)a.substr(4), std::out_of_range);

    // Hashing, formatting and printing see the text.
    EXPECT_EQ(std::hash<WireString>{}(l), std::hash<std::string>{}(longText));
    EXPECT_EQ(fmt::format("{}|{:>5}|{}", a, a, l), "abc|  abc|" + longText);
    std::ostringstream out;
    out << a << '/' << l;
    EXPECT_EQ(out.str(), "abc/" + longText);
    std::map<WireString, int> ordered{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ordered.begin()->first, "a");

    // An optional of it compares with optionals and values of std::string.
    const String present(std::in_place, "abc");
    EXPECT_TRUE(present == std::optional<std::string>("abc"));
    EXPECT_TRUE(present == "abc"s);
    EXPECT_TRUE(String{} == std::optional<std::string>{});
    EXPECT_EQ(present.value_or("none"), "abc");
}

// Strings decoded on threads that have ended, freed on this one (into its own cache), then
// more decoded here; and strings decoded here freed on a thread of their own.
TEST(WireStringTest, StorageFreedOnAnotherThread) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const std::string& t : Texts()) bodies.push_back(Encode(String(std::in_place, t + t + t)));

    std::vector<std::vector<String>> made(3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&made, &bodies, t] {
            for (int round = 0; round < 50; ++round)
                for (const auto& body : bodies) {
                    String s;
                    CodecError error;
                    if (DecodeInto(body, s, error)) made[t].push_back(std::move(s));
                }
        });
    for (auto& th : threads) th.join();
    const std::vector<std::string> texts = Texts();
    for (const auto& strings : made) {
        ASSERT_EQ(strings.size(), 50 * texts.size());
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::string& t = texts[i % texts.size()];
            ASSERT_TRUE(strings[i]);
            ASSERT_EQ(*strings[i], t + t + t);
        }
    }
    made.clear();

    std::vector<String> here;
    for (int round = 0; round < 50; ++round)
        for (const auto& body : bodies) {
            String s;
            CodecError error;
            ASSERT_TRUE(DecodeInto(body, s, error)) << error.what;
            here.push_back(std::move(s));
        }
    for (std::size_t i = 0; i < here.size(); ++i) {
        const std::string& t = texts[i % texts.size()];
        ASSERT_EQ(*here[i], t + t + t);
    }
    std::thread([moved = std::move(here)]() mutable { moved.clear(); }).join();
    WireString after(std::string(100, 'm'));
    EXPECT_EQ(after, std::string(100, 'm'));
}

}  // namespace
