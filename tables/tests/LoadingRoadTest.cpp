// The loading road: built-in Language step, the list file, each table in list order, and
// where it stops.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"
#include "tables/ConfigTable.h"
#include <nlohmann/json.hpp>

#include "tables/LoadingRoad.h"
#include "tables/TableCatalogue.h"
#include "tables/TableNames.h"
#include "tables/Tables.h"

namespace loading_road_test {
namespace {

using namespace rk::tables;
using Status = LoadEntry::Status;

// Builds a Config file with one row per id in the order given, leaving the other columns at their
// defaults. WriteTableFile encodes it, so tests can feed it back through the loader and compare
// row counts.
std::vector<std::uint8_t> ConfigFile(std::initializer_list<const char*> ids) {
    std::vector<ConfigTableRow> rows;
    for (const char* id : ids) {
        ConfigTableRow r;
        r.ID = id;
        rows.push_back(r);
    }
    return WriteTableFile<ConfigTableRow>(rows);
}

// One of the 98 names whose columns are not declared yet, or "" once all are.
std::string UndeclaredName() {
    for (std::string_view name : AllTableNames())
        if (!Tables::IsDeclared(name)) return std::string(name);
    // An empty result tells the caller to drop its checks for an undeclared table.
    return "";
}

// A run of carriage returns and line feeds acts as one separator, so blank lines and "\n\r" yield
// no empty names. Spaces and tabs stay part of a name, which means " Config\t" is a different name
// from "Config".
TEST(TableListTest, SplitsAtAnyMixOfLineBreaksAndTrimsNothing) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    for (const Case& c : std::vector<Case>{
             {"Config\r\n\r\nLanguage\n", {"Config", "Language"}},
             {"A\rB\nC\r\nD\n\rE", {"A", "B", "C", "D", "E"}},
             {"", {}},
             {"\r\n\n\r", {}},
             {" Config\t\r\nSkill ", {" Config\t", "Skill "}},
             {"Config", {"Config"}},
         }) {
        EXPECT_EQ(SplitTableList(c.text), c.names) << c.text;
    }
    EXPECT_EQ(TableAddress("Config"), "Table/Config.bytes");
}

// The loaded tables and the built-in Language source are static state shared by the whole process.
// The fixture clears the tables before and after each test and puts the earlier source back, so
// tests do not depend on their order.
class LoadingRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables::Clear();
        // With a null source the road adds no built-in entry, so entries[0] is the first name of
        // the list unless a test installs its own source. The call returns the source it replaces.
        previous_ = LoadingRoad::SetBuiltInLanguage(nullptr);
    }
    void TearDown() override {
        Tables::Clear();
        LoadingRoad::SetBuiltInLanguage(std::move(previous_));
    }
    content::MemorySource source_;
    LoadingRoad::BuiltInLanguageSource previous_;
};

TEST_F(LoadingRoadTest, LoadsListedTablesInOrder) {
    const std::string undeclared = UndeclaredName();
    // When every name is declared, undeclared is empty and only adds a blank line. The splitter
    // drops that, leaving two entries instead of three.
    source_.AddText("Table/TableList.txt", "Config\r\n\r\nNotATable\r\n" + undeclared + "\n");
    source_.Add("Table/Config.bytes", ConfigFile({"A", "B"}));
    source_.Add("Table/NotATable.bytes", {1, 2, 3});
    // The capture must exist before the run, because the warning about the skipped table is logged
    // while the list is worked through.
    rk::LogCapture log;
    const LoadReport report = LoadingRoad::Run(source_);
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.entries.size(), undeclared.empty() ? 2u : 3u);
    EXPECT_EQ(report.entries[0].name, "Config");
    EXPECT_EQ(report.entries[0].status, Status::Loaded);
    EXPECT_EQ(report.entries[0].rows, 2u);
    // A file named in the list that is none of the 98 is fetched and left alone.
    EXPECT_EQ(report.entries[1].status, Status::Ignored);
    if (!undeclared.empty()) {
        // Not declared yet: skipped with a warning, without its file being asked for.
        EXPECT_EQ(report.entries[2].status, Status::Skipped);
        EXPECT_TRUE(log.Contains(undeclared));
    }
    ASSERT_NE(Tables::Config(), nullptr);
    EXPECT_EQ(Tables::Config()->Count(), 2u);
}

TEST_F(LoadingRoadTest, AByteOrderMarkDoesNotHideTheFirstName) {
    // The literal is split after the mark because C is a hex digit: written as one string, the
    // escape \xBF would also take in the first letter of Config.
    source_.AddText("Table/TableList.txt", "\xEF\xBB\xBF" "Config\r\n");
    source_.Add("Table/Config.bytes", ConfigFile({"A"}));
    const LoadReport report = LoadingRoad::LoadFromContent(source_);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].name, "Config");
    EXPECT_EQ(report.entries[0].status, Status::Loaded);
}

