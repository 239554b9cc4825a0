/*
 * Holds the state shared by the claiming popups and animates the notice that an item was exchanged
 * for currency. SetExchanged stores the currency and raises a flag, and ShowExchanged uses up the
 * flag by activating the notice, whose OnEnable starts the fades and the count. OnOpen clears the
 * flag, so SetExchanged has to come after opening. OnUpdate turns a press into a skip or a close,
 * depending on how far the reveal has come.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"

#include "client/System/Utilities/Sprites.h"
#include "platform/base/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/EngineTweens.h"

namespace {

void SetAnchoredY(engine::Graphic* g, float y) {
    if (g == nullptr) return;
    if (engine::RectTransform* rt = g->GetRectTransform()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
}

bool PressBeganThisFrame() { return engine::Engine::Current().GetInput().GetMouseButtonDown(0); }

}  // namespace

// ---- ExchangedSystemMessage ---------------------------------------------------------------------

void ExchangedSystemMessage::OnCloned(const engine::CloneMap& map) {
    Background = map.Remap(Background);
    ItemIcon = map.Remap(ItemIcon);
    AlertText = map.Remap(AlertText);
    AmountText = map.Remap(AmountText);
    PlusText = map.Remap(PlusText);
}

// Must run before the notice is activated, because OnEnable passes the stored amount to the count.
void ExchangedSystemMessage::SetData(std::int32_t currencyType, std::int32_t itemId, std::int32_t amount) {
    (void)itemId;
    if (engine::Image* icon = ItemIcon.Get()) icon->SetSprite(Sprites::CurrencyIcon(static_cast<::CurrencyType>(currencyType)));
    amount_ = amount;
}

// Every part is put back to its start values before its tween begins, so the notice plays from the
// start each time it is activated.
void ExchangedSystemMessage::OnEnable() {
    if (engine::Image* bg = Background.Get()) {
        bg->SetAlpha(0);
        tween::DOFade(*bg, 0.3f, 0.5f);
    }
    if (engine::Text* alert = AlertText.Get()) {
        alert->SetAlpha(0);
        if (engine::RectTransform* rt = alert->GetRectTransform()) {
            rt->SetAnchoredPosition({-200, rt->AnchoredPosition().y});
            tween::DOAnchorPosX(*rt, 0, 0.3f).SetDelay(0.2f);
        }
        tween::DOFade(*alert, 1, 0.3f).SetDelay(0.2f);
    }
    if (engine::Image* icon = ItemIcon.Get()) {
        icon->SetAlpha(0);
        icon->GetGameObject().GetTransform().SetLocalScale({1.25f, 1.25f, 1});
        tween::DOFade(*icon, 1, 0.2f).SetDelay(0.4f);
        tween::DOScale(icon->GetGameObject().GetTransform(), 1.0f, 0.2f).SetDelay(0.4f);
    }
    if (PlusText) PlusText->SetActive(false);
    if (engine::Text* text = AmountText.Get()) {
        tween::Manager::Global().Kill(&text->GetGameObject().GetTransform());
        text->SetText("");
        SetAnchoredY(text, RestY);
    }
    // Ends a count still running, so that two routines never write the same text.
    StopCount();
    process_ = StartRoutine(ProcessCurrencyTextChangeAnimation(amount_, CountDelay, CountDuration), "count");
}

void ExchangedSystemMessage::OnDisable() {
    StopCount();
    SetAnchoredY(AmountText.Get(), RestY);
}

void ExchangedSystemMessage::StopCount() {
    process_.Stop();
    process_ = {};
    // The bobbing tween loops without end, so stopping the routine alone would leave the text
    // moving.
    if (engine::Text* text = AmountText.Get())
        if (engine::RectTransform* rt = text->GetRectTransform()) tween::Manager::Global().Kill(rt);
}

// Counts from 0 to the target after the delay. With a target of 5, half the duration gives 2.5,
// which rounds to 2. The exact target is written at the end, and a duration of 0 goes straight
// there. The text is fetched again after each wait, since it may be gone by then.
engine::Routine ExchangedSystemMessage::ProcessCurrencyTextChangeAnimation(std::int32_t targetValue, float delay, float duration) {
    co_await engine::WaitForSeconds(delay);
    if (PlusText) PlusText->SetActive(true);
    engine::Text* text = AmountText.Get();
    if (text != nullptr)
        if (engine::RectTransform* rt = text->GetRectTransform())
            tween::DOAnchorPosY(*rt, -15, 0.05f).SetLoops(-1, tween::LoopType::Yoyo).SetEase(tween::Ease::InOutSine);
    double t = 0;
    while (t < duration) {
        if ((text = AmountText.Get()) != nullptr)
            text->SetText(std::to_string(static_cast<std::int64_t>(rk::net::RoundHalfEven(t / duration * targetValue))));
        co_await engine::NextFrame();
        t += engine::Engine::Current().GetClock().deltaTime;
    }
    if ((text = AmountText.Get()) != nullptr) {
        if (engine::RectTransform* rt = text->GetRectTransform()) tween::Manager::Global().Kill(rt);
        // Killing the tween leaves the text wherever the bob had taken it, so its height is
        // restored.
        SetAnchoredY(text, RestY);
        text->SetText(std::to_string(targetValue));
    }
    process_ = {};
}

// ---- ItemClaimingPopup ---------------------------------------------------------------------------

void ItemClaimingPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    ExchangedSystemMessage = map.Remap(ExchangedSystemMessage);
}

void ItemClaimingPopup::HideExchanged() {
    if (ExchangedSystemMessage) ExchangedSystemMessage->GetGameObject().SetActive(false);
}

void ItemClaimingPopup::OnOpen() {
    HideExchanged();
    IsExchanged = false;
    // Remembered so that the press that opened the popup does not also skip or close it in the
    // same frame.
    openFrame_ = engine::Engine::Current().GetClock().frameCount;
    PopupBase::OnOpen();
}

void ItemClaimingPopup::OnMatchSuccess(const CompletedMatchInfo& matchInfo) {
    // Cleared before the base call, so a close made there finds no callback to run.
    OnClosed = nullptr;
    PopupBase::OnMatchSuccess(matchInfo);
}

void ItemClaimingPopup::SetExchanged(std::int32_t currencyType, std::int32_t masterId, std::int32_t amount) {
    if (ExchangedSystemMessage) ExchangedSystemMessage->SetData(currencyType, masterId, amount);
    IsExchanged = true;
}

// Returns true once per SetExchanged, and later calls do nothing until it is called again.
bool ItemClaimingPopup::ShowExchanged() {
    if (!IsExchanged) return false;
    if (ExchangedSystemMessage) ExchangedSystemMessage->GetGameObject().SetActive(true);
    IsExchanged = false;
    return true;
}

void ItemClaimingPopup::Complete() {
    // The order matters: the reveal's routines stop first so they start no further tweens, then
    // the notice appears, so that CompleteAll also finishes the tweens its OnEnable has just
    // started. CompleteAll works on the global manager, not on this popup's tweens alone.
    StopAllRoutines();
    ShowExchanged();
    tween::Manager::Global().CompleteAll();
}

void ItemClaimingPopup::OnUpdate() {
    if (!PressBeganThisFrame() || engine::Engine::Current().GetClock().frameCount == openFrame_) return;
    // The ended state is tested first, so a popup that is both ended and skippable closes. With
    // neither set, the press is ignored.
    if (IsAnimationEnded)
        Close();
    else if (IsSkippable)
        Complete();
}
