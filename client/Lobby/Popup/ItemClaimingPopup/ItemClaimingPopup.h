#pragma once
// The full-screen popups that reveal one granted reward each. A subclass's set-up starts a timed
// reveal; a press that began this frame completes a skippable reveal at once, or closes an ended
// one. The reveal sequence puts its next step into OnClosed, so closing advances it.
//
// ExchangedSystemMessage is the notice inside each popup for a reward the server converted into
// currency: shown when the reveal lands the reward's text, it counts its amount up from 0.
#include <cstdint>
#include <functional>
#include <string>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class ExchangedSystemMessage : public engine::Component {
public:
    static constexpr float CountDelay = 0.3f, CountDuration = 0.5f, RestY = -35.0f;

    engine::Ref<engine::Image> Background, ItemIcon;
    engine::Ref<engine::Text> AlertText, AmountText;
    engine::Ref<engine::GameObject> PlusText;

    void SetData(std::int32_t currencyType, std::int32_t itemId, std::int32_t amount);
    std::int32_t Amount() const { return amount_; }
    engine::Routine ProcessCurrencyTextChangeAnimation(std::int32_t targetValue, float delay, float duration);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void StopCount();
    std::int32_t amount_ = 0;
    engine::RoutineHandle process_;
};

class ItemClaimingPopup : public PopupBase {
public:
    std::function<void()> callback;  // held for subclasses
    engine::Ref<::ExchangedSystemMessage> ExchangedSystemMessage;
    bool IsSkippable = false;
    bool IsAnimationEnded = false;
    bool IsExchanged = false;

    void OnOpen() override;
    void OnMatchSuccess(const CompletedMatchInfo& matchInfo) override;
    void SetExchanged(std::int32_t currencyType, std::int32_t masterId, std::int32_t amount);
    // Shows the pending notice and clears the flag; false when none is pending.
    bool ShowExchanged();
    // Stops the reveal, shows a pending notice, completes every running UI tween; subclasses then
    // set their final picture and end with IsSkippable false and IsAnimationEnded true.
    virtual void Complete();

protected:
    ItemClaimingPopup() = default;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
    void HideExchanged();

private:
    std::uint64_t openFrame_ = ~std::uint64_t{0};  // the press that opened this popup is not one on it
};
