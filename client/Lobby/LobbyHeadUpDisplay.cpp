/*
 * Keeps the currency numbers of the lobby bar in step with the session. OnEnable makes this bar
 * the current one, wires the tooltips, writes the amounts and subscribes to the two currency
 * signals, which lead back to RefreshText. RefreshText works out the target, ends a count-up still
 * running for that currency, then writes the number or starts a new count-up from the number on
 * screen. The label's text is the only record of what is shown, so it has to stay a plain integer.
 * The two currency families use parallel overloads and separate animation maps.
 */
#include "client/Lobby/LobbyHeadUpDisplay.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/LinkedAccount.h"

// ---- element parts ------------------------------------------------------------------------------------

void LobbyHeadUpDisplay::CurrencyCommonElement::Look() {
    if (looked_) return;
    // Set before the object is checked, so the lookup runs once even when it finds nothing. A
    // missing child leaves its reference null, which is why callers of the accessors test the
    // result.
    looked_ = true;
    engine::GameObject* go = GameObj.Get();
    if (go == nullptr) return;
    button_ = engine::Ref<engine::Button>(go->GetComponent<engine::Button>());
    if (engine::GameObject* icon = go->Find("Icon")) icon_ = engine::Ref<engine::Image>(icon->GetComponent<engine::Image>());
    if (engine::GameObject* text = go->Find("Text")) text_ = engine::Ref<engine::Text>(text->GetComponent<engine::Text>());
    if (engine::GameObject* tip = go->Find("ToolTip")) toolTip_ = engine::Ref<engine::GameObject>(tip);
}

engine::Button* LobbyHeadUpDisplay::CurrencyCommonElement::Button() {
    Look();
    return button_.Get();
}
engine::Image* LobbyHeadUpDisplay::CurrencyCommonElement::Icon() {
    Look();
    return icon_.Get();
}
engine::Text* LobbyHeadUpDisplay::CurrencyCommonElement::Text() {
    Look();
    return text_.Get();
}
engine::GameObject* LobbyHeadUpDisplay::CurrencyCommonElement::ToolTip() {
    Look();
    return toolTip_.Get();
}

// ---- lifecycle ------------------------------------------------------------------------------------------

void LobbyHeadUpDisplay::OnCloned(const engine::CloneMap& map) {
    // Each element is bound to the copy's own game object; otherwise the copy would write into the
    // labels of its source.
    for (auto& g : Currencies) g.CommonElement.Rebind(map.Remap(g.CommonElement.GameObj));
    for (auto& g : DunmothCurrencies) g.CommonElement.Rebind(map.Remap(g.CommonElement.GameObj));
    // These maps hold pointers to groups, and the animation maps hold handles of running routines.
    // Neither may be carried over from another instance; OnEnable fills the type maps again from
    // this one's groups.
    CurrenciesByType.clear();
    DunmothCurrenciesByType.clear();
    currencyChangeAnimations.clear();
    dunmothCurrencyChangeAnimations.clear();
}

namespace {

void BindTooltip(LobbyHeadUpDisplay::CurrencyCommonElement& element) {
    engine::GameObject* tip = element.ToolTip();
    if (tip != nullptr) tip->SetActive(false);
    if (engine::Button* button = element.Button()) {
        // The click handler holds a Ref, not the raw pointer, because the tooltip may be destroyed
        // while the button can still be clicked.
        engine::Ref<engine::GameObject> target(tip);
        DravoUIExtensions::SetListener(button->onClick, [target] {
            engine::GameObject* t = target.Get();
            if (t == nullptr) return;
            if (auto* bubble = t->GetComponent<GuideBubble>())
                bubble->SetBubble(t);
            else
                t->SetActive(!t->ActiveSelf());
        });
    }
    // Puts the label back to its rest position in case a bounce was cut off when the bar was last
    // disabled.
    if (engine::Text* text = element.Text()) tween::Manager::Global().Rewind(tween::TargetKey(text->GetGameObject().GetTransform()));
}

}  // namespace

