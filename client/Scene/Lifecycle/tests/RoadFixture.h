/*
 * Gives each test a known starting state for the whole client and the means to drive it frame by
 * frame. The constructor clears the process-wide state, fills an in-memory content source, puts a
 * scripted kit and a local fake server in place and points the title scene at them; the destructor
 * takes these hooks out again. A test then usually picks a server script, loads a scene and steps
 * the engine until a condition holds. Waiting is bounded by a number of frames, so a road that
 * gets stuck ends in a failed check and not in a hang.
 */
#pragma once
// The start-up road on one machine for tests: a fresh engine, the road's scenes, the publisher
// kit scripted, the game server scripted (tests/support/scripts), the tables and the built-in
// texts from memory. Frames run with a little real time each, so the sockets make progress.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Scene/SceneBridge.h"
#include "client/Scene/TitleSceneController.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/AddressableUpdater.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/VersionInfo.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/pelk/ScriptedKit.h"
#include "platform/tasks/Scheduler.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Protocol.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"
#include "tests/support/ScriptedGameServer.h"

namespace roadtest {

// Writes the texts in the binary table format, so they pass through the same loading as any other
// table. Tests compare popups and labels with these exact English strings, so changing one here
// means changing the tests that quote it.
inline std::vector<std::uint8_t> LanguageFile() {
    std::vector<LanguageTableRow> rows;
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Error_Popup_Title", "Error"},
             {"Error_ServerConnectFail_2", "Cannot reach the server."},
             {"Error_NetworkCommonError", "Network error {0}"},
             {"Error_NicknameCreateFail", "The name was not accepted."},
             {"Error_GameJoinFail", "The match could not be joined."},
             {"Default_NickName_Prisoner", "Prisoner{0}"},
             {"EnterNickname_UI_SpeechBubble2", "Welcome, {0}!"},
             {"Toast_NameWordError", "That name is not allowed."},
             {"EnterNickname_NoServer", "No server: no name."},
             {"System_Match_NoServer", "No server: no match."}}) {
        LanguageTableRow row;
        row.Key = key;
        row.English = text;
        rows.push_back(row);
    }
    return rk::tables::WriteTableFile<LanguageTableRow>(rows);
}

class RoadFixture : public ::testing::Test {
public:
    RoadFixture() {
        // The catalogue, serializer and scene registrations are process-wide, while a fixture is
        // built for every test. The static initializer runs them once, for the first fixture, and
        // later ones skip it.
        static const bool registered = [] {
            C2G::LinkCatalogue();
            rk::proto::MessagePackInitializer::Initialize();
            RegisterClientPrefabsAndScenes();
            return true;
        }();
        (void)registered;
        // The scheduler, tables, settings and version data outlive a single test, so they are
        // reset before anything new is installed; otherwise a test could depend on which one ran
        // before it.
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        SuperObject::PreventCreateBehaviours = false;
        Tables::Clear();
        GameSettings::Unload();
        VersionInfo::Reset();
        AddressableUpdater::SetStore(nullptr);
        content_ = std::make_shared<content::MemorySource>();
        content_->Add("Language", LanguageFile());
        // The same bytes are offered under a plain name and under the Table path, and the table
        // list names this one table, so both ways of asking for it end at the same texts.
        content_->Add("Table/Language.bytes", LanguageFile());
        content_->AddText("Table/TableList.txt", "Language\r\n\r\n");
        eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(content_));
        eng.GetDevice().SetAppVersion("1.0.0");
        (void)Tables::Load_Seperate(std::span<const std::uint8_t>(LanguageFile()), "Language");
        // Tests keep access to the kit through kit_, and the client shares the same object. Player
        // id 4242 is repeated by tests that set up preferences for this player.
        kit_ = std::make_shared<pelk::ScriptedKit>();
        kit_->player.playerId = 4242;
        kit_->player.token = "kit-token";
        kit_->player.deviceId = "device-1";
        PelkManager::UseKit(kit_);
        InstallStartupProviders();
        // The server member is constructed before this body runs, so its port is already known and
        // each test reaches its own server.
        TitleSceneController::FixedServerURL = "127.0.0.1:" + std::to_string(server_.Port());
        TitleSceneController::Local =
            TitleSceneController::LocalContent{LocalDocument(), std::shared_ptr<content::IContentSource>(content_)};
        TitleSceneController::InstallContentStore = nullptr;
        (void)SuperObject::Instance();
    }
    // Runs before the members are destroyed, so the static hooks that point to the content, the
    // kit and the server are dropped while those objects still exist. Forgetting one here would
    // leave it set for the next test.
    ~RoadFixture() override {
        TitleSceneController::FixedServerURL.reset();
        TitleSceneController::Local.reset();
        PelkManager::UseKit(nullptr);
        AddressableUpdater::SetStore(nullptr);
        VersionInfo::Reset();
        SuperObject::PreventCreateBehaviours = false;
        tasks::Scheduler::Main().Reset();
        Tables::Clear();
    }

    static VersionInfo::Json LocalDocument() {
        VersionInfo::VersionItem item;
        // Matches the app version given to the device in the constructor, so the document has an
        // entry for the running client. Change both together.
        item.Version = "1.0.0";
        item.PelkServerId = "local";
        VersionInfo::Info android;
        android.OS = "Android";
        android.Versions = std::vector<VersionInfo::VersionItem>{item};
        VersionInfo::Json doc;
        doc.Infos = std::vector<VersionInfo::Info>{android};
        return doc;
    }

    // Takes the script's name without its extension. Tests call it before loading the first scene,
    // so the replies are ready when the client connects.
    void UseScript(const std::string& name) {
        rk::testing::InstallScript(server_, rk::testing::GameScript::Load(rk::testing::SampleScriptsDir() / (name + ".json")));
    }

    std::string ActiveScene() { return eng.Scenes().GetActiveScene().Name(); }

    // Steps frames (1/60 s of game time and about 1 ms of real time each) until the condition
    // holds; false when `frames` run out first.
    bool RunUntil(const std::function<bool()>& condition, int frames = 3000) {
        // The condition is checked before each step and once more after the last, so it may run
        // one time more than the number of frames. The default of 3000 frames is 50 s of game time
        // but only a few seconds of real time.
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            eng.Step(1.0 / 60);
            // Socket traffic needs real time. Without this pause the frames could run out long
            // before a reply has arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    bool RunUntilScene(const std::string& scene, int frames = 3000) {
        return RunUntil([&] { return ActiveScene() == scene; }, frames);
    }

    // The common popups open, as "title / caption".
    std::vector<std::string> CommonPopups() {
        std::vector<std::string> out;
        // No manager means no popups, so the answer is an empty list. Popups of other kinds are
        // passed over, and a popup without a title or caption contributes an empty string for it.
        if (!PopupManager::Exists()) return out;
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* popup = dynamic_cast<CommonPopup*>(entry.Popup.Get()))
                out.push_back((popup->TitleText ? popup->TitleText->GetText() : std::string()) + " / " +
                              (popup->CaptionText ? popup->CaptionText->GetText() : std::string()));
        return out;
    }
    CommonPopup* TopCommonPopup() {
        if (!PopupManager::Exists()) return nullptr;
        // Each match replaces the one before, so the last common popup in the list wins; the
        // result is null when there is none.
        CommonPopup* top = nullptr;
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* popup = dynamic_cast<CommonPopup*>(entry.Popup.Get())) top = popup;
        return top;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Engine eng;
    rk::testing::FakeGameServer server_;
    std::shared_ptr<content::MemorySource> content_;
    std::shared_ptr<pelk::ScriptedKit> kit_;
};

}  // namespace roadtest
