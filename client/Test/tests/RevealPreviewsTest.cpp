// The reveal previews played through their registered scenes on the stepped clock: what each
// object shows at the choreography's key times, a second activation starting over, the
// variants without a model and without a sign sequence.
#include <gtest/gtest.h>

#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/Test/BOXOPEN_TEST.h"
#include "client/Test/ITEMGAIN_TEST.h"
#include "client/Test/RevealPreviews.h"
#include "platform/engine/Animator.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIEffects.h"
#include "platform/tween/EngineTweens.h"

namespace {

// These helpers dereference the component they look up, so they may be used only on objects known
// to carry it.
float AnchoredX(const engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->AnchoredPosition().x; }
float AnchoredY(const engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->AnchoredPosition().y; }
// 1 is the full white flash, 0 the plain picture.
float Flash(const engine::Component& c) { return c.GetGameObject().GetComponent<engine::UIEffect>()->ColorFactor(); }
bool Shining(const engine::Component& c) { return c.GetGameObject().GetComponent<UIShiny>()->IsPlaying(); }

class RevealPreviews : public clienttest::CoreFixture {
protected:
    // The fixture is constructed anew for each test, so the tween driver goes into each new
    // engine, while the static makes the scene registration happen once per process.
    RevealPreviews() {
        tween::InstallDriver(eng);
        static const bool registered = (RegisterRevealPreviewScenes(), true);
        (void)registered;
    }
    // The tween manager is global and outlives the fixture. Tweens still running would otherwise
    // carry over into the next test with targets that are gone.
    ~RevealPreviews() override { tween::Manager::Global().KillAll(); }
    // Runs the clock on to `t` seconds after the preview's activation.
    void At(double t) {
        // Turns the absolute time into a frame count at 60 a second, rounded to the nearest, and
        // runs only the difference. At(0.15) stops at frame 9, and At(0.32) after it gives 19 and
        // runs 10 more. Times within one activation must therefore rise.
        const int target = static_cast<int>(t * 60 + 0.5);
        Frames(target - frame_);
        frame_ = target;
    }
    template <typename T>
    T& Load(const char* scene) {
        eng.Scenes().LoadScene(scene);
        eng.Step(0);  // the scene is built and its preview starts in this step
        // The flag includes inactive objects, so a preview that has already hidden itself would
        // still be found.
        T* preview = eng.FindObjectOfType<T>(true);
        EXPECT_NE(preview, nullptr);
        frame_ = 0;
        return *preview;
    }
    // Switching off and on again triggers OnEnable anew, and the frame count restarts because the
    // times in the tests are measured from activation.
    void Restart(engine::Component& preview) {
        preview.GetGameObject().SetActive(false);
        preview.GetGameObject().SetActive(true);
        frame_ = 0;
    }
    int frame_ = 0;
};

TEST_F(RevealPreviews, TheBoxDropsWaitsOpensAndHidesThePreview) {
    auto& box = Load<BOXOPEN_TEST>("Scenes/Test/_Test_BoxOpen");
    // The second pass starts from what the first one left behind: flash up, effect shown, box
    // landed. It passes only if the preview resets all of that itself.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first activation" : "second activation");
        // Before the drop only the speed background shows; the flash and the scale are checked on
        // the hidden box because they must be right before it appears.
        At(0.15);
        EXPECT_TRUE(box.SpeedBackground->ActiveSelf());
        for (engine::GameObject* hidden : {box.FireBackground.Get(), box.Smoke.Get(), box.Box.Get(), box.OpenEffect.Get()})
            EXPECT_FALSE(hidden->ActiveSelf()) << hidden->Name();
        EXPECT_FALSE(box.BoxAnimator->Enabled());
        EXPECT_FLOAT_EQ(Flash(*box.BoxAnimator), 0);
        EXPECT_FLOAT_EQ(box.Box->GetTransform().LocalScale().y, 1);

        At(0.32);  // dropping from above the screen (half the 720 height + 550), easing in
        ASSERT_TRUE(box.Box->ActiveSelf());
        // The start height is 360 + 550 = 910, so at this early point of the eased fall less than
        // 60 units may have been covered.
        EXPECT_GT(AnchoredY(*box.Box), 850);
        At(0.6);
        EXPECT_NEAR(AnchoredY(*box.Box), 0, 0.01);
        EXPECT_FALSE(box.SpeedBackground->ActiveSelf());
        EXPECT_TRUE(box.FireBackground->ActiveSelf());
        EXPECT_TRUE(box.Smoke->ActiveSelf());
        EXPECT_TRUE(box.BoxAnimator->Enabled());

        // Discards what the reset and the landing wrote to the animator, so that the counts below
        // cover only the opening triggers.
        box.BoxAnimator->ClearWrites();
        At(5.5);
        EXPECT_TRUE(box.BoxAnimator->Writes().empty());
        At(5.6);  // 5 s after the fire
        ASSERT_EQ(box.BoxAnimator->Writes().size(), 1u);
        EXPECT_EQ(box.BoxAnimator->Writes()[0].op, "SetTrigger");
        EXPECT_EQ(box.BoxAnimator->Writes()[0].name, "Open1");
        At(6.1);
        ASSERT_EQ(box.BoxAnimator->Writes().size(), 2u);
        EXPECT_EQ(box.BoxAnimator->Writes()[1].name, "Open2");
        // The flash is already rising as the second trigger fires, while the open effect is still
        // to come.
        EXPECT_GT(Flash(*box.BoxAnimator), 0);
        EXPECT_FALSE(box.OpenEffect->ActiveSelf());
        At(6.35);
        EXPECT_TRUE(box.OpenEffect->ActiveSelf());
        At(6.6);
        // The flash climbs to 0.7 and not to full white, so the box stays visible through it.
        EXPECT_NEAR(Flash(*box.BoxAnimator), 0.7f, 0.01f);
        At(7.4);
        EXPECT_TRUE(box.GetGameObject().ActiveSelf());
        At(7.55);  // 1.2 s after the open effect the preview hides its own object
        EXPECT_FALSE(box.GetGameObject().ActiveSelf());
        // The preview has switched itself off, so activating it is enough to start the next pass,
        // with the frame count back at zero.
        box.GetGameObject().SetActive(true);
        frame_ = 0;
    }
}

