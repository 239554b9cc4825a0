/*
 * Runs the start-up preparation against an engine whose resources come from memory, then checks
 * the sleep time-out, the tween capacities, the text and the location transform. The tables, the
 * tween manager and AddressableUpdater hold process-wide state, so the fixture puts it back when a
 * test ends.
 */
#include "client/System/GameInitializer/GameInitializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Strings.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/Tween.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace {

class GameInitializerTest : public ::testing::Test {
protected:
    GameInitializerTest() {
        tasks::Scheduler::Main().BindMainThread();
        Tables::Clear();
        AddressableUpdater::ResetBundleBaseURL();
        AddressableUpdater::SetStore(nullptr);
        source_ = std::make_shared<content::MemorySource>();
        eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(source_));
    }
    ~GameInitializerTest() override {
        Tables::Clear();
        AddressableUpdater::SetStore(nullptr);
        // RuntimeInitialize installs this transform, which would otherwise stay for later tests.
        AddressableUpdater::SetLocationTransform(nullptr);
        AddressableUpdater::ResetBundleBaseURL();
        tween::Manager::Global().SetCapacity(tween::kDefaultTweenCapacity, tween::kDefaultSequenceCapacity);
    }
    void AddLanguage() {
        LanguageTableRow row;
        row.Key = "Title_Start";
        row.English = "Touch to start";
        const std::vector<LanguageTableRow> rows{row};
        // The name has to equal LanguageResource, since that is what RuntimeInitialize loads; the
        // bytes are a table file with one row.
        source_->Add("Language", rk::tables::WriteTableFile<LanguageTableRow>(rows));
    }
    engine::Engine eng;
    std::shared_ptr<content::MemorySource> source_;
};

TEST_F(GameInitializerTest, PreparesTheDeviceTweensTransformAndTextBeforeAnyDownload) {
    AddLanguage();
    // Without this check a device that starts at -1 would make the later one pass by itself.
    EXPECT_NE(eng.GetDevice().SleepTimeout(), -1);
    GameInitializer::RuntimeInitialize();
    EXPECT_EQ(eng.GetDevice().SleepTimeout(), -1);
    EXPECT_EQ(tween::Manager::Global().TweenCapacity(), 500);
    EXPECT_EQ(tween::Manager::Global().SequenceCapacity(), 312);
    EXPECT_EQ(Strings::Get("Title_Start"), "Touch to start");  // no table was downloaded

    // The transform reaches a store installed afterwards and reads the base at each resolution.
    content::RemoteStoreSettings settings;
    // This base does not appear in the expected results, because the transform supplies its own.
    settings.base = "/unused";
    const std::string savedLocal = BuildSettings::LocalRuntimePath;
    BuildSettings::LocalRuntimePath = "/data/rakmoor/runtime";
    // Clears any base set earlier, so that the local runtime path decides the first result.
    AddressableUpdater::ResetBundleBaseURL();
    auto store = std::make_shared<content::RemoteStore>(settings);
    AddressableUpdater::SetStore(store);
    content::BundleInfo bundle;
    bundle.location = "@/table.bundle";
    EXPECT_EQ(store->ResolveLocation(bundle), "/data/rakmoor/runtime/android/table.bundle");
    // The path is a static shared with other tests; the first result is already checked, and the
    // next one uses an explicit base.
    BuildSettings::LocalRuntimePath = savedLocal;
    AddressableUpdater::SetBundleBaseURL("https://cdn.test/bundle/1.2.0/3/android");
    EXPECT_EQ(store->ResolveLocation(bundle), "https://cdn.test/bundle/1.2.0/3/android/table.bundle");
}

TEST_F(GameInitializerTest, OnlyAnAtSignFollowedByASlashIsTheBase) {
    AddressableUpdater::SetBundleBaseURL("https://cdn.test/b");
    // Only the "@" is cut off and the slash stays, so "@/" gives the base plus "/".
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"@/table.bundle", "https://cdn.test/b/table.bundle"},
        {"@/", "https://cdn.test/b/"},
        {"@x/table.bundle", "@x/table.bundle"},
        {"@", "@"},
        {"", ""},
        {"dir/@/table.bundle", "dir/@/table.bundle"},
        {"/@/table.bundle", "/@/table.bundle"},
        {"https://other.test/a.bundle", "https://other.test/a.bundle"},
    };
    for (const auto& [id, expected] : rows) EXPECT_EQ(GameInitializer::TransformLocation(id), expected) << id;
}

TEST_F(GameInitializerTest, AMissingOrDamagedLanguageResourceIsAnError) {
    // No resource has been added yet, so the load gives no bytes and the missing-resource error is
    // raised.
    EXPECT_THROW(GameInitializer::RuntimeInitialize(), std::runtime_error);
    EXPECT_EQ(Tables::Language(), nullptr);
    source_->Add("Language", {0x01, 0x02, 0x03});
    eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(source_));
    // The wider type is expected because damaged bytes may raise the reader's own error before the
    // outcome is looked at.
    EXPECT_THROW(GameInitializer::RuntimeInitialize(), std::exception);
    EXPECT_EQ(Tables::Language(), nullptr);
}

}  // namespace
