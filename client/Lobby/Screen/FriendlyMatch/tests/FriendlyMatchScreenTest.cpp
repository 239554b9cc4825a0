// The custom-room page on the fake game server: who may ready and start, the slot-click rules,
// the settings push, the start reply table and the wait for the match, the roads back to the
// lobby, the two layouts, and room data the views cannot show.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Common/SmallComponents.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreen.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreenUserSlot.h"
#include "client/System/Managers/MatchManager.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/MatchTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// The two players besides Me: Other usually takes a normal slot, Watcher a waiting one.
constexpr std::int64_t Other = 9002, Watcher = 9003;

// Builds a member with fixed units and level 3. The settings test relies on that 3 to tell a
// member's own level from the fixed level of 20.
RoomSlotInfo Slot(std::int64_t uid, int slot, bool leader = false, bool ready = false) {
    RoomSlotInfo m;
    m.playerUID = uid;
    m.name = "p" + std::to_string(uid);
    m.slotIndex = slot;
    m.isLeader = leader;
    m.isReady = ready;
    m.pilotLevel = 3;
    m.pilotMasterID = 107;
    m.robotMasterID = 203;
    return m;
}

class FriendlyMatchScreenTest : public LobbyTest {
protected:
    FriendlyMatchScreenTest() {
        // The constructor runs for every test, but a static local is initialised once per process,
        // so the page is registered a single time.
        static const bool registered = (RegisterFriendlyMatchScreen(), true);
        (void)registered;
        std::vector<std::pair<std::string, std::string>> texts;
        for (const char* key : {"System_FriendlyMatch_Fail_NoPlayer", "System_FriendlyMatch_Fail_Move1", "System_FriendlyMatch_Fail_Move2",
                                "FriendlyMatch_SettingChange", "System_FriendlyMatch_Kicked", "FriendlyMatch_Status_InGame",
                                "System_FriendlyMatch_Fail_Empty", "System_FriendlyMatch_Fail_Start", "System_FriendlyMatch_Fail_Exit",
                                "FriendlyMatch_AI_On", "FriendlyMatch_AI_Off", "ButtonMode_Solo", "ButtonMode_Duo", "Map_A", "Map_B",
                                "FriendlyMatch_AI_Difficulty_1", "FriendlyMatch_AI_Difficulty_4", "Team_Btn_Match", "Team_Btn_Cancel"})
            texts.emplace_back(key, key);
        // Each key is loaded as its own text. Expectations can therefore name the key, and a
        // failure shows directly which text was chosen.
        usertest::LoadTexts(texts);
        auto ruleSet = [](int id, int players) {
            RuleSetTableRow r;
            r.RuleSetID = id;
            r.PlayerCount = players;
            return r;
        };
        // One, two and three players: the first two select the solo and the pair layout, the third
        // is there to be refused.
        usertest::Load<RuleSetTable>({ruleSet(100001, 1), ruleSet(200001, 2), ruleSet(300001, 3)});
        auto map = [](int id, const char* name) {
            MapTableRow r;
            r.ID = id;
            r.SceneName = "Battleground";
            r.MapName = name;
            return r;
        };
        usertest::Load<MapTable>({map(1001, "Map_A"), map(1002, "Map_B")});
        // A single row is enough, because the highest level is read from the last one: it is 20 in
        // these tests.
        PilotUpgradeTableRow lv;
        lv.GoalLv = 20;
        usertest::Load<PilotUpgradeTable>({lv});
    }
    // Both are static members and would carry over into the next test. The log hook in particular
    // refers to a local variable of the test that set it.
    ~FriendlyMatchScreenTest() override {
        FriendlyMatchScreen::AnalyticsLog = nullptr;
        FriendlyMatchScreen::StartWaitLimitSeconds = 30.0;
    }

