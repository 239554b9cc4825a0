#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/OutgameCore/UIController.h"
#include "client/Scene/SceneBridge.h"
#include "platform/base/Log.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/SceneManager.h"

namespace {

std::vector<std::string>* g_log = nullptr;

engine::Routine Probe(SceneBridge* bridge, bool* at4, bool* at6) {
    co_await engine::WaitForSecondsRealtime(4);
    *at4 = bridge->GetSceneBridgeCanvas()->Indicator->ActiveSelf();
    co_await engine::WaitForSecondsRealtime(2);
    *at6 = bridge->GetSceneBridgeCanvas()->Indicator->ActiveSelf();
}

engine::Routine Gate(engine::Engine* eng, bool* enabled) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    *enabled = eng->Scenes().GetActiveScene().GetRootGameObjects()[0]->GetComponent<engine::GraphicRaycaster>()->Enabled();
}

// The current page of the old scene.
struct Page : ScreenBase {
    void OnExit() override {
        if (g_log) g_log->push_back("exit page");
    }
};

struct Marker : engine::Component {
    void OnCreate() override {
        if (g_log) g_log->push_back("build " + GetGameObject().GetScene().Name());
    }
};

class SceneBridgeTest : public clienttest::CoreFixture {
protected:
    SceneBridgeTest() {
        static const bool registered = [] {
            RegisterSceneBridge();
            for (const char* name : {"Start", "Lobby", "Match"})
                engine::RegisterScene(name, [](engine::Scene) {
                    auto& root = engine::GameObject::Create("Root");
                    root.AddComponent<Marker>();
                    root.MakeRect();
                    root.AddComponent<engine::Canvas>();
                    root.AddComponent<engine::GraphicRaycaster>();
                    root.AddComponent<GraphicRaycasterController>();
                });
            return true;
        }();
        (void)registered;
        g_log = &log;
        eng.Scenes().LoadScene("Start");
        // A page controller with one page in the start scene.
        UIController::histories.clear();
        auto& page = engine::GameObject::Create("Page").AddComponent<Page>();
        auto entry = std::make_shared<UIController::History>();
        entry->screen = engine::Ref<ScreenBase>(&page);
        entry->screenType = typeid(Page);
        UIController::histories.push_back(entry);
        UIController::CurrentPos = 0;
        engine::GameObject::Create("Pages").AddComponent<UIController>();
        eng.Step(0.1);
        SceneBridge::ReleaseSpriteCache = [this] { log.push_back("release sprites"); };
        auto& scenes = eng.Scenes();
        scenes.sceneLoaded.Subscribe([this](engine::Scene s, engine::LoadSceneMode) { log.push_back("loaded " + s.Name()); });
        scenes.sceneUnloaded.Subscribe([this](engine::Scene s) { log.push_back("unloaded " + s.Name()); });
        bridge = SceneBridge::Instance();
    }
    ~SceneBridgeTest() override {
        UIController::histories.clear();
        UIController::CurrentPos = -1;
        SceneBridge::ReleaseSpriteCache = nullptr;
        g_log = nullptr;
    }
    void RunUntilIdle(int limit = 200) {
        for (int i = 0; i < limit && bridge->IsProcessing(); ++i) eng.Step(0.1);
    }
    SceneBridge::Hook Step(const char* what, int frames = 1) {
        return [this, what, frames]() -> engine::Routine { return Record(&log, what, frames); };
    }
    static engine::Routine Record(std::vector<std::string>* log, const char* what, int frames) {
        log->push_back(what);
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    }
    std::vector<std::string> log;
    SceneBridge* bridge = nullptr;
};

