// The unit list through the page framework: groups by ownership and release state, the count,
// the order button, the tap into the info page and back centred on the last unit shown, and the
// starter pilot's hint that keeps the list from being dragged.
#include "client/Lobby/Screen/UnitSelect/tests/UnitScreensFixture.h"

#include "client/Lobby/ScreenGuides.h"
#include "client/System/Prefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"

namespace unittest {
namespace {

// Turns cell groups into plain strings, so one assertion checks both which units a group holds and
// their order.
class UnitListScreenTest : public UnitScreens {
protected:
    // Loads the lobby, opens the list with the given selection and runs three frames. Units must
    // be given to the account before this call, because the page fills its groups on opening.
    // Returns null when the lobby or the page does not open, so a test asserts on the result
    // before using it.
    UnitListScreen* Open(LobbyUnitType type, int selected = -1, std::string key = "") {
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<UnitListScreenData>();
        data->unitType = type;
        data->selectedId = selected;
        data->selectedNftId = std::move(key);
        if (!LobbyPages::OpenScreen(LobbyScreenPaths::UnitList, data)) return nullptr;
        Frames(3);
        return Page<UnitListScreen>();
    }
    // An ordinary unit becomes "105" and a collectible "105:n1", so two cells for the same pilot
    // stay distinguishable.
    static std::vector<std::string> Ids(const std::vector<engine::Ref<UnitInfoButton>>& cells) {
        std::vector<std::string> out;
        for (const auto& c : cells) out.push_back(std::to_string(c->UnitID()) + (c->NftId().empty() ? "" : ":" + c->NftId()));
        return out;
    }
};

// A fake hint overlay that records what the list asked.
class RecordingGuide : public IUnitListScreenGuide {
public:
    // Stores the end callback without calling it, so the test decides when the hint ends. The
    // start callback is ignored.
    void Refresh(engine::RectTransform* target, std::function<void()>, std::function<void()> onEnd) override {
        refreshed = target;
        end = std::move(onEnd);
    }
    void Hide() override { ++hides; }
    engine::RectTransform* refreshed = nullptr;
    std::function<void()> end;
    int hides = 0;
};

TEST_F(UnitListScreenTest, PilotGroupsCountAndOrder) {
    // 105 is added first, yet 101 must lead by level, 5 against 3. The trophies run the other way,
    // 40 against 10, so the two orders cannot be mistaken for each other or for the order of
    // adding.
    GivePilot(105, 3, 0, 40);
    GivePilot(101, 5, 0, 10);
    GivePilot(107, 0, 20);  // pieces only
    GiveNft(105, "n1", 0);  // a collectible of level 0 is not obtained
    session->Pilot->SelectedID = 101;
    session->Pilot->SelectedNftId = "";
    UnitListScreen* list = Open(LobbyUnitType::Pilot);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Ids(list->Obtained()), (std::vector<std::string>{"101", "105"}));
    // Three ways of not being obtained meet here: a collectible at level 0, an entry at level 0
    // and a row with no entry at all. Pilot 150, with release state 0, must appear in none of the
    // three groups.
    EXPECT_EQ(Ids(list->NotObtained()), (std::vector<std::string>{"105:n1", "107", "120"}));
    EXPECT_EQ(Ids(list->ComingSoon()), (std::vector<std::string>{"110"}));
    EXPECT_EQ(list->UnitCountText->GetText(), "2/4");  // two unlocked of four released rows
    EXPECT_TRUE(list->Obtained()[0]->IsSelected());
    EXPECT_FALSE(list->Obtained()[1]->IsSelected());
    EXPECT_TRUE(list->UnitAlignButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(list->UnitAlignText->GetText(), "By level");
    EXPECT_TRUE(list->NoUnitCutline->ActiveSelf());
    // Order: trophies, then back to level.
    list->UnitAlignButton->onClick.Invoke();
    // The button switches the sort and its own label together, so both are checked after each
    // press. The second press shows that the choice goes round between two orders.
    EXPECT_EQ(Ids(list->Obtained()), (std::vector<std::string>{"105", "101"}));
    EXPECT_EQ(list->UnitAlignText->GetText(), "By trophies");
    list->UnitAlignButton->onClick.Invoke();
    EXPECT_EQ(Ids(list->Obtained()), (std::vector<std::string>{"101", "105"}));
    EXPECT_EQ(list->UnitAlignText->GetText(), "By level");
}

TEST_F(UnitListScreenTest, RobotListCountsEveryRecordAndHasNoOrderButton) {
    GiveRobot(202, 0, 5);
    GiveRobot(201, 1);
    // Cleared beforehand, so the 1 read at the end has to come from opening the robot list.
    engine::Engine::Current().Settings().SetInt(Prefs::lobbyGuide_NewRobotEarned, 0);
    UnitListScreen* list = Open(LobbyUnitType::Robot);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Ids(list->Obtained()), (std::vector<std::string>{"201"}));
    EXPECT_EQ(Ids(list->NotObtained()), (std::vector<std::string>{"202"}));  // the level-0 record, ahead of rows without one
    EXPECT_EQ(Ids(list->ComingSoon()), (std::vector<std::string>{"209"}));
    // Unlike the pilot count, the first number includes the level-0 record: 201 and 202 both
    // count, although 202 stands under not obtained. The second number is the two rows with
    // release state 2, without 209.
    EXPECT_EQ(list->UnitCountText->GetText(), "2/2");
    EXPECT_FALSE(list->UnitAlignButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Engine::Current().Settings().GetInt(Prefs::lobbyGuide_NewRobotEarned, 0), 1);
}

TEST_F(UnitListScreenTest, OwningEveryReleasedPilotHidesTheNotObtainedGroup) {
    // These are the four rows with release state 2. Pilots 110 and 150 stay unowned and must not
    // keep the not-obtained group on screen.
    for (int id : {101, 105, 107, 120}) GivePilot(id, 1);
    UnitListScreen* list = Open(LobbyUnitType::Pilot);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->NotObtained().empty());
    EXPECT_FALSE(list->NoUnitCutline->ActiveSelf());
    EXPECT_FALSE(list->NoUnitText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(list->NotObtainedUnitInfoGroup->ActiveSelf());
}

TEST_F(UnitListScreenTest, TapOpensTheInfoPageAndBackCentresOnTheLastUnit) {
    GivePilot(101, 5);
    GivePilot(105, 3);
    GiveNft(105, "n1", 3);
    // No pilot row has id 999, so the page opens with a selection that it cannot match to a cell.
    UnitListScreen* list = Open(LobbyUnitType::Pilot, 999);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CentredOnEntry(), nullptr);  // not an obtained unit: nothing centred
    // (101, 105, 105:n1, ...): the collectible's cell opens index 2.
    list->Obtained()[2]->Button->onClick.Invoke();
    Frames(30);
    UnitInfoScreen* info = Page<UnitInfoScreen>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(IsCurrent<UnitInfoScreen>());
    EXPECT_EQ(info->InfoData()->unitId, 105);
    EXPECT_EQ(info->InfoData()->nftKeyId, "n1");
    // Steps from index 2 back to index 1. Leaving on a different unit than the one tapped proves
    // that the list follows the info page and does not just remember the tap.
    info->Page(-1);  // to the ordinary 105
    UIController::Instance()->MovePrevious();
    Frames(30);
    ASSERT_TRUE(IsCurrent<UnitListScreen>());
    // The history entry keeps the data the page was opened with. It started with 999, so finding
    // 105 and an empty key shows that the selection was updated on the way back.
    auto data = std::dynamic_pointer_cast<UnitListScreenData>(static_cast<UIController::History*>(UIController::CurrentPage())->data);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->selectedId, 105);
    EXPECT_EQ(data->selectedNftId, "");
    // The pointer taken before leaving is used again: the same page object is shown on return, now
    // centred on a cell.
    ASSERT_NE(list->CentredOnEntry(), nullptr);
    EXPECT_EQ(list->CentredOnEntry()->UnitID(), 105);
    EXPECT_EQ(list->CentredOnEntry()->NftId(), "");
}

