// The unit info page: finding the unit (index, id and key, bad data), paging with wrap-around,
// the page opened from the pairing screen, the panel moves and their blocked taps, the story's
// masks, the description's action area and the skin panel; the level-up and unlock replies.
#include "client/Lobby/Screen/UnitSelect/tests/UnitScreensFixture.h"

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Prefs.h"
#include "client/User/ItemStructure.h"
#include "platform/pelk/ScriptedKit.h"
#include "protocol/C2G/Profile.h"

namespace unittest {
namespace {

// Builds the two kinds of view data the page accepts, a list index or a unit id with an optional
// key, so that each test states just the part it is about.
class UnitInfoScreenTest : public UnitScreens {
protected:
    // Leaves unitId at its default, so the page has to find the unit from the index alone.
    static std::shared_ptr<UnitInfoScreenData> ByIndex(int index, LobbyUnitType type = LobbyUnitType::Pilot) {
        auto d = std::make_shared<UnitInfoScreenData>();
        d->unitType = type;
        d->index = index;
        return d;
    }
    // Leaves index at its default; an empty key means the ordinary unit and not a collectible.
    static std::shared_ptr<UnitInfoScreenData> ById(int id, std::string key = "", LobbyUnitType type = LobbyUnitType::Pilot) {
        auto d = std::make_shared<UnitInfoScreenData>();
        d->unitType = type;
        d->unitId = id;
        d->nftKeyId = std::move(key);
        return d;
    }
    // The horizontal position, the one the panel moves are checked by.
    static float X(const engine::Ref<engine::RectTransform>& r) { return r->AnchoredPosition().x; }
};

// Paging is checked through InfoData, which has to follow both the unit id and the index. The
// owned pilots come first, the higher level ahead: 101 at level 5, then 105 at level 3.
TEST_F(UnitInfoScreenTest, PagingWrapsBothWaysInListOrder) {
    GivePilot(101, 5);
    GivePilot(105, 3);
    // The list: 101, 105, then the unowned 107, 110, 120.
    UnitInfoScreen* info = OpenInfo(ByIndex(0));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->InfoData()->unitId, 101);
    EXPECT_EQ(info->UnitNameText->GetText(), "Medusa");
    info->Page(-1);
    // One step back from index 0 lands on index 4, the last of the five entries.
    EXPECT_EQ(info->InfoData()->unitId, 120);
    EXPECT_EQ(info->InfoData()->index, 4);
    info->Page(1);
    // One step forward from index 4 wraps to index 0 again.
    EXPECT_EQ(info->InfoData()->unitId, 101);
    info->Page(1);
    EXPECT_EQ(info->InfoData()->unitId, 105);
    EXPECT_TRUE(info->DescPanel()->LeftUnitButton->GetGameObject().ActiveSelf());
    // An unowned unit's model is drawn at half brightness.
    info->Page(1);
    EXPECT_FLOAT_EQ(info->DescPanel()->UnitModelRenderer->Color().r, 0.5f);
}

// A collectible shares its unit id with the ordinary pilot, so the id alone would be ambiguous and
// the key has to decide. Coming from the pairing page also takes away the paging arrows and the
// select action.
TEST_F(UnitInfoScreenTest, FoundByIdAndKeyFromThePairingPage) {
    GivePilot(105, 3);
    GiveNft(105, "n1", 3, 12, 7);
    auto data = ById(105, "n1");
    data->isFromCombination = true;
    UnitInfoScreen* info = OpenInfo(data);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->InfoData()->index, 1);  // (105, ""), (105, n1), ...
    EXPECT_EQ(info->InfoData()->nftKeyId, "n1");
    UnitDescPanel* desc = info->DescPanel();
    EXPECT_FALSE(desc->LeftUnitButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(desc->RightUnitButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(desc->ShownAction(), desc->UnitSelectDisableButton.Get());
    EXPECT_TRUE(info->pilotBackgroundSuper->ActiveSelf());
    EXPECT_FALSE(info->pilotBackgroundNormal->ActiveSelf());
    // The 7 and the 12 given to GiveNft above come back here as the number and the ascension
    // level.
    EXPECT_EQ(desc->SuperRakmoorIndex->GetText(), "#7");
    EXPECT_EQ(desc->AscensionLevelText->GetText(), "12");
}

TEST_F(UnitInfoScreenTest, BadViewDataIsLoggedNotThrown) {
    GivePilot(101, 1);
    // Neither index nor id: the page is not filled.
    UnitInfoScreen* info = OpenInfo(ByIndex(-1));
    ASSERT_NE(info, nullptr);
    // The index is still -1: this case does not fall back to the first entry, unlike the two
    // below.
    EXPECT_EQ(info->InfoData()->index, -1);
    // An index past the list and an id that is not listed show the first entry.
    info->SetViewData(ByIndex(40));
    info->Setup();
    EXPECT_EQ(info->InfoData()->unitId, 101);
    info->SetViewData(ById(150));
    info->Setup();
    EXPECT_EQ(info->InfoData()->unitId, 101);
}

// Walks description, skin, story and back to the description. Each step checks the state after the
// move has ended, because positions and active flags are not final while it runs.
TEST_F(UnitInfoScreenTest, PanelMovesEndWhereTheyShouldAndBlockTaps) {
    GivePilot(101, 2);
    UnitInfoScreen* info = OpenInfo(ByIndex(0));
    ASSERT_NE(info, nullptr);
    UnitDescPanel* desc = info->DescPanel();
    // Read before the first move, since the way back to the description has to end on exactly this
    // value.
    const float leftOrigin = desc->LeftPanelOriginPosition().x;
    info->OnClickSkinButton();
    EXPECT_TRUE(info->IsPanelChanging());
    EXPECT_FALSE(desc->StoryButton->Interactable());
    info->OnClickStoryButton();  // ignored while moving
    // Long enough for a move to finish; the next line proves that it did.
    Frames(60);
    EXPECT_FALSE(info->IsPanelChanging());
    // Skin and not Story: the tap made during the move was dropped, not kept for later.
    EXPECT_EQ(info->Panel(), UnitInfoScreen::ActivatedPanel::Skin);
    EXPECT_TRUE(desc->StoryButton->Interactable());
    EXPECT_FLOAT_EQ(X(desc->LeftDesc), info->leftPanelMovePosX);
    EXPECT_FLOAT_EQ(desc->RenderImageRect()->AnchoredPosition().x, info->renderImageLeftMovePosX);
    // Once slid out, the description is also switched off, and the skin panel stands in its place.
    EXPECT_FALSE(desc->LeftDesc->GetGameObject().ActiveSelf());
    EXPECT_TRUE(info->SkinPanel->GetGameObject().ActiveSelf());
    info->OnClickSkinButton();  // already shown
    // Asking for the panel that is already open must not start a move, which would block the
    // buttons again.
    EXPECT_FALSE(info->IsPanelChanging());
    // Skin to story, story to the description.
    info->OnClickStoryButton();
    Frames(60);
    EXPECT_EQ(info->Panel(), UnitInfoScreen::ActivatedPanel::Story);
    // Going straight from skin to story has to switch the skin panel off without passing through
    // the description.
    EXPECT_FALSE(info->SkinPanel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(info->StoryPanel->ScrollRect->GetGameObject().ActiveSelf());
    // The model stands on the other side for the story than it does for the skins.
    EXPECT_FLOAT_EQ(desc->RenderImageRect()->AnchoredPosition().x, info->RenderImageRightMovePosX());
    info->OnClickUnitInfoButton();
    Frames(60);
    EXPECT_EQ(info->Panel(), UnitInfoScreen::ActivatedPanel::UnitInfo);
    EXPECT_FLOAT_EQ(X(desc->LeftDesc), leftOrigin);
    EXPECT_TRUE(desc->LeftDesc->GetGameObject().ActiveSelf());
    EXPECT_FALSE(info->StoryPanel->ScrollRect->GetGameObject().ActiveSelf());
    // The background has to be fully opaque again after the whole round trip.
    EXPECT_FLOAT_EQ(info->BackgroundObjects->Alpha(), 1);
}

TEST_F(UnitInfoScreenTest, StoryParagraphsAndMasks) {
    GivePilot(101, 1);
    UnitInfoScreen* info = OpenInfo(ByIndex(0));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->StoryPanel->Paragraphs().size(), 2u);  // story 2 is empty
    // The empty second story takes up no slot, so index 1 holds the text of the third one.
    EXPECT_EQ(info->StoryPanel->Paragraphs()[1]->GetText(), "Second");
    EXPECT_EQ(info->StoryPanel->storyTitle->GetText(), "Once");
    struct Case {
        float p;
        bool top;
        float topAlpha;
        bool bottom;
        float bottomAlpha;
    };
    // Each row is p, then shown and alpha for the top mask, then the same for the bottom. The rows
    // at 0.96 and 0.09 lie inside the two fade bands; the others lie on a limit or outside the
    // bands.
    const Case cases[] = {{1.0f, false, 0, true, 1}, {0.96f, true, 0.6f, true, 1}, {0.95f, false, 0, true, 1},
                          {0.5f, true, 1, true, 1},  {0.09f, true, 1, true, 0.6f}, {0.1f, true, 1, false, 0},
                          {0.05f, true, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        const auto m = UnitStoryPanel::MasksAt(c.p);
        EXPECT_EQ(m.topShown, c.top);
        EXPECT_EQ(m.bottomShown, c.bottom);
        // The alpha of a hidden mask is not compared, so the 0 in those rows is just a filler.
        if (c.top) {
            // The alpha comes from float divisions, so an exact comparison could fail on rounding.
            EXPECT_NEAR(m.topAlpha, c.topAlpha, 1e-4);
        }
        if (c.bottom) {
            EXPECT_NEAR(m.bottomAlpha, c.bottomAlpha, 1e-4);
        }
    }
    // While hidden the masks keep their state whatever the scroll position.
    info->StoryPanel->HideMask();
    // Halfway down, the top mask would be shown at full alpha, so an update that ignored the
    // hidden state would be caught.
    info->StoryPanel->Scroll->SetVerticalNormalizedPosition(0.5f);
    info->StoryPanel->UpdateMasks();
    EXPECT_FALSE(info->StoryPanel->topMask->GetGameObject().ActiveSelf());
}

// Pages through one list whose entries each call for a different action: selected, owned,
// unlockable, coming soon and sold. The steps depend on the list order, so a change to the levels
// given here also changes which unit each Page call reaches.
TEST_F(UnitInfoScreenTest, ActionAreaByOwnership) {
    GivePilot(101, 2);
    GivePilot(105, 3);
    // Level 0 means not owned; the 50 are the pieces collected, which fill the gauge to 50 / 50.
    GivePilot(107, 0, 50);  // unlockable
    session->Pilot->SelectedID = 101;
    session->Pilot->SelectedNftId = "";
    UnitInfoScreen* info = OpenInfo(ById(101));
    ASSERT_NE(info, nullptr);
    UnitDescPanel* desc = info->DescPanel();
    EXPECT_EQ(desc->ShownAction(), desc->UnitApplyButton.Get());
    EXPECT_EQ(desc->HealthText->GetText(), "1050");  // 1000 grown once by 0.05
    EXPECT_EQ(desc->AttackGauge->ShownCount(), 3);
    // The list: 105 (level 3), 101, then the unowned 107, 110, 120.
    info->Page(-1);  // 105, owned, not selected
    // Back from index 1 to index 0. The two steps that follow pass 101 and reach 107 at index 2.
    EXPECT_EQ(desc->ShownAction(), &desc->UnitSelectButton->GetGameObject());
    info->Page(1);
    info->Page(1);  // 107: pieces complete on a row not sold
    EXPECT_EQ(desc->ShownAction(), &desc->UnlockButton->GetGameObject());
    EXPECT_TRUE(desc->UnlockableIcon->ActiveSelf());
    EXPECT_TRUE(desc->UnlockGaugeGroup->ActiveSelf());
    EXPECT_EQ(desc->UnlockPointText->GetText(), "50 / 50");
    info->Page(1);  // 110, coming soon
    EXPECT_EQ(desc->ShownAction(), desc->GetInfoButton.Get());
    EXPECT_EQ(desc->GetInfoText->GetText(), "Soon");
    info->Page(1);  // 120, sold in the shop
    EXPECT_EQ(desc->ShownAction(), &desc->UnitBuyButton->GetGameObject());
    // No pieces were given for 120, so its count starts at 0 out of 60.
    EXPECT_EQ(desc->PointText->GetText(), "0 / 60");
}

// Follows a selection all the way: the tap sends one request, the reply changes the account model
// and the page gives way to the lobby.
TEST_F(UnitInfoScreenTest, SelectSendsAndGoesBackToTheLobby) {
    Connect();
    GivePilot(101, 2);
    GivePilot(105, 3);
    session->Pilot->SelectedID = 101;
    session->Pilot->SelectedNftId = "";
    // The reply is set up before the tap, so it is there when the request arrives.
    server.ReplyTo(MsgType::CtoG_SelectPilotReq, C2G::SelectPilotRes{});
    UnitInfoScreen* info = OpenInfo(ById(105));
    ASSERT_NE(info, nullptr);
    info->DescPanel()->UnitSelectButton->onClick.Invoke();
    // The reply arrives some steps after the tap, so the test waits for the model to change
    // instead of reading it at once.
    ASSERT_TRUE(StepUntil([&] { return session->Pilot->SelectedID == 105; }));
    const auto sent = Received<C2G::SelectPilotReq>();
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pilotMasterID, 105);
    // Gives the screen change time to finish before the position is read.
    Frames(30);
    EXPECT_EQ(UIController::CurrentPos, 0);
}

// Skins 1011 and 1012 are owned and 1011 is equipped, while 1013 is listed but not owned. The
// three toggles therefore lead to three different actions.
TEST_F(UnitInfoScreenTest, SkinsListedEquippedAndPreviewed) {
    // Set before the page opens, because the panel starts on the equipped skin.
    GivePilot(101, 2).SelectedSkinId = 1011;
    session->Item->UnitSkins = {1011, 1012};
    UnitInfoScreen* info = OpenInfo(ById(101));
    ASSERT_NE(info, nullptr);
    UnitSkinPanel* skin = info->SkinPanel.Get();
    ASSERT_EQ(skin->ItemButtonList().size(), 3u);  // 1011, 1012, 1013; the unreleased 1014 is left out
    EXPECT_EQ(skin->SelectedSkinId(), 1011);
    EXPECT_EQ(skin->ShownAction(), skin->EquipedButton.Get());
    info->OnClickSkinButton();
    Frames(60);
    // Preview the owned, unequipped skin: the equip button.
    skin->RadioButtonGroup->Select(skin->ItemButtonList()[1]->Toggle.Get());
    // Selecting through the toggle group changes the preview without a call to SelectSkin, so this
    // also covers the link from the group to the panel.
    EXPECT_EQ(skin->SelectedSkinId(), 1012);
    EXPECT_EQ(skin->ShownAction(), skin->SkinEquipButton.Get());
    // The sold skin: the price.
    skin->RadioButtonGroup->Select(skin->ItemButtonList()[2]->Toggle.Get());
    EXPECT_EQ(skin->ShownAction(), &skin->SkinBuyButton->GetGameObject());
    // Back to the equipped skin when the skin panel is left.
    info->CheckSkinChanged();
    // Nothing was equipped in between, so the preview has to return to 1011 and not stay on 1013.
    EXPECT_EQ(skin->SelectedSkinId(), 1011);
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

class LevelUpRepliesTest : public UnitScreens {};

// Hands replies straight to the client with Dispatch, so no connection or request is needed. The
// three replies take three paths: a toast, an error popup and a refresh of the open page.
TEST_F(LevelUpRepliesTest, ErrorsToastOrPopUpAndSuccessRefreshes) {
    GivePilot(101, 2, 5);
    auto d = std::make_shared<UnitInfoScreenData>();
    d->unitType = LobbyUnitType::Pilot;
    d->unitId = 101;
    UnitInfoScreen* info = OpenInfo(d);
    ASSERT_NE(info, nullptr);
    C2G::PilotLevelUpRes minting;
    minting.errorCode = MsgErrorCode::PLAYER_PILOT_LEVEL_CANNOT_UP_WHILE_MINTING;
    Dispatch(minting);
    EXPECT_EQ(Toast(), std::string(UnitDescPanel::MintingLevelUpToast));
    // Counted just before the reply, so popups that are already open do not matter.
    const std::size_t open = PopupManager::Instance()->ActivePopupCount();
    C2G::PilotLevelUpRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    Dispatch(refused);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), open + 1);  // the common error popup
    // A level-up: the page shows the new level from the account model.
    C2G::PilotLevelUpRes up;
    // The pilot info has to be made present in the reply before its fields can be filled.
    auto& base = rk::proto::EnsurePresent(up.pilotBaseInfo);
    base.PilotMasterID = 101;
    base.Level = 3;
    base.EXP = 0;
    Dispatch(up);
    // The pilot was given at level 2, so a 3 here can come just from the reply, on a page that was
    // not reopened.
    EXPECT_EQ(info->DescPanel()->NextLevelText->GetText(), "3");
    EXPECT_EQ(info->DescPanel()->TrophyGaugeLevelText->GetText(), "Lv.3");
}

// The unlock button's reply: every successful pilot reply sends the publisher kit's level-up
// event with the pilot type's name in lower case; only an ordinary pilot reaching level 1 clears
// its new mark. A refusal, or a reply whose pilot id names no pilot type, sends nothing.
class UnlockReplyTest : public UnitScreens {
protected:
    // Puts the scripted kit in place first and then marks the manager as initialized by hand, so
    // events reach a kit that records its calls.
    UnlockReplyTest() {
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        PelkManager::Instance()->SetIsInitialized(true);
    }
    // The kit is set through a static call and would otherwise outlive this test and record for
    // later ones.
    ~UnlockReplyTest() override { PelkManager::UseKit(nullptr); }
    // The analytics events recorded from call `from` on.
    std::vector<std::string> Logs(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < kit->Calls().size(); ++i)
            if (kit->Calls()[i].name == "SendAnalyticsLog") out.push_back(kit->Calls()[i].detail);
        return out;
    }
    std::shared_ptr<pelk::ScriptedKit> kit;
};

