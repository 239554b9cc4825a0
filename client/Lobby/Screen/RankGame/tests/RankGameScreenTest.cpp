// The ranked game page on the fake game server: the season header and timers, the tier gauge,
// the own rank text, the season kill and weekly mission slots with their claims, the reward
// claims after the season, the pushes that rebuild the page, and bad server data.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/AchievementCondition.h"
#include "client/Lobby/Screen/RankGame/RankGameScreen.h"
#include "client/User/RankGameStructure.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/RankGame.h"
#include "protocol/C2G/Ranking.h"
#include "tables/EventTables.h"
#include "tables/MissionTables.h"
#include "tables/RankTables.h"

namespace lobbytest {
namespace {

using namespace std::chrono;
using rk::tables::DateTime;

// Midnight UTC of the given day. As the table dates are all midnights, the hours in the expected
// timer texts come from deviceNow alone: 16 December 10:00 to 1 January 00:00 is 15 days 14 hours.
DateTime Utc(int y, int m, int d) { return DateTime(y, m, d, 0, 0, 0, rk::tables::DateTimeKind::Utc); }

// Fills the tables, the texts and the session with one running season before the lobby loads. A
// test changes rank(), deviceNow or the prepared replies first and then calls Open(); a later
// change reaches the page through SetData(), a reply or a push.
class RankGameScreenTest : public LobbyTest {
protected:
    RankGameScreenTest() {
        // Google Test builds a new fixture object for each test, while a static initialiser runs
        // once per process, so the screen is registered a single time however many tests run.
        static const bool registered = [] {
            RegisterRankGameScreen();
            return true;
        }();
        (void)registered;
        // Wednesday 16 December 2026, 10:00 UTC.
        deviceNow = system_clock::time_point{sys_days{year{2026} / 12 / 16} + hours{10}};
        usertest::LoadTexts({{"TextDuration1", "{0}d {1}h"}, {"TextDuration4", "{0}s"}, {"RankGame_NextMissionStart", "Reset in"},
                             {"RakmoarPass_UI_EndTime", "Ends in"}, {"RankGame_NextRankStart", "Next season in"},
                             {"RakmoarPass_UI_Season_Number", "Season {0}"}, {"Rank_Bronze", "Bronze"}, {"Rank_Silver", "Silver"},
                             {"Rank_Gold", "Gold"}, {"TextTrophyRewardDesc", "Claim the earlier step first"},
                             {"Toast_MissionCompleted", "Already received"}, {"Mission_Play", "Play {0} ranked games"}});
        // Season 1 ends on 1 January, its Reward_Time is 8 January, and season 2 starts on 10
        // January. The gaps matter: 3 January lies after the end and before Reward_Time, where the
        // reward claims are tested.
        RankSeasonTableRow season;
        season.RankSeasonNumber = 1;
        season.Start_Time = Utc(2026, 12, 1);
        season.End_Time = Utc(2027, 1, 1);
        season.Reward_Time = Utc(2027, 1, 8);
        RankSeasonTableRow next = season;
        next.RankSeasonNumber = 2;
        next.Start_Time = Utc(2027, 1, 10);
        next.End_Time = Utc(2027, 2, 1);
        next.Reward_Time = Utc(2027, 2, 8);
        usertest::Load<RankSeasonTable>({season, next});
        std::vector<RankLeagueTableRow> leagues;
        // The tiers start at 0, 250 and 500 points. Bronze has reward 0, so only Silver and Gold
        // carry a tier reward.
        for (auto [id, name, points, reward] : {std::tuple{2, "Rank_Bronze", 0, 0}, {6, "Rank_Silver", 250, 7}, {10, "Rank_Gold", 500, 7}}) {
            RankLeagueTableRow r;
            r.Id = id;
            r.Name = name;
            r.RankPoint = points;
            r.RankTierIcon = name;
            r.RankTierReward = reward;
            leagues.push_back(r);
        }
        usertest::Load<RankLeagueTable>(leagues);
        std::vector<RankSeasonRewardTableRow> steps;
        // The kill counts are season totals, not amounts added per step: 35 kills reach step 2 at
        // 30, though 10 + 30 would be more.
        for (auto [step, kills] : {std::pair{1, 10}, {2, 30}, {3, 60}}) {
            RankSeasonRewardTableRow r;
            r.Id = step;
            r.Step = step;
            r.RankSeason = 1;
            r.StepPoint = kills;
            r.RewardId = 1;
            r.RewardAmount = 100 * step;
            steps.push_back(r);
        }
        usertest::Load<RankSeasonRewardTable>(steps);
        RankWeeklyMissionTableRow weekly;
        weekly.Id = 1;
        // The middle part of this string names the ConditionTable row loaded below, whose
        // ConditionDesc is the key of "Play {0} ranked games". With the count 5 the slot reads
        // "Play 5 ranked games".
        weekly.ConditionEnumString = "1/PlayRank/5";
        weekly.ConditionCount = 5;
        weekly.ItemId = 1;
        weekly.ItemAmount = 200;
        usertest::Load<RankWeeklyMissionTable>({weekly});
        usertest::Load<MissionTable>({});
        ConditionTableRow condition;
        condition.ConditionID = "PlayRank";
        condition.ConditionDesc = "Mission_Play";
        usertest::Load<ConditionTable>({condition});
        AchievementCondition::Clear();
        // 35 kills with step 1 claimed leave step 2 (30 kills) ready and step 3 (60) out of reach.
        // 250 points lie exactly on Silver's lower bound.
        rank().RankGameSeasonInfo.seasonMasterID = 1;
        rank().RankGameSeasonInfo.curPoint = 250;
        rank().RankGameSeasonInfo.maxPoint = 300;
        rank().RankGameSeasonInfo.killCount = 35;
        rank().RankGameSeasonInfo.stepKillReward = 1;
        OwnRank(1000);
    }
    SessionData::RankGameStructure& rank() { return *session->RankGame; }
    // Prepares the server's answer to the own rank request. The page asks while it opens, so this
    // has to be called before Open(). A later call replaces the earlier answer, as when a test
    // sets 12 after the constructor's 1000.
    void OwnRank(int selfRank, int period = 1) {
        C2G::GetPeriodRankingOnlyRankRes res;
        res.period = period;
        res.selfRank = selfRank;
        server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::GetPeriodRankingOnlyRankReq>(), res);
    }
    static C2G::PRankGameWeekMission Weekly(int id, int count, bool received = false) {
        C2G::PRankGameWeekMission m;
        m.masterID = id;
        m.count = count;
        m.isReceivedReward = received;
        return m;
    }
    // Returns nullptr when the lobby or the page does not open, so callers check the result with
    // ASSERT_NE before they use it. The three frames give the page time to build itself before the
    // first checks.
    RankGameScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(RankGameScreen::ResourcePath)) return nullptr;
        Frames(3);
        UIController* ui = UIController::Instance();
        return ui != nullptr ? ui->GetScreen<RankGameScreen>() : nullptr;
    }
};

