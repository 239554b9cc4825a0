// The trophy road page on the fake game server: which road opens (no data, a pilot without an
// entry, a pilot with one), where the track opens (next claimable step, the guide's shortcut
// once), the list's order and marks, the header's fill, the cells' lines and claim states, the
// pins, the claims (requests, the analytics of the account's road, the centring of an early
// tap) and bad road data.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Screen/Trophy/TrophyScreen.h"
#include "client/System/Managers/PelkManager.h"
#include "client/User/PilotStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/pelk/ScriptedKit.h"

namespace lobbytest {
namespace {

using S = ItemReward::ClaimableState;

TrophyLeagueTableRow Row(int id, int unit, int step, int league, int grade, int trophy, const char* bookmark = "") {
    TrophyLeagueTableRow r;
    r.Id = id;
    r.UnitId = unit;
    r.Step = step;
    r.League = league;
    r.Grade = grade;
    r.Trophy = trophy;
    r.ItemID = step == 0 ? 0 : 1;
    r.ItemCount = 10 * step;
    r.Bookmark = bookmark;
    return r;
}

class TrophyScreenTest : public LobbyTest {
protected:
    TrophyScreenTest() {
        static const bool registered = (RegisterTrophyScreen(), true);
        (void)registered;
        usertest::LoadTexts({{"TextTrophyRewardDesc", "Claim the earlier reward first"}});
        // The account's road: 12 steps, 0 .. 550 by 50; league 1 from step 0, 2 from 4, 3 from 8;
        // step 10 bookmarked. Pilot 101's road: 0, 10, 30 (league 1), 100 (league 2).
        std::vector<TrophyLeagueTableRow> rows;
        for (int i = 0; i < 12; ++i) rows.push_back(Row(1 + i, -1, i, 1 + i / 4, i % 4, i * 50, i == 10 ? "Trophy/Pin" : ""));
        rows.push_back(Row(100, 101, 0, 1, 0, 0));
        rows.push_back(Row(101, 101, 1, 1, 1, 10));
        rows.push_back(Row(102, 101, 2, 1, 2, 30));
        rows.push_back(Row(103, 101, 3, 2, 0, 100));
        usertest::Load<TrophyLeagueTable>(rows);
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        PelkManager::Instance()->SetIsInitialized(true);
    }
    ~TrophyScreenTest() override { PelkManager::UseKit(nullptr); }

    void Pilot(int id, int level, int trophy, int claimed) {
        PilotData p(id);
        p.Lv = level;
        p.Trophy = trophy;
        p.TrophyRewardStep = claimed;
        if (PilotData* existing = session->Pilot->TryGet(id))
            *existing = p;
        else
            session->Pilot->Entries.push_back(p);
    }
    TrophyScreen* Open(std::shared_ptr<TrophyScreenData> data = {}) {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(TrophyScreen::ResourcePath, data)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<TrophyScreen>();
    }
    static TrophyRewardPanel& Panel() { return *TrophyRewardPanel::Instance(); }
    static TrophyReward* Cell(int step) {
        for (TrophyReward* c : Panel().VisibleCells())
            if (c->StepIndex == step) return c;
        return nullptr;
    }
    std::vector<std::string> KitCalls(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& c : kit->Calls())
            if (c.name == name) out.push_back(c.detail);
        return out;
    }
    std::shared_ptr<pelk::ScriptedKit> kit;
};

TEST_F(TrophyScreenTest, OpensTheRightRoadAtTheNextClaimableStep) {
    Pilot(101, 3, 120, 0);  // owned, all four of its steps reached
    Pilot(107, 2, 200, 0);  // owned, more trophies: listed first
    Pilot(108, 0, 0, 0);    // an entry of level 0: not owned
    session->Trophy->SetPlayerTrophyRewardStep(3);

    // No view data: the account's road, the list at its first item, the track at step 4.
    TrophyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Panel().ShownUnitId(), -1);
    EXPECT_EQ(Panel().CurrentReward(), 4);
    EXPECT_EQ(Panel().LastCentredStep(), 4);
    EXPECT_EQ(screen->TierProgression->UnitId(), -1);
    EXPECT_TRUE(screen->TierProgression->TotalTierProgressBar.Group->ActiveSelf());
    EXPECT_FALSE(screen->TierProgression->UnitTierProgressBar.Group->ActiveSelf());
    EXPECT_EQ(screen->TierProgression->TotalTierProgressBar.ValueText->GetText(), "320");  // 120 + 200 + 0
    // The list: the account's road, owned pilots by trophies, then the listed pilots not owned.
    std::vector<int> ids;
    for (const auto& item : screen->qelvoScrollItemDataList) ids.push_back(item->UnitId);
    EXPECT_EQ(ids, (std::vector<int>{-1, 107, 101, 108}));
    EXPECT_TRUE(screen->qelvoScrollItemDataList[0]->IsOn);
    TrophyUnitCell* dimmed = nullptr;
    for (TrophyUnitCell* c : screen->UnitCells())
        if (c->UnitId == 108) dimmed = c;
    ASSERT_NE(dimmed, nullptr);
    EXPECT_FALSE(dimmed->Active());
    EXPECT_FALSE(dimmed->TierImage->GetGameObject().ActiveSelf());
    // The account's road has steps 4 to 6 reached and unclaimed: its notice dot is on.
    for (TrophyUnitCell* c : screen->UnitCells())
        if (c->UnitId == -1) {
            EXPECT_TRUE(c->NoticeDot->ActiveSelf());
        }