    // The room page on top of the lobby with these members (solo rule set unless given).
    FriendlyMatchScreen* Open(std::vector<RoomSlotInfo> normal, std::vector<RoomSlotInfo> waiting = {}, int ruleSet = 100001) {
        // The lobby's own blocking place report is answered, so its blocker comes down.
        C2G::MoveSceneLocationRes place;
        place.locationType = LocationType::Lobby;
        // The reply has to be in place before the connection and the lobby load, since the lobby
        // sends its report while loading.
        server.ReplyTo(MsgType::CtoG_MoveSceneLocationReq, place);
        Connect();
        // A failed load or opening comes back as null, which the tests check before they touch the
        // page.
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<FriendlyMatchScreenData>();
        // These settings are the baseline of the settings test, whose first push repeats them and
        // expects no toast. Changing one here means changing it there.
        data->RuleSetID = ruleSet;
        data->RoomCode = "R0OM";
        data->MapId = 1001;
        data->IsPlayWithAI = true;
        data->AIDifficulty = 1;
        data->EnablePowerStone = true;
        data->SlotInfos = std::move(normal);
        data->WaitingSlotInfos = std::move(waiting);
        if (!LobbyPages::OpenScreen(FriendlyMatchScreen::ResourcePath, data)) return nullptr;
        // A few frames let the opened page take over its data before a test looks at it.
        Frames(3);
        return UIController::Instance()->GetScreen<FriendlyMatchScreen>();
    }
    bool OnRoomPage() const {
        auto* ui = UIController::Instance();
        return ui != nullptr && UIController::CurrentPos == 1;
    }
    // Looks at the object's own flag and not at its parents, so a badge inside a hidden root can
    // still count as active. A missing object counts as inactive.
    static bool Active(const engine::Component* c) { return c != nullptr && c->GetGameObject().ActiveSelf(); }
    static bool Active(const engine::GameObject* go) { return go != nullptr && go->ActiveSelf(); }
    // Removing the toast after reading it makes the next check see a new one or none, and never
    // the same text twice.
    std::string TakeToast() {
        std::string t = Toast();
        if (PopupManager::Exists()) PopupManager::Instance()->RemoveToast();
        return t;
    }
    template <typename T>
    std::size_t Count() const {
        // Counts the requests the fake server has received so far, so a test with several rounds
        // has to compare with an earlier count.
        return Received<T>().size();
    }
};

TEST_F(FriendlyMatchScreenTest, StartNeedsASecondReadyNormalMemberAndPassesToTheNewLeader) {
    FriendlyMatchScreen* screen = Open({Slot(Me, 0, true)});
    ASSERT_NE(screen, nullptr);
    // Opening the page must report the new location. Waiting for this particular type skips the
    // lobby's own report, which uses the same message.
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& m : Received<C2G::MoveSceneLocationReq>())
            if (m.locationType == LocationType::FriendlyRoom) return true;
        return false;
    }));
    EXPECT_EQ(screen->RoomCodeText->GetText(), "R0OM");
    EXPECT_EQ(screen->RoomDescriptionText->GetText(), "ButtonMode_Solo");
    EXPECT_EQ(screen->MapText->GetText(), "Map_A");
    EXPECT_EQ(screen->AIDifficultyText->GetText(), "FriendlyMatch_AI_Difficulty_1");
    // Alone: start shown but off, its stand-in explains why.
    EXPECT_TRUE(Active(screen->StartButton.Get()));
    EXPECT_FALSE(Active(screen->ReadyButton.Get()));
    EXPECT_TRUE(screen->SettingButton->Interactable());
    EXPECT_FALSE(screen->IsGameReady());
    EXPECT_TRUE(Active(screen->StartDisabled.Get()));
    // The handler is called directly, so this checks the choice of the toast and not the tap on
    // the button.
    screen->OnClickStartDisabled();
    EXPECT_EQ(TakeToast(), "System_FriendlyMatch_Fail_NoPlayer");
    EXPECT_TRUE(screen->NormalSlots()[0]->ShowsReadyBackground());  // the leader shows the ready look

    // A second member, not ready: still off, and the disabled start says nothing now.
    C2G::JoinRoomSig join;
    join.slotInfo = Slot(Other, 1);
    join.roomSlotType = RoomSlotType::Normal;
    Dispatch(join);
    EXPECT_FALSE(screen->IsGameReady());
    EXPECT_FALSE(screen->NormalSlots()[1]->ShowsReadyBackground());
    screen->OnClickStartDisabled();
    EXPECT_EQ(TakeToast(), "");
    // A watcher never counts and is never asked to be ready.
    join.slotInfo = Slot(Watcher, 0);
    join.roomSlotType = RoomSlotType::Waiting;
    // The watcher has index 0 like the leader, so the slot type is what keeps the two apart. It
    // also stays not ready, and the game still becomes ready below.
    Dispatch(join);
    C2G::ReadyRoomSig ready;
    ready.playerUID = Other;
    ready.isReady = true;
    Dispatch(ready);
    EXPECT_TRUE(screen->IsGameReady());
    EXPECT_TRUE(screen->NormalSlots()[1]->ShowsReadyBackground());
    EXPECT_FALSE(Active(screen->StartDisabled.Get()));
    // The waiting view at index 0 belongs to the watcher, while normal slot 0 is still the
    // leader's.
    EXPECT_EQ(screen->WaitingSlots()[0]->PlayerUID(), Watcher);
    // Going offline clears the member's ready flag.
    C2G::OfflineRoomPlayerSig offline;
    offline.playerUID = Other;
    Dispatch(offline);
    EXPECT_FALSE(screen->IsGameReady());
    EXPECT_TRUE(Active(screen->NormalSlots()[1]->DisconnectedObject.Get()));
}