TEST_F(RankGameScreenTest, SeasonHeaderTimersGaugeAndRank) {
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& m : Received<C2G::MoveSceneLocationReq>())
            if (m.locationType == LocationType::RankGame) return true;
        return false;
    }));
    EXPECT_EQ(screen->SeasonText->GetText(), "Season 1");
    // Wednesday 10:00: the next reset is next Wednesday 00:00, 6 days 14 hours away.
    EXPECT_EQ(screen->WeeklyMissionTimerText->GetText(), "Reset in 6d 14h");
    EXPECT_EQ(screen->SeasonTimerText->GetText(), "Ends in 15d 14h");
    // 250 points: exactly at Silver, the gauge starts empty there; the text shows the points.
    EXPECT_EQ(screen->TierText->GetText(), "Silver");
    EXPECT_FLOAT_EQ(screen->TierGaugeBar->FillAmount(), 0.0f);
    EXPECT_EQ(screen->TierGaugeBar->GaugeText->GetText(), "250");
    // While the season runs the title group shows and the best tier text and the tier claim stay
    // hidden; the test after the season expects the reverse of each.
    EXPECT_TRUE(screen->TopTierTitleGroup->ActiveSelf());
    EXPECT_FALSE(screen->RankGameBestTierText->ActiveSelf());
    EXPECT_FALSE(screen->GetTierRewardButton->GetGameObject().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return screen->RankText->GetText() == "1000th"; }));

    // The rank text by rank: 1001 and 0 give no text.
    for (auto [own, text] : {std::pair{1001, ""}, {0, ""}, {3, "3rd"}}) {
        C2G::GetPeriodRankingOnlyRankRes res;
        res.period = 1;
        res.selfRank = own;
        // The reply handler is called directly, without the server, so the text can be checked on
        // the next line with no frames in between.
        rank().OnRefreshMyRankReply(res);
        EXPECT_EQ(screen->RankText->GetText(), text) << own;
    }

    // At or above the top league: no fill, the points as text.
    rank().RankGameSeasonInfo.curPoint = 800;
    screen->SetData();
    EXPECT_FLOAT_EQ(screen->TierGaugeBar->FillAmount(), 0.0f);
    EXPECT_EQ(screen->TierGaugeBar->GaugeText->GetText(), "800");
    EXPECT_EQ(screen->TierText->GetText(), "Gold");
    // Half-way between Bronze and Silver.
    rank().RankGameSeasonInfo.curPoint = 125;
    screen->SetData();
    // 125 of the 250 points from Bronze at 0 to Silver at 250 give a fill of 0.5.
    EXPECT_FLOAT_EQ(screen->TierGaugeBar->FillAmount(), 0.5f);
}