    // Selecting pilot 101 shows its road at its next claimable step, with its own bar.
    for (TrophyUnitCell* c : screen->UnitCells())
        if (c->UnitId == 101) c->toggle->SetIsOn(true);
    Frames(1);
    EXPECT_EQ(Panel().ShownUnitId(), 101);
    EXPECT_EQ(std::dynamic_pointer_cast<TrophyScreenData>(screen->ViewData())->selectedId, 101);
    EXPECT_EQ(Panel().LastCentredStep(), 1);
    EXPECT_TRUE(screen->TierProgression->UnitTierProgressBar.Group->ActiveSelf());
    EXPECT_FLOAT_EQ(screen->TierProgression->UnitTierProgressBar.FillImage->FillAmount(), 1.0f);  // past the top row
    // A pilot without any entry: 0 trophies, 0 claimed, the track at item 0.
    screen->GetViewData<TrophyScreenData>()->selectedId = 150;
    screen->OnSelectionChanged(nullptr);
    EXPECT_EQ(Panel().CurrentReward(), 0);
    EXPECT_EQ(Panel().LastCentredStep(), 0);
}

TEST_F(TrophyScreenTest, APreselectedPilotWithoutAnEntryAndTheGuideShortcut) {
    Pilot(101, 3, 120, 1);
    auto data = std::make_shared<TrophyScreenData>();
    data->selectedId = 150;  // no entry
    data->shortCutTrophy = 300;
    TrophyScreen* screen = Open(data);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Panel().ShownUnitId(), -1);
    EXPECT_EQ(Panel().LastCentredStep(), 6);  // the row of exactly 300 trophies
    EXPECT_EQ(data->shortCutTrophy, 0);       // consumed
    // A second selection of the account's road jumps to the next claimable step instead.
    screen->OnSelectionChanged(nullptr);
    EXPECT_EQ(Panel().LastCentredStep(), 1);

    // A pilot with an entry opens on its own road.
    auto pilot = std::make_shared<TrophyScreenData>();
    pilot->selectedId = 101;
    UIController::Instance()->MovePrevious();
    Frames(3);
    ASSERT_TRUE(LobbyPages::OpenScreen(TrophyScreen::ResourcePath, pilot));
    Frames(3);
    EXPECT_EQ(Panel().ShownUnitId(), 101);
    EXPECT_EQ(Panel().LastCentredStep(), 2);
}