TEST_F(RevealPreviews, TheNormalItemGainFlashesLandsTheIconSlidesTheTextsAndMovesAside) {
    auto& gain = Load<ITEMGAIN_TEST>("Scenes/Test/_Test_ItemGain");
    ASSERT_TRUE(gain.useWhiteout);
    ASSERT_FALSE(gain.isSpecial);
    for (bool model : {true, false}) {
        SCOPED_TRACE(model ? "with a model" : "without a model");
        gain.withModel = model;
        // Needed even in the first pass: the load has already started a run, and withModel has to
        // be set before the run being measured. The second pass also shows that the holder returns
        // from -256 to 0.
        Restart(gain);
        At(0.05);
        EXPECT_TRUE(gain.WhiteOut->GetGameObject().ActiveSelf());
        EXPECT_GT(gain.WhiteOut->GetColor().a, 0.8f);
        EXPECT_FALSE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
        // The scale, the flash and the texts' offsets are prepared while the objects are still
        // hidden, so none of them shows a wrong first frame.
        EXPECT_FLOAT_EQ(gain.ItemIconWithEffect->GetTransform().LocalScale().x, ITEMGAIN_TEST::IconStartScale);
        EXPECT_FLOAT_EQ(Flash(*gain.ItemIconWithEffect), 1);
        EXPECT_FLOAT_EQ(Flash(*gain.ItemIconWithEffectFrame), 1);
        for (engine::Text* text : {gain.NameText.Get(), gain.SubNameText.Get(), gain.AmountText.Get()}) {
            EXPECT_FALSE(text->GetGameObject().ActiveSelf());
            EXPECT_FLOAT_EQ(text->GetColor().a, 0);
            EXPECT_FLOAT_EQ(AnchoredX(text->GetGameObject()), ClaimingReveal::TextStartX);
        }
        EXPECT_FALSE(gain.Fire->ActiveSelf());
        EXPECT_FALSE(gain.Dim->ActiveSelf());

        At(0.15);  // the icon lands after the flash's first 0.1 s
        EXPECT_TRUE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
        EXPECT_FALSE(gain.Fire->ActiveSelf());
        // The fire follows the icon, and the texts follow the fire.
        At(0.25);
        EXPECT_TRUE(gain.Fire->ActiveSelf());
        EXPECT_FALSE(gain.NameText->GetGameObject().ActiveSelf());
        At(0.32);
        EXPECT_NEAR(gain.ItemIconWithEffect->GetTransform().LocalScale().x, 1, 0.01);
        At(0.42);
        // The name and the sub name come in together, the amount a little later.
        EXPECT_TRUE(gain.NameText->GetGameObject().ActiveSelf());
        EXPECT_TRUE(gain.SubNameText->GetGameObject().ActiveSelf());
        EXPECT_FALSE(gain.AmountText->GetGameObject().ActiveSelf());
        At(0.52);
        EXPECT_NEAR(gain.WhiteOut->GetColor().a, 0, 0.01);
        // The flash has to be back at 0 before the icons are swapped, as the shining icon has no
        // flash and a remainder would show as a jump in brightness.
        EXPECT_FLOAT_EQ(Flash(*gain.ItemIconWithEffect), 0);
        EXPECT_FLOAT_EQ(Flash(*gain.ItemIconWithEffectFrame), 0);
        EXPECT_TRUE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
        EXPECT_FALSE(gain.ItemIconWithShiny->GetGameObject().ActiveSelf());
        At(0.65);  // the shining icon has replaced the flashing one; the texts are in
        EXPECT_FALSE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
        EXPECT_TRUE(gain.ItemIconWithShiny->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Shining(*gain.ItemIconWithShiny));
        EXPECT_TRUE(Shining(*gain.ItemIconWithShinyFrame));
        for (engine::Text* text : {gain.NameText.Get(), gain.SubNameText.Get(), gain.AmountText.Get()}) {
            EXPECT_NEAR(AnchoredX(text->GetGameObject()), 0, 0.01);
            EXPECT_NEAR(text->GetColor().a, 1, 0.01);
        }
        At(0.72);
        // The item rests in the middle for a moment after the texts are in, so both variants still
        // agree here.
        EXPECT_FLOAT_EQ(AnchoredX(*gain.ItemHolder), 0);
        At(1.3);  // with a model the item moves a fifth of the 1280 width to the left
        // The width comes from the preview's canvas: 1280 x 0.2 = 256. Without a model the holder
        // must not move at all.
        EXPECT_NEAR(AnchoredX(*gain.ItemHolder), model ? -256 : 0, 0.01);
    }
}

