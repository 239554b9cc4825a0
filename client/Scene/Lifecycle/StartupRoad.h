#pragma once
// The start-up road's wiring: the providers the lower libraries declare (what the account model
// knows of units, what notification registration reads of the account, the kit's server id,
// the match manager's analytics log), the scenes of the road in code, and the hooks the road
// leaves to later work. Main thread only.
//
//   InstallStartupProviders();     // once, before the first scene
//   RegisterLifecycleScenes();     // "CI", "Title", "Intro", "SetName", "Rejoin", "Restart", "Lobby", "Result"
//   engine.Scenes().LoadScene("CI");
#include <functional>

#include "protocol/records/PlayerInfo.h"

// Installs Utilities::Unit::SetAccountLookup (skins and trophies from SessionData),
// PelkManager::SetAccountSource (the exploration slot on due), PelkManager::SetServerIdProvider
// (the applied version entry's kit server id), MatchManager::SetAnalyticsLog (the kit
// wrapper's SendAnalyticsLog), AdManager::SetAdShopSource (SessionData's ad shop),
// StartupHooks::GamePlayerInfoSet (LocalAccount's) and the match preload's view hooks
// (InstallMatchPreloadHooks). Safe to call again.
void InstallStartupProviders();

// Registers the scenes of the road in the engine's scene registry.
void RegisterLifecycleScenes();
// Once per process: the prefabs the road's scenes build on (service root, sound, popups, the
// content-update popup, screen transitions, the scene bridge, the system utilities) and the
// road's scenes.
void RegisterClientPrefabsAndScenes();

struct StartupHooks {
    // The local-account step after the login snapshot was applied (it asks for the party's
    // details when the snapshot carries a team code); InstallStartupProviders sets
    // LocalAccount::GamePlayerInfoSet.
    static inline std::function<void(const PlayerInfo&)> GamePlayerInfoSet;
};
