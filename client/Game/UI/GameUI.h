#pragma once
// Registers what this folder owns: the HUD canvas ("Prefabs/UI/IngameCanvas") and the HUD's
// effect prefabs ("Prefabs/Effects/ui_ingame_skill..."). Called once at start-up.
void RegisterGameUI();
