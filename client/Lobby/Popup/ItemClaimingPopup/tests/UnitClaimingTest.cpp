// The unit reveal: the silhouette phase with its doors and blink, the lit phase with the model
// moved over, the signature and the kind's colour, no skip, the duplicate's notice, the music.
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit.h"
#include "client/Lobby/Popup/ItemClaimingPopup/tests/ClaimingFixture.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "platform/engine/RectTransform.h"

namespace lobbytest {
namespace {

using UnitClaimingTest = ClaimingTest;

// Plays the unit reveal frame by frame and checks the popup's objects in each phase, for a pilot,
// a robot duplicate and an unknown id. The tests open the popup, give it a unit id through SetData
// and then let time pass, since the phases advance with time and not with presses. The model is
// one object handed from the first model view to the second, so its parent tells which phase owns
// it. The music test works on the mixer and setting shared by the whole program, and therefore
// sets both itself.
float AnchoredX(const engine::Ref<engine::GameObject>& go) { return go->GetComponent<engine::RectTransform>()->AnchoredPosition().x; }

TEST_F(UnitClaimingTest, APilotRevealRunsItsPhasesAndCannotBeSkipped) {
    auto* popup = Open<ItemClaimingPopup_Unit>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(101);
    EXPECT_TRUE(popup->IsPilot());
    ASSERT_NE(popup->ModelObject(), nullptr);
    EXPECT_EQ(popup->ModelObject()->Parent(), &popup->Phase_2_ModelRenderer->ModelTransform()->GetGameObject());
    EXPECT_TRUE(popup->Phase_2->ActiveSelf());
    EXPECT_FALSE(popup->Phase_3->ActiveSelf());
    EXPECT_EQ(popup->Phase_2_ModelRenderer->Color(), (engine::Color{0, 0, 0, 1}));  // the silhouette
    // The doors mirror each other: the left one starts at 640 minus the inset and ends at -50, the
    // right one starts at the negative of that and ends at 50.
    EXPECT_FLOAT_EQ(AnchoredX(popup->LeftDoor), 1280 / 2 - ItemClaimingPopup_Unit::DoorInset);
    EXPECT_FLOAT_EQ(AnchoredX(popup->RightDoor), -(1280 / 2 - ItemClaimingPopup_Unit::DoorInset));
    for (const auto& door : popup->RobotDoors) EXPECT_FALSE(door->ActiveSelf());
    EXPECT_EQ(popup->Moon->GetComponent<engine::Image>()->GetSprite(), popup->MoonPilot);

    // The blink flickers during the silhouette phase; presses do nothing through the whole reveal.
    int blinks = 0;
    bool was = false;
    for (int i = 0; i < 160; ++i) {  // 2.67 s
        eng.Step(1.0 / 60);
        // Counts the changes from hidden to shown, so a blink that stays up for several frames
        // counts once.
        if (popup->BlackBlink->ActiveSelf() && !was) ++blinks;
        was = popup->BlackBlink->ActiveSelf();
        // Presses fall on frames 0, 20 and so on up to 140, eight in all, and the loop's next step
        // takes each one in. None of them may shorten the phase, or the checks after the loop
        // would meet the wrong state.
        if (i % 20 == 0) {
            eng.GetInput().Tap({640, 360});
        }
    }
    EXPECT_GT(blinks, 10);
    EXPECT_FLOAT_EQ(AnchoredX(popup->LeftDoor), -50);
    EXPECT_FLOAT_EQ(AnchoredX(popup->RightDoor), 50);
    // Brings the total to about 2.92 s.
    Seconds(0.25);  // past the flash: the lit phase
    EXPECT_FALSE(popup->Phase_2->ActiveSelf());
    EXPECT_TRUE(popup->Phase_3->ActiveSelf());
    EXPECT_TRUE(popup->WhiteOut->ActiveSelf());
    ASSERT_NE(popup->ModelObject(), nullptr);
    // The model must be moved to the second view before the first view's root is released, or it
    // would go with that root.
    EXPECT_EQ(popup->ModelObject()->Parent(), &popup->Phase_3_ModelRenderer->ModelTransform()->GetGameObject());
    EXPECT_EQ(popup->Phase_2_ModelRenderer->ModelTransform(), nullptr);  // its root went, the model stayed
    EXPECT_FLOAT_EQ(popup->ModelObject()->GetTransform().LocalPosition().y, -0.35f);
    EXPECT_TRUE(popup->ModelObject()->GetComponentInChildren<OutgameUnitModel>(true)->IsPlayingSignature());
    EXPECT_EQ(popup->EnglishName->GetText(), "Medusa");
    EXPECT_EQ(popup->EnglishName->GetColor(), popup->pilotNameColor);
    EXPECT_EQ(popup->NameText->GetText(), "Medusa the Bold");
    EXPECT_LT(popup->EnglishName->GetGameObject().GetTransform().LocalScale().x, 1.0f);  // shrinking over 5 s
    EXPECT_FALSE(popup->IsAnimationEnded);
    Tap();
    EXPECT_TRUE(IsOpen(popup));
    // Being ended and being skippable are separate states: after this second the reveal has ended
    // and a tap closes it, while IsSkippable stays false throughout.
    Seconds(1.0);
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_FALSE(popup->IsSkippable);
    Tap();
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(popup->Phase_3_ModelRenderer->ModelTransform(), nullptr);  // released with its model
}

TEST_F(UnitClaimingTest, ARobotDuplicateShowsItsNoticeInPlaceOfTheName) {
    auto* popup = Open<ItemClaimingPopup_Unit>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(203);
    // The exchange is set after the unit and before any time passes, so the lit phase already
    // finds it and shows the message with an empty name.
    popup->SetExchanged(1, 203, 500);
    EXPECT_FALSE(popup->IsPilot());
    for (const auto& door : popup->RobotDoors) EXPECT_TRUE(door->ActiveSelf());
    EXPECT_EQ(popup->Moon->GetComponent<engine::Image>()->GetSprite(), popup->MoonRobot);
    EXPECT_FLOAT_EQ(popup->ModelObject()->GetTransform().LocalScale().x, 1.1f);
    Seconds(2.9);
    EXPECT_TRUE(popup->Phase_3->ActiveSelf());
    EXPECT_EQ(popup->EnglishName->GetColor(), popup->robotNameColor);
    EXPECT_EQ(popup->NameText->GetText(), "");
    EXPECT_TRUE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());
    popup->Close();
}

TEST_F(UnitClaimingTest, TheBlinkSpeedsUpAndAnUnknownUnitClosesAtOnce) {
    // The interval shrinks from 5/24 to 3/24 to 1/24 as the first argument goes from 0 to 0.8 to
    // 1.6, so equal steps in time take off equal amounts.
    EXPECT_FLOAT_EQ(ItemClaimingPopup_Unit::BlinkInterval(0, 24), 5.0f / 24);
    EXPECT_FLOAT_EQ(ItemClaimingPopup_Unit::BlinkInterval(0.8f, 24), 3.0f / 24);
    EXPECT_FLOAT_EQ(ItemClaimingPopup_Unit::BlinkInterval(1.6f, 24), 1.0f / 24);
    auto* popup = Open<ItemClaimingPopup_Unit>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(777);
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(UnitClaimingTest, TheMusicIsLowWhileOpenOnlyWithTheSettingOn) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->MusicMixer);
    for (const bool on : {true, false}) {
        GameSettings::BGMEnabled().Set(on);
        // The level is set again in each round because closing with the setting on leaves the
        // default volume behind. With the setting off, this value must survive both opening and
        // closing.
        sound->MusicMixer->SetFloat("BGMVolume", -20.0f);
        auto* popup = Open<ItemClaimingPopup_Unit>();
        ASSERT_NE(popup, nullptr);
        popup->SetData(101);
        float level = 0;
        sound->MusicMixer->GetFloat("BGMVolume", level);
        EXPECT_FLOAT_EQ(level, on ? ItemClaimingPopup_Unit::LoweredMusic : -20.0f);
        popup->Close();
        sound->MusicMixer->GetFloat("BGMVolume", level);
        // Closing writes the default volume; it does not bring back the level found on opening.
        EXPECT_FLOAT_EQ(level, on ? Constants::BGM_DefaultVolume : -20.0f);
    }
    // The setting outlives this test, so it is turned on again for whatever runs next.
    GameSettings::BGMEnabled().Set(true);
}

}  // namespace
}  // namespace lobbytest
