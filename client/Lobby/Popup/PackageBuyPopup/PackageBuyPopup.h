#pragma once
// The buy popup of a package: its picture and name, the purchases left against the limit, the
// price button, one reward line per reward group with the detail view of the tapped line, and
// the sale-window timer. Buying is a regular shop purchase through the account model; a sold-out
// package closes the popup at once with the not-for-sale toast.
#include <functional>
#include <optional>
#include <string_view>

#include "client/Lobby/Popup/PackageBuyPopup/PackageContentPopup.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "tables/ShopTables.h"

class PackageBuyPopup : public PackageContentPopup, public IPackageBuyPopup {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::PackageBuy;

    engine::Ref<engine::Button> DetailsViewButton;
    std::optional<ShopTableRow> ShopData;
    std::shared_ptr<const ShopCommon::Display> ItemInfoData;
    bool IsPurchasePossible = true;

    void SetData(const ShopTableRow& row, std::shared_ptr<const ShopCommon::Display> display, std::function<void()> onSucceed) override;
    // Sets the price button up and its click action; false (the popup closed) when sold out.
    bool SetCurrencyButton(CurrencyButton* button, const ShopTableRow& row, std::function<void()> onSucceed);
    void OnClose() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine PeriodProductTimer();
    void ShowEnded();
};

// Registers the popup's and the reward line's prefabs.
void RegisterPackageBuyPopup();
