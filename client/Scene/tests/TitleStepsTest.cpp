#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/Scene/TitleSceneController.h"
#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Managers/VersionInfo.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/engine/Device.h"
#include "platform/http/Sha256.h"
#include "tests/support/FakeHttpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Item = VersionInfo::VersionItem;
using Outcome = VersionInfo::ApplyOutcome;

void WriteFile(const fs::path& p, std::string_view data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

content::BundleInfo Bundle(const std::string& name, const std::string& archive, std::string label,
                           std::vector<std::string> addresses) {
    return {name, "@/" + name + ".bundle", archive.size(), http::Sha256Hex(archive), {std::move(label)}, std::move(addresses)};
}

class TitleStepsTest : public clienttest::CoreFixture {
protected:
    TitleStepsTest() {
        static const bool registered = (RegisterPopup(), RegisterSound(), RegisterCDNUpdatePopup(), true);
        (void)registered;
        root_ = fs::temp_directory_path() / ("rk_title_" + std::to_string(std::random_device{}()));
        VersionInfo::Reset();
        AddressableUpdater::SetStore(nullptr);
        BuildSettings::ContentHost = server_.Url("");
        BuildSettings::BundleRoot = server_.Url("/bundle/");
        TitleSceneController::UserEntryFunnelSink = [this](std::string_view code) { funnels_.emplace_back(code); };
        TitleSceneController::UpdateStatsDescriptionSink = [this](std::int64_t bytes, std::int64_t size) {
            progress_.push_back(bytes);
            sizes_.push_back(size);
        };
        eng.GetDevice().SetAppVersion("1.2.0");
        eng.GetDevice().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~TitleStepsTest() override {
        AddressableUpdater::SetStore(nullptr);
        VersionInfo::Reset();
        TitleSceneController::UserEntryFunnelSink = nullptr;
        TitleSceneController::UpdateStatsDescriptionSink = nullptr;
        fs::remove_all(root_);
    }

    // Steps frames (with a short real pause for the HTTP threads) until the task is done.
    template <typename T>
    void Run(const tasks::Task<T>& task, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !task.IsReady(); ++i) {
            eng.Step(1.0 / 60);
            if (!task.IsReady()) std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(task.IsReady());
    }
    template <typename T>
    T Result(tasks::Task<T> task) {
        Run(task);
        return task.GetResult();
    }

    // The remote folder of content revision 1.2.0/3: two "CDN" bundles.
    void MakeRemote(const std::string& label = "CDN") {
        remote_ = root_ / "remote";
        tables_ = content::WriteArchive({{"Table/A.bytes", std::string(30000, 'a')}});
        maps_ = content::WriteArchive({{"Maps/M.json", std::string(20000, 'm')}});
        content::Catalogue c;
        c.bundles = {Bundle("table", tables_, label, {"Table/A.bytes"}), Bundle("maps", maps_, label, {"Maps/M.json"})};
        c.version = content::CatalogueVersion(c);
        WriteFile(remote_ / "catalog.json", content::WriteCatalogue(c));
        WriteFile(remote_ / "catalog.hash", c.version);
        WriteFile(remote_ / "table.bundle", tables_);
        WriteFile(remote_ / "maps.bundle", maps_);
        server_.ServeFolder("/bundle/1.2.0/3/android/", remote_);
        VersionInfo::Info android{"Android", std::vector<Item>{{"1.2.0", "live", "", "3"}}};
        ASSERT_EQ(VersionInfo::Apply(std::vector<VersionInfo::Info>{android}).outcome, Outcome::Applied);
        ASSERT_EQ(AddressableUpdater::BundleBaseURL(), server_.Url("/bundle/1.2.0/3/android"));
        NewStore();
    }
    void NewStore() {
        content::RemoteStoreSettings s;
        s.base = AddressableUpdater::BundleBaseURL();
        s.cacheDir = root_ / "cache";
        AddressableUpdater::SetStore(std::make_shared<content::RemoteStore>(s));
    }
    std::size_t CachedBundles() const {
        std::size_t n = 0;
        if (fs::exists(root_ / "cache"))
            for (const auto& e : fs::directory_iterator(root_ / "cache"))
                if (e.path().extension() == ".bundle") ++n;
        return n;
    }
    template <typename T>
    T* OpenPopup() const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* p = dynamic_cast<T*>(entry.Popup.Get())) return p;
        return nullptr;
    }
    std::int64_t Total() const { return static_cast<std::int64_t>(tables_.size() + maps_.size()); }

    rk::testing::FakeHttpServer server_;
    fs::path root_, remote_;
    std::string tables_, maps_;
    std::vector<std::string> funnels_;
    std::vector<std::int64_t> progress_, sizes_;
};

