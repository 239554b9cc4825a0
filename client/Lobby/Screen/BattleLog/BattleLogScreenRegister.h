#pragma once
// The page's registration alone, for start-up code that does not use the page's classes.

// Registers the page's prefabs and the page at its path. Call once at start-up.
void RegisterBattleLogScreen();
