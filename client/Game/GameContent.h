#pragma once
// The content the match scenes play: the content folder's tables and its asset database (maps,
// prototypes, simulation settings), loaded once per process and kept for every match scene.
#include <string>

#include "platform/lockstep/Assets.h"

class GameContent {
public:
    // Loads the folder's tables (when none are loaded yet) and its asset document DBJson.json;
    // false with the reason when either does not load (nothing is kept then).
    static bool Load(const std::string& contentDir, std::string* error = nullptr);
    // The loaded asset database, or null.
    static const lockstep::AssetDatabase* Assets();
    // The folder last loaded (empty before).
    static const std::string& Directory();
    // Uses an asset database built elsewhere (tests); null forgets it.
    static void SetAssets(const lockstep::AssetDatabase* assets);
};