TEST_F(TitleStepsTest, ApplyChoosesTheFirstAndroidEntryAndItsItem) {
    const Item a{"1.2.0", "sA", "https://a/dns", "3"}, b{"1.0.0", "sB", "https://b/dns", "7"};
    using Infos = std::optional<std::vector<VersionInfo::Info>>;
    struct Row {
        const char* name;
        Infos infos;
        std::string appVersion;
        Outcome outcome;
        Item current;
        std::string base;  // empty: the local default
    };
    const std::string root = BuildSettings::BundleRoot;
    const std::vector<Row> rows = {
        {"matching version, Minor 3", Infos{{{"Android", std::vector<Item>{b, a}}}}, "1.2.0", Outcome::Applied, a,
         root + "1.2.0/3/android"},
        {"unknown version takes the first item", Infos{{{"Android", std::vector<Item>{b, a}}}}, "9.9.9", Outcome::Applied,
         b, root + "9.9.9/7/android"},
        {"two Android entries: the first", Infos{{{"iOS", std::vector<Item>{a}}, {"Android", std::vector<Item>{b}},
                                                  {"Android", std::vector<Item>{a}}}},
         "1.2.0", Outcome::Applied, b, root + "1.2.0/7/android"},
        {"no Android entry changes nothing", Infos{{{"android", std::vector<Item>{a}}, {"iOS", std::vector<Item>{a}}}},
         "1.2.0", Outcome::NoEntry, Item{}, ""},
        {"no Infos is a failure", Infos{}, "1.2.0", Outcome::Failed, Item{}, ""},
        {"empty Versions is a failure", Infos{{{"Android", std::vector<Item>{}}}}, "1.2.0", Outcome::Failed, Item{}, ""},
        {"missing Versions is a failure", Infos{{{"Android", std::nullopt}}}, "1.2.0", Outcome::Failed, Item{}, ""},
    };
    const std::string local = BuildSettings::LocalRuntimePath + "/android";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VersionInfo::Reset();
        EXPECT_EQ(AddressableUpdater::BundleBaseURL(), local);
        const auto result = VersionInfo::Apply(row.infos, row.appVersion);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.error.empty(), row.outcome != Outcome::Failed);
        EXPECT_EQ(VersionInfo::Current, row.current);
        EXPECT_EQ(AddressableUpdater::BundleBaseURL(), row.base.empty() ? local : row.base);
    }
    EXPECT_EQ(Item{}.Minor, std::optional<std::string>("0"));
}

