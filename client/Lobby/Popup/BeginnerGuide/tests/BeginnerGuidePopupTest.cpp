// The beginner guide: owned units per cell (pilots and robots), the claim only when every listed
// unit is owned (else the reward preview, opened by path), the claim's reply, navigation from a
// cell by where the unit is obtained, the coupon copy and a missing once-reward row.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/Lobby/Popup/BeginnerGuide/BeginnerGuidePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/User/EventStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "tables/ItemTables.h"

namespace {

// Stands in for the real reward preview and records the ids it is given, so a test can tell
// whether a preview was filled.
class RecordingPreview : public PopupBase, public IRewardItemPopup {
public:
    // The prefab creates this component itself, so a test cannot hand it a list. The pointer is
    // static for that reason and must be set before SetData runs.
    static inline std::vector<std::int32_t>* shown = nullptr;
    void SetData(std::int32_t id) override { shown->push_back(id); }
};

class BeginnerGuideTest : public usertest::LobbyFixture {
protected:
    BeginnerGuideTest() {
        // A fixture is built for each test, but the static makes the registration run once per
        // process.
        static const bool registered = [] {
            RegisterPopup();
            RegisterBeginnerGuidePopup();
            engine::RegisterPrefab(RewardItemPopupPath, [](engine::GameObject& go) {
                go.MakeRect();
                go.AddComponent<RecordingPreview>();
            });
            return true;
        }();
        (void)registered;
        // Set outside the static block, because each fixture has its own list and the pointer must
        // not keep that of a finished test.
        RecordingPreview::shown = &previews;
        usertest::LoadTexts({{"BeginnerGuide_Get_02_ToastMsg", "copied"}});
        auto guide = [](int unit, int type, int notoriety) {
            BeginnerGuideTableRow r;
            r.UnitId = unit;
            // Ids from 200 are given unit type 2, so 203 is a robot here and 101 and 108 are
            // pilots.
            r.UnitType = unit >= 200 ? 2 : 1;
            r.Type = type;
            r.Notoriety = notoriety;
            return r;
        };
        // Three rows against the prefab's four cells: the last cell stays unfilled and must not
        // count towards the total.
        usertest::Load<BeginnerGuideTable>({guide(101, 1, 100), guide(203, 2, 0), guide(108, 1, 250)});
        OnceRewardTableRow once;
        once.ID = 5;
        once.OnceRewardEnum = "BeginnerGuide";
        once.ItemID = 77;
        once.Amount = 500;
        usertest::Load<OnceRewardTable>({once});
    }
    // The arguments are levels. The entries are present even at level 0, and the cases below
    // expect such a unit to count as not owned.
    void Own(int pilotA, int robot, int pilotB) {
        session->Pilot->Entries.clear();
        for (auto [id, level] : {std::pair{101, pilotA}, std::pair{108, pilotB}}) {
            PilotData p(id);
            p.Lv = level;
            session->Pilot->Entries.push_back(p);
        }
        RobotData r(203);
        r.Lv = robot;
        // Replaces the whole list, so robots from an earlier case do not remain.
        session->Robot->Entries.assign(1, r);
    }
    BeginnerGuidePopup* Open() { return PopupManager::Instance()->ShowPopup<BeginnerGuidePopup>(); }
    std::vector<std::int32_t> previews;
};

// Each case opens the popup anew and compares the marks of every cell with the resulting clear
// state.
TEST_F(BeginnerGuideTest, CellsClaimAndPreview) {
    struct Case {
        const char* name;
        int a, robot, b;
        std::vector<bool> owned;
        bool clear;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, {false, false, false}, false},
        {"a robot counts by its level", 1, 2, 0, {true, true, false}, false},
        {"all", 3, 1, 1, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(c.a, c.robot, c.b);
        BeginnerGuidePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        for (std::size_t i = 0; i < c.owned.size(); ++i) {
            EXPECT_EQ(popup->BeginnerGuideUnitCells[i]->IsOwned(), c.owned[i]) << i;
            EXPECT_EQ(popup->BeginnerGuideUnitCells[i]->CompleteMark->ActiveSelf(), c.owned[i]) << i;
            EXPECT_EQ(popup->BeginnerGuideUnitCells[i]->GrayScale->Enabled(), !c.owned[i]) << i;
        }
        EXPECT_EQ(popup->BeginnerGuideUnitCells[0]->TrophyText->GetText(), "100");
        EXPECT_EQ(popup->IsClear(), c.clear);
        EXPECT_EQ(popup->RewardActiveObject->ActiveSelf(), c.clear);
        // The popup is closed so that the next case is filled by a fresh OnOpen with its own
        // levels.
        popup->Close();
    }
}

TEST_F(BeginnerGuideTest, ClaimReplyAndFailure) {
    Own(1, 1, 1);
    BeginnerGuidePopup* popup = Open();
    ASSERT_TRUE(popup->IsClear());
    // The reply handler is called directly, so no request or server takes part in this test.
    C2G::OnceRewardRes failed;
    // The handler only compares the code with the zero value, so which error stands here does not
    // matter.
    failed.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    popup->OnOnceRewardRes(failed);  // logged only: the popup stays
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    C2G::OnceRewardRes ok;
    ok.onceRewardBit = 1;
    popup->OnOnceRewardRes(ok);
    EXPECT_EQ(session->Event->OnceRewardBit, 1);
    // Success closes the guide, unlike the refusal above, which left the count at 1.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

TEST_F(BeginnerGuideTest, NotClearPreviewsTheReward) {
    ItemTableRow item;
    item.ID = 77;
    item.DisplayRefID = 9999;  // a display reference of no known row: logged, no preview
    usertest::Load<ItemTable>({item});
    Own(0, 0, 0);
    BeginnerGuidePopup* popup = Open();
    popup->RewardButton->onClick.Invoke();
    EXPECT_TRUE(previews.empty());
    // Still one active popup: the guide stayed open and no preview was added.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    // No item row at all: the same.
    usertest::Load<ItemTable>({});
    popup->RewardButton->onClick.Invoke();
    EXPECT_TRUE(previews.empty());
}

TEST_F(BeginnerGuideTest, CellClicksAndTheCoupon) {
    // Only 101 is owned, so cell 0 ignores clicks while cell 1, the type 2 row, navigates.
    Own(1, 0, 0);
    BeginnerGuidePopup* popup = Open();
    // An owned unit's cell does nothing and keeps the popup.
    popup->BeginnerGuideUnitCells[0]->OnClick();
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    // The attendance unit closes the popup (the event page is not registered here: logged).
    popup->BeginnerGuideUnitCells[1]->OnClick();
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // The click above closed the guide, so the copy button needs a newly opened one.
    popup = Open();
    popup->CouponCopyButton->onClick.Invoke();
    // A second press must leave the same code in the clipboard and the same toast text.
    popup->CouponCopyButton->onClick.Invoke();
    EXPECT_EQ(eng.GetDevice().Clipboard(), BeginnerGuidePopup::CouponCode);
    ASSERT_NE(PopupManager::Instance()->ToastPopup(), nullptr);
    EXPECT_EQ(PopupManager::Instance()->ToastPopup()->MessageText->GetText(), "copied");
}

TEST_F(BeginnerGuideTest, NoOnceRewardRowCloses) {
    usertest::Load<OnceRewardTable>({});
    Open();
    // The popup closes itself from a routine that waits one frame, so the count is checked only
    // after a frame has run.
    Frames(1);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

}  // namespace