void LobbyHeadUpDisplay::OnEnable() {
    instance_ = engine::Ref<LobbyHeadUpDisplay>(this);
    HeadUpDisplay::Current() = this;
    for (CurrencyGroup& group : Currencies) {
        BindTooltip(group.CommonElement);
        // try_emplace keeps the first group of a type, the same one FindElement returns, and makes
        // enabling again harmless. The map stores the group's address, so the groups must not move
        // in memory while it is in use.
        CurrenciesByType.try_emplace(group.CurrencyType, &group);
    }
    for (DunmothCurrencyGroup& group : DunmothCurrencies) {
        BindTooltip(group.CommonElement);
        DunmothCurrenciesByType.try_emplace(group.DunmothCurrencyType, &group);
    }
    RefreshText();
    if (NetworkManager::Exists()) {
        NetworkManager::Instance()->Subscribe<C2G::ChangeCurrencySig>(this, &LobbyHeadUpDisplay::OnChangeCurrencySig);
        NetworkManager::Instance()->Subscribe<C2G::ChangeDunmothCurrencySig>(this, &LobbyHeadUpDisplay::OnChangeDunmothCurrencySig);
    }
}

void LobbyHeadUpDisplay::OnDisable() {
    // Both registrations are cleared only if they still name this bar. When another bar was
    // enabled before this one is disabled, the newer registration stays.
    if (instance_.Get() == this) instance_.Reset();
    if (HeadUpDisplay::Current() == this) HeadUpDisplay::Current() = nullptr;
    if (NetworkManager::Exists()) {
        NetworkManager::Instance()->Unsubscribe<C2G::ChangeCurrencySig>(this, &LobbyHeadUpDisplay::OnChangeCurrencySig);
        NetworkManager::Instance()->Unsubscribe<C2G::ChangeDunmothCurrencySig>(this, &LobbyHeadUpDisplay::OnChangeDunmothCurrencySig);
    }
}

void LobbyHeadUpDisplay::OnChangeCurrencySig(const C2G::ChangeCurrencySig&) { RefreshText(); }
void LobbyHeadUpDisplay::OnChangeDunmothCurrencySig(const C2G::ChangeDunmothCurrencySig&) { RefreshText(); }

// ---- refresh ---------------------------------------------------------------------------------------------

LobbyHeadUpDisplay::CurrencyCommonElement* LobbyHeadUpDisplay::FindElement(::CurrencyType type) {
    for (CurrencyGroup& g : Currencies)
        if (g.CurrencyType == type) return &g.CommonElement;
    return nullptr;
}

LobbyHeadUpDisplay::CurrencyCommonElement* LobbyHeadUpDisplay::FindElement(::DunmothCurrencyType type) {
    for (DunmothCurrencyGroup& g : DunmothCurrencies)
        if (g.DunmothCurrencyType == type) return &g.CommonElement;
    return nullptr;
}

// Reads the number back from the label. The whole text must parse as a 32-bit integer: "1250"
// gives 1250, while "1,250", an empty text or an overflowing number gives 0. Adding separators to
// the label would therefore make count-ups start from 0.
std::int32_t LobbyHeadUpDisplay::ShownValue(CurrencyCommonElement& element) {
    engine::Text* text = element.Text();
    if (text == nullptr) return 0;
    const std::string& s = text->GetText();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

// The amount the label should show: what the account owns less what LobbyReward still holds back.
// With 500 owned and 120 pending the result is 380. An amount below 1 counts as 0, and so does the
// whole result without a session.
std::int32_t LobbyHeadUpDisplay::TargetOf(::CurrencyType type) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr) return 0;
    const std::int64_t amount = session->Currency && session->Currency->HasEnough(type, 1) ? session->Currency->Get(type) : 0;
    const std::int64_t pending = session->LobbyReward ? session->LobbyReward->GetCurrency(type) : 0;
    return static_cast<std::int32_t>(amount - pending);
}

