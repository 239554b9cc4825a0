/*
 * Puts reveal texts into their start, moving and end states, and runs the shine and the flash. A
 * text goes through ResetText, then SlideIn, while Final jumps straight to the end state. The text
 * helpers accept null, so a popup may lack a line.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/EngineTweens.h"

namespace ClaimingReveal {

void SetAnchoredX(engine::Graphic& g, float x) {
    if (engine::RectTransform* rt = g.GetRectTransform()) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}

void ResetText(engine::Graphic* text) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(false);
    text->SetAlpha(0);
    SetAnchoredX(*text, TextStartX);
}

// Moves from wherever the text stands, so ResetText has to place it at the left first.
void SlideIn(engine::Graphic* text, float slide, float fade) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(true);
    if (engine::RectTransform* rt = text->GetRectTransform()) tween::DOAnchorPosX(*rt, 0, slide);
    tween::DOFade(*text, 1, fade);
}

void Final(engine::Graphic* text) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(true);
    text->SetAlpha(1);
    SetAnchoredX(*text, 0);
}

engine::AudioSource* PlaySfx(std::string_view path, bool loop) {
    if (!SoundManager::Exists()) return nullptr;
    auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path);
    return clip ? SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D, 0, loop) : nullptr;
}

}  // namespace ClaimingReveal

void UIShiny::Play() {
    factor_ = 0;
    playing_ = true;
    // Ends a running sweep, so that two never write factor_ at once.
    StopRoutine("shine");
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(Sweep(), "shine");
}

void UIShiny::Stop() {
    StopRoutine("shine");
    playing_ = false;
    factor_ = 0;
}

// With Duration 0.8, t at 0.4 gives 0.5. The last write makes the factor exactly 1, whatever the
// frame times were.
engine::Routine UIShiny::Sweep() {
    double t = 0;
    while (t < Duration) {
        factor_ = static_cast<float>(t / Duration);
        co_await engine::NextFrame();
        t += engine::Engine::Current().GetClock().deltaTime;
    }
    factor_ = 1;
    playing_ = false;
}

void WhiteFlash::OnEnable() {
    auto* image = GetGameObject().GetComponent<engine::Image>();
    if (image == nullptr) return;
    // A fade left from an earlier showing would otherwise pull the alpha down again.
    tween::Manager::Global().Kill(tween::TargetKey(*image));
    image->SetAlpha(1);
    tween::DOFade(*image, 0, Seconds);
}
