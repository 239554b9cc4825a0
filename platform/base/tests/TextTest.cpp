/*
 * Checks the text helpers, which take UTF-8 strings but count, cut and compare them in UTF-16
 * units. Broken input is expected to turn into U+FFFD instead of failing, whereas number parsing
 * reports bad input as an empty optional. The character class and upper-case tests are tables of
 * single characters, each run through the function under test.
 */
#include "platform/base/Text.h"

#include <gtest/gtest.h>

using namespace rk::text;

TEST(TextTest, Utf16RoundTripAndLength) {
    // The characters take 1, 2, 3 and 4 bytes in UTF-8 but 1, 1, 1 and 2 units in UTF-16, since
    // the last one needs a surrogate pair: 10 bytes, 5 units.
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    const std::u16string u = ToUtf16(s);
    EXPECT_EQ(u.size(), 5u);
    EXPECT_EQ(Utf16Length(s), 5u);
    EXPECT_EQ(ToUtf8(u), s);
    EXPECT_EQ(Utf16Substring(s, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    // A start past the end (9 of 5 units) gives an empty string, not an error.
    EXPECT_EQ(Utf16Substring(s, 9, 2), "");
}

TEST(TextTest, InvalidSequencesBecomeReplacement) {
    EXPECT_EQ(ToUtf16("\xFF"), std::u16string(1, u'\xFFFD'));
    // A three-byte sequence cut after two bytes gives one replacement for each byte left, so two.
    EXPECT_EQ(ToUtf16("\xE2\x82"), (std::u16string{u'\xFFFD', u'\xFFFD'}));
    // A high surrogate without its partner has no UTF-8 form; the expected bytes are U+FFFD.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(TextTest, OrdinalComparesUtf16Units) {
    EXPECT_LT(CompareOrdinal("a", "b"), 0);
    EXPECT_EQ(CompareOrdinal("abc", "abc"), 0);
    EXPECT_LT(CompareOrdinal("B", "a"), 0);
    // U+FF61 sorts after a surrogate pair in UTF-16, before it in code points.
    EXPECT_GT(CompareOrdinal("\xEF\xBD\xA1", "\xF0\x9F\x98\x80"), 0);
    EXPECT_TRUE(EqualsIgnoreCaseAscii("Prefabs/UI", "prefabs/ui"));
    EXPECT_EQ(ParseInt64("-12"), -12);
    // The whole string has to be a number: trailing text refuses it, and so does a value too large
    // for 64 bits.
    EXPECT_FALSE(ParseInt64("12x").has_value());
    EXPECT_FALSE(ParseInt64("99999999999999999999").has_value());
}

TEST(TextTest, RegexCharacterClasses) {
    struct Case {
        char32_t cp;
        bool space, word;
    };
    const Case cases[] = {
        {U' ', true, false},   {U'\t', true, false},  {0x3000, true, false},  // ideographic space
        {0xA0, true, false},   {0x2009, true, false}, {U'0', false, true},
        {U'_', false, true},   {U'h', false, true},   {U'-', false, false},
        {U':', false, false},  {0xC4, false, true},   {0xD7, false, false},   // Ä, ×
        {0xBD84, false, true},  // 분 (Hangul syllable)
        {0x3131, false, true},  // ㄱ
        {0x79D2, false, true},  // 秒
        {0x30D5, false, true},  // フ
        {0x0E19, false, true},  // น (Thai letter)
        {0x0E35, false, true},  // Thai vowel sign (a non-spacing mark)
        {0x0E3F, false, false}, // ฿
        {0xFF10, false, true},  // full-width digit zero
        {0x3002, false, false}, // 。
    };
    for (const Case& c : cases) {
        // The cast makes a failure print the code point as a hex number.
        EXPECT_EQ(IsRegexWhiteSpace(c.cp), c.space) << std::hex << static_cast<std::uint32_t>(c.cp);
        EXPECT_EQ(IsRegexWordCharacter(c.cp), c.word) << std::hex << static_cast<std::uint32_t>(c.cp);
    }
}

TEST(TextTest, UpperCaseOneUnitForOneUnit) {
    struct Case {
        char16_t in, out;
    } cases[] = {
        {u'a', u'A'},           {u'Z', u'Z'},           {u'1', u'1'},           {u'\u00E9', u'\u00C9'},
        {u'\u00DF', u'\u00DF'},  // sharp s would grow: it stays
        {u'\u00FF', u'\u0178'}, {u'\u00F7', u'\u00F7'}, {u'\u0101', u'\u0100'}, {u'\u013A', u'\u0139'},
        {u'\u0131', u'I'},      {u'\u017E', u'\u017D'}, {u'\u03B1', u'\u0391'}, {u'\u03C2', u'\u03A3'},
        {u'\u03AC', u'\u0386'}, {u'\u03CE', u'\u038F'}, {u'\u0430', u'\u0410'}, {u'\u0451', u'\u0401'},
        {u'\u0463', u'\u0462'}, {u'\u04C2', u'\u04C1'}, {u'\uFF41', u'\uFF21'}, {u'\uAC00', u'\uAC00'},
        {u'\xD83D', u'\xD83D'},  // surrogate halves stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(ToUpperUnit(c.in)), static_cast<int>(c.out)) << std::hex << static_cast<int>(c.in);
    // The length must not change, so the sharp s stays as it is instead of becoming SS; the
    // title-case digraph at the end stays too.
    EXPECT_EQ(ToUpperUnits(u"straße ǅ"), u"STRAßE ǅ");
}
