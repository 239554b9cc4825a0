#pragma once
// Display records of anything given as an item (currencies, units, unit pieces, cosmetics,
// packages), built from the item table's display reference and cached per (item id, amount), and
// the item lookups they use.
//
//   if (const auto shown = Utilities::Item::ItemUIDisplayData::Get(itemId, amount))
//       icon.SetSprite(atlas->GetSpriteFromRewardType(shown->RewardType, shown->IconPath));
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/enums/ProtocolEnums.h"

class PopupBase;

namespace Utilities {

// A reward preview popup: it reads the item itself from its id.
struct IRewardItemPopup {
    virtual ~IRewardItemPopup() = default;
    virtual void SetData(std::int32_t itemId) = 0;
};

struct Item {
    struct ItemUIDisplayData {
        std::int32_t Id = 0;
        std::string Name;  // a text key, or a fixed text by kind
        ::RewardType RewardType = ::RewardType::Invalid;
        std::int32_t Grade = 0;  // cosmetics only
        std::string ThumbnailPath;
        std::string IconPath;
        std::string ClaimableConditionDesc;
        bool InfoPopupCompatibility = false;
        std::string FullThumbnailPath;
        bool IsInfoPopup = false;  // packages only
        std::string InfoPopupDesc;
        bool IsRatePopup = false;
        std::string RatePopupDesc;

        // The cached record of the pair, else a new one, cached. Null (and nothing cached) for a
        // display reference of no known kind. A missing item row or referenced row (or a currency
        // picture index past its list) throws std::out_of_range naming the id; nothing is cached
        // then. The cache is never cleared.
        static std::shared_ptr<const ItemUIDisplayData> Get(std::int32_t itemId, std::int64_t amount);
        static std::size_t CacheSize();

        static constexpr std::string_view RewardUnitPopupPath = "Prefabs/UI/Popup/RewardUnitPopup";
        static constexpr std::string_view RewardSkinPopupPath = "Prefabs/UI/Popup/RewardSkinPopup";
        static constexpr std::string_view RewardItemPopupPath = "Prefabs/UI/Popup/RewardItemPopup";
        // The preview's path by kind: pilots and robots, skins, packages (items); empty otherwise.
        static std::string_view RewardPopupPath(::RewardType type);
        // Opens the preview of the record's kind through the popup manager (pooled) and hands it
        // the record's Id. Null, logged, when the kind has no preview, there is no popup manager or
        // nothing previewing is registered at the path.
        PopupBase* ShowRewardItemPopup() const;
    };

    // The grade of a frame, emoticon, skin or kill marker (throws std::out_of_range without the
    // row); 0 for every other kind.
    static std::int32_t GetRewardItemGrade(::RewardType rewardType, std::int32_t masterId);
    // Which picture of the currency to show for an amount (0 without a row or thresholds).
    static std::int32_t GetCurrencyThumbnailIndexByAmount(::CurrencyType currencyType, std::int64_t amount);
    static std::int32_t GetDunmothCurrencyThumbnailIndexByAmount(::DunmothCurrencyType currencyType, std::int64_t amount);
};

}  // namespace Utilities