TEST_F(TrophyScreenTest, HeaderFill) {
    const auto rows = TrophyRoadRows(-1);  // leagues start at 0, 200, 400; the top row is 550
    struct Case {
        int trophies;
        float fill;
    } cases[] = {{0, 0.0f}, {100, 0.5f}, {199, 199.0f / 200}, {200, 0.0f}, {300, 0.5f}, {400, 0.0f}, {475, 0.5f}, {550, 1.0f}, {900, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TrophyRoadFill(rows, c.trophies), c.fill) << c.trophies;
    // Equal thresholds: full once reached, else empty; never NaN. No rows: empty.
    const TrophyLeagueTableRow a = Row(1, 5, 0, 1, 0, 0), b = Row(2, 5, 1, 2, 0, 50), c = Row(3, 5, 2, 2, 1, 50);
    EXPECT_FLOAT_EQ(TrophyRoadFill({&a, &b, &c}, 49), 49.0f / 50);
    EXPECT_FLOAT_EQ(TrophyRoadFill({&a, &b, &c}, 50), 1.0f);
    EXPECT_FLOAT_EQ(TrophyRoadFill({}, 10), 0.0f);
}

TEST_F(TrophyScreenTest, CellLinesAndClaimStates) {
    const TrophyLeagueTableRow r0 = Row(1, -1, 0, 1, 0, 0), r10 = Row(2, -1, 1, 1, 1, 10), r30 = Row(3, -1, 2, 1, 2, 30);
    auto line = [](const TrophyLeagueTableRow* p, const TrophyLeagueTableRow& r, const TrophyLeagueTableRow* n, int t) {
        const TrophyLineFill f = TrophyLine(p, r, n, t);
        return std::pair{f.left, f.right};
    };
    EXPECT_EQ(line(&r0, r10, &r30, 19), (std::pair{1.0f, 0.9f}));
    EXPECT_EQ(line(&r10, r30, nullptr, 19), (std::pair{0.0f, 0.0f}));  // 19 is below the cell's start 20
    EXPECT_EQ(line(&r0, r10, &r30, 20), (std::pair{1.0f, 1.0f}));
    EXPECT_EQ(line(&r10, r30, nullptr, 25), (std::pair{0.5f, 0.0f}));
    EXPECT_EQ(line(nullptr, r0, &r10, 2), (std::pair{0.0f, 0.4f}));  // the start: towards 5
    const TrophyLeagueTableRow r100 = Row(4, -1, 3, 1, 3, 100), r101 = Row(5, -1, 4, 1, 4, 101);
    EXPECT_EQ(line(&r30, r100, &r101, 99).second, 0.0f);
    EXPECT_EQ(line(&r30, r100, &r101, 100).second, 1.0f);  // a right half of width 0 jumps to full
    // A last row with an equal neighbour (width 0) stays empty rather than NaN.
    const TrophyLeagueTableRow same = Row(6, -1, 5, 1, 5, 101);
    EXPECT_EQ(line(&r101, same, nullptr, 200).first, 0.0f);

    struct Case {
        int step, claimed;
        bool reached;
        S state;
    } cases[] = {{3, 2, true, S::Claimable},   {4, 2, true, S::Unlocked},      {2, 2, true, S::BeenClaimed},
                 {5, 2, false, S::Locked},     {4, 4, false, S::Uninitialized}, {0, 0, true, S::BeenClaimed}};
    for (const auto& c : cases) EXPECT_EQ(TrophyClaimState(c.step, c.claimed, c.reached), c.state) << c.step;

    struct Funnel {
        int progress, step;
    } funnel[] = {{1, 6}, {9, 14}, {10, 15}, {70, 21}, {11, 0}, {75, 0}, {36, 0}, {80, 0}};
    for (const auto& f : funnel) EXPECT_EQ(TrophyFunnelStep(f.progress), f.step) << f.progress;
}

TEST_F(TrophyScreenTest, ClaimsAnEarlyTapAndThePins) {
    Pilot(101, 3, 260, 0);  // the account's road: steps 1-5 reached
    session->Trophy->SetPlayerTrophyRewardStep(2);
    server.ReplyTo(MsgType::CtoG_TrophyRewardPlayerReq, C2G::TrophyRewardPlayerRes{});
    TrophyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Cell(3), nullptr);
    EXPECT_EQ(Cell(2)->State(), S::BeenClaimed);
    EXPECT_EQ(Cell(3)->State(), S::Claimable);
    EXPECT_EQ(Cell(4)->State(), S::Unlocked);
    EXPECT_TRUE(Cell(3)->CircleImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(3)->TrophyleagueIcon->GetGameObject().ActiveSelf());

    // Step 5 while 3 waits: the toast, a scroll to step 3, the button dead for 1 s.
    ASSERT_NE(Cell(5), nullptr);
    Cell(5)->RewardButton->onClick.Invoke();
    EXPECT_EQ(Toast(), "Claim the earlier reward first");
    EXPECT_EQ(Panel().LastCentredStep(), 3);
    TrophyReward* five = Cell(5);
    EXPECT_FALSE(five->RewardButton->Interactable());
    Frames(30);
    EXPECT_FALSE(five->RewardButton->Interactable());
    Frames(40);
    EXPECT_TRUE(five->RewardButton->Interactable());

    // The claim of step 3: the request, the milestone event and the funnel log.
    Panel().Refresh();
    Frames(2);
    Cell(3)->RewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !KitCalls("SendAnalyticsLog").empty(); }));
    const auto claims = Received<C2G::TrophyRewardPlayerReq>();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].step, 3);
    EXPECT_EQ(KitCalls("SendAnalyticsLog"),
              (std::vector<std::string>{"category=\"rakm_client_beginner\", event_name=\"Trophy\", step=8"}));
    EXPECT_EQ(kit->CountOf("SendEvent"), 1u);
    EXPECT_TRUE(Received<C2G::TrophyRewardPilotReq>().empty());

    // Pins: with step 3 claimable and the view at the start, the right pin shows the bookmark of
    // step 10 only when it lies before the next candidate.
    session->Trophy->SetPlayerTrophyRewardStep(5);  // all reached steps claimed
    Panel().SetPinButtonDatas();
    Panel().Refresh();
    Frames(2);
    const auto right = Panel().RightPin();
    const auto left = Panel().LeftPin();
    EXPECT_EQ(right.role, TrophyRewardPanel::PinRole::Bookmark);
    EXPECT_EQ(right.step, 10);
    EXPECT_EQ(left.role, TrophyRewardPanel::PinRole::Hidden);  // the last unlocked step (5) is visible
    EXPECT_FALSE(Panel().LeftPinButton.button->GetGameObject().ActiveSelf());
    Panel().RightPinButton.button->onClick.Invoke();
    EXPECT_EQ(Panel().LastCentredStep(), 10);
}

