#pragma once
// The tutorial HUD of the scene "Scenes/Tutorial" (the match scene of the "Tutorial" map).
#include "platform/engine/GameObject.h"

class TutorialController;

// Builds the tutorial HUD over the HUD canvas's controls; null without the local input.
TutorialController* BuildTutorialHud(engine::GameObject& canvasRoot);
// The match-scene hook that adds it, and the tutorial's prefabs.
void RegisterTutorialScene();
