// The lobby page: the enter order, what exit clears, the back key and taps outside the menu, a
// push under another page, the menu entries with their data and gates, the notice marks, the
// offers, and the controller's scene start and match-found hand-over on the fake game server.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/User/RobotStructure.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/Lobby/LobbyMatchParts.h"
#include "client/Lobby/OutGameGuide.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"
#include "client/User/UserData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Matchmaking.h"
#include "client/System/Managers/PelkManager.h"
#include "client/User/TrophyStructure.h"
#include "platform/pelk/ScriptedKit.h"
#include "tables/ShopTables.h"

namespace lobbytest {
namespace {

// Runs the loaded lobby page and its controller on a stepped engine, with replies scripted on a
// game server, and reads the outcome from widgets, session data, received requests and toasts. The
// fixture tests load the lobby, bring the account into a state by dispatching messages or writing
// session fields, and then step frames so that slides, input and network traffic can proceed.
// Where the pages themselves are not wanted, OpenRecorder takes over their paths and keeps what
// was asked for. Static state such as the kit, the random source, the screen paths and the
// remembered room outlives a test, so the tests that change it put it back.
class FoundPopup final : public PopupBase {};

// The lobby's opens recorded per path instead of pages opened.
struct OpenRecorder {
    struct Open {
        std::string path;
        std::shared_ptr<ScreenBase::Data> data;
    };
    std::vector<Open> opens;
    void Install(std::string_view path) {
        // The callback keeps a pointer to this recorder, so the recorder must not move or go out
        // of scope while its paths are registered. The path is copied into a string because the
        // callback outlives the view passed in. All installed paths share one list, which keeps
        // the order of the opens.
        LobbyPages::RegisterScreenPath(path, [this, p = std::string(path)](UIController&, std::shared_ptr<ScreenBase::Data> data,
                                                                           LobbyPages::OpenMode, ScreenTransition*) {
            opens.push_back({p, std::move(data)});
            // Reports the open as done, although no page was created.
            return true;
        });
    }
};

class LobbyScreenTest : public LobbyTest {
protected:
    LobbyScreenTest() { usertest::LoadTexts({{"System_Common_ComingSoon", "Coming soon"}, {"Exploration_ToastMsg_RequireMoreRakmoor", "More pilots"}}); }
    // Fills the account through a dispatched login reply instead of writing to the session. Ids
    // count up from 107 and the first one is selected: GivePilots(1) yields pilot 107, selected.
    // GivePilots(0) sends selected id 0, which stands for no selection.
    void GivePilots(int count) {
        C2G::LoginRes res = Login();
        auto& pilots = rk::proto::EnsurePresent(rk::proto::EnsurePresent(res.playerInfo).pilots);
        for (int i = 0; i < count; ++i) pilots.Set(107 + i, PilotRecord(107 + i, 1, 0, 10));
        rk::proto::EnsurePresent(res.playerInfo).selectedPilotMasterID = count > 0 ? 107 : 0;
        Dispatch(res);
    }
};

TEST_F(LobbyScreenTest, EnterRunsItsStepsInOrderAndEndsWithTheBlockingLocationRequest) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->EnterCount(), 1);
    // Compared as a whole, so a step that is added, dropped or moved fails the test. The location
    // request has to stay last, after the steps that fill the page.
    const std::vector<std::string> expected{
        "AttachDispatcherResponses", "SetInitialSlideMenuPosition", "UpdateLobbyProfile", "UpdateModelRenderers",
        "UpdateChattingPanel", "UpdateTrophyButtonGauge", "UpdateConditionalShopIcon", "UpdateConditionalPackage",
        "UpdateGrimoireAmount", "UpdateExplorationSlot", "UpdateRankReward", "UpdateNewsData", "NotifyUpdatedMenus",
        "RefreshGameGradeImage", "CurrentPilotStatus", "PelkNotifications", "AnimateIngameRewardParticles",
        "MoveSceneLocationReq"};
    EXPECT_EQ(lobby->EnterLog(), expected);
    EXPECT_EQ(lobby->NameText->GetText(), "Myself");
    EXPECT_FALSE(lobby->menuSlideOn);
    // 240 is the closed position of the menu; open, it lies 660 further left, at -420.
    EXPECT_FLOAT_EQ(lobby->Menu->GetTransform().LocalPosition().x, 240);
    EXPECT_FALSE(lobby->Blocker->GetGameObject().ActiveSelf());
    // The currency bar of the scene is the current one.
    EXPECT_NE(HeadUpDisplay::Current(), nullptr);
    // Without a connection nothing is sent and the input stays free.
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

TEST_F(LobbyScreenTest, FirstStartShowsTheBannerOnceWithATrophyStepAndHidesTheCheatButton) {
    auto kit = std::make_shared<pelk::ScriptedKit>();
    PelkManager::UseKit(kit);
    PelkManager::Instance()->SetIsInitialized(true);
    struct Case {
        bool flag;
        int step;
        std::size_t banners;
    };
    // Both the flag and a step above 0 are needed for a banner. The flag is used up either way:
    // with the flag set and step 0 no banner shows, yet the flag reads false afterwards.
    for (const Case c : {Case{true, 1, 1}, Case{true, 0, 0}, Case{false, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.step);
        ClearHistory();
        // One kit serves all three loads and its call count keeps growing, so each case looks at
        // the difference.
        const std::size_t before = kit->CountOf("ShowBannerPromotion");
        PelkManager::Instance()->CanShowPromotionBanner = c.flag;
        session->Trophy->SetPlayerTrophyRewardStep(c.step);
        LobbyScreen* lobby = LoadLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(kit->CountOf("ShowBannerPromotion") - before, c.banners);
        EXPECT_FALSE(PelkManager::Instance()->CanShowPromotionBanner);
        EXPECT_FALSE(lobby->CheatButton->GetGameObject().ActiveSelf());
    }
    // The kit is installed statically; without this the scripted one would stay in place for the
    // tests that follow.
    PelkManager::UseKit(nullptr);
}

TEST_F(LobbyScreenTest, LocationReplyOnTheServerAndExitClearsThePendingRewards) {
    Connect();
    C2G::MoveSceneLocationRes reply;
    reply.locationType = LocationType::Lobby;
    // The reply is scripted before the load because entering the lobby already sends the location
    // request.
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::MoveSceneLocationReq>(), reply);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    // The request needs engine steps to reach the server, so the test waits for it rather than
    // reading the list at once.
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::MoveSceneLocationReq>().empty(); }));
    EXPECT_EQ(Received<C2G::MoveSceneLocationReq>().front().locationType, LocationType::Lobby);

    auto& reward = *session->LobbyReward;
    reward.SetCurrency(CurrencyType::Gold, 500);
    reward.PassPoint = 30;
    reward.Trophy = 12;
    reward.SetCurrency(DunmothCurrencyType::Grimoire, 3);
    // Rewards and page data are changed only now, after the enter, so the values checked below can
    // come from OnExit alone. Both fields start away from their reset values: false has to become
    // true, and ChattingList has to become Off.
    auto data = lobby->LobbyData();
    data->isPlaySigniture = false;
    data->chattingPanelStatus = ChattingPanelStatus::ChattingList;
    lobby->OnExit();
    EXPECT_EQ(reward.GetCurrency(CurrencyType::Gold), 0);
    EXPECT_EQ(reward.PassPoint, 0);
    EXPECT_EQ(reward.Trophy, 0);
    EXPECT_EQ(reward.GetCurrency(DunmothCurrencyType::Grimoire), 0);
    EXPECT_TRUE(data->isPlaySigniture);
    EXPECT_EQ(data->chattingPanelStatus, ChattingPanelStatus::Off);
}

