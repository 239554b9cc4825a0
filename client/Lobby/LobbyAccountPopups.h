#pragma once
// What the account model shows, through the popup manager: toasts, the common one-button popup,
// the reward reveal popup and the purchase popups, each opened by its registered prefab path so
// that this library knows none of the popup libraries. Installed at start-up with
// SetAccountPopups(std::make_shared<LobbyAccountPopups>()).
#include <functional>
#include <memory>
#include <string_view>

#include "client/User/AccountPopups.h"

// What a purchase popup offers the presenter (PurchasePopupBase implements it).
class IPurchasePopup {
public:
    virtual ~IPurchasePopup() = default;
    virtual void SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) = 0;
};

namespace LobbyPopupPaths {
inline constexpr std::string_view BoxOpen = "Prefabs/UI/Popup/BoxOpenPopup";
inline constexpr std::string_view PurchaseItem = "Prefabs/UI/Popup/PurchaseItemPopup";
inline constexpr std::string_view PurchaseUnit = "Prefabs/UI/Popup/PurchaseUnitPopup";
inline constexpr std::string_view PurchaseSkin = "Prefabs/UI/Popup/PurchaseSkinPopup";
}  // namespace LobbyPopupPaths

class LobbyAccountPopups final : public IAccountPopups {
public:
    // The shop screen installs its rebuild here when it registers; none: a rebuild does nothing.
    static void SetShopRebuild(std::function<void()> rebuild);

    // The pooled popup at LobbyPopupPaths::BoxOpen; throws std::runtime_error when none can be
    // opened there (no popup manager, no prefab, or no reveal popup on it).
    std::shared_ptr<IBoxOpenPopup> ShowBoxOpenPopup() override;
    void ShowToast(const std::string& text, float seconds, bool lobbyOnly) override;
    void ShowCommonPopup(const std::string& title, const std::string& text) override;
    // Item, Unit, Skin open the popup at their path and hand it the record; a kind whose popup is
    // not registered is logged and nothing opens.
    void ShowPurchasePopup(PurchasePopupKind kind, const ShopPurchaseInfo& info, std::function<void()> onSucceed) override;
    void CloseLastPopup() override;
    void RebuildShopScreen() override;
};
