#pragma once
// Currencies and rewards: the in-game currencies (DefCurrency) and those of the linked outside
// account (DefDunmothCurrency) with their pictures by amount and the battle token's recharge;
// what a duplicate reward turns into (ExchangeRatio); the contents of reward bundles
// (RewardGroup); one-time rewards (OnceReward); what a new account starts with (UserInit); and
// five tables nothing reads (DefRewardType, RewardSelectPilotGroup, PlayReward,
// OnceRewardEnum, ReserveMail).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "protocol/enums/ProtocolEnums.h"
#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

namespace Enums {
// What a one-time reward serves (OnceRewardEnum.OnceRewardEnumString).
#define RK_TABLE_ENUMS_ONCEREWARDENUM(X) X(None, 0) X(BeginnerGuide, 1)
RK_DEFINE_ENUM(OnceRewardEnum, std::int32_t, RK_TABLE_ENUMS_ONCEREWARDENUM)
}  // namespace Enums

// ---- DefCurrency, DefDunmothCurrency --------------------------------------------------------

// One currency: its texts, its pictures by amount and its cap. Only the battle token
// (CurrencyType::BattleToken) recharges.
template <typename Id>
struct CurrencyDefinitionRow {
    Id ID{};
    rk::tables::TableString Name;  // text key
    rk::tables::TableString Desc;  // text key, shown when granted
    rk::tables::TableArray<rk::tables::TableString> Thumbnails;  // one picture per amount step
    rk::tables::TableArray<std::int32_t> ThumbnailConditions;  // ascending amount thresholds
    rk::tables::TableString SmallIcon;
    std::int32_t MaxValue = 0;
    bool AutoCharge = false;
    std::int32_t ChargePeriod = 0;  // seconds per recharge step
    std::int32_t ChargeAmount = 0;  // added per step; 0 or less: no recharge
    static constexpr auto Columns() {
        using Self = CurrencyDefinitionRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Name), RK_COLUMN(Desc), RK_COLUMN(Thumbnails),
                          RK_COLUMN(ThumbnailConditions), RK_COLUMN(SmallIcon), RK_COLUMN(MaxValue),
                          RK_COLUMN(AutoCharge), RK_COLUMN(ChargePeriod), RK_COLUMN(ChargeAmount)};
    }
};

using DefCurrencyTableRow = CurrencyDefinitionRow<::CurrencyType>;
using DefDunmothCurrencyTableRow = CurrencyDefinitionRow<::DunmothCurrencyType>;

class DefCurrencyTable : public rk::tables::TableBase<DefCurrencyTableRow> {
public:
    static constexpr std::string_view FileName = "DefCurrency";
    explicit DefCurrencyTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](::CurrencyType key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<::CurrencyType, Row> byID_;
};

class DefDunmothCurrencyTable : public rk::tables::TableBase<DefDunmothCurrencyTableRow> {
public:
    static constexpr std::string_view FileName = "DefDunmothCurrency";
    explicit DefDunmothCurrencyTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](::DunmothCurrencyType key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<::DunmothCurrencyType, Row> byID_;
};

struct CurrencyTableExtension {
    // The picture index of an amount: with k the number of leading thresholds the amount
    // reaches (stopping at the first one above it), k - 1, and 0 when k is 0 or there are no
    // thresholds.
    static std::size_t ThumbnailIndex(std::span<const std::int32_t> conditions, std::int64_t amount);
    // The picture of an amount; nothing when Thumbnails has no entry at that index.
    template <typename Id>
    static const rk::tables::TableString* Thumbnail(const CurrencyDefinitionRow<Id>& row, std::int64_t amount) {
        const std::size_t i = ThumbnailIndex(row.ThumbnailConditions, amount);
        return i < row.Thumbnails.size() ? &row.Thumbnails[i] : nullptr;
    }

    struct Recharge {
        std::int32_t amount = 0;
        std::int64_t lastChargeTicks = 0;  // UTC instant of the last recharge step
        friend bool operator==(const Recharge&, const Recharge&) = default;
    };
    // The battle token's recharge: ChargeAmount per whole ChargePeriod elapsed since the last
    // recharge, the last recharge time moving forward one period per step, the amount never
    // raised above MaxValue (an amount already at or above it stays as it is). Rows other than
    // the battle token, a ChargeAmount or ChargePeriod of 0 or less, and a clock behind the
    // last recharge change nothing.
    static Recharge Recharged(const DefCurrencyTableRow& row, std::int32_t amount, std::int64_t lastChargeTicks,
                              std::int64_t nowTicks);
};

// ---- DefRewardType: loaded, nothing reads it --------------------------------------------------

struct DefRewardTypeTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString Name;
    static constexpr auto Columns() {
        using Self = DefRewardTypeTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Name)};
    }
};

