#pragma once
// The pass point purchase: a fixed amount of pass points (configuration "PassPoint_BuyAmount")
// for a price set by the opener. Without enough currency the currency tooltip is shown (once)
// and nothing is sent; the server's reply closes the popup on success and leaves it open on an
// error (logged). The new point total reaches the client through the progression push.
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/TrophyPass.h"

class PassPointPurchasePopup final : public PopupBase, public IPassPointPurchasePopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/PassPointPurchasePopup";

    engine::Ref<engine::Text> PassPointAmountText;
    engine::Ref<CurrencyButton> PriceButton;
    engine::Ref<TooltipCurrency> CurrencyTooltip;

    static std::int32_t BuyAmount();
    void OnDialog(std::int32_t cost, CurrencyType currencyType) override;
    void OnOpen() override;
    // The buy action the price button runs.
    void Buy();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnReply(const C2G::BuyPersonalPassPointRes& res);
    std::function<void()> callback;
    std::int32_t cost_ = 0;
    CurrencyType currency_ = CurrencyType::Invalid;
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterPassPointPurchasePopup();
