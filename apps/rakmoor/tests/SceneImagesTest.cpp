// The scenes a player sees, on the built sample content and headless: the start-up road's
// scenes, the result scene and the HUD of a running offline match. Every shown image (active,
// enabled, not see-through) has a picture; an image without one would draw as a flat square.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "apps/rakmoor/ClientSetup.h"
#include "client/Game/UI/CommonMessage.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/window/tests/WindowTestKit.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/pelk/LocalKit.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Protocol.h"

namespace {

namespace fs = std::filesystem;

// "Canvas/Panel/Image" of every shown image without a picture (each path once).
std::set<std::string> ImagesWithoutPicture(engine::Engine& eng) {
    std::set<std::string> found;
    for (engine::Image* image : eng.FindObjectsOfType<engine::Image>()) {
        if (!image->IsActiveAndEnabled() || image->EffectiveAlpha() <= 0.01f || image->GetSprite()) continue;
        if (const engine::RectTransform* rt = image->GetRectTransform(); rt && (rt->GetRect().width <= 0 || rt->GetRect().height <= 0)) continue;
        std::string path = image->GetGameObject().Name();
        for (const engine::GameObject* p = image->GetGameObject().Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
        found.insert(path);
    }
    return found;
}

std::string Joined(const std::set<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += "\n  " + e;
    return s;
}

class SceneImages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        C2G::LinkCatalogue();
        rk::proto::MessagePackInitializer::Initialize();
    }
    SceneImages() {
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        tween::InstallDriver(eng);
        data = fs::temp_directory_path() / ("rakmoor-scene-images-" + std::to_string(::getpid()));
        fs::create_directories(data);
        eng.Settings().Open(engine::StoredSettings::ProfilePath(data.string(), "device"));
        // The title scene asks the content host for its version document: nothing answers here.
        BuildSettings::ContentHost = "http://127.0.0.1:9";
        rk::app::InstallClientContent(eng, RK_BUILT_CONTENT_DIR);
        rk::app::RegisterClientScenes();
        InstallStartupProviders();
        PelkManager::UseKit(std::make_shared<pelk::LocalKit>(pelk::LocalKitSettings{data / "pelk", {}}));
        (void)SuperObject::Instance();
        rk::app::PrepareMatchScenes(RK_BUILT_CONTENT_DIR);
    }
    ~SceneImages() override {
        tasks::Scheduler::Main().Reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(1.0 / 60);
    }
    engine::Engine eng;
    fs::path data;
};

TEST_F(SceneImages, TheRoadsScenesShowOnlyPictures) {
    for (const char* scene : {"CI", "Title", "Intro", "SetName", "Rejoin", "Restart"}) {
        SCOPED_TRACE(scene);
        eng.Scenes().LoadScene(scene);
        Frames(3);
        EXPECT_EQ(Joined(ImagesWithoutPicture(eng)), "");
    }
}

// The road's scenes in the client's 960 x 540 window: every shown text and button lies inside
// the window (RK_GALLERY_DIR=<folder> writes the pictures there, to look at).
TEST_F(SceneImages, TheRoadsScenesFitTheWindow) {
    RK_NEED_DISPLAY();
    constexpr int W = 960, H = 540;
    engine::window::WindowOptions options;
    options.width = W;
    options.height = H;
    options.hidden = true;
    options.software = true;
    options.audio = false;
    options.contentDir = RK_BUILT_CONTENT_DIR;
    std::string error;
    auto backend = engine::window::WindowBackend::Open(eng, options, &error);
    ASSERT_TRUE(backend) << error;
    eng.SetBackend(backend.get());
    for (const char* scene : {"Title", "Intro", "SetName"}) {
        SCOPED_TRACE(scene);
        eng.Scenes().LoadScene(scene);
        // Two seconds: the name form opens after 1.5 s.
        for (int i = 0; i < 120; ++i) {
            // The title's road ends on its error popup (no content host): the scene is what is looked at.
            if (i == 118)
                if (PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr) popups->CloseAll();
            backend->PollEvents(eng);
            eng.Step(1.0 / 60);
            backend->BeginFrame(eng);
            backend->Draw(eng);
        }
        if (const char* dir = std::getenv("RK_GALLERY_DIR")) {
            int w = 0, h = 0;
            const auto px = backend->ReadPixels(w, h);
            engine::window::testing::SavePng(px, w, h, fs::path(dir) / (std::string(scene) + ".png"));
        }
        int checked = 0;
        auto inside = [&](const engine::Component& c, const std::string& what) {
            const engine::RectTransform* rt = c.GetGameObject().GetRectTransform();
            if (!rt) return;
            ++checked;
            for (const auto& corner : rt->GetWorldCorners())
                EXPECT_TRUE(corner.x >= -1 && corner.x <= W + 1 && corner.y >= -1 && corner.y <= H + 1)
                    << what << " '" << c.GetGameObject().Name() << "' reaches " << corner.x << ", " << corner.y;
        };
        for (engine::Text* text : eng.FindObjectsOfType<engine::Text>())
            if (text->IsActiveAndEnabled() && !text->GetText().empty()) inside(*text, "text");
        for (engine::Button* button : eng.FindObjectsOfType<engine::Button>())
            if (button->IsActiveAndEnabled()) inside(*button, "button");
        EXPECT_GT(checked, 0);
    }
    eng.SetBackend(nullptr);
}

