// The developer server list: the list text and its malformed entries, the listing ("Live" left
// out, the recent host marked, rebuilt on refresh and on every opening), the choice, the title
// scene's server-choice step, and the start-up road with the server chosen from the list.
#include <string>
#include <vector>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ServerSelect/ServerSelectPopup.h"
#include "client/Scene/Lifecycle/tests/RoadFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredSettings.h"

namespace {

using Host = ServerSelectPopup::HostInfo;

// ---- the list text --------------------------------------------------------------------------

TEST(ServerListText, KeepsWellFormedEntriesAndNamesEachMalformedOne) {
    struct Case {
        const char* text;
        std::vector<Host> servers;
        std::vector<std::string> errors;  // a fragment of each error line, in order
    } cases[] = {
        {"", {}, {}},
        {"Dev=10.0.0.1:7000", {{"10.0.0.1", 7000, "Dev"}}, {}},
        {" Dev = 10.0.0.1:7000 , Live=live.example:443,, ", {{"10.0.0.1", 7000, "Dev"}, {"live.example", 443, "Live"}}, {}},
        {"My box=localhost:1", {{"localhost", 1, "My box"}}, {}},
        {"Dev", {}, {"'Dev' is not NAME=HOST:PORT: no '='"}},
        {"=10.0.0.1:7000,Ok=h:2", {{"h", 2, "Ok"}}, {"'=10.0.0.1:7000' is not NAME=HOST:PORT: the name is empty"}},
        {"A=10.0.0.1,B=:7000,C=h:0,D=h:65536,E=h:7x,F=h:",
         {},
         {"'A=10.0.0.1'", "'B=:7000'", "'C=h:0'", "'D=h:65536'", "'E=h:7x'", "'F=h:'"}},
        {"A=my host:7000,B=h=x:7000", {}, {"'A=my host:7000' is not NAME=HOST:PORT: the host holds a blank", "'B=h=x:7000'"}},
    };
    for (const Case& c : cases) {
        const auto parsed = ServerSelectPopup::ParseServerList(c.text);
        EXPECT_EQ(parsed.servers, c.servers) << c.text;
        ASSERT_EQ(parsed.errors.size(), c.errors.size()) << c.text;
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_NE(parsed.errors[i].find(c.errors[i]), std::string::npos) << c.text << ": " << parsed.errors[i];
    }
}

// ---- the popup ------------------------------------------------------------------------------

class ServerSelectTest : public roadtest::RoadFixture {
protected:
    ServerSelectTest() {
        static const bool registered = (RegisterServerSelectPopup(), true);
        (void)registered;
    }
    ~ServerSelectTest() override { TitleSceneController::ChooseServerFromPopup = false; }

    ServerSelectPopup* Open() {
        auto* popup = dynamic_cast<ServerSelectPopup*>(LobbyPages::OpenPopup(ServerSelectPopup::ResourcePath));
        Frames(2);
        return popup;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(1.0 / 60);
    }
    static std::string Child(const engine::Ref<engine::GameObject>& button, std::string_view name) {
        engine::GameObject* go = button->Find(name);
        return go != nullptr && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->GetText() : "?";
    }
    // "Name Addr" of each shown button, with " *" where the recent mark shows.
    static std::vector<std::string> Shown(const ServerSelectPopup& popup) {
        std::vector<std::string> out;
        for (const auto& b : popup.Buttons()) {
            if (!b || !b->ActiveInHierarchy()) continue;
            out.push_back(Child(b, "Name") + " " + Child(b, "Addr") + (b->Find("Recent")->ActiveSelf() ? " *" : ""));
        }
        return out;
    }
    std::size_t ActiveButtons(const ServerSelectPopup& popup) const {
        std::size_t n = 0;
        engine::GameObject* list = popup.GetGameObject().Find("Panel/ServerList");
        for (engine::GameObject* c : list->Children())
            if (c->ActiveSelf() && c->GetComponent<engine::Button>() != nullptr) ++n;
        return n;
    }
    bool IsOpen(const ServerSelectPopup* popup) const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
    engine::StoredSettings& Store() { return eng.Settings(); }

    static constexpr const char* kServers = "Dev=10.0.0.1:7000, Live=10.0.0.9:7000, Broken, Staging=10.0.0.2:7100";
};

TEST_F(ServerSelectTest, ListsTheStoredServersWithoutLiveAndMarksTheRecentHost) {
    struct Case {
        const char* recent;  // stored "RecentServerHost", null: none stored
        const char* defaultHost;
        std::vector<std::string> shown;
    } cases[] = {
        {"10.0.0.2", "10.0.0.1", {"Dev 10.0.0.1:7000", "Staging 10.0.0.2:7100 *"}},
        {nullptr, "10.0.0.1", {"Dev 10.0.0.1:7000 *", "Staging 10.0.0.2:7100"}},
        {nullptr, "", {"Dev 10.0.0.1:7000", "Staging 10.0.0.2:7100"}},
        // Live's host marks nothing: its entry is not shown.
        {"10.0.0.9", "", {"Dev 10.0.0.1:7000", "Staging 10.0.0.2:7100"}},
    };
    for (const Case& c : cases) {
        Store().DeleteAll();
        Store().SetString(ServerSelectPopup::DeveloperServersKey, kServers);
        if (c.recent) Store().SetString(ServerSelectPopup::RECENT_SERVER_HOST, c.recent);
        Store().SetString(ServerSelectPopup::DefaultServerKey, c.defaultHost);
        rk::LogCapture log;
        ServerSelectPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Shown(*popup), c.shown) << (c.recent ? c.recent : "(none)");
        EXPECT_EQ(popup->ServerList().size(), 2u);
        EXPECT_TRUE(log.Contains("[ServerSelectPopup.FetchServerList] DeveloperServers left out: 'Broken' is not NAME=HOST:PORT"));
        EXPECT_TRUE(popup->RefreshButton->Interactable());
        popup->Close();
        Frames(1);
    }
}

