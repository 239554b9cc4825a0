#pragma once
// The shop's popups as the shop screen, its boxes and the lobby reach them: each popup is a
// library of its own, opened by its path through LobbyPages::OpenPopup and handed its data
// through one of these small interfaces, which the popup implements.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "client/System/Utilities/UtilitiesItem.h"
#include "protocol/core/Timestamp.h"
#include "tables/ShopTables.h"

namespace C2G {
struct PConditionalInAppPackageInfo;
}

namespace ShopPopupPaths {
inline constexpr std::string_view PackageBuy = "Prefabs/UI/Popup/PackageBuyPopup";
inline constexpr std::string_view ShopRefresh = "Prefabs/UI/Popup/ShopRefreshPopup";
inline constexpr std::string_view FilterSelect = "Prefabs/UI/Popup/FilterSelectPopup";
inline constexpr std::string_view ConditionalShop = "Prefabs/UI/Popup/ConditionalShopPopup";
inline constexpr std::string_view EncouragePackage = "Prefabs/UI/Popup/EncouragePackagePopup";
inline constexpr std::string_view RewardInfo = "Prefabs/UI/Popup/RewardInfoPopup";
inline constexpr std::string_view PremiumPassActive = "Prefabs/UI/Popup/PremiumPassActivePopup";
}  // namespace ShopPopupPaths

// The buy popup of a package row (the package boxes of the shop).
struct IPackageBuyPopup {
    virtual ~IPackageBuyPopup() = default;
    virtual void SetData(const ShopTableRow& row, std::shared_ptr<const Utilities::Item::ItemUIDisplayData> display,
                         std::function<void()> onSucceed) = 0;
};

// The daily offers' refresh, opened at `openUtc` (server time) for the season of `seasonIndex`.
struct IShopRefreshPopup {
    virtual ~IShopRefreshPopup() = default;
    virtual void SetData(rk::proto::Timestamp openUtc, std::int32_t seasonIndex) = 0;
};

// The skin tab's unit filter: the current filter (0: the recommended skins) and the callback the
// choice is reported to.
struct IFilterSelectPopup {
    virtual ~IFilterSelectPopup() = default;
    virtual void SetFilterInfo(std::int32_t selectedId, std::function<void(std::int32_t)> onSucceed) = 0;
};

// One timed package offer.
struct IEncouragePackagePopup {
    virtual ~IEncouragePackagePopup() = default;
    virtual void SetPackageInfo(const C2G::PConditionalInAppPackageInfo& info) = 0;
};
