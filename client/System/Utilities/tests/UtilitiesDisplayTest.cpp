/*
 * Checks how item, unit, league, match and mission data become the names, pictures, grades and
 * numbers shown to a player, using a few hand-made table rows. The fixture clears the tables and
 * loads its base rows before each test body, and tests that need league, match or rank rows load
 * those themselves. An item row holds a kind and a referenced id, which the lookup follows into
 * another table. Record caches and the account lookup outlive a test, so cache sizes are compared
 * with a count taken first and the fixture resets the lookup.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "client/System/Utilities/RobotTableExtension.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "tables/CosmeticsTables.h"
#include "tables/ItemTables.h"
#include "tables/MatchTables.h"
#include "tables/RankTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/TrophyTables.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace {

using rk::tables::testing::LoadRows;
using Utilities::Item;
using Utilities::Unit;
using Kind = Unit::UnitType;

// refId is a key into the table that ref selects, not an item id: ItemRow(2, "Frame", 7, 1) is
// item 2 pointing at frame 7. The spelling of ref matters, because the kinds are matched with
// case.
ItemTableRow ItemRow(std::int32_t id, std::string ref, std::int32_t refId, std::int32_t showInfo = 0) {
    ItemTableRow r;
    r.ID = id;
    r.DisplayRef = std::move(ref);
    r.DisplayRefID = refId;
    r.ShowInfo = showInfo;
    return r;
}

// The id is part of most strings, so a failed comparison shows which row was read. The default
// skin is id * 100: pilot 10 gets skin 1000, which the fixture loads, while pilot 11 gets 1100,
// which has no skin row.
PilotTableRow Pilot(std::int32_t id) {
    PilotTableRow r;
    r.UnitId = id;
    r.Name = "Pilot_" + std::to_string(id);
    r.PrefabName = "P" + std::to_string(id);
    r.Thumbnail = "PilotThumb_" + std::to_string(id);
    r.FullThumbnail = "PilotFull_" + std::to_string(id);
    r.Icon = "PilotIcon_" + std::to_string(id);
    r.DefaultSkinId = id * 100;
    r.ReleaseState = 1;
    r.Stat_Range = 3;
    r.Tag = {"a", "b"};
    r.GetMessage = "Get_Pilot";
    return r;
}

// hpRate is what the armour key is derived from, so the armour test can pass such a row directly
// without loading a table. ReleaseState is 2 here and 1 for pilots, which lets a test tell the two
// tables apart.
RobotTableRow Robot(std::int32_t id, float hpRate) {
    RobotTableRow r;
    r.UnitId = id;
    r.Name = "Robot_" + std::to_string(id);
    r.Thumbnail = "RobotThumb_" + std::to_string(id);
    r.FullThumbnail = "RobotFull_" + std::to_string(id);
    r.Icon = "RobotIcon_" + std::to_string(id);
    r.DefaultSkinId = id * 100;
    r.ReleaseState = 2;
    r.HP_Rate = Real(hpRate, 0);
    r.Feature = "Fast";
    return r;
}

SkinTableRow Skin(std::int32_t id, std::int32_t unitId, std::int32_t grade) {
    SkinTableRow r;
    r.Id = id;
    r.UnitId = unitId;
    r.Name = "Skin_" + std::to_string(id);
    r.Grade = grade;
    r.Thumbnail = "SkinThumb";
    r.SmallIcon = "SkinIcon";
    r.FullThumbnail = "SkinFull";
    r.GetMessage = "Get_Skin";
    return r;
}

// Thumbnails and ThumbnailConditions are matched by index. The picture used is the last one whose
// condition the amount reaches, or index 0 below the first condition: 5000 reaches 100 and 1000
// but not 10000, so it gives index 1, "Gold_1".
DefCurrencyTableRow Gold() {
    DefCurrencyTableRow r;
    r.ID = static_cast<CurrencyType>(1);
    r.Name = "Currency_Gold";
    r.Thumbnails = {"Gold_0", "Gold_1", "Gold_2"};
    r.ThumbnailConditions = {100, 1000, 10000};
    r.SmallIcon = "GoldIcon";
    return r;
}

// One step of a league: trophy is the count at which the step is reached, and grade orders the
// steps inside the league. An empty icon is valid and makes the icon lookup fall back to the
// league's first step.
TrophyLeagueTableRow League(std::int32_t unit, std::int32_t league, std::int32_t grade, std::int32_t trophy,
                            std::string icon) {
    TrophyLeagueTableRow r;
    r.UnitId = unit;
    r.League = league;
    r.Grade = grade;
    r.Trophy = trophy;
    r.LeagueIcon = std::move(icon);
    return r;
}

// Gives each test the same small world. The ids are chosen so that some references resolve and
// others deliberately do not; changing a row here can alter expectations in several tests.
class DisplayTest : public clienttest::CoreFixture {
protected:
    DisplayTest() {
        // Clearing first drops rows that an earlier test loaded, so a table not filled below
        // really is empty. The match group test depends on this for its first check.
        Tables::Clear();
        LoadRows<PilotTable>({Pilot(10), Pilot(11)});
        LoadRows<RobotTable>({Robot(20, 0.9f), Robot(21, 1.0f), Robot(22, 1.2f)});
        LoadRows<SkinTable>({Skin(1000, 10, 2), Skin(1001, 10, 3), Skin(2000, 20, 1)});
        LoadRows<DefCurrencyTable>({Gold()});
        // Frame 7 is the sole frame, so item 10, which points at frame 8, has nothing to find.
        FrameTableRow frame;
        frame.Id = 7;
        frame.Name = "Frame_7";
        frame.Grade = 4;
        frame.Thumbnail = "FrameThumb";
        frame.SmallIcon = "FrameIcon";
        frame.GetMessage = "Get_Frame";
        LoadRows<FrameTable>({frame});
        // The info flag is set together with its text, but for the rate popup just the text is
        // filled, so a test can see that the flag is not inferred from the text.
        PackageTableRow package;
        package.ID = 5;
        package.Name = "Package_5";
        package.InfoPopup = true;
        package.InfoPopupDesc = "Info";
        package.RatePopupDesc = "Rate";
        LoadRows<PackageTable>({package});
        // Items 3 and 4 differ just in the case of one letter and are both accepted. Items 5, 10
        // and 11 point at rows that do not exist, 9 has an unknown kind, 13 has a wrongly cased
        // kind, and 15 needs a table that is not loaded.
        LoadRows<ItemTable>({ItemRow(1, "Currency", 1), ItemRow(2, "Frame", 7, 1), ItemRow(3, "PowerShot", 10),
                             ItemRow(4, "Powershot", 10), ItemRow(5, "PowerShot", 99), ItemRow(6, "RobotPart", 20),
                             ItemRow(7, "Package", 5), ItemRow(8, "PassPoint", 0), ItemRow(9, "Mystery", 0),
                             ItemRow(10, "Frame", 8), ItemRow(11, "Currency", 2), ItemRow(12, "Pilot", 11),
                             ItemRow(13, "skin", 1000), ItemRow(14, "Skin", 1001), ItemRow(15, "Badge", 1)});
    }
    // The account lookup is static, so functions set by one test would still answer in the next.
    // Resetting it restores the state without account entries that other tests start from.
    ~DisplayTest() override { Unit::SetAccountLookup({}); }
};

// Runs one item of each resolvable kind through the record lookup and compares the fields that
// depend on the kind.
TEST_F(DisplayTest, ItemRecordsByKind) {
    // One expected record per item and amount. The currency rows probe the picture steps: 50 lies
    // below the first condition and 150 above it, yet both give "Gold_0", while 10000 meets the
    // last condition exactly and gives "Gold_2". Item 5 refers to pilot 99, which has no row, so
    // its thumbnail falls back to the icon path instead of failing.
    struct Case {
        std::int32_t item;
        std::int64_t amount;
        RewardType type;
        std::string name, thumbnail, icon, full;
        std::int32_t grade;
    } cases[] = {
        {1, 50, RewardType::Currency, "Currency_Gold", "Gold_0", "GoldIcon", "", 0},
        {1, 150, RewardType::Currency, "Currency_Gold", "Gold_0", "GoldIcon", "", 0},
        {1, 5000, RewardType::Currency, "Currency_Gold", "Gold_1", "GoldIcon", "", 0},
        {1, 10000, RewardType::Currency, "Currency_Gold", "Gold_2", "GoldIcon", "", 0},
        {2, 1, RewardType::Frame, "Frame_7", "FrameThumb", "FrameIcon", "", 4},
        {3, 1, RewardType::PilotExp, "UnitPiece", "PilotThumb_10", "IconSmall/IconSmall_PowerShot", "", 0},
        {4, 1, RewardType::PilotExp, "UnitPiece", "PilotThumb_10", "IconSmall/IconSmall_PowerShot", "", 0},
        {5, 1, RewardType::PilotExp, "UnitPiece", "IconSmall/IconSmall_PowerShot", "IconSmall/IconSmall_PowerShot", "", 0},
        {6, 1, RewardType::RobotPart, "TypeName_23", "RobotThumb_20", "IconSmall/IconSmall_RobotPart", "", 0},
        {7, 1, RewardType::Item, "Package_5", "", "", "", 0},
        {8, 1, RewardType::PassPoint, "PassPoint", "IconBig/IconBig_RakmoorPass", "IconSmall/IconSmall_RakmoorPass", "", 0},
        {12, 1, RewardType::Pilot, "Pilot_11", "PilotThumb_11", "PilotIcon_11", "PilotFull_11", 0},
        {14, 1, RewardType::Skin, "Skin_1001", "SkinThumb", "SkinIcon", "SkinFull", 3},
    };
    for (const Case& c : cases) {
        const auto d = Item::ItemUIDisplayData::Get(c.item, c.amount);
        // The assertion must stop the test here, because the lookup can return null and the lines
        // below dereference the result.
        ASSERT_NE(d, nullptr) << c.item;
        EXPECT_EQ(d->Id, c.item);
        EXPECT_EQ(d->RewardType, c.type) << c.item;
        EXPECT_EQ(d->Name, c.name) << c.item;
        EXPECT_EQ(d->ThumbnailPath, c.thumbnail) << c.item << " " << c.amount;
        EXPECT_EQ(d->IconPath, c.icon) << c.item;
        EXPECT_EQ(d->FullThumbnailPath, c.full) << c.item;
        EXPECT_EQ(d->Grade, c.grade) << c.item;
    }
    // Item 2 was loaded with showInfo 1, whereas item 7 kept the default 0; that difference shows
    // in InfoPopupCompatibility here and in the package check below.
    const auto frame = Item::ItemUIDisplayData::Get(2, 1);
    EXPECT_TRUE(frame->InfoPopupCompatibility);
    EXPECT_EQ(frame->ClaimableConditionDesc, "Get_Frame");
    const auto package = Item::ItemUIDisplayData::Get(7, 1);
    EXPECT_TRUE(package->IsInfoPopup);
    EXPECT_EQ(package->InfoPopupDesc, "Info");
    // The rate text is passed on although its flag is false, so a filled description does not mean
    // that the popup applies.
    EXPECT_FALSE(package->IsRatePopup);
    EXPECT_EQ(package->RatePopupDesc, "Rate");
    EXPECT_FALSE(package->InfoPopupCompatibility);
}

TEST_F(DisplayTest, ItemRecordsAreCachedPerIdAndAmountAndFailuresCacheNothing) {
    // Other tests in the same process may have filled the cache already, so growth is measured
    // instead of an absolute size. Amounts 7 and 8 must stay unused elsewhere, or the growth would
    // not be 2.
    const std::size_t before = Item::ItemUIDisplayData::CacheSize();
    const auto a = Item::ItemUIDisplayData::Get(1, 7);
    EXPECT_EQ(Item::ItemUIDisplayData::Get(1, 7), a);  // the same record object
    // Both amounts select picture index 0, yet they get separate records, since the amount itself
    // is part of the key.
    EXPECT_NE(Item::ItemUIDisplayData::Get(1, 8), a);
    EXPECT_EQ(Item::ItemUIDisplayData::CacheSize(), before + 2);

    EXPECT_EQ(Item::ItemUIDisplayData::Get(9, 1), nullptr);  // an unknown kind
    EXPECT_EQ(Item::ItemUIDisplayData::Get(13, 1), nullptr);  // kinds are case-sensitive
    // Turns a thrown std::out_of_range into its text. A null result also yields "no error", so
    // null outcomes are checked separately above, and an exception of another type escapes and
    // fails the test.
    const auto message = [](std::int32_t item) {
        try {
            Item::ItemUIDisplayData::Get(item, 1);
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The text names the referenced row and not the item: item 10 points at frame 8, so it reports
    // that frame id 8 does not exist in the table.
    EXPECT_EQ(message(10), "프레임 Id '8' 가 테이블에 존재하지 않습니다.");
    EXPECT_EQ(message(11), "재화 Id '2' 가 테이블에 존재하지 않습니다.");
    EXPECT_NE(message(15), "no error");   // badge table not loaded
    EXPECT_NE(message(404), "no error");  // no item row
    // Neither the null results nor the exceptions left an entry behind, so a failed item is looked
    // up afresh on the next call.
    EXPECT_EQ(Item::ItemUIDisplayData::CacheSize(), before + 2);

    // A currency picture index past its list fails like a missing row.
    const auto cached = Item::ItemUIDisplayData::Get(1, 4000);
    // The row keeps its three conditions but has a single picture, so an amount of 1000 or more
    // now selects an index beyond the list.
    DefCurrencyTableRow shortList = Gold();
    shortList.Thumbnails = {"Gold_0"};
    LoadRows<DefCurrencyTable>({shortList});
    EXPECT_EQ(message(1), "no error");  // amount 1: index 0 still served
    try {
        // 5001 is used because another test already asks for 5000; a cached record would be
        // returned without reading the shortened row.
        Item::ItemUIDisplayData::Get(1, 5001);  // index 1 (amounts are part of the key: not cached yet)
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "재화 Id '1' 가 테이블에 존재하지 않습니다.");
    }
    // An amount of 4000 also selects index 1, which the reloaded row can no longer serve. Getting
    // the same pointer back proves that reloading a table does not refresh existing records.
    EXPECT_EQ(Item::ItemUIDisplayData::Get(1, 4000), cached);  // caches are never cleared
}

// These lookups take a reward type with the referenced id, so frame 7 is passed as 7 and not as
// item 2.
TEST_F(DisplayTest, ItemLookups) {
    EXPECT_EQ(Item::GetRewardItemGrade(RewardType::Frame, 7), 4);
    EXPECT_EQ(Item::GetRewardItemGrade(RewardType::Skin, 1001), 3);
    // A currency has no grade, which gives 0, whereas a missing frame row throws.
    EXPECT_EQ(Item::GetRewardItemGrade(RewardType::Currency, 1), 0);
    EXPECT_THROW(Item::GetRewardItemGrade(RewardType::Frame, 8), std::out_of_range);
    const auto gold = static_cast<CurrencyType>(1);
    // Each condition is tested just below and exactly on its value: 999 still gives 0 and 1000
    // gives 1, so the bounds are inclusive.
    const std::pair<std::int64_t, std::int32_t> steps[] = {{0, 0}, {99, 0}, {100, 0}, {999, 0}, {1000, 1},
                                                           {5000, 1}, {10000, 2}, {999999, 2}};
    for (const auto& [amount, index] : steps) EXPECT_EQ(Item::GetCurrencyThumbnailIndexByAmount(gold, amount), index) << amount;
    // The index lookup answers 0 for a currency without a row, while building a record for the
    // same currency throws.
    EXPECT_EQ(Item::GetCurrencyThumbnailIndexByAmount(static_cast<CurrencyType>(2), 5000), 0);  // no row
}

// Follows a unit from its id to its kind, skins and cached record, first without account data and
// then with a selected skin.
TEST_F(DisplayTest, UnitLookupsAndRecords) {
    struct Case {
        std::int32_t id;
        Kind kind;
    } kinds[] = {{10, Kind::Pilot}, {20, Kind::Robot}, {0, Kind::None}, {-1, Kind::None}};
    for (const Case& c : kinds) {
        // Starting from Pilot shows that the out parameter is written even when the call returns
        // false: for 0 and -1 it must change to None.
        Kind k = Kind::Pilot;
        EXPECT_EQ(Unit::TryGetUnitType(c.id, k), c.kind != Kind::None);
        EXPECT_EQ(k, c.kind);
        EXPECT_EQ(Unit::IsUnit(c.id), c.kind != Kind::None);
    }
    EXPECT_EQ(Unit::GetSkinId(10), 1000);
    EXPECT_EQ(Unit::GetUnitReleaseState(20), 2);
    EXPECT_THROW(Unit::GetSkinId(99), std::out_of_range);
    EXPECT_THROW(Unit::GetUnitReleaseState(99), std::out_of_range);
    EXPECT_EQ(Unit::GetUnitSkins(10), (std::vector<std::int32_t>{1000, 1001}));
    // An unknown unit has an empty skin list, unlike the default skin and release state lookups,
    // which throw for id 99.
    EXPECT_TRUE(Unit::GetUnitSkins(99).empty());

    EXPECT_EQ(Unit::GetSelectedSkinId(10), 1000);  // no account entry: the default
    // The first function supplies the selected skin and the second, left empty here, the trophies.
    // Returning nullopt means no entry, so pilot 10 switches to 1001 while robot 20 keeps its
    // default, 20 * 100 = 2000.
    Unit::SetAccountLookup({[](std::int32_t id, bool isPilot) -> std::optional<std::int32_t> {
                                if (id == 10 && isPilot) return 1001;
                                return std::nullopt;
                            },
                            {}});
    EXPECT_EQ(Unit::GetSelectedSkinId(10), 1001);
    EXPECT_EQ(Unit::GetUserUnitSkinID(20), 2000);

    const auto pilot = Unit::UnitUIDisplayData::Get(10);
    // Unit records are cached by id alone, so the second call must return the same object.
    EXPECT_EQ(Unit::UnitUIDisplayData::Get(10), pilot);
    EXPECT_EQ(pilot->UnitType, Kind::Pilot);
    EXPECT_EQ(pilot->Name, "Pilot_10");
    EXPECT_EQ(pilot->PrefabName, "P10");
    EXPECT_EQ(pilot->IconPath, "PilotIcon_10");
    EXPECT_EQ(pilot->Tag, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pilot->Stat_Range, 3);
    // The two feature texts are filled for robots; a pilot record leaves them empty.
    EXPECT_TRUE(pilot->Feature_Speed.empty());
    EXPECT_TRUE(pilot->Feature_Armor.empty());
    const auto robot = Unit::UnitUIDisplayData::Get(20);
    EXPECT_EQ(robot->UnitType, Kind::Robot);
    EXPECT_EQ(robot->Feature_Speed, "Fast");
    EXPECT_FALSE(robot->Feature_Armor.empty());
    const std::size_t before = Unit::UnitUIDisplayData::CacheSize();
    // An unknown unit gives a record of kind None with an empty name, not null as an unknown item
    // kind does. The id must be one that no other test requests, or the cache would not grow by
    // one.
    const auto none = Unit::UnitUIDisplayData::Get(12345);
    EXPECT_EQ(none->UnitType, Kind::None);
    EXPECT_TRUE(none->Name.empty());
    EXPECT_EQ(Unit::UnitUIDisplayData::CacheSize(), before + 1);  // cached too
}

// Rates below 1.0 are light, from 1.0 up to but not including 1.2 medium, and from 1.2 heavy. The
// values sit on both sides of each bound, so changing a comparison to exclude its bound breaks a
// line here.
TEST_F(DisplayTest, ArmourKeysByHpRate) {
    EXPECT_EQ(RobotTableExtension::GetArmorTypeKey(Robot(1, 0.99f)), "UnitUI_Armor_Light");
    EXPECT_EQ(RobotTableExtension::GetArmorTypeKey(Robot(1, 1.0f)), "UnitUI_Armor_Medium");
    EXPECT_EQ(RobotTableExtension::GetArmorTypeKey(Robot(1, 1.19f)), "UnitUI_Armor_Medium");
    EXPECT_EQ(RobotTableExtension::GetArmorTypeKey(Robot(1, 1.2f)), "UnitUI_Armor_Heavy");
}

// Covers the gauge inside a league and the icon chosen from a unit's trophies. Unit 11 also has a
// league 2, with another icon, so mixing up the units would be noticed.
TEST_F(DisplayTest, TrophyGaugeAndTierIcons) {
    // Unit 10: league 1 at 0 (with a second step at 50), league 2 at 100, league 3 (top) at 200, max 300.
    LoadRows<TrophyLeagueTable>({League(10, 1, 0, 0, "L1"), League(10, 1, 1, 50, ""), League(10, 2, 0, 100, "L2"),
                                 League(10, 2, 1, 150, ""), League(10, 3, 0, 200, "L3"), League(10, 3, 1, 300, ""),
                                 League(11, 2, 0, 0, "Other2")});
    // The fill runs from one league's start to the next one's and ignores the steps between: 150
    // gives (150 - 100) / (200 - 100) = 0.5, and exactly 100 starts again at 0. The top league
    // uses its last step as the end, so 250 gives 50 / 100 = 0.5, and 400 is capped at 1.
    const std::pair<std::int32_t, float> fills[] = {{0, 0.0f}, {50, 0.5f}, {100, 0.0f}, {150, 0.5f},
                                                    {250, 0.5f}, {300, 1.0f}, {400, 1.0f}};
    for (const auto& [trophy, fill] : fills) EXPECT_FLOAT_EQ(Utilities::GetTrophyFillForGauge(10, trophy), fill) << trophy;
    EXPECT_THROW(Utilities::GetTrophyFillForGauge(99, 0), std::out_of_range);

    EXPECT_EQ(Unit::GetUnitTierIconName(10), "Tier_Iron");  // no account entry
    // With 160 trophies unit 10 has completed the step at 150 in league 2. That step has no icon,
    // which leads to the fallback checked below.
    Unit::SetAccountLookup({{}, [](std::int32_t id) -> std::optional<std::int32_t> {
                                if (id == 10) return 160;
                                return std::nullopt;
                            }});
    EXPECT_EQ(Unit::GetUnitTierIconName(10), "L2");  // the completed step's icon is empty: the league's first
    EXPECT_EQ(Unit::GetUnitTierIconName(20), "Tier_Iron");  // robots
    // An id that is no unit gives an empty name and a null image, not the iron tier that a unit
    // without trophies gets.
    EXPECT_EQ(Unit::GetUnitTierIconName(-1), "");
    EXPECT_EQ(Unit::GetUnitTierImage(-1), nullptr);
    // Unit 10 has no league 9, so the row lookup fails.
    EXPECT_THROW(Unit::GetLeagueIcon(9, 10, false), std::out_of_range);
    EXPECT_NO_THROW(Unit::GetLeagueIcon(9, 0, true));  // unit 0 reads no league row
}

// Checks how trophies map to a match group and rank points to a tier name, including values
// outside the listed ranges.
TEST_F(DisplayTest, MatchGroupAndRankTiers) {
    // This must run before the rows are loaded: an empty table has no last row to fall back on, so
    // the call throws.
    EXPECT_THROW(Utilities::GetTrophyIndex(0, 0), std::out_of_range);
    // A group has two inclusive ranges, one for the pilot's trophies and one for the total.
    const auto group = [](std::int32_t index, std::int32_t pMin, std::int32_t pMax, std::int32_t tMin, std::int32_t tMax) {
        MatchGroupTrophyTableRow r;
        r.TrophyIndex = index;
        r.PilotMinTrophy = pMin;
        r.PilotMaxTrophy = pMax;
        r.MinTotalTrophy = tMin;
        r.MaxTotalTrophy = tMax;
        return r;
    };
    LoadRows<MatchGroupTrophyTable>({group(1, 0, 99, 0, 999), group(2, 100, 199, 1000, 1999), group(3, 200, 299, 2000, 2999)});
    EXPECT_EQ(Utilities::GetTrophyIndex(150, 1500), 2);  // both ranges
    EXPECT_EQ(Utilities::GetTrophyIndex(99, 999), 1);     // bounds included
    // The pilot value 250 fits group 3 and the total 500 fits group 1; group 1 wins because its
    // row comes first, so row order matters.
    EXPECT_EQ(Utilities::GetTrophyIndex(250, 500), 1);    // either range: the first row that has one
    EXPECT_EQ(Utilities::GetTrophyIndex(900, 9000), 3);   // none: the last row

    const auto rank = [](std::string name, std::int32_t point) {
        RankLeagueTableRow r;
        r.Name = std::move(name);
        r.RankPoint = point;
        return r;
    };
    // A tier starts at its RankPoint and lasts until the next one: 299 reaches 100 but not 300, so
    // it is Silver. Above the last start the last tier holds, while -1 lies below the first and
    // throws.
    LoadRows<RankLeagueTable>({rank("Bronze", 0), rank("Silver", 100), rank("Gold", 300)});
    EXPECT_EQ(Utilities::GetRankGameTierName(0), "Bronze");
    EXPECT_EQ(Utilities::GetRankGameTierName(299), "Silver");
    EXPECT_EQ(Utilities::GetRankGameTierName(5000), "Gold");
    EXPECT_THROW(Utilities::GetRankGameTierName(-1), std::out_of_range);
}

// Covers helpers that work on their arguments alone, so neither the fixture nor a table is needed.
TEST(ClientUtilitiesTest, TextsChoiceCountingAndMissions) {
    // Up to and including 1 the text has one decimal; above 1 it is rounded up to a whole number.
    // So 1.0 gives "1.0", but 1.01 already gives "2".
    const std::pair<float, const char*> cooldowns[] = {{1.0f, "1.0"}, {1.01f, "2"}, {1.2f, "2"}, {0.04f, "0.0"},
                                                       {0.43f, "0.4"}, {3.0f, "3"}};
    for (const auto& [value, text] : cooldowns) EXPECT_EQ(Utilities::GetCooldownString(value), text) << value;

    // The last two digits decide before the last one: 111 ends in 11 and takes "th", while 102
    // ends in 02 and takes "nd".
    const std::pair<std::int32_t, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                             {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                             {111, "111th"}, {112, "112th"}, {0, "0th"}, {102, "102nd"}};
    for (const auto& [rank, text] : ordinals) EXPECT_EQ(Utilities::GetOrdinalRankText(rank, true), text) << rank;

    // A fixed seed makes the draws repeatable. The first argument is itself a candidate, so with
    // no others it is the sole possible result.
    Utilities::SeedChoose(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utilities::Choose<int>(5, {}), 5);
    const std::vector<int> others{2, 3};
    // Indexed by the drawn value, so slot 0 stays unused and four slots cover the values 1 to 3.
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) seen[Utilities::Choose<int>(1, others)] = true;
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);

    // Records the callback's arguments in call order, since the order is part of what is checked.
    const auto calls = [](std::size_t n, std::int32_t current) {
        std::vector<std::pair<int, int>> out;
        Utilities::EachCounting(n, current, [&](std::int32_t flag, std::int32_t index) { out.emplace_back(flag, index); });
        return out;
    };
    // Flag 0 marks indexes within both counts, 1 those to add and -1 those to remove. Surplus
    // indexes come highest first (4, then 3), so a callback that erases by index does not shift
    // the ones still to come.
    EXPECT_EQ(calls(3, 5), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {-1, 4}, {-1, 3}}));
    EXPECT_EQ(calls(4, 2), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
    // Five against three would produce calls of both flag 0 and flag -1, so the empty callback has
    // to be tolerated on both paths.
    EXPECT_NO_THROW(Utilities::EachCounting(3, 5, nullptr));

    std::vector<MissionInfo> missions(3);
    missions[0].state = MissionState::Progress;
    missions[0].isShow = true;
    missions[1].state = MissionState::RewardWait;
    missions[1].isShow = true;
    missions[2].state = MissionState::RewardWait;
    missions[2].isShow = true;
    // Two of the three missions are in RewardWait; the one in Progress is not counted.
    EXPECT_EQ(Utilities::Mission::GetRewardCount(missions), 2);
    EXPECT_TRUE(Utilities::Mission::HasAnyReward(missions));
    EXPECT_FALSE(Utilities::Mission::HasAnyNewOne(missions));
    // A mission whose isShow is false counts as new, so clearing one flag is enough to change the
    // answer.
    missions[0].isShow = false;
    EXPECT_TRUE(Utilities::Mission::HasAnyNewOne(missions));
    EXPECT_FALSE(Utilities::Mission::HasAnyReward({}));
}

}  // namespace
