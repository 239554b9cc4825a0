// Table files through the row declaration: every column type, row counts, and bad data.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableJson.h"
#include "tables/tests/RowFill.h"

namespace table_file_test {
namespace {

using namespace rk::tables;
using Bytes = std::vector<std::uint8_t>;

// No member has the value 0, yet a default row holds Shade{} with 0, so files must carry unnamed
// values too.
enum class Shade : std::int32_t { Red = 1, Blue = 2 };

// One column of every kind the 98 tables use.
struct EveryKindRow {
    std::int32_t Id = 0;
    bool Flag = false;
    float Scale = 0;
    std::string Name;
    Real Speed;
    DateTime Start;
    Shade Color{};
    std::vector<std::int32_t> Events;
    std::vector<std::string> Texts;
    std::vector<Real> Values;
    std::vector<Shade> Colors;
    // One field but three columns, Level1 to Level3 in JSON; Level2 fills index 1.
    std::array<std::vector<Real>, 3> Level;

    static constexpr auto Columns() {
        using Self = EveryKindRow;
        // The tuple order is the order of the columns in the file, so moving an entry changes the
        // format and the offsets worked out in the tests below.
        return std::tuple{RK_COLUMN(Id),   RK_COLUMN(Flag),   RK_COLUMN(Scale),  RK_COLUMN(Name),
                          RK_COLUMN(Speed), RK_COLUMN(Start), RK_COLUMN(Color),  RK_COLUMN(Events),
                          RK_COLUMN(Texts), RK_COLUMN(Values), RK_COLUMN(Colors), RK_COLUMN(Level)};
    }
};

TEST(TableFileTest, RowsRoundTripThroughFileAndJson) {
    const auto rows = fill::RandomRows<EveryKindRow>(200, 7);
    const Bytes file = WriteTableFile<EveryKindRow>(rows);
    const auto back = ReadRows<EveryKindRow>(file, "T");
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(RowsEqual(rows[i], back[i])) << "row " << i;

    const nlohmann::json json = RowsToJson<EveryKindRow>(back);
    // Going through dump and parse makes the values cross real JSON text instead of only the
    // in-memory tree.
    const auto fromJson = RowsFromJson<EveryKindRow>(nlohmann::json::parse(json.dump()));
    // Comparing file bytes also covers values that do not equal themselves, such as a NaN float.
    EXPECT_EQ(WriteTableFile<EveryKindRow>(fromJson), file);
}

TEST(TableFileTest, ColumnsAreReadInDeclarationOrder) {
    EveryKindRow row;
    row.Id = 5;
    row.Flag = true;
    row.Name = "ab";
    row.Color = Shade::Blue;
    row.Events = {9};
    row.Level[1] = {Real(1.5f, 98304)};
    const Bytes file = WriteTableFile<EveryKindRow>(std::vector{row});
    // Numbers are little-endian. A short string has one length byte and a list a four-byte count.
    // Real takes 12 bytes, a float and a 64-bit raw value in units of 1/65536: 1.5 is 0, 0, 0xC0,
    // 0x3F, and 1.5 * 65536 = 98304 is 0x18000, stored as 0, 0x80, 1, 0 and four zero bytes.
    const Bytes expected = {
        1, 0, 0, 0,                                  // row count
        5, 0, 0, 0,                                  // Id
        1,                                           // Flag
        0, 0, 0, 0,                                  // Scale
        2, 'a', 'b',                                 // Name
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // Speed
        0, 0, 0, 0, 0, 0, 0, 0,                      // Start
        2, 0, 0, 0,                                  // Color
        1, 0, 0, 0, 9, 0, 0, 0,                      // Events
        0, 0, 0, 0,                                  // Texts
        0, 0, 0, 0,                                  // Values
        0, 0, 0, 0,                                  // Colors
        0, 0, 0, 0,                                  // Level1
        1, 0, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0x80, 1, 0, 0, 0, 0, 0,  // Level2
        0, 0, 0, 0,                                  // Level3
    };
    EXPECT_EQ(file, expected);
    // A row is smallest with empty strings (one length byte) and empty lists (four count bytes);
    // Level needs three counts. The sum is 62 bytes.
    EXPECT_EQ(MinRowBytes<EveryKindRow>(), 4u + 1 + 4 + 1 + 12 + 8 + 4 + 4 + 4 + 4 + 4 + 12);
}

TEST(TableFileTest, RowCountsOfZeroOrBelowAreEmptyAndTrailingBytesIgnored) {
    struct Case {
        Bytes file;
        std::size_t rows;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, 0}, Case{{0, 0, 0, 0, 0xFF, 0xFF}, 0},
                          Case{{0xFB, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0},                 // -5
                          Case{{0x00, 0x00, 0x00, 0x80}, 0},                          // int.MinValue
                          Case{{1, 0, 0, 0, 7, 0, 0, 0, 9, 9, 9}, 1}}) {              // extra bytes
        // A single four-byte column keeps the arithmetic simple: in the last case one row uses
        // bytes 4 to 7 and the three 9s are left unread.
        struct IntRow {
            std::int32_t V = 0;
            static constexpr auto Columns() { return std::tuple{Col("V", &IntRow::V)}; }
        };
        EXPECT_EQ(ReadRows<IntRow>(c.file, "T").size(), c.rows);
    }
}

TEST(TableFileTest, EveryTruncationIsAnEndOfDataError) {
    const auto rows = fill::RandomRows<EveryKindRow>(5, 3);
    const Bytes file = WriteTableFile<EveryKindRow>(rows);
    // Cut 0 leaves even the row count unreadable; the largest cut drops just the last byte of the
    // last row.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            ReadRows<EveryKindRow>(part, "Every");
            ADD_FAILURE() << "no error at cut " << cut;
        } catch (const TableLoadError& e) {
            EXPECT_EQ(e.Fault(), TableFault::EndOfData) << e.what();
            EXPECT_EQ(e.Table(), "Every");
            // The reported offset may equal the cut, where the data ends, but must not lie beyond
            // it.
            EXPECT_LE(e.Offset(), cut);
        }
    }
}