class DefRewardTypeTable : public rk::tables::TableBase<DefRewardTypeTableRow> {
public:
    static constexpr std::string_view FileName = "DefRewardType";
    explicit DefRewardTypeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

// ---- ExchangeRatio --------------------------------------------------------------------------

// What a reward the player already owns turns into; (RewardType, Grade) names a row.
struct ExchangeRatioTableRow {
    ::RewardType RewardType{};
    std::int32_t Grade = 0;
    ::CurrencyType ExchangeCurrencyType{};
    std::int32_t Amount = 0;
    static constexpr auto Columns() {
        using Self = ExchangeRatioTableRow;
        return std::tuple{RK_COLUMN(RewardType), RK_COLUMN(Grade), RK_COLUMN(ExchangeCurrencyType), RK_COLUMN(Amount)};
    }
};

class ExchangeRatioTable : public rk::tables::TableBase<ExchangeRatioTableRow> {
public:
    static constexpr std::string_view FileName = "ExchangeRatio";
    explicit ExchangeRatioTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byRewardType_(MakeArrayDictionary(&Row::RewardType)) {}

private:
    rk::tables::GroupedIndex<::RewardType, Row> byRewardType_;
};

struct ExchangeRatioTableExtension {
    // The first row in file order with both columns equal, or nothing.
    static const ExchangeRatioTableRow* Find(const ExchangeRatioTable& table, ::RewardType type, std::int32_t grade) {
        return table.Find([&](const ExchangeRatioTableRow& r) { return r.RewardType == type && r.Grade == grade; });
    }
};

// ---- RewardGroup ----------------------------------------------------------------------------

// The contents of reward bundles; an item's RewardGroupID names one group (ID).
struct RewardGroupTableRow {
    std::int32_t ID = 0;
    std::int32_t GroupID = 0;  // entry within the bundle
    ::RewardType RewardType{};
    std::int32_t SubType = 0;  // the thing given (an Item id; a unit id in the unit reward popup)
    std::int32_t CountMin = 0;
    std::int32_t CountMax = 0;  // the amount shown
    std::int32_t Probabilty = 0;
    static constexpr auto Columns() {
        using Self = RewardGroupTableRow;
        return std::tuple{RK_COLUMN(ID),       RK_COLUMN(GroupID),  RK_COLUMN(RewardType), RK_COLUMN(SubType),
                          RK_COLUMN(CountMin), RK_COLUMN(CountMax), RK_COLUMN(Probabilty)};
    }
};

class RewardGroupTable : public rk::tables::TableBase<RewardGroupTableRow> {
public:
    static constexpr std::string_view FileName = "RewardGroup";
    explicit RewardGroupTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    const rk::tables::RowGroup<Row>* GetByID(std::int32_t key) const { return byID_.Get(key); }
    bool TryGetByID(std::int32_t key, const rk::tables::RowGroup<Row>*& rows) const { return byID_.TryGet(key, rows); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

struct RewardGroupTableExtension {
    // A bundle's entries as the package and offer screens list them: one per distinct GroupID
    // in file order, each the first row of its GroupID.
    static std::vector<const RewardGroupTableRow*> Entries(const rk::tables::RowGroup<RewardGroupTableRow>& bundle);
};

// ---- RewardSelectPilotGroup, PlayReward: loaded, nothing reads them ---------------------------

struct RewardSelectPilotGroupTableRow {
    std::int32_t ID = 0;
    std::int32_t GroupID = 0;
    std::int32_t PilotMasterId = 0;
    static constexpr auto Columns() {
        using Self = RewardSelectPilotGroupTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(GroupID), RK_COLUMN(PilotMasterId)};
    }
};

class RewardSelectPilotGroupTable : public rk::tables::TableBase<RewardSelectPilotGroupTableRow> {
public:
    static constexpr std::string_view FileName = "RewardSelectPilotGroup";
    explicit RewardSelectPilotGroupTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

struct PlayRewardTableRow {
    std::int32_t Id = 0;
    std::int32_t Mode = 0;
    std::int32_t Rank = 0;
    std::int32_t Group = 0;
    rk::tables::TableString GroupIcon;
    std::int32_t RewardId = 0;
    std::int32_t RewardItem = 0;
    std::int32_t DecreaseAmount = 0;
    std::int32_t PowershotAmount = 0;
    static constexpr auto Columns() {
        using Self = PlayRewardTableRow;
        return std::tuple{RK_COLUMN(Id),         RK_COLUMN(Mode),           RK_COLUMN(Rank),
                          RK_COLUMN(Group),      RK_COLUMN(GroupIcon),      RK_COLUMN(RewardId),
                          RK_COLUMN(RewardItem), RK_COLUMN(DecreaseAmount), RK_COLUMN(PowershotAmount)};
    }
};

class PlayRewardTable : public rk::tables::TableBase<PlayRewardTableRow> {
public:
    static constexpr std::string_view FileName = "PlayReward";
    explicit PlayRewardTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byMode_(MakeArrayDictionary(&Row::Mode)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byMode_;
};

// ---- OnceReward, OnceRewardEnum -------------------------------------------------------------

struct OnceRewardTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString OnceRewardEnum;  // an Enums::OnceRewardEnum member name, as text
    std::int32_t BitIndex = 0;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    static constexpr auto Columns() {
        using Self = OnceRewardTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(OnceRewardEnum), RK_COLUMN(BitIndex), RK_COLUMN(ItemID),
                          RK_COLUMN(Amount)};
    }
};

class OnceRewardTable : public rk::tables::TableBase<OnceRewardTableRow> {
public:
    static constexpr std::string_view FileName = "OnceReward";
    explicit OnceRewardTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

struct OnceRewardTableExtension {
    // The beginner guide's reward: the first row in file order whose OnceRewardEnum is
    // "BeginnerGuide"; nothing (the guide closes) when there is none.
    static const OnceRewardTableRow* BeginnerGuideReward(const OnceRewardTable& table) {
        return table.Find([](const OnceRewardTableRow& r) { return r.OnceRewardEnum == "BeginnerGuide"; });
    }
};

struct OnceRewardEnumTableRow {
    rk::tables::TableString OnceRewardEnumID;
    Enums::OnceRewardEnum OnceRewardEnumString{};
    rk::tables::TableString OnceRewardEnumDesc;
    static constexpr auto Columns() {
        using Self = OnceRewardEnumTableRow;
        return std::tuple{RK_COLUMN(OnceRewardEnumID), RK_COLUMN(OnceRewardEnumString), RK_COLUMN(OnceRewardEnumDesc)};
    }
};

class OnceRewardEnumTable : public rk::tables::TableBase<OnceRewardEnumTableRow> {
public:
    static constexpr std::string_view FileName = "OnceRewardEnum";
    explicit OnceRewardEnumTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byOnceRewardEnumID_(MakeDictionary(&Row::OnceRewardEnumID)) {}

private:
    rk::tables::UniqueIndex<std::string, Row> byOnceRewardEnumID_;
};

// ---- UserInit -------------------------------------------------------------------------------

// What a new account is given.
struct UserInitTableRow {
    std::int32_t ID = 0;
    ::RewardType RewardType{};
    std::int32_t SubType = 0;  // the unit id on Pilot and Robot rows
    std::int32_t Amount = 0;
    std::int32_t AutoEquip = 0;
    static constexpr auto Columns() {
        using Self = UserInitTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(RewardType), RK_COLUMN(SubType), RK_COLUMN(Amount), RK_COLUMN(AutoEquip)};
    }
};

class UserInitTable : public rk::tables::TableBase<UserInitTableRow> {
public:
    static constexpr std::string_view FileName = "UserInit";
    explicit UserInitTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

struct UserInitTableExtension {
    // The starting pilot and robot: the first row in file order of RewardType Pilot, or Robot.
    static const UserInitTableRow* StartingPilot(const UserInitTable& table) { return First(table, ::RewardType::Pilot); }
    static const UserInitTableRow* StartingRobot(const UserInitTable& table) { return First(table, ::RewardType::Robot); }

private:
    static const UserInitTableRow* First(const UserInitTable& table, ::RewardType type) {
        return table.Find([&](const UserInitTableRow& r) { return r.RewardType == type; });
    }
};

// ---- ReserveMail: loaded, nothing reads it ------------------------------------------------------

struct ReserveMailTableRow {
    std::int32_t Id = 0;
    std::int32_t MailType = 0;
    bool IsLocale = false;
    rk::tables::TableString TitleText;
    rk::tables::TableString DescText;
    rk::tables::TableString RewardText;
    rk::tables::DateTime StartDate;
    rk::tables::DateTime EndDate;
    std::int32_t Duration = 0;
    rk::tables::TableString ConditionValue;
    static constexpr auto Columns() {
        using Self = ReserveMailTableRow;
        return std::tuple{RK_COLUMN(Id),         RK_COLUMN(MailType),  RK_COLUMN(IsLocale), RK_COLUMN(TitleText),
                          RK_COLUMN(DescText),   RK_COLUMN(RewardText), RK_COLUMN(StartDate), RK_COLUMN(EndDate),
                          RK_COLUMN(Duration),   RK_COLUMN(ConditionValue)};
    }
};

class ReserveMailTable : public rk::tables::TableBase<ReserveMailTableRow> {
public:
    static constexpr std::string_view FileName = "ReserveMail";
    explicit ReserveMailTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};