TEST_F(RevealPreviews, TheSpecialItemGainWaitsForTheFirstSignThenTurnsTheIconAndGrowsTheFire) {
    auto& gain = Load<ITEMGAIN_TEST>("Scenes/Test/_Test_ItemGainSpecial");
    ASSERT_TRUE(gain.isSpecial);
    At(0.05);
    EXPECT_FALSE(gain.WhiteOut->GetGameObject().ActiveSelf());  // no flash in this scene
    ASSERT_TRUE(gain.Dim->ActiveSelf());
    // The dim starts as a full white sheet behind the first sign.
    EXPECT_FLOAT_EQ(gain.Dim->GetComponent<engine::Image>()->GetColor().a, 1);
    EXPECT_TRUE(gain.SpecialSign1->ActiveSelf());
    EXPECT_FALSE(gain.SpecialSign2->ActiveSelf());
    // The first sign's five pictures at 12 a second hide it after a third of a second.
    At(0.3);
    // Four steps at 12 a second end at 0.33 s, so 0.3 lies just before the change of signs and 0.4
    // just after it. Changing the sign's rate or its number of pictures moves these times and all
    // later ones.
    EXPECT_TRUE(gain.SpecialSign1->ActiveSelf());
    EXPECT_FALSE(gain.SpecialSign2->ActiveSelf());
    At(0.4);
    EXPECT_FALSE(gain.SpecialSign1->ActiveSelf());
    EXPECT_TRUE(gain.SpecialSign2->ActiveSelf());
    EXPECT_FALSE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
    At(0.5);
    EXPECT_LT(gain.Dim->GetComponent<engine::Image>()->GetColor().a, 0.01f);
    // Already transparent but not yet switched off; the object itself goes only when the icon
    // enters.
    EXPECT_TRUE(gain.Dim->ActiveSelf());
    At(0.9);  // 0.4 s after the second sign
    EXPECT_FALSE(gain.Dim->ActiveSelf());
    ASSERT_TRUE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
    const float turning = gain.ItemIconWithEffect->GetTransform().LocalEulerAngles().y;
    // Wide limits on purpose: the check wants a turn and a shrink under way, not an exact point on
    // their easing curves.
    EXPECT_GT(turning, 30);
    EXPECT_LT(gain.ItemIconWithEffect->GetTransform().LocalScale().x, ITEMGAIN_TEST::IconStartScale);
    EXPECT_FALSE(gain.Fire->ActiveSelf());
    At(1.3);
    ASSERT_TRUE(gain.Fire->ActiveSelf());
    // The fire grows in height from its small start and reaches full size by 1.5 s, whereas the
    // normal reveal just switches it on.
    EXPECT_LT(gain.Fire->GetTransform().LocalScale().y, 0.5f);
    EXPECT_FALSE(gain.NameText->GetGameObject().ActiveSelf());
    At(1.5);
    EXPECT_NEAR(gain.Fire->GetTransform().LocalScale().y, 1, 0.01);
    EXPECT_TRUE(gain.NameText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gain.AmountText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(gain.ItemIconWithShiny->GetGameObject().ActiveSelf());
    const float flash = Flash(*gain.ItemIconWithEffect);  // fading over a whole second
    // The normal reveal has its flash at 0 by 0.52 s. Here some of it must remain while the icon
    // is still turning.
    EXPECT_GT(flash, 0.1f);
    EXPECT_LT(flash, 0.4f);
    At(1.62);  // four half-turns of 0.2 s end where they began; the shining icon takes over
    // Four half-turns make 4 x 180 = 720 degrees, two full turns, so the angle is back at 0 and
    // the shining icon, which does not turn, can take its place unnoticed.
    EXPECT_NEAR(gain.ItemIconWithEffect->GetTransform().LocalEulerAngles().y, 0, 0.5);
    EXPECT_NEAR(gain.ItemIconWithEffect->GetTransform().LocalScale().x, 1, 0.01);
    EXPECT_FALSE(gain.ItemIconWithEffect->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gain.ItemIconWithShiny->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shining(*gain.ItemIconWithShiny));
    EXPECT_TRUE(Shining(*gain.ItemIconWithShinyFrame));
    At(2);
    // withModel is still true in this scene, so the holder staying at 0 shows that the special
    // reveal ignores it.
    EXPECT_NEAR(AnchoredX(*gain.ItemHolder), 0, 0.01);  // the special reveal never slides aside
}

TEST_F(RevealPreviews, AFirstSignWithoutASequenceDoesNotHoldTheSpecialRevealForever) {
    auto& gain = Load<ITEMGAIN_TEST>("Scenes/Test/_Test_ItemGainSpecial");
    // This object has no sprite sequence, so nothing reports completion and nothing hides it.
    // Waiting only for the sign to vanish would hang the routine here.
    engine::GameObject& bare = gain.GetGameObject().CreateChild("BareSign");
    gain.SpecialSign1 = engine::Ref<engine::GameObject>(&bare);
    // The load already started a run with the ordinary sign; the restart makes the reveal begin
    // again with the bare one.
    Restart(gain);
    // Well past the 1.62 s the full special reveal needs, so a late finish passes and only a stuck
    // one fails.
    At(3);
    EXPECT_TRUE(gain.ItemIconWithShiny->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gain.NameText->GetGameObject().ActiveSelf());
}

}  // namespace
