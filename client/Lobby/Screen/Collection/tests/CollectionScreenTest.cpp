// The collection page on the fake game server: the first tab on every opening, the refused
// pattern tab, the badge, frame, pattern and kill-marker tabs' lists, previews, equip requests
// and replies, new-marks and the preview's model and effects.
#include "client/Lobby/Screen/Collection/tests/CollectionFixture.h"

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "platform/engine/Rendering.h"
#include "tables/BuffTables.h"

namespace collectiontest {
namespace {

TEST_F(CollectionTest, FirstTabOnEveryOpeningAndThePatternTabNeedsALink) {
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TabLayout->Selected(), CollectionScreen::Badge);
    ShowTab(*screen, CollectionScreen::Frame);
    // Not linked: the toast, back to the frame tab, and the picture list was asked for anyway.
    ShowTab(*screen, CollectionScreen::FramePattern);
    // Frame was chosen first so that falling back to the previous tab can be told apart from
    // falling back to Badge, the tab of a fresh opening.
    EXPECT_EQ(screen->TabLayout->Selected(), CollectionScreen::Frame);
    EXPECT_EQ(Toast(), "Link first");
    // The request has to travel to the fake server, so it is waited for instead of being checked
    // at once.
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::GetNftImageRawCollectionsReq>().empty(); }));
    // Linked: the tab opens.
    session->Basic->DunmothId = "dm-1";
    ShowTab(*screen, CollectionScreen::FramePattern);
    EXPECT_EQ(screen->TabLayout->Selected(), CollectionScreen::FramePattern);
    // Hidden and shown again: the first tab.
    screen->GetGameObject().SetActive(false);
    screen->GetGameObject().SetActive(true);
    // FramePattern was selected before hiding, so Badge here shows that the page resets its choice
    // on being shown.
    EXPECT_EQ(screen->TabLayout->Selected(), CollectionScreen::Badge);
}

TEST_F(CollectionTest, BadgesOpeningPreviewEquipAndMarks) {
    // Must come before Open: showing the badge tab reads the stored marks and clears them in the
    // same go.
    Prefs::AddNewNotice(NewNoticeType::Badge, std::vector<std::int32_t>{2});
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* badges = PanelOf<Collection_Badge>(*screen, CollectionScreen::Badge);
    ASSERT_NE(badges, nullptr);
    // Owned released badges in table order; the equipped one selected, marked, named.
    ASSERT_EQ(Ids(badges->Cells()), (std::vector<std::int32_t>{1, 2}));
    // Cell 0 is badge 1, the equipped one, and cell 1 is badge 2. Both pointers are used across
    // the refusal and the success, so equipping has to update these cells in place.
    PosterBadgeButton* first = badges->Cells()[0].Get();
    PosterBadgeButton* second = badges->Cells()[1].Get();
    EXPECT_TRUE(first->IsOn());
    EXPECT_TRUE(first->Equiped());
    EXPECT_FALSE(second->Equiped());
    EXPECT_EQ(badges->SelectedNameText->GetText(), "Badge A");
    EXPECT_TRUE(badges->EquipedButton->ActiveSelf());
    EXPECT_FALSE(badges->BadgeEquipButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(badges->Poster->DisplayNameplate());
    EXPECT_EQ(badges->Poster->Data.unitId, 107);
    EXPECT_EQ(badges->Poster->Data.badgeId, 1);
    // The new-mark shows on this opening, the stored mark is cleared.
    EXPECT_TRUE(second->NoticeNew->ActiveSelf());
    // The cell still shows its mark while the stored one is gone, so the cell's state must be
    // taken before the clearing.
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Badge, 2));
    // Another badge previews on the poster and offers equipping.
    badges->RadioButtonGroupRef->Select(second);
    EXPECT_FALSE(second->NoticeNew->ActiveSelf());
    EXPECT_EQ(badges->selectedBadgeId(), 2);
    EXPECT_EQ(badges->Poster->Data.badgeId, 2);
    EXPECT_TRUE(badges->BadgeEquipButton->GetGameObject().ActiveSelf());
    // A refusal changes nothing.
    C2G::SelectBadgeRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    // The reply is prepared before the click, so that it is ready when the request reaches the
    // server.
    server.ReplyTo(MsgType::CtoG_SelectBadgeReq, refused);
    badges->BadgeEquipButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::SelectBadgeReq>().size() == 1; }));
    // A refusal changes no state that could be polled. Without this wait the checks below would
    // pass simply because the reply had not been handled yet.
    Settle();
    EXPECT_EQ(session->Item->SelectedBadgeIndex, 1);
    EXPECT_TRUE(first->Equiped());
    // Success: the model, the marks, the shines and the equipped button.
    server.ClearReply(MsgType::CtoG_SelectBadgeReq);
    server.ReplyTo(MsgType::CtoG_SelectBadgeReq, C2G::SelectBadgeRes{});
    badges->BadgeEquipButton->onClick.Invoke();
    // The model is the signal that the reply was handled. The checks that follow run without
    // another frame, so marks, shines and buttons must be updated in the same step as the model.
    ASSERT_TRUE(StepUntil([&] { return session->Item->SelectedBadgeIndex == 2; }));
    // Two requests have been received by now, the refused one and this one; back() takes the
    // later.
    EXPECT_EQ(Received<C2G::SelectBadgeReq>().back().badgeMasterID, 2);
    EXPECT_FALSE(first->Equiped());
    EXPECT_TRUE(second->Equiped());
    // A count of exactly 1 also shows that the refused attempt played no animation; the same goes
    // for the two shines.
    EXPECT_EQ(second->EquipedImage->GetComponent<EquipAnimation>()->PlayCount(), 1);
    EXPECT_EQ(badges->ShinyPosterBadge->PlayCount(), 1);
    EXPECT_EQ(badges->ShinyPosterThumbnail->PlayCount(), 1);
    EXPECT_TRUE(badges->EquipedButton->ActiveSelf());
    // A second opening: no new-mark.
    ShowTab(*screen, CollectionScreen::Frame);
    ShowTab(*screen, CollectionScreen::Badge);
    // The cell is fetched again from the panel, so the check holds even if showing the tab rebuilt
    // the list.
    EXPECT_FALSE(badges->Cells()[1]->NoticeNew->ActiveSelf());
}