TEST_F(LobbyScreenTest, BackKeyClosesTheMenuThenTheChatThenAsksToQuit) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    PopupManager* popups = PopupManager::Instance();
    // Menu open: back only closes it.
    lobby->ToggleSlideMenu();
    // Forty frames let the slide run to its end; the exact position check below would fail halfway
    // through.
    Frames(40);
    ASSERT_TRUE(lobby->menuSlideOn);
    EXPECT_FLOAT_EQ(lobby->Menu->GetTransform().LocalPosition().x, 240 - 660);
    eng.GetInput().PressKey(engine::KeyCode::Escape);
    Frames(40);
    EXPECT_FALSE(lobby->menuSlideOn);
    EXPECT_EQ(popups->ActivePopupCount(), 0u);
    // Chat open: back only closes it.
    lobby->OnClick_ChattingButton();
    EXPECT_EQ(lobby->LobbyData()->chattingPanelStatus, ChattingPanelStatus::ChattingList);
    eng.GetInput().PressKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(lobby->LobbyData()->chattingPanelStatus, ChattingPanelStatus::Off);
    EXPECT_EQ(popups->ActivePopupCount(), 0u);
    // A back-button handler of a popup acts instead.
    engine::GameObject& handlerGo = eng.CreateObject("Handler");
    handlerGo.AddComponent<engine::Button>();
    handlerGo.AddComponent<BackButtonOverrideHandler>();
    Frames(1);
    eng.GetInput().PressKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(popups->ActivePopupCount(), 0u);
    // With the handler inactive, the next press goes to the lobby again.
    handlerGo.SetActive(false);
    // Both closed and no handler: the exit popup, stacking.
    eng.GetInput().PressKey(engine::KeyCode::Escape);
    Frames(1);
    ASSERT_EQ(popups->ActivePopupCount(), 1u);
    // The popup count was checked just before, so the list is not empty here and back() is valid.
    auto* exit = dynamic_cast<CommonPopup*>(popups->ActivePopups().back().Popup.Get());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->TitleText->GetText(), Strings::Get("ExitGame_UI_Title"));
    // Confirming quits.
    ASSERT_TRUE(exit->OneConfirmButton);
    // Invokes the button's click event directly, so the result does not depend on where the popup
    // is laid out.
    exit->OneConfirmButton->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(eng.QuitRequested());
}