TEST_F(FriendlyMatchScreenTest, TheLeaderLeavingHandsStartAndSettingsToTheNamedMember) {
    // Me begins as a plain member, so the start button and the settings are closed until the
    // leader leaves.
    FriendlyMatchScreen* screen = Open({Slot(Other, 0, true), Slot(Me, 1)});
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Active(screen->ReadyButton.Get()));
    EXPECT_FALSE(Active(screen->StartButton.Get()));
    EXPECT_FALSE(screen->SettingButton->Interactable());
    EXPECT_FALSE(Active(screen->SettingIcon.Get()));
    EXPECT_EQ(screen->ReadyButtonText->GetText(), "Team_Btn_Match");
    C2G::LeaveRoomSig leave;
    leave.playerUID = Other;
    // One message names both the member who left and the successor; no separate push announces the
    // new leader.
    leave.leaderPlayerUID = Me;
    Dispatch(leave);
    EXPECT_EQ(screen->RoomSlots().count(Other), 0u);
    // The slot that was left becomes empty and nobody moves up: Me stays in slot 1 and gets the
    // leader mark there.
    EXPECT_EQ(screen->NormalSlots()[0]->PlayerUID(), -1);
    EXPECT_TRUE(Active(screen->NormalSlots()[1]->LeaderObject.Get()));
    EXPECT_TRUE(Active(screen->StartButton.Get()));
    EXPECT_FALSE(Active(screen->ReadyButton.Get()));
    EXPECT_TRUE(screen->SettingButton->Interactable());
    EXPECT_TRUE(Active(screen->SettingIcon.Get()));
}

TEST_F(FriendlyMatchScreenTest, ReadyWaitsForItsReplyAndOnlyThePushMovesTheFlag) {
    FriendlyMatchScreen* screen = Open({Slot(Other, 0, true), Slot(Me, 1)});
    ASSERT_NE(screen, nullptr);
    C2G::ReadyRoomRes res;
    res.isReady = true;
    // The reply is prepared before the click. The state right after the click can still be
    // checked, because the reply is handled in later frames.
    server.ReplyTo(MsgType::CtoG_ReadyRoomReq, res);
    screen->OnClickReadyButton();
    EXPECT_FALSE(screen->ReadyButton->Enabled());
    EXPECT_TRUE(Active(screen->ReadyDisabled.Get()));
    ASSERT_TRUE(StepUntil([&] { return screen->ReadyButton->Enabled(); }));
    // Exactly one request, and it asks for the opposite of the present state: Me was not ready, so
    // it carries true.
    ASSERT_EQ(Count<C2G::ReadyRoomReq>(), 1u);
    EXPECT_TRUE(Received<C2G::ReadyRoomReq>()[0].isReady);
    EXPECT_FALSE(screen->RoomSlots().at(Me).Info.isReady);  // the reply alone changes nothing
    // The server's push is what sets the flag, also for the player's own slot, so all members see
    // the same state in the same way.
    C2G::ReadyRoomSig push;
    push.playerUID = Me;
    push.isReady = true;
    Dispatch(push);
    EXPECT_TRUE(screen->RoomSlots().at(Me).Info.isReady);
}

