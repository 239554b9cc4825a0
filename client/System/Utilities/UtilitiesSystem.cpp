/*
 * Builds the version text and restarts the application by loading a scene. The version joins the
 * device's app version with the contents of a build file under a settable folder, so a different
 * folder has to be set before the text is asked for. The restart is a coroutine started through
 * CoroutineUtility.
 */
#include "client/System/Utilities/UtilitiesSystem.h"

#include <fstream>
#include <sstream>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/CoroutineUtility.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace Utilities {

namespace {

std::string& StreamingAssets() {
    static std::string path = "StreamingAssets";
    return path;
}

engine::Routine RestartRoutine() {
    // The open page's exit handling comes before the scene load and is run even if there turns out
    // to be no engine.
    if (UIController* pages = UIController::Instance()) pages->RunOnExitCurrentPage();
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) co_return;
    auto load = eng->Scenes().LoadSceneAsync("Restart", engine::LoadSceneMode::Single);
    co_await load;
}

}  // namespace

void System::SetStreamingAssetsPath(std::string path) { StreamingAssets() = std::move(path); }
const std::string& System::StreamingAssetsPath() { return StreamingAssets(); }

std::string System::GetVersionString() {
    std::string text = "unknown";
    std::ifstream file(StreamingAssets() + "/BuildInfo.txt", std::ios::binary);
    if (file) {
        std::ostringstream read;
        read << file.rdbuf();
        if (!file.bad()) text = read.str();
    }
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    const std::string version = eng != nullptr ? eng->GetDevice().AppVersion() : std::string();
    // Version 1.2.0 and a file holding 345 give "1.2.0 [345]"; if the file cannot be opened, the
    // result is "1.2.0 [unknown]".
    return version + " [" + text + "]";
}

engine::RoutineHandle System::RestartApplication() { return CoroutineUtility::Start(RestartRoutine(), "RestartApplication"); }

}  // namespace Utilities