TEST_F(TitleStepsTest, VersionDocumentFetchesAndFailures) {
    const std::string good =
        R"({"Infos":[{"OS":"Android","Versions":[{"Version":"1.2.0","PelkServerId":"live","Server":"https://s/dns","Minor":"3","Extra":1}]}],"Other":true})";
    struct Row {
        const char* name;
        std::function<void()> setup;
        bool value;
    };
    const std::string path = std::string(TitleSceneController::VersionInfoPath);
    const std::vector<Row> rows = {
        {"a good document", [&] { server_.Serve(path, good); }, true},
        {"404", [&] { server_.Serve(path, good), server_.SetStatus(path, 404); }, false},
        {"cut body", [&] { server_.Serve(path, good), server_.CutBodyAfter(path, 20); }, false},
        {"not JSON", [&] { server_.Serve(path, "{\"Infos\": ["); }, false},
        {"a member of the wrong type", [&] { server_.Serve(path, R"({"Infos":[{"OS":5}]})"); }, false},
        {"no Infos parses (Apply refuses it)", [&] { server_.Serve(path, "{}"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.Remove(path);
        server_.SetStatus(path, 0);
        row.setup();
        rk::LogCapture log;
        const auto doc = Result(TitleSceneController::GetVersionInfo());
        EXPECT_EQ(doc.has_value(), row.value);
        EXPECT_EQ(log.Contains("GetVersionInfo: Exception raised (message="), !row.value);
        if (row.value && doc->Infos) {
            ASSERT_EQ(doc->Infos->size(), 1u);
            EXPECT_EQ((*doc->Infos)[0].Versions->at(0), (Item{"1.2.0", "live", "https://s/dns", "3"}));
        }
        if (std::string(row.name) == "no Infos parses (Apply refuses it)") {
            EXPECT_FALSE(doc->Infos.has_value());
            EXPECT_EQ(VersionInfo::Apply(doc->Infos).outcome, Outcome::Failed);
        }
    }
}

TEST_F(TitleStepsTest, ServerAddressIsPublicDnsOrNone) {
    struct Row {
        const char* name;
        std::string body;
        int status;
        std::optional<std::string> dns;
    };
    const std::vector<Row> rows = {
        {"any Result is accepted", R"({"Result":"Fail","Public_dns":"game.host:7001"})", 0, "game.host:7001"},
        {"Result of another type", R"({"Result":42,"Public_dns":"10.0.0.2:7001"})", 0, "10.0.0.2:7001"},
        {"missing", R"({"Result":"Success"})", 0, std::nullopt},
        {"null", R"({"Public_dns":null})", 0, std::nullopt},
        {"empty", R"({"Public_dns":""})", 0, std::nullopt},
        {"not a string", R"({"Public_dns":7001})", 0, std::nullopt},
        {"404", R"({"Public_dns":"h:1"})", 404, std::nullopt},
        {"not JSON", "Public_dns=h:1", 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.Serve("/dns.json", row.body);
        server_.SetStatus("/dns.json", row.status);
        VersionInfo::Current.Server = server_.Url("/dns.json");
        EXPECT_EQ(Result(TitleSceneController::GetServerURL()), row.dns);
    }
    // No version item applied: no URL, no request.
    VersionInfo::Reset();
    rk::LogCapture log;
    EXPECT_EQ(Result(TitleSceneController::GetServerURL()), std::nullopt);
    EXPECT_TRUE(log.Contains("GetServerURL: Exception raised (message="));
}

TEST_F(TitleStepsTest, OnTheLocalNetworkNoPromptFunnelsAroundTheDownloadThenNothingLeft) {
    MakeRemote();
    server_.SetSlowBody("/bundle/1.2.0/3/android/table.bundle", 4000, 3ms);
    ASSERT_TRUE(Result(TitleSceneController::UpdateProcess()));
    EXPECT_EQ(OpenPopup<CDNUpdatePopup>(), nullptr);
    EXPECT_EQ(funnels_, (std::vector<std::string>{"700", "800"}));
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    EXPECT_LE(progress_.back(), Total());
    EXPECT_TRUE(std::any_of(progress_.begin(), progress_.end(), [&](auto b) { return b > 0 && b < Total(); }));
    EXPECT_TRUE(std::all_of(sizes_.begin(), sizes_.end(), [&](auto s) { return s == Total(); }));
    EXPECT_EQ(CachedBundles(), 2u);

    // Nothing to download: no funnel, no status line. A failed catalogue check counts as nothing
    // new either; the cached catalogue stays in use.
    funnels_.clear();
    progress_.clear();
    EXPECT_TRUE(Result(TitleSceneController::UpdateProcess()));
    server_.SetStatus("/bundle/1.2.0/3/android/catalog.hash", 500);
    NewStore();
    EXPECT_TRUE(Result(TitleSceneController::UpdateProcess()));
    EXPECT_TRUE(funnels_.empty());
    EXPECT_TRUE(progress_.empty());
}

TEST_F(TitleStepsTest, OffTheLocalNetworkThePromptShowsTheSizeAndTheIndicatorFollowsTheNetwork) {
    MakeRemote();
    eng.GetDevice().SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    auto step = TitleSceneController::UpdateProcess();
    CDNUpdatePopup* popup = nullptr;
    for (int i = 0; i < 2000 && !(popup = OpenPopup<CDNUpdatePopup>()); ++i) {
        eng.Step(1.0 / 60);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PatchSizeText->GetText(), Strings::SizeFromBytes(Total()));
    Frames(2);
    EXPECT_FALSE(popup->ConnectWifi->ActiveSelf());
    EXPECT_TRUE(popup->NotConnectWifi->ActiveSelf());
    EXPECT_TRUE(funnels_.empty());  // nothing is sent while the prompt is up

    eng.GetDevice().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    eng.Step(0.1);
    eng.Step(0.001);
    EXPECT_TRUE(popup->ConnectWifi->ActiveSelf());
    EXPECT_FALSE(popup->NotConnectWifi->ActiveSelf());

    popup->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(OpenPopup<CDNUpdatePopup>(), nullptr);
    Run(step);
    EXPECT_TRUE(step.GetResult());
    EXPECT_EQ(funnels_, (std::vector<std::string>{"700", "800"}));
}

TEST_F(TitleStepsTest, AFailedDownloadClearsTheCacheAndShowsTheUpdateStepCode) {
    struct Row {
        const char* name;
        std::function<void(rk::testing::FakeHttpServer&)> fault;
    };
    const std::vector<Row> rows = {
        {"failed status", [](auto& s) { s.SetStatus("/bundle/1.2.0/3/android/maps.bundle", 404); }},
        {"cut body", [](auto& s) { s.CutBodyAfter("/bundle/1.2.0/3/android/maps.bundle", 1000); }},
    };
    MakeRemote();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root_ / "cache");
        NewStore();
        funnels_.clear();
        server_.SetStatus("/bundle/1.2.0/3/android/maps.bundle", 0);
        row.fault(server_);
        rk::LogCapture log;
        EXPECT_FALSE(Result(TitleSceneController::UpdateProcess()));
        EXPECT_TRUE(log.Contains("download of label \"CDN\" failed"));
        EXPECT_EQ(funnels_, std::vector<std::string>{"700"});
        EXPECT_EQ(CachedBundles(), 0u);  // the table bundle that did arrive is gone too
        CommonPopup* popup = OpenPopup<CommonPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->TitleText->GetText(), Strings::Get("Error_Popup_Title"));
        EXPECT_EQ(popup->CaptionText->GetText(), Strings::Get("Error_ServerConnectFail_2") + " (UP)");
        EXPECT_FALSE(popup->CloseButton->GetGameObject().ActiveSelf());
        if (&row == &rows.front()) {  // the quit request stays for the engine's life
            EXPECT_FALSE(eng.QuitRequested());
            popup->OneConfirmButton->onClick.Invoke();
            EXPECT_TRUE(eng.QuitRequested());
        } else {
            popup->Close();
        }
    }
}

TEST_F(TitleStepsTest, ASizeQueryErrorGoesToTheCaller) {
    MakeRemote("Other");  // the catalogue has no "CDN" bundle
    auto step = TitleSceneController::UpdateProcess();
    Run(step);
    EXPECT_TRUE(step.IsFaulted());
    EXPECT_THROW(step.GetResult(), std::runtime_error);
    EXPECT_TRUE(funnels_.empty());
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

}  // namespace
