// The season pass page on the fake game server: the place report, the columns, claim states,
// the claim order (toast and centring for a later step, a claim for the next one) and the repeat
// reward's claim with its reply.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"
#include "client/Lobby/AchievementCondition.h"
#include "client/User/BattlePassStructure.h"
#include "protocol/C2G/Mission.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/TrophyPass.h"
#include "tables/MissionTables.h"

namespace lobbytest {
namespace {

// Runs the page on a small season 5 with a current progression and no previous one. A test calls
// Progress first and then Open, since the page draws from the session record.
class BattlePassScreenTest : public LobbyTest {
protected:
    BattlePassScreenTest() {
        // A static initialiser runs once per process, so the page is registered once however many
        // tests run, while the tables below are loaded anew for each test.
        static const bool registered = [] {
            RegisterBattlePassScreen();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"TextTrophyRewardDesc", "Claim the earlier reward first"}, {"Season_5_Name", "Season Five"}});
        SeasonTableRow season;
        season.SeasonNumber = 5;
        season.Season_Name = "Season_5_Name";
        usertest::Load<SeasonTable>({season});
        // Steps 1-29 at 50 points each, step 30 at 1000, repeat step 31 per 300 points; free
        // rewards gold (id 1), premium 1 rewards, no premium 2 rewards.
        std::vector<PassRewardTableRow> rows;
        for (int step = 0; step <= 31; ++step) {
            PassRewardTableRow r;
            r.Id = 100 + step;
            r.Season = 5;
            r.Step = step;
            // Marks step 31 as the repeat step, which gets the slot after the columns and no
            // column of its own.
            r.LastStep = step == 31;
            r.StepPoint = step == 31 ? 300 : step == 30 ? 1000 : step * 50;
            // An id of -1 means no reward, whatever the amount says: step 0 has none and the
            // repeat step has only the free one.
            r.FreeRewardId = step == 0 ? -1 : 1;
            r.FreeRewardAmount = 10;
            r.CashRewardId = step == 0 || step == 31 ? -1 : 1;
            r.CashRewardAmount = 20;
            r.CashRewardId2 = -1;
            rows.push_back(r);
        }
        usertest::Load<PassRewardTable>(rows);
    }
    // Replaces the whole record, so fields not set here return to their defaults and the premium
    // tracks stay closed. The expiry lies ahead of the device time, so the season timer sends no
    // fetch during a test. A page that is already open shows the change only after a Refresh.
    void Progress(int points, int stepFree) {
        PersonalSeasonInfo info;
        info.SeasonIndex = 41;
        info.SeasonMasterId = 5;
        info.PassPoint = points;
        info.StepFree = stepFree;
        info.ExpireDate = DeviceTime(86400);
        session->BattlePass->CurrentSeasonProgression = info;
    }
    // Returns null when the lobby or the page fails to load, so tests assert on the result. The
    // three frames leave room for the track's delayed centring, which takes two.
    BattlePassRewardPanel* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(BattlePassScreen::ResourcePath)) return nullptr;
        Frames(3);
        return BattlePassRewardPanel::Instance();
    }
    std::vector<C2G::PersonalSeasonPassRewardReq> Claims() const { return Received<C2G::PersonalSeasonPassRewardReq>(); }
};

