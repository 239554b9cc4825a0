#include "client/Scene/Lifecycle/RestartSceneController.h"

#include <vector>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/tasks/Scheduler.h"

void RestartSceneController::OnStart() { StartRoutine(RestartRoutine(), "Restart"); }

engine::Routine RestartSceneController::RestartRoutine() {
    frame_ = 1;
    rk::Log::Info("[RestartSceneController] restarting");
    if (NetworkManager* net = NetworkManager::Instance()) net->Disconnect();
    if (TarvelManager* room = TarvelManager::Instance()) {
        try {
            room->Shutdown();
        } catch (const std::exception& e) {
            rk::Log::Warning("[RestartSceneController] the room client did not shut down: {}", e.what());
        }
    }
    if (ShutdownAllRunners) ShutdownAllRunners();
    // Continuations of the previous run (delays, request waits) are dropped and never resume.
    tasks::Scheduler::Main().Reset();
    SuperObject::PreventCreateBehaviours = true;
    if (SuperObject::Exists()) {
        const std::vector<engine::GameObject*> children = SuperObject::Instance()->GetGameObject().Children();
        for (engine::GameObject* child : children) {
            if (child == nullptr || child->Name() == "InstancePool") continue;
            if (PopupManager* popups = child->GetComponent<PopupManager>()) popups->CloseAll();
            engine::Engine::Current().Destroy(child);
        }
    }
    co_await engine::NextFrame{};

    frame_ = 2;
    SuperObject::PreventCreateBehaviours = false;
    PageNavigator<ScreenBase>::Clear();
    UserData::Reset();
    // Nothing of the previous run holds memory the engine could reclaim here: destroyed
    // objects are freed at the end of the frame, cached resources belong to the pool (kept).
    co_await engine::NextFrame{};

    frame_ = 3;
    engine::Engine::Current().Scenes().LoadScene("CI");
}