TEST_F(UnitListScreenTest, StarterHintBlocksDraggingUntilItEnds) {
    GivePilot(101, 1);
    GivePilot(107, 0, 50);  // complete pieces, not unlocked
    ASSERT_NE(LoadLobby(), nullptr);
    // The page object already exists once the lobby is loaded. That allows the recording guide to
    // be put in place before OpenScreen runs the set-up that calls it, which is why this test does
    // not use Open.
    UnitListScreen* list = Page<UnitListScreen>();
    ASSERT_NE(list, nullptr);
    auto& guide = list->GetGameObject().AddComponent<RecordingGuide>();
    list->UnitListScreenGuide = engine::Ref<IUnitListScreenGuide>(&guide);
    auto data = std::make_shared<UnitListScreenData>();
    ASSERT_TRUE(LobbyPages::OpenScreen(LobbyScreenPaths::UnitList, data));
    Frames(30);
    // 107 has 50 of the 50 pieces its row asks for and is still at level 0, which makes its cell
    // the hint's target.
    ASSERT_NE(list->HintTarget(), nullptr);
    EXPECT_EQ(list->HintTarget()->UnitID(), 107);
    EXPECT_FALSE(list->UnitListScroll->Enabled());
    EXPECT_EQ(guide.refreshed, list->HintTarget()->GetGameObject().GetRectTransform());
    ASSERT_TRUE(guide.end);
    // Plays the part of the overlay reporting its end. Until this call the scroll has to stay
    // disabled, and the callback alone must release it, without another set-up.
    guide.end();
    EXPECT_TRUE(list->UnitListScroll->Enabled());
    // Once 107 is unlocked there is no hint and the list can be dragged.
    session->Pilot->TryGet(107)->Lv = 1;
    // Disabled by hand, since the callback above already enabled it. Otherwise the check below
    // would pass even if Setup did nothing to the scroll.
    list->UnitListScroll->SetEnabled(false);
    list->Setup();
    EXPECT_EQ(list->HintTarget(), nullptr);
    EXPECT_TRUE(list->UnitListScroll->Enabled());
    EXPECT_GE(guide.hides, 1);
}

