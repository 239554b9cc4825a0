// The offline starter's one player: the tutorial's fixed unit, the trial record's rules, and the
// refused test mode.
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/Scene/Lifecycle/tests/RoadFixture.h"
#include "client/User/BasicStructure.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/SessionData.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace {

using rk::tables::testing::LoadRows;
using roadtest::RoadFixture;
using Mode = LocalGameStarter::LocalGameMode;

// Loads two pilot rows and two robot rows, so a lookup that picks the wrong unit gives a visibly
// different id or skin. The tests read the finished player data straight from the starter, and
// each test sets GameMode first, because the same call answers differently per mode.
class LocalGameStarterTest : public RoadFixture {
protected:
    LocalGameStarterTest() {
        PilotTableRow medusa, gangsi;
        medusa.UnitId = 101;
        medusa.DefaultSkinId = 10101;
        gangsi.UnitId = 112;
        gangsi.DefaultSkinId = 11201;
        LoadRows<PilotTable>({medusa, gangsi});
        RobotTableRow rapid, speed;
        rapid.UnitId = 201;
        rapid.DefaultSkinId = 20101;
        speed.UnitId = 204;
        speed.DefaultSkinId = 20401;
        LoadRows<RobotTable>({rapid, speed});
        SessionData::Instance()->Basic->UID = 555;
        starter_ = &engine::GameObject::Create("Starter").AddComponent<LocalGameStarter>();
        starter_->GetGameObject().SetActive(false);  // no scene start: the tests call the parts
    }
    LocalGameStarter* starter_ = nullptr;
};

TEST_F(LocalGameStarterTest, TutorialAlwaysPlaysTheScenesUnitAtItsPlaceInTeamOne) {
    starter_->GameMode = Mode::Tutorial;
    // Pilot 112 is chosen in the scene's field and comes back unchanged, while the robot is
    // expected to be 204.
    starter_->localPilot = 112;
    const auto p = starter_->GetLocalPlayerData();
    EXPECT_EQ(p.UID, 555);
    EXPECT_EQ(static_cast<int>(p.PilotType), 112);
    EXPECT_EQ(static_cast<int>(p.RobotType), 204);
    EXPECT_EQ(p.PilotLevel, 1);
    // The tutorial's unit carries skin 0 although the table gives pilot 112 the default skin
    // 11201; only the trial mode below is expected to fall back to a table skin.
    EXPECT_EQ(p.PilotSkin, 0);
    EXPECT_EQ(p.Team, 1);
    EXPECT_EQ(p.StartPosition, (lockstep::FPVector2{lockstep::FP(-24), lockstep::FP(-8)}));
}

TEST_F(LocalGameStarterTest, TrialRecordRules) {
    starter_->GameMode = Mode::Experience;
    auto& record = *SessionData::Instance()->ExperienceMode;
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> pilot;  // id, level
        int pilotType, pilotSkin, level;
    } cases[] = {
        {"no pilot: the scene's pilot with its default skin", std::nullopt, 101, 10101, 1},
        {"a pilot of level 0 starts at 1", std::pair{112, 0}, 112, 7, 1},
        {"a levelled pilot keeps its level", std::pair{112, 4}, 112, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record belongs to the session and is shared by the cases, so it is emptied before
        // each one; a case without a pilot must not see the pilot of another.
        record.PilotData.reset();
        if (c.pilot) {
            PilotData pilot(c.pilot->first);
            pilot.Lv = c.pilot->second;
            // Skin 7 differs from the default 11201 of pilot 112, so the check tells the record's
            // own skin from the table's.
            pilot.SelectedSkinId = 7;
            pilot.PowerStones = {1, 2, 3};
            record.PilotData = pilot;
        }
        const auto p = starter_->GetLocalPlayerData();
        EXPECT_EQ(static_cast<int>(p.PilotType), c.pilotType);
        EXPECT_EQ(p.PilotSkin, c.pilotSkin);
        EXPECT_EQ(p.PilotLevel, c.level);
        // The power stones count only above level 1: the level 4 case keeps 1, 2, 3, while the
        // level 0 case has the same stones in its record and must still come out as three zeros.
        // An absent list turns into an empty one here and fails the comparison, so the zeros have
        // to be really present.
        const std::vector<std::int32_t> stones = c.level > 1 ? std::vector<std::int32_t>{1, 2, 3} : std::vector<std::int32_t>(3, 0);
        EXPECT_EQ(p.PowerStones.value_or(std::vector<std::int32_t>{}), stones);
        EXPECT_EQ(static_cast<int>(p.RobotType), 204) << "no robot: the scene's robot";
        EXPECT_EQ(p.RobotSkin, 20401);
        EXPECT_EQ(p.StartPosition, (lockstep::FPVector2{lockstep::FP(0), lockstep::FP(-12)}));
    }
}

TEST_F(LocalGameStarterTest, TestModeIsRefused) {
    starter_->GameMode = Mode::Test;
    EXPECT_THROW((void)starter_->BuildRuntimeConfig(), std::logic_error);
}

}  // namespace
