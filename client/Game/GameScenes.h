#pragma once
// The match scenes: "Scenes/" + SceneName for every Map row, registered once with the engine's
// scene registry by RegisterGameScenes(). Each scene is built top-down: the hub object
// (IngameController, EntityViewUpdater, DefaultRunner, GameTestHelper, the local debug runner
// with the sample bot match), ThreeDUIRoot, the danger zone's last-phase objects, the top-down
// orthographic camera "MainCamera", the three music sources and the map floor. Then every hook added
// with AddGameSceneHook runs, in the order added, with the scene's root objects and its Map row:
// other libraries put their scene components there (never a second registration).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tables/MatchTables.h"

// What a hook receives: the scene root, which is the hub object (IngameController,
// EntityViewUpdater, DefaultRunner), and the scene's Map row.
struct GameSceneContext {
    engine::GameObject& Root;
    const MapTableRow& Map;
};

using GameSceneHook = std::function<void(GameSceneContext& scene)>;

// Adds a hook that runs when any match scene is built (also for scenes registered before).
void AddGameSceneHook(GameSceneHook hook);
// Forgets the hooks (tests).
void ClearGameSceneHooks();

// Registers "Scenes/" + SceneName for every Map row of the loaded tables (again: replaces the
// builders, adds the new rows). With a content folder, its tables (when none are loaded) and
// its asset database are loaded first (GameContent). Returns the names registered.
std::vector<std::string> RegisterGameScenes(const std::string& contentDir = {});

// Builds a match scene's content into the active scene (what the registered builder does); the
// hub object.
engine::GameObject& BuildGameScene(const MapTableRow& map);