// 15 December 2026 is a Tuesday, so 23:59:30 is 30 seconds before the weekly reset at Wednesday
// 00:00 UTC. With no full day, hour or minute left, the text uses the seconds form "{0}s".
TEST_F(RankGameScreenTest, TuesdayJustBeforeMidnightResetsInSeconds) {
    deviceNow = system_clock::time_point{sys_days{year{2026} / 12 / 15} + hours{23} + minutes{59} + seconds{30}};
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->WeeklyMissionTimerText->GetText(), "Reset in 30s");
}

TEST_F(RankGameScreenTest, SeasonKillStepsClaimInOrderAndServerRefusal) {
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& slots = screen->SeasonMissionSlots();
    ASSERT_EQ(slots.size(), 3u);
    // Kills 35 on steps 10 / 30 / 60, step 1 claimed.
    EXPECT_FALSE(slots[0]->IsOpen());
    EXPECT_TRUE(slots[0]->CountTextDisabled->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slots[0]->CompleteBG->ActiveSelf());
    EXPECT_TRUE(slots[1]->IsOpen());
    // CompleteBG marks a step that can be claimed now: 35 kills cover the 30 of step 2 but not the
    // 60 of step 3. A claimed step, like step 1, does not show it although its count is reached.
    EXPECT_TRUE(slots[1]->CompleteBG->ActiveSelf());
    EXPECT_TRUE(slots[2]->IsOpen());
    EXPECT_FALSE(slots[2]->CompleteBG->ActiveSelf());
    EXPECT_EQ(slots[1]->CountText->GetText(), "30");

    // The season tab centres the first unclaimed step after two frames.
    screen->OnClick_SeasonMissionButton();
    EXPECT_TRUE(screen->SeasonMissionScrollView->ActiveSelf());
    EXPECT_FALSE(screen->WeeklyMissionScrollView->ActiveSelf());
    Frames(3);
    EXPECT_EQ(screen->LastCentredSeasonSlot(), 1);

    // Step 3 is not reached: nothing sent. Step 2: the claim, reply 0 with step 2.
    slots[2]->OnClick_ReceiveRewardButton();
    C2G::CompleteRankSeasonMissionRes ok;
    ok.step = 2;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::CompleteRankSeasonMissionReq>(), ok);
    slots[1]->OnClick_ReceiveRewardButton();
    ASSERT_TRUE(StepUntil([&] { return rank().RankGameSeasonInfo.stepKillReward == 2; }));
    // Exactly one request proves that the earlier click on step 3 sent nothing.
    ASSERT_EQ(Received<C2G::CompleteRankSeasonMissionReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::CompleteRankSeasonMissionReq>()[0].step, 2);
    EXPECT_FALSE(slots[1]->IsOpen());
    EXPECT_TRUE(slots[1]->ReceiveRewardButtonDisabled->GetGameObject().ActiveSelf());

    // An out-of-order claim goes out; the server's refusal toasts and changes nothing.
    rank().RankGameSeasonInfo.killCount = 70;
    rank().RankGameSeasonInfo.stepKillReward = 1;
    C2G::CompleteRankSeasonMissionRes refused;
    refused.errorCode = MsgErrorCode::RANKGAME_SEASON_INVALID_STEP;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::CompleteRankSeasonMissionReq>(), refused);
    slots[2]->OnClick_ReceiveRewardButton();
    ASSERT_TRUE(StepUntil([&] { return Toast() == "Claim the earlier step first"; }));
    EXPECT_EQ(rank().RankGameSeasonInfo.stepKillReward, 1);
    EXPECT_EQ(Received<C2G::CompleteRankSeasonMissionReq>().size(), 2u);
}

