// The leaderboards page on the fake game server: the board column, the first board asked once and
// cached per entry, quick switches before the replies, failed replies, the empty board, the rank
// and score texts of cells and of the own entry, the ranked board's header, the region text, and
// the player menu's road to a profile; bad entries get a defined answer.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include <cmath>
#include <limits>

#include "client/Lobby/Screen/Profile/ProfileScreen.h"
#include "client/Lobby/Screen/Ranking/RankingScreen.h"
#include "client/User/AccountStructure.h"
#include "client/User/RankGameStructure.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/Ranking.h"
#include "tables/RankTables.h"
#include "tables/TextTables.h"

namespace lobbytest {
namespace {

PRankingPlayerInfo Player(std::int64_t uid, std::int32_t rank, double score, std::string sticker = {}, std::string pattern = {}) {
    PRankingPlayerInfo p;
    p.PlayerUID = uid;
    p.PlayerName = "player" + std::to_string(uid);
    p.ProfileIcon = 1;
    p.Rank = rank;
    p.Score = score;
    p.StickerUrl = std::move(sticker);
    p.PatternUrl = std::move(pattern);
    return p;
}

C2G::GetRankingInfoRes Board(std::int32_t id, const std::vector<PRankingPlayerInfo>& players, std::int32_t selfRank, std::int32_t selfScore,
                             MsgErrorCode code = MsgErrorCode::Success) {
    C2G::GetRankingInfoRes res;
    res.errorCode = code;
    res.reqPilotMasterID = id;
    res.selfRank = selfRank;
    res.selfScore = selfScore;
    auto& list = rk::proto::EnsurePresent(res.rankingPlayerInfos);
    for (const auto& p : players) list.emplace_back(p);
    return res;
}

class RankingScreenTest : public LobbyTest {
protected:
    RankingScreenTest() {
        static const bool registered = [] {
            RegisterRankingScreen();
            RegisterProfileScreen();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"Rank_RankGame", "Ranked"}, {"RakmoarPass_UI_Season_Number", "Season {0}"}, {"Rank_RankPoint", "Points"},
                             {"Rank_Notoriety", "Total"}, {"Rank_Desc_NoList", "No players"}, {"UnitName_Hook", "Hook"},
                             {"UnitName_Medusa", "Medusa"}, {"Region_Trophy", "Trophy group"}, {"Region_League", "League group"}});
        RegionTableRow region;
        region.Id = 1;
        region.RankingGroupName = "Region_Trophy";
        region.RankLeaderGroupName = "Region_League";
        region.ShowRanking = true;
        usertest::Load<RegionTable>({region});
        session->Account->RegionID = 1;
        RankSeasonTableRow season;
        season.RankSeasonNumber = 3;
        usertest::Load<RankSeasonTable>({season});
        session->RankGame->RankGameSeasonInfo.seasonMasterID = 3;
    }
    RankingScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(LobbyScreenPaths::Ranking)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<RankingScreen>();
    }
    // Waits until the server holds `count` requests of type T.
    template <typename T>
    std::vector<T> AwaitRequests(std::size_t count) {
        StepUntil([&] { return Received<T>().size() >= count; });
        Frames(2);
        return Received<T>();
    }
    // Pushes a reply and runs frames for a while, so that it arrives and the page's wait sees it.
    void Reply(const IMsg& res) {
        server.Push(res);
        StepUntil([] { return false; }, 150ms);
    }
    // The grid's bound entries by item index.
    static std::map<int, RankingListElement*> Cells(RankingScreen& s) {
        std::map<int, RankingListElement*> out;
        for (auto [index, cell] : s.RankingScrollGridView->View()->VisibleCells())
            if (engine::GameObject* child = cell->Find("RankingListElement")) out[index] = child->GetComponent<RankingListElement>();
        return out;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveInHierarchy(); }
    template <typename C>
    static bool Shown(const engine::Ref<C>& c) {
        return c && c->GetGameObject().ActiveInHierarchy();
    }
    static bool Spinning(RankingScreen& s) { return Shown(s.LoadingIndicator->indicator); }
    static std::string RankShown(const RankingListElement& e) {
        if (!Shown(e.RankIcon)) return e.RankText->GetText();
        for (std::size_t k = 0; k < e.rankIcons.size(); ++k)
            if (e.rankIcons[k]->ActiveSelf()) return "mark" + std::to_string(k + 1);
        return "mark?";
    }
};