TEST_F(UnitListScreenTest, ThePagesOwnHintPointsAtTheStarterOverTheBlocker) {
    GivePilot(101, 1);
    GivePilot(107, 0, 50);
    ASSERT_NE(LoadLobby(), nullptr);
    auto data = std::make_shared<UnitListScreenData>();
    ASSERT_TRUE(LobbyPages::OpenScreen(LobbyScreenPaths::UnitList, data));
    Frames(30);
    UnitListScreen* list = Page<UnitListScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->HintTarget(), nullptr);
    // Here the page's own overlay is used in place of a recording one, so the pointer, the blocker
    // and the hole are checked as they are really laid out.
    auto* overlay = list->GetGameObject().GetComponentInChildren<UnitListScreenGuide>(true);
    ASSERT_NE(overlay, nullptr);
    OutGameGuideController* controller = overlay->Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(overlay->GuideTransform->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(controller->Blocker->ActiveInHierarchy());
    // The hole in the blocker is fitted to the same rectangle the pointer refers to, so the player
    // can see and reach the starter's cell.
    EXPECT_EQ(controller->Unmask->fitTarget.Get(), list->HintTarget()->GetGameObject().GetRectTransform());
    // The pointer sits just above the button.
    const engine::Vector3 pointer = overlay->GuideTransform->GetGameObject().GetTransform().Position();
    const engine::Vector3 button = list->HintTarget()->GetGameObject().GetTransform().Position();
    const float half = list->HintTarget()->GetGameObject().GetRectTransform()->SizeDelta().y / 2;
    EXPECT_NEAR(pointer.x, button.x, 1);
    // Positions are compared with a tolerance of 1. The gap is half the button's height plus 40,
    // so a button 500 high would need 290.
    EXPECT_NEAR(pointer.y - button.y, half + 40, 1);
    // Unlocked: the next set-up hides the overlay and the list drags again.
    session->Pilot->TryGet(107)->Lv = 1;
    // Changing the level in the session does not touch the page by itself; Setup has to read the
    // account again.
    list->Setup();
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(list->UnitListScroll->Enabled());
}

// ---- the cell ----------------------------------------------------------------------------------

class UnitInfoButtonTest : public UnitScreens {
protected:
    // Takes a single cell from the pool with no page around it. Its contents mean nothing until
    // UpdateUI has run.
    UnitInfoButton* Cell() { return InstancePool::Fetch<UnitInfoButton>(UnitInfoButton::ResourcePath, InstancePool::Category::Outgame); }
};