TEST_F(ServerSelectTest, AChoiceIsKeptStoredAndClosesTheListWhichReopensEmptyHanded) {
    Store().SetString(ServerSelectPopup::DeveloperServersKey, kServers);
    ServerSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Buttons().size(), 2u);
    popup->Buttons()[1]->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(popup->SelectedServer());
    EXPECT_EQ(*popup->SelectedServer(), (Host{"10.0.0.2", 7100, "Staging"}));
    EXPECT_EQ(Store().GetString(ServerSelectPopup::RECENT_SERVER_HOST), "10.0.0.2");
    EXPECT_FALSE(IsOpen(popup));
    // The pooled list opens again without a choice, marks the stored host, and shows each
    // server once.
    ServerSelectPopup* again = Open();
    ASSERT_EQ(again, popup);
    EXPECT_FALSE(again->SelectedServer());
    EXPECT_EQ(Shown(*again), (std::vector<std::string>{"Dev 10.0.0.1:7000", "Staging 10.0.0.2:7100 *"}));
    EXPECT_EQ(ActiveButtons(*again), 2u);
    // A refresh reads the setting again; the buttons go back to the pool and come out again.
    Store().SetString(ServerSelectPopup::DeveloperServersKey, "Solo=10.0.0.3:7200");
    again->RefreshButton->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(Shown(*again), (std::vector<std::string>{"Solo 10.0.0.3:7200"}));
    EXPECT_EQ(ActiveButtons(*again), 1u);
    // An index past the list chooses nothing.
    again->Select(5);
    EXPECT_FALSE(again->SelectedServer());
    EXPECT_TRUE(IsOpen(again));
}

// ---- the title scene's server-choice step ---------------------------------------------------

TEST_F(ServerSelectTest, TheServerChoiceStepAnswersTheChosenAddressOrNothing) {
    Store().SetString(ServerSelectPopup::DeveloperServersKey, kServers);
    struct Case {
        const char* what;
        int choose;  // the shown entry to press, -1: the close button
        const char* address;
    } cases[] = {{"first entry", 0, "10.0.0.1:7000"}, {"second entry", 1, "10.0.0.2:7100"}, {"closed", -1, ""}};
    for (const Case& c : cases) {
        tasks::Task<std::string> step = TitleSceneController::GetServerURLFromPopup();
        Frames(2);
        ServerSelectPopup* popup = nullptr;
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* p = dynamic_cast<ServerSelectPopup*>(entry.Popup.Get())) popup = p;
        ASSERT_NE(popup, nullptr) << c.what;
        EXPECT_FALSE(step.IsReady()) << c.what;
        if (c.choose >= 0)
            popup->Buttons()[static_cast<std::size_t>(c.choose)]->GetComponent<engine::Button>()->onClick.Invoke();
        else
            popup->CloseButton->onClick.Invoke();
        Frames(2);
        ASSERT_TRUE(step.IsReady()) << c.what;
        EXPECT_EQ(step.GetResult(), c.address) << c.what;
    }
    // Without the list (a release build installs no hooks) the step answers nothing at once.
    const auto hooks = std::exchange(TitleSceneController::ServerChoice, {});
    rk::LogCapture log;
    tasks::Task<std::string> step = TitleSceneController::GetServerURLFromPopup();
    Frames(1);
    TitleSceneController::ServerChoice = hooks;
    ASSERT_TRUE(step.IsReady());
    EXPECT_EQ(step.GetResult(), "");
    EXPECT_TRUE(log.Contains("[TitleSceneController.GetServerURLFromPopup] this build has no server list"));
}

// The road with --choose-server: a chosen entry leads to the lobby on that server; a list closed
// without a choice stops the road at the address step.
class ServerChoiceRoadTest : public ServerSelectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServerChoiceRoadTest, ConnectsToTheChosenServerOrStopsWhenNoneIsChosen) {
    const bool choose = GetParam();
    UseScript("named-account");
    TitleSceneController::FixedServerURL.reset();
    TitleSceneController::ChooseServerFromPopup = true;
    // The fake server behind a name of its own; the other entry leads nowhere.
    Store().SetString(ServerSelectPopup::DeveloperServersKey, "Nowhere=10.255.255.1:9,Local=127.0.0.1:" + std::to_string(server_.Port()));
    eng.Scenes().LoadScene("CI");
    ServerSelectPopup* popup = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* p = dynamic_cast<ServerSelectPopup*>(entry.Popup.Get())) popup = p;
        return popup != nullptr && popup->Buttons().size() == 2;
    }));
    EXPECT_EQ(TitleSceneController::Instance()->Step(), 4);
    if (choose) {
        popup->Buttons()[1]->GetComponent<engine::Button>()->onClick.Invoke();
        ASSERT_TRUE(RunUntilScene("Lobby")) << "ended in " << ActiveScene();
        ASSERT_FALSE(server_.Frames().empty());
        EXPECT_EQ(server_.Frames()[0].msgType, MsgType::CtoG_LoginReq);
        EXPECT_EQ(Store().GetString(ServerSelectPopup::RECENT_SERVER_HOST), "127.0.0.1");
    } else {
        popup->CloseButton->onClick.Invoke();
        ASSERT_TRUE(RunUntil([&] { return !CommonPopups().empty(); }));
        EXPECT_EQ(CommonPopups()[0], "Error / Cannot reach the server. (SU)");
        EXPECT_EQ(ActiveScene(), "Title");
        EXPECT_TRUE(server_.Frames().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Choice, ServerChoiceRoadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Chosen" : "Closed"; });

}  // namespace