TEST_F(CollectionTest, BadgesWithoutOwnedRowsOrWithoutAnEquippedCell) {
    session->Item->Badges = {3, 99};  // unreleased and without a row
    // Index 0 matches no badge row, so there is neither a cell to select nor a name to show.
    session->Item->SelectedBadgeIndex = 0;
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* badges = PanelOf<Collection_Badge>(*screen, CollectionScreen::Badge);
    EXPECT_TRUE(badges->Cells().empty());
    EXPECT_EQ(badges->RadioButtonGroupRef->SelectedToggle(), nullptr);
    EXPECT_EQ(badges->SelectedNameText->GetText(), "");
}

TEST_F(CollectionTest, FramesLockedCellsHowToGetAndEquip) {
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ShowTab(*screen, CollectionScreen::Frame);
    auto* frames = PanelOf<Collection_PosterFrame>(*screen, CollectionScreen::Frame);
    // Frame 2 is listed although the account owns only 1 and 3: unlike badges, unowned frames stay
    // visible as locked cells. Only the unreleased frame 4 is dropped.
    ASSERT_EQ(Ids(frames->Cells()), (std::vector<std::int32_t>{1, 2, 3}));
    PosterFrameButton* unowned = frames->Cells()[1].Get();
    EXPECT_TRUE(unowned->Locked());
    EXPECT_FALSE(frames->Cells()[2]->Locked());
    // Grade 7 tints the frame opaque black.
    EXPECT_EQ(unowned->Frame->GetColor(), (engine::Color{0, 0, 0, 1}));
    // An unowned frame previews with its how-to-get text and never offers equipping.
    frames->RadioButtonGroupRef->Select(unowned);
    // The poster takes the unowned frame for the preview alone; the equipped index in the session
    // changes only after a successful reply.
    EXPECT_EQ(frames->Poster->Data.frameId, 2);
    EXPECT_TRUE(frames->GetInfoButton->ActiveSelf());
    EXPECT_FALSE(frames->FrameEquipButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(frames->GetInfoText->GetText(), "Win a match");
    // Owned: equip; reply 0 moves the mark.
    frames->RadioButtonGroupRef->Select(frames->Cells()[2].Get());
    EXPECT_TRUE(frames->FrameEquipButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(frames->GetInfoButton->ActiveSelf());
    server.ReplyTo(MsgType::CtoG_SelectFrameReq, C2G::SelectFrameRes{});
    frames->FrameEquipButton->onClick.Invoke();
    // Cell 2 is frame 3. The session stores the frame's id, not its position in the list, so 3 is
    // expected here.
    ASSERT_TRUE(StepUntil([&] { return session->Item->SelectedFrameIndex == 3; }));
    EXPECT_EQ(Received<C2G::SelectFrameReq>().back().frameMasterID, 3);
    EXPECT_TRUE(frames->Cells()[2]->Equiped());
    EXPECT_FALSE(frames->Cells()[0]->Equiped());
    EXPECT_EQ(frames->ShinyPosterFrame->PlayCount(), 1);
}

TEST_F(CollectionTest, UnownedFrameWithoutAHowToGetText) {
    // With nothing owned, frame 3 becomes a locked cell, and it is the released one after frame 1
    // whose row has an empty how-to-get text.
    session->Item->Frames = {};
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ShowTab(*screen, CollectionScreen::Frame);
    auto* frames = PanelOf<Collection_PosterFrame>(*screen, CollectionScreen::Frame);
    // Cell 2 holds frame 3; its empty GetMessage makes the panel show NoGetInfoText instead of a
    // blank line.
    frames->RadioButtonGroupRef->Select(frames->Cells()[2].Get());
    EXPECT_EQ(frames->GetInfoText->GetText(), std::string(NoGetInfoText));
}

TEST_F(CollectionTest, PatternsListThePicturesAndEquipByCollectibleId) {
    // The link must be set before the tab is shown, or the page would return to the previous tab
    // and the panel would stay closed.
    session->Basic->DunmothId = "dm-1";
    session->Item->SelectedFramePatterUrl = "";
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ShowTab(*screen, CollectionScreen::FramePattern);
    auto* patterns = PanelOf<Collection_PosterFramePattern>(*screen, CollectionScreen::FramePattern);
    ASSERT_NE(patterns, nullptr);
    // No cells until the list arrives.
    EXPECT_TRUE(patterns->Cells().empty());
    C2G::GetNftImageRawCollectionsRes list;
    // The image list is an optional field of the message; EnsurePresent creates it so that
    // pictures can be added through the reference.
    auto& images = rk::proto::EnsurePresent(list.images);
    auto picture = [](NftImageProfileType type, const char* id, const char* url) {
        C2G::PNftImageRaw p;
        p.imageType = type;
        p.nftId = id;
        p.imageUrl = url;
        return p;
    };
    images.push_back(picture(NftImageProfileType::Pattern, "p1", "file:///tmp/p1.png"));
    images.push_back(picture(NftImageProfileType::Sticker, "s1", "file:///tmp/s1.png"));
    images.push_back(picture(NftImageProfileType::Pattern, "p2", "file:///tmp/p2.png"));
    // The list is handed to the client directly, not as a reply to its request, so the test
    // decides when it arrives and can check the empty state first. The cells are read right after,
    // with no frame in between.
    Dispatch(list);
    std::vector<std::string> urls;
    for (const auto& c : patterns->Cells()) urls.push_back(c->Data());
    // Three pictures give three cells, but not one for one: the sticker s1 is filtered out, and an
    // empty URL is put in front as the no-pattern choice.
    EXPECT_EQ(urls, (std::vector<std::string>{"", "file:///tmp/p1.png", "file:///tmp/p2.png"}));
    // The empty equipped URL selects the no-pattern cell.
    EXPECT_TRUE(patterns->Cells()[0]->IsOn());
    EXPECT_TRUE(patterns->Cells()[0]->Equiped());
    EXPECT_TRUE(patterns->EquipedButton->ActiveSelf());
    // A picture previews behind the poster; equipping sends its collectible id.
    patterns->RadioButtonGroupRef->Select(patterns->Cells()[2].Get());
    EXPECT_EQ(patterns->Poster->Data.framePatternUrl, "file:///tmp/p2.png");
    server.ReplyTo(MsgType::CtoG_SetPatternFrameReq, C2G::SetPatternFrameRes{});
    patterns->FramePatternEquipButton->onClick.Invoke();
    // The session keeps the URL while the request carries the picture's id, so the panel has to
    // look up p2 from its URL in the list it received.
    ASSERT_TRUE(StepUntil([&] { return session->Item->SelectedFramePatterUrl == "file:///tmp/p2.png"; }));
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::SetPatternFrameReq>().back().patternNftId), "p2");
    // The no-pattern cell sends "".
    patterns->RadioButtonGroupRef->Select(patterns->Cells()[0].Get());
    patterns->FramePatternEquipButton->onClick.Invoke();
    // No new reply is prepared for this second equip: the success set above stays in force until
    // it is replaced or cleared.
    ASSERT_TRUE(StepUntil([&] { return session->Item->SelectedFramePatterUrl.empty(); }));
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::SetPatternFrameReq>().back().patternNftId), "");
    // A URL the list does not hold sends nothing.
    patterns->EquipFramePattern("https://elsewhere/p9.png");
    // Nothing is expected to happen, so there is nothing to wait for; a few frames give a wrongly
    // sent request the chance to show up in the count.
    Frames(5);
    // The two requests are the one for p2 and the one for the no-pattern cell.
    EXPECT_EQ(Received<C2G::SetPatternFrameReq>().size(), 2u);
}

