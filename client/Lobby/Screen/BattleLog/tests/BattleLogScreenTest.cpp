// The battle log on the fake game server: the collapsed and expanded shapes of solo and duo
// boards (cards, rows, ellipsis), the age texts, the bubble of a friend's card and of the own
// card, a bot's simulated request, bad records, and one board per match when a slow reply of an
// earlier visit arrives after the page was entered again.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Screen/BattleLog/BattleLogScreen.h"
#include "client/User/BattleLogStructure.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/RankGame.h"

namespace lobbytest {
namespace {

using usertest::LobbyFixture;
// Cards carrying this UID count as the account's own, so a built match must hold it exactly once.
constexpr std::int64_t kMe = 9001;  // the fixture's own UID

// Only UID, rank, team and tag vary between players. The pilot, robot and level are fixed, and the
// name comes from the UID, so UID 1004 is called "player1004".
UIPlayerBattleHistory Player(std::int64_t uid, int rank, int team, const std::string& tag) {
    UIPlayerBattleHistory p;
    p.playerUID = uid;
    p.rank = rank;
    p.team = team;
    p.playerTag = tag;
    p.name = "player" + std::to_string(uid);
    p.pilotMasterID = 101;
    p.robotMasterID = 201;
    p.pilotLevel = 3;
    return p;
}

// A match of `players` players (solo: one per team; duo: two per team) with the account at `own`.
UITeamBattleHistory Match(std::int16_t mode, int players, int own, std::int64_t ageSeconds, const rk::proto::Timestamp& now) {
    UITeamBattleHistory m;
    m.gameMode = mode;
    // The age is taken off in ticks, so the text a board shows can be worked out from the seconds
    // passed in: 7500 s is 2 h and 5 min.
    m.regDate.ticks = now.ticks - ageSeconds * rk::proto::Timestamp::TicksPerSecond;
    m.regDate.kind = now.kind;
    auto& map = rk::proto::EnsurePresent(m.playerBattleHistoryMap);
    // Only mode 2 seats two players per team; any other mode value builds teams of one. Twenty
    // players in mode 2 therefore make teams 1 to 10.
    const int perTeam = mode == 2 ? 2 : 1;
    for (int team = 1; team <= players / perTeam; ++team) {
        std::vector<std::optional<UIPlayerBattleHistory>> list;
        for (int k = 0; k < perTeam; ++k) {
            // Players are numbered across teams from zero: the second player of duo team 3 is (3 -
            // 1) * 2 + 1 = 5, which gives UID 1005 and tag "P5".
            const int index = (team - 1) * perTeam + k;
            // The account takes the first seat of its team, and the UID that seat would have had
            // is left out. With six solo players and own team 4, UID 1003 is missing.
            const bool me = team == own && k == 0;
            list.emplace_back(Player(me ? kMe : 1000 + index, team, team, me ? "ME" : "P" + std::to_string(index)));
        }
        map.Insert(team, list);
    }
    return m;
}

// The matches keep their order in the reply, and the tests below index the page's boards by that
// same order.
C2G::QueryBattleHistoryRes History(std::vector<UITeamBattleHistory> matches) {
    C2G::QueryBattleHistoryRes res;
    auto& list = rk::proto::EnsurePresent(res.teamBattleHistoryList);
    for (auto& m : matches) list.emplace_back(std::move(m));
    return res;
}

class BattleLogScreenTest : public LobbyTest {
protected:
    BattleLogScreenTest() {
        // The test framework builds a new fixture for every test, but a function-local static is
        // initialised once per process, so the page is registered a single time.
        static const bool registered = (RegisterBattleLogScreen(), true);
        (void)registered;
        // These short patterns make the expected strings exact: rank 12 reads "12th" and an age of
        // 40 seconds reads "40s ago".
        usertest::LoadTexts({{"UI_Time_Day", "{0}d"}, {"UI_Time_Hour", "{0}h"}, {"UI_Time_Min", "{0}m"}, {"UI_Time_Sec", "{0}s"},
                             {"UI_Time_Ago", "ago"}, {"UI_Placing_12", "th"}, {"UI_Placing_7", "th"}, {"System_BattleLog_Me", "me"},
                             {"Btn_FriendRequest_Friend", "Friend"}, {"Btn_FriendRequest_Send", "Send"}});
        // Match ages are counted back from the session's own clock, read once here, and not from
        // the machine's time.
        now.ticks = session->Time->UtcNow().Ticks();
    }
    // Connects, loads the lobby, opens the page and steps three frames. It returns null when the
    // lobby or the page fails to open, so callers assert on the result first. Each test scripts
    // its server reply before calling this.
    BattleLogScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<BattleLogScreenData>();
        if (!LobbyPages::OpenScreen(BattleLogScreen::ResourcePath, data)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<BattleLogScreen>();
    }
    // Hidden cards are skipped, so the result is what a player would see, in card order.
    static std::vector<std::int32_t> Ranks(const MatchLogBoard& board) {
        std::vector<std::int32_t> out;
        for (const auto& c : board.Cards())
            if (c->GetGameObject().ActiveSelf()) out.push_back(c->Rank);
        return out;
    }
    rk::proto::Timestamp now;
};

TEST_F(BattleLogScreenTest, SoloAndDuoShapes) {
    // The ages are picked to reach different units: 7500 s is 2h 5m, 90000 s is 86400 + 3600 or 1d
    // 1h, and 125 s is 2m 5s.
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq,
                   History({Match(1, 20, 5, 40, now), Match(1, 20, 12, 7500, now), Match(2, 20, 2, 90000, now), Match(2, 20, 7, 125, now)}));
    BattleLogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(StepUntil([&] { return screen->Boards().size() == 4; }));
    Frames(2);
    const auto& boards = screen->Boards();
    // Own rank 5 follows directly on the top four, so there is no gap to mark and no ellipsis.
    EXPECT_EQ(Ranks(*boards[0]), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(boards[0]->Ellipsis(), nullptr);
    EXPECT_EQ(boards[0]->MatchDateText->GetText(), "40s ago");
    EXPECT_EQ(Ranks(*boards[1]), (std::vector<std::int32_t>{1, 2, 3, 4, 12}));
    ASSERT_NE(boards[1]->Ellipsis(), nullptr);
    EXPECT_EQ(boards[1]->Ellipsis()->GetSiblingIndex(), 4);  // between the top four and the own card
    EXPECT_EQ(boards[1]->RankText->GetText(), "12th");
    EXPECT_EQ(boards[1]->MatchDateText->GetText(), "2h 5m ago");
    // The own card comes last on this board because rank 12 lies behind the top four, so back() is
    // the card whose name must have the highlight colour.
    EXPECT_EQ(boards[1]->Cards().back()->UserNameText->GetColor(), engine::Color::FromBytes(32, 247, 189));
    // Duo, own team 2: teams 1-3 in three groups, no ellipsis.
    EXPECT_EQ(Ranks(*boards[2]).size(), 6u);
    EXPECT_EQ(boards[2]->Bundles().size(), 3u);
    EXPECT_EQ(boards[2]->Ellipsis(), nullptr);
    EXPECT_EQ(boards[2]->MatchDateText->GetText(), "1d 1h ago");
    // Duo, own team 7: team 1, the ellipsis, the own team.
    EXPECT_EQ(Ranks(*boards[3]), (std::vector<std::int32_t>{1, 1, 7, 7}));
    ASSERT_NE(boards[3]->Ellipsis(), nullptr);
    // Positions count groups here and not cards: team 1 with its two cards is child 0, so the
    // ellipsis is child 1.
    EXPECT_EQ(boards[3]->Ellipsis()->GetSiblingIndex(), 1);
    EXPECT_EQ(boards[3]->MatchDateText->GetText(), "2m 5s ago");
    // Expanded solo: 18 cards in three rows of six.
    boards[1]->ExpandButton->onClick.Invoke();
    EXPECT_TRUE(boards[1]->isExpanded);
    ASSERT_EQ(boards[1]->Rows().size(), 3u);
    // The match has 20 players, but the expanded board is expected to stop at 3 * 6 = 18 cards.
    EXPECT_EQ(Ranks(*boards[1]).size(), 18u);
    for (const auto& row : boards[1]->Rows()) EXPECT_EQ(row->GetGameObject().ChildCount(), 6u);
    EXPECT_EQ(boards[1]->Ellipsis(), nullptr);
    // A second tap must bring back the collapsed shape, the top four and the own card.
    boards[1]->ExpandButton->onClick.Invoke();
    EXPECT_EQ(Ranks(*boards[1]).size(), 5u);
}

TEST_F(BattleLogScreenTest, ASlowReplyOfAnEarlierVisitLeavesOneBoardPerMatch) {
    const auto reply = History({Match(1, 10, 3, 60, now), Match(2, 10, 1, 60, now)});
    // The callback answers every request afresh, so both visits get the same two matches, each
    // reply delayed by 300 ms.
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq, [reply](const rk::testing::RecordedFrame&) {
        rk::testing::Script script = rk::testing::FakeGameServer::Whole(reply);
        script[0].delay = std::chrono::milliseconds(300);
        return script;
    });
    BattleLogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    UIController::Instance()->MovePrevious();  // back to the lobby before the reply
    Frames(3);
    EXPECT_TRUE(LobbyPages::OpenScreen(BattleLogScreen::ResourcePath, std::make_shared<BattleLogScreenData>()));
    Frames(3);
    // Two received requests show that the second visit asked again, so two replies are on their
    // way to one page.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::QueryBattleHistoryReq>().size() == 2; }));
    ASSERT_TRUE(StepUntil([&] { return !screen->Boards().empty(); }));
    // The condition is never true, so this steps for the full 800 ms, well beyond the 300 ms
    // delay.
    StepUntil([] { return false; }, std::chrono::milliseconds(800));  // both replies arrive
    EXPECT_EQ(screen->Boards().size(), 2u);
    // The children are counted as well as the list, since a board dropped from the list could
    // still be left in the scene.
    EXPECT_EQ(screen->MatchLogListTransform->ChildCount(), 2u);
}

TEST_F(BattleLogScreenTest, CardTapsBubbleAndBots) {
    // UID 1000 is the player of team 1, so the collapsed board shows this friend's card.
    GiveFriends({LobbyFixture::Friend(1000, "P0", 10)});
    auto match = Match(1, 6, 4, 60, now);
    auto& list = rk::proto::EnsurePresent(match.playerBattleHistoryMap);
    // The bot is UID 1001 in team 2. Own team 4 is within the top four, so the own card, the
    // friend and the bot are all on the collapsed board.
    for (auto& [team, players] : list)
        for (auto& p : rk::proto::EnsurePresent(players))
            if (p && p->playerUID == 1001) p->isAi = true;
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq, History({match}));
    BattleLogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(StepUntil([&] { return screen->Boards().size() == 1; }));
    const auto& cards = screen->Boards()[0]->Cards();
    MatchLogIndividualElement* mine = nullptr;
    MatchLogIndividualElement* buddy = nullptr;
    MatchLogIndividualElement* bot = nullptr;
    for (const auto& c : cards) {
        if (c->UID == kMe) mine = c.Get();
        if (c->UID == 1000) buddy = c.Get();
        if (c->UID == 1001) bot = c.Get();
    }
    ASSERT_TRUE(mine && buddy && bot);
    mine->Button->onClick.Invoke();
    EXPECT_EQ(Toast(), "me");
    EXPECT_FALSE(screen->BattleLogToastPopup->GetGameObject().ActiveSelf());
    buddy->Button->onClick.Invoke();
    ASSERT_TRUE(screen->BattleLogToastPopup->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->BattleLogToastPopup->SendFriendRequestButtonText->GetText(), "Friend");
    screen->BattleLogToastPopup->SendFriendRequestButton->onClick.Invoke();
    EXPECT_FALSE(screen->BattleLogToastPopup->GetGameObject().ActiveSelf());
    bot->Button->onClick.Invoke();
    EXPECT_EQ(screen->BattleLogToastPopup->SendFriendRequestButtonText->GetText(), "Send");
    screen->BattleLogToastPopup->SendFriendRequestButton->onClick.Invoke();
    // The bot's bubble closes only after a while, unlike the friend's above, so the test has to
    // wait for it.
    ASSERT_TRUE(StepUntil([&] { return !screen->BattleLogToastPopup->GetGameObject().ActiveSelf(); }));
    // The extra frames give a request time to reach the server before the check that none did.
    Frames(3);
    EXPECT_TRUE(Received<C2G::RequestFriendReq>().empty());
}