TEST(TableFileTest, HugeCountsFailWithoutHugeAllocations) {
    // int.MaxValue rows of a few bytes each, and an array claiming int.MaxValue strings.
    const Bytes rowCount = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    EXPECT_THROW(ReadRows<EveryKindRow>(rowCount, "T"), TableLoadError);

    EveryKindRow row;
    Bytes file = WriteTableFile<EveryKindRow>(std::vector{row});
    // Texts' count sits after Id, Flag, Scale, Name, Speed, Start, Color, Events.
    const std::size_t textsAt = 4 + 4 + 1 + 4 + 1 + 12 + 8 + 4 + 4;
    file[textsAt + 0] = 0xFF;
    file[textsAt + 1] = 0xFF;
    file[textsAt + 2] = 0xFF;
    file[textsAt + 3] = 0x7F;
    try {
        ReadRows<EveryKindRow>(file, "T");
        ADD_FAILURE() << "no error";
    } catch (const TableLoadError& e) {
        EXPECT_EQ(e.Fault(), TableFault::EndOfData);
        // The fault is reported where the count starts, not where the missing items would begin.
        EXPECT_EQ(e.Offset(), textsAt);
    }
    // Only the top byte changes, making the count 0xFFFFFFFF. A negative array count is an
    // Overflow fault, unlike a negative row count, which means an empty table.
    file[textsAt + 3] = 0xFF;  // -1
    try {
        ReadRows<EveryKindRow>(file, "T");
        ADD_FAILURE() << "no error";
    } catch (const TableLoadError& e) {
        EXPECT_EQ(e.Fault(), TableFault::Overflow);
        EXPECT_EQ(e.Offset(), textsAt);
    }
}

// The same kinds as the loaded tables keep them (views of the table's arena), laid out so that
// the loader decodes them in runs: three fixed-size columns, three strings, a lone string.
struct ArenaKindRow {
    std::int32_t Id = 0;
    bool Flag = false;
    float Scale = 0;
    // Three strings side by side form a run; a column placed between them would split it.
    TableString Name, Title, Note;
    Real Speed;
    DateTime Start;
    Shade Color{};
    TableArray<std::int32_t> Events;
    TableArray<TableString> Texts;
    TableArray<Real> Values;
    std::array<TableArray<Real>, 2> Level;
    // Stands alone after the lists, and as the last column it ends the file in the last row.
    TableString Tail;

    static constexpr auto Columns() {
        using Self = ArenaKindRow;
        return std::tuple{RK_COLUMN(Id),     RK_COLUMN(Flag),   RK_COLUMN(Scale),  RK_COLUMN(Name),
                          RK_COLUMN(Title),  RK_COLUMN(Note),   RK_COLUMN(Speed),  RK_COLUMN(Start),
                          RK_COLUMN(Color),  RK_COLUMN(Events), RK_COLUMN(Texts),  RK_COLUMN(Values),
                          RK_COLUMN(Level),  RK_COLUMN(Tail)};
    }
};

