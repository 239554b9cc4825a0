/*
 * Plays the item reveal on the scene's own objects whenever the component is enabled. Play first
 * calls Reset, then shows an optional white flash and runs either the special or the normal
 * reveal; both end by swapping the flashing icon for the shiny one. The reveals animate from the
 * state that Reset leaves, so whatever a reveal changes has to be restored there or just before
 * its tween starts. Missing references are skipped while the waits still run, so the timing stays
 * the same in a partly filled scene.
 */
#include "client/Test/ITEMGAIN_TEST.h"

#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/Test/PreviewCanvas.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/UI/UIColorPalette.h"
#include "platform/base/Log.h"
#include "platform/engine/UIEffects.h"
#include "platform/tween/EngineTweens.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// Switches the whole object that carries the graphic, not just the graphic component.
void Show(engine::Graphic* g, bool on) {
    if (g != nullptr) g->GetGameObject().SetActive(on);
}

// Does nothing if the object has no helper, in which case the flash colour stays at the strength
// Reset gave it.
void FadeFlash(engine::Graphic* g, float goal, float seconds) {
    if (g == nullptr) return;
    if (auto* helper = g->GetGameObject().GetComponent<UIEffect_AddModeHelper>()) helper->Play(goal, seconds);
}

void PlayShine(engine::Graphic* g) {
    if (g == nullptr) return;
    if (auto* shine = g->GetGameObject().GetComponent<UIShiny>()) shine->Play();
}

// The result tells whether a sequence was really started. SpecialReveal needs it to decide if
// there is anything to wait for.
bool PlaySequence(engine::GameObject* go) {
    auto* sequence = go != nullptr ? go->GetComponent<SpriteSequencePlay>() : nullptr;
    if (sequence == nullptr) return false;
    sequence->PlaySequence();
    return true;
}

}  // namespace

void ITEMGAIN_TEST::OnEnable() { StartRoutine(Play(), "play"); }

