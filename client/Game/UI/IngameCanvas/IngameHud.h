#pragma once
// Registers what this folder adds to the HUD canvas ("Prefabs/UI/IngameCanvas"): the HUD
// controller on the canvas root, wired to the canvas's five groups and three banners, and the
// result panel that takes the road out of the match; the voice player's service; the ground
// markers' prefabs. Call once
// at start-up, after RegisterGameUIMatch.
void RegisterIngameHud();
