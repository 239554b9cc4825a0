#pragma once
// What the lobby shop offers: the permanent catalogue (Shop), the products of the daily and
// weekly bundles (DailyShop, WeeklyShop), the offers the server triggers for one player
// (ConditionalShop), the advertisement products (AdShop), the display data of package items
// (Package) and a table nothing reads (GachaBox). The server sends which products are on
// offer; the screens look the identifiers up here. Sale windows compare instants with the
// table clock (tables/Clock.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "protocol/enums/ProtocolEnums.h"
#include "tables/Clock.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- Shop -----------------------------------------------------------------------------------

struct ShopTableRow {
    std::int32_t ShopID = 0;
    rk::tables::TableString ShopProductType;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    std::int32_t Type = 0;  // 1 currency, 2/3 units, 4 frame, 5 emoticon, 6 skin, 7 kill marker, 8 package, ...
    rk::tables::TableString ConsumeLogAction;
    std::int32_t Order = 0;
    std::int32_t FeaturedType = 0;  // 1 and up: home tab (1 package box, 2 product box)
    std::int32_t FeaturedNumber = 0;
    std::int32_t OwnedPilot = 0;  // 1 only if owned, 2 only if not owned
    std::int32_t OwnedPilotID = 0;
    std::int32_t OwnedRobot = 0;
    std::int32_t OwnedRobotID = 0;
    std::int32_t OwnedSkin = 0;
    std::int32_t OwnedSkinID = 0;
    std::int32_t RecommendSkin = 0;
    std::int32_t SkinGrade = 0;
    std::int32_t PayType = 0;  // 0 free, 1 store product, 2 in-game currency
    rk::tables::TableString InAppID;
    ::CurrencyType CurrencyType{};
    std::int32_t Price = 0;
    std::int32_t Price_Real = 0;
    std::int32_t BuyLimitCount = 0;  // 0: no limit
    std::int32_t BitGroup = 0;
    std::int32_t BitIndex = 0;  // taken modulo 64
    rk::tables::TableString Thumbnail;
    rk::tables::TableString DiscountTag;  // text key
    std::int32_t SaleTag = 0;  // 1-based sale-tag picture
    rk::tables::DateTime StartDate;
    rk::tables::DateTime EndDate;
    bool Hidden = false;
    bool CanPurchase = false;
    std::int32_t SellTime = 0;
    rk::tables::TableString ConditionalType;
    std::int32_t ConditionalValue = 0;
    static constexpr auto Columns() {
        using Self = ShopTableRow;
        return std::tuple{RK_COLUMN(ShopID), RK_COLUMN(ShopProductType), RK_COLUMN(ItemID),
                          RK_COLUMN(Amount), RK_COLUMN(Type), RK_COLUMN(ConsumeLogAction),
                          RK_COLUMN(Order), RK_COLUMN(FeaturedType), RK_COLUMN(FeaturedNumber),
                          RK_COLUMN(OwnedPilot), RK_COLUMN(OwnedPilotID), RK_COLUMN(OwnedRobot),
                          RK_COLUMN(OwnedRobotID), RK_COLUMN(OwnedSkin), RK_COLUMN(OwnedSkinID),
                          RK_COLUMN(RecommendSkin), RK_COLUMN(SkinGrade), RK_COLUMN(PayType),
                          RK_COLUMN(InAppID), RK_COLUMN(CurrencyType), RK_COLUMN(Price),
                          RK_COLUMN(Price_Real), RK_COLUMN(BuyLimitCount), RK_COLUMN(BitGroup),
                          RK_COLUMN(BitIndex), RK_COLUMN(Thumbnail), RK_COLUMN(DiscountTag),
                          RK_COLUMN(SaleTag), RK_COLUMN(StartDate), RK_COLUMN(EndDate),
                          RK_COLUMN(Hidden), RK_COLUMN(CanPurchase), RK_COLUMN(SellTime),
                          RK_COLUMN(ConditionalType), RK_COLUMN(ConditionalValue)};
    }
};

class ShopTable : public rk::tables::TableBase<ShopTableRow> {
public:
    static constexpr std::string_view FileName = "Shop";
    explicit ShopTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byShopID_(MakeDictionary(&Row::ShopID)) {}

    const Row* operator[](std::int32_t key) const { return byShopID_.Get(key); }
    const Row* GetByShopID(std::int32_t key) const { return byShopID_.Get(key); }
    bool TryGetByShopID(std::int32_t key, const Row*& row) const { return byShopID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byShopID_;
};

struct ShopTableExtension {
    struct CurrencyInfo {
        ::CurrencyType currency{};
        std::int32_t price = 0;  // Price_Real
        friend bool operator==(const CurrencyInfo&, const CurrencyInfo&) = default;
    };
    // (CurrencyType, Price_Real) of the first row in file order whose ShopID is shopId (a scan,
    // not the index); nothing when no row has it.
    static std::optional<CurrencyInfo> GetCurrencyInfo(const ShopTable& table, std::int32_t shopId);