void ITEMGAIN_TEST::Reset() {
    for (engine::GameObject* go : {Fire.Get(), SpecialSign1.Get(), SpecialSign2.Get(), Dim.Get()}) Show(go, false);
    Show(WhiteOut.Get(), false);
    if (engine::GameObject* holder = ItemHolder.Get()) {
        // Tweens are stopped before the values are written, here and below. An enable in the
        // middle of a reveal would otherwise leave an old tween moving the object away from its
        // start.
        tween::DOKill(holder->GetTransform());
        holder->GetTransform().SetLocalPosition({0, 0, 0});
    }
    if (engine::Image* icon = ItemIconWithEffect.Get()) {
        tween::DOKill(icon->GetTransform());
        icon->GetGameObject().SetActive(false);
        icon->GetTransform().SetLocalScale({IconStartScale, IconStartScale, IconStartScale});
        icon->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
    for (engine::Image* image : {ItemIconWithEffect.Get(), ItemIconWithEffectFrame.Get()})
        if (image != nullptr) {
            // The helper is stopped first, since a flash still fading would change the factor
            // again. A factor of 1 is the full flash, from which FadeFlash later goes down to 0.
            if (auto* helper = image->GetGameObject().GetComponent<UIEffect_AddModeHelper>()) helper->Stop();
            if (auto* effect = image->GetGameObject().GetComponent<engine::UIEffect>()) effect->SetColorFactor(1);
        }
    Show(ItemIconWithShiny.Get(), false);
    for (engine::Text* text : {NameText.Get(), SubNameText.Get(), AmountText.Get()}) {
        if (text == nullptr) continue;
        // Tweens may be bound to the text or to its transform, so both are cleared before the text
        // is reset.
        tween::DOKill(*text);
        tween::DOKill(text->GetTransform());
        ClaimingReveal::ResetText(text);
    }
}

engine::Routine ITEMGAIN_TEST::Play() {
    Reset();
    if (useWhiteout)
        if (engine::Image* white = WhiteOut.Get()) {
            // The colour is set back to white because an earlier run has faded it out. The fade
            // takes 0.5 seconds but the wait is only 0.1, so the reveal begins while the white is
            // still clearing.
            tween::DOKill(*white);
            white->GetGameObject().SetActive(true);
            white->SetColor(engine::Color::White());
            tween::DOFade(*white, 0, 0.5f);
            co_await engine::WaitForSeconds(0.1);
        }
    if (isSpecial)
        co_await SpecialReveal();
    else
        co_await NormalReveal();
}

// Both icons are switched in one call without a wait between, so the item does not vanish for a
// frame.
void ITEMGAIN_TEST::ShowShinyIcon() {
    Show(ItemIconWithEffect.Get(), false);
    Show(ItemIconWithShiny.Get(), true);
    PlayShine(ItemIconWithShiny.Get());
    PlayShine(ItemIconWithShinyFrame.Get());
}

engine::Routine ITEMGAIN_TEST::NormalReveal() {
    // Counted from here, the flash starts fading at 0.1 seconds and is gone at 0.35. The texts
    // start at 0.25, 0.3 and 0.35, and the icon is swapped at 0.45, after the flash has ended.
    // Shortening the waits could cut the flash off.
    if (engine::Image* icon = ItemIconWithEffect.Get()) {
        icon->GetGameObject().SetActive(true);
        tween::DOScale(icon->GetTransform(), 1.0f, 0.2f);
    }
    co_await engine::WaitForSeconds(0.1);

    Show(Fire.Get(), true);
    FadeFlash(ItemIconWithEffect.Get(), 0, 0.25f);
    FadeFlash(ItemIconWithEffectFrame.Get(), 0, 0.25f);
    co_await engine::WaitForSeconds(0.15);

    ClaimingReveal::SlideIn(NameText.Get(), 0.2f, 0.15f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(SubNameText.Get(), 0.2f, 0.15f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(AmountText.Get(), 0.1f, 0.15f);
    co_await engine::WaitForSeconds(0.1);

    ShowShinyIcon();
    // Only an item with a model needs room beside it. The holder then moves left by a share of the
    // canvas width, so the distance follows the screen size; a width of 1000 and a share of 0.2
    // would give -200.
    if (!withModel) co_return;
    co_await engine::WaitForSeconds(0.2);

    if (engine::GameObject* holder = ItemHolder.Get())
        if (auto* rt = holder->GetComponent<engine::RectTransform>())
            tween::DOAnchorPosX(*rt, -(previews::CanvasSize(GetGameObject()).x * ModelSlideShare), 0.3f);
}

engine::Routine ITEMGAIN_TEST::SpecialReveal() {
    if (engine::GameObject* dim = Dim.Get()) {
        dim->SetActive(true);
        if (auto* image = dim->GetComponent<engine::Image>()) {
            tween::DOKill(*image);
            // The previous run has faded this image to 0, so without the reset the dim would be
            // active but invisible.
            image->SetColor(engine::Color::White());
        }
    }
    if (engine::GameObject* sign = SpecialSign1.Get()) {
        sign->SetActive(true);
        // The sign hides itself when its sequence has run; one without a sequence never would.
        if (PlaySequence(sign)) {
            // The wait captures only a pointer to this frame's own handle: g++ 12 destroys a
            // lambda of a co_await expression twice, which a capture with a destructor does not
            // survive (a handle released twice frees its object's block while it still lives).
            const engine::Ref<engine::GameObject> watchedSign(sign);
            const engine::Ref<engine::GameObject>* watched = &watchedSign;
            // Also ends when the sign has been destroyed or a parent was switched off, since the
            // routine would otherwise wait for a sign that can no longer finish.
            co_await engine::WaitUntil([watched] { return watched->Get() == nullptr || !(*watched)->ActiveInHierarchy(); });
        } else {
            rk::Log::Warning("[ITEMGAIN_TEST] SpecialSign1 has no sprite sequence; not waiting for it");
        }
    }

    // The fade takes 0.1 seconds and the object is hidden after the 0.4 second wait below, so it
    // is invisible by then and does not pop out.
    if (engine::GameObject* dim = Dim.Get())
        if (auto* image = dim->GetComponent<engine::Image>()) tween::DOFade(*image, 0, 0.1f);
    if (engine::GameObject* sign = SpecialSign2.Get()) {
        sign->SetActive(true);
        // The result is not used here: the second sign is given a fixed 0.4 seconds and the reveal
        // goes on whether or not its sequence has finished.
        PlaySequence(sign);
    }
    co_await engine::WaitForSeconds(0.4);

    Show(Dim.Get(), false);
    if (engine::Image* icon = ItemIconWithEffect.Get()) {
        icon->GetGameObject().SetActive(true);
        tween::DOScale(icon->GetTransform(), 1.0f, 0.8f);
        // Four passes of 0.2 seconds last 0.8 seconds, as long as the scaling. The count must stay
        // even: each second pass turns back, so the icon ends at angle 0 and not turned by 180
        // degrees. The waits up to the swap also add up to 0.5 + 0.1 + 0.05 + 0.05 + 0.1 = 0.8.
        tween::DOLocalRotate(icon->GetTransform(), {0, 180, 0}, 0.2f).SetLoops(4, tween::LoopType::Yoyo).SetEase(tween::Ease::Linear);
    }
    FadeFlash(ItemIconWithEffect.Get(), 0, 1.0f);
    FadeFlash(ItemIconWithEffectFrame.Get(), 0, 1.0f);
    co_await engine::WaitForSeconds(0.5);

    if (engine::GameObject* fire = Fire.Get()) {
        fire->SetActive(true);
        engine::Transform& t = fire->GetTransform();
        tween::DOKill(t);
        // Only the height starts at 0, so the fire rises instead of growing in all directions.
        t.SetLocalScale({t.LocalScale().x, 0, t.LocalScale().z});
        // A tween on one axis is built from a getter and a setter. The setter reads x and z anew
        // on each step, so it leaves the other two axes as they are.
        tween::Property<float>(
            t, [](engine::Transform& x) { return x.LocalScale().y; },
            [](engine::Transform& x, float y) { x.SetLocalScale({x.LocalScale().x, y, x.LocalScale().z}); }, 1.0f, 0.2f);
    }
    co_await engine::WaitForSeconds(0.1);

    ClaimingReveal::SlideIn(NameText.Get(), 0.2f, 0.15f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(SubNameText.Get(), 0.2f, 0.15f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(AmountText.Get(), 0.1f, 0.15f);
    co_await engine::WaitForSeconds(0.1);

    // Reached once the icon has finished scaling and turning. This path ends here, without the
    // slide of the holder that NormalReveal can add.
    ShowShinyIcon();
}