TEST_F(LobbyScreenTest, TapsOutsideCloseTheMenuButNotOffScreenOrOnItsEntries) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->ToggleSlideMenu();
    Frames(40);
    ASSERT_TRUE(lobby->menuSlideOn);
    // The order of the cases matters: the menu is opened once, before the loop, so the two taps
    // that must leave it open come first and the one that closes it comes last.
    struct Case {
        const char* name;
        engine::Vector2 at;
        bool staysOpen;
    };
    const engine::Vector2 inMenu{860, 360};
    // Guards the test's own data: if the layout moved the open menu away from this point, the
    // second case would no longer test a tap inside it.
    ASSERT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(*lobby->Menu->GetComponent<engine::RectTransform>(), inMenu, nullptr));
    const Case cases[] = {
        {"off screen", {-1, 300}, true},
        {"inside the menu", inMenu, true},
        {"outside", {640, 360}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Press and release fall in different frames at the same point, which makes a tap. The
        // frames after it give a closing slide time to finish before the state is read.
        eng.GetInput().PointerDown(0, c.at);
        Frames(1);
        eng.GetInput().PointerUp(0, c.at);
        Frames(40);
        EXPECT_EQ(lobby->menuSlideOn, c.staysOpen);
    }
}

// A new account whose first pilot's pieces are collected: the guide's blocker leaves only the
// menu button open, and the menu it opens lies over the blocker, so its pilot entry takes a tap.
TEST_F(LobbyScreenTest, TheFirstPilotPointerLeadsThroughTheMenuOverItsBlocker) {
    RegisterLobbyMatchParts();
    // Clearing in a destructor also covers the early return of a failed ASSERT, so the statically
    // registered parts do not stay behind for other tests.
    struct ClearParts {
        ~ClearParts() { LobbyScreenParts::Clear(); }
    } clearParts;
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    // The argument true includes inactive children in the search, so the guide is found even if it
    // is hidden at this point.
    auto* guide = lobby->GetGameObject().GetComponentInChildren<LobbyScreenGuide>(true);
    ASSERT_NE(guide, nullptr);
    session->Pilot->Entries.clear();
    // Pilot 107 becomes the only entry, at level 0 with 10 points and 2 plays. This is the state
    // in which the guide is expected to put up its blocker.
    PilotData first(107);
    first.Lv = 0;
    first.Point = 10;
    first.PlayCount = 2;
    session->Pilot->Entries.push_back(first);
    // The entries were written straight into the session with no message dispatched, so the guide
    // has to be refreshed by hand.
    guide->Refresh();
    Frames(2);
    ASSERT_TRUE(guide->IsBlockerEnabled());
    // Takes the world x and y of a UI object as the screen point to aim at.
    auto centre = [](engine::GameObject& go) {
        const engine::Vector3 p = go.GetTransform().Position();
        return engine::Vector2{p.x, p.y};
    };
    engine::GameObject& menuButton = lobby->MenuOpenButton->GetGameObject();
    engine::GameObject* hit = eng.GetInput().Raycast(centre(menuButton));
    ASSERT_NE(hit, nullptr);
    // The ray may land on a graphic inside the button, so children count as the button too. Were
    // the blocker on top here, the hit would be the blocker and the check would fail.
    EXPECT_TRUE(hit == &menuButton || hit->IsChildOf(menuButton)) << hit->Name();
    lobby->ToggleSlideMenu();
    Frames(40);
    ASSERT_TRUE(lobby->menuSlideOn);
    engine::GameObject* entry = lobby->Menu->Find("PilotMenuButton");
    ASSERT_NE(entry, nullptr);
    // The same probe with the menu slid open: the entry has to win over the blocker, which was
    // enabled above.
    hit = eng.GetInput().Raycast(centre(*entry));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == entry || hit->IsChildOf(*entry)) << hit->Name();
}