// Own state, the clicked slot and what follows: a toast, a move request, the context menu or nothing.
TEST_F(FriendlyMatchScreenTest, SlotClickTable) {
    struct Case {
        const char* name;
        bool leader, ready;
        RoomSlotType type;
        int index;
        const char* toast;
        bool moves;
        bool menu;
    };
    // Me sits in normal slot 0 and the other member in normal slot 1, so index 5 is an empty slot
    // and index 1 an occupied one. The ready case comes first because being ready refuses the move
    // whatever else is true.
    const Case cases[] = {
        {"ready player, any slot", false, true, RoomSlotType::Normal, 5, "System_FriendlyMatch_Fail_Move2", false, false},
        {"leader, empty waiting slot", true, false, RoomSlotType::Waiting, 0, "", false, false},
        {"leader, empty normal slot", true, false, RoomSlotType::Normal, 5, "", true, false},
        {"member, empty waiting slot", false, false, RoomSlotType::Waiting, 1, "", true, false},
        {"leader, another member", true, false, RoomSlotType::Normal, 1, "", false, true},
        {"member, another member", false, false, RoomSlotType::Normal, 1, "System_FriendlyMatch_Fail_Move1", false, false},
        {"own slot", true, false, RoomSlotType::Normal, 0, "", false, false},
    };
    server.ReplyTo(MsgType::CtoG_MoveRoomSlotReq, C2G::MoveRoomSlotRes{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistory();
        // The other member leads whenever Me does not, which gives every case exactly one leader.
        RoomSlotInfo other = Slot(Other, 1, !c.leader, true);
        FriendlyMatchScreen* screen = Open({Slot(Me, 0, c.leader, c.ready), other});
        ASSERT_NE(screen, nullptr);
        // Drops a toast left from opening the page, so the check after the click sees what the
        // click caused.
        TakeToast();
        // The server's record grows over the cases, so the second case that moves finds one
        // request already there and expects two.
        const std::size_t movesBefore = Count<C2G::MoveRoomSlotReq>();
        screen->OnClickSlotButton(c.type, c.index);
        EXPECT_EQ(TakeToast(), c.toast);
        EXPECT_EQ(screen->IsSlotChanging(), c.moves);
        EXPECT_EQ(Active(screen->SlotContextMenu.Get()), c.menu);
        if (c.menu) {
            EXPECT_EQ(screen->SlotContextMenuTarget(), Other);
        }
        if (c.moves) {
            // The repeated click falls while the first request is pending and must be swallowed;
            // the count below goes up by one and not by two.
            screen->OnClickSlotButton(c.type, c.index);  // a second click waits for the first reply
            ASSERT_TRUE(StepUntil([&] { return !screen->IsSlotChanging(); }));
            ASSERT_EQ(Count<C2G::MoveRoomSlotReq>(), movesBefore + 1);
            const auto sent = Received<C2G::MoveRoomSlotReq>().back();
            EXPECT_EQ(sent.targetSlotIndex, c.index);
            EXPECT_EQ(sent.targetRoomSlotType, c.type);
        } else {
            // These frames give a request sent by mistake time to arrive. Without them the
            // unchanged count would prove nothing.
            Frames(5);
            EXPECT_EQ(Count<C2G::MoveRoomSlotReq>(), movesBefore);
        }
        // An open menu would still be there when the next case checks whether its click opened
        // one.
        if (Active(screen->SlotContextMenu.Get())) screen->SlotContextMenu->GetGameObject().SetActive(false);
    }
}

TEST_F(FriendlyMatchScreenTest, SettingsPushToastsOnlyChangesAndRedrawsMembersOnlyForFixedLevels) {
    FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 1)});
    ASSERT_NE(screen, nullptr);
    // The first push repeats the values from Open, so it tests the comparison with the old state
    // and not just the arrival of a push.
    C2G::SetUpRoomAISettingSig sig;
    sig.ruleSetTid = 100001;
    sig.mapTid = 1001;
    sig.playWithAI = true;
    sig.aiDifficulty = 1;
    sig.enablePowerStone = true;
    // The message says enabled where the page says fixed, so the flag is turned round: true here
    // means ascension is not fixed, and the false further down makes IsFixedAscensionLevel true.
    sig.isEnableAscensionLevel = true;
    TakeToast();
    Dispatch(sig);  // nothing changed
    EXPECT_EQ(TakeToast(), "");
    sig.mapTid = 1002;
    Dispatch(sig);
    EXPECT_EQ(TakeToast(), "FriendlyMatch_SettingChange");
    EXPECT_EQ(screen->MapText->GetText(), "Map_B");
    // A new map changes the settings column alone. The members' views are left as they are, so the
    // level still reads 3.
    EXPECT_EQ(screen->SettingRefreshes(), 0);
    EXPECT_EQ(screen->NormalSlots()[1]->LevelText->GetText(), "3");
    sig.isFixedLevel = true;
    sig.isEnableAscensionLevel = false;
    sig.aiDifficulty = 4;
    Dispatch(sig);
    // Three settings changed in one push, and the members are redrawn once and not once per
    // setting.
    EXPECT_EQ(screen->SettingRefreshes(), 1);
    EXPECT_TRUE(screen->IsFixedAscensionLevel());
    EXPECT_EQ(screen->NormalSlots()[1]->LevelText->GetText(), "20");  // the last upgrade row's level
    EXPECT_TRUE(Active(screen->NormalSlots()[1]->LevelLockObject.Get()));
    EXPECT_TRUE(Active(screen->LevelLockIndicator.Get()));
    // The own-units panel follows the same rule as the slots: its lock appears and its level
    // becomes 20.
    EXPECT_EQ(screen->PilotLevelText->GetText(), "20");
    EXPECT_EQ(screen->AIDifficultyText->GetText(), "FriendlyMatch_AI_Difficulty_4");
    // The push still carries difficulty 4, but without AI it has no meaning and the row shows a
    // dash.
    sig.playWithAI = false;
    Dispatch(sig);
    EXPECT_EQ(screen->AIDifficultyText->GetText(), "-");
    EXPECT_EQ(screen->PlayWithAIText->GetText(), "FriendlyMatch_AI_Off");
}