TEST_F(RankGameScreenTest, WeeklyMissionsClaimAndBadRows) {
    // An unfinished mission, one whose id has no table row, and a finished one. The bad entry sits
    // in the middle, which shows that the slot after it still matches its own list entry.
    rank().RankGameWeekMissionList = {Weekly(1, 3), Weekly(99, 9), Weekly(1, 5)};
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& slots = screen->WeeklyMissionSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->DescriptionText->GetText(), "Play 5 ranked games");
    EXPECT_EQ(slots[0]->GaugeBar->GaugeText->GetText(), "3/5");
    EXPECT_FALSE(slots[0]->CompleteBG->ActiveSelf());
    EXPECT_FALSE(slots[1]->GetGameObject().ActiveSelf());  // no table row: hidden
    EXPECT_TRUE(slots[2]->CompleteBG->ActiveSelf());
    slots[0]->OnClick_ReceiveRewardButton();  // 3 of 5: nothing sent

    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::CompleteRankWeekMissionReq>(), C2G::CompleteRankWeekMissionRes{});
    slots[2]->OnClick_ReceiveRewardButton();
    ASSERT_TRUE(StepUntil([&] { return slots[2]->mission.isReceivedReward; }));
    ASSERT_EQ(Received<C2G::CompleteRankWeekMissionReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::CompleteRankWeekMissionReq>()[0].weekMissionMasterId, 1);
    // The claim must be marked in the session's list as well as in the slot's mission, or the next
    // rebuild from the list would offer it again.
    EXPECT_TRUE(rank().RankGameWeekMissionList[2].isReceivedReward);
    EXPECT_TRUE(slots[2]->GaugeBarDisabled->GetGameObject().ActiveSelf());
    EXPECT_EQ(slots[2]->GaugeBarDisabled->GaugeText->GetText(), "5/5");
    EXPECT_FALSE(slots[2]->CompleteBG->ActiveSelf());
    slots[2]->ReceiveRewardButtonDisabled->onClick.Invoke();
    EXPECT_EQ(Toast(), "Already received");

    // A weekly push rebuilds the lists on the weekly tab; they only grow.
    screen->OnClick_SeasonMissionButton();
    C2G::ChangeRankGameWeekMissionSig push;
    auto& list = rk::proto::EnsurePresent(push.rankGameMissionInfos);
    list.emplace_back(Weekly(1, 1));
    Dispatch(push);
    EXPECT_TRUE(screen->isWeeklyMissionTab);
    // The push holds one mission, but the three slots made earlier are kept: the first is reused,
    // now with 1 of 5, and the surplus is hidden.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slots[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(slots[0]->GaugeBar->GaugeText->GetText(), "1/5");
}

TEST_F(RankGameScreenTest, AfterTheSeasonTheRewardClaimsHideTheirButton) {
    // Two days after End_Time, with Reward_Time still five days off. Season 2 starts on 10 January
    // at 00:00, hence "7d 0h".
    deviceNow = system_clock::time_point{sys_days{year{2027} / 1 / 3}};
    rank().RankGameSeasonInfo.curPoint = 300;  // Silver carries a tier reward
    // After the season the tier shown comes from maxPoint and not from curPoint: 520 is Gold,
    // while 300 would be Silver.
    rank().RankGameSeasonInfo.maxPoint = 520;
    OwnRank(12);
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SeasonTimerText->GetText(), "Next season in 7d 0h");
    EXPECT_EQ(screen->TierText->GetText(), "Gold");  // the best tier after the season
    EXPECT_TRUE(screen->RankGameBestTierText->ActiveSelf());
    EXPECT_FALSE(screen->TopTierTitleGroup->ActiveSelf());
    EXPECT_FALSE(screen->RewardGuide->ActiveSelf());
    EXPECT_TRUE(screen->GetTierRewardButton->GetGameObject().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return screen->GetRankRewardButton->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(screen->RankText->GetText(), "12th");

    // A refused claim still hides the pressed button.
    C2G::RewardSeasonRankGameRes refused;
    refused.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::RewardSeasonRankGameReq>(), refused);
    screen->GetTierRewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !screen->GetTierRewardButton->GetGameObject().ActiveSelf(); }));
    ASSERT_EQ(Received<C2G::RewardSeasonRankGameReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::RewardSeasonRankGameReq>()[0].rankRewardType, RewardSeasonRankGameType::MaxTierReward);
    EXPECT_EQ(Received<C2G::RewardSeasonRankGameReq>()[0].seasonMasterID, 1);
    // Only the pressed claim is hidden; the rank reward keeps its own button.
    EXPECT_TRUE(screen->GetRankRewardButton->GetGameObject().ActiveSelf());
}

TEST_F(RankGameScreenTest, BadSeasonDataLeavesDefinedLooks) {
    // No season row: the header stays, the lists are still built (no season steps).
    rank().RankGameSeasonInfo.seasonMasterID = 77;
    rank().RankGameWeekMissionList = {Weekly(1, 2)};
    RankGameScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SeasonText->GetText(), "");
    EXPECT_EQ(screen->WeeklyMissionSlots().size(), 1u);
    EXPECT_TRUE(screen->SeasonMissionSlots().empty());
    // Points below every tier leave the tier and gauge as they were.
    rank().RankGameSeasonInfo.seasonMasterID = 1;
    // 250 points are drawn first to give the page a known look. -10 is below Bronze's 0, so no
    // tier matches and the next redraw must leave "Silver" and "250" in place.
    rank().RankGameSeasonInfo.curPoint = 250;
    screen->SetData();
    rank().RankGameSeasonInfo.curPoint = -10;
    screen->SetData();
    EXPECT_EQ(screen->TierText->GetText(), "Silver");
    EXPECT_EQ(screen->TierGaugeBar->GaugeText->GetText(), "250");
}

}  // namespace
}  // namespace lobbytest
