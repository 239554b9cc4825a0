// The cosmetic reveal: what each kind shows, the reveal without a model ending at the shine, a
// skin's and a kill marker's model step and their skips, the missing row; the new-skin popup.
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections.h"
#include "client/Lobby/Popup/ItemClaimingPopup/NewSkinPopup.h"
#include "client/Lobby/Popup/ItemClaimingPopup/tests/ClaimingFixture.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/PilotStructure.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"
#include "tables/GrowthTables.h"

namespace lobbytest {
namespace {

// Adds one row for each cosmetic kind the base fixture lacks: a frame, a badge and a profile icon.
// Skins and kill markers come from the base. The frame has a grade while the badge and icon set
// none.
class CollectionsClaimingTest : public ClaimingTest {
protected:
    CollectionsClaimingTest() {
        FrameTableRow frame;
        frame.Id = 1;
        frame.Grade = 2;
        frame.Name = "Frame_1";
        usertest::Load<FrameTable>({frame});
        BadgeTableRow badge;
        badge.Id = 3;
        badge.Name = "Badge_3";
        usertest::Load<BadgeTable>({badge});
        ProfileIconTableRow icon;
        icon.ProfileIconID = 4;
        icon.Name = "Icon_4";
        usertest::Load<ProfileIconTable>({icon});
        // The selected pilot must have a row in the pilot table; 101 is the base fixture's first
        // pilot.
        session->Pilot->SelectedID = 101;
    }
    // The icon holder's horizontal offset: 0 while it is centred, ModelSlideX once it has moved
    // aside for a model.
    float HolderX(ItemClaimingPopup_Collections& p) { return p.ItemHolder->GetComponent<engine::RectTransform>()->AnchoredPosition().x; }
};

// Runs each kind through a freshly opened popup and checks only what SetData sets up at once, so
// no time is stepped.
TEST_F(CollectionsClaimingTest, EachKindShowsItsFrameAndLines) {
    struct Case {
        RewardType type;
        int id;
        bool frame;
        std::string typeName, subName;
    };
    // Only the skin has a second line, the localised name of the pilot it belongs to: skin 1012
    // belongs to unit 101, whose name reads "Medusa the Bold".
    const Case cases[] = {
        {RewardType::Frame, 1, true, "Frame", ""},
        {RewardType::Badge, 3, false, "Badge", ""},
        {RewardType::ProfileIcon, 4, false, "Profile icon", ""},
        {RewardType::Skin, 1012, true, "Skin", "Medusa the Bold"},
        {RewardType::KillMarker, 5, true, "Kill marker", ""},
    };
    for (const Case& c : cases) {
        auto* popup = Open<ItemClaimingPopup_Collections>();
        ASSERT_NE(popup, nullptr);
        popup->SetData(c.type, c.id, false);
        ASSERT_TRUE(IsOpen(popup)) << static_cast<int>(c.type);
        EXPECT_EQ(popup->ItemIconFrame->GetGameObject().ActiveSelf(), c.frame) << static_cast<int>(c.type);
        EXPECT_EQ(popup->TypeNameText->GetText(), c.typeName);
        EXPECT_EQ(popup->SubNameText->GetText(), c.subName);
        EXPECT_EQ(popup->WithModel(), c.type == RewardType::Skin || c.type == RewardType::KillMarker);
        popup->Close();
    }
    EXPECT_EQ(ItemClaimingPopup_Collections::GetCollectionItemTypeName(RewardType::Currency), "Unknown Name");
    // A kind without a picture, or an id without its row, closes the popup in its set-up.
    for (auto [type, id] : {std::pair{RewardType::Currency, 1}, std::pair{RewardType::Frame, 99}}) {
        // Currency 1 fails by its kind and frame 99 by its missing row, since only frame 1 is
        // loaded. SetData itself closes the popup, so no step is needed before the check.
        auto* popup = Open<ItemClaimingPopup_Collections>();
        popup->SetData(type, id, true);
        EXPECT_FALSE(IsOpen(popup));
    }
}

// Follows a reveal with no model step along its timeline: white-out and no skipping at the start,
// skippable by 0.2 s with the name still hidden, finished by 0.7 s.
TEST_F(CollectionsClaimingTest, AFrameRevealEndsAtTheShineWithoutSliding) {
    auto* popup = Open<ItemClaimingPopup_Collections>();
    popup->SetData(RewardType::Frame, 1, true);
    EXPECT_TRUE(popup->WhiteOut->ActiveSelf());
    EXPECT_FALSE(popup->IsSkippable);
    Seconds(0.2);
    EXPECT_TRUE(popup->IsSkippable);
    EXPECT_FALSE(popup->NameText->GetGameObject().ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_FLOAT_EQ(popup->ItemIconWhite->Alpha(), 0);  // the white cover faded off the icon
    EXPECT_TRUE(popup->TwinkleParticle->ActiveSelf());
    // The shine may still be running or may have moved on by this moment, so either sign that it
    // was started is accepted.
    EXPECT_TRUE(popup->ItemIcon->GetGameObject().GetComponent<UIShiny>()->IsPlaying() ||
                popup->ItemIcon->GetGameObject().GetComponent<UIShiny>()->EffectFactor() > 0);
    EXPECT_FLOAT_EQ(HolderX(*popup), 0);
    // The reveal has ended, so this tap closes the popup instead of skipping.
    Tap();
    EXPECT_FALSE(IsOpen(popup));
}

// Covers the skin reveal twice, once played through and once skipped. Both must end with the
// holder moved aside and the model shown; they differ in whether the signature plays.
TEST_F(CollectionsClaimingTest, ASkinSlidesAsideForItsModel) {
    auto* popup = Open<ItemClaimingPopup_Collections>();
    popup->SetData(RewardType::Skin, 1012, false);
    engine::GameObject* model = popup->SkinModelObject();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(InstancePool::IsPoolInstance(model));  // fetched without pooling
    EXPECT_FLOAT_EQ(model->GetTransform().LocalEulerAngles().y, 10);
    // The model exists as soon as SetData returns, but its view stays hidden until the slide.
    EXPECT_FALSE(popup->ModelRenderer_Skin->GetGameObject().ActiveSelf());
    Seconds(1.8);  // the icon held 1 s after its lines, slid 0.3 s; the model 0.2 s into the slide
    EXPECT_FLOAT_EQ(HolderX(*popup), ItemClaimingPopup_Collections::ModelSlideX);
    EXPECT_TRUE(popup->ModelRenderer_Skin->GetGameObject().ActiveSelf());
    EXPECT_TRUE(model->GetComponentInChildren<OutgameUnitModel>(true)->IsPlayingSignature());
    EXPECT_FALSE(popup->IsAnimationEnded);
    // 2.4 s in total. The reveal ends some time after the signature has started, which is why the
    // flag was still false at 1.8 s.
    Seconds(0.6);
    EXPECT_TRUE(popup->IsAnimationEnded);
    popup->Close();
    EXPECT_EQ(popup->SkinModelObject(), nullptr);

    // Skipped, the model shows without its signature.
    popup = Open<ItemClaimingPopup_Collections>();
    popup->SetData(RewardType::Skin, 1012, false);
    Seconds(0.1);
    // Comes while the reveal is running, so it jumps to the end state and leaves the popup open;
    // the model is still there to inspect below.
    Tap();
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_TRUE(popup->ModelRenderer_Skin->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(HolderX(*popup), ItemClaimingPopup_Collections::ModelSlideX);
    EXPECT_FALSE(popup->SkinModelObject()->GetComponentInChildren<OutgameUnitModel>(true)->IsPlayingSignature());
    EXPECT_FLOAT_EQ(popup->NameText->Alpha(), 1);
    popup->Close();
}

// Unlike the skin's model, the marker is borrowed from the pool. It is fetched inactive at half
// scale, shown together with a full flash, and returned when the popup closes.
TEST_F(CollectionsClaimingTest, AKillMarkerIsPooledCarriesThePilotPictureAndFlashes) {
    auto* popup = Open<ItemClaimingPopup_Collections>();
    popup->SetData(RewardType::KillMarker, 5, false);
    engine::GameObject* marker = popup->KillMarkerModelObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(marker));
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 0.5f);
    EXPECT_EQ(popup->KillMarkerSoundPath(), "Game/sfx_dropItem_drop");  // no sound of its own
    auto* mesh = marker->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    EXPECT_EQ(mesh->Materials()[0]->ShaderName(), "Shader Graphs/Unlit");
    auto* flash = popup->ModelRenderer_KillMarer->GetGameObject().GetComponent<engine::UIEffect>();
    // Checked at 1.65 s, when the marker has just appeared and the flash is at full strength. By
    // 2.15 s the flash is fading, and by 2.55 s the reveal is over.
    Seconds(1.65);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_FLOAT_EQ(flash->ColorFactor(), 1);
    Seconds(0.5);
    EXPECT_LT(flash->ColorFactor(), 1);
    Seconds(0.4);
    EXPECT_TRUE(popup->IsAnimationEnded);
    Tap();
    EXPECT_FALSE(IsOpen(popup));
    // The marker pointer is still usable after the close because a pooled object is deactivated
    // and kept, not destroyed.
    EXPECT_FALSE(marker->ActiveInHierarchy()) << "back in its pool";

    // Skipped: the model without the flash; a marker with its own sound keeps it.
    popup = Open<ItemClaimingPopup_Collections>();
    popup->SetData(RewardType::KillMarker, 6, false);
    EXPECT_EQ(popup->KillMarkerSoundPath(), "Game/sfx_marker");
    Seconds(0.1);
    Tap();
    EXPECT_TRUE(popup->KillMarkerModelObject()->ActiveSelf());
    // The flash belongs to the played reveal only; after a skip its factor must be 0, or the
    // marker would stay covered by the flash colour.
    EXPECT_FLOAT_EQ(popup->ModelRenderer_KillMarer->GetGameObject().GetComponent<engine::UIEffect>()->ColorFactor(), 0);
    popup->Close();
}

// Checks that a tap counts only once the reveal has finished, and that the closing tap runs the
// callback and gives the model back.
TEST_F(CollectionsClaimingTest, TheNewSkinPopupBrightensPlaysAndClosesOnATapAfterward) {
    auto* popup = Open<NewSkinPopup>();
    ASSERT_NE(popup, nullptr);
    int called = 0;
    popup->SetUnitImage(101, 1012, [&] { ++called; });
    ASSERT_NE(popup->RenderUnit(), nullptr);
    EXPECT_TRUE(popup->DummyGroup->ActiveSelf());
    Tap();  // not finished: nothing
    EXPECT_TRUE(IsOpen(popup));
    // Long enough for the whole chain: a 1 s wait, the placeholder animation, the 0.1 s fade, the
    // signature up to nine tenths of its length and a last 1 s wait.
    Seconds(6);
    EXPECT_TRUE(popup->AnimationFinish());
    // Taken before the tap, because closing clears the popup's own reference and RenderUnit would
    // then give null.
    engine::GameObject* model = popup->RenderUnit();
    Tap();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_FALSE(model->ActiveInHierarchy());  // back in its pool
}

}  // namespace
}  // namespace lobbytest
