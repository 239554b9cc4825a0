// The lobby's shop and reward tables: sale windows against the table clock (instants, so a
// device zone cannot move them), first-purchase bits, sale tags, currency pictures and the
// battle token's recharge, exchange, bundle, beginner-guide and starting-unit lookups.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/Clock.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/tests/TableLoad.h"

namespace shop_reward_tables_test {
namespace {

using rk::tables::DateTime;
using rk::tables::DateTimeKind;
using rk::tables::DeviceTimeZone;
using rk::tables::TableClock;
using rk::tables::testing::LoadRows;

// Zone offsets are given to the provider in ticks, so hours are scaled here.
constexpr std::int64_t kHour = 3600 * DateTime::TicksPerSecond;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }

// Holds the device zone at one offset for the length of a scope. SetProvider hands back the
// provider it replaces, which is kept and reinstalled by the destructor, so a failed ASSERT that
// leaves the test early still restores it. The instant passed to the provider is ignored, so there
// are no daylight-saving changes.
class FixedZone {
public:
    explicit FixedZone(std::int64_t offsetTicks)
        : previous_(DeviceTimeZone::SetProvider([offsetTicks](std::int64_t) { return offsetTicks; })) {}
    ~FixedZone() { DeviceTimeZone::SetProvider(std::move(previous_)); }

private:
    DeviceTimeZone::Provider previous_;
};

// A clock that stands still, so a sale window can be judged at a chosen moment whatever the real
// date is.
class FixedClock final : public rk::tables::IClockProvider {
public:
    explicit FixedClock(DateTime now) : now_(now) {}
    DateTime UtcNow() const override { return now_; }

private:
    DateTime now_;
};

// Sets only the key and the window; the remaining fields keep the row's defaults.
ShopTableRow Product(std::int32_t id, DateTime start, DateTime end) {
    ShopTableRow row;
    row.ShopID = id;
    row.StartDate = start;
    row.EndDate = end;
    return row;
}

// Checks two rules side by side, which differ only when the start is zero. IsOnSale then ignores
// the end, while IsInSaleWindow still requires now to be no later than it. With a zero start, an
// end of 8 March 2024 and a now in 2030, the first is true and the second false. With both dates
// zero, the window has long ended, so only IsOnSale is true.
TEST(ShopTablesTest, SaleWindowsIncludeBothEndsAndTakeAZeroStartAsNoWindow) {
    const DateTime start = Utc(2024, 3, 1, 10);
    const DateTime end = Utc(2024, 3, 8, 10);
    const DateTime zero;  // binary 0: 0001-01-01, unspecified
    struct Case {
        const char* what;
        DateTime start, end, now;
        bool onSale;        // shop lists and purchase popups
        bool inSaleWindow;  // the home tab's free-product mark
    };
    const Case cases[] = {
        {"before the start", start, end, Utc(2024, 3, 1, 9, 59, 59), false, false},
        {"at the start", start, end, start, true, true},
        {"inside", start, end, Utc(2024, 3, 4), true, true},
        {"at the end", start, end, end, true, true},
        {"after the end", start, end, Utc(2024, 3, 8, 10, 0, 1), false, false},
        {"zero start, before the end", zero, end, Utc(2024, 3, 4), true, true},
        {"zero start, after the end", zero, end, Utc(2030, 1, 1), true, false},
        {"zero start, zero end", zero, zero, Utc(2024, 3, 4), true, false},
        // An unspecified date stands for its ticks read as UTC.
        {"unspecified start", DateTime(2024, 3, 1, 10), end, start, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShopTableRow row = Product(1, c.start, c.end);
        EXPECT_EQ(ShopTableExtension::IsOnSale(row, c.now), c.onSale);
        EXPECT_EQ(ShopTableExtension::IsInSaleWindow(row, c.now), c.inSaleWindow);
    }
}

// A local-kind date is stored as its UTC instant and read as device-local time. Comparing the
// local reading with the UTC clock would move every window by the zone's offset; the windows
// compare the instant, so the same file opens and closes at the same moment in every zone.
TEST(ShopTablesTest, LocalDatesOpenAndCloseAtTheirInstantInEveryZone) {
    const DateTime startUtc = Utc(2024, 6, 1, 0);
    const DateTime endUtc = Utc(2024, 6, 2, 0);
    // The offsets lie on both sides of UTC and include none at all. For 1 June 00:00 UTC, +9 hours
    // reads as 09:00 the same day, while -5 hours reads as 19:00 on 31 May.
    for (const std::int64_t offset : {9 * kHour, -5 * kHour, 0 * kHour, 14 * kHour}) {
        SCOPED_TRACE(offset / kHour);
        // Must be in place before the dates are built and last through the probes, since a local
        // date's reading depends on the current offset.
        const FixedZone zone(offset);
        ShopTableRow row = Product(7, *DateTime::LocalFromUtc(startUtc.Ticks()), *DateTime::LocalFromUtc(endUtc.Ticks()));
        const auto table = LoadRows<ShopTable>({row});
        ASSERT_NE(table, nullptr);
        // Refers to a row inside the table, so the table has to outlive the probes below.
        const ShopTableRow& loaded = *table->GetByShopID(7);
        ASSERT_EQ(loaded.StartDate.Kind(), DateTimeKind::Local);
        EXPECT_EQ(loaded.StartDate.Ticks(), startUtc.Ticks() + offset);  // the local reading
        EXPECT_EQ(loaded.StartDate.UtcTicks(), startUtc.Ticks());
        struct Probe {
            DateTime now;
            bool onSale;
        };
        // Probes sit one tick outside each end and exactly on it, so an end that became exclusive,
        // or a shift of a single tick, would show.
        const Probe probes[] = {
            {DateTime(startUtc.Ticks() - 1, DateTimeKind::Utc), false},
            {startUtc, true},
            {endUtc, true},
            {DateTime(endUtc.Ticks() + 1, DateTimeKind::Utc), false},
        };
        for (const auto& p : probes) EXPECT_EQ(ShopTableExtension::IsOnSale(loaded, p.now), p.onSale) << p.now.ToString();
    }
    Tables::Clear();
}

// First checks the default clock against the system clock, then swaps in fixed clocks to show that
// the overload without a time follows whichever provider is installed.
TEST(ShopTablesTest, TheTableClockIsTheDeviceUtcClockUntilAnotherIsInstalled) {
    using namespace std::chrono;
    const auto deviceNow = [] {
        // DateTime counts ticks of 1/10,000,000 second from year 1, while system_clock counts from
        // 1970, so the duration is converted to ticks and the epoch's tick count is added.
        const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
        return DateTime::UnixEpochTicks + since.count();
    };
    // The table clock is read between two device readings, so its value can be bounded without a
    // tolerance. The order of these three calls matters.
    const std::int64_t before = deviceNow();
    const DateTime now = TableClock::UtcNow();
    const std::int64_t after = deviceNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_LE(before, now.Ticks());
    EXPECT_LE(now.Ticks(), after);

    // The account model installs the server-corrected clock; the rules without a `now` read it.
    const ShopTableRow row = Product(1, Utc(2020, 1, 1), Utc(2020, 1, 31));
    // 15 January falls inside the window of 1 to 31 January; 1 February, installed next, falls
    // after it.
    TableClock::SetProvider(std::make_shared<FixedClock>(Utc(2020, 1, 15)));
    EXPECT_TRUE(ShopTableExtension::IsOnSale(row));
    TableClock::SetProvider(std::make_shared<FixedClock>(Utc(2020, 2, 1)));
    EXPECT_FALSE(ShopTableExtension::IsOnSale(row));
    // The provider is shared state that outlives this test; left in place, the fixed clock would
    // hold later tests at 1 February 2020.
    TableClock::SetProvider(nullptr);  // back to the device clock
    EXPECT_GE(TableClock::UtcNow().Ticks(), after);
}

// Two rows share id 10 with different prices, and each way of looking a row up must settle on the
// earlier one.
TEST(ShopTablesTest, LookupsTakeTheFirstRowOfARepeatedKey) {
    ShopTableRow first = Product(10, {}, {});
    first.CurrencyType = CurrencyType::Gold;
    first.Price_Real = 300;
    // Copied after the currency and price are set, so the two rows share a key and differ only in
    // the fields changed below.
    ShopTableRow second = first;
    second.CurrencyType = CurrencyType::PaidDiamond;
    second.Price_Real = 5;
    ShopTableRow other = Product(11, {}, {});
    other.CurrencyType = CurrencyType::FreeDiamond;
    other.Price_Real = 40;
    const auto table = LoadRows<ShopTable>({first, second, other});
    ASSERT_NE(table, nullptr);

    struct Case {
        std::int32_t id;
        std::optional<ShopTableExtension::CurrencyInfo> info;
    };
    const Case cases[] = {
        {10, ShopTableExtension::CurrencyInfo{CurrencyType::Gold, 300}},
        {11, ShopTableExtension::CurrencyInfo{CurrencyType::FreeDiamond, 40}},
        {12, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ShopTableExtension::GetCurrencyInfo(*table, c.id), c.info);
        const ShopTableRow* row = nullptr;
        // Runs before the other lookups because it fills the pointer they are compared with.
        // Comparing addresses shows that they find the same row, not merely an equal one; for id
        // 12 they all have to give null.
        EXPECT_EQ(table->TryGetByShopID(c.id, row), c.info.has_value());
        EXPECT_EQ((*table)[c.id], row);
        EXPECT_EQ(table->GetByShopID(c.id), row);
        if (c.info) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Price_Real, c.info->price);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
    Tables::Clear();
}

// The bonus shows while the product's bit in the group set is clear. Index 3 with 0b0111 still
// shows it, since only bits 0 to 2 are set. Indexes wrap modulo 64, so 64 reads bit 0 and -1 reads
// bit 63. Without a set, nothing counts as bought and the bonus shows.
TEST(ShopTablesTest, FirstPurchaseBitsAndSaleTags) {
    struct BitCase {
        std::int32_t bitIndex;
        std::optional<std::int64_t> groupSet;
        bool bonus;
    };
    const BitCase bits[] = {
        {0, std::nullopt, true},          // the server sent no set for the group
        {0, 0b1, false},
        {64, 0b1, false},                 // 64 names the same bit as 0
        {3, 0b0111, true},
        {63, std::int64_t{-1}, false},    // the sign bit
        {-1, std::int64_t{1} << 63, false},  // -1 taken modulo 64 is bit 63
    };
    for (const auto& c : bits) {
        ShopTableRow row;
        row.BitIndex = c.bitIndex;
        EXPECT_EQ(ShopTableExtension::ShowsFirstPurchaseBonus(row, c.groupSet), c.bonus) << c.bitIndex;
    }
    struct TagCase {
        std::int32_t saleTag, pictures;
        std::optional<std::int32_t> picture;
    };
    // Tags count from 1 and pictures from 0, so tag 2 gives picture 1. With two pictures, tag 3 is
    // past the end and gives none, as do zero and negative tags.
    const TagCase tags[] = {{1, 2, 0}, {2, 2, 1}, {3, 2, std::nullopt}, {0, 2, std::nullopt}, {-1, 2, std::nullopt}};
    for (const auto& c : tags) EXPECT_EQ(ShopTableExtension::SaleTagPicture(c.saleTag, c.pictures), c.picture) << c.saleTag;
}

// Writes one file from a daily row and loads it under both table names. The value written as
// DailyShopID comes back as WeeklyShopID, so the two row types must keep their columns in step.
TEST(ShopTablesTest, DailyAndWeeklyFilesShareTheirLayout) {
    DailyShopTableRow daily;
    daily.DailyShopID = 501;
    daily.Slot = 1;
    daily.ItemID = 9001;
    daily.CurrencyType = CurrencyType::Gold;
    daily.Price_Real = 1200;
    daily.DiscountTag = "UI_Bonus";
    const auto file = rk::tables::WriteTableFile<DailyShopTableRow>(std::vector{daily});
    ASSERT_EQ(Tables::Load_Seperate(file, "WeeklyShop").rows, 1u);
    ASSERT_EQ(Tables::Load_Seperate(file, "DailyShop").rows, 1u);
    const WeeklyShopTableRow* weekly = Tables::WeeklyShop()->GetByWeeklyShopID(501);
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(weekly->ItemID, 9001);
    EXPECT_EQ(weekly->Price_Real, 1200);
    EXPECT_EQ(weekly->DiscountTag, "UI_Bonus");
    EXPECT_NE(Tables::DailyShop()->GetByDailyShopID(501), nullptr);
    EXPECT_EQ(Tables::DailyShop()->GetByDailyShopID(502), nullptr);
    Tables::Clear();
}

// Gives each table one row with its own id, then checks a hit and, for offers and packages, a
// miss. The box table is checked by row count alone.
TEST(ShopTablesTest, OffersPackagesAndTheTableNothingReads) {
    ConditionalShopTableRow offer;
    offer.ConditionalShopID = 3;
    AdShopTableRow ad;
    ad.AdShopID = 4;
    PackageTableRow package;
    package.ID = 5;
    package.RatePopup = true;
    GachaBoxTableRow box;
    box.GachaBox = 6;
    const auto offers = LoadRows<ConditionalShopTable>({offer});
    const auto ads = LoadRows<AdShopTable>({ad});
    const auto packages = LoadRows<PackageTable>({package});
    const auto boxes = LoadRows<GachaBoxTable>({box});
    ASSERT_TRUE(offers && ads && packages && boxes);
    EXPECT_NE((*offers)[3], nullptr);
    EXPECT_EQ((*offers)[4], nullptr);
    EXPECT_NE(ads->GetByAdShopID(4), nullptr);
    const PackageTableRow* row = nullptr;
    EXPECT_TRUE(packages->TryGetByID(5, row));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->RatePopup);
    // The pointer still holds the row found above, so this miss shows that a failed lookup resets
    // it to null instead of leaving the old row.
    EXPECT_FALSE(packages->TryGetByID(6, row));
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(boxes->Count(), 1u);
    Tables::Clear();
}

// The picture is the number of leading thresholds the amount reaches, less one, and never below 0.
// With 0, 100 and 1000, an amount of 150 reaches two and gives picture 1, and exactly 1000 reaches
// all three and gives 2. An empty list, or an amount below the first threshold, gives 0.
TEST(RewardTablesTest, CurrencyPictureByAmount) {
    struct Case {
        std::vector<std::int32_t> thresholds;
        std::int64_t amount;
        std::size_t picture;
    };
    const std::vector<std::int32_t> steps = {0, 100, 1000};
    const Case cases[] = {
        {steps, 50, 0}, {steps, 150, 1}, {steps, 999, 1}, {steps, 1000, 2}, {steps, 5000, 2},
        {{}, 0, 0},     {{}, 123456, 0}, {{10, 20}, 5, 0},  // below the first threshold
        {{10, 20}, -7, 0},
        {{0, 500, 100}, 300, 0},  // out of order: counting stops at the first threshold above
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyTableExtension::ThumbnailIndex(c.thresholds, c.amount), c.picture) << c.amount;
    }
    DefCurrencyTableRow gold;
    gold.ID = CurrencyType::Gold;
    // Two pictures against three thresholds: 150 selects index 1, which exists, while 5000 selects
    // index 2, which must yield null and not a read past the list.
    gold.Thumbnails = {"Gold_1", "Gold_2"};
    gold.ThumbnailConditions = {0, 100, 1000};
    const auto table = LoadRows<DefCurrencyTable>({gold});
    ASSERT_NE(table, nullptr);
    const DefCurrencyTableRow* row = (*table)[CurrencyType::Gold];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(*CurrencyTableExtension::Thumbnail(*row, 150), "Gold_2");
    EXPECT_EQ(CurrencyTableExtension::Thumbnail(*row, 5000), nullptr);  // picture 2 is missing
    EXPECT_EQ((*table)[CurrencyType::FreeDiamond], nullptr);
    Tables::Clear();
}