TEST_F(BattlePassScreenTest, ClaimOrderStatesAndPlaceReport) {
    Progress(250, 3);  // steps 1-5 reached, 1-3 claimed
    BattlePassRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The report travels through the fake server, so the test steps until it arrives. It searches
    // the whole list, as reports for other places may have come before.
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& m : Received<C2G::MoveSceneLocationReq>())
            if (m.locationType == LocationType::BattlePass) return true;
        return false;
    }));
    auto* screen = UIController::Instance()->GetScreen<BattlePassScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SeasonNameText->GetText(), "Season Five");
    // The 32 rows for steps 0 to 31 give 30 columns, since step 0 and the repeat step have none.
    ASSERT_EQ(panel->Columns().size(), 30u);
    EXPECT_FALSE(panel->Columns()[0]->StepPassPointToggle->GetGameObject().ActiveSelf());  // never step 1's points
    EXPECT_EQ(panel->LastCentredChild(), 4);  // after two frames: the first claimable step (4)

    using S = ItemReward::ClaimableState;
    auto column = [&](int step) { return panel->Columns()[static_cast<std::size_t>(step - 1)].Get(); };
    // With 250 points and three claims, step 3 is done, step 4 is next in order, step 5 is reached
    // (5 * 50 = 250) but must wait for step 4, and step 6 would need 300 points.
    EXPECT_EQ(column(3)->NormalRewardSlot->Reward->State(), S::BeenClaimed);
    EXPECT_EQ(column(4)->NormalRewardSlot->Reward->State(), S::Claimable);
    EXPECT_EQ(column(5)->NormalRewardSlot->Reward->State(), S::Unlocked);
    EXPECT_EQ(column(6)->NormalRewardSlot->Reward->State(), S::Locked);
    EXPECT_EQ(column(4)->PremiumRewardSlot->Reward->State(), S::LockedByPremiumPass);  // premium closed
    EXPECT_FALSE(column(4)->PremiumRewardSlot2->RewardButton->GetGameObject().ActiveSelf());  // no reward (-1)
    EXPECT_TRUE(column(4)->LockImage->ActiveSelf());
    // Step 5 needs exactly the 250 points held, so this also checks that an equal total counts as
    // reached.
    EXPECT_TRUE(column(5)->StepPassPointToggle->IsOn());
    EXPECT_FALSE(column(6)->StepPassPointToggle->IsOn());

    // Step 5 while 4 waits: the toast and centring on child 5, nothing sent.
    column(5)->NormalRewardSlot->OnClick();
    EXPECT_EQ(Toast(), "Claim the earlier reward first");
    EXPECT_EQ(panel->LastCentredChild(), 5);
    // A closed premium reward sends nothing either.
    column(4)->PremiumRewardSlot->OnClick();
    // Gives a wrongly sent claim time to reach the server before the list is checked for being
    // empty.
    Frames(3);
    EXPECT_TRUE(Claims().empty());
    // Step 4 sends its claim.
    column(4)->NormalRewardSlot->OnClick();
    ASSERT_TRUE(StepUntil([&] { return Claims().size() == 1; }));
    EXPECT_EQ(Claims()[0].step, 4);
    EXPECT_EQ(Claims()[0].seasonIndex, 41);
    // Index 0 stands for the free track.
    EXPECT_EQ(Claims()[0].premiumIndex, 0);
}

TEST_F(BattlePassScreenTest, RepeatRewardClaimAndReply) {
    // Past the 1000 points of step 30, 750 remain, enough for two repeats of 300 with 150 left
    // over. They count as steps 31 and 32, and a StepFree of 31 means that the first has been
    // taken.
    Progress(1750, 31);  // one repeat reward received, one waiting
    C2G::PersonalSeasonPassRewardRes reply;
    reply.step = 32;
    // The reply is registered before the click, so the server has its answer ready when the claim
    // arrives.
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::PersonalSeasonPassRewardReq>(), reply);
    BattlePassRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    BattlePassRepeatRewardSlot* repeat = panel->RepeatRewardSlot.Get();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->State(), ItemReward::ClaimableState::Claimable);
    EXPECT_FALSE(repeat->RepeatRewardCount->GetGameObject().ActiveSelf());  // one waiting: no count
    EXPECT_FALSE(panel->SkipButton->GetGameObject().ActiveSelf());          // in repeat: no skip
    repeat->OnClick();
    // Waiting on the record and not just on the request shows that the reply was applied to the
    // session.
    ASSERT_TRUE(StepUntil([&] { return session->BattlePass->CurrentSeasonProgression->StepFree == 32; }));
    ASSERT_EQ(Claims().size(), 1u);
    // The claim names the step after the last one received: 31 + 1.
    EXPECT_EQ(Claims()[0].step, 32);
    EXPECT_EQ(Claims()[0].seasonIndex, 41);
    EXPECT_EQ(Claims()[0].premiumIndex, 0);

    // Three waiting: the count label shows its format with 3.
    Progress(1000 + 300 * 4, 31);
    // Progress wrote the record directly, so no message redraws the page and the test must do it.
    // The 2200 points hold (2200 - 1000) / 300 = 4 repeats; StepFree is back at 31, so one is
    // taken and three wait.
    panel->Refresh(-1, -1, 0);
    EXPECT_TRUE(repeat->RepeatRewardCount->GetGameObject().ActiveSelf());
    EXPECT_EQ(repeat->RepeatRewardCount->GetText(), "x3");
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

