// The end-of-season popup: both rewards due show both claims; after the tier claim it stays with
// the rank claim and the rank; after the rank claim it closes; a refused claim sets it up again;
// outside the reward time it closes at once.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/RankReward/RankRewardPopup.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/User/RankGameStructure.h"
#include "protocol/C2G/RankGame.h"
#include "protocol/C2G/Ranking.h"
#include "tables/RankTables.h"

namespace lobbytest {
namespace {

using namespace std::chrono;

// Puts the clock two days after the season's end and five days before the reward time runs out,
// with neither reward taken, so that a popup opened by a test has both claims to show.
class RankRewardPopupTest : public LobbyTest {
protected:
    RankRewardPopupTest() {
        // The constructor runs for each test, but the static initialiser runs once per process, so
        // the prefab is registered a single time.
        static const bool registered = [] {
            RegisterRankRewardPopup();
            return true;
        }();
        (void)registered;
        deviceNow = system_clock::time_point{sys_days{year{2027} / 1 / 3}};
        usertest::LoadTexts({{"Rank_Silver", "Silver"}, {"Rank_Gold", "Gold"}});
        RankSeasonTableRow season;
        season.RankSeasonNumber = 1;
        season.End_Time = rk::tables::DateTime(2027, 1, 1, 0, 0, 0, rk::tables::DateTimeKind::Utc);
        season.Reward_Time = rk::tables::DateTime(2027, 1, 8, 0, 0, 0, rk::tables::DateTimeKind::Utc);
        usertest::Load<RankSeasonTable>({season});
        std::vector<RankLeagueTableRow> leagues;
        // Silver starts at 0 points and Gold at 500. With 300 points now and 600 at best, the two
        // values fall in different tiers, so the expected "Gold" shows that the popup uses the
        // best.
        for (auto [id, name, points] : {std::tuple{6, "Rank_Silver", 0}, {10, "Rank_Gold", 500}}) {
            RankLeagueTableRow r;
            r.Id = id;
            r.Name = name;
            r.RankPoint = points;
            r.RankTierReward = 7;
            leagues.push_back(r);
        }
        usertest::Load<RankLeagueTable>(leagues);
        auto& info = session->RankGame->RankGameSeasonInfo;
        info.seasonMasterID = 1;
        info.curPoint = 300;
        info.maxPoint = 600;
        C2G::GetPeriodRankingOnlyRankRes own;
        own.period = 1;
        own.selfRank = 12;
        // The rank goes in through the reply handler, which fills the cached info that the popup
        // reads.
        session->RankGame->OnRefreshMyRankReply(own);
    }
    // Sets the answer to the next claim. It starts from the current season info and changes just
    // the two taken flags, so points and season id survive when the client takes the reply over.
    void Reply(bool tierTaken, bool rankTaken, MsgErrorCode code = MsgErrorCode::Success) {
        C2G::RewardSeasonRankGameRes res;
        res.errorCode = code;
        auto& info = rk::proto::EnsurePresent(res.rankGameSeasonInfo);
        info = session->RankGame->RankGameSeasonInfo;
        info.isReward = tierTaken;
        info.isFinalRankTopReward = rankTaken;
        server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::RewardSeasonRankGameReq>(), res);
    }
    RankRewardPopup* Open() { return dynamic_cast<RankRewardPopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::RankReward)); }
    // Compares addresses and never dereferences the argument, so it may be asked about a popup
    // that has already closed.
    bool IsOpen(const RankRewardPopup* popup) const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (p.Popup.Get() == popup) return true;
        return false;
    }
};

TEST_F(RankRewardPopupTest, BothThenRankOnlyThenClosed) {
    Connect();
    RankRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // A set-up that finds nothing due at opening closes the popup one frame later, so two frames
    // must pass before being open proves anything.
    Frames(2);
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_TRUE(popup->TierRewardButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->RankRewardButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->TierText->GetText(), "Gold");
    EXPECT_EQ(popup->RankText->GetText(), "12th");

    // A refused claim runs the set-up again: nothing changed, both stay.
    Reply(false, false, MsgErrorCode::ClientErrorSendTimeout);
    popup->TierRewardButton->onClick.Invoke();
    // The refusal handled before the next claim: a reply goes to every waiting claim of its type.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::RewardSeasonRankGameReq>().size() == 1 && TransparentLoading::RunningLoadings() == 0; }));
    EXPECT_TRUE(popup->TierRewardButton->GetGameObject().ActiveSelf());

    // Now the tier flag comes back as taken: its button goes, while the rank reward keeps the
    // popup open.
    Reply(true, false);
    popup->TierRewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !popup->TierRewardButton->GetGameObject().ActiveSelf(); }));
    EXPECT_TRUE(IsOpen(popup));
    EXPECT_TRUE(popup->RankRewardButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->RankText->GetGameObject().ActiveSelf());
    // Index 1 is the second request; index 0 was the refused claim.
    EXPECT_EQ(Received<C2G::RewardSeasonRankGameReq>()[1].rankRewardType, RewardSeasonRankGameType::MaxTierReward);

    Reply(true, true);
    popup->RankRewardButton->onClick.Invoke();
    // From here on the popup pointer serves for comparison only.
    ASSERT_TRUE(StepUntil([&] { return !IsOpen(popup); }));
    EXPECT_EQ(Received<C2G::RewardSeasonRankGameReq>()[2].rankRewardType, RewardSeasonRankGameType::FinalRankTopReward);
    EXPECT_EQ(Received<C2G::RewardSeasonRankGameReq>()[2].seasonMasterID, 1);
}

TEST_F(RankRewardPopupTest, OpenedAfterTheRewardTimeClosesAtOnce) {
    // One day past the reward time, with the same untaken rewards as in the other test, so the
    // time alone makes the popup close.
    deviceNow = system_clock::time_point{sys_days{year{2027} / 1 / 9}};
    RankRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    EXPECT_FALSE(IsOpen(popup));
}

}  // namespace
}  // namespace lobbytest