TEST_F(RankingScreenTest, FirstEntryAsksForTheTotalBoardOnceAndRevisitsComeFromTheCache) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The column: the ranked board, the total board, then the released pilots in file order.
    std::vector<std::pair<RankingCategory, std::int32_t>> column;
    for (const auto& e : screen->ItemElements()) column.emplace_back(e->Category, e->ID);
    EXPECT_EQ(column, (std::vector<std::pair<RankingCategory, std::int32_t>>{
                          {RankingCategory::Rank, 0}, {RankingCategory::Trophy, 0}, {RankingCategory::Trophy, 107},
                          {RankingCategory::Trophy, 101}, {RankingCategory::Trophy, 108}}));
    EXPECT_TRUE(Shown(screen->ItemElements()[1]->Highlight));
    EXPECT_FALSE(Shown(screen->ItemElements()[0]->Highlight));
    EXPECT_TRUE(Shown(screen->ItemElements()[1]->TrophyImage));
    EXPECT_TRUE(Shown(screen->ItemElements()[2]->RakmoorImage));
    EXPECT_FALSE(Shown(screen->RankTab));
    EXPECT_EQ(screen->ListTitle->GetText(), "Total");
    EXPECT_EQ(screen->RegionText->GetText(), "Trophy group");
    EXPECT_EQ(screen->RankTabText->GetText(), "Ranked (Season 3)");
    EXPECT_FALSE(Shown(screen->RankRewardGuideButton));
    EXPECT_FALSE(Shown(screen->MainPanel));
    EXPECT_TRUE(Spinning(*screen));
    auto sent = AwaitRequests<C2G::GetRankingInfoReq>(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pilotMasterID, 0);

    Reply(Board(0, {Player(11, 1, 900), Player(12, 2, 850.5), Player(LobbyFixture::Me, 5, 700)}, 5, 700));
    EXPECT_TRUE(Shown(screen->MainPanel));
    EXPECT_FALSE(Spinning(*screen));
    ASSERT_EQ(screen->ListItems().size(), 3u);
    auto cells = Cells(*screen);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1]->ScoreText->GetText(), "850.5");
    EXPECT_EQ(cells[0]->ScoreText->GetText(), "900");
    EXPECT_EQ(cells[1]->PlayerName->GetText(), "player12");
    EXPECT_TRUE(Shown(cells[2]->Highlight));
    EXPECT_FALSE(Shown(cells[0]->Highlight));
    EXPECT_TRUE(Shown(cells[0]->TrophyScoreIcon));
    EXPECT_FALSE(Shown(cells[0]->TrophyTierIcon));  // the total board shows no tier
    EXPECT_TRUE(Shown(screen->MyRankingInfo));
    EXPECT_EQ(screen->MyRankingInfo->RankText->GetText(), "5");
    EXPECT_EQ(screen->MyRankingInfo->ScoreText->GetText(), "700");
    EXPECT_EQ(screen->MyRankingInfo->PlayerName->GetText(), "Myself");

    // A pilot board, then back to the total board: from the cache, nothing more sent.
    screen->ItemElements()[3]->Button->onClick.Invoke();
    EXPECT_EQ(screen->ListTitle->GetText(), "Medusa");
    sent = AwaitRequests<C2G::GetRankingInfoReq>(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].pilotMasterID, 101);
    screen->ItemElements()[1]->Button->onClick.Invoke();
    Frames(5);
    EXPECT_EQ(Received<C2G::GetRankingInfoReq>().size(), 2u);
    EXPECT_EQ(screen->ListItems().size(), 3u);
    EXPECT_FALSE(Spinning(*screen));

    // A new entry empties the cache and asks again.
    UIController::Instance()->MovePrevious();
    Frames(30);
    ASSERT_TRUE(LobbyPages::OpenScreen(LobbyScreenPaths::Ranking));
    Frames(30);
    EXPECT_EQ(AwaitRequests<C2G::GetRankingInfoReq>(3).size(), 3u);
    EXPECT_EQ(screen->CachedBoard(RankingCategory::Trophy, 0), nullptr);
}