TEST_F(SceneImages, TheResultSceneShowsOnlyPictures) {
    SessionData::Instance()->Basic->UID = 9001;
    MatchManager* match = MatchManager::Instance();
    match->RuleSetID = 1;
    PlayerGameInfo me;
    me.playerUID = 9001;
    me.pilotMasterID = 101;
    me.name = "Preview";
    match->PlayerInfo = me;
    C2G::EndGamePlayerSig result;
    result.rank = 1;
    match->LatestPlayerResult = result;
    eng.Scenes().LoadScene("Result");
    Frames(240);
    EXPECT_EQ(Joined(ImagesWithoutPicture(eng)), "");
}

TEST_F(SceneImages, TheMatchHudShowsOnlyPictures) {
    eng.Scenes().LoadScene(rk::app::StartOfflineMatch(1, "Battleground", 5));
    Frames(600);
    EXPECT_EQ(Joined(ImagesWithoutPicture(eng)), "");
}

// The offline start preloads as an online match's loading does, before the match's first tick:
// the train and its containers, the overhead displays and the players' pieces wait idle in
// their in-match pools, and nothing of them is out.
TEST_F(SceneImages, TheOfflineStartFillsTheMatchPoolsBeforeTheFirstTick) {
    eng.Scenes().LoadScene(rk::app::StartOfflineMatch(1, "Battleground", 17));
    for (lockstepview::DefaultRunner* runner : lockstepview::DefaultRunner::All())
        EXPECT_EQ(runner->Session(), nullptr) << "the match started before its preload was checked";
    struct Wanted {
        const char* path;
        std::size_t idle;
    };
    for (const Wanted& wanted : {Wanted{"Prefabs/Trains/Train_01.prefab", 1}, Wanted{"Prefabs/Trains/TrainContainerVehicle_01.prefab", 3},
                                 Wanted{"Prefabs/Game/OverHeadUI", 128}, Wanted{"Prefabs/Game/PingBubble", 18},
                                 Wanted{"Prefabs/AirDrop/AirDrop.prefab", 3}}) {
        SCOPED_TRACE(wanted.path);
        auto pool = InstancePool::GetPool(wanted.path, InstancePool::Category::Ingame);
        ASSERT_NE(pool, nullptr);
        EXPECT_GE(pool->CountInactive(), wanted.idle);
        EXPECT_EQ(pool->CountActive(), 0u);
    }
    // The match then starts and plays on its pools.
    Frames(2);
    ASSERT_NE(lockstepview::DefaultRunner::Default(), nullptr);
    EXPECT_NE(lockstepview::DefaultRunner::Default()->Session(), nullptr);
}

TEST_F(SceneImages, TheTrialAndTheTutorialFillTheMatchPoolsAsTheOfflineStart) {
    for (const char* map : {"Experience", "Tutorial"}) {
        SCOPED_TRACE(map);
        eng.Scenes().LoadScene(std::string("Scenes/") + map);
        LocalGameStarter* starter = nullptr;
        for (int i = 0; i < 10 && (starter == nullptr || !starter->Started()); ++i) {
            Frames(1);
            const auto starters = eng.FindObjectsOfType<LocalGameStarter>();
            starter = starters.empty() ? nullptr : starters.front();
        }
        ASSERT_NE(starter, nullptr);
        ASSERT_TRUE(starter->Started());
        // Each pool the offline start's lists name holds at least as many instances as they name.
        const Sim::RuntimeConfig config = starter->BuildRuntimeConfig();
        std::map<std::string, std::size_t> named;
        for (const std::string& path : MatchManager::BuildPreloadLists(&config, config.RuleSetID).objects) ++named[path];
        ASSERT_FALSE(named.empty());
        std::size_t checked = 0;
        for (const auto& [path, count] : named) {
            SCOPED_TRACE(path);
            const auto pool = InstancePool::GetPool(path, InstancePool::Category::Ingame);
            if (pool == nullptr) continue;  // not in the sample content: the preload skips it
            EXPECT_GE(pool->CountAll(), count);
            ++checked;
        }
        EXPECT_GT(checked, 0u);
    }
}