// Adds a marker model and a begin effect made in code, so the preview can be built without asset
// files.
class KillmarkerTest : public CollectionTest {
protected:
    KillmarkerTest() {
        // Prefabs are registered once per process, while the effect table below is loaded anew for
        // each test.
        static const bool registered = [] {
            // The rows name this prefab "Test\Marker" with a backslash; the path registered here
            // is what the panel must make of it, with a forward slash, the folder in front and the
            // extension behind.
            engine::RegisterPrefab("KillMarkers/Test/Marker.prefab", [](engine::GameObject& root) {
                root.AddComponent<engine::Animator>();
                engine::GameObject& bone = root.CreateChild("root_jnt");
                auto& skinned = root.CreateChild("Mesh").AddComponent<engine::SkinnedMeshRenderer>();
                skinned.rootBone = &bone;
                // The two materials differ only in name, and the thumbnail one comes first in the
                // list, so position alone does not point to the body.
                auto body = std::make_shared<engine::Material>();
                body->name = "Body";
                auto thumb = std::make_shared<engine::Material>();
                thumb->name = "Marker_Thumbnail";
                skinned.sharedMaterials = {thumb, body};
            });
            engine::RegisterPrefab("Prefabs/Effects/Test/Begin", [](engine::GameObject& root) {
                auto& ps = root.AddComponent<engine::ParticleSystem>();
                // One second without looping ends well before the 6 s replay, so a begin effect
                // has run out by the time the next round starts.
                ps.duration = 1;
                ps.looping = false;
            });
            return true;
        }();
        (void)registered;
        // Links the chain for marker 1: its Effect_Begin "Begin" finds this row by name, and
        // PrefabName "Test/Begin" leads to the prefab registered under "Prefabs/Effects/".
        EffectTableRow begin;
        begin.Name = "Begin";
        begin.PrefabName = "Test/Begin";
        usertest::Load<EffectTable>({begin});
    }
};

