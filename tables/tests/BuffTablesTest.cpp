#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/BuffTables.h"

namespace buff_tables_test {
namespace {

EffectTableRow Effect(std::string name, std::string prefab) {
    EffectTableRow r;
    r.Name = std::move(name);
    r.PrefabName = std::move(prefab);
    return r;
}

TEST(EffectTableTest, SkinnedLookupsTryPilotThenRobotThenPlain) {
    const EffectTable table({Effect("Succubus_Skill01_Begin", "plain"), Effect("Succubus_Skill01_Begin_Skin1060081", "robot skin"),
                             Effect("Succubus_Skill01_Begin_Skin7", "pilot skin 7"), Effect("Frank_Skill00_Idle", "frank"),
                             Effect("Succubus_Skill01_Begin", "later duplicate")});
    const auto& r = table.Rows();
    struct Case {
        std::int32_t pilotSkin;
        std::int32_t robotSkin;
        const char* name;
        const EffectTableRow* row;
    };
    const Case cases[] = {
        {8, 1060081, "Succubus_Skill01_Begin", &r[1]},  // no row for pilot skin 8: the robot skin's
        {7, 1060081, "Succubus_Skill01_Begin", &r[2]},
        {8, 9, "Succubus_Skill01_Begin", &r[0]},
        {8, 9, "Frank_Skill00_Idle", &r[3]},
        {8, 9, "Nobody", nullptr},
        {-1, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, c.pilotSkin, c.robotSkin, c.name), c.row) << c.name;
        // The one-skin form with the pilot skin alone.
        const EffectTableRow* one = EffectTableExtension::GetEffectWithSkin(table, c.pilotSkin, c.name);
        EXPECT_EQ(one, c.row == &r[1] ? &r[0] : c.row) << c.name;
    }
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 1060081, Enums::Effect::Succubus_Skill01_Begin), &r[1]);
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 5, 6, Enums::Effect::Frank_Skill00_Idle), &r[3]);
}

// Skinned keys are built in a buffer of their own; one too long for it is built apart and finds
// its row all the same, and a name that is a longer one's beginning finds only its own row.
TEST(EffectTableTest, SkinnedKeysOfEveryLengthFindTheirRows) {
    const std::string longName(150, 'L');
    const std::string edge(96 - 6, 'E');  // "<edge>_Skin1" is 96 characters: the buffer's size
    const EffectTable table({Effect(longName, "long plain"), Effect(longName + "_Skin1060081", "long skinned"),
                             Effect(edge + "_Skin1", "edge skinned"), Effect(edge + "_Skin12", "longer skin id"), Effect(edge, "edge plain")});
    const auto& r = table.Rows();
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 5, 1060081, longName), &r[1]);
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 5, 6, longName), &r[0]);
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 1, edge), &r[2]);
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 12, edge), &r[3]);
    EXPECT_EQ(EffectTableExtension::GetEffectWithSkin(table, 123, edge), &r[4]);
}

TEST(EffectTableTest, PrefabByMemberName) {
    const EffectTable table({Effect("Frank_Skill00_Idle", "frank"), Effect("Frank_Skill00_Idle", "second"), Effect("9999", "by digits")});
    const auto* prefab = EffectTableExtension::GetPrefabName(table, Enums::Effect::Frank_Skill00_Idle);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(*prefab, "frank");
    EXPECT_EQ(EffectTableExtension::GetPrefabName(table, Enums::Effect::None), nullptr);
    // A value that names no member is looked up by its decimal digits.
    prefab = EffectTableExtension::GetPrefabName(table, static_cast<Enums::Effect>(9999));
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(*prefab, "by digits");
    EXPECT_EQ(EffectTableExtension::EffectName(static_cast<Enums::Effect>(-3)), "-3");
}

TEST(BuffTablesTest, UniqueAndGroupedLookups) {
    const LevelBuffTable levels({{1, 2, Real(0.9f, 58982)}, {2, 2, Real(0.5f, 32768)}, {3, -1, Real(1.1f, 72089)}});
    const LevelBuffTableRow* level = nullptr;
    ASSERT_TRUE(levels.TryGetByLevelDifference(2, level));
    EXPECT_EQ(level->LevelDamage.RawFP, 58982);  // the first row of a difference applies
    EXPECT_FALSE(levels.TryGetByLevelDifference(0, level));

    const KillBonusTable bonus({{1, 5, 50}, {2, 1, 1}, {1, 10, 100}, {1, 15, 150}});
    ASSERT_NE(bonus.GetById(1), nullptr);
    ASSERT_EQ(bonus.GetById(1)->size(), 3u);
    EXPECT_EQ((*bonus.GetById(1))[2]->BonusDamage, 15);  // stacks in file order
    EXPECT_EQ(bonus.GetById(3), nullptr);

    BuffBoxTableRow box;
    box.ID = 4;
    const BuffBoxTable boxes({box, box});
    const rk::tables::RowGroup<BuffBoxTableRow>* group = nullptr;
    EXPECT_TRUE(boxes.TryGetByID(4, group));
    EXPECT_EQ(group->size(), 2u);
    EXPECT_FALSE(boxes.TryGetByID(5, group));
    EXPECT_EQ(group, nullptr);

    BuffTableRow buff;
    buff.Id = 30002;
    const BuffTable buffs({buff});
    const BuffTableRow* row = nullptr;
    EXPECT_TRUE(buffs.TryGetById(30002, row));
    EXPECT_FALSE(buffs.TryGetById(0, row));
}

}  // namespace

}  // namespace buff_tables_test
