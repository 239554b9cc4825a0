#pragma once
// One timed package offer: its discount tag, its price and its countdown, refreshed every frame
// while shown ("Shop_Desc_Limit" once it has ended). The offer is sold through the store, which
// this client has no path to, so the popup shows it without a buy action.
#include <optional>
#include <string_view>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "protocol/C2G/Shop.h"

class EncouragePackagePopup : public PopupBase, public IEncouragePackagePopup {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::EncouragePackage;

    engine::Ref<engine::Text> TimerText, DiscountText;
    engine::Ref<CurrencyButton> CurrencyButtonObj;
    engine::Ref<engine::GameObject> DiscountObject;
    std::optional<C2G::PConditionalInAppPackageInfo> packageInfo;

    void SetPackageInfo(const C2G::PConditionalInAppPackageInfo& info) override;
    void UpdateState();

protected:
    void OnUpdate() override { UpdateState(); }
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers the popup's prefab and the lobby's way to open it on an offer.
void RegisterEncouragePackagePopup();
