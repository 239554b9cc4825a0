// Opening pages and popups by resource path: registered screens with their data, the refusals
// (unknown path, data of another class, no page controller) and pooled popups.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Resources.h"

namespace lobbytest {
namespace {

// Exercises opening by resource path through the static LobbyPages calls, using a stub page and a
// stub popup whose prefabs the test registers itself. The single test first asks for the page
// while no page controller exists, then loads the lobby and opens the stub with data. After that
// each refusal is matched with the error it logs. The stub page counts its enters and PopupManager
// counts its active popups, so a refused open that still had an effect would show in one of the
// two.
class TestPage final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/LobbyPagesTestPage";
    struct Data : ScreenBase::Data {
        int value = 0;
    };
    void OnEnter() override { ++enters; }
    int enters = 0;
};

class TestPopup final : public PopupBase {};

TEST_F(LobbyTest, PagesOpenByPathWithTheirDataAndRefuseWhatTheyCannotOpen) {
    // The initializer of a function-local static runs once per process, so repeating the test does
    // not register the same prefabs and screen again.
    static const bool registered = [] {
        engine::RegisterPrefab(TestPage::ResourcePath, [](engine::GameObject& root) {
            root.MakeRect();
            root.AddComponent<TestPage>();
        });
        LobbyPages::RegisterScreen<TestPage>();
        engine::RegisterPrefab("Prefabs/UI/Popup/LobbyPagesTestPopup", [](engine::GameObject& root) {
            root.MakeRect();
            root.AddComponent<TestPopup>();
        });
        engine::RegisterPrefab("Prefabs/UI/Popup/LobbyPagesNoPopup", [](engine::GameObject& root) { root.MakeRect(); });
        return true;
    }();
    (void)registered;
    // Error messages collect here until Clear, so the log is emptied before later checks;
    // otherwise an earlier refusal could satisfy a later expectation.
    rk::LogCapture log(rk::LogLevel::Error);
    // No page controller yet.
    EXPECT_FALSE(LobbyPages::OpenScreen(TestPage::ResourcePath));
    EXPECT_TRUE(log.Contains("no page controller"));
    ASSERT_NE(LoadLobby(), nullptr);

    auto data = std::make_shared<TestPage::Data>();
    data->value = 7;
    // Paths compare as resource keys.
    ASSERT_TRUE(LobbyPages::OpenScreen("prefabs\\ui\\screen\\LobbyPagesTestPage", data));
    Frames(1);
    auto* page = UIController::Instance()->GetScreen<TestPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->enters, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<TestPage::Data>(page->ViewData())->value, 7);

    struct Refusal {
        const char* path;
        std::shared_ptr<ScreenBase::Data> data;
        const char* logged;
    };
    const Refusal refusals[] = {
        {"Prefabs/UI/Screen/NoSuchScreen", nullptr, "no screen is registered at 'Prefabs/UI/Screen/NoSuchScreen'"},
        {TestPage::ResourcePath.data(), std::make_shared<LobbyScreen::Data>(), "view data is of another class"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.path);
        log.Clear();
        EXPECT_FALSE(LobbyPages::OpenScreen(r.path, r.data));
        EXPECT_TRUE(log.Contains(r.logged));
    }
    // Still 1 from the first open: the refusal with the wrong data class used this page's own
    // path, yet did not enter it again.
    EXPECT_EQ(page->enters, 1);

    // Popups: pooled through the popup manager; an unknown path or a prefab without a popup opens nothing.
    PopupBase* popup = LobbyPages::OpenPopup("Prefabs/UI/Popup/LobbyPagesTestPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<TestPopup*>(popup), nullptr);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    log.Clear();
    EXPECT_EQ(LobbyPages::OpenPopup("Prefabs/UI/Popup/NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.Contains("no popup is registered at 'Prefabs/UI/Popup/NoSuchPopup'"));
    EXPECT_EQ(LobbyPages::OpenPopup("Prefabs/UI/Popup/LobbyPagesNoPopup"), nullptr);
    EXPECT_TRUE(log.Contains("holds no popup"));
    // The one popup counted is TestPopup from above; neither refused open added an entry.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
}

}  // namespace
}  // namespace lobbytest