    // StartDate <= now <= EndDate on instants, zero dates included (the home tab's
    // free-product mark).
    static bool IsInSaleWindow(const ShopTableRow& row, const rk::tables::DateTime& now);
    // The shop lists' and purchase popups' rule: a zero StartDate is no window (always on sale),
    // otherwise the sale window.
    static bool IsOnSale(const ShopTableRow& row, const rk::tables::DateTime& now);
    // The same against the table clock.
    static bool IsOnSale(const ShopTableRow& row) { return IsOnSale(row, rk::tables::TableClock::UtcNow()); }

    // The first-purchase bit of a BitIndex (taken modulo 64) within its group's set.
    static std::uint64_t FirstPurchaseBit(std::int32_t bitIndex) {
        return std::uint64_t{1} << (static_cast<std::uint32_t>(bitIndex) & 63u);
    }
    // The double first-purchase bonus is shown while the product's bit is clear, or while the
    // server sent no set for its group (groupSet empty).
    static bool ShowsFirstPurchaseBonus(const ShopTableRow& row, std::optional<std::int64_t> groupSet) {
        return !groupSet || (static_cast<std::uint64_t>(*groupSet) & FirstPurchaseBit(row.BitIndex)) == 0;
    }
    // The 0-based picture of a 1-based SaleTag on a widget with pictureCount pictures; nothing
    // for 0 or less or a number beyond the pictures.
    static std::optional<std::int32_t> SaleTagPicture(std::int32_t saleTag, std::int32_t pictureCount) {
        if (saleTag <= 0 || saleTag > pictureCount) return std::nullopt;
        return saleTag - 1;
    }
};

// ---- DailyShop, WeeklyShop ------------------------------------------------------------------

// The daily bundle's products; the first identifier the server sends is the free product.
struct DailyShopTableRow {
    std::int32_t DailyShopID = 0;
    std::int32_t Slot = 0;  // 1: the free slot
    std::int32_t Type = 0;  // numbered as Shop.Type
    rk::tables::TableString ConsumeLogAction;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    std::int32_t PoolPriority = 0;
    ::CurrencyType CurrencyType{};
    std::int32_t Price = 0;
    std::int32_t Price_Real = 0;
    std::int32_t SkinGrade = 0;
    rk::tables::TableString DiscountTag;
    std::int32_t SaleTag = 0;
    std::int32_t Probability = 0;
    static constexpr auto Columns() {
        using Self = DailyShopTableRow;
        return std::tuple{RK_COLUMN(DailyShopID), RK_COLUMN(Slot), RK_COLUMN(Type),
                          RK_COLUMN(ConsumeLogAction), RK_COLUMN(ItemID), RK_COLUMN(Amount),
                          RK_COLUMN(PoolPriority), RK_COLUMN(CurrencyType), RK_COLUMN(Price),
                          RK_COLUMN(Price_Real), RK_COLUMN(SkinGrade), RK_COLUMN(DiscountTag),
                          RK_COLUMN(SaleTag), RK_COLUMN(Probability)};
    }
};

class DailyShopTable : public rk::tables::TableBase<DailyShopTableRow> {
public:
    static constexpr std::string_view FileName = "DailyShop";
    explicit DailyShopTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byDailyShopID_(MakeDictionary(&Row::DailyShopID)) {}

    const Row* GetByDailyShopID(std::int32_t key) const { return byDailyShopID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byDailyShopID_;
};

// The weekly bundle's products: the daily layout with the key WeeklyShopID.
struct WeeklyShopTableRow {
    std::int32_t WeeklyShopID = 0;
    std::int32_t Slot = 0;
    std::int32_t Type = 0;
    rk::tables::TableString ConsumeLogAction;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    std::int32_t PoolPriority = 0;
    ::CurrencyType CurrencyType{};
    std::int32_t Price = 0;
    std::int32_t Price_Real = 0;
    std::int32_t SkinGrade = 0;
    rk::tables::TableString DiscountTag;
    std::int32_t SaleTag = 0;
    std::int32_t Probability = 0;
    static constexpr auto Columns() {
        using Self = WeeklyShopTableRow;
        return std::tuple{RK_COLUMN(WeeklyShopID), RK_COLUMN(Slot), RK_COLUMN(Type),
                          RK_COLUMN(ConsumeLogAction), RK_COLUMN(ItemID), RK_COLUMN(Amount),
                          RK_COLUMN(PoolPriority), RK_COLUMN(CurrencyType), RK_COLUMN(Price),
                          RK_COLUMN(Price_Real), RK_COLUMN(SkinGrade), RK_COLUMN(DiscountTag),
                          RK_COLUMN(SaleTag), RK_COLUMN(Probability)};
    }
};

class WeeklyShopTable : public rk::tables::TableBase<WeeklyShopTableRow> {
public:
    static constexpr std::string_view FileName = "WeeklyShop";
    explicit WeeklyShopTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byWeeklyShopID_(MakeDictionary(&Row::WeeklyShopID)) {}