TEST_F(UnitInfoButtonTest, OwnedCollectibleMaxLevelAndReadyToUnlock) {
    // The ordinary entry and the collectible differ in level, 2 against 5, so the checks show
    // which of the two each text is taken from. One cell is reused for all three cases, so every
    // UpdateUI must also undo what the previous one showed.
    GivePilot(105, 2, 0, 120);
    GiveNft(105, "n1", 5, 7, 42);
    UnitInfoButton* cell = Cell();
    ASSERT_NE(cell, nullptr);
    cell->UpdateUI(105, "n1");
    EXPECT_TRUE(cell->SuperRakmoorIcon->ActiveSelf());
    EXPECT_TRUE(cell->AscensionLevelBox->ActiveSelf());
    EXPECT_EQ(cell->AscensionLevelText->GetText(), "7");
    EXPECT_EQ(cell->SuperRakmoorIndex->GetText(), "#42");
    EXPECT_EQ(cell->LevelText->GetText(), "5");
    EXPECT_EQ(cell->TrophyText->GetText(), "120");  // the ordinary entry's trophies
    EXPECT_EQ(cell->PointText->GetText(), "MAX");   // level 5 is the last
    EXPECT_FLOAT_EQ(cell->PointGauge->FillAmount(), 0);
    EXPECT_EQ(cell->PilotGroup->GetRectTransform()->SizeDelta().y, 630);
    // Not owned with its pieces complete: the upgrade mark reads as ready to unlock.
    GivePilot(107, 0, 50);
    cell->UpdateUI(107, "");
    EXPECT_TRUE(cell->NoPilotNotice->ActiveSelf());
    EXPECT_TRUE(cell->PilotNoticeUpgrade->ActiveSelf());
    // The 50 needed is the pilot row's unlock cost, not the 10 pieces of the level 1 upgrade row.
    EXPECT_EQ(cell->PointText->GetText(), "50 / 50");
    EXPECT_FALSE(cell->TrophyBox->ActiveSelf());
    // The group is lower than the 630 of an owned pilot, in step with the hidden trophy box.
    EXPECT_EQ(cell->PilotGroup->GetRectTransform()->SizeDelta().y, 565);
    // A robot without a record.
    cell->UpdateUI(202, "");
    EXPECT_TRUE(cell->RobotGroup->ActiveSelf());
    EXPECT_FALSE(cell->PilotGroup->ActiveSelf());
    EXPECT_EQ(cell->RobotPartText->GetText(), "0 / 20");
}

TEST_F(UnitInfoButtonTest, TrophyFillOverTheLeagues) {
    struct Case {
        int trophies;
        float fill;
    };
    // Leagues start at 0, 100 and 200 (the top league's last step at 300).
    const Case cases[] = {{0, 0}, {50, 0.5f}, {100, 0}, {150, 0.5f}, {200, 0}, {250, 0.5f}, {300, 1}, {999, 1}};
    // The fill is the share of the current league: 150 gives (150 - 100) / (200 - 100) = 0.5, and
    // the step at 150 inside that league does not restart it. Reaching the next league starts
    // again at 0, while the top league stays full from 300 on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophies);
        EXPECT_FLOAT_EQ(UnitInfoButton::TrophyFill(101, c.trophies), c.fill);
    }
    EXPECT_FLOAT_EQ(UnitInfoButton::TrophyFill(105, 50), 0);  // a pilot without a road
}

TEST_F(UnitInfoButtonTest, SelectionFramesAndHiding) {
    GivePilot(101, 1);
    UnitInfoButton* cell = Cell();
    ASSERT_NE(cell, nullptr);
    cell->UpdateUI(101, "");
    cell->SetIsSelected(true);
    EXPECT_TRUE(cell->PilotSelectedUnitFrame->ActiveSelf());
    // Switched off behind the cell's back: if a repeated SetIsSelected(true) redrew the frames,
    // this one would come on again.
    cell->PilotSelectedUnitFrame->SetActive(false);
    cell->SetIsSelected(true);  // the same value: frames untouched
    EXPECT_FALSE(cell->PilotSelectedUnitFrame->ActiveSelf());
    // Restored first, so that the frame being off at the end is the work of hiding the cell.
    // Hiding must also drop the selected state.
    cell->PilotSelectedUnitFrame->SetActive(true);
    cell->GetGameObject().SetActive(false);
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_FALSE(cell->PilotSelectedUnitFrame->ActiveSelf());
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {
TEST_F(UnitListScreenTest, ATapOnACellOpensItsPage) {
    GivePilot(101, 5);
    UnitListScreen* list = Open(LobbyUnitType::Pilot);
    ASSERT_NE(list, nullptr);
    Frames(5);
    // Goes through the input system at the cell's position instead of invoking onClick, so
    // anything lying over the cell and catching the tap would fail the test.
    const engine::Vector3 at = list->Obtained()[0]->GetGameObject().GetTransform().Position();
    engine::GameObject* hit = eng.GetInput().Raycast({at.x, at.y});
    ASSERT_NE(hit, nullptr);
    // The hit has to be the cell's root object, not a child graphic. On failure the message gives
    // the object found and the point.
    EXPECT_EQ(hit->Name(), "UnitInfoButton(Clone)") << hit->Name() << " at " << at.x << "," << at.y;
    eng.GetInput().Tap({at.x, at.y});
    Frames(5);
    EXPECT_TRUE(IsCurrent<UnitInfoScreen>());
}
}  // namespace
}  // namespace unittest