// Start reply code → toast, whether start comes back on, whether the wait begins.
TEST_F(FriendlyMatchScreenTest, StartReplyTable) {
    struct Case {
        MsgErrorCode code;
        const char* toast;
        bool startOn, waits;
    };
    // Start stays off where another click could not help yet, and comes back on for the other
    // refusals. The fourth row stands for a code without a text of its own: the toast is then
    // built from the message and the code's name.
    const Case cases[] = {
        {MsgErrorCode::ContentErrorAlreadyGameStarted, "FriendlyMatch_Status_InGame", false, false},
        {MsgErrorCode::ContentErrorInsufficientTeamMember, "System_FriendlyMatch_Fail_Empty", true, false},
        {MsgErrorCode::ContentErrorAtLeastTwoPlayers, "System_FriendlyMatch_Fail_Start", false, false},
        {MsgErrorCode::ContentErrorFullRoomSlot, "StartRoomRes: err=ContentErrorFullRoomSlot", true, false},
        {MsgErrorCode::Success, "", false, true},
    };
    std::vector<pelk::LogValues> analytics;
    // The hook is static and stays set over all the cases, so the list gathers the records of five
    // start clicks.
    FriendlyMatchScreen::AnalyticsLog = [&](const pelk::LogValues& v) { analytics.push_back(v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(rk::EnumToString(c.code));
        ClearHistory();
        FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 1, false, true)});
        ASSERT_NE(screen, nullptr);
        // The other member is ready, so a refusal in this test comes from the server's reply and
        // not from the page's own check.
        ASSERT_TRUE(screen->IsGameReady());
        C2G::StartRoomRes res;
        res.errorCode = c.code;
        server.ReplyTo(MsgType::CtoG_StartRoomReq, res);
        TakeToast();
        const std::size_t before = Count<C2G::StartRoomReq>();
        screen->OnClickStartButton();
        // Start goes off with the click, before a reply is there; the table's startOn column
        // describes the state after it.
        EXPECT_FALSE(screen->StartButton->Enabled());
        // A request that has arrived is not enough, as its reply may still be on the way. The
        // second half waits for a visible effect: a toast for a refusal, the wait for a success.
        ASSERT_TRUE(StepUntil([&] { return Count<C2G::StartRoomReq>() > before && (!Toast().empty() || screen->IsWaitingForMatch()); }));
        Frames(2);
        EXPECT_EQ(TakeToast(), c.toast);
        EXPECT_EQ(screen->StartButton->Enabled(), c.startOn);
        EXPECT_EQ(screen->IsWaitingForMatch(), c.waits);
        if (c.waits) {  // the wait ends before the next case
            // The wait would otherwise reach into whatever runs next. A failed matchmaking ends it
            // without needing the 30-second limit.
            Dispatch(C2G::FailMatchMaking{});
            ASSERT_TRUE(StepUntil([&] { return !screen->IsWaitingForMatch(); }));
        }
    }
    // Five clicks must leave a single record, so logging on every click would fail here.
    ASSERT_EQ(analytics.size(), 1u);
    ASSERT_FALSE(analytics[0].empty());
    // The position is checked as well as the value: the category has to be the first pair of the
    // record.
    EXPECT_EQ(analytics[0][0].first, "category");
    EXPECT_EQ(std::get<std::string>(analytics[0][0].second), "pub_contents_log");
}