// Pushes three unseen missions for today, checks how they are drawn, and then hides the list twice
// to see that they are reported only the first time.
TEST_F(BattlePassScreenTest, MissionsTabReportsUnseenMissionsOnce) {
    MissionTableRow row;
    row.Id = 1;
    row.ConditionEnumString = "1/Kill/10";
    row.MissionIcon = "Common";
    MissionTableRow binary = row;
    binary.Id = 2;
    binary.ConditionEnumString = "1/Kill_ABattle/10";
    usertest::Load<MissionTable>({row, binary});
    AchievementCondition::Clear();
    Progress(250, 3);
    ASSERT_NE(Open(), nullptr);
    C2G::ChangeMissionSig push;
    auto& lists = rk::proto::EnsurePresent(push.missionInfos);
    std::vector<std::optional<MissionInfo>> today;
    for (int i = 0; i < 3; ++i) {
        MissionInfo m;
        m.missionID = 500 + i;
        // Missions 500 and 501 use the plain counting row and 502 the per-battle one. All have a
        // count of 1, so a different gauge text can only come from the condition.
        m.missionMasterID = i == 2 ? 2 : 1;
        m.currentCount = 1;
        m.RegDate = DeviceTime();
        // Unseen missions are the ones that hiding the list reports.
        m.isShow = false;
        today.emplace_back(m);
    }
    // The key must be RakmoorPass, the type under which the page looks up its mission group.
    lists.Insert(MissionType::RakmoorPass, today);
    Dispatch(push);
    auto* screen = UIController::Instance()->GetScreen<BattlePassScreen>();
    ASSERT_NE(screen, nullptr);
    screen->ShowMissions(true);
    Frames(2);
    MissionGroupPanel* group = screen->MissionPanel->GroupOf(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Slots().size(), 3u);
    std::vector<std::string> gauges;
    for (MissionSlot* slot : group->Slots()) gauges.push_back(slot->GaugeBar->GaugeText->GetText());
    EXPECT_EQ(gauges, (std::vector<std::string>{"1/10", "1/10", "10/10"}));  // binary count 1: done
    EXPECT_FALSE(screen->MissionPanel->DayButtons[1]->Toggle->Interactable());  // no missions yesterday

    screen->ShowMissions(false);  // hiding the list reports the three once
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::ChangeMissionNoticeStateReq>().empty(); }));
    // The report carries the ids of the mission records, not their table ids 1 and 2, and keeps
    // their order.
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::ChangeMissionNoticeStateReq>()[0].missionID), (std::vector<std::int64_t>{500, 501, 502}));
    screen->ShowMissions(true);
    Frames(2);
    screen->ShowMissions(false);
    // The second hiding would send its report within these frames; the count staying at 1 shows
    // that seen missions are not reported again.
    Frames(10);
    EXPECT_EQ(Received<C2G::ChangeMissionNoticeStateReq>().size(), 1u);
}

}  // namespace
}  // namespace lobbytest