// The loader decodes rows on a fast path and reads a row again, checking every value, only
// when the fast path gives up. Damaged files must come out exactly as the value-by-value reading
// gives them: the same rows (malformed text repaired), or the same fault at the same offset.
template <typename Row, typename Load>
void ExpectLoadingMatchesCheckedReading(Load load) {
    // The reference result: one ReadRow after another on a plain reader. It uses the table name
    // "Every" like the load callbacks, because error messages are compared as well.
    const auto checked = [](const Bytes& file) {
        TableReader r(file, "Every");
        std::vector<Row> rows;
        const std::int32_t count = r.ReadInt32();
        for (std::int32_t i = 0; i < count; ++i) ReadRow(r, rows.emplace_back());
        return rows;
    };
    // The fixed seed makes a reported round number reproducible.
    std::mt19937 g(11);
    const Bytes clean = WriteTableFile<Row>(fill::RandomRows<Row>(12, 9));
    for (int round = 0; round < 3000; ++round) {
        Bytes file = clean;
        // One to three damages per round, each applied to the result of the one before.
        for (unsigned n = 1 + g() % 3; n > 0; --n) {
            const std::size_t at = 4 + g() % (file.size() - 4);  // the row count stays
            switch (g() % 4) {
                case 0: file[at] = static_cast<std::uint8_t>(g()); break;
                case 1: file[at] = static_cast<std::uint8_t>(0x80 | g()); break;  // a length grows, text breaks
                case 2: file[at] = 0xFF; break;
                case 3: file.resize(at); break;
            }
            // After a cut down to the four count bytes, file.size() - 4 is 0 and the next modulo
            // would divide by zero.
            if (file.size() <= 4) break;
        }
        std::vector<Row> expected;
        std::optional<TableLoadError> expectedError;
        try {
            expected = checked(file);
        } catch (const TableLoadError& e) {
            expectedError = e;
        }
        try {
            const auto rows = load(file);
            // A failed ASSERT returns from this function and ends the remaining rounds, while the
            // EXPECT lines below let them go on.
            ASSERT_FALSE(expectedError) << "round " << round << ": loaded where the checked reading fails: "
                                        << expectedError->what();
            // Compared as written, so that a damaged float that became NaN compares by its bits.
            ASSERT_EQ(rows.size(), expected.size()) << "round " << round;
            ASSERT_EQ(WriteTableFile<Row>(rows), WriteTableFile<Row>(expected)) << "round " << round;
        } catch (const TableLoadError& e) {
            ASSERT_TRUE(expectedError) << "round " << round << ": " << e.what();
            EXPECT_EQ(e.Fault(), expectedError->Fault()) << "round " << round << ": " << e.what();
            EXPECT_EQ(e.Offset(), expectedError->Offset()) << "round " << round << ": " << e.what();
            EXPECT_STREQ(e.what(), expectedError->what()) << "round " << round;
        }
    }
}

TEST(TableFileTest, LoadingMatchesTheCheckedReadingOnDamagedFiles) {
    ExpectLoadingMatchesCheckedReading<EveryKindRow>([](const Bytes& file) { return ReadRows<EveryKindRow>(file, "Every"); });
}

TEST(TableFileTest, LoadingIntoAnArenaMatchesTheCheckedReadingOnDamagedFiles) {
    ExpectLoadingMatchesCheckedReading<ArenaKindRow>([](const Bytes& file) {
        TableReader r(file, "Every");
        return ReadRowArray<ArenaKindRow>(r);
    });
}

// Strings decoded together: each keeps its own text, NUL-terminated in the arena, whatever its
// neighbours hold (empty, long, multi-byte, or ending at the file's last byte).
TEST(TableFileTest, StringRunsKeepEachTextApart) {
    struct Case {
        const char* what;
        std::array<std::string, 3> texts;
    };
    // 200 bytes no longer fit a one-byte length, while 127 is the longest that does. In the
    // malformed case two texts end inside a multi-byte character (0xC3 wants one more byte, and so
    // does 0xE2 0x82), so checking the strings together must not let one borrow bytes from its
    // neighbour.
    const Case cases[] = {
        {"short ASCII", {"a", "Key_01", "{0}"}},
        {"empty among others", {"", "x", ""}},
        {"all empty", {"", "", ""}},
        {"multi-byte", {"h\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82\xAC x"}},
        {"a two-byte length in the middle", {"a", std::string(200, 'z'), "b"}},
        {"past one word of checking", {std::string(70, 'q'), "r", std::string(127, 's')}},
        {"malformed, repaired", {"ok", "bad\xC3", "\xE2\x82"}},
    };
    for (const Case& c : cases) {
        ArenaKindRow row;
        row.Name = c.texts[0];
        row.Title = c.texts[1];
        row.Note = c.texts[2];
        row.Tail = c.texts[2];
        // The run last in the file: no bytes after the last text but the lone string.
        const Bytes file = WriteTableFile<ArenaKindRow>(std::vector{row, row});
        TableReader r(file, "Every");
        const auto rows = ReadRowArray<ArenaKindRow>(r);
        ASSERT_EQ(rows.size(), 2u) << c.what;
        for (const ArenaKindRow& got : rows) {
            const TableString* values[] = {&got.Name, &got.Title, &got.Note, &got.Tail};
            const std::string* wants[] = {&c.texts[0], &c.texts[1], &c.texts[2], &c.texts[2]};
            for (std::size_t i = 0; i < 4; ++i) {
                // Malformed input is expected in its repaired form, so the input itself cannot
                // serve as the reference.
                const std::string want = SanitizeUtf8(*wants[i]);
                EXPECT_EQ(values[i]->view(), want) << c.what << ", string " << i;
                // Measures the text up to its first NUL, so a missing terminator would run on into
                // whatever follows and differ.
                EXPECT_EQ(std::string_view(values[i]->c_str()), want) << c.what << ", string " << i;
            }
        }
    }
}

