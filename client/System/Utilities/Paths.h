#pragma once
// Resource paths of unit models and kill markers from the static tables, for the object pool.
// A skin id without a row takes the unit's default skin; backslashes of a table name become
// slashes. Nothing when neither row exists, a table is not loaded, or the name is refused as a
// path (empty, absolute, climbing with "..").
#include <cstdint>
#include <optional>
#include <string>

#include "client/System/Utilities/UtilitiesUnit.h"

struct Paths {
    // "Character/Pilot/" + the skin's in-match name + ".prefab".
    static std::optional<std::string> PilotIngame(std::int32_t id, std::int32_t skinId);
    // "Character/Robot/" + the skin's in-match name + ".prefab".
    static std::optional<std::string> RobotIngame(std::int32_t id, std::int32_t skinId);
    // "Character/Pilot/" + the skin's lobby name + ".prefab".
    static std::optional<std::string> PilotOutgame(std::int32_t id, std::int32_t skinId);
    // "Character/Robot/" + the skin's lobby name + ".prefab".
    static std::optional<std::string> RobotOutgame(std::int32_t id, std::int32_t skinId);
    // The pilot form for a pilot, else the robot form.
    static std::optional<std::string> UnitOutgame(std::int32_t unitId, std::int32_t skinId);
    // "KillMarkers/" + the kill marker's resource name + ".prefab"; nothing without a row.
    static std::optional<std::string> KillMarker(std::int32_t id);
};
