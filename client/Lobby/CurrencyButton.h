#pragma once
// The price widget of every buy button of the lobby: a free mark, or a price label with the
// currency's icon (one price, or the list price beside the price paid during a sale), tinted
// when the player cannot pay. Pressing the free mark or the label raises one click event.
//
//   button.Setup(shopRow);                         // free / price / tint from the row
//   button.SetButtonEvent([this] { Confirm(); });  // replaces every earlier subscriber
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/enums/ProtocolEnums.h"
#include "tables/ShopTables.h"

class CurrencyLabel : public engine::Component {
public:
    engine::Ref<engine::Image> CurrencyIcon;
    engine::Ref<engine::Text> NormlPriceText, SalePriceText, SaleRealPriceText;

    // The icon (hidden for currency 0) and one price, or both prices when they differ.
    virtual void SetCurrencyLabel(std::int32_t currencyType, std::int32_t salePrice, std::int32_t realPrice);
    // The colour of the single price and of the price paid; the list price keeps its own.
    void SetTextColor(engine::Color color);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class CurrencyButton : public engine::Component {
public:
    bool UseEnoughCurrencyColor = true;
    engine::Ref<engine::GameObject> Free;
    engine::Ref<CurrencyLabel> Label;  // the price label
    rk::UncopiedEvent<> OnClickedButton;

    void Setup(const ShopTableRow* shopData);
    void Setup(const DailyShopTableRow* dailyShopData);
    void Setup(const WeeklyShopTableRow* weeklyShopData);
    void Setup(const ConditionalShopTableRow* conditionalShopData);
    void Setup(std::int32_t currencyType, std::int32_t price);
    void SetButtonEvent(std::function<void()> action);

    bool IsFreeShown() const;
    bool IsLabelShown() const;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Apply(bool free, ::CurrencyType currency, std::int32_t price, std::int32_t realPrice, bool testAffordable);
    void Raise();
};

// Builds a price button under `parent`: a button background, the free mark ("Free") and the
// label ("CurrencyLabel") with its icon and three texts. The widget is returned unwired.
CurrencyButton& BuildCurrencyButton(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                                    engine::Vector2 size);
