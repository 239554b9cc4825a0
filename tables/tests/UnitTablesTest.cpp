#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tables/Providers.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace unit_tables_test {
namespace {

using rk::tables::testing::LoadRows;
using Cost = std::pair<std::int32_t, std::int32_t>;

PilotUpgradeTableRow Level(std::int32_t goal, std::int32_t pieces, std::int32_t gold) { return {goal, pieces, 0, gold, 0}; }

TEST(PilotUpgradeTableTest, CostOfTheNextLevel) {
    const PilotUpgradeTable table({Level(1, 10, 100), Level(2, 20, 200), Level(3, 30, 300)});
    struct Case {
        std::int32_t level;
        Cost cost;
        bool max;
    };
    for (const Case& c : {Case{0, {0, 0}, false}, Case{1, {20, 200}, false}, Case{2, {30, 300}, false},
                         Case{3, {30, 300}, true}, Case{9, {30, 300}, true}}) {
        EXPECT_EQ(PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(table, c.level), c.cost) << c.level;
        EXPECT_EQ(PilotUpgradeTableExtension::IsMaxLevel(table, c.level), c.max) << c.level;
    }
    const PilotUpgradeTable gap({Level(3, 30, 300), Level(1, 10, 100)});
    try {
        PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(gap, 1);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "파일럿 레벨 '1'는 유효한 범위에 있지 않습니다.");
    }
    EXPECT_THROW(PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(gap, -1), std::out_of_range);
    EXPECT_THROW(PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(PilotUpgradeTable({}), 1), std::out_of_range);
    EXPECT_TRUE(PilotUpgradeTableExtension::IsMaxLevel(PilotUpgradeTable({}), 1));
}

TEST(PilotUpgradeTableTest, FirstAndLastFollowTheLoadedTable) {
    Tables::Clear();
    EXPECT_EQ(PilotUpgradeTableExtension::LastOne(), nullptr);
    const auto first = LoadRows<PilotUpgradeTable>({Level(2, 0, 0), Level(5, 1, 0), Level(1, 2, 0), Level(5, 3, 0), Level(1, 4, 0)});
    ASSERT_NE(PilotUpgradeTableExtension::FirstOne(), nullptr);
    EXPECT_EQ(PilotUpgradeTableExtension::FirstOne()->PiecesPilot, 2);  // the earliest of the ties
    EXPECT_EQ(PilotUpgradeTableExtension::LastOne()->PiecesPilot, 1);
    LoadRows<PilotUpgradeTable>({Level(7, 9, 0)});  // a reload is seen at once
    EXPECT_EQ(PilotUpgradeTableExtension::LastOne()->GoalLv, 7);
    EXPECT_EQ(PilotUpgradeTableExtension::LastOne(*first)->GoalLv, 5);
    Tables::Clear();
}

SkinTableRow Skin(std::int32_t id, UnitType type, std::int32_t unit, std::string ingame) {
    SkinTableRow s;
    s.Id = id;
    s.UnitType = type;
    s.UnitId = unit;
    s.PrefabName_Ingame = std::move(ingame);
    return s;
}

class SkinTableTest : public ::testing::Test {
protected:
    struct KnownResources final : rk::tables::IResourceProvider {
        std::set<std::string, std::less<>> paths;
        bool Exists(std::string_view path) const override { return paths.find(path) != paths.end(); }
    };

    void SetUp() override {
        Tables::Clear();
        PilotTableRow pilot;
        pilot.UnitId = 101;
        pilot.DefaultSkinId = 1010001;
        LoadRows<PilotTable>({pilot});
        RobotTableRow robot;
        robot.UnitId = 201;
        robot.DefaultSkinId = 2010001;
        LoadRows<RobotTable>({robot});
        skins_ = LoadRows<SkinTable>({Skin(1010001, UnitType::Pilot, 101, "Medusa\\Medusa"),
                                      Skin(1010081, UnitType::Pilot, 101, "Medusa\\Medusa_Skin"),
                                      Skin(1010082, UnitType::Pilot, 101, "..\\..\\outside"),
                                      Skin(2010001, UnitType::Robot, 201, "RapidFire/RapidFire"),
                                      Skin(2010081, UnitType::Robot, 201, "RapidFire/Missing"),
                                      Skin(3000000, UnitType::None, 101, "x")});
        resources_ = std::make_shared<KnownResources>();
        resources_->paths = {"Character/Pilot/Medusa/Medusa.prefab", "Character/Pilot/Medusa/Medusa_Skin.prefab",
                             "Character/Robot/RapidFire/RapidFire.prefab"};
        rk::tables::TableServices::SetResources(resources_);
    }
    void TearDown() override {
        rk::tables::TableServices::SetResources(nullptr);
        Tables::Clear();
    }

