// The force-exit popup exists only in builds with the developer tools.
#ifdef RK_DEVELOPER_TOOLS
#include "client/Game/UI/IngameCanvas/GameForceExitPopup.h"
#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/engine/SceneManager.h"

namespace game_force_exit_popup_test {
namespace {

using GameState = IngameController::GameState;

// Runs once with a match in play and once without: Yes must skip further updates and lose the
// match only in the first case, while clearing MatchID and loading the lobby in both.
TEST(GameForceExitPopupTest, YesAbandonsAPlayingMatchAndAlwaysLoadsTheLobby) {
    static const bool registered = [] {
        engine::RegisterScene("Lobby", [](engine::Scene) { engine::GameObject::Create("LobbyRoot"); });
        return true;
    }();
    (void)registered;
    for (bool playing : {true, false}) {
        // Declared inside the loop, so each pass gets a newly built fixture. TestBody is filled in
        // because gtest leaves it pure virtual, and Eng opens eng to the test.
        struct Fixture : hudtest::HudFixture {
            void TestBody() override {}
            engine::Engine& Eng() { return eng; }
        } f;
        RegisterGameForceExitPopup();
        if (playing) f.StartPlaying();
        auto* popup = engine::Instantiate(*f.Eng().GetResources().LoadPrefab(GameForceExitPopup::ResourcePath)).GetComponent<GameForceExitPopup>();
        ASSERT_NE(popup, nullptr);
        f.Steps(1);
        // Set beforehand so that the empty MatchID checked below proves it was cleared.
        MatchManager::Instance()->MatchID = "M-2";
        popup->YesButton->onClick.Invoke();
        EXPECT_EQ(f.controller->IsSkipUpdateProcess, playing) << playing;
        EXPECT_EQ(f.controller->LocalGameState(), playing ? GameState::FinishLose : GameState::Ready_1) << playing;
        if (playing) {
            EXPECT_EQ(lockstepview::DefaultRunner::Default(), nullptr);  // every runner shut down
        }
        EXPECT_FALSE(MatchManager::Instance()->MatchID.has_value()) << playing;
        // The scene load gets three frames before the active scene is read.
        f.Steps(3);
        EXPECT_EQ(f.Eng().Scenes().GetActiveScene().Name(), "Lobby") << playing;
    }
}

}  // namespace

}  // namespace game_force_exit_popup_test
#endif
