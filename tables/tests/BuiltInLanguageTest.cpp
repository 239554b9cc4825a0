/*
 * Checks the step that fills the Language table from the program's own resources before the
 * downloaded content is read, and how a later table takes its place. The fixture keeps two
 * in-memory sources, one for the resources and one for the downloaded content. The installed
 * source and the Tables properties are global, so each test starts with cleared tables and ends
 * with the source uninstalled and the tables cleared again.
 */
#include "tables/BuiltInLanguage.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "tables/LoadingRoad.h"
#include "tables/TextTables.h"
#include "tables/Tables.h"

namespace built_in_language_test {
namespace {

using namespace rk::tables;
using Status = LoadEntry::Status;

std::vector<std::uint8_t> LanguageFile(const char* key, const char* english) {
    LanguageTableRow row;
    row.Key = key;
    row.English = english;
    return WriteTableFile<LanguageTableRow>(std::vector<LanguageTableRow>{row});
}

class BuiltInLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { Tables::Clear(); }
    void TearDown() override {
        UninstallBuiltInLanguage();
        Tables::Clear();
    }
    // Shared with the installed step: a file added here after InstallBuiltInLanguage is still
    // found by the next load.
    std::shared_ptr<content::MemorySource> resources_ = std::make_shared<content::MemorySource>();
    content::MemorySource content_;
};

TEST_F(BuiltInLanguageTest, BuiltInTextsFirstThenTheDownloadedTableReplacesThem) {
    resources_->Add("Language.bytes", LanguageFile("Title", "built-in"));
    InstallBuiltInLanguage(resources_);

    const auto entry = LoadingRoad::LoadBuiltInLanguage();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->status, Status::Loaded);
    EXPECT_TRUE(entry->builtIn);
    ASSERT_NE(Tables::Language(), nullptr);
    EXPECT_EQ((*Tables::Language())["Title"]->English, "built-in");

    content_.AddText("Table/TableList.txt", "Language\n");
    content_.Add("Table/Language.bytes", LanguageFile("Title", "downloaded"));
    // Run takes the built-in step again by itself, so the report has two entries although that
    // step was already called above: the built-in table, then the downloaded one.
    const LoadReport report = LoadingRoad::Run(content_);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_TRUE(report.entries[0].builtIn);
    EXPECT_FALSE(report.entries[1].builtIn);
    EXPECT_EQ((*Tables::Language())["Title"]->English, "downloaded");
}

TEST_F(BuiltInLanguageTest, MissingResourceSkipsTheStepAndBadBytesStopTheRoad) {
    InstallBuiltInLanguage(resources_);
    rk::LogCapture log;
    // The source is installed but still empty, which gives no entry at all rather than a failed
    // one.
    EXPECT_FALSE(LoadingRoad::LoadBuiltInLanguage().has_value());
    EXPECT_TRUE(log.Contains("no built-in Language table"));
    EXPECT_EQ(Tables::Language(), nullptr);

    auto broken = LanguageFile("Title", "built-in");
    // One byte short, the file is present but cannot be read, and that counts as Failed instead of
    // skipped.
    broken.pop_back();
    resources_->Add("Language.bytes", broken);
    content_.AddText("Table/TableList.txt", "Language\n");
    content_.Add("Table/Language.bytes", LanguageFile("Title", "downloaded"));
    const LoadReport report = LoadingRoad::Run(content_);
    EXPECT_FALSE(report.ok);
    // A single entry shows that the road ended at the built-in step: the intact downloaded table
    // was not loaded in its place.
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].status, Status::Failed);
    EXPECT_EQ(Tables::Language(), nullptr);

    // The copy compiled into the program.
    InstallBuiltInLanguage();
    // The property was null until here, so the table found below can come only from this load.
    const auto embedded = LoadingRoad::LoadBuiltInLanguage();
    ASSERT_TRUE(embedded.has_value());
    EXPECT_EQ(embedded->status, Status::Loaded);
    ASSERT_NE(Tables::Language(), nullptr);
    ASSERT_NE((*Tables::Language())["StartProcess_PrepareGame"], nullptr);
    EXPECT_FALSE((*Tables::Language())["Error_Popup_Title"]->Korean.empty());

    // Uninstalled: no step at all.
    UninstallBuiltInLanguage();
    EXPECT_FALSE(LoadingRoad::LoadBuiltInLanguage().has_value());
}

}  // namespace

}  // namespace built_in_language_test
