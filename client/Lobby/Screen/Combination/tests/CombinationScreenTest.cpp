// The pairing page: the pips and hit points of a pair, the grid's selection and order, confirm
// (the request, the account's selection and the way back; a unit not owned; matchmaking), and
// reset on the robot tab.
#include "client/Lobby/Screen/Combination/CombinationScreen.h"
#include "client/Lobby/Screen/UnitSelect/tests/UnitScreensFixture.h"

#include "protocol/C2G/Profile.h"

namespace unittest {
namespace {

// The pips cases fit half of the two stats added together, rounded up: 3 and 4 give 3.5 and so 4,
// while 0 and 1 give 0.5 and so 1. The order of the pair does not decide the rounding, as 2 and 5
// also reach 4.
TEST(CombinationNumbers, PipsHitPointsAndRate) {
    struct Case {
        int pilot, robot, pips;
    };
    for (const Case& c : {Case{3, 4, 4}, Case{3, 3, 3}, Case{0, 1, 1}, Case{0, 0, 0}, Case{5, 5, 5}, Case{2, 5, 4}}) {
        SCOPED_TRACE(c.pilot * 10 + c.robot);
        EXPECT_EQ(CombinationScreen::Pips(c.pilot, c.robot), c.pips);
    }
    // Rates are fixed point with 65536 as 1.0, and the percentage is rounded to the nearest whole
    // number. 78643 is a hair under 1.2, so cutting the fraction off would give 119; the last two
    // cases sit on either side of the half.
    EXPECT_EQ(CombinationScreen::RatePercent(78643), 120);  // 1.2
    EXPECT_EQ(CombinationScreen::RatePercent(65536), 100);
    EXPECT_EQ(CombinationScreen::RatePercent(98304), 150);
    EXPECT_EQ(CombinationScreen::RatePercent(32931), 50);  // 50.25
    EXPECT_EQ(CombinationScreen::RatePercent(33096), 51);  // 50.50
}

class CombinationScreenTest : public UnitScreens {
protected:
    CombinationScreenTest() {
        // The constructor runs for every test, but the function-local static lets the screen be
        // registered once per process.
        static const bool registered = (RegisterCombinationScreen(), true);
        (void)registered;
    }
    // Returns null when the lobby does not load or the screen is refused, so callers assert on the
    // result before using it. The three frames run before the page is looked up.
    CombinationScreen* Open(LobbyUnitType tab, int pilot, std::string key, int robot) {
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<CombinationScreenData>();
        data->UnitType = tab;
        data->SelectedPilotId = pilot;
        data->SelectedNftPilotKeyId = std::move(key);
        data->SelectedRobotId = robot;
        if (!LobbyPages::OpenScreen(LobbyScreenPaths::Combination, data)) return nullptr;
        Frames(3);
        return Page<CombinationScreen>();
    }
    // The key has to match as well as the unit id, because a pilot can be listed both plainly and
    // as a collectible: 105 with "" and 105 with "n1" are different entries. Positions depend on
    // the sort order, so tests look them up here; -1 means not listed.
    int IndexOf(CombinationScreen& s, int unit, const std::string& key = "") {
        for (std::size_t i = 0; i < s.Items().size(); ++i) {
            const auto* item = static_cast<const CombinationUnitItemData*>(s.Items()[i].get());
            if (item->UnitId == unit && item->NftKeyId == key) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(CombinationScreenTest, HitPointsOfThePairCountUp) {
    GivePilot(101, 3);
    GiveRobot(201, 1);
    // Two level steps of 5% with the fraction dropped take 1000 to 1050 and then 1102; times 1.2
    // that is 1322.4, which fits the expected 1322.
    EXPECT_EQ(CombinationScreen::PairHp(101, 201, 3), 1322);  // 1000, 3277 per level, robot 78643, level 3
    session->Pilot->SelectedID = 105;  // the current pair differs, so the hit points count up
    GivePilot(105, 1);
    session->Robot->SelectedID = 201;
    CombinationScreen* s = Open(LobbyUnitType::Pilot, 101, "", 201);
    ASSERT_NE(s, nullptr);
    // Going to 105 and back makes the selection of 101 a real change of pair. No frame runs before
    // the next check, so the text cannot have reached its final value yet.
    s->GridView->UpdateSelection(IndexOf(*s, 105));
    s->GridView->UpdateSelection(IndexOf(*s, 101));
    EXPECT_NE(s->HpTooltipText->GetText(), "1322");  // counting
    Frames(30);
    EXPECT_EQ(s->HpTooltipText->GetText(), "1322");
    EXPECT_EQ(s->HpTooltipRate->GetText(), "120%");
}

TEST_F(CombinationScreenTest, CurrentPairShowsNoDeltaAndConfirmCommitsAnotherOne) {
    Connect();
    GivePilot(101, 2);
    GivePilot(105, 1);
    GiveRobot(201, 1);
    GiveRobot(202, 1);
    session->Pilot->SelectedID = 101;
    session->Pilot->SelectedNftId = "";
    session->Robot->SelectedID = 201;
    // The reply has to be in place before the confirm click below; a default response counts as
    // success.
    server.ReplyTo(MsgType::CtoG_CompositeSelectReq, C2G::CompositeSelectRes{});
    CombinationScreen* s = Open(LobbyUnitType::Pilot, 101, "", 201);
    ASSERT_NE(s, nullptr);
    // The shown pair is the account's own, so there is no difference to display and the text is a
    // dash.
    EXPECT_EQ(s->AttackPlusText->GetText(), "-");
    EXPECT_EQ(s->GridView->Context.SelectedIndex, IndexOf(*s, 101));
    EXPECT_TRUE(s->FilterButton->GetGameObject().ActiveSelf());
    // 105 has attack 4 against 101's 3: with robot attack 0 that is 2 pips against 2.
    s->GridView->UpdateSelection(IndexOf(*s, 105));
    EXPECT_EQ(s->PairData()->SelectedPilotId, 105);
    EXPECT_FALSE(s->ConfirmButtonDisable->ActiveSelf());
    s->ConfirmButton->onClick.Invoke();
    // The account's selection changes once the reply has been handled, not at the click, hence the
    // wait before the sent request is examined.
    ASSERT_TRUE(StepUntil([&] { return session->Pilot->SelectedID == 105; }));
    const auto sent = Received<C2G::CompositeSelectReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pilotMasterID, 105);
    EXPECT_EQ(sent[0].robotMasterID, 201);
    // Gives the page time to close; position 0 then shows that the confirm led back.
    Frames(30);
    EXPECT_EQ(UIController::CurrentPos, 0);
}

TEST_F(CombinationScreenTest, NotOwnedPairIsRefusedWithoutARequest) {
    Connect();
    GivePilot(101, 2);
    GiveRobot(201, 1);
    session->Robot->SelectedID = 201;
    CombinationScreen* s = Open(LobbyUnitType::Pilot, 101, "", 201);
    ASSERT_NE(s, nullptr);
    s->GridView->UpdateSelection(IndexOf(*s, 107));  // not owned: previewed, confirm overlaid
    EXPECT_TRUE(s->ConfirmButtonDisable->ActiveSelf());
    // The click still reaches the handler while the overlay is up, so the refusal has to come from
    // the handler, with a toast and no request.
    s->ConfirmButton->onClick.Invoke();
    Frames(5);
    EXPECT_TRUE(Received<C2G::CompositeSelectReq>().empty());
    EXPECT_EQ(Toast(), "Not owned");
    // While matchmaking the button is overlaid and not interactable.
    s->UpdateConfirmButton(MatchManager::StateType::Finding);
    EXPECT_FALSE(s->ConfirmButton->Interactable());
    EXPECT_TRUE(s->ConfirmButtonDisable->ActiveSelf());
}

TEST_F(CombinationScreenTest, OrderCyclesAndResetRestoresTheAccountsPilot) {
    GivePilot(101, 2);
    GivePilot(105, 1);
    // Pilot 105 now exists twice, and the reset at the end must bring back the collectible rather
    // than the plain one.
    GiveNft(105, "n1", 4);
    GiveRobot(201, 1);
    GiveRobot(202, 1);
    session->Pilot->SelectedID = 105;
    session->Pilot->SelectedNftId = "n1";
    session->Robot->SelectedID = 201;
    CombinationScreen* s = Open(LobbyUnitType::Pilot, 105, "n1", 201);
    ASSERT_NE(s, nullptr);
    // Three presses go through trophies, then RangeDesc, then level.
    s->FilterButton->onClick.Invoke();
    EXPECT_EQ(s->FilterText->GetText(), "By trophies");
    s->FilterButton->onClick.Invoke();
    EXPECT_EQ(s->PairData()->SortType, SortedUnitIdList::SortType::RangeDesc);
    s->FilterButton->onClick.Invoke();
    EXPECT_EQ(s->FilterText->GetText(), "By level");
    EXPECT_EQ(s->PairData()->SortType, SortedUnitIdList::SortType::LevelDesc);
    // Another pilot, then the robot tab's reset brings the account's collectible back.
    s->GridView->UpdateSelection(IndexOf(*s, 101));
    s->RadioGroup->Select(s->RobotTab.Get());
    EXPECT_FALSE(s->FilterButton->GetGameObject().ActiveSelf());
    s->GridView->UpdateSelection(1);  // robot 202
    EXPECT_EQ(s->PairData()->SelectedRobotId, 202);
    // Reset is called on the robot tab, yet it must restore the pilot and its key along with the
    // robot; index 0 is robot 201, the account's own.
    s->OnClickedResetButton();
    EXPECT_EQ(s->PairData()->SelectedPilotId, 105);
    EXPECT_EQ(s->PairData()->SelectedNftPilotKeyId, "n1");
    EXPECT_EQ(s->Items().size(), 3u);  // 201, 202, then the coming-soon 209
    EXPECT_EQ(s->GridView->Context.SelectedIndex, 0);
    EXPECT_EQ(s->AttackPlusText->GetText(), "-");
}

}  // namespace
}  // namespace unittest
