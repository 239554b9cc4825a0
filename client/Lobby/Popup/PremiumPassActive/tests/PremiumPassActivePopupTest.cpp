// The premium pass purchase: the track previews by Index (a gap keeps its icon's look), the
// currency tooltip once when short, the refusal after the season's end, a failed reply keeping
// the popup open, and a successful one opening the track, toasting, rebuilding the shop and
// closing.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/PremiumPassActive/PremiumPassActivePopup.h"
#include "client/User/BattlePassStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "tables/MissionTables.h"

namespace lobbytest {
namespace {

class PremiumPassActivePopupTest : public LobbyTest {
protected:
    PremiumPassActivePopupTest() {
        static const bool registered = [] {
            RegisterPremiumPassActivePopup();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"System_Shop_Fail_Common", "Cannot buy now"}, {"Toast_ActivatePass", "Pass active"}});
        SeasonTableRow season;
        season.SeasonNumber = 1;
        season.Pass_Buy_CurrencyType = CurrencyType::FreeDiamond;
        season.Pass_Buy_Cost = 950;
        season.Pass2_Buy_CurrencyType = CurrencyType::FreeDiamond;
        season.Pass2_Buy_Cost = 1900;
        usertest::Load<SeasonTable>({season});
        std::vector<PassInformationTableRow> rows;
        for (auto [id, group, index, amount] : {std::tuple{1, 1, 1, 10}, {2, 1, 2, 20}, {3, 1, 4, 40}, {4, 2, 1, 5}}) {
            PassInformationTableRow r;
            r.Id = id;
            r.Group = group;
            r.Index = index;
            r.RewardThumbnail = "Pass/Preview";
            r.RewardAmount = amount;
            rows.push_back(r);
        }
        usertest::Load<PassInformationTable>(rows);
        PersonalSeasonInfo info;
        info.SeasonIndex = 12;
        info.SeasonMasterId = 1;
        info.ExpireDate = DeviceTime(3600);
        session->BattlePass->CurrentSeasonProgression = info;
        Connect();
    }
    void Hold(int diamonds) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = diamonds;
        rk::proto::EnsurePresent(sig.currencies).Insert(CurrencyType::FreeDiamond, info);
        Dispatch(sig);
    }
    PremiumPassActivePopup* Open() {
        return dynamic_cast<PremiumPassActivePopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::PremiumPassActive));
    }
    // Lets the reply in flight arrive (the connection reads every 50 ms).
    void Settle() { StepUntil([] { return false; }, std::chrono::milliseconds(300)); }
    bool IsOpen(const PopupBase* popup) const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (p.Popup.Get() == popup) return true;
        return false;
    }
    void Reply(MsgErrorCode code, int premiumIndex) {
        C2G::StartPersonalSeasonPassRes res;
        res.errorCode = code;
        res.SeasonIndex = 12;
        res.PremiumIndex = premiumIndex;
        server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::StartPersonalSeasonPassReq>(), res);
    }
    PersonalSeasonInfo& Info() { return *session->BattlePass->CurrentSeasonProgression; }
};

TEST_F(PremiumPassActivePopupTest, PreviewIconsFollowTheirIndex) {
    PremiumPassActivePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto& icons = popup->RewardInfoPanel->Icons();
    ASSERT_EQ(icons.size(), 4u);  // indexes 1, 2, 4: icons made up to the fourth
    EXPECT_EQ(icons[0].count->GetText(), "x10");
    EXPECT_EQ(icons[1].count->GetText(), "x20");
    EXPECT_EQ(icons[2].count->GetText(), "");  // no row of index 3: the icon keeps its look
    EXPECT_FALSE(icons[2].thumbnail->Enabled());  // an empty frame, no blank picture
    EXPECT_TRUE(icons[3].thumbnail->Enabled());
    EXPECT_EQ(icons[3].count->GetText(), "x40");
    EXPECT_TRUE(icons[3].isPooling);
    EXPECT_EQ(popup->RewardInfoPanel_Super->Icons()[0].count->GetText(), "x5");
    EXPECT_TRUE(popup->RewardInfoPanel->PriceButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->RewardInfoPanel->CompleteButton->ActiveSelf());
}

TEST_F(PremiumPassActivePopupTest, ShortEndedRefusedAndBought) {
    Hold(1000);
    PremiumPassActivePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Short for track 2: the tooltip with track 2's arrow, nothing sent.
    popup->RewardInfoPanel_Super->PriceButton->OnClickedButton.Invoke();
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->TooltipArrow->ActiveSelf());
    EXPECT_TRUE(popup->TooltipArrow_Super->ActiveSelf());
    popup->Buy(3);  // no such track
    Frames(5);
    EXPECT_TRUE(Received<C2G::StartPersonalSeasonPassReq>().empty());

    // The season's end refuses on the client.
    Hold(5000);
    Info().ExpireDate = DeviceTime(0);
    popup->Buy(2);
    EXPECT_EQ(Toast(), "Cannot buy now");
    Frames(5);
    EXPECT_TRUE(Received<C2G::StartPersonalSeasonPassReq>().empty());

    // A refused reply keeps the popup and the record as they were.
    Info().ExpireDate = DeviceTime(3600);
    Reply(MsgErrorCode::ClientErrorSendTimeout, 2);
    popup->Buy(2);
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::StartPersonalSeasonPassReq>().size() == 1; }));
    Settle();  // the refusal has arrived and was handled
    EXPECT_TRUE(IsOpen(popup));
    EXPECT_FALSE(Info().IsOpenPremium2);

    Reply(MsgErrorCode::Success, 2);
    popup->Buy(2);
    ASSERT_TRUE(StepUntil([&] { return !IsOpen(popup); }));
    const auto sent = Received<C2G::StartPersonalSeasonPassReq>();
    EXPECT_EQ(sent.back().SeasonIndex, 12);
    EXPECT_EQ(sent.back().PremiumIndex, 2);
    EXPECT_TRUE(Info().IsOpenPremium2);
    EXPECT_FALSE(Info().IsOpenPremium1);
    EXPECT_EQ(Toast(), "Pass active");
    EXPECT_EQ(popups->shopRebuilds, 1);  // no pass track open: the shop is rebuilt
}

}  // namespace
}  // namespace lobbytest
