// The configuration table through the holder: loading, lookups, the client's extension and
// the raw values the simulation's reader (sim/combat Configs.h) takes.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/base/Log.h"
#include "tables/ConfigTable.h"
#include "tables/TableNames.h"
#include "tables/Tables.h"

namespace config_table_test {
namespace {

using rk::tables::LoadOutcome;
using rk::tables::TableFault;
using rk::tables::TableLoadError;

// The float and the raw value are set independently, so a test can make them disagree and see
// which one a reader takes.
ConfigTableRow Row(const char* id, float f, std::int64_t raw, Enums::Config name = Enums::Config::None) {
    ConfigTableRow r;
    r.ID = id;
    r.Name = name;
    r.Value = Real(f, raw);
    return r;
}

std::vector<std::uint8_t> ConfigFile(const std::vector<ConfigTableRow>& rows) {
    return rk::tables::WriteTableFile<ConfigTableRow>(rows);
}

// The Config property is global, so it is cleared on both sides of each test; otherwise a table
// left by one test would break the null checks of another.
class ConfigTableTest : public ::testing::Test {
protected:
    void SetUp() override { Tables::Clear(); }
    void TearDown() override { Tables::Clear(); }
};

TEST_F(ConfigTableTest, LoadStoresTheTableInItsProperty) {
    EXPECT_EQ(Tables::Config(), nullptr);
    // The raw values carry 16 fractional bits: 20 is stored as 20 << 16 = 1310720. The third key
    // differs from the others only in case.
    const auto file = ConfigFile({Row("FriendMax", 20, 20 << 16, Enums::Config::FriendMax), Row("FriendMax", 30, 30 << 16),
                                  Row("friendmax", 40, 40 << 16)});
    const auto r = Tables::Load_Seperate(file, "Config");
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(r.rows, 3u);
    const auto& t = Tables::Config();
    ASSERT_NE(t, nullptr);
    // A repeated key does not drop its row: all three stay in Rows(), and only the lookups settle
    // on the first.
    EXPECT_EQ(t->Count(), 3u);
    EXPECT_EQ(t->Rows()[0].Name, Enums::Config::FriendMax);
    // The first row of a repeated key wins for every reader; keys are case-sensitive.
    EXPECT_EQ((*t)["FriendMax"]->Value.Float, 20);
    EXPECT_EQ(t->GetByID("FriendMax")->Value.Float, 20);
    EXPECT_EQ(ConfigTableExtension::GetIntValue(*t, "FriendMax", 10), 20);
    EXPECT_EQ(t->GetByID("FriendMax")->Value.RawFP, 20 << 16);
    EXPECT_EQ(t->GetByID("FRIENDMAX"), nullptr);
    const ConfigTableRow* row = nullptr;
    EXPECT_TRUE(t->TryGetByID("friendmax", row));
    EXPECT_EQ(row->Value.Float, 40);
}

TEST_F(ConfigTableTest, ExtensionReadsFloatAndSimulationReadsRaw) {
    // Only "Both" has a raw value that matches its float (1.5 * 65536 = 98304). The others pair a
    // non-zero float with raw 0, so a reader that took the wrong half would show.
    ASSERT_EQ(Tables::Load_Seperate(ConfigFile({Row("A", 2.9f, 0), Row("B", -2.9f, 0), Row("Half", 0.5f, 0),
                                                Row("Both", 1.5f, 98304), Row("Huge", 1e20f, 0)}),
                                    "Config")
                  .outcome,
              LoadOutcome::Loaded);
    const ConfigTable& t = *Tables::Config();
    struct Case {
        const char* key;
        std::int32_t whole;
        float number;
        std::int64_t raw;
    };
    // Whole numbers are cut towards zero, so -2.9 gives -2 and not -3, and a float beyond the
    // int32 range stops at the limit: 1e20 gives 2147483647. The fallback 77 must not appear,
    // since every key here exists.
    for (const Case& c : {Case{"A", 2, 2.9f, 0}, Case{"B", -2, -2.9f, 0}, Case{"Half", 0, 0.5f, 0},
                          Case{"Both", 1, 1.5f, 98304}, Case{"Huge", 2147483647, 1e20f, 0}}) {
        EXPECT_EQ(ConfigTableExtension::GetIntValue(t, c.key, 77), c.whole) << c.key;
        EXPECT_EQ(ConfigTableExtension::GetFloatValue(t, c.key, 77), c.number) << c.key;
        EXPECT_EQ(t.GetByID(c.key)->Value.RawFP, c.raw) << c.key;
    }
    // For an absent key the extension returns the caller's fallback, while the plain lookup
    // returns null.
    EXPECT_EQ(ConfigTableExtension::GetIntValue(t, "FriendMax", 10), 10);
    EXPECT_EQ(ConfigTableExtension::GetFloatValue(t, "Emoticon_Duration", 1.0f), 1.0f);
    EXPECT_EQ(t.GetByID("KHP_Lv"), nullptr);
}

TEST_F(ConfigTableTest, AFailedLoadKeepsTheEarlierTable) {
    ASSERT_EQ(Tables::Load_Seperate(ConfigFile({Row("Old", 1, 1)}), "Config").rows, 1u);
    // This second owner keeps the first table alive, so the address comparisons below are sound: a
    // new table cannot be given the same address while it is held.
    const std::shared_ptr<const ConfigTable> held = Tables::Config();

    auto bad = ConfigFile({Row("New", 2, 2), Row("New2", 3, 3)});
    bad.resize(bad.size() - 3);  // ends in the middle of the last row
    try {
        Tables::Load_Seperate(bad, "Config");
        // Reached only when the load does not throw.
        ADD_FAILURE();
    } catch (const TableLoadError& e) {
        EXPECT_EQ(e.Table(), "Config");
        EXPECT_EQ(e.Fault(), TableFault::EndOfData);
    }
    // The first row of the bad file was complete, yet nothing of it is visible: the property
    // changes only after the whole file has been read.
    EXPECT_EQ(Tables::Config(), held);
    EXPECT_NE(Tables::Config()->GetByID("Old"), nullptr);

    // A new load swaps the property; the old object stays whole for its holders.
    ASSERT_EQ(Tables::Load_Seperate(ConfigFile({Row("New", 2, 2)}), "Config").rows, 1u);
    EXPECT_NE(Tables::Config(), held);
    EXPECT_NE(held->GetByID("Old"), nullptr);
    EXPECT_EQ(held->GetByID("New"), nullptr);
}

TEST_F(ConfigTableTest, NamesAreExactAndUnknownNamesChangeNothing) {
    const auto file = ConfigFile({Row("A", 1, 1)});
    rk::LogCapture log;
    // An unknown name is an outcome, not an exception, and is settled before the bytes matter:
    // even the empty span below gives Unknown, where a declared table would throw TableLoadError.
    EXPECT_EQ(Tables::Load_Seperate(file, "config").outcome, LoadOutcome::Unknown);
    EXPECT_EQ(Tables::Load_Seperate(file, "Config ").outcome, LoadOutcome::Unknown);
    EXPECT_EQ(Tables::Load_Seperate(std::span<const std::uint8_t>(), "NotATable").outcome, LoadOutcome::Unknown);
    EXPECT_EQ(Tables::Config(), nullptr);
    // Unknown names leave no log line, unlike the undeclared names below, which warn.
    EXPECT_TRUE(log.Lines().empty());

    // One of the 98 whose columns are not declared yet: skipped, with a warning.
    for (std::string_view name : rk::tables::AllTableNames()) {
        // One undeclared name is enough, so the loop ends at the first it meets.
        if (Tables::IsDeclared(name)) continue;
        EXPECT_EQ(Tables::Load_Seperate(file, name).outcome, LoadOutcome::NotDeclared);
        EXPECT_TRUE(log.Contains("[Tables.Load_Seperate]"));
        EXPECT_TRUE(log.Contains(name));
        break;
    }

    // The stream form reads from the current position to the end and leaves the stream usable,
    // from a stream that can tell its size and from one that cannot seek at all.
    std::string bytes(file.begin(), file.end());
    std::istringstream stream(bytes);
    EXPECT_EQ(Tables::Load_Seperate(stream, "Config").rows, 1u);
    EXPECT_NE(Tables::Config(), nullptr);

    // Returning -1 from both seek functions is how a stream buffer reports failure, so the size
    // cannot be learned in advance and the loader has to read until the data ends.
    struct Unseekable : std::stringbuf {
        using std::stringbuf::stringbuf;
        pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(off_type(-1)); }
        pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
    };
    // The repeated key does no harm here, because the result counts rows and not distinct keys.
    const auto big = ConfigFile(std::vector<ConfigTableRow>(30000, Row("Key", 1, 1)));  // more than one piece
    for (bool seekable : {true, false}) {
        const std::string text = "skip" + std::string(big.begin(), big.end());
        std::stringbuf plain(text);
        Unseekable unseekable(text);
        std::istream in(seekable ? static_cast<std::streambuf*>(&plain) : &unseekable);
        // Moves past the four bytes of "skip". A loader that went back to the start of the stream
        // would take them for table data.
        in.ignore(4);
        EXPECT_EQ(Tables::Load_Seperate(in, "Config").rows, 30000u) << seekable;
        // This check has to come before the peek, which sets eofbit itself. Together they show
        // that the load read everything and left no error or end flag behind.
        EXPECT_TRUE(in.good()) << seekable;
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << seekable;
    }
}

// Compared with a literal, so a change of the constant fails here until both are changed.
TEST(TablesTest, VersionIsTheExpectedTableSet) { EXPECT_EQ(Tables::Version, "1.0.3533"); }

}  // namespace

}  // namespace config_table_test