TEST_F(SceneBridgeTest, ThirteenStepsInOrderAndOneChangeAtATime) {
    ASSERT_NE(bridge, nullptr);
    log.clear();
    bridge->ChangeScene("Lobby", SceneBridgeCanvas::Background::Default, Step("before"), Step("after"));
    EXPECT_TRUE(bridge->IsProcessing());
    bridge->ChangeScene("Match");  // dropped
    RunUntilIdle();
    EXPECT_FALSE(bridge->IsProcessing());
    EXPECT_FALSE(bridge->LastFailure());
    EXPECT_EQ(log, (std::vector<std::string>{"loaded SceneBridge", "before", "exit page", "release sprites",
                                             "unloaded Start", "build Lobby", "loaded Lobby", "after",
                                             "unloaded SceneBridge"}));
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Lobby");
    EXPECT_EQ(eng.Scenes().SceneCount(), 1u);
    EXPECT_EQ(bridge->latestSceneHandle, eng.Scenes().GetActiveScene());

    // A later change unloads the scene the bridge loaded.
    log.clear();
    bridge->ChangeScene("Match");
    RunUntilIdle();
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Match");
    EXPECT_NE(std::find(log.begin(), log.end(), "unloaded Lobby"), log.end());
}

TEST_F(SceneBridgeTest, TheIndicatorShowsAfterFiveSecondsExceptWithTheMatchBackground) {
    struct Row {
        SceneBridgeCanvas::Background background;
        bool shownAt4, shownAt6;
    };
    for (const Row& row : {Row{SceneBridgeCanvas::Background::Default, false, true},
                           Row{SceneBridgeCanvas::Background::Match, false, false}}) {
        bool at4 = true, at6 = true;
        SceneBridge* b = bridge;
        auto probe = [b, &at4, &at6]() -> engine::Routine { return Probe(b, &at4, &at6); };
        bridge->ChangeScene(row.background == SceneBridgeCanvas::Background::Match ? "Match" : "Lobby", row.background, probe);
        RunUntilIdle(300);
        EXPECT_EQ(at4, row.shownAt4) << static_cast<int>(row.background);
        EXPECT_EQ(at6, row.shownAt6) << static_cast<int>(row.background);
    }
}

TEST_F(SceneBridgeTest, AFailedLoadKeepsTheSceneAndClearsTheFlag) {
    rk::LogCapture capture(rk::LogLevel::Error);
    bridge->ChangeScene("Nowhere");
    RunUntilIdle();
    EXPECT_FALSE(bridge->IsProcessing());
    ASSERT_TRUE(bridge->LastFailure());
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Start");
    EXPECT_FALSE(capture.Lines().empty());
    // Later changes still happen.
    bridge->ChangeScene("Lobby");
    RunUntilIdle();
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Lobby");
    EXPECT_FALSE(bridge->LastFailure());
}

struct Caller : engine::Component {};

TEST_F(SceneBridgeTest, AChangeCutShortByItsCallersDeathClearsTheFlag) {
    engine::GameObject& owner = engine::GameObject::Create("Caller");
    eng.DontDestroyOnLoad(owner);
    auto& caller = owner.AddComponent<Caller>();
    caller.StartRoutine(bridge->ChangeSceneAsync("Lobby", SceneBridgeCanvas::Background::Default, Step("before", 5)));
    EXPECT_TRUE(bridge->IsProcessing());
    eng.Step(0.1);
    eng.DestroyImmediate(&owner);
    EXPECT_FALSE(bridge->IsProcessing());
    bridge->ChangeScene("Lobby");
    RunUntilIdle();
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Lobby");
}

TEST_F(SceneBridgeTest, SceneCanvasesTakeNoInputWhileTheBridgeSceneIsLoaded) {
    bool enabledUnderCover = true;
    auto after = [this, &enabledUnderCover]() -> engine::Routine { return Gate(&eng, &enabledUnderCover); };
    bridge->ChangeScene("Lobby", SceneBridgeCanvas::Background::Default, {}, after);
    RunUntilIdle();
    EXPECT_FALSE(enabledUnderCover);
    eng.Step(0.1);
    auto* raycaster = eng.Scenes().GetActiveScene().GetRootGameObjects()[0]->GetComponent<engine::GraphicRaycaster>();
    EXPECT_TRUE(raycaster->Enabled());
}

}  // namespace
