// The season pass page's header and track edges on the fake game server: the step gauge, the
// price and complete buttons, the edge pins, the skip button's purchase popup, and the season's
// end while the page is open (one progression request; success replaces both progressions,
// closes the premium popups and greets; an error is only logged).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/ProgressionPopups.h"
#include "client/System/Prefs.h"
#include "platform/engine/StoredSettings.h"
#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"
#include "client/User/BattlePassStructure.h"
#include "protocol/C2G/Profile.h"
#include "tables/ConfigTable.h"
#include "tables/MissionTables.h"

namespace lobbytest {
namespace {

// Stand-ins at the popups' paths that record what the page asked of them.
struct TestPremiumPopup final : PopupBase, IPremiumPassActivePopup {};
struct TestPurchasePopup final : PopupBase, IPassPointPurchasePopup {
    void OnDialog(std::int32_t c, CurrencyType type) override {
        cost = c;
        currency = type;
    }
    std::int32_t cost = -1;
    CurrencyType currency = CurrencyType::Invalid;
};
struct TestGreeting final : PopupBase {
    void OnOpen() override {
        PopupBase::OnOpen();
        ++opened;
    }
    static inline int opened = 0;
};

template <typename P>
void RegisterStandIn(std::string_view path) {
    engine::RegisterPrefab(path, [](engine::GameObject& root) {
        root.MakeRect();
        root.AddComponent<P>();
    });
}

class BattlePassSeasonTest : public LobbyTest {
protected:
    BattlePassSeasonTest() {
        static const bool registered = [] {
            RegisterBattlePassScreen();
            RegisterStandIn<TestPremiumPopup>(ProgressionPopupPaths::PremiumPassActive);
            RegisterStandIn<TestPurchasePopup>(ProgressionPopupPaths::PassPointPurchase);
            RegisterStandIn<TestGreeting>(ProgressionPopupPaths::NewSeason);
            return true;
        }();
        (void)registered;
        TestGreeting::opened = 0;
        usertest::LoadTexts({{"RakmoarPass_UI_EndTime", "Ends in"}, {"ButtonPurchase_Already", "Bought"}, {"Shop_Desc_Limit", "Closed"},
                             {"Day", "days"}, {"RakmoarPass_UI_RewardTime", "Rewards until"}});
        SeasonTableRow season;
        season.SeasonNumber = 5;
        season.Pass_Buy_CurrencyType = CurrencyType::FreeDiamond;
        season.Pass_Buy_Cost = 950;
        season.Pass2_Buy_CurrencyType = CurrencyType::FreeDiamond;
        season.Pass2_Buy_Cost = 1900;
        SeasonTableRow next = season;
        next.SeasonNumber = 6;
        usertest::Load<SeasonTable>({season, next});
        // Steps 1-29 at 30 points each, step 30 at 1000 (bookmarked), the repeat per 300.
        std::vector<PassRewardTableRow> rows;
        for (int s : {5, 6})
            for (int step = 0; step <= 31; ++step) {
                PassRewardTableRow r;
                r.Id = s * 100 + step;
                r.Season = s;
                r.Step = step;
                r.LastStep = step == 31;
                r.StepPoint = step == 31 ? 300 : step == 30 ? 1000 : step * 30;
                r.FreeRewardId = step == 0 ? -1 : 1;
                r.FreeRewardAmount = 10;
                r.CashRewardId = -1;
                r.CashRewardId2 = -1;
                r.Bookmark = step == 30 ? "Pass_Bookmark30" : "";
                rows.push_back(r);
            }
        usertest::Load<PassRewardTable>(rows);
        ConfigTableRow price;
        price.ID = "PassPoint_Price";
        price.Value = Real(120.0f, 0);
        usertest::Load<ConfigTable>({price});
    }
    void Progress(int points, int stepFree, std::int64_t secondsLeft = 86400 * 3) {
        PersonalSeasonInfo info;
        info.SeasonIndex = 41;
        info.SeasonMasterId = 5;
        info.PassPoint = points;
        info.StepFree = stepFree;
        info.ExpireDate = DeviceTime(secondsLeft);
        session->BattlePass->CurrentSeasonProgression = info;
    }
    BattlePassScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        eng.Settings().SetInt(Prefs::LatestSeasonIndex(), 41);  // greeted already
        if (!LobbyPages::OpenScreen(BattlePassScreen::ResourcePath)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<BattlePassScreen>();
    }
};

TEST_F(BattlePassSeasonTest, HeaderGaugePriceButtonsAndSkip) {
    Progress(1000 + 150, 30);  // the last step reached, half a repeat reward on
    session->BattlePass->CurrentSeasonProgression->IsOpenPremium1 = true;
    BattlePassScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // At the last ordinary step the gauge shows the repeat progress.
    EXPECT_EQ(screen->StepProgressionGaugeBar->Gauge->GaugeText->GetText(), "150/300");
    EXPECT_EQ(screen->StepProgressionGaugeBar->accumulatedPassPointText->GetText(), "1150");
    EXPECT_EQ(screen->SeasonRemainTimeText->GetText(), "Ends in 3 days");
    BattlePassRewardPanel* panel = screen->RewardPanel.Get();
    EXPECT_FALSE(panel->RPassActiveButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->RPassCompleteButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->RPassCompleteButton->GetGameObject().GetComponentInChildren<engine::Text>(true)->GetText(), "Bought");
    EXPECT_TRUE(panel->RPassActiveButton2->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->Tag2->ActiveSelf());
    EXPECT_FALSE(panel->Tag1->ActiveSelf());

    // The skip button opens the purchase with the configured price in free diamonds.
    Progress(120, 1);
    panel->Refresh(-1, -1, 0);
    EXPECT_EQ(panel->SkipButton->GetGameObject().GetComponentInChildren<engine::Text>(true)->GetText(), "120");
    panel->SkipButton->onClick.Invoke();
    auto* purchase = dynamic_cast<TestPurchasePopup*>(PopupManager::Instance()->ActivePopups().back().Popup.Get());
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->cost, 120);
    EXPECT_EQ(purchase->currency, CurrencyType::FreeDiamond);