TEST_F(RankingScreenTest, QuickSwitchesShowTheCurrentBoardAndFailedRepliesAreNeitherCachedNorAskedAgain) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    AwaitRequests<C2G::GetRankingInfoReq>(1);
    screen->Setup(RankingCategory::Trophy, 107);
    screen->Setup(RankingCategory::Trophy, 101);
    const auto sent = AwaitRequests<C2G::GetRankingInfoReq>(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].pilotMasterID, 107);
    EXPECT_EQ(sent[2].pilotMasterID, 101);

    // The board of 107 arrives while 101 is current: cached, not shown.
    Reply(Board(107, {Player(21, 1, 300)}, 0, 0));
    EXPECT_NE(screen->CachedBoard(RankingCategory::Trophy, 107), nullptr);
    EXPECT_FALSE(Shown(screen->MainPanel));
    EXPECT_TRUE(Spinning(*screen));
    // 101's reply fails: nothing cached, the spinner goes on, and picking it again sends nothing.
    Reply(Board(101, {Player(22, 1, 300)}, 0, 0, MsgErrorCode::InvalidErrorCode));
    EXPECT_EQ(screen->CachedBoard(RankingCategory::Trophy, 101), nullptr);
    EXPECT_TRUE(Spinning(*screen));
    screen->Setup(RankingCategory::Trophy, 101);
    Frames(5);
    EXPECT_EQ(Received<C2G::GetRankingInfoReq>().size(), 3u);
    EXPECT_TRUE(Spinning(*screen));
    // Picking the cached board shows it at once.
    screen->Setup(RankingCategory::Trophy, 107);
    EXPECT_TRUE(Shown(screen->MainPanel));
    EXPECT_FALSE(Spinning(*screen));
    ASSERT_EQ(screen->ListItems().size(), 1u);
    EXPECT_EQ(screen->ListItems()[0]->RankingPlayerInfo.PlayerUID, 21);
    // Own rank 0 on a board with players: no own entry.
    EXPECT_FALSE(Shown(screen->MyRankingInfo));
    // A later reply of the total board while 107 is shown only fills the cache.
    Reply(Board(0, {}, 0, 0));
    EXPECT_EQ(screen->ListItems()[0]->RankingPlayerInfo.PlayerUID, 21);
    EXPECT_NE(screen->CachedBoard(RankingCategory::Trophy, 0), nullptr);
}

TEST_F(RankingScreenTest, EmptyBoardShowsTheGuideTextAndEmptyEntriesAreLeftOut) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    AwaitRequests<C2G::GetRankingInfoReq>(1);
    Reply(Board(0, {}, 3, 10));
    EXPECT_TRUE(Shown(screen->GuideText));
    EXPECT_EQ(screen->GuideText->GetText(), "No players");
    EXPECT_FALSE(Shown(screen->MyRankingInfo));
    EXPECT_TRUE(screen->ListItems().empty());

    // A board without its list reads as empty; an empty entry of a list is left out.
    auto noList = Board(107, {}, 3, 10);
    noList.rankingPlayerInfos.reset();
    Reply(noList);
    screen->Setup(RankingCategory::Trophy, 107);
    EXPECT_TRUE(Shown(screen->GuideText));
    auto holes = Board(101, {Player(1, 1, 9)}, 3, 10);
    holes.rankingPlayerInfos->emplace_back(std::nullopt);
    Reply(holes);
    screen->Setup(RankingCategory::Trophy, 101);
    EXPECT_FALSE(Shown(screen->GuideText));
    ASSERT_EQ(screen->ListItems().size(), 1u);
    EXPECT_TRUE(Shown(screen->MyRankingInfo));
}

TEST_F(RankingScreenTest, RankTextsOfCellsAndOfTheOwnEntry) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    AwaitRequests<C2G::GetRankingInfoReq>(1);
    // Cells: marks for 1-3, the number up to 1000, "--" beyond; a rank below 1 (bad data) "--".
    Reply(Board(0, {Player(1, 1, 9), Player(2, 3, 8), Player(3, 4, 7), Player(4, 1000, 6), Player(5, 1001, 5), Player(6, -2, 4)}, 1000, 5));
    auto cells = Cells(*screen);
    ASSERT_EQ(cells.size(), 6u);
    const std::vector<std::string> expected{"mark1", "mark3", "4", "1000", "--", "--"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RankShown(*cells[i]), expected[static_cast<std::size_t>(i)]) << "cell " << i;

    // The own entry: "--" from 1000 on and below 1 (hidden at 0), marks for 1-3.
    struct Case {
        std::int32_t selfRank;
        bool shown;
        std::string text;
    };
    const Case cases[] = {{1000, true, "--"}, {999, true, "999"}, {2, true, "mark2"}, {4, true, "4"}, {0, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selfRank);
        Reply(Board(0, {Player(1, 1, 9)}, c.selfRank, 5));
        screen->Setup(RankingCategory::Trophy, 0);
        EXPECT_EQ(Shown(screen->MyRankingInfo), c.shown);
        if (c.shown) {
            EXPECT_EQ(RankShown(*screen->MyRankingInfo), c.text);
        }
    }
}