std::int32_t LobbyHeadUpDisplay::TargetOf(::DunmothCurrencyType type) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr) return 0;
    const std::int64_t amount = session->Currency && session->Currency->HasEnough(type, 1) ? session->Currency->Get(type) : 0;
    const std::int64_t pending = session->LobbyReward ? session->LobbyReward->GetCurrency(type) : 0;
    return static_cast<std::int32_t>(amount - pending);
}

// Ends a count-up before its time. The routine is stopped first so that it can write no further
// number; a handle that already finished needs nothing, since the routine cleans up after itself.
void LobbyHeadUpDisplay::StopCountUp(CurrencyCommonElement& element, engine::RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    handle.Stop();
    if (engine::Text* text = element.Text()) {
        engine::Transform& t = text->GetGameObject().GetTransform();
        // Rewind has to come before Kill: it returns the label to where the bounce began, while a
        // kill alone would leave it wherever the bounce had taken it.
        tween::Manager::Global().Rewind(tween::TargetKey(t));
        tween::Manager::Global().Kill(tween::TargetKey(t));
    }
}

void LobbyHeadUpDisplay::RefreshText(std::optional<TextAnimationContext> context) {
    for (CurrencyGroup& g : Currencies) RefreshText(g.CurrencyType, context);
    for (DunmothCurrencyGroup& g : DunmothCurrencies) RefreshText(g.DunmothCurrencyType, context);
}

void LobbyHeadUpDisplay::RefreshText(::CurrencyType type, std::optional<TextAnimationContext> context) {
    CurrencyCommonElement* element = FindElement(type);
    if (element == nullptr) return;
    const std::int32_t target = TargetOf(type);
    // The old count-up ends before the shown number is read, so a new one carries on from the
    // number reached. Stopped at 420 on the way to 500, with a new target of 600, it counts from
    // 420 to 600.
    if (auto it = currencyChangeAnimations.find(type); it != currencyChangeAnimations.end()) {
        StopCountUp(*element, it->second);
        currencyChangeAnimations.erase(it);
    }
    const std::int32_t shown = ShownValue(*element);
    // A count-up needs a context, a number that differs and an active object to run the routine
    // on. In the other cases the target is written at once.
    if (context && shown != target && GetGameObject().ActiveInHierarchy()) {
        currencyChangeAnimations[type] = ProcessCurrencyTextChangeAnimation(type, target, context->delay, context->duration);
    } else if (engine::Text* text = element->Text()) {
        text->SetText(std::to_string(target));
    }
}

void LobbyHeadUpDisplay::RefreshText(::DunmothCurrencyType type, std::optional<TextAnimationContext> context) {
    CurrencyCommonElement* element = FindElement(type);
    if (element == nullptr) return;
    const std::int32_t target = TargetOf(type);
    if (auto it = dunmothCurrencyChangeAnimations.find(type); it != dunmothCurrencyChangeAnimations.end()) {
        StopCountUp(*element, it->second);
        dunmothCurrencyChangeAnimations.erase(it);
    }
    const std::int32_t shown = ShownValue(*element);
    if (context && shown != target && GetGameObject().ActiveInHierarchy()) {
        dunmothCurrencyChangeAnimations[type] = ProcessDunmothCurrencyTextChangeAnimation(type, target, context->delay, context->duration);
    } else if (engine::Text* text = element->Text()) {
        text->SetText(std::to_string(target));
    }
}

engine::RoutineHandle LobbyHeadUpDisplay::ProcessCurrencyTextChangeAnimation(::CurrencyType type, std::int32_t targetValue, float delay,
                                                                             float duration) {
    CurrencyCommonElement* element = FindElement(type);
    if (element == nullptr) return {};
    return StartRoutine(ProcessTextChangeAnimation(*element, targetValue, delay, duration), "currency");
}