    // An ended season: both complete buttons, labelled by what was bought.
    Progress(120, 1, -10);
    session->BattlePass->CurrentSeasonProgression->IsOpenPremium1 = true;
    panel->Refresh(-1, -1, 0);
    EXPECT_FALSE(panel->RPassActiveButton2->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->RPassCompleteButton2->GetGameObject().GetComponentInChildren<engine::Text>(true)->GetText(), "Closed");
    EXPECT_FALSE(panel->Tag2->ActiveSelf());
}

TEST_F(BattlePassSeasonTest, PinsPointAtTheClaimAndTheBookmark) {
    Progress(60, 1);  // steps 1-2 reached, step 2 unclaimed
    BattlePassScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    BattlePassRewardPanel* panel = screen->RewardPanel.Get();
    panel->SetCenterOnItem(15);
    Frames(30);
    EXPECT_EQ(panel->LeftPinStep(), 2);
    EXPECT_EQ(panel->LeftPinButton->Shown(), PinButton::Look::ClaimableRewardNotice);
    EXPECT_EQ(panel->RightPinStep(), 30);
    EXPECT_EQ(panel->RightPinButton->Shown(), PinButton::Look::Bookmark);
    // Its tap centres on the bookmarked step's child.
    panel->RightPinButton->Button->onClick.Invoke();
    EXPECT_EQ(panel->LastCentredChild(), 30);

    // In the repeat phase with the repeat slot on screen: no right pin for it.
    Progress(1000 + 300, 30);
    panel->Refresh(-1, -1, 0);
    panel->SetCenterOnItem(31);
    Frames(30);
    EXPECT_EQ(panel->RightPinStep(), -1);
    EXPECT_FALSE(panel->RightPinButton->GetGameObject().ActiveSelf());
}

TEST_F(BattlePassSeasonTest, SeasonEndFetchesOnceAndGreetsTheNewSeason) {
    Progress(100, 1, 2);
    PersonalSeasonInfo fresh;
    fresh.SeasonIndex = 42;
    fresh.SeasonMasterId = 6;
    fresh.ExpireDate = DeviceTime(86400 * 30);
    C2G::GetPersonalSeasonInfoRes res;
    res.currentPersonalSeasonInfo = fresh;
    res.prevPersonalSeasonInfo = *session->BattlePass->CurrentSeasonProgression;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::GetPersonalSeasonInfoReq>(), res);
    BattlePassScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    LobbyPages::OpenPopup(ProgressionPopupPaths::PremiumPassActive);
    ASSERT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    deviceNow += std::chrono::seconds(3);
    ASSERT_TRUE(StepUntil([&] { return session->BattlePass->CurrentSeasonProgression->SeasonIndex == 42; }));
    Frames(10);
    EXPECT_EQ(Received<C2G::GetPersonalSeasonInfoReq>().size(), 1u);
    EXPECT_EQ(session->BattlePass->PreviousSeasonProgression->SeasonIndex, 41);
    EXPECT_EQ(TestGreeting::opened, 1);
    for (const auto& p : PopupManager::Instance()->ActivePopups()) EXPECT_EQ(dynamic_cast<TestPremiumPopup*>(p.Popup.Get()), nullptr);
    EXPECT_FALSE(screen->isSeasonEnded());
    EXPECT_TRUE(screen->SeasonToggle->GetGameObject().ActiveSelf());  // the previous season can be shown now
}

