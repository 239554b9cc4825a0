#pragma once
// The currency bar at the top of the out-of-match screens: one group per currency and per
// linked-account currency (icon, number, tooltip button, stack sound). The numbers show the
// session's amounts minus what the last match still has pending for the lobby's reward
// flights; a refresh with an animation context counts a number to its target with a small
// shake. The enabled bar is HeadUpDisplay::Current(). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/enums/ProtocolEnums.h"

namespace C2G {
struct ChangeCurrencySig;
struct ChangeDunmothCurrencySig;
}  // namespace C2G

class LobbyHeadUpDisplay final : public engine::Component, public HeadUpDisplay {
public:
    struct TextAnimationContext {
        float delay = 0;
        float duration = 0;
    };
    static constexpr TextAnimationContext defaultContext{0, 0.5f};
    static constexpr TextAnimationContext immediate{0, 0};

    // One group's object and sound; the parts are looked up by child name once and cached.
    struct CurrencyCommonElement {
        engine::Ref<engine::GameObject> GameObj;
        std::shared_ptr<engine::AudioClip> StackupSfx;

        engine::Button* Button();
        engine::Image* Icon();
        engine::Text* Text();
        engine::GameObject* ToolTip();
        // Another group object; the cached parts are looked up again.
        void Rebind(engine::Ref<engine::GameObject> go) {
            GameObj = go;
            looked_ = false;
        }

    private:
        void Look();
        bool looked_ = false;
        engine::Ref<engine::Button> button_;
        engine::Ref<engine::Image> icon_;
        engine::Ref<engine::Text> text_;
        engine::Ref<engine::GameObject> toolTip_;
    };
    struct CurrencyGroup {
        ::CurrencyType CurrencyType = ::CurrencyType::Invalid;
        CurrencyCommonElement CommonElement;
    };
    struct DunmothCurrencyGroup {
        ::DunmothCurrencyType DunmothCurrencyType = ::DunmothCurrencyType::None;
        CurrencyCommonElement CommonElement;
    };

    std::vector<CurrencyGroup> Currencies;
    std::vector<DunmothCurrencyGroup> DunmothCurrencies;

    static LobbyHeadUpDisplay* Instance() { return instance_.Get(); }

    // Every group, currencies first; without a context the numbers are written at once.
    void RefreshText(std::optional<TextAnimationContext> context = std::nullopt);
    void RefreshText(::CurrencyType type, std::optional<TextAnimationContext> context = std::nullopt);
    void RefreshText(::DunmothCurrencyType type, std::optional<TextAnimationContext> context = std::nullopt);
    // HeadUpDisplay: the animated refresh of every group.
    void RefreshText(float delay, float duration) override { RefreshText(TextAnimationContext{delay, duration}); }

    engine::RoutineHandle ProcessCurrencyTextChangeAnimation(::CurrencyType type, std::int32_t targetValue, float delay, float duration);
    engine::RoutineHandle ProcessDunmothCurrencyTextChangeAnimation(::DunmothCurrencyType type, std::int32_t targetValue, float delay,
                                                                    float duration);
    engine::Routine ProcessTextChangeAnimation(CurrencyCommonElement& element, std::int32_t targetValue, float delay, float duration);

    bool HasDisplayForCurrency(::CurrencyType type) const { return CurrenciesByType.count(type) != 0; }
    // Shows only the linked-account group of the type (the awakening popup's one core); a type
    // without a group throws std::invalid_argument.
    void EnableDesignatedMintingTicket(::DunmothCurrencyType type);
    // The same through the content UI's currency bar interface; a type without a group is
    // logged and changes nothing.
    void EnableDesignatedMintingTicket(std::int32_t dunmothCurrencyType) override;

    // The group of a type (first in list order) or null.
    CurrencyCommonElement* FindElement(::CurrencyType type);
    CurrencyCommonElement* FindElement(::DunmothCurrencyType type);
    // The number a group shows now (its text as a decimal integer; 0 when it is not one).
    static std::int32_t ShownValue(CurrencyCommonElement& element);

    std::map<::CurrencyType, CurrencyGroup*> CurrenciesByType;
    std::map<::DunmothCurrencyType, DunmothCurrencyGroup*> DunmothCurrenciesByType;

    void OnChangeCurrencySig(const C2G::ChangeCurrencySig& res);
    void OnChangeDunmothCurrencySig(const C2G::ChangeDunmothCurrencySig& res);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void StopCountUp(CurrencyCommonElement& element, engine::RoutineHandle& handle);
    static std::int32_t TargetOf(::CurrencyType type);
    static std::int32_t TargetOf(::DunmothCurrencyType type);
    std::map<::CurrencyType, engine::RoutineHandle> currencyChangeAnimations;
    std::map<::DunmothCurrencyType, engine::RoutineHandle> dunmothCurrencyChangeAnimations;
    static inline engine::Ref<LobbyHeadUpDisplay> instance_;
};
