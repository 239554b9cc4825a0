/*
 * Builds a two-button popup in code and carries out the exit from a running match when Yes is
 * pressed. The prefab builder stores the buttons in the popup component, a copy remaps them in
 * OnCloned, and OnStart attaches the click handlers to whatever buttons it then holds. The exit
 * goes from the hub's state to the connection and runners, then to the match data and page
 * history, and ends with the scene load.
 */
#include "client/Game/UI/IngameCanvas/GameForceExitPopup.h"

#include "client/Game/IngameController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"
#include "platform/lockstepview/DefaultRunner.h"

void GameForceExitPopup::OnStart() {
    if (YesButton) DravoUIExtensions::SetListener(YesButton->onClick, [this] { OnClickButtonYes(); });
    if (NoButton) DravoUIExtensions::SetListener(NoButton->onClick, [this] { Close(); });
}

void GameForceExitPopup::OnClickButtonYes() {
    if (IngameController::HasInstance() && IngameController::IsIngamePlaying()) {
        IngameController* hub = IngameController::Instance();
        // State and skip flag are set before the runners go down, so the hub is no longer updating
        // while its simulation is taken away.
        hub->SetLocalGameState(IngameController::GameState::FinishLose);
        hub->IsSkipUpdateProcess = true;
        // Exists() is asked before Instance(), so no manager is fetched when there is none to
        // disconnect.
        if (lockstepview::DefaultRunner::Default() && TarvelManager::Exists())
            if (room::IRoomClient* client = TarvelManager::Instance()->RoomClient()) client->Disconnect(room::DisconnectCause::ClientLogic);
        lockstepview::DefaultRunner::ShutdownAll();
    }
    MatchManager::Instance()->CleanupGame();
    UIController::Clear();
    engine::Engine::Current().Scenes().LoadSceneAsync("Lobby").Forget();  // directly, not through the scene bridge
    Close();
}

void RegisterGameForceExitPopup() {
    engine::RegisterPrefab(GameForceExitPopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().StretchToParent();
        engine::GameObject& panel = root.CreateChild("Panel");
        panel.MakeRect().SetSizeDelta({520, 260});
        engine::uibuild::AddFill(panel).SetColor(engine::Color{0.1f, 0.1f, 0.12f, 0.95f});
        // Both buttons are 180 wide with x offsets 220 apart (-110 and 110), which leaves a gap of
        // 40 between them.
        auto button = [&panel](const char* name, float x) -> engine::Button& {
            engine::GameObject& object = panel.CreateChild(name);
            object.MakeRect().SetSizeDelta({180, 70});
            object.GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, -70});
            engine::uibuild::AddFill(object);
            return object.AddComponent<engine::Button>();
        };
        engine::Button& yes = button("YesButton", -110);
        engine::Button& no = button("NoButton", 110);
        auto& popup = root.AddComponent<GameForceExitPopup>();
        popup.YesButton = &yes;
        popup.NoButton = &no;
    });
}
