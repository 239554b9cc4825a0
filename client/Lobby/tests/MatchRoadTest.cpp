// The matchmaking road in the lobby: the search timer's text, the battle control's button per
// match state and party role, the start road (rank gates, leaving a party of one, the search),
// the blocking buttons, the indicators and the lobby guide's pointers per account state; on the
// account model with its replies injected, and the party-of-one road on the fake game server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Lobby/LobbyMatchParts.h"
#include "client/Lobby/LobbyMatchmakingButton.h"
#include "client/Lobby/MatchIndicator.h"
#include "client/Lobby/MatchModeButton.h"
#include "client/Lobby/OutGameGuide.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/System/Prefs.h"
#include "client/User/EventStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/TrophyStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Catalogue.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/RankTables.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using State = MatchManager::StateType;

// Most tests here put the match manager, the party and the selected pilot into a state, let a
// control react through an explicit refresh, a dispatched reply or stepped frames, and read back
// which objects are active. The MatchRoad constructor builds the button and the shared pointers
// that the two derived fixtures also rely on. Table-driven cases on that fixture share one
// account, so they begin by cleaning up the match and overwriting what the last case left. Replies
// are injected by hand, except in the party-of-one test, which talks over a socket and has to step
// the engine until the answer arrives.
TEST(MatchTimeFormat, MinutesWrapAtAnHour) {
    // Fractions are cut, not rounded: 59.9 gives 00:59. Whole hours are dropped: 3725 is 3600 +
    // 125, so it shows 02:05. Negative and NaN times fall back to 00:00.
    const std::pair<double, const char*> cases[] = {{0, "00:00"},      {59.9, "00:59"},    {75, "01:15"},
                                                    {3599, "59:59"},   {3600, "00:00"},    {3725, "02:05"},
                                                    {-1, "00:00"},     {std::nan(""), "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GetPrettyMatchingTimeFormat(seconds), text) << seconds;
}

class MatchRoad : public usertest::LobbyFixture {
protected:
    MatchRoad() {
        // The comma expression runs the registration and yields true for the static, so it happens
        // once per process, with the first fixture built, however many tests follow.
        static const bool registered = (RegisterPopup(), true);
        (void)registered;
        C2G::LinkCatalogue();
        std::vector<std::pair<std::string, std::string>> texts;
        for (const char* key : {"RankGame_Toast_LevelCondition", "RankGame_Toast_RankSeasonFinish", "RankGame_Toast_Penalty1",
                                "RankGame_Toast_Penalty2", "RankGame_Toast_Penalty3", "System_Team_Exit"})
            texts.emplace_back(key, key);
        // Each text is its own key, so a toast assertion names the key that was shown and needs no
        // translated wording.
        usertest::LoadTexts(texts);
        // 21:30 UTC: two and a half hours to midnight.
        deviceNow = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + 21h + 30min;
        match = MatchManager::Instance();
        (void)PopupManager::Instance();
        // A selected pilot must exist before the button is built and refreshed; without one the
        // refresh keeps whichever button was showing and greys the start button.
        GivePilot(101, 3);
        root = &eng.CreateObject("Lobby");
        root->MakeRect();
        // Built inactive and then shown, as a copy of the lobby page is.
        engine::GameObject& slot = engine::uibuild::Box(*root, "MatchmakingButtonSlot", {0, 0}, {420, 150});
        slot.SetActive(false);
        LobbyMatchParts::BuildMatchmakingButton(slot);
        slot.SetActive(true);
        button = slot.GetComponent<LobbyMatchmakingButton>();
    }
    // Replaces the whole pilot list with this one entry and selects it, so calling it again
    // changes the level without leaving the earlier pilot behind.
    void GivePilot(int id, int level, int plays = 0) {
        PilotData p(id);
        p.Lv = level;
        p.PlayCount = plays;
        session->Pilot->Entries.assign(1, p);
        session->Pilot->SelectedID = id;
    }
    // Gives the name of the active button's object. With no active button it gives "-", so a
    // comparison fails readably instead of following a null pointer.
    std::string Shown() const {
        engine::Button* active = button->ActiveButton();
        return active != nullptr ? active->GetGameObject().Name() : "-";
    }
    // Empty when no toast is up, which lets a case that expects no toast compare with "".
    std::string Toast() const {
        SystemNoticePopup* toast = PopupManager::Instance()->ToastPopup();
        return toast != nullptr && toast->MessageText ? toast->MessageText->GetText() : "";
    }
    // Injects a default start reply as if the server had answered. The state stays Finding; what
    // changes is that the search becomes cancelable.
    void Found() {
        C2G::StartMatchmakingRes res;
        Dispatch(res);
    }
    MatchManager* match = nullptr;
    engine::GameObject* root = nullptr;
    LobbyMatchmakingButton* button = nullptr;
};

TEST_F(MatchRoad, ButtonPerStateAndRole) {
    // One row is a party role, the readiness of both sides and the search, followed by the button
    // expected and whether it takes clicks. The three readiness flags have no effect in solo rows,
    // where no party is made.
    struct Case {
        const char* name;
        int party;  // 0 none, 1 host, 2 member
        bool membersReady, memberOffline, ownReady;
        bool search, cancelable;
        const char* shown;
        bool interactable;
    };
    // A host can start when the other member is both ready and online; either flag failing leaves
    // the start button visible but not clickable. Before the start reply a solo player can already
    // click cancel, while a host cannot. A ready member keeps the cancel-ready button even during
    // a search.
    const Case cases[] = {
        {"solo idle", 0, true, false, false, false, false, "StartMatchmakingButton", true},
        {"solo searching before the reply", 0, true, false, false, true, false, "CancelMatchmakingButton", true},
        {"host all ready", 1, true, false, false, false, false, "StartMatchmakingButton", true},
        {"host one not ready", 1, false, false, false, false, false, "StartMatchmakingButton", false},
        {"host one offline", 1, true, true, false, false, false, "StartMatchmakingButton", false},
        {"host searching, not cancelable", 1, true, false, false, true, false, "CancelMatchmakingButton", false},
        {"host searching, cancelable", 1, true, false, false, true, true, "CancelMatchmakingButton", true},
        {"member not ready", 2, true, false, false, false, false, "ReadyButton", true},
        {"member ready, searching", 2, true, false, true, true, false, "CancelReadyButton", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one fixture, so the last search, team code and member list must all go
        // first; a leftover party would turn the next solo case into a host or member case.
        match->CleanupGame();
        session->Team->SetTeamCode("");
        session->Team->TeamMembersInfo = {};
        if (c.party != 0) {
            auto me = Member(Me, c.party == 1);
            me.isReady = c.ownReady;
            auto other = Member(7, c.party == 2);
            other.isReady = c.membersReady;
            other.isOffline = c.memberOffline;
            // Both orders put the host's entry first, so the local player is first as host and
            // second as member.
            JoinParty(c.party == 1 ? std::vector<TeamMemberInfo>{me, other} : std::vector<TeamMemberInfo>{other, me});
        }
        if (c.search) {
            match->StartMatchmaking();
            // The reply is injected just for the cancelable rows. The others stay in the gap
            // between the request and its answer.
            if (c.cancelable) Found();
        }
        // Refreshes by hand because the resets above assign the member list directly, and the
        // result should not hang on a change notification.
        button->UpdateButtonState();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(button->ActiveButton()->Interactable(), c.interactable);
        if (std::string(c.shown) == "StartMatchmakingButton") {
            // The grey effect is the inverse of interactable: a blocked start button has the
            // effect on at factor 1, a usable one has it off at factor 0.
            EXPECT_EQ(button->StartGrayscale()->Enabled(), !c.interactable);
            EXPECT_FLOAT_EQ(button->StartGrayscale()->GrayscaleFactor(), c.interactable ? 0.0f : 1.0f);
        }
        // Each frame the cancel button animates and loses its grey only while cancelable.
        Frames(1);
        if (std::string(c.shown) == "CancelMatchmakingButton") {
            // These looks follow cancelable, not interactable. In the solo case before the reply
            // the button takes clicks, yet it stays grey with its animation off.
            EXPECT_EQ(button->CancelAnimation()->Enabled(), c.cancelable);
            EXPECT_FLOAT_EQ(button->CancelGrayscale()->GrayscaleFactor(), c.cancelable ? 0.0f : 1.0f);
        }
    }
}

// The search starts while pilot 101 is still selected, so the cancel button is up when the
// selection is dropped. The next refresh must not swap it, but it still greys the start button,
// which is hidden at that moment.
TEST_F(MatchRoad, NoPilotGreysStartAndKeepsTheShownButton) {
    match->StartMatchmaking();
    button->UpdateButtonState();
    ASSERT_EQ(Shown(), "CancelMatchmakingButton");
    session->Pilot->SelectedID = 0;
    button->UpdateButtonState();
    EXPECT_EQ(Shown(), "CancelMatchmakingButton");
    EXPECT_FALSE(button->StartGrayscale() == nullptr);
    EXPECT_TRUE(button->StartGrayscale()->Enabled());
    EXPECT_FLOAT_EQ(button->StartGrayscale()->GrayscaleFactor(), 1.0f);
}

// Beyond the first frame nothing is refreshed by hand here: the click, the dispatched replies and
// the party change must reach the button through its own reactions.
TEST_F(MatchRoad, TheButtonFollowsStateChangesAndTheParty) {
    Frames(1);
    EXPECT_EQ(Shown(), "StartMatchmakingButton");
    button->OnClick_StartMatchmakingButton();  // a plain mode: no gate
    EXPECT_EQ(match->State(), State::Finding);
    EXPECT_EQ(Shown(), "CancelMatchmakingButton");
    // The start reply comes before the cancel click, since it is what makes the search cancelable.
    // The stop reply is then injected too, and the state is back to None once it has been handled.
    Found();
    button->OnClick_CancelMatchmakingButton();
    C2G::StopMatchmakingRes stopped;
    Dispatch(stopped);
    EXPECT_EQ(match->State(), State::None);
    EXPECT_EQ(Shown(), "StartMatchmakingButton");
    // Joining as an unready member is enough to swap the start button for the ready button.
    JoinParty({Member(7, true), Member(Me)});
    EXPECT_EQ(Shown(), "ReadyButton");
}

// Each case sets level, season and penalty, clicks start once, and checks both the toast and
// whether the search began. The two are separate results: one or two early leaves show a warning
// and still start.
TEST_F(MatchRoad, RankGates) {
    RankSeasonTableRow season;
    season.RankSeasonNumber = 1;
    // The fixture's clock stands at 21:30 on 15 December 2026, so a season ending at the start of
    // 20 December is still running.
    season.End_Time = rk::tables::DateTime(2026, 12, 20, 0, 0, 0, rk::tables::DateTimeKind::Utc);
    struct Case {
        const char* name;
        bool rank;
        int level;
        bool seasonOn;
        int penalty, penaltyDay;
        const char* toast;
        bool started;
    };
    // The penalty day is year, month and day in one number. 20261215 is the fixture's today, so
    // three leaves block, and the toast carries the time to midnight: 24:00 less 21:30 is
    // 02:30:00. With 20261214 the same count is ignored. Level 10 itself passes the level gate.
    // The first row fails all three rank conditions and still starts, because its mode is not the
    // ranked one.
    const Case cases[] = {
        {"a plain mode skips every gate", false, 1, false, 3, 20261215, "", true},
        {"level 9 below the default 10", true, 9, true, 0, 0, "RankGame_Toast_LevelCondition", false},
        {"season over", true, 10, false, 0, 0, "RankGame_Toast_RankSeasonFinish", false},
        {"three early leaves today", true, 10, true, 3, 20261215, "RankGame_Toast_Penalty3 02:30:00", false},
        {"three early leaves yesterday", true, 10, true, 3, 20261214, "", true},
        {"two early leaves", true, 10, true, 2, 20261215, "RankGame_Toast_Penalty2", true},
        {"one early leave", true, 12, true, 1, 20261215, "RankGame_Toast_Penalty1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match->CleanupGame();
        // A toast left from the last case would be read as this case's result, which matters most
        // for the rows that expect none.
        PopupManager::Instance()->RemoveToast();
        // The account's season number stays 1 in all cases. With the table emptied no row matches
        // it, which counts as the season being over.
        if (c.seasonOn) usertest::Load<RankSeasonTable>({season});
        else usertest::Load<RankSeasonTable>({});
        session->RankGame->RankGameSeasonInfo.seasonMasterID = 1;
        session->RankGame->RankGameSeasonInfo.dailyPenaltyCount = c.penalty;
        session->RankGame->RankGameSeasonInfo.dailyPenaltyDayFormat = c.penaltyDay;
        // Condition 4 is the rank mode and 1 a plain mode, the same values the mode table in the
        // mode button's test uses.
        match->ChangeGameMode(c.rank ? 4 : 1);
        GivePilot(101, c.level);
        // Season, penalty, mode and level must all be in place by now, since the gates are checked
        // inside the click.
        button->OnClick_StartMatchmakingButton();
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(match->State() == State::Finding, c.started);
    }
}

// The button's clicks, the grey effect and the disabled look have to agree: one verdict drives all
// three, so the case table needs a single expected value.
TEST_F(MatchRoad, BlockingButtonFlags) {
    struct Case {
        const char* name;
        bool withinTeam, whenNone;
        int party;  // 0 none, 1 host, 2 member not ready, 3 member ready
        bool search, pilot, allowed;
    };
    // Being in a party does not block by itself: an idle host and an unready member may click, a
    // ready member may not. Turning off the within-team flag blocks even the idle host. With no
    // pilot selected, the second flag alone decides between the last two rows.
    const Case cases[] = {
        {"idle solo", true, true, 0, false, true, true},
        {"searching", true, true, 0, true, true, false},
        {"host idle", true, true, 1, false, true, true},
        {"host idle, not within a team", false, true, 1, false, true, false},
        {"member not ready", true, true, 2, false, true, true},
        {"member ready", true, true, 3, false, true, false},
        {"no pilot, usable without one", true, true, 0, false, false, true},
        {"no pilot, needs one", true, false, 0, false, false, false},
    };
    engine::GameObject& go = engine::uibuild::Box(*root, "Blocked", {0, 0}, {100, 100});
    go.AddComponent<engine::Image>();
    auto& b = go.AddComponent<engine::Button>();
    engine::GameObject& look = go.CreateChild("Disabled");
    look.AddComponent<UIDisabledIndicator>();
    auto& effect = go.AddComponent<engine::UIEffect>();
    // Added last, when the button, the effect and the disabled look it switches are already on the
    // object.
    auto& blocking = go.AddComponent<MatchBlockingButton>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match->CleanupGame();
        session->Team->SetTeamCode("");
        session->Team->TeamMembersInfo = {};
        blocking.IsAvailableWithinTeam = c.withinTeam;
        blocking.IsAvailableWhenSelectedNone = c.whenNone;
        session->Pilot->SelectedID = c.pilot ? 101 : 0;
        if (c.party != 0) {
            auto me = Member(Me, c.party == 1);
            // True just for party 3, so the host row and the unready member row both leave the
            // local player unready.
            me.isReady = c.party == 3;
            JoinParty(c.party == 1 ? std::vector<TeamMemberInfo>{me, Member(7)} : std::vector<TeamMemberInfo>{Member(7, true), me});
        }
        if (c.search) match->StartMatchmaking();
        // Optional, so a callback that did not run stays distinct from one that reported
        // State::None.
        std::optional<State> seen;
        blocking.OnAfterChangedMatchState = [&](State s) { seen = s; };
        // Calls the handler directly with the current state; the owner's callback must then
        // receive that same state after the button has been updated.
        blocking.OnChangedMatchState(match->State());
        EXPECT_EQ(b.Interactable(), c.allowed);
        EXPECT_EQ(effect.Enabled(), !c.allowed);
        EXPECT_EQ(look.ActiveSelf(), !c.allowed);
        EXPECT_EQ(seen, match->State());
        blocking.OnAfterChangedMatchState = nullptr;  // `seen` ends with this case
    }
    // Disabling drops the owner's callback.
    go.SetActive(false);
    EXPECT_FALSE(blocking.OnAfterChangedMatchState);
}

// Two displays of one search clock are compared: the lobby's indicator, which hides its own
// object, and the popup's, which hides a content child.
TEST_F(MatchRoad, IndicatorsShowTheSearchTime) {
    engine::GameObject& slot = engine::uibuild::Box(*root, "MatchIndicatorSlot", {0, 0}, {600, 100});
    slot.SetActive(false);
    LobbyMatchParts::BuildMatchIndicator(slot);
    slot.SetActive(true);
    auto* indicator = slot.GetComponentInChildren<MatchIndicator>(true);
    ASSERT_NE(indicator, nullptr);
    engine::GameObject& popupGo = root->CreateChild("InPopup");
    engine::GameObject& content = popupGo.CreateChild("Content");
    auto& inPopup = popupGo.AddComponent<MatchIndicatorInClaimingPopup>();
    // The popup's references are wired by hand. The content is a child, so hiding it leaves the
    // object that carries the component active.
    inPopup.ContentObj = engine::Ref<engine::GameObject>(&content);
    inPopup.MatchTime = engine::Ref<engine::Text>(&content.AddComponent<engine::Text>());
    // Switched off and on so that enabling happens again with both references set; the component
    // was added to an active object before it had them.
    popupGo.SetActive(false);
    popupGo.SetActive(true);
    Frames(1);
    EXPECT_FALSE(indicator->GetGameObject().ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
    match->StartMatchmaking();
    // 750 frames of 0.1 seconds make 75 seconds, which both displays must show as 01:15.
    Frames(75 * 10, 0.1);
    EXPECT_TRUE(indicator->GetGameObject().ActiveSelf());
    EXPECT_EQ(indicator->MatchTime->GetText(), "01:15");
    EXPECT_EQ(inPopup.MatchTime->GetText(), "01:15");
    EXPECT_TRUE(indicator->CancelIcon->GetGameObject().ActiveSelf());
    // A party member who is not the host: no cancel icon, the cancel does nothing.
    JoinParty({Member(7, true), Member(Me)});
    Frames(1);
    EXPECT_FALSE(indicator->CancelIcon->GetGameObject().ActiveSelf());
    // The reply makes the search cancelable, so when the click below changes nothing, the cause is
    // the player's role and not a missing answer.
    Found();
    indicator->MatchCancelButton->onClick.Invoke();
    EXPECT_EQ(match->State(), State::Finding);
    // Outside Finding the lobby's indicator hides; the popup's stays in every state but None.
    match->CleanupGame();
    Frames(1);
    EXPECT_FALSE(indicator->GetGameObject().ActiveSelf());
    EXPECT_FALSE(content.ActiveSelf());
}

// Follows one button from an empty group table to a low grade, a grade raised by the party, rank
// mode and an unknown mode. The order matters, because the party joined midway is still there for
// the final click.
TEST_F(MatchRoad, ModeButtonGradeRankAndParty) {
    // Derives the minimums from the maximums, which fits just the two groups loaded below: 299 and
    // 99 give totals 0 to 299 and pilot trophies 0 to 99; the larger values give 300 and 100 as
    // the lower bounds.
    auto group = [](int index, int maxTotal, int pilotMax) {
        MatchGroupTrophyTableRow r;
        r.TrophyIndex = index;
        r.MinTotalTrophy = maxTotal == 299 ? 0 : 300;
        r.MaxTotalTrophy = maxTotal;
        r.PilotMinTrophy = pilotMax == 99 ? 0 : 100;
        r.PilotMaxTrophy = pilotMax;
        return r;
    };
    // Two modes are enough: match condition 1 for a graded mode and 4 for rank mode. Each row is
    // built by a lambda called on the spot, so the rows can be written inside the list.
    usertest::Load<GameModeTable>({[] {
                                       GameModeTableRow r;
                                       r.ID = 100001;
                                       r.ModeMatchCondition = 1;
                                       r.ModeName = "Mode_Solo_Name";
                                       return r;
                                   }(),
                                   [] {
                                       GameModeTableRow r;
                                       r.ID = 400000;
                                       r.ModeMatchCondition = 4;
                                       r.ModeName = "Mode_Rank_Name";
                                       return r;
                                   }()});
    engine::GameObject& slot = engine::uibuild::Box(*root, "ModeSlot", {0, 0}, {240, 90});
    auto& mode = slot.AddComponent<MatchModeButton>();
    engine::GameObject& buttonGo = slot.CreateChild("Button");
    mode.Button = engine::Ref<engine::Button>(&buttonGo.AddComponent<engine::Button>());
    mode.GameGradeImage = engine::Ref<engine::Image>(&slot.CreateChild("Grade").AddComponent<engine::Image>());
    mode.RankTierImage = engine::Ref<engine::Image>(&slot.CreateChild("Tier").AddComponent<engine::Image>());
    // Two separate sprite objects, because the checks below compare which pointer the image holds,
    // not what it looks like.
    mode.RookieSprite = std::make_shared<engine::Sprite>();
    mode.VeteranSprite = std::make_shared<engine::Sprite>();
    // Without match groups in the tables: logged, the rookie icon.
    mode.Setup(100001);
    EXPECT_EQ(mode.GameGradeImage->GetSprite(), mode.RookieSprite);
    // Loading the table redraws nothing, so the refresh is called by hand. The account falls in
    // the first group and keeps the rookie icon, this time from a matching row and not from the
    // fallback.
    usertest::Load<MatchGroupTrophyTable>({group(1, 299, 99), group(2, 100000, 100000)});
    mode.RefreshGameGradeImage();
    EXPECT_EQ(mode.GameGradeImage->GetSprite(), mode.RookieSprite);
    // A veteran in the party raises the grade.
    auto veteran = Member(7, true);
    // 900 total trophies lie in 300 to 100000 and the pilot's 400 in 100 to 100000, so this member
    // meets both ranges of the second group while the local player does not.
    veteran.totalTrophyCount = 900;
    // The pilot info is an optional part of the message and has to be created before a field in it
    // can be written.
    rk::proto::EnsurePresent(veteran.pilotInfo).Trophy = 400;
    JoinParty({veteran, Member(Me)});
    mode.RefreshGameGradeImage();
    EXPECT_EQ(mode.GameGradeImage->GetSprite(), mode.VeteranSprite);
    // Rank mode: the tier instead of the grade; an unknown key is logged and shows no name.
    mode.Setup(400000);
    EXPECT_TRUE(mode.IsRankGameMode());
    EXPECT_FALSE(mode.GameGradeImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(mode.RankTierImage->GetGameObject().ActiveSelf());
    mode.Setup(12345);
    EXPECT_FALSE(mode.IsRankGameMode());
    // In a party the button opens nothing (and the page controller is not asked).
    mode.OnClickMatchModeButton();
}

// ---- the party of one on the game server -------------------------------------------------------

class MatchRoadOnServer : public MatchRoad {
protected:
    // The limit is five seconds of real time, not engine time, because the answer comes over a
    // socket. Each pass advances the engine by 0.02 seconds and then sleeps briefly to let the
    // server run. The condition is tested before the deadline, so one that already holds succeeds
    // without a step. Returns false on timeout.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::vector<MsgType> Sent() const {
        std::vector<MsgType> types;
        for (const auto& f : server.Frames()) types.push_back(f.msgType);
        return types;
    }
    rk::testing::FakeGameServer server;
};

// Clicking start while alone in a party sends a leave request first, and the search waits for its
// reply.
TEST_F(MatchRoadOnServer, APartyOfOneLeavesFirst) {
    // Both results of the leave must lead on to the search; an error differs just in showing no
    // exit toast.
    for (const MsgErrorCode code : {MsgErrorCode::Success, MsgErrorCode::ContentErrorFullRoomSlot}) {
        SCOPED_TRACE(static_cast<int>(code));
        // A new server for each case, so its received frames start at index 0 and the order checks
        // below can use fixed positions.
        rk::testing::FakeGameServer fresh;
        C2G::TeamLeaveRes leave;
        leave.errorCode = code;
        // The answer is set up before the connection exists, so the leave request cannot arrive
        // without one.
        fresh.ReplyTo(MsgType::CtoG_LeaveTeamReq, leave);
        match->CleanupGame();
        PopupManager::Instance()->RemoveToast();
        NetworkManager* net = NetworkManager::Instance();
        auto connect = net->Connect("127.0.0.1", fresh.Port());
        ASSERT_TRUE(StepUntil([&] { return connect.IsReady(); }));
        ASSERT_TRUE(connect.GetResult());
        // The party holds the local player alone, as host, which is the condition for the leave
        // request.
        JoinParty({Member(Me, true)});
        button->OnClick_StartMatchmakingButton();
        EXPECT_EQ(match->State(), State::None);  // nothing before the leave reply
        ASSERT_TRUE(StepUntil([&] { return match->State() == State::Finding; }));
        // The client's state can turn to Finding before the server has read the start request, so
        // the arrival of the second frame is awaited separately.
        ASSERT_TRUE(StepUntil([&] { return fresh.Frames().size() >= 2; }));
        const auto frames = fresh.Frames();
        EXPECT_EQ(frames[0].msgType, MsgType::CtoG_LeaveTeamReq);
        EXPECT_EQ(frames[1].msgType, MsgType::CtoG_StartMatchmakingReq);
        EXPECT_EQ(Toast(), code == MsgErrorCode::Success ? "System_Team_Exit" : "");
        // The manager outlives the case but this server does not, so the connection is closed and
        // the close awaited before the server goes out of scope.
        net->Disconnect();
        StepUntil([&] { return !net->Connected(); });
    }
}

// ---- the lobby guide ----------------------------------------------------------------------------

class LobbyGuideTest : public MatchRoad {
protected:
    // Builds on the MatchRoad constructor, whose root must exist first, and leaves the guide
    // inactive so that each test decides when it looks at the account.
    LobbyGuideTest() {
        engine::GameObject& go = root->CreateChild("Guide");
        go.MakeRect();
        auto& controller = go.AddComponent<OutGameGuideController>();
        engine::GameObject& blocker = go.CreateChild("Blocker");
        blocker.MakeRect();
        controller.Blocker = engine::Ref<engine::GameObject>(&blocker);
        engine::GameObject& contents = go.CreateChild("Contents");
        contents.MakeRect();
        controller.Contents = engine::Ref<engine::GameObject>(&contents);
        controller.Unmask = engine::Ref<engine::Unmask>(&go.CreateChild("Unmask").AddComponent<engine::Unmask>());
        this->blocker = &blocker;
        // Switched off before the guide component is added, so the guide is not enabled until its
        // pointer list is filled and a test activates the object.
        go.SetActive(false);
        guide = &go.AddComponent<LobbyScreenGuide>();
        // Step 4 gets no pointer. Each other step has a hidden pointer under the guide and a
        // target of its own under the lobby root.
        for (int step : {0, 1, 2, 3, 5, 6, 7, 8}) {
            engine::GameObject& pointer = go.CreateChild("Pointer" + std::to_string(step));
            pointer.MakeRect();
            pointer.SetActive(false);
            engine::GameObject& target = root->CreateChild("Target" + std::to_string(step));
            target.MakeRect();
            guide->GuideElements.push_back({static_cast<LobbyScreenGuide::LobbyGuideStep>(step),
                                            engine::Ref<engine::RectTransform>(pointer.GetRectTransform()),
                                            engine::Ref<engine::RectTransform>(target.GetRectTransform())});
        }
        guideObject = &go;
    }
    // Hides MatchRoad's function of the same name. The steps become plain numbers so the cases can
    // list them as integers and a failure prints readable values.
    std::vector<int> Shown() const {
        std::vector<int> steps;
        for (auto s : guide->ShownSteps()) steps.push_back(static_cast<int>(s));
        return steps;
    }
    LobbyScreenGuide* guide = nullptr;
    engine::GameObject* guideObject = nullptr;
    engine::GameObject* blocker = nullptr;
};

// The guide picks its pointers when its object is enabled, so each case prepares the whole account
// first and then switches the object off and on.
TEST_F(LobbyGuideTest, PointersPerAccountState) {
    struct Case {
        const char* name;
        int firstPilotLevel;  // -1 no entry
        int firstPilotPieces;
        int plays;
        bool attendance;
        bool searching;
        int trophies;
        bool duoStep1;
        std::vector<int> shown;
        bool blockerFlag, blockerShown;
    };
    // Without an entry for pilot 107 step 2 shows; ten pieces at level 0 give step 5. After the
    // first match, waiting attendance gives step 3 and 100 trophies give step 7, together in one
    // row; 99 trophies or a set introduction flag leaves step 7 out. One play with neither of
    // those gives step 6, unless a search is running. In the row with two pointers the blocker
    // flag is set although the blocker object stays hidden.
    const Case cases[] = {
        {"new account", -1, 0, 0, false, false, 0, false, {2}, true, true},
        {"first pilot's pieces collected", 0, 10, 3, false, false, 0, false, {5}, true, true},
        {"after the first match, attendance waiting, duo open", 1, 0, 1, true, false, 100, false, {3, 7}, true, false},
        {"after the first match", 1, 0, 1, false, false, 0, false, {6}, false, false},
        {"after the first match, searching", 1, 0, 1, false, true, 0, false, {}, false, false},
        {"99 trophies: no duo", 1, 0, 5, false, false, 99, false, {}, false, false},
        {"duo already introduced", 1, 0, 5, false, false, 300, true, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match->CleanupGame();
        session->Pilot->Entries.clear();
        if (c.firstPilotLevel >= 0) {
            PilotData first(107);
            first.Lv = c.firstPilotLevel;
            first.Point = c.firstPilotPieces;
            first.PlayCount = c.plays;
            first.Trophy = c.trophies;
            session->Pilot->Entries.push_back(first);
        } else {
            // The account still has a pilot in this branch; what it lacks is the entry for 107
            // that the guide looks for.
            PilotData other(101);
            other.Lv = 1;
            other.PlayCount = c.plays;
            session->Pilot->Entries.push_back(other);
        }
        std::vector<RakmEvent> events;
        if (c.attendance) {
            RakmEvent attendance;
            attendance.eventMasterID = 2;
            attendance.eventProgress = 1;
            events.push_back(attendance);
        }
        // Set in every case, also with an empty list, which clears the attendance event of the
        // case before.
        session->Event->SetEventHistory(events);
        session->Trophy->SetPlayerTrophyRewardStep(1);  // the trophy reward pointer stays away
        // Settings outlive the case, so the flag is written as 0 too and not merely left alone.
        eng.Settings().SetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step1, c.duoStep1 ? 1 : 0);
        // The search has to be running before the guide is enabled, because this test checks the
        // choice made on activation.
        if (c.searching) match->StartMatchmaking();
        // Does nothing in the first case, where the object is still inactive; later it is what
        // makes the activation below count as a new one.
        guideObject->SetActive(false);
        guideObject->SetActive(true);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(guide->IsBlockerEnabled(), c.blockerFlag);
        EXPECT_EQ(blocker->ActiveSelf(), c.blockerShown);
    }
}

// Unlike the table test, the guide stays enabled here. The pointer has to go away in response to
// the state change alone, with no second activation.
TEST_F(LobbyGuideTest, StartingASearchHidesTheSecondGamePointer) {
    PilotData first(107);
    first.Lv = 1;
    first.PlayCount = 1;
    session->Pilot->Entries.assign(1, first);
    // The fixture selected pilot 101, which the line above removed from the list, so the selection
    // moves to the pilot that remains.
    session->Pilot->SelectedID = 107;
    session->Trophy->SetPlayerTrophyRewardStep(1);
    guideObject->SetActive(true);
    EXPECT_EQ(Shown(), std::vector<int>{6});
    match->StartMatchmaking();
    EXPECT_EQ(Shown(), std::vector<int>{});
}

// Uses an engine of its own, so the summed steps are the animator's whole running time.
TEST(UITransparencyAnimatorTest, HoldsThenFades) {
    engine::Engine eng;
    engine::GameObject& go = eng.CreateObject("Fade");
    // Kept inactive until the canvas group and the animator are both attached, so the animation
    // starts with the group already there.
    go.SetActive(false);
    auto& group = go.AddComponent<engine::CanvasGroup>();
    auto& fade = go.AddComponent<UITransparencyAnimator>();
    go.SetActive(true);
    for (int i = 0; i < 9; ++i) eng.Step(0.1);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    // The first nine steps reach 0.9 seconds with the alpha still full. Six more reach 1.5, where
    // it must be about half; the wide bounds absorb the rounding of summed steps. The last six
    // reach 2.1, where it must be exactly zero.
    for (int i = 0; i < 6; ++i) eng.Step(0.1);
    EXPECT_GT(group.Alpha(), 0.3f);
    EXPECT_LT(group.Alpha(), 0.7f);
    for (int i = 0; i < 6; ++i) eng.Step(0.1);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    fade.Stop();
}

}  // namespace
