#pragma once
// The sample's world objects (items, crates, air drops, grimoire zones, trains, kill markers)
// name view templates that the world-object views library above this one registers; the hub's
// own sample tests run without it, so the kit's "template not found" line for those is expected.
#include <string>
#include <string_view>

namespace gametest {

inline bool IsWorldObjectTemplateMissing(std::string_view line) {
    if (line.find("[EntityViewUpdater.UpdateViews] view template 'Prefabs/Views/") == std::string_view::npos) return false;
    for (std::string_view name : {"Item'", "ItemCrate'", "AirDropBox'", "GrimoireSpawnIndicator'", "GrimoireTransferZone'", "Train'", "Killmarker'"})
        if (line.find(std::string("Prefabs/Views/").append(name.data(), name.size())) != std::string_view::npos) return true;
    return false;
}

// Any view template the running test's libraries do not register (the views of the libraries
// beside or above it): tests that play the sample with only some of the view libraries.
inline bool IsViewTemplateMissing(std::string_view line) {
    return line.find("[EntityViewUpdater.UpdateViews] view template 'Prefabs/Views/") != std::string_view::npos &&
           line.find("was not found") != std::string_view::npos;
}

}  // namespace gametest
