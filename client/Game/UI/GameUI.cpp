/*
 * Registers the HUD's effect prefabs, then the HUD canvas.
 */
#include "client/Game/UI/GameUI.h"

#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/UIEffectPrefabs.h"

void RegisterGameUI() {
    uieffects::RegisterUIEffectPrefabs();
    ingamecanvas::RegisterIngameCanvas();
}