TEST_F(LobbyScreenTest, MenuEntriesOpenTheirPagesWithTheirData) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    OpenRecorder recorder;
    // Ranking is installed as well although no case expects it to open, so an open that got past
    // the region check would be recorded and fail its case.
    for (auto path : {LobbyScreenPaths::Trophy, LobbyScreenPaths::Ranking, LobbyScreenPaths::Shop, LobbyScreenPaths::UnitList,
                      LobbyScreenPaths::BattlePass, LobbyScreenPaths::Profile, LobbyScreenPaths::Collection, LobbyScreenPaths::BattleLog,
                      LobbyScreenPaths::Friend, LobbyScreenPaths::Setting, LobbyScreenPaths::Combination, LobbyScreenPaths::Event,
                      LobbyScreenPaths::MailBox, LobbyScreenPaths::Exploration})
        recorder.Install(path);
    GivePilots(1);
    // Pilot 107 and robot 203 are the selected units; the unit list and the pairing page must
    // receive these ids in their data.
    session->Robot->SelectedID = 203;
    struct Case {
        ScreenType type;
        std::string_view path;  // empty: nothing opens
        std::function<void(const std::shared_ptr<ScreenBase::Data>&)> check;
    };
    const Case cases[] = {
        {ScreenType::Lobby, {}, nullptr},
        {ScreenType::Trophy, LobbyScreenPaths::Trophy,
         [](auto& d) { EXPECT_EQ(std::dynamic_pointer_cast<TrophyScreenData>(d)->selectedId, -1); }},
        {ScreenType::Rank, {}, nullptr},  // the region allows no ranking: a toast
        {ScreenType::Shop, LobbyScreenPaths::Shop, [](auto& d) { EXPECT_EQ(std::dynamic_pointer_cast<ShopScreenData>(d)->EnterCategoryType, 0); }},
        {ScreenType::Pilot, LobbyScreenPaths::UnitList,
         [](auto& d) {
             auto u = std::dynamic_pointer_cast<UnitListScreenData>(d);
             EXPECT_EQ(u->unitType, LobbyUnitType::Pilot);
             EXPECT_EQ(u->selectedId, 107);
         }},
        {ScreenType::Robot, LobbyScreenPaths::UnitList,
         [](auto& d) {
             auto u = std::dynamic_pointer_cast<UnitListScreenData>(d);
             EXPECT_EQ(u->unitType, LobbyUnitType::Robot);
             EXPECT_EQ(u->selectedId, 203);
         }},
        {ScreenType::Social, {}, nullptr},
        {ScreenType::BattlePass, LobbyScreenPaths::BattlePass, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::Profile, LobbyScreenPaths::Profile, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::Spell, {}, nullptr},
        {ScreenType::Collection, LobbyScreenPaths::Collection, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::BattleLog, LobbyScreenPaths::BattleLog,
         [](auto& d) { EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<BattleLogScreenData>(d)->CurrentScrollY, 1); }},
        {ScreenType::Friend, LobbyScreenPaths::Friend, [](auto& d) { EXPECT_EQ(std::dynamic_pointer_cast<FriendScreenData>(d)->tabId, 2); }},
        {ScreenType::Clan, {}, nullptr},
        {ScreenType::Setting, LobbyScreenPaths::Setting, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::MatchSelect, {}, nullptr},
        {ScreenType::Combination, LobbyScreenPaths::Combination,
         [](auto& d) {
             auto c = std::dynamic_pointer_cast<CombinationScreenData>(d);
             EXPECT_EQ(c->UnitType, LobbyUnitType::Pilot);
             EXPECT_EQ(c->SelectedPilotId, 107);
             EXPECT_EQ(c->SelectedRobotId, 203);
         }},
        {ScreenType::Event, LobbyScreenPaths::Event, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::MailBox, LobbyScreenPaths::MailBox, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::RankGame, {}, nullptr},
        {ScreenType::Exploration, LobbyScreenPaths::Exploration, [](auto& d) { EXPECT_EQ(d, nullptr); }},
        {ScreenType::SuperRakmoor, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Emptied for each case, so a size of 1 means that this entry opened exactly one page.
        recorder.opens.clear();
        lobby->OnClick_MenuButton(c.type);
        // Cases without a path carry no check function. Leaving here keeps the empty std::function
        // from being called, which would throw.
        if (c.path.empty()) {
            EXPECT_TRUE(recorder.opens.empty());
            continue;
        }
        ASSERT_EQ(recorder.opens.size(), 1u);
        EXPECT_EQ(recorder.opens[0].path, c.path);
        c.check(recorder.opens[0].data);
    }
    EXPECT_EQ(Toast(), "Coming soon");
    // No pilot selected: the pairing page opens on pilot 101.
    GivePilots(0);
    recorder.opens.clear();
    lobby->GoTo_CombinationScreen(LobbyUnitType::Robot);
    ASSERT_EQ(recorder.opens.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<CombinationScreenData>(recorder.opens[0].data)->SelectedPilotId, 101);
    // The exploration gate: 0 owned pilots and the default limit 1.
    session->Pilot->Entries.clear();
    recorder.opens.clear();
    lobby->OnClick_MenuButton(ScreenType::Exploration);
    EXPECT_TRUE(recorder.opens.empty());
    EXPECT_EQ(Toast(), "More pilots");
    // Clearing the entries directly dispatches nothing, so the lock icon is brought up to date by
    // an explicit call.
    lobby->UpdateExplorationSlot();
    EXPECT_TRUE(lobby->ExplorationLockIcon->ActiveSelf());
    // The recorder is a local and its callbacks point to it, so the paths must be dropped before
    // it goes out of scope. Clearing removes every registered path, the lobby's own included, and
    // so the lobby is registered again right after.
    LobbyPages::ClearScreenPaths();
    RegisterLobbyScreen();
}

