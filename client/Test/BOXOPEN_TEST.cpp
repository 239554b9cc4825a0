/*
 * Runs the box-opening sequence as one coroutine: everything is put back to its start, the box
 * drops in, the backgrounds change on landing, and two animator triggers open it. The steps are
 * tied together only by fixed waits, so a changed tween length needs its wait changed as well.
 */
#include "client/Test/BOXOPEN_TEST.h"

#include "client/Test/PreviewCanvas.h"
#include "client/UI/UIColorPalette.h"
#include "platform/engine/Animator.h"
#include "platform/engine/UIEffects.h"
#include "platform/tween/EngineTweens.h"

namespace {

void ShowBoxPart(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace

void BOXOPEN_TEST::OnEnable() { StartRoutine(Play(), "play"); }

engine::Routine BOXOPEN_TEST::Play() {
    engine::GameObject* box = Box.Get();
    ShowBoxPart(SpeedBackground.Get(), true);
    for (engine::GameObject* go : {FireBackground.Get(), Smoke.Get(), box, OpenEffect.Get()}) ShowBoxPart(go, false);
    if (engine::Animator* animator = BoxAnimator.Get()) animator->SetEnabled(false);
    if (box != nullptr) {
        // Stopped before the scale is reset, so that a tween still bound to this transform cannot
        // overwrite it.
        tween::DOKill(box->GetTransform());
        if (auto* effect = box->GetComponent<engine::UIEffect>()) effect->SetColorFactor(0);
        box->GetTransform().SetLocalScale({1, 1, 1});
    }
    co_await engine::WaitForSeconds(0.3);

    // The reference is resolved again after the wait, because the object may have been destroyed
    // while the routine was suspended.
    if ((box = Box.Get()) != nullptr) {
        box->SetActive(true);
        if (auto* rt = box->GetComponent<engine::RectTransform>()) {
            // With a canvas 1080 high the box starts at 540 + 550 = 1090 and falls to 0 in 0.25
            // seconds, which is exactly the wait that follows.
            rt->SetAnchoredPosition({0, previews::CanvasSize(GetGameObject()).y * 0.5f + DropAbove});
            tween::DOAnchorPosY(*rt, 0, 0.25f).SetEase(tween::Ease::InCubic);
        }
    }
    co_await engine::WaitForSeconds(0.25);

    ShowBoxPart(SpeedBackground.Get(), false);
    ShowBoxPart(FireBackground.Get(), true);
    ShowBoxPart(Smoke.Get(), true);
    if (engine::Animator* animator = BoxAnimator.Get()) animator->SetEnabled(true);
    co_await engine::WaitForSeconds(5.0);

    if (engine::Animator* animator = BoxAnimator.Get()) animator->SetTrigger("Open1");
    co_await engine::WaitForSeconds(0.5);

    if ((box = Box.Get()) != nullptr)
        if (auto* helper = box->GetComponent<UIEffect_AddModeHelper>()) helper->Play(0.7f, 0.4f);
    if (engine::Animator* animator = BoxAnimator.Get()) animator->SetTrigger("Open2");
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.2);

    ShowBoxPart(OpenEffect.Get(), true);
    co_await engine::WaitForSeconds(1.2);

    GetGameObject().SetActive(false);
}
