/*
 * Ends the running application through the current engine, or restarts it through an installed
 * function, which takes precedence over loading the scene. Without a current engine, the scene
 * load and the quit do nothing.
 */
#include "client/System/Managers/ApplicationExit.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace {
std::function<void()>& InstalledRestart() {
    static std::function<void()> restart;
    return restart;
}
}  // namespace

void ApplicationExit::SetRestart(std::function<void()> restart) { InstalledRestart() = std::move(restart); }

void ApplicationExit::Restart() {
    if (InstalledRestart()) {
        InstalledRestart()();
        return;
    }
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Scenes().LoadScene("Restart");
}

void ApplicationExit::Quit() {
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Quit();
}