TEST_F(LobbyScreenTest, NoticeMarksFollowTheAccountAndTheMenuMarkWaitsForTheMenuToClose) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->MailButtonNoticeDot->ActiveSelf());
    EXPECT_FALSE(lobby->FriendButtonNoticeDot->ActiveSelf());
    // Marks that the enter may have lit are forced off, so the later checks start from a known
    // state.
    lobby->NewsButtonNotice->SetActive(false);
    lobby->MenuButtonNotice->SetActive(false);
    // A mail arrives while the menu is open: the menu's marks keep their state until it closes.
    lobby->ToggleSlideMenu();
    Frames(40);
    // Put out once more after the slide: from here on only the dispatched mail could light the
    // mark while the menu is open.
    lobby->MenuButtonNotice->SetActive(false);
    C2G::MailSelectListRes mails;
    C2G::PMailInfo mail;
    mail.MailID = 1;
    rk::proto::EnsurePresent(mails.MailInfos).emplace_back(mail);
    Dispatch(mails);
    EXPECT_FALSE(lobby->MenuButtonNotice->ActiveSelf());
    EXPECT_FALSE(lobby->MailButtonNoticeDot->ActiveSelf());
    // Closing the menu is what applies the held-back change; no second mail message is sent.
    lobby->ToggleSlideMenu();
    Frames(40);
    EXPECT_TRUE(lobby->MailButtonNoticeDot->ActiveSelf());
    EXPECT_TRUE(lobby->MenuButtonNotice->ActiveSelf());
    // A friend request lights the friend entry.
    C2G::GetFriendRequestListRes requests;
    rk::proto::EnsurePresent(requests.FriendPlayerInfos).emplace_back(Friend(77, "F77", 10));
    // The menu is closed by now, so the mark follows the message at once, without another toggle.
    Dispatch(requests);
    EXPECT_TRUE(lobby->FriendButtonNoticeDot->ActiveSelf());
}

