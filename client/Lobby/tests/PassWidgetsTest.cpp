// The season pass widgets of the low lobby library: the step gauge (regular steps, the repeat
// phase from the last ordinary step on), the lobby's pass button (hidden without steps, the sale
// bubble, the count-up after a match) and the pin's single look.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/BattlePassStepProgressionGaugeBar.h"
#include "client/Lobby/LobbyBattlePassButton.h"
#include "client/Lobby/PinButton.h"
#include "client/User/BattlePassStructure.h"
#include "tables/MissionTables.h"

namespace lobbytest {
namespace {

class PassWidgetsTest : public LobbyTest {
protected:
    PassWidgetsTest() {
        SeasonTableRow season;
        season.SeasonNumber = 5;
        usertest::Load<SeasonTable>({season});
        // Steps 1-10 at 100 points each, the repeat step 11 per 300.
        std::vector<PassRewardTableRow> rows;
        for (int step = 0; step <= 11; ++step) {
            PassRewardTableRow r;
            r.Id = step + 1;
            r.Season = 5;
            r.Step = step;
            r.LastStep = step == 11;
            r.StepPoint = step == 11 ? 300 : step * 100;
            r.FreeRewardId = step == 0 ? -1 : 1;
            r.CashRewardId = -1;
            r.CashRewardId2 = -1;
            rows.push_back(r);
        }
        usertest::Load<PassRewardTable>(rows);
        PersonalSeasonInfo info;
        info.SeasonIndex = 41;
        info.SeasonMasterId = 5;
        info.PassPoint = 1040;
        info.StepFree = 10;
        info.ExpireDate = DeviceTime(86400);
        session->BattlePass->CurrentSeasonProgression = info;
        root = &engine::GameObject::Create("Canvas");
        root->MakeRect();
        button = &root->CreateChild("Pass");
        button->MakeRect();
        pass = &button->AddComponent<LobbyBattlePassButton>();
        pass->StepGauge = engine::Ref<BattlePassStepProgressionGaugeBar>(
            &BuildBattlePassStepProgressionGaugeBar(*button, "Gauge", {0, 0}, {100, 10}));
        bubble = &button->CreateChild("BubbleSale");
        bubble->MakeRect();
        pass->BubbleSale = engine::Ref<engine::GameObject>(bubble);
    }
    std::string GaugeText() const { return pass->StepGauge->Gauge->GaugeText->GetText(); }
    engine::GameObject* root = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* bubble = nullptr;
    LobbyBattlePassButton* pass = nullptr;
};

TEST_F(PassWidgetsTest, StepGaugeRegularAndRepeatSteps) {
    BattlePassStepProgressionGaugeBar& gauge = *pass->StepGauge;
    gauge.SetData(41, 5, 3, 370);
    EXPECT_EQ(GaugeText(), "70/100");
    gauge.SetData(41, 5, 10, 1040);  // the last ordinary step: the repeat progress
    EXPECT_EQ(GaugeText(), "40/300");
    gauge.SetData(41, 77, 3, 370);  // no season row: as it was
    EXPECT_EQ(GaugeText(), "40/300");
}

TEST_F(PassWidgetsTest, LobbyButtonBubbleAndCountUp) {
    pass->Refresh();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(bubble->ActiveSelf());  // no premium track open
    EXPECT_TRUE(pass->BubbleRunning());
    session->BattlePass->CurrentSeasonProgression->IsOpenPremium1 = true;
    pass->Refresh();
    EXPECT_TRUE(bubble->ActiveSelf());  // one open: still for sale
    session->BattlePass->CurrentSeasonProgression->IsOpenPremium2 = true;
    pass->Refresh();
    EXPECT_FALSE(bubble->ActiveSelf());

    // From 980 to 1040 over one second: the step moves on once the value reaches 1000.
    pass->StepGauge->SetData(41, 5, 9, 980);
    EXPECT_EQ(GaugeText(), "80/100");
    pass->StartRoutine(pass->GaugeProcess(980, 1040, 1.0f), "count");
    Frames(90);
    EXPECT_EQ(GaugeText(), "40/300");
    // Duration 0: no frame of the count runs, the gauge keeps its value.
    pass->StartRoutine(pass->GaugeProcess(0, 500, 0.0f), "count0");
    Frames(5);
    EXPECT_EQ(GaugeText(), "40/300");

    // A season without steps hides the button.
    session->BattlePass->CurrentSeasonProgression->SeasonMasterId = 9;
    pass->Refresh();
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(PassWidgetsTest, PinShowsExactlyOneLook) {
    PinButton& pin = BuildPinButton(*root, "Pin", {0, 0});
    EXPECT_FALSE(pin.GetGameObject().ActiveSelf());
    pin.SetClaimableNotice();
    EXPECT_TRUE(pin.GetGameObject().ActiveSelf());
    EXPECT_TRUE(pin.ClaimableRewardNoticeImage->ActiveSelf());
    pin.SetRewardImage("Sprites/Pass_Bookmark30");
    EXPECT_EQ(pin.Shown(), PinButton::Look::Bookmark);
    EXPECT_FALSE(pin.ClaimableRewardNoticeImage->ActiveSelf());
    EXPECT_TRUE(pin.BookmarkImage->GetGameObject().ActiveSelf());
    pin.SetLastUnlockedStepNotice();
    EXPECT_FALSE(pin.BookmarkImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pin.LastUnlockStepNoticeImage->ActiveSelf());
    EXPECT_FALSE(pin.PassPointImage->ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