TEST_F(TrophyScreenTest, APilotClaimSendsNoAnalyticsAndAnErrorReplyPlaysNothing) {
    Pilot(101, 3, 40, 1);
    C2G::TrophyRewardPilotRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_TrophyRewardPilotReq, refused);
    auto data = std::make_shared<TrophyScreenData>();
    data->selectedId = 101;
    ASSERT_NE(Open(data), nullptr);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_EQ(Cell(2)->State(), S::Claimable);
    EXPECT_TRUE(Cell(2)->TrophyleagueIcon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(2)->CircleImageBG->ActiveSelf());
    Cell(2)->RewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Cell(2) != nullptr && Cell(2)->RewardButton->Interactable(); }));
    const auto claims = Received<C2G::TrophyRewardPilotReq>();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].pilotMasterID, 101);
    EXPECT_EQ(claims[0].step, 2);
    EXPECT_TRUE(KitCalls("SendAnalyticsLog").empty());
    EXPECT_EQ(kit->CountOf("SendEvent"), 0u);
}

TEST_F(TrophyScreenTest, BadRoadData) {
    // A road without rows: no cells, both pins hidden, nothing thrown; a pilot without a table row
    // is left out of the list.
    usertest::Load<TrophyLeagueTable>({});
    Pilot(101, 1, 10, 0);
    Pilot(999, 1, 10, 0);
    TrophyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Panel().Leagues().empty());
    EXPECT_TRUE(Panel().VisibleCells().empty());
    EXPECT_FALSE(Panel().RightPinButton.button->GetGameObject().ActiveSelf());
    for (const auto& item : screen->qelvoScrollItemDataList) EXPECT_NE(item->UnitId, 999);
    // A cell handed an item without a row keeps what it showed.
    auto item = std::make_shared<TrophyScrollItemData>();
    TrophyReward& cell = eng.CreateObject("Cell").AddComponent<TrophyReward>();
    cell.UpdateContent(item.get());
    cell.UpdateContent(nullptr);
    EXPECT_EQ(cell.ItemId, -1);
}

TEST_F(TrophyScreenTest, TheFirstRewardPointerAndTheWayHome) {
    // A new account: the first account reward reached, none claimed, no entry of the first pilot.
    Pilot(101, 3, 60, 0);
    session->Trophy->SetPlayerTrophyRewardStep(0);
    TrophyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ::TrophyScreenGuide* guide = Panel().TrophyScreenGuide.Get();
    ASSERT_NE(guide, nullptr);
    // The pointer shows over the blocker with the hole at the second active cell's claim button;
    // the track cannot be dragged and the back button is off.
    std::vector<TrophyReward*> active;
    for (engine::GameObject* child : Panel().Scroller->content->GetGameObject().Children())
        if (auto* r = child->GetComponent<TrophyReward>(); r != nullptr && child->ActiveInHierarchy()) active.push_back(r);
    ASSERT_GT(active.size(), 1u);
    EXPECT_TRUE(guide->RewardGuideTransform->GetGameObject().ActiveInHierarchy());
    OutGameGuideController* controller = guide->Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->Blocker->ActiveSelf());
    EXPECT_EQ(controller->Unmask->fitTarget.Get(), active[1]->RewardButton->GetGameObject().GetRectTransform());
    EXPECT_FALSE(Panel().Scroller->Enabled());
    EXPECT_FALSE(guide->ScreenBackButton->Enabled());
    // Claimed, and the first pilot's pieces collected: the pointer moves to the home button.
    session->Trophy->SetPlayerTrophyRewardStep(1);
    PilotData first(107);
    first.Lv = 0;
    first.Point = 10;
    session->Pilot->Entries.push_back(first);
    Panel().Refresh();
    Frames(1);
    EXPECT_FALSE(guide->RewardGuideTransform->GetGameObject().ActiveSelf());
    EXPECT_TRUE(guide->HomeButtonGuideTransform->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(controller->Unmask->fitTarget.Get(), guide->HomeButtonTransform.Get());
    // The first pilot owned: the end action takes the guide down and the track drags again.
    session->Pilot->TryGet(107)->Lv = 1;
    Panel().Refresh();
    Frames(1);
    EXPECT_FALSE(guide->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Panel().Scroller->Enabled());
    EXPECT_TRUE(guide->ScreenBackButton->Enabled());
}

}  // namespace
}  // namespace lobbytest
