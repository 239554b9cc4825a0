#pragma once
// How the managers end the running application: a restart (the "Restart" scene, or what a test
// or the start-up road installed instead) and a quit (the engine's).
#include <functional>

namespace ApplicationExit {
// Replaces the restart; null: the "Restart" scene.
void SetRestart(std::function<void()> restart);
void Restart();
void Quit();
}  // namespace ApplicationExit