// What ends the wait after a started match: the match push keeps the page; a refusal, a lost
// connection or the time limit go back to the lobby.
TEST_F(FriendlyMatchScreenTest, TheWaitForTheStartedMatchEnds) {
    enum class End { FailStarting, FailMatchmaking, Disconnect, TimeOut };
    for (End end : {End::FailStarting, End::FailMatchmaking, End::Disconnect, End::TimeOut}) {
        SCOPED_TRACE(static_cast<int>(end));
        ClearHistory();
        // With 0.3 seconds the limit expires well within the 3 seconds allowed below. In the other
        // cases 30 seconds is far beyond them, so the limit cannot be what ended the wait.
        FriendlyMatchScreen::StartWaitLimitSeconds = end == End::TimeOut ? 0.3 : 30.0;
        FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 1, false, true)});
        ASSERT_NE(screen, nullptr);
        server.ReplyTo(MsgType::CtoG_StartRoomReq, C2G::StartRoomRes{});
        screen->OnClickStartButton();
        ASSERT_TRUE(StepUntil([&] { return screen->IsWaitingForMatch(); }));
        Frames(3);
        // Still waiting after some frames: the wait needs an outside event and does not end by
        // itself.
        EXPECT_TRUE(screen->IsWaitingForMatch());
        // For the time-out none of these branches applies, and the test simply lets time pass.
        if (end == End::FailStarting) Dispatch(C2G::FailStartingGameSig{});
        if (end == End::FailMatchmaking) Dispatch(C2G::FailMatchMaking{});
        if (end == End::Disconnect) server.CloseConnection();
        ASSERT_TRUE(StepUntil([&] { return !screen->IsWaitingForMatch(); }, 3s));
        Frames(3);
        // Position 0 is the lobby at the bottom of the page history; the room page was at 1.
        EXPECT_EQ(UIController::CurrentPos, 0);
    }
}

