#pragma once
// What `rakmoor client` sets up around the client libraries: the client's version, the content
// as the engine's resources, the registered scenes, the local version document and the offline
// match's start.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/System/Managers/VersionInfo.h"

namespace engine {
class Engine;
}

namespace rk::app {

// The client's application version (the login request's AppVersion; the version document's
// item of this version is chosen).
inline constexpr std::string_view ClientVersion = "1.0.0";

// The content folder as the engine's resources, with the built-in "Language" resource taken
// from its Table/Language.bytes.
void InstallClientContent(engine::Engine& eng, const std::string& contentDir);
// Every scene the client opens (the road's, the bridge, the popups' prefabs, ...).
void RegisterClientScenes();
// The version document of a run on the local content folder: its "VersionInfo/versioninfo.json"
// when the folder has one, else one "Android" entry for this version with the kit server "local".
VersionInfo::Json LocalVersionDocument(const std::string& contentDir, const std::string& appVersion);
// Loads the content folder's tables and asset database and registers the match scenes (with
// the offline starters).
void PrepareMatchScenes(const std::string& contentDir);
// Prepares the offline match of `ruleSet` (9001: the trial match; any other: the map scene of
// `map` with its local debug runner) with `bots` bots; returns the scene to open.
std::string StartOfflineMatch(std::int32_t ruleSet, const std::string& map, std::int32_t bots);

}  // namespace rk::app
