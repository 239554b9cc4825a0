/*
 * Checks the texts a player sees: table lookups, formatted strings, sizes, clock texts, durations
 * and the label component that shows a key. Most tests use a small Language table loaded by the
 * fixture's constructor and switch the text language between calls, since lookups follow the
 * current setting. The time formatter takes its words from that same table, so its expected
 * results depend on both the rows and the language. The last test repeats the duration checks with
 * the rows of the sample pack read from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>
#include <string>

#include "client/System/LocaleText.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/tests/SystemFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Graphic.h"
#include "tables/Clock.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"

namespace {

using engine::SystemLanguage;
using systemtest::Text;

const std::string kRed = "<color=#C71E14>";
std::string Red(const std::string& n) { return kRed + n + "</color>"; }

class TextTest : public systemtest::SystemFixture {
protected:
    // The base constructor has already unloaded the settings, and its destructor clears the
    // tables, so these rows live for one test. "Broken" is malformed in two ways: the English text
    // never closes its brace, and the Korean one asks for value 1 when the tests pass only value
    // 0.
    TextTest() {
        LoadLanguage({
            Text("Day", "Day(s)", "일"),
            Text("TextDuration1", "{0}d {1}h", "{0}일 {1}시간"),
            Text("TextDuration2", "{0}h {1}m", "{0}시간 {1}분"),
            Text("TextDuration3", "{0}m {1}s", "{0}분 {1}초"),
            Text("TextDuration4", "{0}s", "{0}초"),
            Text("Lobby_Play", "Play", "플레이", ""),  // no Thai text
            Text("Broken", "Hello {0", "안녕 {1}"),
        });
    }
};

TEST_F(TextTest, LookupRules) {
    struct Case {
        SystemLanguage language;
        const char* key;
        const char* text;
    };
    // An unknown key and a row without a text in the current language are told apart. The first
    // gives a fixed sentence, the second the key with a "#" in front, so a gap in the translation
    // can be traced on screen.
    const Case cases[] = {
        {SystemLanguage::English, "", ""},
        {SystemLanguage::English, "NoSuchKey", "Need to translate"},
        {SystemLanguage::English, "Lobby_Play", "Play"},
        {SystemLanguage::Korean, "Lobby_Play", "플레이"},
        {SystemLanguage::Thai, "Lobby_Play", "#Lobby_Play"},
        {SystemLanguage::Japanese, "Day", "#Day"},
    };
    // GetInto writes the same text over whatever the string held (a banner's kept text).
    std::string kept = "a text from before, longer than any of the cases";
    for (const Case& c : cases) {
        GameSettings::TextLanguage().Set(c.language);  // read at every lookup
        EXPECT_EQ(Strings::Get(c.key), c.text) << c.key << " " << static_cast<int>(c.language);
        Strings::GetInto(c.key, kept);
        EXPECT_EQ(kept, c.text) << c.key << " " << static_cast<int>(c.language);
    }
    std::string value;
    GameSettings::TextLanguage().Set(SystemLanguage::Thai);
    // TryGet reports whether the row exists, not whether it has a text, so the missing Thai text
    // still counts as found. For an unknown key it writes "#NoSuchKey", where Get would return
    // "Need to translate".
    EXPECT_TRUE(Strings::TryGet("Lobby_Play", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(Strings::TryGet("NoSuchKey", value));
    EXPECT_EQ(value, "#NoSuchKey");
}

TEST_F(TextTest, RefusedFormatsShowTheTextAndAreLoggedOncePerKey) {
    // Has to exist before the first refused format, because the warning for a key comes only once.
    rk::LogCapture logs(rk::LogLevel::Warning);
    EXPECT_EQ(Strings::Format("Broken", 1), "Hello {0");
    EXPECT_EQ(Strings::Format("Broken", 2), "Hello {0");
    GameSettings::TextLanguage().Set(SystemLanguage::Korean);
    EXPECT_EQ(Strings::Format("Broken", 1), "안녕 {1}");  // an index past the values
    std::size_t lines = 0;
    for (const auto& line : logs.Lines())
        if (line.text.find("'Broken'") != std::string::npos) ++lines;
    // Three calls were refused, in two languages and for two different reasons, yet they share one
    // line because the key is the same.
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(Strings::Format("TextDuration2", 3, 4), "3시간 4분");
}

TEST_F(TextTest, SizesAndLanguageNames) {
    // A megabyte is 1048576 bytes. Sizes below one megabyte get two decimals, 524288 / 1048576 =
    // "0.50MB", and from one megabyte on there is one decimal.
    EXPECT_EQ(Strings::SizeFromBytes(524288), "0.50MB");
    EXPECT_EQ(Strings::SizeFromBytes(1048576), "1.0MB");
    EXPECT_EQ(Strings::SizeFromBytes(0), "0.00MB");
    EXPECT_EQ(Strings::SizeFromBytes(157286400), "150.0MB");
    EXPECT_EQ(Strings::LocalizedLanguageString(SystemLanguage::Korean), "한국어");
    EXPECT_EQ(Strings::LocalizedLanguageString(SystemLanguage::ChineseTraditional), "繁體中文");
    // Korean and Traditional Chinese are written in their own script, while German comes out under
    // its English name.
    EXPECT_EQ(Strings::LocalizedLanguageString(SystemLanguage::German), "German");
}

TEST_F(TextTest, ClockTexts) {
    // The switch from clock to days happens at exactly 24 hours. Days are whole days rounded down,
    // so 49 hours give 2 and the odd hour is not shown.
    EXPECT_EQ(TimeFormatter::ToDaysOrHMS(TimeSpan::FromHours(23, 59, 59)), "23:59:59");
    EXPECT_EQ(TimeFormatter::ToDaysOrHMS(TimeSpan::FromHours(24)), "1 Day(s)");
    EXPECT_EQ(TimeFormatter::ToDaysOrHMS(TimeSpan::FromHours(49)), "2 Day(s)");
    // ToFormat shows the hours within the day only: 25 hours become "01", and the full day is
    // dropped.
    EXPECT_EQ(TimeFormatter::ToFormat(TimeSpan::FromHours(25, 2, 3)), "01:02:03");
    const rk::tables::DateTime target(2026, 12, 27, 10, 0, 0, rk::tables::DateTimeKind::Utc);
    std::string text;
    // The current time comes first and the deadline second. Reaching the deadline exactly still
    // counts as remaining time.
    EXPECT_TRUE(TimeFormatter::TryGetRemainingTimeDaysOrHMS(target, target, text));
    EXPECT_EQ(text, "00:00:00");
    const rk::tables::DateTime late(2026, 12, 27, 10, 0, 1, rk::tables::DateTimeKind::Utc);
    // One second late returns false but still writes the negative text, so a caller has to look at
    // the result before showing it.
    EXPECT_FALSE(TimeFormatter::TryGetRemainingTimeDaysOrHMS(late, target, text));
    EXPECT_EQ(text, "00:00:-01");
}

TEST_F(TextTest, Durations) {
    struct Case {
        SystemLanguage language;
        double seconds;
        bool trimZero;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The two largest units are shown, and fractions of a second are cut off, not rounded: 59.9
    // gives "59s". With trimZero a trailing zero unit goes away, so 86400 seconds are "1d" instead
    // of "1d 0h", but a lone "0s" stays. Values outside the range of a time span are clamped
    // before they are split; the shortest span is negative in every part, and its text shows just
    // the -5 of its seconds.
    const Case cases[] = {
        {SystemLanguage::English, 60, false, "1m 0s"},
        {SystemLanguage::English, 60, true, "1m"},
        {SystemLanguage::English, 59.9, false, "59s"},
        {SystemLanguage::English, 0, true, "0s"},
        {SystemLanguage::English, 86400, false, "1d 0h"},
        {SystemLanguage::English, 86400, true, "1d"},
        {SystemLanguage::English, 3600 * 10 + 60 * 5, true, "10h 5m"},  // a zero in "10h" is no unit
        {SystemLanguage::English, 3600 * 2, true, "2h"},
        {SystemLanguage::Korean, 86400, true, "1일"},
        {SystemLanguage::Korean, 3600 + 60, true, "1시간 1분"},
        {SystemLanguage::Korean, 120, true, "2분"},
        {SystemLanguage::English, std::nan(""), false, "0s"},     // not a number: zero
        {SystemLanguage::English, -inf, false, "-5s"},            // clamped to the shortest span
        {SystemLanguage::English, inf, false, "10675199d 2h"},    // clamped to the longest span
        {SystemLanguage::English, 1e300, true, "10675199d 2h"},
    };
    for (const Case& c : cases) {
        GameSettings::TextLanguage().Set(c.language);
        EXPECT_EQ(TimeFormatter::GetRemainingTimeString(c.seconds, c.trimZero), c.text) << c.seconds;
    }
}

TEST_F(TextTest, TintedRemainingTimes) {
    struct Case {
        TimeSpan span;
        std::string text;
    };
    // Only the numbers are coloured, the unit letters stay outside the tag. Under a minute a zero
    // is written "00", while "1m 0s" has a plain 0. Of 49 hours 30 minutes, 2 days and 1 hour
    // remain, and the minutes are left out.
    const Case cases[] = {
        {TimeSpan::FromSeconds(30), Red("30") + "s"},
        {TimeSpan::FromSeconds(0.5), Red("00") + "s"},
        {TimeSpan::FromSeconds(-5), Red("00") + "s"},  // the deadline has passed
        {TimeSpan::FromHours(2, 5), Red("2") + "h " + Red("5") + "m"},
        {TimeSpan::FromHours(0, 1, 0), Red("1") + "m " + Red("0") + "s"},
        {TimeSpan::FromHours(49, 30), Red("2") + "d " + Red("1") + "h"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeFormatter::ToTintColoredTime(c.span), c.text) << c.span.ticks;

    // Deadlines are measured on the installed server clock.
    struct FixedClock final : rk::tables::IClockProvider {
        // Time stands still at 10:00:00, so a deadline at 10:00:42 leaves exactly 42 seconds
        // however long the test takes.
        rk::tables::DateTime UtcNow() const override {
            return rk::tables::DateTime(2026, 12, 27, 10, 0, 0, rk::tables::DateTimeKind::Utc);
        }
    };
    rk::tables::TableClock::SetProvider(std::make_shared<FixedClock>());
    EXPECT_EQ(TimeFormatter::ToTintColoredTime(rk::tables::DateTime(2026, 12, 27, 10, 0, 42, rk::tables::DateTimeKind::Utc)),
              Red("42") + "s");
    // A deadline one hour in the past shows zero and not a negative time.
    EXPECT_EQ(TimeFormatter::ToTintColoredTime(rk::tables::DateTime(2026, 12, 27, 9, 0, 0, rk::tables::DateTimeKind::Utc)),
              Red("00") + "s");
    // The provider is static and would freeze the clock for later tests. A failed EXPECT does not
    // end the test, so this line is still reached after one.
    rk::tables::TableClock::SetProvider(nullptr);
}

TEST(TimeFormatterTest, TrimZeroUnits) {
    // A unit is removed when white space, a 0 and at least one more word character follow each
    // other. "1d 0" stays because nothing follows the zero, "0h" because nothing precedes it, and
    // the "!" stays because it is no part of the word. "05h" is removed too, so texts passed in
    // must not pad their numbers. The ideographic space is a literal of its own because a hex
    // escape would otherwise take in the 0 after it.
    const std::pair<const char*, const char*> cases[] = {
        {"1d 0h", "1d"},         {"1d 0h 0m", "1d"},     {"1d 05h", "1d"},  // any word after " 0"
        {"1d 0", "1d 0"},         {"0h", "0h"},           {"1d\t0h!", "1d!"},
        {"1일 0시간", "1일"},      {"1\xE3\x80\x80" "0分", "1"},  // ideographic space
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TimeFormatter::TrimZeroUnits(in), out) << in;
}

TEST_F(TextTest, LocaleTextShowsItsKeyOnActivation) {
    GameSettings::TextLanguage().Set(SystemLanguage::Korean);
    engine::GameObject& go = engine::GameObject::Create("Label");
    // Kept inactive while the components are added and the key is set, so that the first
    // activation already finds the label and its key.
    go.SetActive(false);
    auto& label = go.AddComponent<engine::Text>();
    label.SetText("old");
    auto& locale = go.AddComponent<LocaleText>();
    locale.Key = "Lobby_Play";
    EXPECT_EQ(locale.systemLanguage, SystemLanguage::Unknown);
    go.SetActive(true);
    EXPECT_EQ(label.GetText(), "플레이");
    // The component records the language it last showed; until the first activation that was
    // Unknown.
    EXPECT_EQ(locale.systemLanguage, SystemLanguage::Korean);
    locale.ChangeKey("Day");
    EXPECT_EQ(label.GetText(), "플레이");  // follows on the next activation
    go.SetActive(false);
    // Switching off and on again is what makes the label pick up the changed key.
    go.SetActive(true);
    EXPECT_EQ(label.GetText(), "일");
    locale.ChangeKey("");  // resolves to the empty string: the text stays
    locale.SetText();
    EXPECT_EQ(label.GetText(), "일");
}

}  // namespace

namespace {

// The sample pack's Language rows of the duration words and a key without a Thai text.
class SampleLanguageTest : public systemtest::SystemFixture {};

TEST_F(SampleLanguageTest, DurationWordsOfTheSamplePack) {
    // The pack is looked up below RK_SOURCE_DIR or, without that variable, below the working
    // directory.
    const char* root = std::getenv("RK_SOURCE_DIR");
    const std::filesystem::path file = std::filesystem::path(root ? root : ".") / "content/sample/Table/Language.json";
    std::ifstream in(file, std::ios::binary);
    // ASSERT ends the test here, since nothing below makes sense without the file's text.
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const rk::tables::TableType* type = rk::tables::FindDeclaredTable("Language");
    ASSERT_NE(type, nullptr);
    // The JSON is first turned into a table file by the converter of the declared table type, then
    // loaded through the same call that the fixture uses for its own rows.
    Tables::Load_Seperate(type->fileFromJson(rk::tables::ParseTableSource(text.str())), "Language");

    struct Case {
        SystemLanguage language;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {SystemLanguage::Korean, 86400 + 3600 * 3, "1일 3시간"},
        {SystemLanguage::Korean, 86400, "1일"},
        {SystemLanguage::English, 3600 * 2, "2h"},
        {SystemLanguage::Thai, 60 * 5 + 7, "5นาที 7วินาที"},
        {SystemLanguage::Thai, 3600, "1ชม."},
        {SystemLanguage::Japanese, 42, "42秒"},
    };
    for (const Case& c : cases) {
        GameSettings::TextLanguage().Set(c.language);
        EXPECT_EQ(TimeFormatter::GetRemainingTimeString(c.seconds, true), c.text) << c.seconds;
    }
    GameSettings::TextLanguage().Set(SystemLanguage::Korean);
    // Here the day word is looked up alone and joined with a space, "2 일". The duration texts
    // above are whole formats from the table, so their spacing is up to the translation: "1일 3시간".
    EXPECT_EQ(TimeFormatter::ToDaysOrHMS(TimeSpan::FromHours(48)), "2 일");
    GameSettings::TextLanguage().Set(SystemLanguage::Thai);
    // This row has no Thai text in the pack, so the marked key is shown.
    EXPECT_EQ(Strings::Get("Common_Loading"), "#Common_Loading");
    EXPECT_EQ(Strings::Get("Day"), "วัน");
    EXPECT_EQ(Strings::Get("ButtonCancel"), "ยกเลิก");  // the common popup's button words
    GameSettings::TextLanguage().Set(SystemLanguage::English);
    EXPECT_EQ(Strings::Get("ButtonOK"), "OK");
}

}  // namespace
