// The lobby's unit models: the selected pilot and robot each in its view, the robot turned
// −22°, the signature played only when the view data asks for it, and no pilot shown as such.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Common/ModelRenderer.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/System/Utilities/Paths.h"
#include "platform/engine/Resources.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// Counts signature calls in place of playing them. The counter is static because the models are
// built from prefabs and the tests hold no CountingModel. Pilot and robot share it, so a lobby
// that shows both adds 2.
class CountingModel final : public OutgameUnitModel {
public:
    static inline int signatures = 0;
    void PlaySignature(bool, bool) override { ++signatures; }
};

class OtherPage final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/LobbyModelsTestPage";
};

class ModelsTest : public LobbyTest {
protected:
    ModelsTest() {
        auto skin = [](int id, int unit, const char* prefab) {
            SkinTableRow r;
            r.Id = id;
            r.UnitId = unit;
            r.ReleaseState = 2;
            r.PrefabName_Outgame = prefab;
            return r;
        };
        usertest::Load<SkinTable>({skin(1071, 107, "LobbyTestPilot"), skin(2031, 203, "LobbyTestRobot")});
        // The static initializer runs once per process, on the first fixture, and later fixtures
        // rely on what it registered. The ids passed to Paths are those of the skin rows loaded
        // above.
        static const bool registered = [] {
            for (const auto& path : {Paths::PilotOutgame(107, 1071), Paths::RobotOutgame(203, 2031)})
                engine::RegisterPrefab(*path, [](engine::GameObject& root) { root.AddComponent<CountingModel>(); });
            engine::RegisterPrefab(OtherPage::ResourcePath, [](engine::GameObject& root) {
                root.MakeRect();
                root.AddComponent<OtherPage>();
            });
            LobbyPages::RegisterScreen<OtherPage>();
            return true;
        }();
        (void)registered;
        // The counter outlives a test, so without this reset the next one would start from an
        // earlier count and its check for 2 would fail.
        CountingModel::signatures = 0;
    }
    // Puts the selection into a login response and dispatches it, so it has to run before
    // LoadLobby. The robot is selected in both cases; with pilot false this method adds no pilot
    // record and sets no selected pilot.
    void Select(bool pilot) {
        C2G::LoginRes res = Login();
        auto& info = rk::proto::EnsurePresent(res.playerInfo);
        if (pilot) {
            rk::proto::EnsurePresent(info.pilots).Set(107, PilotRecord(107, 1, 0));
            info.selectedPilotMasterID = 107;
        }
        rk::proto::EnsurePresent(info.robots).Set(203, RobotRecord(203, 1, 0));
        info.selectedRobotMasterID = 203;
        Dispatch(res);
    }
};

TEST_F(ModelsTest, BothModelsWithTheirAnglesAndTheSignatureOnlyWhenAsked) {
    Select(true);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->PilotModelObject);
    ASSERT_TRUE(lobby->RobotModelObject);
    EXPECT_FALSE(lobby->SelectedPilotUnavailable->ActiveSelf());
    // One signature for the pilot's model and one for the robot's.
    EXPECT_EQ(CountingModel::signatures, 2);
    EXPECT_NEAR(lobby->PilotModelRenderer->ModelTransform()->LocalEulerAngles().y, 0, 0.01);
    const float robotYaw = lobby->RobotModelRenderer->ModelTransform()->LocalEulerAngles().y;
    // The yaw may be reported as −22 or as 338. A non-negative angle is brought down by a full
    // turn, 338 − 360 = −22, so either form passes.
    EXPECT_NEAR(robotYaw < 0 ? robotYaw : robotYaw - 360, -22, 0.01);
    EXPECT_EQ(lobby->PilotModelObject->Layer(), lobby->PilotModelRenderer->Layer());
    // A return by the back button: the page's data says no signature; exit released the models.
    lobby->OnExit();
    EXPECT_FALSE(lobby->PilotModelObject);
    // This has to come after OnExit, which sets the flag back to true; written earlier, it would
    // be lost and the next enter would play the signatures.
    lobby->LobbyData()->isPlaySigniture = false;
    lobby->OnEnter();
    EXPECT_TRUE(lobby->PilotModelObject);
    // The models exist again and the count has not moved, so they were shown without a signature.
    EXPECT_EQ(CountingModel::signatures, 2);
}

TEST_F(ModelsTest, ABackButtonReturnShowsTheModelsWithoutTheSignature) {
    Select(true);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(CountingModel::signatures, 2);
    ASSERT_TRUE(LobbyPages::OpenScreen(OtherPage::ResourcePath));
    Frames(1);
    EXPECT_FALSE(lobby->GetGameObject().ActiveSelf());
    engine::GameObject& back = eng.CreateObject("Back");
    back.AddComponent<engine::Button>();
    auto& button = back.AddComponent<ScreenBackButton>();
    Frames(1);
    // The handler is called directly, with no pointer event; the frame after it lets the page
    // change take effect.
    button.OnClick();
    Frames(1);
    EXPECT_TRUE(lobby->GetGameObject().ActiveSelf());
    // The first load is enter 1 and the return is enter 2, so the same lobby object was entered
    // again.
    EXPECT_EQ(lobby->EnterCount(), 2);
    EXPECT_TRUE(lobby->PilotModelObject);
    EXPECT_EQ(CountingModel::signatures, 2);
    // The lobby's own exit resets the flag for the next enter.
    EXPECT_TRUE(lobby->LobbyData()->isPlaySigniture == false);
    lobby->OnExit();
    EXPECT_TRUE(lobby->LobbyData()->isPlaySigniture);
}

TEST_F(ModelsTest, NoSelectedPilotShowsTheMarkAndStillBuildsTheRobot) {
    Select(false);
    // The capture has to exist before LoadLobby, because the warning checked below is written
    // while the lobby loads.
    rk::LogCapture log(rk::LogLevel::Warning);
    LobbyScreen* lobby = LoadLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->PilotModelObject);
    EXPECT_TRUE(lobby->SelectedPilotUnavailable->ActiveSelf());
    EXPECT_TRUE(log.Contains("[PlayerRendererSetting] selectedPilotData is null"));
    EXPECT_TRUE(lobby->RobotModelObject);
}

}  // namespace
}  // namespace lobbytest
