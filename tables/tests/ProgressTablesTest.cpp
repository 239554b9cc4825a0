// The lobby's progression tables: pass steps and previews, missions, event windows and
// mission bits, condition texts, the trophy road searches, ranked tiers and seasons, the
// exploration estimate, skinned sounds and voices, and the enumerations these tables name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tables/EnumsSkinSound.h"
#include "tables/EventTables.h"
#include "tables/ExplorationTables.h"
#include "tables/MissionTables.h"
#include "tables/RankTables.h"
#include "tables/RewardTables.h"
#include "tables/SoundTables.h"
#include "tables/TrophyTables.h"
#include "tables/tests/TableLoad.h"

namespace progress_tables_test {
namespace {

using rk::tables::DateTime;
using rk::tables::DateTimeKind;
using rk::tables::testing::LoadRows;

DateTime Utc(int y, int mo, int d, int h = 0) { return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Utc); }

// Turns rows into their Ids in the same order, so one comparison checks both the choice of rows
// and their sequence. The pointers must not be null.
template <typename Row>
std::vector<std::int32_t> Ids(const std::vector<const Row*>& rows) {
    std::vector<std::int32_t> ids;
    for (const Row* r : rows) ids.push_back(r->Id);
    return ids;
}

TEST(PassTablesTest, StepsPreviewAndMissions) {
    // Step order and file order differ on purpose: in season 3, Step 3 (Id 2) comes before Step 2
    // (Id 3). The third column marks repeat steps, and two rows have it set. The single row of
    // season 4 is an ordinary step.
    const auto pass = LoadRows<PassRewardTable>({
        {1, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, ""},
        {2, 3, false, 3, 200, 0, 0, 0, 0, 0, 0, "Pin"},
        {3, 2, false, 3, 100, 0, 0, 0, 0, 0, 0, ""},
        {4, 4, true, 3, 50, 0, 0, 0, 0, 0, 0, ""},
        {5, 5, true, 3, 70, 0, 0, 0, 0, 0, 0, ""},
        {6, 1, false, 4, 0, 0, 0, 0, 0, 0, 0, ""},
    });
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->GetBySeason(9), nullptr);  // a season without rows: the pass button hides
    const auto* season = pass->GetBySeason(3);
    ASSERT_NE(season, nullptr);
    ASSERT_EQ(season->size(), 5u);
    EXPECT_EQ(PassRewardTableExtension::RepeatStep(*season)->Id, 4);  // the first of two
    EXPECT_EQ(PassRewardTableExtension::LastOrdinaryStep(*season)->Id, 2);  // greatest Step, not the last row
    // A season with only ordinary steps has no repeat step, which gives null.
    EXPECT_EQ(PassRewardTableExtension::RepeatStep(*pass->GetBySeason(4)), nullptr);
    // The three rows checked are an ordinary step with empty text in its last column, one with
    // "Pin" there, and a repeat step.
    EXPECT_FALSE(PassRewardTableExtension::IsPinned(pass->Rows()[0]));
    EXPECT_TRUE(PassRewardTableExtension::IsPinned(pass->Rows()[1]));
    EXPECT_TRUE(PassRewardTableExtension::IsPinned(pass->Rows()[3]));

    // Group 1 has three rows with Index 1, 2 and 4: positions 1 and 2 are shown, 3 is empty,
    // the row of Index 4 never shows.
    const auto info = LoadRows<PassInformationTable>({
        {10, 1, 2, "b", 1}, {11, 1, 1, "a", 1}, {12, 2, 1, "x", 1}, {13, 1, 4, "d", 1}, {14, 1, 1, "a2", 1},
    });
    ASSERT_NE(info, nullptr);
    struct PreviewCase {
        std::int32_t group;
        std::vector<std::int32_t> ids;
    };
    // Group 1 now has four rows: Index 1 (first: 11), 2 (10), 3 none, 4 (13).
    for (const auto& c : {PreviewCase{1, {11, 10, 13}}, PreviewCase{2, {12}}, PreviewCase{3, {}}}) {
        // Positions run from 1 to the number of rows in the group, and each takes the first row
        // whose Index equals it. Group 1 has four rows, so position 4 finds Id 13, position 3 is
        // left out, and Id 14 loses to the earlier Id 11.
        EXPECT_EQ(Ids(PassInformationTableExtension::Preview(*info, c.group)), c.ids) << c.group;
    }
    // With only three rows the positions end at 3, so the row of Index 4 is out of reach. The same
    // Index did show in the four-row group above.
    const auto three = LoadRows<PassInformationTable>({{1, 1, 1, "", 1}, {2, 1, 2, "", 1}, {3, 1, 4, "", 1}});
    EXPECT_EQ(Ids(PassInformationTableExtension::Preview(*three, 1)), (std::vector<std::int32_t>{1, 2}));