TEST_F(LobbyScreenTest, APushUnderAnotherPageLeavesTheLobbyAlone) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    const int enters = lobby->EnterCount();
    // Exit followed by deactivation puts the lobby in the state of a page lying under another one,
    // while its object still exists.
    lobby->OnExit();
    lobby->GetGameObject().SetActive(false);
    lobby->TrophyPanel->NoticeDot->SetActive(false);
    C2G::ChangePilotInfoSig push;
    Dispatch(push);
    // An enter count that has not moved shows that the push did not run the enter steps on the
    // hidden page.
    EXPECT_EQ(lobby->EnterCount(), enters);
    lobby->GetGameObject().SetActive(true);
    // Coming back runs exactly one more enter, so the push did not leave an additional one queued.
    lobby->OnEnter();
    EXPECT_EQ(lobby->EnterCount(), enters + 1);
}

// ---- offers ------------------------------------------------------------------------------------------------

TEST(LobbyOffers, StoredListParsesDroppingEmptyAndForeignParts) {
    // The result is in ascending order rather than in stored order: 12 comes first in the text but
    // second in the list. The empty parts before 12 and between the commas add no id.
    EXPECT_EQ(ParseNoticeIds(",12,,7"), (std::vector<std::int32_t>{7, 12}));
    EXPECT_EQ(ParseNoticeIds(""), std::vector<std::int32_t>{});
    EXPECT_EQ(ParseNoticeIds("3,x,1"), (std::vector<std::int32_t>{1, 3}));
}

class LobbyOffersTest : public LobbyScreenTest {
protected:
    LobbyOffersTest() {
        std::vector<ConditionalShopTableRow> rows;
        // The same ids serve as shop ids in Offers, so each offer sent by a test has a table row.
        for (int id : {7, 12, 20}) {
            ConditionalShopTableRow r;
            r.ConditionalShopID = id;
            r.Thumbnail = "Offer/Starter";
            rows.push_back(r);
        }
        usertest::Load<ConditionalShopTable>(rows);
    }
    // Takes pairs of offer id and seconds until its end, counted on the device clock: {7, 600} is
    // offer 7 ending in ten minutes. Each call starts from a fresh login reply, so its list
    // replaces the earlier offers instead of adding to them, and an empty argument leaves none
    // running.
    void Offers(std::vector<std::pair<int, int>> idAndSeconds) {
        C2G::LoginRes res = Login();
        auto& list = rk::proto::EnsurePresent(rk::proto::EnsurePresent(res.playerInfo).conditionalShopInfos);
        for (auto [id, seconds] : idAndSeconds) {
            C2G::PConditionalShopInfo info;
            info.shopMasterID = id;
            info.endDateTime = DeviceTime(seconds);
            list.emplace_back(info);
        }
        Dispatch(res);
    }
};

TEST_F(LobbyOffersTest, ForcedOfferTakesTheFlagElseTheStoredList) {
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    const std::string key = Prefs::GetNewNoticeKey(NewNoticeType::ConditionalShopItem);
    // A stored list is used up only when it leads to an offer. With \"12,,7\" stored and offer 7
    // running, 7 opens and the text becomes empty; with only 20 running, nothing opens and the
    // text stays exactly as it was, double comma included. The flag is cleared in each case, even
    // when nothing is running.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> offers;
        bool flag;
        std::string stored;
        int opened;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"flag, offer 12 running", {{12, 600}}, true, "", 12, ""},
        {"flag, nothing running", {}, true, "7", 0, "7"},
        {"stored 12,,7 with 7 running", {{7, 600}}, false, "12,,7", 7, ""},
        {"stored 12,,7 with neither running", {{20, 600}}, false, "12,,7", 0, "12,,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offers(c.offers);
        // Set after the offers are dispatched, so the value under test holds no matter what the
        // login reply does to the flag.
        session->Shop->HasNewConditionShop = c.flag;
        eng.Settings().SetString(key, c.stored);
        // Reset for each case, so an id left by the previous one cannot pass for an opened offer;
        // 0 means that none was opened.
        lobby->conditionalShopId = 0;
        lobby->ForceOpenConditionalShopPopup();
        EXPECT_EQ(lobby->conditionalShopId, c.opened);
        EXPECT_FALSE(session->Shop->HasNewConditionShop);
        EXPECT_EQ(eng.Settings().GetString(key), c.storedAfter);
    }
}

