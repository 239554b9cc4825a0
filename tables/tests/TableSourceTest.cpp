// Table sources: the Real and Single rules of a source number, exact from its decimal text,
// and the sample content pack: every source goes through the tool's path (source, table
// file, loader) and back to the very same source text, and all 98 tables load by the road.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"
#include "tables/TableNames.h"

namespace table_source_test {
namespace {

using namespace rk::tables;
namespace fs = std::filesystem;

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(TableSourceTest, RealOfADecimalNumber) {
    struct Case {
        const char* text;
        float f;
        std::int64_t raw;
    };
    const Case cases[] = {
        {"1.5", 1.5f, 98304},
        {"0.1", 0.1f, 6554},  // 6553.6
        {"-0.1", -0.1f, -6554},
        {"0", 0.0f, 0},
        {"-0.0", -0.0f, 0},
        {"2.5e-1", 0.25f, 16384},
        {"1E+2", 100.0f, 6553600},
        // Halves go away from zero: 0.5 / 65536, 1.5 / 65536, and their negatives.
        {"0.00000762939453125", 7.62939453125e-06f, 1},
        {"0.00002288818359375", 2.288818359375e-05f, 2},
        {"-0.00000762939453125", -7.62939453125e-06f, -1},
        {"-0.00002288818359375", -2.288818359375e-05f, -2},
        // Just beside a half: the decimal decides, though its nearest double is the half itself.
        {"0.0000076293945312500000000000001", 7.62939453125e-06f, 1},
        {"0.0000076293945312499999999999999", 7.62939453125e-06f, 0},
        {"-0.0000076293945312499999999999999", -7.62939453125e-06f, 0},
        // Float is the binary32 nearest the decimal: this one lies just below the midpoint of
        // 0.1f and the next float, and its nearest double is that midpoint, which a detour
        // through the double would round to even, upwards.
        {"0.10000000521540641784667968749999999", 0.100000001490116119384765625f, 6554},
        {"0.1000000052154064178466796875", 0.10000000894069671630859375f, 6554},  // the midpoint: to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Real r = RealFromDecimal(c.text);
        EXPECT_EQ(Bits(r.Float), Bits(c.f));
        EXPECT_EQ(r.RawFP, c.raw);
    }
    for (const char* bad : {"", "1.", ".5", "1e", "0x10", "1,5", "--1", "1e400", "2e14"}) {
        EXPECT_THROW(RealFromDecimal(bad), std::invalid_argument) << bad;
    }
}

struct RealRow {
    Real Value;
    float Single = 0;
    std::vector<Real> Values;
    static constexpr auto Columns() {
        using Self = RealRow;
        return std::tuple{RK_COLUMN(Value), RK_COLUMN(Single), RK_COLUMN(Values)};
    }
};

TEST(TableSourceTest, SourcesKeepTheNumberAsWrittenAndPairsAsGiven) {
    const auto rows = RowsFromJson<RealRow>(ParseTableSource(R"([
        {"Value": 0.0000076293945312499999999999999, "Single": 0.10000000521540641784667968749999999,
         "Values": [0.1, [0.1, 6553], 0.00002288818359375]},
        {"Value": [0.1, 6554], "Single": 3, "Values": []}
    ])"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Value, Real(7.62939453125e-06f, 0));
    EXPECT_EQ(Bits(rows[0].Single), Bits(0.1f));
    EXPECT_EQ(rows[0].Values, (std::vector<Real>{Real(0.1f, 6554), Real(0.1f, 6553), Real(2.288818359375e-05f, 2)}));
    EXPECT_EQ(rows[1].Value, Real(0.1f, 6554));

    // Written back: the float's shortest text where that text gives both halves again, else
    // the pair; either way the source reads back to the same values.
    EXPECT_EQ(RowToJson(rows[1])["Value"].dump(), "0.1");
    EXPECT_EQ(RowToJson(rows[0])["Values"][1].dump(), "[0.1,6553]");
    const auto kind = [](const Real& r) { return RowToJson(RealRow{r, 0, {}})["Value"].is_array() ? "pair" : "number"; };
    struct Case {
        Real value;
        const char* form;
    };
    // 2^-17 (0.5 raw) is shown as 7.6293945e-06, which is a hair below the half: raw 0.
    for (const Case& c : {Case{Real(7.62939453125e-06f, 0), "number"}, Case{Real(7.62939453125e-06f, 1), "pair"},
                          Case{Real(1.5f, 98304), "number"}, Case{Real(1.5f, 98305), "pair"},
                          Case{Real(-2.5f, -163840), "number"}, Case{Real(0.1f, 6553), "pair"}}) {
        EXPECT_STREQ(kind(c.value), c.form) << c.value.Float << " " << c.value.RawFP;
    }
    for (const RealRow& row : rows) {
        const RealRow back = RowFromJson<RealRow>(ParseTableSource("[" + RowToJson(row).dump() + "]")[0]);
        EXPECT_TRUE(RowsEqual(back, row));
    }

    EXPECT_THROW(ParseTableSource(R"([{"Value": 1,}])"), nlohmann::json::parse_error);
}

fs::path SampleDir() {
    const char* root = std::getenv("RK_SOURCE_DIR");
    return fs::path(root ? root : ".") / "content" / "sample";
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Source, tool, loader, back to source: the text comes back unchanged, so every value of
// every column survives (the sample sources are written in the tool's own form).
TEST(TableSourceTest, TheSampleSourcesRoundTripThroughTheLoader) {
    const fs::path dir = SampleDir() / "Table";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::set<std::string> seen;
    for (const TableType& type : DeclaredTables()) {
        SCOPED_TRACE(std::string(type.name));
        const fs::path file = dir / (std::string(type.name) + ".json");
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string source = ReadText(file);
        const auto bytes = type.fileFromJson(ParseTableSource(source));
        Tables::Clear();
        const LoadResult loaded = Tables::Load_Seperate(bytes, type.name);
        ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
        EXPECT_GT(loaded.rows, 0u);
        EXPECT_EQ(FormatTableSource(type.storedToJson(), type.sourceKeys()), source);
        seen.insert(std::string(type.name));
    }
    EXPECT_EQ(seen.size(), 98u);
    Tables::Clear();
}

TEST(TableSourceTest, AllNinetyEightSampleTablesLoadByTheRoad) {
    const fs::path dir = SampleDir() / "Table";
    content::MemorySource source;
    source.AddText(std::string(kTableListAddress), ReadText(dir / "TableList.txt"));
    for (const TableType& type : DeclaredTables())
        source.Add(TableAddress(type.name),
                   type.fileFromJson(ParseTableSource(ReadText(dir / (std::string(type.name) + ".json")))));
    Tables::Clear();
    const LoadReport report = LoadingRoad::LoadFromContent(source);
    ASSERT_TRUE(report.ok) << report.error;
    std::set<std::string> loaded;
    for (const LoadEntry& e : report.entries) {
        EXPECT_EQ(e.status, LoadEntry::Status::Loaded) << e.name;
        EXPECT_GT(e.rows, 0u) << e.name;
        loaded.insert(e.name);
    }
    EXPECT_EQ(loaded, std::set<std::string>(AllTableNames().begin(), AllTableNames().end()));
    EXPECT_NE(Tables::Shop(), nullptr);
    EXPECT_NE(Tables::SuperRakmoorStat(), nullptr);
    Tables::Clear();
}

}  // namespace

}  // namespace table_source_test