    // The braces zero the fields that the test does not set. The other rows are copies of this
    // one, so a value set here before the copies carries over to them.
    MissionTableRow common{};
    common.Id = 1;
    common.Mission_Slot = 2;
    common.Unit = 1001;
    common.MissionIcon = "Common";
    MissionTableRow unit = common;
    unit.Id = 2;
    unit.MissionIcon = "Werewolf";
    MissionTableRow other = common;
    other.Id = 3;
    other.Mission_Slot = 1;
    // Copied from unit after its icon was changed, so this row also has the Werewolf icon.
    MissionTableRow last = unit;
    last.Id = 4;
    const auto missions = LoadRows<MissionTable>({common, unit, other, last});
    ASSERT_NE(missions, nullptr);
    // The index is an Id, not a position: 1 is the row with the "Common" icon and 2 the one with
    // "Werewolf".
    EXPECT_FALSE(MissionTableExtension::HasUnitIcon(*(*missions)[1]));
    EXPECT_TRUE(MissionTableExtension::HasUnitIcon(*(*missions)[2]));
    EXPECT_EQ((*missions)[5], nullptr);

    SeasonTableRow s{};
    s.SeasonNumber = 7;
    const auto seasons = LoadRows<SeasonTable>({s});
    // Seasons are keyed by SeasonNumber, so 7 finds the only row.
    EXPECT_NE((*seasons)[7], nullptr);
    EXPECT_EQ((*seasons)[8], nullptr);
    // Empties the shared tables so that no later test sees these rows.
    Tables::Clear();
}