// Each case unlocks pilot 107 through the real button and changes just the reply. The log and the
// new mark are checked separately because they follow different rules: a level past 1 is logged
// but leaves the mark in place.
TEST_F(UnlockReplyTest, TheLevelUpLogComesWithEverySuccessfulReply) {
    Connect();
    GivePilot(101, 2);
    session->Pilot->SelectedID = 101;
    // The expected event in full; hook is the lower-case type name that belongs to pilot 107.
    const std::string hook = "category=\"pub_levelup_log\", level_up_type=\"hook\"";
    struct Case {
        const char* what;
        MsgErrorCode code;
        // An nftPilot of 0 leaves the collectible part out of the reply. In the last case
        // replyPilot differs from the requested 107: nothing is logged, yet the mark of 107 is
        // still cleared.
        int replyPilot, level, nftPilot;
        bool logged, markCleared;
    };
    const Case cases[] = {
        {"an ordinary pilot unlocked", MsgErrorCode::Success, 107, 1, 0, true, true},
        {"a collectible in the reply", MsgErrorCode::Success, 107, 1, 107, true, false},
        {"a level past 1", MsgErrorCode::Success, 107, 2, 0, true, false},
        {"refused", MsgErrorCode::ContentErrorFullRoomSlot, 107, 1, 0, false, false},
        {"a reply naming no pilot type", MsgErrorCode::Success, 999, 1, 0, false, true},
    };
    // Received keeps the requests of earlier cases, so the wait below needs to know how many came
    // before.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one session, and a successful reply may have raised 107. Removing the
        // entry and giving it again at level 0 brings the unlock button back.
        std::erase_if(session->Pilot->Entries, [](const PilotData& p) { return p.Id == 107; });
        GivePilot(107, 0, 50);
        const std::int32_t id = 107;
        // The mark has to be there before each case, or a cleared one would prove nothing.
        Prefs::AddNewNotice(NewNoticeType::Pilot, std::span<const std::int32_t>(&id, 1));
        C2G::PilotLevelUpRes reply;
        reply.errorCode = c.code;
        auto& base = rk::proto::EnsurePresent(reply.pilotBaseInfo);
        base.PilotMasterID = c.replyPilot;
        base.Level = c.level;
        if (c.nftPilot != 0) rk::proto::EnsurePresent(reply.nftPilotInfo).pilotMasterId = c.nftPilot;
        server.ReplyTo(MsgType::CtoG_PilotLevelUpReq, reply);
        // Marks where this case begins in the kit's call list, so events of earlier cases are not
        // counted.
        const std::size_t calls = kit->Calls().size();
        auto data = std::make_shared<UnitInfoScreenData>();
        data->unitType = LobbyUnitType::Pilot;
        data->unitId = 107;
        UnitInfoScreen* info = OpenInfo(data);
        ASSERT_NE(info, nullptr);
        UnitDescPanel* desc = info->DescPanel();
        ASSERT_EQ(desc->ShownAction(), &desc->UnlockButton->GetGameObject());
        desc->UnlockButton->onClick.Invoke();
        // The blocker stays up from the tap until the reply's callback has run.
        ASSERT_TRUE(StepUntil([&] { return Received<C2G::PilotLevelUpReq>().size() == sent + 1 && TransparentLoading::RunningLoadings() == 0; }));
        ++sent;
        // The request names the pilot on the page, whatever id the reply will carry.
        EXPECT_EQ(Received<C2G::PilotLevelUpReq>().back().pilotMasterID, 107);
        // Comparing whole lists catches a second event as well as a missing one.
        EXPECT_EQ(Logs(calls), c.logged ? std::vector<std::string>{hook} : std::vector<std::string>{});
        EXPECT_EQ(Prefs::HasNewNotice(NewNoticeType::Pilot, 107), !c.markCleared);
        // Cases that keep the mark would otherwise leave it behind for the next case or test.
        Prefs::RemoveNewNotice(NewNoticeType::Pilot, 107);
    }
}

}  // namespace
}  // namespace unittest
