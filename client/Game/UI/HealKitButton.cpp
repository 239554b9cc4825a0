/*
 * Shows the local player's heal-kit state on the button and spawns short pooled effects when that
 * state changes. Changes are found by comparing the new data with what the button already shows:
 * the count text for a gained kit, and IsCooldown for the start and end of a cooldown. That makes
 * the order inside the update matter, since the old text has to be read before it is overwritten.
 * The pointing arrow is switched separately from the update.
 */
#include "client/Game/UI/HealKitButton.h"

#include <string>

#include "client/Game/UI/ButtonGradeEffect.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "platform/engine/RectTransform.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/PlayerItems.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace {

// The leading integer of a text before its first '/', if it is one.
bool LeadingCount(const std::string& text, long& value) {
    // "2/3" gives "2"; a text without a slash is taken whole.
    const std::string head = text.substr(0, text.find('/'));
    if (head.empty()) return false;
    std::size_t used = 0;
    try {
        value = std::stol(head, &used);
    } catch (const std::exception&) {
        return false;
    }
    // stol stops at the first character it cannot use, so "2a/3" reads 2 but has used 1 of 2
    // characters and is refused.
    return used == head.size();
}

float Seconds(lockstep::FP v) { return lockstepview::ToDisplayFloat(v); }

}  // namespace

// Expects to be called repeatedly: each call handles at most one cooldown step, and parts whose
// reference is empty are skipped.
void HealKitButton::UpdateData(Sim::Frame& frame, Sim::Player& player, Sim::Character& character, bool useUpdateEffect) {
    engine::GameObject* under = UseButton ? &UseButton->GetGameObject() : nullptr;
    // Effects are hung under the use button; without one, nothing is spawned and the result is
    // null.
    auto spawn = [&](const char* path) -> engine::GameObject* {
        return under ? InstancePool::Fetch(path, InstancePool::Category::Ingame, under) : nullptr;
    };

    long shown = 0;
    // Has to run before the count text is rewritten below. With "1/3" on show and 2 kits now held,
    // 1 < 2 and the gain effect appears; using a kit lowers the count and shows none.
    if (useUpdateEffect && CountText && LeadingCount(CountText->GetText(), shown) && shown < player.HealKitCount)
        if (engine::GameObject* fx = spawn(GainEffectPath)) {
            fx->GetTransform().SetLocalScale({0.65f, 0.65f, 0.65f});
            if (auto* grade = fx->GetComponent<ButtonGradeEffect>()) grade->SetColor();
        }

    const bool none = player.HealKitCount < 1;
    // Having no kits is shown by the grayscale effect at full brightness, while kits that cannot
    // be used now are dimmed to half. The two looks therefore stay distinct.
    const float v = none ? 1.0f : (Sim::CanUseHealKit(frame, player) ? 1.0f : 0.5f);
    for (KitImage& kit : HealKitImages) {
        if (engine::UIEffect* effect = kit.Effect.Get()) effect->SetEnabled(none);
        if (engine::Image* image = kit.Image.Get()) image->SetColor({v, v, v, 1});
    }

    if (engine::Image* lock = LockImage.Get()) lock->GetGameObject().SetActive(static_cast<bool>(character.HealKitLock));
    if (engine::Text* count = CountText.Get())
        count->SetText(std::to_string(player.HealKitCount) + "/" + std::to_string(Sim::GetHealKitMaxCount(player)));

    const lockstep::FP remaining = player.HealKitCooldown, total = player.HealKitCooldownTime;
    // IsCooldown holds the state of the previous call, so the ready effect is spawned once, on the
    // call that first sees the cooldown gone.
    if (IsCooldown && remaining <= lockstep::FP(0)) {
        IsCooldown = false;
        if (CooldownBase) CooldownBase->SetActive(false);
        if (CooldownImage) CooldownImage->SetFillAmount(0);
        if (CooldownText) CooldownText->SetText("");
        spawn(ReadyEffectPath);
    } else if (IsCooldown) {
        // The image shows the share still to wait: 3 s left of 12 gives 0.25. A total of 0 is
        // caught before the division.
        if (CooldownImage) CooldownImage->SetFillAmount(total.RawValue == 0 ? 0.0f : Seconds(remaining) / Seconds(total));
        if (CooldownText) CooldownText->SetText(Utilities::GetCooldownString(Seconds(remaining)));
    } else if (remaining > lockstep::FP(0)) {
        // The first call of a cooldown only shows the parts and the effect; fill and text follow
        // from the next call on.
        IsCooldown = true;
        if (CooldownBase) CooldownBase->SetActive(true);
        spawn(ActiveEffectPath);
    }

    // The hint shows strictly below 70 % health with at least one kit: 69 of 100 shows it, 70 does
    // not. Without health data or with a max of 0 it keeps its last state.
    if (engine::GameObject* notify = NotifyEffect.Get())
        if (const Sim::Health* health = frame.TryGet<Sim::Health>(character.EntityRef); health && health->Max > 0)
            notify->SetActive(static_cast<float>(health->Current) / static_cast<float>(health->Max) < 0.7f && player.HealKitCount > 0);
}

void HealKitButton::SetArrow(bool isEnabled) {
    engine::GameObject* arrow = Arrow.Get();
    // Asking for the state it already has does nothing, so repeated calls do not restart the
    // movement.
    if (!arrow || arrow->ActiveSelf() == isEnabled) return;
    arrow->SetActive(isEnabled);
    if (!isEnabled) return;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&arrow->GetTransform())) rt->SetAnchoredPosition({40, 120});
    // Hiding the arrow does not end its endless tween, so the old one is killed here before a new
    // one starts; otherwise two would move the same transform.
    tween::DOKill(arrow->GetTransform());
    // Swings between the start height and 80, half a second each way, until it is killed.
    tween::DOLocalMove(arrow->GetTransform(), {40, 80, 0}, 0.5f).SetEase(tween::Ease::InOutSine).SetLoops(-1, tween::LoopType::Yoyo);
}

// Points each reference at the copy's own parts, including both halves of each kit image; one left
// out would make the copy drive the original's widgets.
void HealKitButton::OnCloned(const engine::CloneMap& map) {
    UseButton = map.Remap(UseButton);
    LockImage = map.Remap(LockImage);
    CountText = map.Remap(CountText);
    CooldownBase = map.Remap(CooldownBase);
    CooldownImage = map.Remap(CooldownImage);
    CooldownText = map.Remap(CooldownText);
    for (auto& k : HealKitImages) {
        k.Image = map.Remap(k.Image);
        k.Effect = map.Remap(k.Effect);
    }
    NotifyEffect = map.Remap(NotifyEffect);
    Arrow = map.Remap(Arrow);
}
