/*
 * Checks the character filters built from rows of code point ranges, the choice of a text column
 * by language, the lookups that go through installed providers, and a few lookups by id. Filter
 * tests either construct a RegexTable straight from rows or load rows with LoadRows and then read
 * the current table through Tables::Regex or CombinedRegex. Loaded tables and installed providers
 * are shared by the whole process. Tests that touch them therefore clear the tables and set the
 * providers back to null when done, and a new test has to do the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "tables/Providers.h"
#include "tables/TextTables.h"
#include "tables/tests/TableLoad.h"

namespace text_tables_test {
namespace {

using rk::tables::SystemLanguage;
using rk::tables::TableServices;
using rk::tables::testing::LoadRows;
using Flags = RegexTable::FilterFlags;

// The leading 0 is the same for all rows built here, so they differ just in their range and two
// flags. The flags go in the order name, chat.
RegexTableRow Range(const char* unicode, bool name, bool chat) { return {0, unicode, name, chat}; }

// The four rows of the text filter rules: digits for names, capitals for both, small letters
// for chat, and a Hangul block for neither.
std::vector<RegexTableRow> FourRows() {
    return {Range("[\\u0030-\\u0039]", true, false), Range("[\\u0041-\\u005A]", true, true),
            Range("[\\u0061-\\u007A]", false, true), Range("[\\u3131-\\u318E]", false, false)};
}

// A row belongs to a kind when it carries that kind's flag; Everything takes rows with at least
// one flag, and Nothing takes rows with neither. The digits row, for names alone, is thus part of
// IsUseName and Everything but not of IsUseChat.
TEST(RegexTableTest, BuildsOneFilterPerKindWithRangesJoinedBySeparator) {
    const RegexTable table(FourRows());
    struct Case {
        Flags flag;
        const char* pattern;
        std::u32string accepted;
        std::u32string rejected;
    };
    const Case cases[] = {
        // One range: no separator, so "|" is not an allowed character.
        {Flags::Nothing, "[\xE3\x84\xB1-\xE3\x86\x8E]", U"\u3131\u318E", U"A0|"},
        // Two or more ranges are joined by "|" inside the class: "|" is allowed too.
        {Flags::IsUseChat, "[A-Z|a-z]", U"Az|", U"5\u3131{"},
        {Flags::IsUseName, "[0-9|A-Z]", U"5Z|", U"a"},
        {Flags::Everything, "[0-9|A-Z|a-z]", U"5Za|", U"\u3131"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rk::EnumName(c.flag));
        EXPECT_EQ(table.Pattern(c.flag), c.pattern);
        const CharacterFilter& f = table.Filter(c.flag);
        // Both ends of a range belong to it: 'A' and 'z' pass the chat filter, while '{', the
        // character right after 'z', does not.
        for (const char32_t ch : c.accepted) EXPECT_TRUE(f.Accepts(ch)) << static_cast<unsigned>(ch);
        for (const char32_t ch : c.rejected) EXPECT_FALSE(f.Accepts(ch)) << static_cast<unsigned>(ch);
    }
}

TEST(RegexTableTest, MergesOverlapsKeepsTouchingRangesAndFullCodePoints) {
    struct Case {
        std::vector<const char*> ranges;
        const char* pattern;
        // The filter joins more than the pattern does. 30-39 and 3A-40 stay two ranges in the
        // pattern text, but become the single range 30-40 here, followed by 7C for the separator.
        std::vector<CodePointRange> filter;
    };
    // The order of the rows must not matter. In the three-row case 61-68 and 41-5A have a gap
    // between them, and it is the last row, 48-70, that bridges it: 41-5A and 48-70 give 41-70,
    // which takes in 61-68.
    const Case cases[] = {
        {{"[\\u0041-\\u004D]", "[\\u0048-\\u005A]"}, "[A-Z]", {{0x41, 0x5A}}},
        // Touching ranges stay two, so the separator joins them and is allowed.
        {{"[\\u0030-\\u0039]", "[\\u003A-\\u0040]"}, "[0-9|:-@]", {{0x30, 0x40}, {0x7C, 0x7C}}},
        {{"\\u0041"}, "[A-A]", {{0x41, 0x41}}},
        // Three rows merged into one range: no separator.
        {{"[\\u0061-\\u0068]", "[\\u0041-\\u005A]", "[\\u0048-\\u0070]"}, "[A-p]", {{0x41, 0x70}}},
        // Merged ranges above U+FFFF keep all their bits.
        {{"[\\u1F600-\\u1F64F]", "[\\u1F640-\\u1F6FF]"}, "[\xF0\x9F\x98\x80-\xF0\x9F\x9B\xBF]", {{0x1F600, 0x1F6FF}}},
    };
    for (const auto& c : cases) {
        std::vector<RegexTableRow> rows;
        for (const char* r : c.ranges) rows.push_back(Range(r, true, false));
        const RegexTable table(std::move(rows));
        EXPECT_EQ(table.Pattern(Flags::IsUseName), c.pattern);
        EXPECT_EQ(table.Filter(Flags::IsUseName).Ranges(), c.filter);
    }
    const RegexTable astral({Range("[\\u1F600-\\u1F64F]", false, true), Range("[\\u1F640-\\u1F6FF]", false, true)});
    EXPECT_TRUE(astral.Filter(Flags::IsUseChat).Accepts(0x1F6A0));
    // F6A0 is what remains of 1F6A0 when it is cut to 16 bits, so accepting it would mean the
    // range had lost its upper bits.
    EXPECT_FALSE(astral.Filter(Flags::IsUseChat).Accepts(0xF6A0));
}

// No ranges configured for a kind means no restriction: the empty pattern, which matches
// every text with an empty match at offset 0.
TEST(RegexTableTest, KindWithoutRowsAcceptsEveryCharacter) {
    const RegexTable table({Range("[\\u0041-\\u005A]", true, false)});
    // Starts non-empty to show that a call returning false still clears the pattern.
    std::string pattern = "x";
    std::vector<CodePointRange> ranges;
    EXPECT_FALSE(table.TryOptimizeRegexString(Flags::IsUseChat, pattern, ranges));
    EXPECT_EQ(pattern, "");
    EXPECT_TRUE(ranges.empty());
    // The single row carries the name flag, so neither chat nor Nothing has a row to draw on.
    for (const Flags flag : {Flags::IsUseChat, Flags::Nothing}) {
        SCOPED_TRACE(rk::EnumName(flag));
        const CharacterFilter& f = table.Filter(flag);
        EXPECT_TRUE(f.Empty());
        EXPECT_EQ(table.Pattern(flag), "");
        for (const char32_t ch : {U'A', U'a', U'|', U' ', char32_t{0x1F600}, char32_t{0}}) EXPECT_TRUE(f.Accepts(ch));
        EXPECT_TRUE(f.AcceptsAll("any text \xF0\x9F\x98\x80"));
        EXPECT_EQ(f.FirstMatch("any text"), (CharacterFilter::Match{0, 0}));
        EXPECT_EQ(f.FirstMatch(""), (CharacterFilter::Match{0, 0}));
    }
    // Everything still has the name row to draw on, so it restricts: an unrestricted kind does not
    // loosen the combined one.
    EXPECT_TRUE(table.Filter(Flags::Everything).Accepts(U'A'));
    EXPECT_FALSE(table.Filter(Flags::Everything).Accepts(U'a'));
    // A table without rows leaves every kind unrestricted.
    const RegexTable none({});
    for (std::int32_t flag = 0; flag < 4; ++flag) EXPECT_TRUE(none.Filter(static_cast<Flags>(flag)).Accepts(U'#'));
}

TEST(RegexTableTest, ParsesRangeTexts) {
    struct Case {
        const char* text;
        char32_t min;
        char32_t max;
    };
    const Case good[] = {{"[\\u0041-\\u005A]", 0x41, 0x5A}, {"\\u3131", 0x3131, 0x3131}, {"[[0041-005a]]", 0x41, 0x5A},
                         {"1-2-3", 0x1, 0x1}, {"\\u10FFFF", 0x10FFFF, 0x10FFFF}};
    for (const auto& c : good) {
        EXPECT_EQ(RegexTable::GetMinMaxUnicodeRange(c.text), (CodePointRange{c.min, c.max})) << c.text;
    }
    // These fail for different reasons: nothing left once the brackets go, an empty half beside
    // the dash, characters that are not hexadecimal digits (a space or a second "u" included),
    // surrogates, values past 10FFFF, nine digits that exceed 32 bits, and a start after the end.
    for (const char* bad : {"", "[]", "\\U0041", "zz", "0041-", "-0041", "D800", "\\uDFFF", "110000", "FFFFFFFF",
                            "123456789", "005A-0041", " 41", "\\uu0041"}) {
        EXPECT_THROW(RegexTable::GetMinMaxUnicodeRange(bad), std::invalid_argument) << bad;
    }
    // The chat flag comes first here, the reverse of the order in Range.
    EXPECT_EQ(RegexTable::GetFlagsByRow(true, false), Flags::IsUseChat);
    EXPECT_EQ(RegexTable::GetFlagsByRow(true, true), Flags::Everything);
}

TEST(RegexTableTest, AnInvalidRowFailsTheLoadAndKeepsTheEarlierFilters) {
    using rk::tables::TableFault;
    using rk::tables::TableLoadError;
    Tables::Clear();
    LoadRows<RegexTable>(FourRows());
    // Holds the good table so that its address can be compared after each failed load.
    const auto before = Tables::Regex();
    struct Case {
        const char* unicode;
        const char* why;
    };
    const Case cases[] = {
        {"\\U0061-\\U007A", "not a hexadecimal number"},  // "\U" in capitals is not removed
        {"[\\u007A-\\u0061]", "start after its end"},
        {"[\\uD800]", "surrogate code point"},
        {"[\\u110000]", "code point out of range"},
        {"", "empty code point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode);
        // The bad row is the third: its offset is that of the row, after the count and two rows.
        std::vector<RegexTableRow> rows = {Range("[\\u0041-\\u005A]", true, true), Range("[\\u0030]", true, false),
                                           Range(c.unicode, false, true)};
        const auto file = rk::tables::WriteTableFile<RegexTableRow>(rows);
        rows.pop_back();
        // The size of a file with just the two good rows is where the third row begins. This
        // relies on the count taking as many bytes for two rows as for three, and on nothing
        // following the rows.
        const std::size_t offset = rk::tables::WriteTableFile<RegexTableRow>(rows).size();
        try {
            Tables::Load_Seperate(file, "Regex");
            // Without this a load that wrongly succeeds would pass unnoticed. It records the
            // failure and lets the remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const TableLoadError& e) {
            EXPECT_EQ(e.Table(), "Regex");
            EXPECT_EQ(e.Fault(), TableFault::InvalidData);
            EXPECT_EQ(e.Offset(), offset);
            // Rows are counted from zero in the message, so the third row is "row 2".
            EXPECT_NE(e.Detail().find("row 2: column Unicode"), std::string::npos) << e.Detail();
            EXPECT_NE(e.Detail().find(c.why), std::string::npos) << e.Detail();
        }
        // Compares pointers: the very same table object must still be installed, not an equal one.
        EXPECT_EQ(Tables::Regex(), before);
        // '7' tells the two tables apart: the earlier rows allow all digits for names, while the
        // failed file allows just '0'.
        EXPECT_TRUE(RegexTable::CombinedRegex(Flags::IsUseName)->Accepts(U'7'));
    }
    Tables::Clear();
}

TEST(RegexTableTest, CombinedRegexFollowsTheLoadedTable) {
    Tables::Clear();
    // With no table loaded the call throws instead of returning null or an unrestricted filter.
    EXPECT_THROW(RegexTable::CombinedRegex(Flags::IsUseName), std::logic_error);
    LoadRows<RegexTable>(FourRows());
    const auto names = RegexTable::CombinedRegex(Flags::IsUseName);
    EXPECT_TRUE(names->Accepts(U'7'));
    LoadRows<RegexTable>({Range("[\\u0061-\\u007A]", true, false)});
    EXPECT_FALSE(RegexTable::CombinedRegex(Flags::IsUseName)->Accepts(U'7'));
    EXPECT_TRUE(names->Accepts(U'7'));  // a filter taken earlier stays whole
    Tables::Clear();
}

// The other languages hold fixed marks, so that reading the wrong column shows up as a wrong text.
LanguageTableRow Text(std::string key, std::string english, std::string korean = "") {
    LanguageTableRow row;
    row.Key = std::move(key);
    row.English = std::move(english);
    row.Korean = std::move(korean);
    row.Thai = "th";
    row.ChineseTraditional = "zh";
    row.Japanese = "ja";
    row.Spanish = "es";
    row.Portuguese = "pt";
    row.Indonesian = "id";
    return row;
}

TEST(LanguageTableTest, ColumnByLanguage) {
    const LanguageTableRow row = Text("K", "en", "ko");
    struct Case {
        SystemLanguage language;
        const char* text;
    };
    // A language without a column gives an empty text and borrows from no other: ChineseSimplified
    // does not get the "zh" of ChineseTraditional. Values outside the named languages, such as -1,
    // behave the same way and do not throw.
    const Case cases[] = {{SystemLanguage::English, "en"},    {SystemLanguage::Korean, "ko"},
                          {SystemLanguage::Thai, "th"},       {SystemLanguage::ChineseTraditional, "zh"},
                          {SystemLanguage::Japanese, "ja"},   {SystemLanguage::Spanish, "es"},
                          {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::Indonesian, "id"},
                          {SystemLanguage::ChineseSimplified, ""}, {SystemLanguage::Italian, ""},
                          {static_cast<SystemLanguage>(15), ""},  // German
                          {static_cast<SystemLanguage>(-1), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageTableExtension::GetByLanguageCode(row, c.language), c.text) << static_cast<int>(c.language);
}

class TextLookupTest : public ::testing::Test {
protected:
    // Runs even when a failed assertion ends a test early, so no provider or table leaks into the
    // next one. Null puts the default provider back.
    void TearDown() override {
        TableServices::SetText(nullptr);
        TableServices::SetTextLanguage(nullptr);
        Tables::Clear();
    }
};

TEST_F(TextLookupTest, DefaultLookupFallsBackAsTheClientDoes) {
    EXPECT_EQ(TableServices::GetText("Hello"), "Need to translate");  // no Language table yet
    LoadRows<LanguageTable>({Text("Hello", "Hello!", "안녕"), Text("OnlyKorean", "", "한국어"), Text("Hello", "second")});
    // The test keeps its own pointer to the installed provider, so the loop below can switch the
    // language without installing it again.
    auto language = std::make_shared<rk::tables::SettingTextLanguage>();
    TableServices::SetTextLanguage(language);
    struct Case {
        SystemLanguage language;
        const char* key;
        const char* text;
    };
    // Three fallbacks are told apart. A known key whose column is empty gives "#" and the key, as
    // OnlyKorean does in English; an unknown key gives the fixed text; an empty key gives an empty
    // text.
    const Case cases[] = {
        {SystemLanguage::English, "Hello", "Hello!"},  // the first row of a key wins
        {SystemLanguage::Korean, "Hello", "안녕"},
        {SystemLanguage::English, "OnlyKorean", "#OnlyKorean"},
        {SystemLanguage::ChineseSimplified, "Hello", "#Hello"},
        {SystemLanguage::English, "hello", "Need to translate"},  // keys are case-sensitive
        {SystemLanguage::English, "", ""},
    };
    for (const auto& c : cases) {
        language->Set(c.language);
        EXPECT_EQ(TableServices::GetText(c.key), c.text) << c.key;
    }
}

TEST_F(TextLookupTest, InstalledProvidersReplaceTheDefaults) {
    struct Upper final : rk::tables::ITextProvider {
        std::string Get(std::string_view key) const override { return "<" + std::string(key) + ">"; }
    };
    TableServices::SetText(std::make_shared<Upper>());
    EXPECT_EQ(TableServices::GetText("Key"), "<Key>");
    TableServices::SetText(nullptr);
    EXPECT_EQ(TableServices::GetText("Key"), "Need to translate");
    // English is the default when no language provider is installed.
    EXPECT_EQ(TableServices::TextLanguage(), SystemLanguage::English);
    EXPECT_FALSE(TableServices::ResourceExists("Character/Pilot/A.prefab"));  // no content source

    auto source = std::make_shared<content::MemorySource>();
    source->AddText("Character/Pilot/A.prefab", "prefab");
    // The provider shares the source with the test, so a file added to the source later becomes
    // visible through it.
    TableServices::SetResources(std::make_shared<rk::tables::ContentResources>(source));
    EXPECT_TRUE(TableServices::ResourceExists("Character/Pilot/A.prefab"));
    EXPECT_FALSE(TableServices::ResourceExists("Character/Pilot/B.prefab"));
    source->AddText("Character/Pilot/B.prefab", "late");
    EXPECT_TRUE(TableServices::ResourceExists("Character/Pilot/B.prefab"));  // a miss is not remembered
    // TearDown does not reset the resources, so the test that installs them has to do it.
    TableServices::SetResources(nullptr);
}

TEST(TextTablesTest, Lookups) {
    const PushTable push({{1, "T1", "M1", 0, "2023-01-01 09:30:00"}, {2, "T2", "M2", 60, ""}, {2, "late", "", 0, ""}});
    ASSERT_NE(push.GetByPushID(2), nullptr);
    // Two rows have id 2, and the first one wins: "T2", not "late".
    EXPECT_EQ(push.GetByPushID(2)->Title, "T2");
    EXPECT_EQ(push.GetByPushID(4), nullptr);

    RegionTableRow region;
    region.Id = 3;
    region.ShowRanking = false;
    const RegionTable regions({region});
    const RegionTableRow* row = nullptr;
    EXPECT_TRUE(regions.TryGetById(3, row));
    EXPECT_FALSE(row->ShowRanking);
    EXPECT_FALSE(regions.TryGetById(4, row));
    // A miss overwrites the pointer left by the earlier hit with null, so the old row cannot be
    // mistaken for a result.
    EXPECT_EQ(row, nullptr);
    // The index operator gives null for an unknown id; callers have to check before using the row.
    EXPECT_EQ(regions[4], nullptr);
}

}  // namespace

}  // namespace text_tables_test
