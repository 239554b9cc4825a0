/*
 * Drives a UIController through a history of three stub screens and compares the order of their
 * hook calls with expected lists. The stubs write their data, enter, preexit and exit calls into
 * one log through a global pointer, stamped with a hand-set clock. History and position are static
 * in UIController, so the fixture resets them around every test and then starts a controller on a
 * new canvas. The tests cover plain history moves, a page change hidden by a transition, and the
 * back and home buttons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/OutgameCore/ScreenButtons.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Resources.h"

namespace {

// Set only while a fixture is alive. The log vector is destroyed before the base fixture, so a
// hook that runs in later teardown must find null here and write nothing.
std::vector<std::string>* g_log = nullptr;
// Not tied to the engine clock: just the midpoint test advances it, so other logs read 0.0 however
// often the engine was stepped.
double g_now = 0;

void Note(const std::string& what) {
    if (g_log) g_log->push_back(what);
}

std::string At(double t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f ", t);
    return buf;
}

template <char Name>
class TestScreen : public ScreenBase {
public:
    struct Data : ScreenBase::Data {
        int value = 0;
    };
    // Spelled out as characters because a template argument cannot be pasted into a string
    // literal. The closing 0 ends the string_view below: for 'B' it is "ScreenB", 7 characters.
    static constexpr char kPath[] = {'S', 'c', 'r', 'e', 'e', 'n', Name, 0};
    using DataType = Data;
    static constexpr std::string_view ResourcePath = kPath;
    void OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) override {
        auto* d = dynamic_cast<Data*>(data.get());
        // -1 marks data that is null or of another screen's type.
        Note(At(g_now) + Name + " data " + std::to_string(d ? d->value : -1));
        ScreenBase::OnDataUpdated(std::move(data));
    }
    std::shared_ptr<ScreenBase::Data> CreateRootViewData() override { return std::make_shared<Data>(); }
    void OnEnter() override {
        Note(At(g_now) + Name + " enter");
        ScreenBase::OnEnter();
    }
    void OnPreExit() override {
        Note(At(g_now) + Name + " preexit");
        ScreenBase::OnPreExit();
    }
    void OnExit() override { Note(At(g_now) + Name + " exit"); }
};
// The root stands for the lobby: it carries the signature flag.
class Lobby : public TestScreen<'A'>, public ILobbySignitureScreen {
public:
    bool playSigniture = true;
    void SetPlaySigniture(bool value) override { playSigniture = value; }
};
using A = Lobby;
using B = TestScreen<'B'>;
using C = TestScreen<'C'>;

class UIControllerTest : public clienttest::CoreFixture {
protected:
    UIControllerTest() {
        // Prefabs and transitions are registered once per process, while the fixture is built anew
        // for each test; the screen list below is rebuilt each time.
        static const bool registered = [] {
            RegisterScreenTransitions();
            engine::RegisterPrefab(A::ResourcePath, [](engine::GameObject& go) { go.MakeRect(); go.AddComponent<A>(); });
            engine::RegisterPrefab(B::ResourcePath, [](engine::GameObject& go) { go.MakeRect(); go.AddComponent<B>(); });
            engine::RegisterPrefab(C::ResourcePath, [](engine::GameObject& go) { go.MakeRect(); go.AddComponent<C>(); });
            return true;
        }();
        (void)registered;
        UIController::UnregisterScreens();
        UIController::RegisterScreen<A>();
        UIController::RegisterScreen<B>();
        UIController::RegisterScreen<C>();
        UIController::histories.clear();
        UIController::CurrentPos = -1;
        g_log = &log;
        g_now = 0;
        StartController();
    }
    ~UIControllerTest() override {
        g_log = nullptr;
        UIController::histories.clear();
        UIController::CurrentPos = -1;
    }
    void StartController() {
        engine::GameObject& canvas = engine::GameObject::Create("MainCanvas");
        canvas.MakeRect();
        canvas.AddComponent<engine::Canvas>();
        canvas.SetTag("MainCanvas");
        engine::GameObject& host = engine::GameObject::Create("Controller");
        controller = &host.AddComponent<UIController>();
        engine::GameObject& rootTemplate = engine::GameObject::Create("RootTemplate");
        // Already inactive when A is added, so the template is not itself a live screen. RootPage
        // must be set before the step that starts the controller.
        rootTemplate.SetActive(false);
        controller->RootPage = engine::Ref<ScreenBase>(&rootTemplate.AddComponent<A>());
        eng.Step(0.1);  // OnStart
    }
    template <typename S>
    std::shared_ptr<typename S::Data> DataOf(int v) {
        auto d = std::make_shared<typename S::Data>();
        d->value = v;
        return d;
    }
    std::vector<std::string> log;
    UIController* controller = nullptr;
};

TEST_F(UIControllerTest, HistoryMovesKeepTheirDataAndForwardEntries) {
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 A data 0", "0.0 A data 0", "0.0 A enter"}));  // the root gets its data twice
    controller->NewPage<B>(DataOf<B>(2));
    controller->NewPage<C>(DataOf<C>(3));
    controller->GotoRoot();
    // Going to the root moves only the position: A, B and C stay, and MoveNext can reach B again
    // with its value 2.
    EXPECT_EQ(UIController::CurrentPos, 0);
    EXPECT_EQ(UIController::histories.size(), 3u);
    log.clear();
    controller->MoveNext();
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 A preexit", "0.0 A exit", "0.0 B data 2", "0.0 B enter"}));
    controller->GotoRoot();
    controller->NewPage<C>(DataOf<C>(4));  // from A: A, C
    // A new page replaces everything ahead of the position: from A in A, B, C the entries B and C
    // go, and the new C becomes index 1.
    ASSERT_EQ(UIController::histories.size(), 2u);
    EXPECT_EQ(UIController::GetViewDataInHistory<C::Data>(1)->value, 4);
    EXPECT_THROW(UIController::GetViewDataInHistory<B::Data>(1), std::bad_cast);
    EXPECT_THROW(UIController::ChangeViewDataInHistory<C::Data>(5, DataOf<C>(0)), std::out_of_range);
    EXPECT_EQ(UIController::FindScreenFromHistory<A>(), 0);
    EXPECT_EQ(UIController::FindScreenFromHistory<B>(), -1);
    EXPECT_THROW(controller->BackToTargetScreen<B>(), std::out_of_range);
    // Two entries of the same screen keep two data objects.
    controller->NewPage<A>(DataOf<A>(7));
    EXPECT_EQ(UIController::GetViewDataInHistory<A::Data>(0)->value, 0);
    EXPECT_EQ(UIController::GetViewDataInHistory<A::Data>(2)->value, 7);

    // SwitchCurrentPage passes through the previous page and replaces the current one.
    log.clear();
    controller->SwitchCurrentPage<B>(DataOf<B>(9));
    // From A, C, A the switch goes back to C, which is entered and left without a preexit, then
    // puts B at index 2. The size stays 3.
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 A preexit", "0.0 A exit", "0.0 C data 4", "0.0 C enter", "0.0 C exit",
                                             "0.0 B data 9", "0.0 B enter"}));
    EXPECT_EQ(UIController::histories.size(), 3u);

    // A new scene's controller re-binds the history: the current page with its data, no exit hooks.
    eng.DestroyImmediate(&controller->GetGameObject());
    for (auto* s : eng.FindObjectsOfType<ScreenBase>(true)) eng.DestroyImmediate(&s->GetGameObject());
    log.clear();
    StartController();
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 B data 9", "0.0 B enter"}));
    EXPECT_NE(UIController::Entry(2)->screen.Get(), nullptr);
    UIController::Clear();
    EXPECT_EQ(UIController::histories.size(), 1u);
    EXPECT_EQ(UIController::CurrentPos, 0);
}

TEST_F(UIControllerTest, ACoveredNewPageSwitchesAtTheMidpoint) {
    log.clear();
    auto* transition = ScreenTransition::Fetch<ScreenTransition_TypeA>();
    ASSERT_NE(transition, nullptr);
    int changed = 0;
    controller->OnScreenChanged.Subscribe([&] { ++changed; });
    int callbackAt = -1;
    controller->NewPage<B>(DataOf<B>(5), [&](B* b) {
        EXPECT_NE(b, nullptr);
        callbackAt = static_cast<int>(std::lround(g_now * 10));
        Note(At(g_now) + "callback");
    }, transition);
    // Only A's preexit has run at this point; the position changes later, in the middle of the
    // transition.
    EXPECT_EQ(UIController::CurrentPos, 0);
    for (int i = 0; i < 40; ++i) {
        // Set before the step, so a stamp gives the time at the step's end. Rounding to tenths
        // stops repeated additions of 0.1 from drifting.
        g_now = std::round((g_now + 0.1) * 10) / 10;
        eng.Step(0.1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 A preexit", "1.6 A exit", "1.6 B data 5", "1.6 B enter", "1.6 callback"}));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(callbackAt, 16);
    EXPECT_EQ(UIController::CurrentPos, 1);
    EXPECT_FALSE(transition->GetGameObject().ActiveInHierarchy());
}

TEST_F(UIControllerTest, BackAndHomeButtons) {
    struct Row {
        const char* what;
        ScreenTransitionType transition;
        bool home;
        // Sampled after whole steps of 0.1 s, so a cover of 0.15 s is seen at 2.
        int backAtTenths;  // when the page was left (tenths of a second), -1 never
    };
    const Row rows[] = {
        {"back on the root", ScreenTransitionType::None, false, -1},
        {"back, no transition", ScreenTransitionType::None, false, 0},
        {"back under TypeA", ScreenTransitionType::TypeA, false, 16},
        {"back under GameFinish", ScreenTransitionType::GameFinish, false, 2},  // bars 0.15 s, no frames
        {"home", ScreenTransitionType::None, true, 0},
    };
    for (const Row& row : rows) {
        // Rows share one controller: each starts from the root with the flag set again, since an
        // earlier row may have cleared it.
        UIController::ClearAfter(0);
        controller->GotoRoot();
        auto* lobby = controller->GetScreen<A>();
        lobby->playSigniture = true;
        if (std::string(row.what) != "back on the root") controller->NewPage<B>(DataOf<B>(1));
        engine::GameObject& go = engine::GameObject::Create("Buttons");
        go.AddComponent<engine::Button>();
        auto& back = go.AddComponent<ScreenBackButton>();
        back.TransitionType = row.transition;
        auto& home = go.AddComponent<ScreenHomeButton>();
        eng.Step(0.1);  // the buttons start and listen
        const std::int32_t before = UIController::CurrentPos;
        if (row.home) home.OnClick(); else back.OnClick();
        // A move made inside OnClick counts as 0; otherwise the first step that shows a new
        // position is recorded, and -1 remains after 40 steps without one.
        int leftAt = UIController::CurrentPos != before ? 0 : -1;
        for (int i = 1; i <= 40 && leftAt < 0; ++i) {
            eng.Step(0.1);
            if (UIController::CurrentPos != before) leftAt = i;
        }
        EXPECT_EQ(leftAt, row.backAtTenths) << row.what;
        // The flag must drop exactly when the page was left, so the back button on the root leaves
        // it true.
        EXPECT_EQ(lobby->playSigniture, row.backAtTenths < 0) << row.what;
        // Three more seconds let a transition run out before the buttons are destroyed and the
        // next row begins.
        for (int i = 0; i < 30; ++i) eng.Step(0.1);
        eng.DestroyImmediate(&go);
    }
    // Home on the root re-enters the root.
    log.clear();
    ScreenHomeButton* home = &engine::GameObject::Create("Home").AddComponent<ScreenHomeButton>();
    home->OnClick();
    EXPECT_EQ(log, (std::vector<std::string>{"0.0 A preexit", "0.0 A exit", "0.0 A data 0", "0.0 A enter"}));
}

}  // namespace
