/*
 * Checks that a key-value settings store keeps its values across reopening, a killed process and a
 * damaged file, and that a device object reports the state it was given. The settings tests write
 * through one StoredSettings and read through another on the same file, so the values must have
 * passed through the disk. When Open finds damage it returns false, yet leaves an empty, working
 * store and moves the old file aside. The device test needs no files and replaces the clock to get
 * exact times.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run at the same time out of each
        // other's directories.
        dir = fs::temp_directory_path() / ("rk_settings_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run could otherwise bring old
        // values into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = StoredSettings::ProfilePath(dir, "device");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    fs::path dir, file;
};

TEST_F(SettingsTest, ValuesSurviveAReopen) {
    {
        StoredSettings s(file);
        EXPECT_TRUE(s.IsPersistent());
        // A missing key yields the caller's default and, as the count elsewhere shows, is not an
        // error.
        EXPECT_EQ(s.GetInt("missing", 7), 7);
        EXPECT_EQ(s.GetString("missing", "d"), "d");
        s.SetInt("R:42:IsDoneTutorial", 1);
        s.SetString("RecentServerHost", "dev-1");
        s.SetString("Pilot", ",101,102");
        s.SetInt("temp", 3);
        s.DeleteKey("temp");
        s.SetInt("Pilot2", -5);
        // Overwrites the negative value with the largest 32-bit int, so the reopened file must
        // hold the later write at full range.
        s.SetInt("Pilot2", 2147483647);
    }
    StoredSettings s(file);
    EXPECT_TRUE(s.LastError().empty());
    EXPECT_EQ(s.GetInt("R:42:IsDoneTutorial"), 1);
    EXPECT_EQ(s.GetString("RecentServerHost"), "dev-1");
    EXPECT_EQ(s.GetString("Pilot"), ",101,102");
    EXPECT_EQ(s.GetInt("Pilot2"), 2147483647);
    EXPECT_FALSE(s.HasKey("temp"));
    // One value per key: the other kind reads as its default.
    EXPECT_EQ(s.GetInt("RecentServerHost", -1), -1);
    EXPECT_EQ(s.GetString("Pilot2", "x"), "x");
    s.DeleteAll();
    EXPECT_EQ(s.Count(), 0u);
    // Opened while s is still open: DeleteAll must have reached the file already, not wait for the
    // destructor.
    StoredSettings again(file);
    EXPECT_EQ(again.Count(), 0u);
}

// A batch of ints is one transaction: every entry is in the reopened file, a later entry of a
// key wins, and a batch over a string key replaces it; without a file the batch stays in memory.
TEST_F(SettingsTest, ABatchOfIntsSurvivesAReopen) {
    // Four entries but three keys: R:42:Event1 goes from 1 to 2, and name replaces the string
    // stored before, so the reopened count is 3.
    const std::vector<std::pair<std::string, std::int32_t>> batch{{"R:42:Event1", 1}, {"R:42:Event2", 2}, {"R:42:Event1", 2}, {"name", 5}};
    {
        StoredSettings s(file);
        s.SetString("name", "text");
        s.SetInts(batch);
        // An empty batch is accepted and changes nothing.
        s.SetInts({});
    }
    StoredSettings s(file);
    EXPECT_TRUE(s.LastError().empty());
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_EQ(s.GetInt("R:42:Event1"), 2);
    EXPECT_EQ(s.GetInt("R:42:Event2"), 2);
    EXPECT_EQ(s.GetInt("name"), 5);
    StoredSettings memory;
    memory.SetInts(batch);
    EXPECT_EQ(memory.GetInt("R:42:Event1"), 2);
}

// The child writes, saves and dies at once: by _exit (no destructors, no close) and by SIGKILL
// right after Save returns. Every key it had set is in the file the parent reopens.
TEST_F(SettingsTest, AKilledProcessLosesNothingItHadSet) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGKILL" : "_exit");
        // Both rounds use the same file name, so without a reset the second could pass on values
        // the first had written.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child opens its own store after the fork, because an SQLite connection must not be
        // carried across one. Both ways out end the process here, so it never goes on to run the
        // parent's checks.
        if (child == 0) {
            StoredSettings s(file);
            for (int i = 0; i < 50; ++i) s.SetInt("key" + std::to_string(i), i * 7);
            s.SetInt("written", 99);
            s.SetString("name", "before the crash");
            s.DeleteKey("key3");
            s.Save();
            if (bySignal) ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (bySignal) {
            // WTERMSIG has a meaning only when WIFSIGNALED is true, so this check has to stop the
            // test first.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        }
        StoredSettings s(file);
        EXPECT_TRUE(s.LastError().empty()) << s.LastError();
        EXPECT_EQ(s.GetInt("written"), 99);
        EXPECT_EQ(s.GetString("name"), "before the crash");
        EXPECT_FALSE(s.HasKey("key3"));
        for (int i = 0; i < 50; ++i) {
            if (i != 3) {
                EXPECT_EQ(s.GetInt("key" + std::to_string(i), -1), i * 7) << i;
            }
        }
        // Fifty numbered keys, less key3, plus written and name make 51.
        EXPECT_EQ(s.Count(), 51u);
    }
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a settings store, just some bytes that got here";
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    rk::LogCapture capture;
    StoredSettings s;
    // False reports the damage, not an unusable store: the checks below expect it to be persistent
    // and empty.
    EXPECT_FALSE(s.Open(file));
    EXPECT_FALSE(s.LastError().empty());
    EXPECT_TRUE(capture.Contains("damaged"));
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.Count(), 0u);
    auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    // The store reports where it put the old file, so a caller need not search the directory.
    EXPECT_EQ(s.DamagedCopy(), damaged[0]);
    std::ifstream in(damaged[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, garbage);  // never deleted, byte for byte
    // The fresh store works and persists.
    s.SetInt("after", 1);
    StoredSettings reopened(file);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_TRUE(reopened.LastError().empty());
}

TEST_F(SettingsTest, CorruptPagesInARealStoreAreDetected) {
    {
        StoredSettings s(file);
        s.SetInt("first", 1);
    }
    {
        // Grow the store past a few pages in one transaction (a write per key would sync 200 times).
        sqlite3* db = nullptr;
        // Rows are inserted through SQLite directly, so this SQL depends on the table and column
        // names the store uses.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        std::string sql = "BEGIN;";
        for (int i = 0; i < 200; ++i)
            sql += "INSERT INTO settings(key, kind, text_value) VALUES('key" + std::to_string(i) + "', 1, '" +
                   std::string(100, 'v') + "');";
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        StoredSettings check(file);
        // The 200 inserted rows and the key first make 201, which proves the store reads them
        // before the file is damaged.
        ASSERT_EQ(check.Count(), 201u);
    }
    {
        // Scribble over the second page (the table's pages), keeping the header intact.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // With 4096-byte pages the second page covers bytes 4096 to 8191. The junk fills 4106 to
        // 7105, so it stays inside that page.
        f.seekp(4096 + 10);
        const std::string junk(3000, '\xAB');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    rk::LogCapture capture;
    StoredSettings s;
    // The header still marks a valid database, so the damage is found only if the pages behind it
    // are examined.
    EXPECT_FALSE(s.Open(file));
    EXPECT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(s.Count(), 0u);
}

// A default-constructed store works as usual but has no file behind it.
TEST_F(SettingsTest, InMemoryStoreWhenNoFileIsOpen) {
    StoredSettings s;
    EXPECT_FALSE(s.IsPersistent());
    s.SetInt("a", 1);
    EXPECT_EQ(s.GetInt("a"), 1);
}

TEST(DeviceTest, ReplaceableState) {
    engine::Device d;
    // A fixed clock makes the two readings below differ by exactly the nine-hour offset, with no
    // time passing between them.
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    d.SetUtcSource([fixed] { return fixed; });
    d.SetLocalOffset(std::chrono::hours(9));
    EXPECT_EQ(d.UtcNow(), fixed);
    EXPECT_EQ(d.LocalNow() - d.UtcNow(), std::chrono::hours(9));
    d.SetLanguage(engine::SystemLanguage::Thai);
    // Pins the numeric value, so reordering the enum would fail here.
    EXPECT_EQ(static_cast<int>(d.Language()), 36);
    EXPECT_STREQ(engine::SystemLanguageName(engine::SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(static_cast<int>(engine::SystemLanguage::ChineseSimplified), 40);
    d.SetScreen(1080, 2400, 420);
    // The safe area covers the full screen when only the screen size has been set.
    EXPECT_EQ(d.SafeArea(), (engine::Rect{0, 0, 1080, 2400}));
    d.Vibrate();
    d.SetHasVibrator(false);
    d.Vibrate();
    // The second call came after the vibrator was switched off, so it is not counted.
    EXPECT_EQ(d.VibrationCount(), 1);
    d.SetClipboard("copied");
    EXPECT_EQ(d.Clipboard(), "copied");
    d.OpenURL("https://example.invalid/terms");
    EXPECT_EQ(d.OpenedUrls().size(), 1u);
    d.SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(static_cast<int>(d.Reachability()), 1);
    d.SetUtcSource(nullptr);  // back to the system clock
    // Holds as long as the machine's clock is later than the fixed instant.
    EXPECT_GT(d.UtcNow(), fixed);
}

}  // namespace
