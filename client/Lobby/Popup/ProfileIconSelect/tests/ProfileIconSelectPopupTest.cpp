// The profile icon choice: released icons only, unowned ones dimmed and locked, the icon in use
// on and described, the three buttons following the tapped icon, the request behind the blocker
// (close on success with the account already changed, a refusal keeps the popup), an icon in use
// without a listed row, and fresh pooled cells on every opening.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/ProfileIconSelect/ProfileIconSelectPopup.h"
#include "client/Lobby/SocialPages.h"
#include "client/User/ItemStructure.h"
#include "protocol/C2G/Profile.h"
#include "tables/CosmeticsTables.h"

namespace lobbytest {
namespace {

// Fixture for these tests: five table rows, their texts and an account that owns three of them,
// all in place before the popup opens. The helpers drive it through its public parts, so a test
// reads like a player's taps.
class ProfileIconSelectTest : public LobbyTest {
protected:
    ProfileIconSelectTest() {
        // The fixture is built anew for each test, but a function-local static is initialised once
        // per process, so the prefab is registered a single time.
        static const bool registered = (RegisterProfileIconSelectPopup(), true);
        (void)registered;
        // The rows are deliberately out of id order, so a listing that sorted by id would differ
        // from one that keeps the table's order.
        std::vector<ProfileIconTableRow> rows;
        // Id 3 is still in development; the others are released, in this file order.
        for (auto [id, state] : {std::pair{5, 2}, {1, 2}, {3, 0}, {4, 2}, {2, 2}}) {
            ProfileIconTableRow r;
            r.ProfileIconID = id;
            r.ReleaseState = state;
            r.Name = "Icon_Name_" + std::to_string(id);
            r.Unlock_Condition_Desc = "Icon_Desc_" + std::to_string(id);
            rows.push_back(r);
        }
        usertest::Load<ProfileIconTable>(rows);
        usertest::LoadTexts({{"Icon_Name_1", "Medusa"}, {"Icon_Desc_1", "From the shop"}, {"Icon_Name_4", "Frank"},
                             {"Icon_Desc_4", "Unlock Frank"}, {"Icon_Name_5", "Hook"}, {"Icon_Desc_5", "Win with Hook"}});
        // With 1, 2 and 4 owned and 4 in use, the released icons cover each button case: 4 gives
        // apply, 1 and 2 give select, and 5 is not owned.
        session->Item->ProfileIcons = {1, 2, 4};
        session->Item->SelectedProfileIconID = 4;
    }
    // Opens it the way the profile page does: by path, then the set-up through the interface.
    ProfileIconSelectPopup* Open() {
        // The lookup by path yields a general popup, so the cast checks that the right class was
        // built. A null result passes through the next cast as null, skips the set-up and reaches
        // the ASSERT_NE of the calling test.
        auto* popup = dynamic_cast<ProfileIconSelectPopup*>(LobbyPages::OpenPopup(SocialPopupPaths::ProfileIconSelect));
        if (auto* setup = dynamic_cast<IProfileIconSelectPopup*>(popup)) setup->SetProfileIconSelectPopup();
        return popup;
    }
    // Ids in cell order, so a comparison checks order and filtering at once.
    static std::vector<int> Ids(const ProfileIconSelectPopup& popup) {
        std::vector<int> out;
        for (const auto& c : popup.Cells()) out.push_back(c->IconId);
        return out;
    }
    // Throws when no cell has the id, which fails the test at the lookup instead of handing back a
    // reference to nothing.
    static ProfileIconButton& Cell(const ProfileIconSelectPopup& popup, int id) {
        for (const auto& c : popup.Cells())
            if (c->IconId == id) return *c.Get();
        throw std::runtime_error("no cell");
    }
    // Goes through the cell's toggle rather than the popup's own state, so the group's switching
    // and the popup's reaction are both exercised.
    static void Tap(ProfileIconButton& cell) { ProfileIconSelectPopup::ToggleOf(cell)->SetIsOn(true); }
    static bool On(ProfileIconButton& cell) { return ProfileIconSelectPopup::ToggleOf(cell)->IsOn(); }
    // Which of the three buttons shows: "apply", "select", "notowned" (joined when several do).
    static std::string Shown(const ProfileIconSelectPopup& popup) {
        // Two visible buttons would give a text such as "apply+select" and none an empty one, so
        // comparing with a single name also proves that the other two are hidden.
        std::string out;
        for (auto [b, name] : {std::pair{popup.ApplyButton.Get(), "apply"}, {popup.SelectButton.Get(), "select"},
                               {popup.NotOwnedButton.Get(), "notowned"}})
            if (b->GetGameObject().ActiveSelf()) out += out.empty() ? name : std::string("+") + name;
        return out;
    }
};

TEST_F(ProfileIconSelectTest, ListsReleasedIconsWithTheOneInUseOnAndDescribed) {
    ProfileIconSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The table's order 5, 1, 3, 4, 2 with the unreleased 3 dropped.
    EXPECT_EQ(Ids(*popup), (std::vector<int>{5, 1, 4, 2}));
    ProfileIconButton& hook = Cell(*popup, 5);
    EXPECT_TRUE(hook.LockImage->GetGameObject().ActiveSelf());
    // Dimming halves the colour but must leave alpha at 1, otherwise the icon would turn
    // translucent instead of dark.
    EXPECT_FLOAT_EQ(hook.IconImage->GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(hook.IconImage->GetColor().a, 1.0f);
    ProfileIconButton& frank = Cell(*popup, 4);
    EXPECT_FALSE(frank.LockImage->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(frank.IconImage->GetColor().r, 1.0f);
    EXPECT_TRUE(On(frank));
    // Two separate marks: SelectedImage belongs to the icon in use, SelectedFrameImage to the
    // tapped one. On opening both sit on the same cell.
    EXPECT_TRUE(frank.SelectedImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(frank.SelectedFrameImage->GetGameObject().ActiveSelf());
    for (int other : {5, 1, 2}) {
        EXPECT_FALSE(On(Cell(*popup, other))) << other;
        EXPECT_FALSE(Cell(*popup, other).SelectedImage->GetGameObject().ActiveSelf()) << other;
    }
    EXPECT_EQ(popup->selectedIcon(), &frank);
    EXPECT_EQ(popup->IconNameText->GetText(), "Frank");
    EXPECT_EQ(popup->IconDescText->GetText(), "Unlock Frank");
    EXPECT_EQ(Shown(*popup), "apply");
}

TEST_F(ProfileIconSelectTest, TheButtonsFollowTheTappedIcon) {
    ProfileIconSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Unowned: described, only the not-owned button; the previous frame hides, the in-use mark stays.
    Tap(Cell(*popup, 5));
    EXPECT_EQ(Shown(*popup), "notowned");
    EXPECT_EQ(popup->IconNameText->GetText(), "Hook");
    EXPECT_EQ(popup->IconDescText->GetText(), "Win with Hook");
    EXPECT_TRUE(Cell(*popup, 5).SelectedFrameImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(*popup, 4).SelectedFrameImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Cell(*popup, 4).SelectedImage->GetGameObject().ActiveSelf());
    // Owned, not in use: select.
    Tap(Cell(*popup, 1));
    EXPECT_EQ(Shown(*popup), "select");
    EXPECT_EQ(popup->IconNameText->GetText(), "Medusa");
    // Back to the icon in use: apply.
    Tap(Cell(*popup, 4));
    EXPECT_EQ(Shown(*popup), "apply");
    EXPECT_EQ(popup->selectedIcon(), &Cell(*popup, 4));
}

TEST_F(ProfileIconSelectTest, ARefusalKeepsThePopupAndSuccessClosesWithTheNewIcon) {
    Connect();
    ProfileIconSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(Cell(*popup, 1));
    // The reply is set up before the click, so the server has its refusal ready when the request
    // arrives.
    C2G::SelectProfileIconRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_SelectProfileIconReq, refused);
    popup->SelectButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::SelectProfileIconReq>().size() == 1; }));
    // A refusal changes nothing that could be waited for, so the test keeps stepping for 400 ms to
    // give the reply time to be handled before checking that all stayed as it was.
    const auto until = std::chrono::steady_clock::now() + 400ms;
    StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(Received<C2G::SelectProfileIconReq>().back().profileIconMasterID, 1);
    EXPECT_FALSE(popup->Result().has_value());
    EXPECT_EQ(session->Item->SelectedProfileIconID, 4);
    EXPECT_EQ(Shown(*popup), "select");
    EXPECT_EQ(popup->selectedIcon(), &Cell(*popup, 1));