TEST(TableFileTest, JsonSourcesAreReadableAndStrict) {
    const auto rows = RowsFromJson<EveryKindRow>(nlohmann::json::parse(R"([
        {"Id": 3, "Flag": true, "Name": "x", "Speed": 1.5, "Start": "2024-03-01 10:00:00 UTC",
         "Color": 2, "Values": [0.1, [2.0, 7]], "Level2": [1], "Scale": 0.25}
    ])"));
    ASSERT_EQ(rows.size(), 1u);
    const EveryKindRow& r = rows[0];
    EXPECT_EQ(r.Id, 3);
    // A plain number fills both halves: 1.5 gives the float and 1.5 * 65536 = 98304.
    EXPECT_EQ(r.Speed, Real(1.5f, 98304));
    EXPECT_EQ(r.Start, DateTime(2024, 3, 1, 10, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(r.Color, Shade::Blue);
    // 0.1 * 65536 = 6553.6 is rounded to 6554. The pair keeps its own raw value 7, although 2.0
    // alone would give 131072.
    EXPECT_EQ(r.Values, (std::vector<Real>{Real(0.1f, 6554), Real(2.0f, 7)}));
    EXPECT_EQ(r.Level[1], (std::vector<Real>{Real(1.0f, 65536)}));
    EXPECT_TRUE(r.Texts.empty());  // missing keys keep their defaults

    // The written form uses the pair only where the halves differ.
    const auto json = RowToJson(r);
    // 0.1 goes out as a plain number since 6554 is just what it yields when read back.
    EXPECT_EQ(json["Values"].dump(), "[0.1,[2.0,7]]");
    EXPECT_EQ(json["Start"], "2024-03-01 10:00:00 UTC");

    // Values a JSON number cannot hold still have a form.
    EveryKindRow odd;
    odd.Scale = std::numeric_limits<float>::infinity();
    odd.Speed = Real(std::numeric_limits<float>::quiet_NaN(), 5);
    odd.Start = *DateTime::FromBinary(static_cast<std::int64_t>(0xBFFF'FFFF'FFFF'FFFFull));  // local, instant -1 tick
    const auto oddJson = RowToJson(odd);
    EXPECT_EQ(oddJson["Scale"], "Infinity");
    EXPECT_EQ(oddJson["Speed"].dump(), "[\"NaN\",5]");
    // This instant gets no date text; Start is written as an integer instead.
    EXPECT_TRUE(oddJson["Start"].is_number_integer());
    const EveryKindRow oddBack = RowFromJson<EveryKindRow>(nlohmann::json::parse(oddJson.dump()));
    EXPECT_EQ(WriteTableFile<EveryKindRow>(std::vector{oddBack}), WriteTableFile<EveryKindRow>(std::vector{odd}));

    // In order: unknown key, text for an integer, 2^32 beyond a 32-bit column, number for a bool,
    // 30 February, a fourth level where three exist, an object instead of an array, three values
    // where Real takes two, and a row that is no object.
    for (const char* bad : {R"([{"Idd": 1}])", R"([{"Id": "1"}])", R"([{"Id": 4294967296}])", R"([{"Flag": 1}])",
                            R"([{"Start": "2024-02-30 00:00:00"}])", R"([{"Level4": []}])", R"({"Id": 1})",
                            R"([{"Values": [[1, 2, 3]]}])", R"([3])"}) {
        EXPECT_THROW(RowsFromJson<EveryKindRow>(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
    }
    try {
        RowsFromJson<EveryKindRow>(nlohmann::json::parse(R"([{}, {"Events": [1, "x"]}])"));
    } catch (const std::invalid_argument& e) {
        // Positions count from 0: the empty first row is accepted, as missing keys are allowed,
        // and the fault is the second item of the second row.
        EXPECT_STREQ(e.what(), "row 1: column Events: item 1: expected an integer");
    }
}

}  // namespace

}  // namespace table_file_test