TEST_F(LobbyOffersTest, OfferButtonCyclesEightSecondsAnOfferInTheSeededOrderAndRebuildsOnExpiry) {
    Offers({{7, 3600}, {12, 3600}, {20, 30}});
    std::vector<std::int32_t> draws;
    // Installed before the load because the order is drawn while the lobby builds its offer list.
    // The function is static and refers to the local draws, so it has to be removed before the
    // test ends.
    LobbyScreen::Random = [&draws](std::int32_t m) {
        draws.push_back(m);
        return 0;
    };
    LobbyScreen* lobby = LoadLobby(1);
    ASSERT_NE(lobby, nullptr);
    // The filtered list is ordered by end time descending, then id: 7, 12, 20. Draws of 0 swap
    // 0 <-> 2 then 0 <-> 1: 12, 20, 7.
    EXPECT_EQ(draws, (std::vector<std::int32_t>{3, 2}));
    EXPECT_TRUE(lobby->ConditionalShopButton->GetGameObject().ActiveSelf());
    std::vector<int> shown{lobby->conditionalShopId};
    // At eight seconds an offer, twenty one-second steps cover two changes: 12 at first, 20 after
    // about 8 s and 7 after about 16 s. The third change would come at about 24 s, so no offer
    // appears twice. Only changes are recorded, not every second.
    for (int second = 1; second <= 20; ++second) {
        eng.Step(1.0);
        if (shown.back() != lobby->conditionalShopId) shown.push_back(lobby->conditionalShopId);
    }
    EXPECT_EQ(shown, (std::vector<int>{12, 20, 7}));
    // Offer 20 runs out: the list is rebuilt without it.
    deviceNow += std::chrono::seconds(40);
    for (int second = 0; second < 20; ++second) eng.Step(1.0);
    EXPECT_NE(lobby->conditionalShopId, 20);
    // No offers: the button hides.
    Offers({});
    lobby->UpdateConditionalShopIcon();
    EXPECT_FALSE(lobby->ConditionalShopButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(lobby->conditionalShopId, 0);
    LobbyScreen::Random = nullptr;
}

// ---- the controller ------------------------------------------------------------------------------------------

C2G::PConditionalInAppPackageInfo Package(int id, bool bought, std::int64_t endTicks) {
    C2G::PConditionalInAppPackageInfo p;
    p.shopMasterID = id;
    p.isPurchased = bought;
    p.endDateTime = rk::proto::Timestamp{endTicks, rk::proto::TimeKind::Utc};
    return p;
}

TEST(LobbyControllerRules, PackageAndRejoinAnswers) {
    const std::int64_t now = rk::proto::Timestamp::Utc(2026, 12, 15).UtcTicks();
    const rk::proto::Timestamp at{now, rk::proto::TimeKind::Utc};
    const std::int64_t s = rk::proto::Timestamp::TicksPerSecond;
    EXPECT_EQ(LobbyController::FindRunningPackage({}, at), nullptr);
    // A package ending at this very tick no longer counts as running: the end has to lie strictly
    // in the future.
    const std::vector<C2G::PConditionalInAppPackageInfo> endsNow{Package(1, false, now)};
    EXPECT_EQ(LobbyController::FindRunningPackage(endsNow, at), nullptr);
    // Package 1 is bought and 2 ended a second ago, so both are passed over. 3 and 4 are both
    // running, and 3 wins because it comes first in the list, although 4 lasts longer.
    const std::vector<C2G::PConditionalInAppPackageInfo> list{Package(1, true, now + 60 * s), Package(2, false, now - s),
                                                              Package(3, false, now + s), Package(4, false, now + 60 * s)};
    ASSERT_NE(LobbyController::FindRunningPackage(list, at), nullptr);
    EXPECT_EQ(LobbyController::FindRunningPackage(list, at)->shopMasterID, 3);
    // 1100 (no reply in time) shows its member's name, as any other code does.
    const std::string timeout = rk::EnumToString(static_cast<MsgErrorCode>(1100));
    // Makes sure the name lookup returned more than the bare number, since the same string is the
    // expected toast in the table below.
    EXPECT_NE(timeout, "1100");
    struct Case {
        MsgErrorCode code;
        std::string toast;
    };
    // Success gives an empty text, so there is nothing to show. The two room errors have texts of
    // their own, and a code without a member name, such as 987654, falls back to its digits.
    const Case cases[] = {{MsgErrorCode::Success, ""},
                          {MsgErrorCode::ContentErrorFullRoomSlot, "Room is full"},
                          {MsgErrorCode::ContentErrorRoomCodeNotExist, "Room not exists"},
                          {static_cast<MsgErrorCode>(1100), timeout},
                          {static_cast<MsgErrorCode>(987654), "987654"}};
    for (const Case& c : cases) {
        C2G::JoinRoomRes res;
        res.errorCode = c.code;
        EXPECT_EQ(LobbyController::RejoinToast(res), c.toast);
    }
}

TEST_F(LobbyScreenTest, SceneStartOffersTheFirstRunningPackageOnceAndRejoinsTheRememberedRoom) {
    Connect();
    C2G::JoinRoomRes full;
    full.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::JoinRoomReq>(), full);
    const std::int64_t now = session->Time->UtcNowTicks();
    const std::int64_t s = rk::proto::Timestamp::TicksPerSecond;
    // Both packages are running, but the search stops at the first one, 5. As 5 is already in the
    // displayed set, the scene start offers nothing and does not move on to 6.
    session->Shop->ConditionalPackages = {Package(5, false, now + 600 * s), Package(6, false, now + 900 * s)};
    session->Shop->ConditionalPackageDisplayed = {5};
    // Set before the load, since the controller reads it at scene start and then sends the join
    // request.
    UserData::FriendlyMatchRoomCode = "ROOM1";
    rk::LogCapture log(rk::LogLevel::Error);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    // The request, the reply and the toast take several steps. Once the toast is there the
    // exchange is complete, so the request count below is final.
    ASSERT_TRUE(StepUntil([&] { return Toast() == "Room is full"; }));
    ASSERT_EQ(Received<C2G::JoinRoomReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::JoinRoomReq>().front().roomCode, "ROOM1");
    EXPECT_FALSE(Received<C2G::MailSelectListReq>().empty());
    // The first running package was shown before: no popup, nothing added.
    EXPECT_EQ(session->Shop->ConditionalPackageDisplayed, (std::set<std::int32_t>{5}));
    EXPECT_FALSE(log.Contains("EncouragePackagePopup"));
    // The room code is static; left set, it would make the next lobby load in another test try to
    // rejoin.
    UserData::FriendlyMatchRoomCode.reset();
}