TEST_F(FriendlyMatchScreenTest, KickLeaveSelfAndReconnectGoBackToTheLobbyWithoutSignature) {
    struct Case {
        const char* name;
        std::function<void()> push;
        const char* toast;
    };
    // The pushes are stored as functions and sent inside the loop, because each one needs its own
    // freshly opened room.
    const Case cases[] = {
        {"banished", [this] { C2G::BanishRoomPlayerSig s; s.targetPlayerUID = Me; Dispatch(s); },
         "System_FriendlyMatch_Kicked"},
        {"banished from waiting", [this] {
             C2G::BanishWaitingSlotPlayersSig s;
             // Me is second in the list, so the page has to look through all the names and not
             // just at the first.
             s.targetPlayerUIDList = std::vector<std::int64_t>{Watcher, Me};
             Dispatch(s);
         }, "System_FriendlyMatch_Kicked"},
        {"left", [this] { C2G::LeaveRoomSelfSig s; s.playerUID = Me; Dispatch(s); }, ""},
        {"reconnected", [this] { Dispatch(C2G::ReconnectRes{}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistory();
        // Me is a member and not the leader, so the start and hand-over rules play no part in
        // these exits.
        FriendlyMatchScreen* screen = Open({Slot(Other, 0, true), Slot(Me, 1)});
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(UIController::CurrentPos, 1);
        // Two of the cases expect no toast, so one left from opening the page has to go first.
        TakeToast();
        c.push();
        Frames(3);
        EXPECT_EQ(UIController::CurrentPos, 0);
        EXPECT_EQ(TakeToast(), c.toast);
        // The page returns by changing the lobby's entry in the history, and that entry must not
        // ask for the signature to be played again.
        EXPECT_FALSE(UIController::GetViewDataInHistory<LobbyScreenData>(0)->isPlaySigniture);
        // The page's subscriptions went with it: a later push changes nothing there.
        EXPECT_EQ(screen->NormalSlots()[1]->PlayerUID(), -1);
    }
}

TEST_F(FriendlyMatchScreenTest, SoloToPairsAndBackRestoresEverySavedRectangle) {
    FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 3)});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->NormalSlots().size(), 18u);
    // Nine pairs for 18 slots; the parent check below depends on this ratio.
    ASSERT_EQ(screen->TeamSlots().size(), 9u);
    // Compares each view with the values saved for a layout, so the same checks run before the
    // switch, in pairs and after the way back.
    auto check = [&](bool duo) {
        const auto& layout = duo ? screen->DuoLayout() : screen->SoloLayout();
        const float font = duo ? screen->DuoText().FontSize : screen->SoloText().FontSize;
        for (std::size_t i = 0; i < screen->NormalSlots().size(); ++i) {
            SCOPED_TRACE(i);
            FriendlyMatchScreenUserSlot& view = *screen->NormalSlots()[i];
            EXPECT_EQ(view.NameText->FontSize(), font);
            for (const auto& r : view.TargetRects) {
                std::string key = r->GetGameObject().Name();
                // Saved rectangles are found by object name. The roots' names start with the
                // template's name but need not equal it, and the two templates name their roots
                // differently, so a root is mapped to the key of the layout being checked.
                if (key.rfind("NormalSlotSource", 0) == 0) key = duo ? "NormalSlotSource_Duo" : "NormalSlotSource";
                ASSERT_TRUE(layout.count(key)) << key;
                const auto& p = layout.at(key);
                // In the solo grid the grid places the slot roots itself.
                const bool placedByGrid = !duo && key == "NormalSlotSource";
                if (!placedByGrid) {
                    EXPECT_EQ(r->AnchoredPosition(), p.originalAnchoredPosition);
                    EXPECT_EQ(r->SizeDelta(), p.originalSizeDelta);
                    EXPECT_EQ(r->AnchorMin(), p.originalAnchorMin);
                }
                EXPECT_EQ(r->Pivot(), p.originalPivot);
                EXPECT_EQ(r->LocalScale().x, p.originalScale.x);
                // Zero holds in both layouts, although the pair template itself was built with a z
                // scale of 1.
                EXPECT_EQ(r->LocalScale().z, 0.0f);
            }
            const engine::GameObject* parent = view.GetGameObject().Parent();
            if (duo) {
                // Slot 5 must sit in the pair with index 2, place 1; a slot moved by a wrong rule
                // would show the right size in the wrong place.
                EXPECT_EQ(parent, screen->TeamSlots()[i / 2]->Slots[i % 2].Get());
            } else {
                EXPECT_EQ(parent, &screen->SlotGridLayoutGroupSolo->GetGameObject());
            }
        }
    };
    check(false);
    // If the two layouts were equal, the checks after a switch would pass even when nothing had
    // been applied. The templates give font sizes 18 and 15 and name heights 49 and 41.
    EXPECT_NE(screen->SoloText().FontSize, screen->DuoText().FontSize);
    EXPECT_NE(screen->SoloLayout().at("NameText").originalAnchoredPosition, screen->DuoLayout().at("NameText").originalAnchoredPosition);
    screen->SetRuleSetID(200001);
    EXPECT_EQ(screen->RoomDescriptionText->GetText(), "ButtonMode_Duo");
    EXPECT_TRUE(Active(screen->BoardRoot.Get()));
    EXPECT_TRUE(Active(&screen->SlotGridLayoutGroupDuo->GetGameObject()));
    EXPECT_FALSE(Active(&screen->SlotGridLayoutGroupSolo->GetGameObject()));
    check(true);
    // The pair layout's zero z scale keeps taps on a slot working.
    ASSERT_TRUE(StepUntil([&] { return TransparentLoading::RunningLoadings() == 0; }));
    // Corners 0 and 2 lie opposite each other, so their mean is the slot's centre in any layout
    // and scale.
    const auto corners = screen->NormalSlots()[5]->GetGameObject().GetRectTransform()->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    server.ReplyTo(MsgType::CtoG_MoveRoomSlotReq, C2G::MoveRoomSlotRes{});
    // A tap through the input reaches the slot by hit testing and then the button and OnClick, a
    // path the direct calls to OnClickSlotButton leave out. Slot 5 is empty, so the leader's tap
    // asks for a move there.
    eng.GetInput().Tap(centre);
    Frames(2);
    ASSERT_TRUE(StepUntil([&] { return Count<C2G::MoveRoomSlotReq>() == 1; }));
    EXPECT_EQ(Received<C2G::MoveRoomSlotReq>()[0].targetSlotIndex, 5);
    screen->SetRuleSetID(100001);
    // The same comparison as at the start: a value that the pair layout changed and the way back
    // forgot would show up here.
    check(false);
    EXPECT_FALSE(Active(screen->BoardRoot.Get()));
}