// Elapsed time is counted in whole periods, each adding the step up to the maximum, and the charge
// time advances by those periods only. After 150 seconds of 60-second periods, 3 becomes 5 and the
// time moves by 120 seconds; the other 30 count toward the next charge.
TEST(RewardTablesTest, TheBattleTokenRechargesByWholePeriods) {
    constexpr std::int64_t s = DateTime::TicksPerSecond;
    const std::int64_t last = Utc(2024, 1, 1).Ticks();
    struct Case {
        const char* what;
        CurrencyType id;
        std::int32_t period, step, max, amount;
        std::int64_t elapsed;
        std::int32_t amountAfter;
        // Ticks from the old charge time to the new one, so 0 means the time must not move.
        std::int64_t lastMoved;
    };
    // At the cap the time still advances: 8 plus ten periods of 4 stops at 10, yet all 600 seconds
    // are used up. An amount already above the maximum, 12 of 10, is kept and not cut down. The
    // long absence adds 400,000,000 times 1000, far beyond 32 bits, so the sum has to be capped
    // before it is narrowed. A zero step, another currency or a clock that ran backwards changes
    // neither the amount nor the time.
    const Case cases[] = {
        {"150 s of 60 s steps", CurrencyType::BattleToken, 60, 1, 10, 3, 150 * s, 5, 120 * s},
        {"less than one step", CurrencyType::BattleToken, 60, 1, 10, 3, 59 * s, 3, 0},
        {"no charge amount", CurrencyType::BattleToken, 60, 0, 10, 3, 1000 * s, 3, 0},
        {"capped at the maximum", CurrencyType::BattleToken, 60, 4, 10, 8, 600 * s, 10, 600 * s},
        {"already full", CurrencyType::BattleToken, 60, 1, 10, 12, 600 * s, 12, 600 * s},
        {"a long absence", CurrencyType::BattleToken, 1, 1000, 2'000'000'000, 0, 400'000'000 * s, 2'000'000'000,
         400'000'000 * s},
        {"not the battle token", CurrencyType::Gold, 60, 1, 10, 3, 600 * s, 3, 0},
        {"clock behind", CurrencyType::BattleToken, 60, 1, 10, 3, -600 * s, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DefCurrencyTableRow row;
        row.ID = c.id;
        row.ChargePeriod = c.period;
        row.ChargeAmount = c.step;
        row.MaxValue = c.max;
        const auto r = CurrencyTableExtension::Recharged(row, c.amount, last, last + c.elapsed);
        EXPECT_EQ(r.amount, c.amountAfter);
        EXPECT_EQ(r.lastChargeTicks, last + c.lastMoved);
    }
}

// Covers four small lookups that pick rows by content, each with a case where several rows could
// match and the earlier one must win, so row order in these tables matters.
TEST(RewardTablesTest, ExchangeBundleGuideAndStartingUnits) {
    const auto exchange = LoadRows<ExchangeRatioTable>({
        {RewardType::Pilot, 1, CurrencyType::Gold, 100},
        {RewardType::Pilot, 2, CurrencyType::Gold, 200},
        {RewardType::Pilot, 2, CurrencyType::FreeDiamond, 5},
        {RewardType::Skin, 2, CurrencyType::Gold, 50},
    });
    ASSERT_NE(exchange, nullptr);
    struct ExchangeCase {
        RewardType type;
        std::int32_t grade;
        std::optional<std::int32_t> amount;
    };
    // Pilot grade 2 has two rows, 200 Gold and then 5 FreeDiamond, and the first is expected. Type
    // and grade must match together: grade 1 exists for Pilot only, so Skin grade 1 finds nothing.
    for (const auto& c : {ExchangeCase{RewardType::Pilot, 2, 200}, ExchangeCase{RewardType::Skin, 2, 50},
                          ExchangeCase{RewardType::Skin, 1, std::nullopt}, ExchangeCase{RewardType::Robot, 2, std::nullopt}}) {
        const ExchangeRatioTableRow* row = ExchangeRatioTableExtension::Find(*exchange, c.type, c.grade);
        EXPECT_EQ(row ? std::optional<std::int32_t>(row->Amount) : std::nullopt, c.amount);
    }

    // A bundle with entries 1, 1, 2 lists two entries, from its first and third rows.
    const auto groups = LoadRows<RewardGroupTable>({
        {40, 1, RewardType::Item, 9001, 1, 10, 0},
        {41, 1, RewardType::Item, 9002, 1, 1, 0},
        {40, 1, RewardType::Item, 9003, 1, 20, 0},
        {40, 2, RewardType::Currency, 1, 1, 30, 0},
    });
    ASSERT_NE(groups, nullptr);
    // The group gathers the rows with ID 40 even though a row with ID 41 stands between them.
    const auto* bundle = groups->GetByID(40);
    ASSERT_NE(bundle, nullptr);
    // Keeps the first row of each entry number, so the row with 9003 is dropped because 9001
    // already holds entry 1.
    const auto entries = RewardGroupTableExtension::Entries(*bundle);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->SubType, 9001);
    // A CountMax of 30 occurs only in the row for entry 2, which shows that the repeated entry was
    // skipped.
    EXPECT_EQ(entries[1]->CountMax, 30);
    // Starts out non-null so that the failed lookup below has to clear it.
    const rk::tables::RowGroup<RewardGroupTableRow>* none = bundle;
    EXPECT_EQ(groups->GetByID(42), nullptr);
    EXPECT_FALSE(groups->TryGetByID(42, none));
    EXPECT_EQ(none, nullptr);

    // Rows 2 and 3 both carry the matching text; row 2 is expected because it comes first, and row
    // 1 is passed over for its different text.
    const auto once = LoadRows<OnceRewardTable>({{1, "Other", 0, 7, 1}, {2, "BeginnerGuide", 1, 8, 2}, {3, "BeginnerGuide", 2, 9, 3}});
    ASSERT_NE(once, nullptr);
    ASSERT_NE(OnceRewardTableExtension::BeginnerGuideReward(*once), nullptr);
    EXPECT_EQ(OnceRewardTableExtension::BeginnerGuideReward(*once)->ID, 2);
    const auto noGuide = LoadRows<OnceRewardTable>({{1, "beginnerguide", 0, 7, 1}});  // exact text only
    EXPECT_EQ(OnceRewardTableExtension::BeginnerGuideReward(*noGuide), nullptr);

    // The first row of the wanted type wins, so pilot 1001 is chosen over 1002, and the currency
    // row ahead of them is skipped.
    const auto init = LoadRows<UserInitTable>({
        {1, RewardType::Currency, 1, 500, 0},
        {2, RewardType::Robot, 2001, 1, 1},
        {3, RewardType::Pilot, 1001, 1, 1},
        {4, RewardType::Pilot, 1002, 1, 1},
    });
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(UserInitTableExtension::StartingPilot(*init)->SubType, 1001);
    EXPECT_EQ(UserInitTableExtension::StartingRobot(*init)->SubType, 2001);
    // A table with no pilot row gives null, so a caller has to check before using the result.
    const auto noUnits = LoadRows<UserInitTable>({{1, RewardType::Currency, 1, 500, 0}});
    EXPECT_EQ(UserInitTableExtension::StartingPilot(*noUnits), nullptr);
    Tables::Clear();
}

}  // namespace

}  // namespace shop_reward_tables_test