// The screen rectangle of a rectangle (x0, y0, x1, y1).
std::array<float, 4> ScreenBox(const engine::RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    std::array<float, 4> b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b[0] = std::min(b[0], p.x);
        b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x);
        b[3] = std::max(b[3], p.y);
    }
    return b;
}

bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

std::vector<engine::RectTransform*> Named(engine::Engine& eng, std::string_view name) {
    std::vector<engine::RectTransform*> found;
    for (engine::RectTransform* rt : eng.FindObjectsOfType<engine::RectTransform>(true))
        if (rt->GetGameObject().Name() == name) found.push_back(rt);
    return found;
}

// At fixed moments of the sample battle royale, every banner and notice of the HUD (whether or
// not one is showing at that moment) leaves the followed character's name, level and HP gauge
// uncovered, and the spectator's rank box leaves the minimap uncovered.
TEST_F(SceneImages, TheHudLeavesTheFollowedCharacterClear) {
    eng.Scenes().LoadScene(rk::app::StartOfflineMatch(1, "Battleground", 5));
    const float cx = static_cast<float>(eng.GetDevice().ScreenWidth()) / 2;
    const float cy = static_cast<float>(eng.GetDevice().ScreenHeight()) / 2;
    int done = 0;
    for (int moment : {300, 900, 1800}) {
        SCOPED_TRACE("frame " + std::to_string(moment));
        // A long line on both message banners, which size themselves to their text.
        for (CommonMessageController* messages : eng.FindObjectsOfType<CommonMessageController>())
            for (CommonMessageType type : {CommonMessageType::Announcer, CommonMessageType::Center}) {
                CommonMessageArgs line;
                line.type = type;
                line.text = "Supplies incoming! The danger zone closes in ten seconds";
                messages->Enqueue(line);
            }
        Frames(moment - done);
        done = moment;
        // The followed character's overhead group: the one nearest the screen's centre.
        engine::GameObject* followed = nullptr;
        float best = 1e30f;
        for (engine::RectTransform* top : Named(eng, "TopGroup")) {
            if (!top->GetGameObject().ActiveInHierarchy()) continue;
            const auto b = ScreenBox(*top);
            const float d = std::abs(b[0] - cx) + std::abs(b[1] - cy);
            if (d < best) best = d, followed = top->GetGameObject().Parent();
        }
        ASSERT_NE(followed, nullptr) << "no overhead display shown";
        std::vector<std::pair<std::string, std::array<float, 4>>> own;
        for (engine::RectTransform* rt : followed->GetComponentsInChildren<engine::RectTransform>(true))
            if (rt->GetGameObject().Name() == "Name" || rt->GetGameObject().Name() == "Level") own.emplace_back(rt->GetGameObject().Name(), ScreenBox(*rt));
        if (engine::GameObject* handle = followed->Parent())
            for (engine::RectTransform* rt : handle->GetComponentsInChildren<engine::RectTransform>(true))
                if (rt->GetGameObject().Name() == "HpGauge") own.emplace_back("HpGauge", ScreenBox(*rt));
        ASSERT_GE(own.size(), 3u);
        // The character itself at the screen's centre (its token is about 80 HUD units across).
        const float unit = 2 * cy / 720;
        own.emplace_back("token", std::array<float, 4>{cx - 45 * unit, cy - 45 * unit, cx + 45 * unit, cy + 45 * unit});
        int banners = 0;
        for (const char* name : {"AnnouncerMessage", "CenterMessage", "PingMessageItem", "IngameNewbieGuide", "GuideText", "KillLog"})
            for (engine::RectTransform* banner : Named(eng, name)) {
                engine::RectTransform* box = banner;
                // A message banner's drawn body is its "Root" child.
                for (engine::RectTransform* child : banner->GetGameObject().GetComponentsInChildren<engine::RectTransform>(true))
                    if (child->GetGameObject().Name() == "Root") box = child;
                ++banners;
                if (std::string_view(name) == "AnnouncerMessage" || std::string_view(name) == "CenterMessage") {
                    const auto b = ScreenBox(*box);
                    EXPECT_GT(b[2] - b[0], 300 * unit) << name << " does not show the long line";
                }
                for (const auto& [what, rect] : own)
                    EXPECT_FALSE(Overlap(ScreenBox(*box), rect)) << name << " covers the followed character's " << what;
            }
        EXPECT_GE(banners, 5);
        for (engine::RectTransform* rank : Named(eng, "RankingInfoPanel"))
            for (engine::RectTransform* map : Named(eng, "Small"))
                if (map->GetGameObject().Parent() && map->GetGameObject().Parent()->Name() == "MiniMapPanel") {
                    EXPECT_FALSE(Overlap(ScreenBox(*rank), ScreenBox(*map))) << "the spectator's rank box covers the minimap";
                }
    }
}

}  // namespace