TEST_F(RankingScreenTest, RankedBoardHeaderAndRegionWithoutARow) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    AwaitRequests<C2G::GetRankingInfoReq>(1);
    screen->ItemElements()[0]->Button->onClick.Invoke();
    EXPECT_EQ(screen->ListTitle->GetText(), "Points");
    EXPECT_TRUE(screen->RankRewardGuideButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->RegionText->GetText(), "League group");
    EXPECT_TRUE(Shown(screen->ItemElements()[0]->Highlight));
    EXPECT_EQ(AwaitRequests<C2G::GetPeriodRankingInfoReq>(1).size(), 1u);
    C2G::GetPeriodRankingInfoRes res;
    res.selfRank = 2;
    res.selfScore = 480;
    rk::proto::EnsurePresent(res.rankingPlayerInfos).emplace_back(Player(31, 1, 520.0));
    Reply(res);
    ASSERT_EQ(screen->ListItems().size(), 1u);
    auto cells = Cells(*screen);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(Shown(cells[0]->RankTierIcon));
    EXPECT_TRUE(Shown(cells[0]->RankScoreIcon));
    EXPECT_FALSE(Shown(cells[0]->TrophyScoreIcon));
    EXPECT_EQ(cells[0]->ScoreText->GetText(), "520");
    EXPECT_EQ(RankShown(*screen->MyRankingInfo), "mark2");

    // A pilot board's title; a region id without a row shows "?".
    session->Account->RegionID = 7;
    screen->Setup(RankingCategory::Trophy, 107);
    EXPECT_EQ(screen->ListTitle->GetText(), "Hook");
    EXPECT_EQ(screen->RegionText->GetText(), "?");
}

TEST_F(RankingScreenTest, AnotherPlayersCellOpensTheMenuThenTheProfile) {
    RankingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    AwaitRequests<C2G::GetRankingInfoReq>(1);
    Reply(Board(0, {Player(LobbyFixture::Me, 1, 900), Player(42, 2, 800, "http://127.0.0.1:9/s.png")}, 1, 900));
    auto cells = Cells(*screen);
    ASSERT_EQ(cells.size(), 2u);
    // The linked account's sticker without a pattern: the icon gives way to both pictures.
    EXPECT_FALSE(Shown(cells[1]->Profile->Profile));
    EXPECT_TRUE(Shown(cells[1]->Profile->Sticker));
    EXPECT_TRUE(Shown(cells[1]->Profile->Pattern));
    EXPECT_TRUE(Shown(cells[0]->Profile->Profile));

    // The own cell opens nothing.
    cells[0]->ShowProfileButton->onClick.Invoke();
    EXPECT_FALSE(screen->MenuButtonPopup->IsOpen());
    // Another player's: the menu, then the detail request and the profile page.
    C2G::GetFriendInfoDetailRes detail;
    rk::proto::EnsurePresent(detail.friendplayerInfo).PlayerUID = 42;
    server.ReplyTo(MsgType::CtoG_GetFriendInfoDetailReq, detail);
    cells[1]->ShowProfileButton->onClick.Invoke();
    EXPECT_TRUE(screen->MenuButtonPopup->IsOpen());
    screen->MenuButtonPopup->ShowProfileButton->onClick.Invoke();
    const auto asked = AwaitRequests<C2G::GetFriendInfoDetailReq>(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].playerUID, LobbyFixture::Me);
    EXPECT_EQ(asked[0].friendPlayerUID, 42);
    ASSERT_TRUE(StepUntil([] { return UIController::GetScreenFromHistory<ProfileScreen>() != nullptr; }));

    // An index past the list (a stale cell) opens nothing.
    screen->MenuButtonPopup->Close();
    screen->OnCellClicked(5);
    EXPECT_FALSE(screen->MenuButtonPopup->IsOpen());
}

TEST(RankingScore, AsIntTruncatesAndHoldsTheRange) {
    const std::pair<double, std::int32_t> cases[] = {{2.9, 2},
                                                     {-2.9, -2},
                                                     {std::nan(""), 0},
                                                     {1e12, std::numeric_limits<std::int32_t>::max()},
                                                     {-1e12, std::numeric_limits<std::int32_t>::min()},
                                                     {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()}};
    for (auto [score, expected] : cases) EXPECT_EQ(RankingScoreAsInt(score), expected) << score;
}

}  // namespace
}  // namespace lobbytest