    const Row* GetByWeeklyShopID(std::int32_t key) const { return byWeeklyShopID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byWeeklyShopID_;
};

// ---- ConditionalShop ------------------------------------------------------------------------

struct ConditionalShopTableRow {
    std::int32_t ConditionalShopID = 0;
    std::int32_t ItemID = 0;
    rk::tables::TableString ListName;  // text key
    std::int32_t Amount = 0;
    std::int32_t PayType = 0;
    ::CurrencyType CurrencyType{};
    std::int32_t Price = 0;
    std::int32_t Price_Real = 0;
    rk::tables::TableString Thumbnail;
    std::int32_t UnitThumbnail = 0;  // non-zero: a pilot id whose thumbnail pictures the offer
    rk::tables::TableString DiscountTag;
    std::int32_t SellTime = 0;
    bool Hidden = false;
    rk::tables::TableString ConsumeLogAction;
    static constexpr auto Columns() {
        using Self = ConditionalShopTableRow;
        return std::tuple{RK_COLUMN(ConditionalShopID), RK_COLUMN(ItemID), RK_COLUMN(ListName),
                          RK_COLUMN(Amount), RK_COLUMN(PayType), RK_COLUMN(CurrencyType),
                          RK_COLUMN(Price), RK_COLUMN(Price_Real), RK_COLUMN(Thumbnail),
                          RK_COLUMN(UnitThumbnail), RK_COLUMN(DiscountTag), RK_COLUMN(SellTime),
                          RK_COLUMN(Hidden), RK_COLUMN(ConsumeLogAction)};
    }
};

class ConditionalShopTable : public rk::tables::TableBase<ConditionalShopTableRow> {
public:
    static constexpr std::string_view FileName = "ConditionalShop";
    explicit ConditionalShopTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byConditionalShopID_(MakeDictionary(&Row::ConditionalShopID)) {}

    const Row* operator[](std::int32_t key) const { return byConditionalShopID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byConditionalShopID_;
};

// ---- AdShop ---------------------------------------------------------------------------------

struct AdShopTableRow {
    std::int32_t AdShopID = 0;
    std::int32_t Slot = 0;
    std::int32_t Type = 0;
    rk::tables::TableString ConsumeLogAction;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    std::int32_t BuyLimitCount = 0;
    static constexpr auto Columns() {
        using Self = AdShopTableRow;
        return std::tuple{RK_COLUMN(AdShopID), RK_COLUMN(Slot), RK_COLUMN(Type), RK_COLUMN(ConsumeLogAction),
                          RK_COLUMN(ItemID), RK_COLUMN(Amount), RK_COLUMN(BuyLimitCount)};
    }
};

class AdShopTable : public rk::tables::TableBase<AdShopTableRow> {
public:
    static constexpr std::string_view FileName = "AdShop";
    explicit AdShopTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byAdShopID_(MakeDictionary(&Row::AdShopID)) {}

    const Row* GetByAdShopID(std::int32_t key) const { return byAdShopID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byAdShopID_;
};

// ---- Package --------------------------------------------------------------------------------

// Display data of the items whose display reference is "Package", keyed by the item's display id.
struct PackageTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString Name;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString FullThumbnail;
    rk::tables::TableString SmallIcon;
    bool InfoPopup = false;
    rk::tables::TableString InfoPopupDesc;
    bool RatePopup = false;  // probability button beside a small confirm button
    rk::tables::TableString RatePopupDesc;
    bool OpeningSequence = false;  // the reward reveal opens a box first
    static constexpr auto Columns() {
        using Self = PackageTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Name), RK_COLUMN(Thumbnail), RK_COLUMN(FullThumbnail),
                          RK_COLUMN(SmallIcon), RK_COLUMN(InfoPopup), RK_COLUMN(InfoPopupDesc),
                          RK_COLUMN(RatePopup), RK_COLUMN(RatePopupDesc), RK_COLUMN(OpeningSequence)};
    }
};

class PackageTable : public rk::tables::TableBase<PackageTableRow> {
public:
    static constexpr std::string_view FileName = "Package";
    explicit PackageTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }
    bool TryGetByID(std::int32_t key, const Row*& row) const { return byID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

// ---- GachaBox: loaded, nothing reads it ------------------------------------------------------

struct GachaBoxTableRow {
    std::int32_t GachaBox = 0;
    rk::tables::TableString BoxDescShort;
    rk::tables::TableString BoxDescLong;
    std::int32_t ProbGroup = 0;
    static constexpr auto Columns() {
        using Self = GachaBoxTableRow;
        return std::tuple{RK_COLUMN(GachaBox), RK_COLUMN(BoxDescShort), RK_COLUMN(BoxDescLong), RK_COLUMN(ProbGroup)};
    }
};

class GachaBoxTable : public rk::tables::TableBase<GachaBoxTableRow> {
public:
    static constexpr std::string_view FileName = "GachaBox";
    explicit GachaBoxTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byGachaBox_(MakeDictionary(&Row::GachaBox)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byGachaBox_;
};
