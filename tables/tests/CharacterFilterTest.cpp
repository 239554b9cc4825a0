/*
 * Checks a filter built from inclusive code point ranges, from its joined range list up to its
 * searches in UTF-8 text. Single code points go through Accepts, while FirstMatch, IsMatch and
 * AcceptsAll decode a whole text and must agree with one another on it.
 */
#include "tables/CharacterFilter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace character_filter_test {
namespace {

TEST(CharacterFilterTest, JoinsRangesAndAcceptsWholeCodePoints) {
    // The ranges come out sorted and joined: 41-4D and 48-5A overlap and become 41-5A, while 30-39
    // and 3A-3A only touch and still become 30-3A.
    const CharacterFilter f({{0x61, 0x7A}, {0x30, 0x39}, {0x41, 0x4D}, {0x48, 0x5A}, {0x1F600, 0x1F64F}, {0x3A, 0x3A}});
    EXPECT_EQ(f.Ranges(), (std::vector<CodePointRange>{{0x30, 0x3A}, {0x41, 0x5A}, {0x61, 0x7A}, {0x1F600, 0x1F64F}}));
    struct Case {
        char32_t cp;
        bool accepted;
    };
    // The rejected neighbours guard the inclusive ends: ';' is 0x3B, one past 0x3A, and '[' is
    // 0x5B, one past 0x5A.
    for (const Case c : {Case{U'0', true}, Case{U':', true}, Case{U';', false}, Case{U'A', true}, Case{U'Z', true},
                         Case{U'|', false}, Case{U'[', false}, Case{0x1F600, true}, Case{0x1F650, false},
                         // The low 16 bits of an accepted astral code point name another character.
                         Case{0xF600, false}, Case{0xD83D, false}}) {
        EXPECT_EQ(f.Accepts(c.cp), c.accepted) << std::hex << static_cast<unsigned>(c.cp);
    }
}

TEST(CharacterFilterTest, FirstMatchAndWholeText) {
    const CharacterFilter f({{0x41, 0x5A}, {0x1F600, 0x1F64F}});
    struct Case {
        std::string text;
        std::optional<CharacterFilter::Match> first;
        bool all;
    };
    // Match holds an offset and a length in bytes of the original text. In the last case the lone
    // 0xC3 is one bad byte and '(' stays a character of its own, so 'A' is at offset 2, whatever
    // the length of the replacement character. The empty text has no match, yet all of its
    // characters are accepted.
    const Case cases[] = {
        {"", std::nullopt, true},
        {"abc", std::nullopt, false},
        {"abC", CharacterFilter::Match{2, 1}, false},
        {"AB", CharacterFilter::Match{0, 1}, true},
        {"x\xF0\x9F\x98\x80", CharacterFilter::Match{1, 4}, false},  // U+1F600 is one character
        {"\xC3(A", CharacterFilter::Match{2, 1}, false},              // invalid byte decodes to U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.FirstMatch(c.text), c.first) << c.text;
        EXPECT_EQ(f.IsMatch(c.text), c.first.has_value()) << c.text;
        EXPECT_EQ(f.AcceptsAll(c.text), c.all) << c.text;
    }
}

// No ranges is the empty pattern: every character is accepted and every text matches with an
// empty match at offset 0.
TEST(CharacterFilterTest, FilterWithoutRangesAcceptsEverythingAndReversedRangeThrows) {
    for (const CharacterFilter& open : {CharacterFilter(), CharacterFilter(std::vector<CodePointRange>{})}) {
        EXPECT_TRUE(open.Empty());
        EXPECT_TRUE(open.Accepts(U'a'));
        EXPECT_TRUE(open.Accepts(0x10FFFF));
        EXPECT_TRUE(open.IsMatch("abc"));
        // A filter with ranges finds no match in an empty text; this one does, because its empty
        // match needs no character.
        EXPECT_TRUE(open.IsMatch(""));
        EXPECT_EQ(open.FirstMatch("xyz"), (CharacterFilter::Match{0, 0}));
        EXPECT_TRUE(open.AcceptsAll("a|\xF0\x9F\x98\x80"));
    }
    EXPECT_THROW(CharacterFilter({{0x5A, 0x41}}), std::invalid_argument);
}

}  // namespace

}  // namespace character_filter_test