TEST(EventTablesTest, ScheduleWindowsAndServerNames) {
    const DateTime start = Utc(2024, 5, 1);
    const DateTime end = Utc(2024, 5, 10);
    // A default DateTime is tick 0. Used as both ends of a window it means no limit: the FirstPay
    // case is still shown in 2031 instead of counting as long expired.
    const DateTime zero;
    // named says whether the server lists the event, and shown is the expected outcome at the
    // moment now.
    struct Case {
        const char* what;
        EventType type;
        DateTime start, end, now;
        bool named;
        bool shown;
    };
    // The end itself still belongs to the window, and one hour later does not. Most kinds need the
    // server to name them, but InvitationPromotion and NftOwnership show without that. Being
    // unnamed does not lift the window: the collectibles event disappears once its end has passed.
    const Case cases[] = {
        {"named, inside", EventType::ProgressEvent, start, end, Utc(2024, 5, 5), true, true},
        {"named, at the end", EventType::ProgressEvent, start, end, end, true, true},
        {"named, after the end", EventType::ProgressEvent, start, end, Utc(2024, 5, 10, 1), true, false},
        {"named, before the start", EventType::EventMission, start, end, Utc(2024, 4, 30), true, false},
        {"not named", EventType::ProgressEvent, start, end, Utc(2024, 5, 5), false, false},
        {"named, no window", EventType::FirstPay, zero, zero, Utc(2031, 1, 1), true, true},
        {"invitation, not named", EventType::InvitationPromotion, zero, zero, Utc(2031, 1, 1), false, true},
        {"collectibles, not named, inside", EventType::NftOwnership, start, end, start, false, true},
        {"collectibles, not named, after", EventType::NftOwnership, start, end, Utc(2024, 6, 1), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventScheduleTableRow row{};
        row.EventType = c.type;
        row.StartDate = c.start;
        row.EndDate = c.end;
        EXPECT_EQ(EventScheduleTableExtension::IsShown(row, c.named, c.now), c.shown);
    }
}

TEST(EventTablesTest, GroupsMissionBitsAndConditionTexts) {
    // The third column is the BitIndex and the fourth the step from which the mission is open.
    // Group 50 is interrupted by the row of group 51, so its lookup has to gather rows that are
    // not adjacent.
    const auto missions = LoadRows<EventMissionTable>({
        {1, 50, 0, 1, 0, "Total_Notoriety", 0, 0, 100, 9001, 1},
        {2, 50, 70, 3, 0, "GoTo_Friend", 0, 0, 1, 9001, 1},
        {3, 51, 63, 1, 0, "LevelUp_All", 0, 0, 10, 9001, 1},
        {4, 50, -1, 2, 0, "PlayGameMode", 2, 0, 5, 9001, 1},
    });
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->GetByGroup(52), nullptr);  // nothing, not an empty list
    const auto* group = missions->GetByGroup(50);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 3u);
    EXPECT_EQ((*group)[2]->Id, 4);  // file order within the group
    EXPECT_EQ((*missions)[3]->Group, 51);
    // rewardSet holds one bit for each received reward, and received is the expected answer for
    // the mission with this Id.
    struct BitCase {
        std::int32_t id;
        std::int64_t rewardSet;
        bool received;
    };
    // The bit is BitIndex modulo 64, so 70 and 6 name the same bit. Bit 63 is the sign bit, which
    // makes the whole set negative, and it must still read as set. Neighbouring bits are tried
    // too, so that a plain non-zero check would not pass.
    const BitCase bits[] = {
        {2, std::int64_t{1} << 6, true},  // BitIndex 70 is bit 6
        {2, std::int64_t{1} << 7, false},
        {1, 1, true},
        {3, std::int64_t{1} << 63, true},
        {4, std::int64_t{1} << 63, true},  // -1 modulo 64
        {4, 1, false},
    };
    for (const auto& c : bits)
        EXPECT_EQ(EventMissionTableExtension::IsRewardReceived(*(*missions)[c.id], c.rewardSet), c.received) << c.id;
    struct DayCase {
        std::int32_t id, openStep;
        bool open;
    };
    // A mission is open once openStep reaches its own step. Mission 2 has step 3: closed at 2,
    // open at 3 and still open at 9. Mission 1 has step 1, so 0 is too early.
    for (const auto& c : {DayCase{2, 2, false}, DayCase{2, 3, true}, DayCase{2, 9, true}, DayCase{1, 0, false}})
        EXPECT_EQ(EventMissionTableExtension::IsOpen(*(*missions)[c.id], c.openStep), c.open) << c.id << "/" << c.openStep;

    // The row is left at its defaults, so its Id is 0. Zero is an ordinary key here and not a sign
    // for "no row".
    const auto schedule = LoadRows<EventScheduleTable>({EventScheduleTableRow{}});
    EXPECT_NE(schedule->GetById(0), nullptr);
    EXPECT_EQ(schedule->GetById(1), nullptr);
    // The first two rows share group 2 and the third is in group 1, so the group must hold two
    // rows and not the whole table.
    const auto data = LoadRows<EventDataTable>({{1, 2, 1, 9001, 1, 0}, {2, 2, 2, 9002, 1, 1}, {3, 1, 1, 9003, 1, 0}});
    ASSERT_NE(data->GetByGroup(2), nullptr);
    EXPECT_EQ(data->GetByGroup(2)->size(), 2u);
    EXPECT_EQ(data->GetByGroup(3), nullptr);
    const auto progress = LoadRows<ProgressEventTable>({{20, 50, 1, 10, 9001, 1}, {21, 50, 2, 30, 9002, 1}});
    EXPECT_EQ(progress->GetById(21)->StepPoint, 30);
    // The same rows can be reached one at a time by Id and together by group.
    EXPECT_EQ(progress->GetByGroup(50)->size(), 2u);
    EXPECT_EQ(progress->GetById(22), nullptr);

    // The text in the first column is the key. The enumerator beside it is a value of the row and
    // takes no part in the lookup.
    const auto conditions = LoadRows<ConditionTable>({{"KillRank", Enums::Condition::KillRank, "Mission_KillRank"}});
    ASSERT_NE(conditions, nullptr);
    EXPECT_NE((*conditions)["KillRank"], nullptr);
    EXPECT_EQ((*conditions)["killrank"], nullptr);  // case-sensitive
    EXPECT_EQ((*conditions)[""], nullptr);
    const auto eventConditions =
        LoadRows<EventConditionTable>({{"GoTo_Friend", Enums::EventCondition::GoTo_Friend, "Event_GoTo_Friend"}});
    EXPECT_EQ((*eventConditions)["GoTo_Friend"]->EventConditionDesc, "Event_GoTo_Friend");
    EXPECT_EQ((*eventConditions)["GoTo_friend"], nullptr);
    Tables::Clear();
}