TEST_F(LobbyScreenTest, MatchFoundVibratesWhenEnabledAndOpensThePopupByPath) {
    static const bool registered = [] {
        engine::RegisterPrefab("Prefabs/UI/Popup/MatchFoundPopup", [](engine::GameObject& root) {
            root.MakeRect();
            root.AddComponent<FoundPopup>().IsCloseAfterMatchSuccess = false;
        });
        return true;
    }();
    (void)registered;
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    LobbyController* controller = LobbyController::Instance();
    ASSERT_NE(controller, nullptr);
    // With a vibrator present on the device, the setting alone decides whether the count goes up.
    eng.GetDevice().SetHasVibrator(true);
    for (bool vibration : {false, true}) {
        SCOPED_TRACE(vibration);
        GameSettings::VibrationEnabled().Set(vibration);
        // The device count runs on through both passes, so each pass compares with its own
        // starting value.
        const int before = eng.GetDevice().VibrationCount();
        // Removes the popup of the previous pass; the count of one below then belongs to this
        // pass.
        PopupManager::Instance()->CloseAll();
        controller->OnMatchSuccess(CompletedMatchInfo{});
        EXPECT_EQ(eng.GetDevice().VibrationCount() - before, vibration ? 1 : 0);
        ASSERT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
        controller->OnFailStartingGameSig(C2G::FailStartingGameSig{});
        // Counted from the same starting value: with vibration on, the found match adds one and
        // the failed start adds another, which makes 2. With it off, neither adds any.
        EXPECT_EQ(eng.GetDevice().VibrationCount() - before, vibration ? 2 : 0);
    }
}

}  // namespace
}  // namespace lobbytest