// Room data the views cannot show: logged, kept, never read past the views.
TEST_F(FriendlyMatchScreenTest, OutOfRangeSlotsUnknownMembersAndMissingRows) {
    // Each position is just outside its range: 18 after the last normal index 17, -1 before the
    // first, and 3 after the last waiting index 2. The rule set asks for three players, which no
    // layout covers.
    FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 18), Slot(9004, -1)}, {Slot(Watcher, 3)}, 300001);
    ASSERT_NE(screen, nullptr);
    // Members are kept apart from their views: all four are known although three of them have no
    // slot to be drawn in.
    EXPECT_EQ(screen->RoomSlots().size(), 4u);
    for (std::int64_t uid : {Other, std::int64_t{9004}, Watcher}) EXPECT_FALSE(screen->RoomSlots().at(uid).SlotInstance);
    for (const auto& v : screen->NormalSlots()) {
        if (v->PlayerUID() != Me) {
            EXPECT_EQ(v->PlayerUID(), -1);
        }
    }
    // A rule set of three players is refused and laid out solo.
    EXPECT_TRUE(Active(&screen->SlotGridLayoutGroupSolo->GetGameObject()));
    // Members without a view still count for start.
    EXPECT_TRUE(screen->RoomSlots().at(Me).Info.isLeader);
    // Moving into range gives a view; moving out again empties it.
    C2G::MoveRoomSlotSig move;
    move.playerUID = Other;
    move.slotIndex = 4;
    move.roomSlotType = RoomSlotType::Normal;
    // The member had no view before this push, so the move has to work without an old slot to
    // clear.
    Dispatch(move);
    EXPECT_EQ(screen->NormalSlots()[4]->PlayerUID(), Other);
    // Index 40 has no view, but slot 4 must still be emptied, or the member would go on being
    // shown where it no longer is.
    move.slotIndex = 40;
    Dispatch(move);
    EXPECT_EQ(screen->NormalSlots()[4]->PlayerUID(), -1);
    // Pushes about nobody, a join without a member, a missing map row.
    C2G::ReadyRoomSig ready;
    // Nobody in the room has this UID. The pushes that follow must be dropped without adding a
    // member or reading a missing one.
    ready.playerUID = 777;
    Dispatch(ready);
    C2G::ChangeRoomUnitSig unit;
    unit.playerUID = 777;
    Dispatch(unit);
    C2G::OfflineRoomPlayerSig offline;
    offline.playerUID = 777;
    Dispatch(offline);
    C2G::LeaveRoomSig leave;
    leave.playerUID = 777;
    // Both names are unknown here, the one who leaves and the one who should lead.
    leave.leaderPlayerUID = 778;
    Dispatch(leave);
    // A default message holds no member at all, so the page has to check for one before it reads
    // the UID.
    Dispatch(C2G::JoinRoomSig{});
    C2G::SetUpRoomAISettingSig sig;
    // The map table has rows 1001 and 1002, so this id finds none and the row shows a dash.
    sig.mapTid = 5555;
    sig.ruleSetTid = 100001;
    Dispatch(sig);
    EXPECT_EQ(screen->MapText->GetText(), "-");
    EXPECT_EQ(screen->RoomSlots().size(), 4u);
    // A member with an unknown pilot and robot shows no pictures.
    unit.playerUID = Other;
    unit.pilotMasterID = 4242;
    unit.robotMasterID = 4343;
    // The member must be back in a visible slot first; with the index at 40 there would be no
    // picture to look at.
    move.slotIndex = 2;
    Dispatch(move);
    Dispatch(unit);
    // A null sprite shows that the lookup failed quietly and that no picture was left in the view.
    EXPECT_EQ(screen->NormalSlots()[2]->PilotIconImage->GetSprite(), nullptr);
}

TEST_F(FriendlyMatchScreenTest, EndOfTheRoomsMatchTurnsStartOnOnlyForTheCurrentMatch) {
    FriendlyMatchScreen* screen = Open({Slot(Me, 0, true), Slot(Other, 1, false, true)});
    ASSERT_NE(screen, nullptr);
    // Switched off by hand to copy the state during a running match, so that coming back on can be
    // seen.
    screen->SetStartButtonEnabled(false);
    MatchManager::Instance()->MatchID = "m-1";
    C2G::EndGameRoomSig end;
    // The end of another match must not open the start button, even though the message is of the
    // right type.
    end.matchID = "m-0";
    Dispatch(end);
    EXPECT_FALSE(screen->StartButton->Enabled());
    end.matchID = "m-1";
    Dispatch(end);
    EXPECT_TRUE(screen->StartButton->Enabled());
    // The id is held by the manager and not by the page, so it is cleared before the test goes on.
    MatchManager::Instance()->MatchID.reset();
    // A failed leave is toasted by the page too.
    C2G::LeaveRoomRes left;
    left.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    TakeToast();
    // The reply is dispatched without a request before it, so the toast comes from the page's
    // handling of the message itself.
    Dispatch(left);
    EXPECT_EQ(TakeToast(), "System_FriendlyMatch_Fail_Exit");
}

}  // namespace
}  // namespace lobbytest