// The road of unit 7 in file order: steps 1 to 4 at 0, 100, 200 and 300 trophies, leagues
// 1, 1, 2, 2.
std::vector<TrophyLeagueTableRow> Road(std::vector<int> order) {
    const TrophyLeagueTableRow steps[] = {
        {1, 7, 1, 1, 0, "Tier_1", 0, 0, 0, 0, ""},
        {2, 7, 2, 1, 1, "", 100, 0, 0, 0, ""},
        {3, 7, 3, 2, 0, "Tier_2", 200, 0, 0, 0, ""},
        {4, 7, 4, 2, 1, "", 300, 0, 0, 0, ""},
    };
    std::vector<TrophyLeagueTableRow> rows;
    // The order names steps from 1, hence the subtraction. Numbers outside 1 to 4 would read past
    // the array.
    for (const int i : order) rows.push_back(steps[i - 1]);
    // The account's own road follows in every variant with a single step at 0 trophies. It gives
    // unit -1 something to find, and searches for unit 7 must pass over it.
    rows.push_back({5, TrophyLeagueTableExtension::Common, 1, 1, 0, "Tier_1", 0, 0, 0, 0, ""});
    return rows;
}

TEST(TrophyTablesTest, RoadSearches) {
    const auto table = LoadRows<TrophyLeagueTable>(Road({1, 2, 3, 4}));
    ASSERT_NE(table, nullptr);
    using X = TrophyLeagueTableExtension;
    // Maps a null row to an empty optional, so "no row" can stand in the table of cases like any
    // other result.
    const auto step = [](const TrophyLeagueTableRow* row) { return row ? std::optional<std::int32_t>(row->Step) : std::nullopt; };
    struct Case {
        const char* what;
        const TrophyLeagueTableRow* got;
        std::optional<std::int32_t> step;
    };
    // At 150 trophies steps 1 and 2 are reached, so 2 is the answer, while -5 reaches none and
    // falls back to the first step. A league is represented by its first row, step 3 for league 2.
    // At either end of the road the previous and next searches return the row they started from. A
    // step that does not exist, such as 9, gives null as long as the unit has a road.
    const Case cases[] = {
        {"completed 150", X::FindCompletedLeague(*table, 150, 7), 2},
        {"completed 300", X::FindCompletedLeague(*table, 300, 7), 4},
        {"completed 5000", X::FindCompletedLeague(*table, 5000, 7), 4},
        {"completed -5: the first step", X::FindCompletedLeague(*table, -5, 7), 1},
        {"completed, no road", X::FindCompletedLeague(*table, 100, 8), std::nullopt},
        {"completed, the account's road", X::FindCompletedLeague(*table, 10, -1), 1},
        {"league 2", X::FindLeague(*table, 2, 7), 3},
        {"league 3", X::FindLeague(*table, 3, 7), std::nullopt},
        {"next league after 1", X::FindNextLeague(*table, 1, 7), 3},
        {"next league after 2: itself", X::FindNextLeague(*table, 2, 7), 3},
        {"previous of 3", X::FindPrevStep(*table, 3, 7), 2},
        {"previous of 1: itself", X::FindPrevStep(*table, 1, 7), 1},
        {"previous of 9", X::FindPrevStep(*table, 9, 7), std::nullopt},
        {"next of 4: itself", X::FindNextStep(*table, 4, 7), 4},
        {"next of 2", X::FindNextStep(*table, 2, 7), 3},
        {"first", X::FindFirst(*table, 7), 1},
        {"last", X::FindLast(*table, 7), 4},
        {"first, no road", X::FindFirst(*table, 8), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(step(c.got), c.step) << c.what;

    const auto steps = [](const std::vector<const TrophyLeagueTableRow*>& rows) {
        std::vector<std::int32_t> out;
        for (const auto* r : rows) out.push_back(r->Step);
        return out;
    };
    // The plural form returns every reached row in file order, where the single form keeps only
    // the last.
    EXPECT_EQ(steps(X::FindCompletedLeagues(*table, 150, 7)), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(steps(X::FindLeagues(*table, 2, 7)), (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(X::FindLeagues(*table, 2, 8).empty());

    try {
        // FindFirst answers null for a unit without a road, but the step searches throw. The
        // message says whether the whole table was empty, so a missing unit can be told from a
        // table without data.
        X::FindPrevStep(*table, 2, 8);
        ADD_FAILURE() << "no failure for a unit without a road";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TrophyLeagueTable IsEmpty: False, Step: 2, UnitId: 8");
    }
    EXPECT_ANY_THROW(X::FindNextStep(*table, 2, 8));
    const auto empty = LoadRows<TrophyLeagueTable>({});
    try {
        X::FindNextStep(*empty, 4, 7);
        ADD_FAILURE() << "no failure on an empty table";
    } catch (const std::exception& e) {
        // Here the table has no rows at all, so the same message reports True.
        EXPECT_STREQ(e.what(), "TrophyLeagueTable IsEmpty: True, Step: 4, UnitId: 7");
    }

    // Stored out of order (1, 3, 2, 4): the last reached row in file order wins.
    const auto shuffled = LoadRows<TrophyLeagueTable>(Road({1, 3, 2, 4}));
    // With 250 trophies the rows at 0, 200 and 100 are reached, in that file order, and the one at
    // 300 is not. The last of them is step 2, although step 3 needs more trophies.
    EXPECT_EQ(step(X::FindCompletedLeague(*shuffled, 250, 7)), 2);
    Tables::Clear();
}

TEST(RankTablesTest, TiersAndSeasons) {
    // Builds a tier table from point thresholds, keeping the given order. Each Id is 100 plus the
    // points, so a lookup by Id cannot be mixed up with one by points.
    const auto tiers = [](std::vector<std::int32_t> points) {
        std::vector<RankLeagueTableRow> rows;
        for (const std::int32_t p : points) rows.push_back({"Tier", 100 + p, 0, p, 0, "", 0, 0});
        return LoadRows<RankLeagueTable>(rows);
    };
    const auto point = [](const RankLeagueTableRow* r) { return r ? std::optional<std::int32_t>(r->RankPoint) : std::nullopt; };
    struct Case {
        std::vector<std::int32_t> stored;
        std::int32_t points;
        std::optional<std::int32_t> tier;
    };
    const std::vector<std::int32_t> ordered = {0, 100, 250};
    // A tier starts exactly at its threshold: 99 points stay in tier 0 and 100 reach the next.
    // Unlike the trophy road, too few points give null and not the first row. With thresholds
    // stored as 0, 250, 100, a player with 300 points gets 100, the last one reached in the file.
    const Case cases[] = {
        {ordered, 0, 0},   {ordered, 99, 0}, {ordered, 100, 100}, {ordered, 100000, 250},
        {ordered, -1, std::nullopt},  // below every tier: no fallback
        {{0, 250, 100}, 300, 100},    // the last reached row in file order
        {{}, 50, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto table = tiers(c.stored);
        EXPECT_EQ(point(RankLeagueTableExtension::FindCompletedLeague(*table, c.points)), c.tier) << c.points;
    }
    const auto table = tiers(ordered);
    // The argument is in points. Read as an Id, 100 would be the tier at 0 points, and the next
    // one would be 100 instead of 250.
    EXPECT_EQ(point(RankLeagueTableExtension::FindNextLeague(*table, 100)), 250);
    // The top tier has no successor and gives null, where the trophy road returns the row itself.
    EXPECT_EQ(point(RankLeagueTableExtension::FindNextLeague(*table, 250)), std::nullopt);
    // 200 is the Id of the tier at 100 points.
    EXPECT_NE((*table)[200], nullptr);  // by Id

    const DateTime end = Utc(2024, 7, 1);
    const DateTime reward = Utc(2024, 7, 8);
    // Season 5 names 99 as its next season, which has no row. There is also a gap of one day
    // between its reward time and the start of season 6.
    const auto seasons = LoadRows<RankSeasonTable>({
        {5, 99, Utc(2024, 4, 1), end, reward, 4},
        {6, 0, Utc(2024, 7, 9), Utc(2024, 10, 1), Utc(2024, 10, 8), 5},
    });
    ASSERT_NE(seasons, nullptr);
    const RankSeasonTableRow& five = *(*seasons)[5];
    struct SeasonCase {
        const char* what;
        DateTime now;
        bool on, rewardPeriod;
    };
    // Both periods include their start and exclude their end. At the end of the season the reward
    // period takes over, so the two are never true together in these cases, and at the reward time
    // itself both are false.
    const SeasonCase seasonCases[] = {
        {"during", Utc(2024, 6, 1), true, false},
        {"at the end: off", end, false, true},
        {"in the reward period", Utc(2024, 7, 5), false, true},
        {"at the reward time", reward, false, false},
        {"after", Utc(2024, 8, 1), false, false},
    };
    for (const auto& c : seasonCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RankSeasonTableExtension::IsOn(five, c.now), c.on);
        EXPECT_EQ(RankSeasonTableExtension::IsRewardPeriod(five, c.now), c.rewardPeriod);
    }
    ASSERT_NE(RankSeasonTableExtension::NextSeason(*seasons, 5), nullptr);  // row 6, whatever Next_RankSeason says
    EXPECT_EQ(RankSeasonTableExtension::NextSeason(*seasons, 5)->RankSeasonNumber, 6);
    EXPECT_EQ(RankSeasonTableExtension::NextSeason(*seasons, 6), nullptr);
    // The result for season 6 is its number, neither its position in the file (1) nor its last
    // column (5). An unknown season gives -1.
    EXPECT_EQ(RankSeasonTableExtension::SeasonIndex(*seasons, 6), 6);
    EXPECT_EQ(RankSeasonTableExtension::SeasonIndex(*seasons, 42), -1);

    RankWeeklyMissionTableRow weekly{};
    weekly.Id = 3;
    const auto missions = LoadRows<RankWeeklyMissionTable>({weekly});
    EXPECT_NE(missions->GetById(3), nullptr);
    EXPECT_EQ(missions->GetById(4), nullptr);
    Tables::Clear();
}

TEST(ExplorationTablesTest, EstimateLookupsAndBackground) {
    // These values feed the estimates below: 30 levels are needed for full success, each missing
    // level costs 2.5 points, and the trip takes 3600 seconds.
    ExplorationTableRow row{};
    row.Id = 1;
    row.Slot = 2;
    row.SuccessValue = 30;
    row.ReduceValue = 2.5f;
    row.SendTime = 3600;
    row.Thumbnail = "explore_thumbnail_01";
    const auto table = LoadRows<ExplorationTable>({row});
    ASSERT_NE(table, nullptr);
    const ExplorationTableRow* loaded = nullptr;
    ASSERT_TRUE(table->TryGetById(1, loaded));
    EXPECT_EQ(loaded->ReduceValue, 2.5f);  // a Single, not an integer
    EXPECT_FALSE(table->TryGetById(2, loaded));
    // The earlier success left a row in the pointer, so the failed lookup must clear it.
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(table->GetById(2), nullptr);

    // The level total and three bonuses in percent, followed by the expected chances in percent
    // and the travel time in seconds.
    struct Case {
        std::int32_t levels;
        double success, great, time;
        std::int32_t chance, greatChance;
        double seconds;
    };
    // The chance is 100 less 2.5 for each level short of 30, plus the success bonus, kept within 0
    // and 100: 20 levels give 75, and a bonus of 25 makes that 100. The great chance stays 0 until
    // the chance is 100, then starts at 10 and adds its own bonus, so 10 + 95 is cut to 100. The
    // time bonus shortens the trip: 50 percent of 3600 leaves 1800.
    const Case cases[] = {
        {20, 0, 0, 0, 75, 0, 3600},      {30, 0, 0, 0, 100, 10, 3600}, {45, 0, 0, 0, 100, 10, 3600},
        {0, 0, 0, 0, 25, 0, 3600},       {-100, 0, 0, 0, 0, 0, 3600},  // limited to 0
        {20, 25, 0, 0, 100, 10, 3600},   {30, 0, 95, 50, 100, 100, 1800},
        {29, 0.4, 0, 10, 97, 0, 3240},   // floor(100 - 2.5 + 0.4) = 97
    };
    for (const auto& c : cases) {
        const auto e = ExplorationTableExtension::EstimateDispatch(*table->GetById(1), c.levels, c.success, c.great, c.time);
        EXPECT_EQ(e.chance, c.chance) << c.levels;
        EXPECT_EQ(e.greatChance, c.greatChance) << c.levels;
        EXPECT_DOUBLE_EQ(e.seconds, c.seconds) << c.levels;
    }
    // The background name is derived from the Thumbnail text, with "bg" in the place of
    // "thumbnail" and the same number at the end.
    EXPECT_EQ(ExplorationTableExtension::BackgroundSprite(row), "explore_bg_01");
    Tables::Clear();
}

TEST(SoundTablesTest, SkinnedSoundsAndVoices) {
    // A skin's sound has the plain key followed by "_Skin" and the skin's number. Each plain sound
    // here has one such variant.
    const auto sounds = LoadRows<SkinSoundTable>({
        {"Werewolf_Skill_01_Shoot", "Werewolf/Shoot"},
        {"Werewolf_Skill_01_Shoot_Skin1050081", "Werewolf/Shoot_Skin"},
        {"Cannoneer_Skill_00_Shoot", "Cannoneer/Shoot"},
        {"Cannoneer_Skill_00_Shoot_Skin2020081", "Cannoneer/Shoot_Robot"},
    });
    ASSERT_NE(sounds, nullptr);
    using X = SkinSoundTableExtension;
    // Gives a missing row a visible text, so a failed comparison prints something readable and no
    // null is dereferenced.
    const auto path = [](const SkinSoundTableRow* r) { return r ? r->SoundPath.str() : std::string("(nothing)"); };
    struct Case {
        const char* what;
        const SkinSoundTableRow* got;
        const char* path;
    };
    // The skinned key is tried first and the plain key after it, so skin 1050082, which has no
    // row, still gets the plain sound. With two skins the pilot's comes before the robot's, and
    // the plain key is last. An enumerator is looked up by its name. 9999 has none, so its digits
    // serve as the key and match no row.
    const Case cases[] = {
        {"skin row", X::GetRowWithSkin(*sounds, 1050081, "Werewolf_Skill_01_Shoot"), "Werewolf/Shoot_Skin"},
        {"plain row", X::GetRowWithSkin(*sounds, 1050082, "Werewolf_Skill_01_Shoot"), "Werewolf/Shoot"},
        {"no row", X::GetRowWithSkin(*sounds, 1050081, "Mummy_Skill_00_Shoot1"), "(nothing)"},
        {"by member", X::GetRowWithSkin(*sounds, 1050081, Enums::SkinSound::Werewolf_Skill_01_Shoot), "Werewolf/Shoot_Skin"},
        {"pilot skin first", X::GetRowWithSkin(*sounds, 1050081, 2020081, "Werewolf_Skill_01_Shoot"), "Werewolf/Shoot_Skin"},
        {"robot skin next", X::GetRowWithSkin(*sounds, 1010081, 2020081, "Cannoneer_Skill_00_Shoot"), "Cannoneer/Shoot_Robot"},
        {"then plain", X::GetRowWithSkin(*sounds, 1, 2, "Cannoneer_Skill_00_Shoot"), "Cannoneer/Shoot"},
        {"two skins, no row", X::GetRowWithSkin(*sounds, 1, 2, "Nothing"), "(nothing)"},
        {"no member: digits", X::GetRowWithSkin(*sounds, 1, static_cast<Enums::SkinSound>(9999)), "(nothing)"},
    };
    for (const auto& c : cases) EXPECT_EQ(path(c.got), c.path) << c.what;

    const auto voices = LoadRows<VoiceTable>({{"Hellfire", {"hf_1", "hf_2"}, 80, 1, 0, 0.5f, 2.0f, false, true}});
    ASSERT_NE(voices, nullptr);
    const VoiceTableRow* voice = nullptr;
    ASSERT_TRUE(voices->TryGetByKey("Hellfire", voice));
    // The volume column is a percentage: 80 becomes 0.8. That value has no exact binary form,
    // hence the comparison with tolerance.
    EXPECT_FLOAT_EQ(VoiceTableExtension::Volume(*voice), 0.8f);
    EXPECT_EQ(voice->FileNames.size(), 2u);
    // Voice keys are case-sensitive too.
    EXPECT_FALSE(voices->TryGetByKey("hellfire", voice));
    EXPECT_EQ((*voices)["Airdrop"], nullptr);
    Tables::Clear();
}

TEST(LobbyTableEnumsTest, CountsAndValues) {
    // In the cases below, the last member's value is one less than its enumeration's count:
    // KillRank is 14 of 15, PlayGameMode 8 of 9. Together the two checks show a member that was
    // added or lost.
    EXPECT_EQ(rk::EnumCount<Enums::Condition>, 15u);
    EXPECT_EQ(rk::EnumCount<Enums::EventCondition>, 9u);
    EXPECT_EQ(rk::EnumCount<Enums::ProgressCondition>, 4u);
    EXPECT_EQ(rk::EnumCount<Enums::OnceRewardEnum>, 2u);
    EXPECT_EQ(rk::EnumCount<Enums::SkinSound>, 487u);
    struct Case {
        std::string_view name;
        std::int32_t value;
        std::int32_t expected;
    };
    // Takes any of the enumerations, so values of different types fit in one table of cases.
    const auto v = [](auto e) { return static_cast<std::int32_t>(e); };
    const Case cases[] = {
        {"Condition.Total_Notoriety", v(Enums::Condition::Total_Notoriety), 2},
        {"Condition.KillRank", v(Enums::Condition::KillRank), 14},
        {"EventCondition.Rakmoor_Notoriety", v(Enums::EventCondition::Rakmoor_Notoriety), 3},
        {"EventCondition.PlayGameMode", v(Enums::EventCondition::PlayGameMode), 8},
        {"ProgressCondition.KillCount", v(Enums::ProgressCondition::KillCount), 3},
        {"OnceRewardEnum.BeginnerGuide", v(Enums::OnceRewardEnum::BeginnerGuide), 1},
        {"SkinSound.None", v(Enums::SkinSound::None), 0},
        {"SkinSound.Werewolf_Skill_01_Shoot", v(Enums::SkinSound::Werewolf_Skill_01_Shoot), 1},
        {"SkinSound.Werewolf_Skill_01_Shoot_Skin1050081", v(Enums::SkinSound::Werewolf_Skill_01_Shoot_Skin1050081), 6},
        {"SkinSound.Mummy_Skill_00_Shoot1", v(Enums::SkinSound::Mummy_Skill_00_Shoot1), 11},
        {"SkinSound.BlackKnight_Skill_02_Shoot_1_Skin1290081", v(Enums::SkinSound::BlackKnight_Skill_02_Shoot_1_Skin1290081), 486},
    };
    // The later members matter most: one inserted or removed before them would shift their values.
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    std::size_t skins = 0;
    // Walks the numbers 0 to 486 and reads each name, which relies on the members being numbered
    // without gaps.
    for (std::int32_t i = 0; i < 487; ++i)
        if (rk::EnumToString(static_cast<Enums::SkinSound>(i)).find("_Skin") != std::string::npos) ++skins;
    // Of the 487 members one is None and 243 belong to skins, which leaves 243 plain sounds.
    EXPECT_EQ(skins, 243u);
}

}  // namespace

}  // namespace progress_tables_test