TEST_F(BattleLogScreenTest, BadRecordsGiveDefinedBoards) {
    UITeamBattleHistory odd = Match(1, 3, 2, 30, now);
    auto& map = rk::proto::EnsurePresent(odd.playerBattleHistoryMap);
    // Team 9 holds an absent player, one with rank 0 and one with rank 99, in a match that
    // otherwise has three teams.
    std::vector<std::optional<UIPlayerBattleHistory>> strange{std::nullopt, Player(5, 0, 9, "X"), Player(6, 99, 9, "Y")};
    strange[1]->pilotMasterID = 9999;  // no row
    strange[2]->name = std::nullopt;
    map.Insert(9, strange);
    UITeamBattleHistory empty;
    empty.gameMode = 7;  // unknown mode, no players
    empty.regDate.ticks = now.ticks - 10;
    UITeamBattleHistory squad = Match(2, 6, 1, 31, now);  // boards find their match by date
    // The match is built as mode 2 to get three teams of two, and only then relabelled as mode 3.
    squad.gameMode = 3;
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq, History({odd, empty, squad}));
    BattleLogScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(StepUntil([&] { return screen->Boards().size() == 3; }));
    EXPECT_FALSE(screen->Boards()[0]->Cards().empty());
    EXPECT_TRUE(screen->Boards()[1]->Cards().empty());
    EXPECT_FALSE(screen->Boards()[2]->Bundles().empty());
    // A board whose match left the list draws nothing.
    session->BattleLog->Entries.clear();
    screen->Boards()[0]->UpdateMatchLogBoard(true);
    EXPECT_TRUE(screen->Boards()[0]->Cards().empty());
    // An empty list shows the unavailable text.
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq, History({}));
    UIController::Instance()->MovePrevious();
    Frames(3);
    LobbyPages::OpenScreen(BattleLogScreen::ResourcePath, std::make_shared<BattleLogScreenData>());
    ASSERT_TRUE(StepUntil([&] { return screen->BattleLogUnavailableText->GetGameObject().ActiveSelf(); }));
    EXPECT_TRUE(screen->Boards().empty());
}

}  // namespace
}  // namespace lobbytest
