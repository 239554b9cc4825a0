#pragma once
// Adds the match views to every match scene through the scene hook: the effect and character
// controllers on the hub object, the match's shaders and the view templates (after the tables
// load). Idempotent; call before the match scenes are built (rakmoor run does at start-up).
void RegisterMatchViews();

struct GameSceneContext;
// The hook itself (tests that clear the scene hooks add it again).
void MatchViewSceneHook(GameSceneContext& scene);