    C2G::SelectProfileIconRes ok;
    ok.selectedProfileIconMasterID = 1;
    server.ReplyTo(MsgType::CtoG_SelectProfileIconReq, ok);
    // Minus one means not yet recorded. The predicate stores the account's icon at the first step
    // that sees a result, so the check below proves the account had changed by then, not some
    // steps later.
    std::int32_t heldAtClose = -1;
    popup->SelectButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] {
        if (popup->Result().has_value() && heldAtClose < 0) heldAtClose = session->Item->SelectedProfileIconID;
        return popup->Result().has_value();
    }));
    EXPECT_EQ(heldAtClose, 1);
    EXPECT_TRUE(popup->Cells().empty());
}

TEST_F(ProfileIconSelectTest, AnIconInUseWithoutAListedRowLeavesEveryCellOff) {
    // Row 3 exists in the table but is filtered out of the list, so no cell can match the icon in
    // use. It is set before opening because the set-up reads it.
    session->Item->SelectedProfileIconID = 3;  // not released
    ProfileIconSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // A marker text: the second set-up has no icon to describe, so the marker must survive it.
    popup->IconNameText->SetText("before");
    popup->SetProfileIconSelectPopup();
    for (const auto& c : popup->Cells()) EXPECT_FALSE(On(*c.Get())) << c->IconId;
    EXPECT_EQ(popup->selectedIcon(), nullptr);
    EXPECT_EQ(popup->IconNameText->GetText(), "before");
    EXPECT_EQ(Shown(*popup), "apply");
    // Without a pick, select sends nothing.
    popup->SelectButton->onClick.Invoke();
    // A tap still works from the state without a pick: 2 is owned and not in use, so select shows.
    Tap(Cell(*popup, 2));
    EXPECT_EQ(Shown(*popup), "select");
}

TEST_F(ProfileIconSelectTest, EveryOpeningListsFreshCellsAndClosingPoolsThem) {
    ProfileIconSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Leaves cell 5 on and framed before closing, so a pooled cell reused without a reset would
    // show up in the second opening.
    Tap(Cell(*popup, 5));
    engine::GameObject& group = popup->IconListGroup->GetGameObject();
    popup->Close();
    Frames(2);
    EXPECT_TRUE(group.GetComponentsInChildren<ProfileIconButton>(true).empty());
    ProfileIconSelectPopup* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ids(*again), (std::vector<int>{5, 1, 4, 2}));
    // Counts the cells under the group itself, which would reveal leftovers that the popup's own
    // list no longer holds.
    EXPECT_EQ(again->IconListGroup->GetGameObject().GetComponentsInChildren<ProfileIconButton>(true).size(), 4u);
    // The cell tapped before starts off again, its frame hidden.
    EXPECT_FALSE(On(Cell(*again, 5)));
    EXPECT_FALSE(Cell(*again, 5).SelectedFrameImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(On(Cell(*again, 4)));
    EXPECT_EQ(Shown(*again), "apply");
}

}  // namespace
}  // namespace lobbytest
