#include "platform/base/Text.h"

#include <gtest/gtest.h>

using namespace rk::text;

TEST(TextTest, Utf16RoundTripAndLength) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    const std::u16string u = ToUtf16(s);
    EXPECT_EQ(u.size(), 5u);
    EXPECT_EQ(Utf16Length(s), 5u);
    EXPECT_EQ(ToUtf8(u), s);
    EXPECT_EQ(Utf16Substring(s, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf16Substring(s, 9, 2), "");
}

TEST(TextTest, InvalidSequencesBecomeReplacement) {
    EXPECT_EQ(ToUtf16("\xFF"), std::u16string(1, u'\xFFFD'));
    EXPECT_EQ(ToUtf16("\xE2\x82"), (std::u16string{u'\xFFFD', u'\xFFFD'}));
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
    EXPECT_FALSE(ParseInt64("12x").has_value());
    EXPECT_FALSE(ParseInt64("99999999999999999999").has_value());
}
