#pragma once
// The lobby's tooltips: the battle-token recharge timer, a generic bubble, the currency tooltip's
// shortcut to the shop, the battle-pass season summary and a title changer.
#include <cstdint>
#include <string>

#include "client/System/LocaleText.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class TooltipBattleToken : public engine::Component {
public:
    engine::Ref<engine::Text> RemainingTimeText;
    engine::Color redColor, blueColor;

    struct Texts {
        std::string untilNextCharge, fullyCharged, moreThanOneH, lessThanOneH, lessThanOneM;
    };
    struct Label {
        std::string text;
        engine::Color color;
        bool operator==(const Label&) const = default;
    };
    // The label for the token's state. The next charge is the first period boundary after now,
    // found by division. A period of 0 or less has no next charge: the before-time text alone.
    static Label Compute(bool isMaximum, std::int64_t lastRechargedTicks, std::int32_t chargePeriodSeconds,
                         std::int64_t nowTicks, const Texts& texts, engine::Color red, engine::Color blue);
    const Texts& CachedTexts() const { return texts_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Texts texts_;
    bool loggedPeriod_ = false;
};

class TooltipBubbleUIGroup : public engine::Component {
public:
    engine::Ref<engine::GameObject> TitleImage, Season, ExtraInfo;
    engine::Ref<engine::Text> TitleText, DescText;
    engine::Ref<LocaleText> titleLocaleText, descLocaleText;
};

class TooltipBubble : public engine::Component {
public:
    std::string Title, Content;
    TooltipBubbleUIGroup* Group() const { return uiGroup_.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    virtual void SetTooltip();

private:
    engine::Routine FillTexts();
    engine::Ref<TooltipBubbleUIGroup> uiGroup_;
};

class TooltipCurrency : public engine::Component {
public:
    engine::Ref<engine::Button> PurchaseCurrencyButton;
    void SetCurrentPopup(PopupBase* currentPopup) { currentPopup_ = currentPopup; }
    // The shortcut: the shown shop switches to goods, else the shop opens on goods; then the
    // registered popup closes.
    void OpenShop();

protected:
    void OnCreate() override;

private:
    engine::Ref<PopupBase> currentPopup_;
};

class TooltipSeason : public engine::Component {
public:
    engine::Ref<engine::Text> RakmoorPassText, SeasonEndText;

protected:
    void OnEnable() override;
};

class TooltipTextChanger : public engine::Component {
public:
    engine::Ref<engine::Text> TitleText, BubbleTitleText, BubbleDescText;
    void ChangeScreenTitle(const std::string& titleKey);
    void ChangeTitleAndBubble(const std::string& titleKey, const std::string& descKey);

protected:
    void OnCreate() override;

private:
    static void Change(engine::Text* text, LocaleText* locale, const std::string& key);
    void Rebuild();
    engine::Ref<LocaleText> TitleLocale, BubbleTitleLocale, BubbleDescLocale;
};
