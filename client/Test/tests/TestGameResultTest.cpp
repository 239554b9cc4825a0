// The developer result preview: the skin choices of the unit in table order, the robot and pilot
// models made and turned, and the play operations reaching the pilot's animator.
#include <gtest/gtest.h>

#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/Test/_Test_GameResult.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Loads a small skin table and registers two prefabs in place of real assets. Each prefab gets
// just an Animator and an OutgameUnitModel.
class TestGameResult : public clienttest::CoreFixture {
protected:
    TestGameResult() {
        auto skin = [](int id, int unit, const char* name) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.Name = name;
            return r;
        };
        // The rows are out of id order on purpose: 1012 stands before 1011, so a list sorted by id
        // would fail the order checks below. The row of unit 201 lies between them to show that
        // rows are picked by unit.
        const std::vector<SkinTableRow> skins = {skin(1012, 101, "SkinB"), skin(2011, 201, "Robo"), skin(1011, 101, "SkinA")};
        Tables::Load_Seperate(rk::tables::WriteTableFile<SkinTableRow>(skins), SkinTable::FileName);
        for (const char* path : {"Character/Test/Robot.prefab", "Character/Test/Pilot.prefab"})
            engine::RegisterPrefab(path, [](engine::GameObject& root) {
                root.AddComponent<engine::Animator>();
                root.AddComponent<OutgameUnitModel>();
            });
    }
    // The tables are reached through static calls and outlive the fixture, so they are cleared
    // here to keep these rows out of later tests.
    ~TestGameResult() override { Tables::Clear(); }
};

TEST_F(TestGameResult, SkinChoicesAndPlayOperations) {
    auto& preview = engine::GameObject::Create("Preview").AddComponent<_Test_GameResult>();
    const auto pilotSkins = preview.GetPilotSkinValues();
    ASSERT_EQ(pilotSkins.size(), 2u);
    EXPECT_EQ(pilotSkins[0].second, 1012);
    EXPECT_EQ(pilotSkins[1].second, 1011);
    ASSERT_EQ(preview.GetRobotSkinValues().size(), 1u);

    preview.SetOnRobot("Character/Test/Robot.prefab", "Character/Test/Pilot.prefab");
    ASSERT_NE(preview.RobotModel(), nullptr);
    ASSERT_NE(preview.PilotModel(), nullptr);
    EXPECT_NEAR(preview.RobotModel()->GetTransform().LocalEulerAngles().y, 210, 0.01);
    auto* animator = preview.PilotModel()->GetComponent<engine::Animator>();
    // Pairs each play operation with the animator state it must start, so one loop body checks all
    // four.
    for (auto [play, state] : std::initializer_list<std::pair<void (_Test_GameResult::*)(), const char*>>{
             {&_Test_GameResult::PlayVictory, "Victory"},
             {&_Test_GameResult::PlayLose1, "Lose1"},
             {&_Test_GameResult::PlayLose2, "Lose2"},
             {&_Test_GameResult::PlayLose3, "Lose3"}}) {
        // Emptying the record first makes the checks below see writes of this call alone, not
        // those of the previous pass.
        animator->ClearWrites();
        (preview.*play)();
        ASSERT_FALSE(animator->Writes().empty());
        EXPECT_EQ(animator->Writes().back().op, "Play");
        EXPECT_EQ(animator->Writes().back().name, state);
    }
}

// The constructor above loads skin rows only, and SetUnit must then leave both models null instead
// of making one of the pair.
TEST_F(TestGameResult, WithoutRowsNothingIsMade) {
    auto& preview = engine::GameObject::Create("Preview").AddComponent<_Test_GameResult>();
    preview.OnRobot = true;
    preview.SetUnit();
    EXPECT_EQ(preview.RobotModel(), nullptr);
    EXPECT_EQ(preview.PilotModel(), nullptr);
}

}  // namespace
