/*
 * Checks the lookups and helper functions of the emoticon, badge, kill marker and profile icon
 * tables on small tables built in memory, without the global holder. Rows are often compared by
 * address, which shows which of several rows with the same id was found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "tables/CosmeticsTables.h"

namespace cosmetics_tables_test {
namespace {

EmoticonTableRow Emoticon(std::int32_t id, std::int32_t group, std::int32_t releaseState) {
    EmoticonTableRow r;
    r.EmoticonID = id;
    r.Emotion_Group = group;
    r.ReleaseState = releaseState;
    return r;
}

TEST(EmoticonTableTest, Extensions) {
    // Id 5 appears twice with different groups, and id 8 is the only row whose ReleaseState is 0.
    const EmoticonTable table({Emoticon(5, 1, 2), Emoticon(7, 3, 2), Emoticon(8, 2, 0), Emoticon(5, 2, 2), Emoticon(9, 1, 2)});
    EXPECT_EQ(EmoticonTableExtension::GetMaxGroup(table), 3);
    EXPECT_EQ(EmoticonTableExtension::GetIndexes(table), (std::vector<std::int32_t>{5, 7, 8, 5, 9}));
    struct Case {
        std::optional<std::vector<std::int32_t>> owned;
        std::vector<std::int32_t> result;
    };
    // Without owned ids, whether null or an empty list, the result is the rows of ReleaseState 2
    // in file order, with 5 repeated. Any owned id switches to the set difference: {8, 42} removes
    // nothing that was listed, yet the second 5 disappears.
    const Case cases[] = {
        {std::nullopt, {5, 7, 5, 9}},
        {std::vector<std::int32_t>{}, {5, 7, 5, 9}},
        {std::vector<std::int32_t>{7}, {5, 9}},  // a set difference: 5 kept once
        {std::vector<std::int32_t>{5, 9, 7}, {}},
        {std::vector<std::int32_t>{8, 42}, {5, 7, 9}},
    };
    for (const auto& c : cases) {
        // A missing optional is passed as a null pointer, which keeps it apart from an empty list.
        EXPECT_EQ(EmoticonTableExtension::GetExceptedEmoticons(table, c.owned ? &*c.owned : nullptr), c.result);
    }
    // A table without rows has no largest group, so the call throws instead of returning a number.
    EXPECT_THROW(EmoticonTableExtension::GetMaxGroup(EmoticonTable({})), std::out_of_range);
    EXPECT_EQ(table[5], &table.Rows()[0]);  // the first row of a repeated id
    const EmoticonTableRow* row = nullptr;
    EXPECT_FALSE(table.TryGetByEmoticonID(6, row));
}

TEST(CosmeticsTablesTest, IdLookupsKeepTheFirstRowAsDefault) {
    BadgeTableRow a, b;
    a.Id = 3;
    b.Id = 3;
    b.Badge = "second";
    const BadgeTable badges({a, b});
    const BadgeTableRow* row = nullptr;
    ASSERT_TRUE(badges.TryGetById(3, row));
    EXPECT_EQ(row, &badges.Rows()[0]);
    EXPECT_EQ(badges[4], nullptr);
    // The poster falls back to the first row of the file.
    EXPECT_EQ(&badges.Rows().front(), badges[3]);

    KillMarkerTableRow marker;
    marker.Id = 1;
    const KillMarkerTable markers({marker});
    EXPECT_NE(markers[1], nullptr);
    struct Case {
        const char* prefab;
        const char* sound;
        std::optional<std::string> prefabPath;
        std::optional<std::string> soundPath;
    };
    // Backslashes become slashes, and the folder and extension are added. An empty sound gives the
    // default drop sound, while a path that climbs with ".." or starts at the root gives no path
    // at all.
    const Case cases[] = {
        {"Sword\\Begin", "", "KillMarkers/Sword/Begin.prefab", "Audios/Game/sfx_dropItem_drop.ogg"},
        {"Sword", "Game\\sfx_sword", "KillMarkers/Sword.prefab", "Audios/Game/sfx_sword.ogg"},
        {"..\\x", "/abs", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The path helpers take a row and not a table, so one local row is refilled for each case;
        // the table above holds its own copy.
        marker.PrefabName = c.prefab;
        marker.Sound = c.sound;
        EXPECT_EQ(KillMarkerTableExtension::PrefabPath(marker), c.prefabPath) << c.prefab;
        EXPECT_EQ(KillMarkerTableExtension::SoundPath(marker), c.soundPath) << c.sound;
    }
    ProfileIconTableRow icon;
    icon.ProfileIconID = 11;
    const ProfileIconTable icons({icon});
    const ProfileIconTableRow* iconRow = nullptr;
    EXPECT_TRUE(icons.TryGetByProfileIconID(11, iconRow));
    // iconRow still points to the row found above; the failed lookup must reset it to null, so
    // that a caller cannot go on with the earlier result.
    EXPECT_FALSE(icons.TryGetByProfileIconID(12, iconRow));
    EXPECT_EQ(iconRow, nullptr);
}

}  // namespace

}  // namespace cosmetics_tables_test