TEST_F(BattlePassSeasonTest, SeasonEndErrorIsOnlyLogged) {
    Progress(100, 1, 1);
    C2G::GetPersonalSeasonInfoRes refused;
    refused.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::GetPersonalSeasonInfoReq>(), refused);
    BattlePassScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    deviceNow += std::chrono::seconds(2);
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::GetPersonalSeasonInfoReq>().size() == 1; }));
    Frames(60);
    EXPECT_EQ(Received<C2G::GetPersonalSeasonInfoReq>().size(), 1u);
    EXPECT_TRUE(screen->isSeasonEnded());
    EXPECT_EQ(session->BattlePass->CurrentSeasonProgression->SeasonIndex, 41);
    EXPECT_EQ(TestGreeting::opened, 0);
}


TEST_F(BattlePassSeasonTest, PreviousSeasonToggleAndDots) {
    Progress(60, 2);  // nothing waiting in the current season
    PersonalSeasonInfo prev;
    prev.SeasonIndex = 40;
    prev.SeasonMasterId = 6;
    prev.PassPoint = 90;  // steps 1-3 reached, none claimed
    prev.ExpireDate = DeviceTime(-86400);
    session->BattlePass->PreviousSeasonProgression = prev;
    BattlePassScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->SeasonToggle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->RewardAlarmDot->ActiveSelf());
    EXPECT_TRUE(screen->SeasonAlarmDot->ActiveSelf());
    // The previous season: its track, no missions tab, the reward-time label on the running timer.
    screen->ShowMissions(true);
    screen->SeasonToggle->SetIsOn(true);
    EXPECT_TRUE(screen->IsPreviousSeasonSelected());
    EXPECT_FALSE(screen->IsMissionsShown());
    EXPECT_FALSE(screen->MissionTabButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->RewardPanel->SeasonIndex, 40);
    EXPECT_TRUE(screen->RewardAlarmDot->ActiveSelf());
    EXPECT_FALSE(screen->SeasonAlarmDot->ActiveSelf());
    Frames(2);
    EXPECT_EQ(screen->SeasonRemainTimeText->GetText().rfind("Rewards until", 0), 0u);
    // Without the previous season's row the toggle is hidden.
    session->BattlePass->PreviousSeasonProgression->SeasonMasterId = 77;
    EXPECT_FALSE(BattlePassScreen::CanActivePreviousSeason());
}

}  // namespace
}  // namespace lobbytest