engine::RoutineHandle LobbyHeadUpDisplay::ProcessDunmothCurrencyTextChangeAnimation(::DunmothCurrencyType type, std::int32_t targetValue,
                                                                                    float delay, float duration) {
    CurrencyCommonElement* element = FindElement(type);
    if (element == nullptr) return {};
    return StartRoutine(ProcessTextChangeAnimation(*element, targetValue, delay, duration), "dunmothCurrency");
}

// Counts the label from its present number to targetValue while it bounces. element is held by
// reference across frames, so its group must outlive the routine. The label itself may vanish
// during a wait, so textRef is tested again after each one before text or transform is touched.
engine::Routine LobbyHeadUpDisplay::ProcessTextChangeAnimation(CurrencyCommonElement& element, std::int32_t targetValue, float delay,
                                                               float duration) {
    engine::Text* text = element.Text();
    if (text == nullptr) co_return;
    const engine::Ref<engine::Text> textRef(text);
    const std::int32_t start = ShownValue(element);
    // Widened to 64 bits because the difference of two 32-bit values may not fit into 32 bits.
    const std::int64_t delta = static_cast<std::int64_t>(targetValue) - start;
    if (delta == 0) co_return;
    engine::Transform& transform = text->GetGameObject().GetTransform();
    tween::Manager::Global().Rewind(tween::TargetKey(transform));
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (!textRef) co_return;
    if (element.StackupSfx && SoundManager::Exists()) SoundManager::Instance()->PlayEffect(element.StackupSfx, 1, MixerType::Sfx2D);
    // The bounce loops without end, so it has to be killed explicitly, here at the end of the
    // count or in StopCountUp.
    tween::DOLocalMoveY(transform, 8, 0.05f).SetEase(tween::Ease::InOutSine).SetLoops(-1, tween::LoopType::Yoyo);
    double elapsed = 0;
    // With duration 0 the body is skipped, which also avoids the division by zero, and the target
    // is written straight away.
    while (elapsed < duration) {
        if (!textRef) co_return;
        // From 100 to 250 over 0.5 s, an elapsed time of 0.2 gives 0.4 * 150 = 60, so 160 is
        // shown.
        const double shown = static_cast<double>(start) + rk::net::RoundHalfEven(elapsed / duration * static_cast<double>(delta));
        textRef->SetText(std::to_string(static_cast<std::int64_t>(shown)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    if (!textRef) co_return;
    tween::Manager::Global().Rewind(tween::TargetKey(transform));
    tween::Manager::Global().Kill(tween::TargetKey(transform));
    // The loop ends as soon as elapsed reaches duration, without writing a last number, so the
    // exact target is set here.
    textRef->SetText(std::to_string(targetValue));
}

void LobbyHeadUpDisplay::EnableDesignatedMintingTicket(std::int32_t dunmothCurrencyType) {
    const auto type = static_cast<::DunmothCurrencyType>(dunmothCurrencyType);
    // An unknown number is only logged here, whereas the typed overload throws for it.
    if (FindElement(type) == nullptr) {
        rk::Log::Warning("[LobbyHeadUpDisplay.EnableDesignatedMintingTicket] no currency group of type {}", dunmothCurrencyType);
        return;
    }
    EnableDesignatedMintingTicket(type);
}

// Leaves only the groups of the given type visible among the Dunmoth currencies; the other family
// is not touched. The check comes before the loop because a type without a group would otherwise
// hide them all.
void LobbyHeadUpDisplay::EnableDesignatedMintingTicket(::DunmothCurrencyType type) {
    if (FindElement(type) == nullptr)
        throw std::invalid_argument("EnableDesignatedMintingTicket: no linked-account currency group of the type");
    for (DunmothCurrencyGroup& g : DunmothCurrencies)
        if (engine::GameObject* go = g.CommonElement.GameObj.Get()) go->SetActive(g.DunmothCurrencyType == type);
}
