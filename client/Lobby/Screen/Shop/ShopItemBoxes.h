#pragma once
// The four kinds of shop box: a currency pack, a package offer, a single product (shop, daily
// and weekly rows) and the today box (the free daily item and the rewarded-ad items). Each takes
// a table row, fills its picture, name, price button, tags, purchase count and countdown, and
// on a tap opens the matching purchase popup through the account model's shop structure, or,
// for the free daily item and the ad items, buys at once. Owners show and hide the boxes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ShopCommon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "tables/ShopTables.h"

// What every box has: the purchase button, the price widget, the bonus tag and the sale tags.
class ShopItemBox : public engine::Component {
public:
    engine::Ref<engine::Button> ShopPurchaseButton;
    engine::Ref<CurrencyButton> CurrencyButtonObj;
    engine::Ref<engine::GameObject> BounusTagObj;
    engine::Ref<engine::Text> BonusTagText;
    std::vector<engine::Ref<engine::GameObject>> SaleTagObj;
    std::shared_ptr<const ShopCommon::Display> ItemInfoData;
    bool IsPurchasePossible = true;

    // The shown sale tag (0-based), or -1.
    int ShownSaleTag() const;
    bool IsBonusTagShown() const;
    // The purchase button's press (what a tap does).
    void Press();

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void HideSaleTags();
    void SetBonusTag(std::string_view discountTag);
    void SetSaleTag(std::int32_t saleTag);
    void Bind(std::function<void()> onClick);
};

// Shared by the package and product boxes: the countdown to an end instant.
class ShopCountdownBox : public ShopItemBox {
public:
    engine::Ref<engine::GameObject> EndDateObj;
    engine::Ref<engine::Text> EndDateText;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void StopCountdown();
    void StartCountdown(std::int64_t endTicks);
    void ShowEnded();
    // The window rule of a shop row: a countdown only for a row with a start whose end is
    // within a year; white and running while started, not ended and purchasable, else ended.
    // True when the countdown object was shown.
    bool SetWindowCountdown(const rk::tables::DateTime& start, const rk::tables::DateTime& end);

private:
    engine::Routine Countdown(std::int64_t endTicks);
    engine::RoutineHandle countdown_;
    std::int64_t countdownEnd_ = 0;  // the running countdown's end (0: none)
};

class ItemBoxCurrency : public ShopItemBox {
public:
    engine::Ref<engine::Image> ItemGoodsImage;
    engine::Ref<engine::Text> NameText, NameSubText;
    engine::Ref<engine::GameObject> DoubleBonusTagObj;
    std::optional<ShopTableRow> ShopData;

    void SetShopData(const ShopTableRow& inShopData, std::shared_ptr<const ShopCommon::Display> inItemInfo);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemBoxPackage : public ShopCountdownBox {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Shop/Products/ItemBoxPackage";

    engine::Ref<engine::Image> EndDateBG, MainImages;
    engine::Ref<engine::Text> NameText, SubNameText, BuyLimitText;
    engine::Ref<engine::GameObject> BottomObj;
    std::optional<ShopTableRow> ShopData;

    void SetShopData(const ShopTableRow& inShopData, std::shared_ptr<const ShopCommon::Display> inItemInfo, bool isMonthly);
    void OnClickBuyButton();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemBoxProduct : public ShopCountdownBox {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Shop/Products/ItemBoxProduct";

    engine::Ref<engine::Image> TopBgImage, ItemBoxBGImage, ItemBoxImage, CollectionImage, EmoticonImage, PowerShotImage,
        RakmoorImage, RobotImage;
    engine::Ref<engine::GameObject> ItemBoxObj, CollectionObj, EmoticonObj, PowerShotObj, UnitObj, PowerShotIcon, RobotPartIcon,
        PurchaseCountObj, GradeObj, NoPurchaseButton;
    engine::Ref<engine::Text> PowerShotText, PurchaseCountText, GradeText, NameText, SubNameText;
    std::optional<ShopTableRow> ShopData;
    std::optional<DailyShopTableRow> DailyShopData;
    std::optional<WeeklyShopTableRow> WeeklyShopData;

    void SetShopData(const ShopTableRow& inShopData, std::shared_ptr<const ShopCommon::Display> inItemInfo, bool isMonthly);
    void SetDailyShopData(const DailyShopTableRow& inDailyShopData, std::shared_ptr<const ShopCommon::Display> inItemInfo);
    void SetWeeklyShopData(const WeeklyShopTableRow& shopData, std::shared_ptr<const ShopCommon::Display> itemData);
    void OnClickBuyButton();
    void OnClickDailyBuyButton();
    void OnClickWeeklyBuyButton();
    // The viewer of the five that is shown ("" when none).
    std::string_view ShownViewer() const;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ResetViewers();
    void SetName(std::int32_t type, std::int32_t amount);
    void SetItemViewer(std::int32_t inTableType, std::int32_t amount);
    void SetGrade(const std::string& text, std::int32_t grade);
    bool OwnsDisplayedItem() const;
};

class ItemBoxToday : public ShopItemBox {
public:
    engine::Ref<engine::GameObject> NoPurchaseButton, FreeButtonObj;
    engine::Ref<engine::Image> TodayBoxImage;
    engine::Ref<engine::Text> NameText, CountText, LimitText;
    std::optional<DailyShopTableRow> DailyShopData;
    std::optional<AdShopTableRow> AdShopData;

    void SetShopData(const DailyShopTableRow& inDailyShopData, bool inIsPurchasePossible);
    void SetShopData(const AdShopTableRow& inAdShopData, bool inIsPurchasePossible);
    void OnClickBuyButton();
    void OnClickAdButton();

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool Fill(std::int32_t itemId, std::int32_t amount, std::int32_t type, bool inIsPurchasePossible);
};