TEST_F(LoadingRoadTest, StopsAtABrokenTableAndKeepsTheEarlierOnes) {
    auto broken = ConfigFile({"X"});
    // Dropping one byte leaves the single row incomplete, so the reader runs out of data inside
    // it.
    broken.pop_back();
    // Config may be listed twice, and the first run passes with all four entries. The second run
    // uses the same list but breaks at its first name, so the three names after it must not appear
    // in the report.
    source_.AddText("Table/TableList.txt", "Config\nNotATable\nConfig\nNotATable");
    source_.Add("Table/Config.bytes", ConfigFile({"A"}));
    source_.Add("Table/NotATable.bytes", {});
    LoadReport first = LoadingRoad::LoadFromContent(source_);
    ASSERT_TRUE(first.ok);
    // Kept so the check after the failed run can compare identity: an equal but newly built table
    // would not pass.
    const auto loaded = Tables::Config();

    // Adding a path again replaces its earlier bytes, so the second run reads the broken file.
    source_.Add("Table/Config.bytes", broken);
    const LoadReport report = LoadingRoad::LoadFromContent(source_);
    EXPECT_FALSE(report.ok);
    ASSERT_EQ(report.entries.size(), 1u);  // the road ends at the broken entry
    EXPECT_EQ(report.entries[0].status, Status::Failed);
    EXPECT_NE(report.error.find("table Config"), std::string::npos) << report.error;
    EXPECT_NE(report.error.find("end of data at byte"), std::string::npos) << report.error;
    // A file that fails to load must not displace the table that is already in place.
    EXPECT_EQ(Tables::Config(), loaded);
}

TEST_F(LoadingRoadTest, AMissingFileOrListStopsTheRoad) {
    LoadReport noList = LoadingRoad::Run(source_);
    EXPECT_FALSE(noList.ok);
    EXPECT_NE(noList.error.find("Table/TableList.txt"), std::string::npos);

    source_.AddText("Table/TableList.txt", "NotATable\nConfig\n");
    source_.Add("Table/NotATable.bytes", {});
    const LoadReport report = LoadingRoad::Run(source_);
    EXPECT_FALSE(report.ok);
    // The failing table gets an entry of its own, so the report holds NotATable and then Config.
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[1].status, Status::Failed);
    EXPECT_NE(report.error.find("Table/Config.bytes"), std::string::npos) << report.error;

    // A listed name that would climb out of the content root is refused by the source.
    source_.AddText("Table/TableList.txt", "../../etc/passwd");
    EXPECT_FALSE(LoadingRoad::Run(source_).ok);
}

TEST_F(LoadingRoadTest, TheBuiltInLanguageStepRunsFirst) {
    std::vector<std::string> order;
    // The source records each call in order. Its four zero bytes give a Language table without
    // rows, which the row check further down relies on. The lambda refers to the local vector, so
    // it must be replaced before the test body ends.
    LoadingRoad::SetBuiltInLanguage([&]() -> std::optional<std::vector<std::uint8_t>> {
        order.push_back("built-in");
        return std::vector<std::uint8_t>{0, 0, 0, 0};
    });
    source_.AddText("Table/TableList.txt", "Config");
    source_.Add("Table/Config.bytes", ConfigFile({"A"}));
    const LoadReport report = LoadingRoad::Run(source_);
    EXPECT_TRUE(report.ok);
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_TRUE(report.entries[0].builtIn);
    EXPECT_EQ(report.entries[0].name, "Language");
    // One run asks the source exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"built-in"}));

    // A list that names Language replaces the built-in copy (one row against none).
    if (const TableType* language = FindDeclaredTable("Language")) {
        source_.AddText("Table/TableList.txt", "Language\r\nConfig");
        // One empty JSON object becomes one row, which tells the listed file apart from the
        // built-in copy with its zero rows.
        source_.Add("Table/Language.bytes", language->fileFromJson(nlohmann::json::array({nlohmann::json::object()})));
        const LoadReport replaced = LoadingRoad::Run(source_);
        ASSERT_TRUE(replaced.ok) << replaced.error;
        // The built-in step keeps its own entry even though the list replaces its table: built-in
        // Language, listed Language, then Config.
        ASSERT_EQ(replaced.entries.size(), 3u);
        EXPECT_EQ(replaced.entries[0].rows, 0u);
        EXPECT_EQ(replaced.entries[1].name, "Language");
        EXPECT_EQ(replaced.entries[1].rows, 1u);
        EXPECT_EQ(order.size(), 2u);
    }

    // A source that ships no built-in copy adds no entry.
    LoadingRoad::SetBuiltInLanguage([]() -> std::optional<std::vector<std::uint8_t>> { return std::nullopt; });
    const LoadReport none = LoadingRoad::Run(source_);
    ASSERT_FALSE(none.entries.empty());
    // Which list is in place here depends on whether the block above ran, so only the first
    // entry's flag is checked, not the number of entries.
    EXPECT_FALSE(none.entries[0].builtIn);
}

}  // namespace

}  // namespace loading_road_test