    std::shared_ptr<const SkinTable> skins_;
    std::shared_ptr<KnownResources> resources_;
};

TEST_F(SkinTableTest, MatchModelPaths) {
    struct Case {
        bool pilot;
        std::int32_t unit;
        std::int32_t skin;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {true, 101, 1010081, "Character/Pilot/Medusa/Medusa_Skin.prefab"},
        {true, 101, 42, "Character/Pilot/Medusa/Medusa.prefab"},  // no such skin: the default skin
        {true, 101, 1010082, std::nullopt},                       // a climbing name is refused
        {true, 999, 42, std::nullopt},                            // neither row
        {false, 201, 2010001, "Character/Robot/RapidFire/RapidFire.prefab"},
        {false, 201, 7, "Character/Robot/RapidFire/RapidFire.prefab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pilot ? UnitPaths::PilotIngame(c.unit, c.skin) : UnitPaths::RobotIngame(c.unit, c.skin), c.path)
            << c.unit << " " << c.skin;
    }
}

TEST_F(SkinTableTest, ShowableSkinDefaultSkinAndProjectiles) {
    struct Case {
        std::int32_t unit;
        std::int32_t skin;
        std::int32_t shown;
    };
    const Case cases[] = {
        {101, 1010081, 1010081},  // its model exists
        {101, 2010001, 1010001},  // a skin of another unit: the pilot's default
        {101, 1010082, 1010001},  // its model path is refused
        {201, 2010081, 2010001},  // its model is missing
        {201, 5, 2010001},
        {999, 1010081, 1010081},  // neither pilot nor robot: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkinTableExtension::AssertResourceValidationOrDefault(*skins_, c.unit, c.skin), c.shown) << c.skin;

    EXPECT_TRUE(SkinTableExtension::IsDefaultSkin(*(*skins_)[1010001]));
    EXPECT_FALSE(SkinTableExtension::IsDefaultSkin(*(*skins_)[1010081]));
    EXPECT_TRUE(SkinTableExtension::IsDefaultSkin(*(*skins_)[2010001]));
    SkinTableRow none = *(*skins_)[1010001];
    none.UnitType = UnitType::None;
    EXPECT_FALSE(SkinTableExtension::IsDefaultSkin(none));

    SkinTableRow projectiles = Skin(5, UnitType::Pilot, 101, "");
    projectiles.IsChangeProjectile = true;
    projectiles.Projectile2 = "Bolt";
    projectiles.Projectile2_Replace = "Bolt_Skin5";
    projectiles.Projectile3 = "Bolt";
    projectiles.Projectile3_Replace = "never";
    SkinTableRow off = projectiles;
    off.Id = 6;
    off.IsChangeProjectile = false;
    const SkinTable table({projectiles, off});
    struct Replace {
        std::int32_t skin;
        const char* name;
        bool found;
        const char* replacement;
    };
    for (const Replace& c : {Replace{5, "Bolt", true, "Bolt_Skin5"}, Replace{5, "", true, ""},  // Projectile1 is empty
                            Replace{5, "Arrow", false, ""}, Replace{6, "Bolt", false, ""}, Replace{7, "Bolt", false, ""}}) {
        std::string replaceName = "old";
        EXPECT_EQ(SkinTableExtension::TryGetReplacedProjectile(table, c.skin, c.name, replaceName), c.found) << c.name;
        EXPECT_EQ(replaceName, c.replacement);
    }
    ASSERT_NE(skins_->GetByUnitId(101), nullptr);
    EXPECT_EQ(skins_->GetByUnitId(101)->size(), 4u);
    EXPECT_EQ(skins_->GetByUnitId(102), nullptr);
}

}  // namespace

}  // namespace unit_tables_test