TEST_F(KillmarkerTest, ListPreviewAndOneModelOverManySwitches) {
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ShowTab(*screen, CollectionScreen::Killmarker);
    auto* panel = PanelOf<Collection_Killmarker>(*screen, CollectionScreen::Killmarker);
    ASSERT_NE(panel, nullptr);
    // Released rows with a name, owned or not.
    ASSERT_EQ(Ids(panel->Cells()), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(panel->selectedKillmarkerId(), 1);
    ASSERT_NE(panel->KillmarkerObject(), nullptr);
    ASSERT_NE(panel->BeginEffectObject(), nullptr);
    // The effect hangs below the model, which is why the later count of particle systems can start
    // from the model.
    EXPECT_EQ(panel->BeginEffectObject()->Parent(), panel->KillmarkerObject());
    EXPECT_NE(panel->BeginEffectObject()->GetComponent<EffectGravityCompensator>(), nullptr);
    // Marker 1 has no sound of its own, so the default is played, and one entry shows that opening
    // the tab starts the preview once.
    EXPECT_EQ(panel->PlayedSounds(), (std::vector<std::string>{std::string(Collection_Killmarker::DefaultSound)}));
    // The render texture is the camera's target and both pictures' texture.
    ASSERT_NE(panel->RenderTexture(), nullptr);
    EXPECT_EQ(panel->PreviewRenderCamera->targetTexture, panel->RenderTexture());
    // Re-tapping the previewed one does not restart it.
    panel->SelectKillmarker(1);
    EXPECT_EQ(panel->PlayedSounds().size(), 1u);
    // Many switches and a re-showing: one model, at most one effect.
    for (int i = 0; i < 6; ++i) panel->RadioButtonGroupRef->Select(panel->Cells()[static_cast<std::size_t>(i % 2)].Get());
    ShowTab(*screen, CollectionScreen::Frame);
    // Leaving the tab must drop both the model and the texture; the null checks come before the
    // tab is shown again, which creates them anew.
    EXPECT_EQ(panel->KillmarkerObject(), nullptr);
    EXPECT_EQ(panel->RenderTexture(), nullptr);
    ShowTab(*screen, CollectionScreen::Killmarker);
    Frames(2);
    engine::GameObject* root = panel->PreviewPrefabPosition.Get();
    ASSERT_NE(root, nullptr);
    int models = 0;
    // Counts active children only, so a model that was switched off but is still attached does not
    // add to the number.
    for (engine::GameObject* child : root->Children()) models += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(models, 1);
    // The argument true includes inactive objects, so a leftover effect would be counted too. The
    // single one is marker 1's begin effect: showing the tab again went back to the equipped
    // marker, as marker 2 has none.
    EXPECT_EQ(panel->KillmarkerObject()->GetComponentsInChildren<engine::ParticleSystem>(true).size(), 1u);
    // The second kill marker's own sound; the preview replays every 6 s.
    panel->RadioButtonGroupRef->Select(panel->Cells()[1].Get());
    // Taken after the selection, so marker 2's first sound is already counted and only replays add
    // to it.
    const std::size_t before = panel->PlayedSounds().size();
    EXPECT_EQ(panel->PlayedSounds().back(), "Audios/Game/sfx_km_b.ogg");
    // At 60 frames a second this is 365 frames, a little over 6 s and far below 12 s, so exactly
    // one replay falls into it.
    Frames(60 * 6 + 5);
    EXPECT_EQ(panel->PlayedSounds().size(), before + 1);
    // A tap on the preview replays at once.
    panel->OnKillmarkerClicked();
    // One of the two is the timed replay, the other the tap, which does not wait for the next
    // round.
    EXPECT_EQ(panel->PlayedSounds().size(), before + 2);
}

TEST_F(KillmarkerTest, EquipAnOwnedOne) {
    CollectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ShowTab(*screen, CollectionScreen::Killmarker);
    auto* panel = PanelOf<Collection_Killmarker>(*screen, CollectionScreen::Killmarker);
    // Cell 1 is marker 2, owned but not equipped, the combination in which the equip button is
    // offered.
    panel->RadioButtonGroupRef->Select(panel->Cells()[1].Get());
    EXPECT_TRUE(panel->KillmarkerEquipButton->GetGameObject().ActiveSelf());
    server.ReplyTo(MsgType::CtoG_SelectKillMarkerReq, C2G::SelectKillMarkerRes{});
    panel->KillmarkerEquipButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return session->Item->SelectedKillmarkerIndex == 2; }));
    EXPECT_EQ(Received<C2G::SelectKillMarkerReq>().back().killMarkerMasterID, 2);
    EXPECT_FALSE(panel->Cells()[0]->Equiped());
    EXPECT_TRUE(panel->Cells()[1]->Equiped());
    // The shine answers the accepted equip; merely selecting the marker must not have played it,
    // or the count would be higher.
    EXPECT_EQ(panel->PreviewShiny->PlayCount(), 1);
}

}  // namespace
}  // namespace collectiontest
