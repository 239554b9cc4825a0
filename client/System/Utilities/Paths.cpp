/*
 * Finds prefab paths for units and kill markers through the tables. In-game paths are passed on to
 * UnitPaths, while outgame paths are built here from a skin row, with the unit's default skin as
 * the fallback. A missing table or row ends as an empty optional rather than an exception.
 */
#include "client/System/Utilities/Paths.h"

#include "tables/CosmeticsTables.h"
#include "tables/ResourcePath.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

const PilotTableRow* PilotRow(std::int32_t unitId) {
    const auto& pilots = Tables::Pilot();
    return pilots ? pilots->GetByUnitId(unitId) : nullptr;
}

// Gives null both for a table that is not there and for an unknown id, so callers need a single
// check.
const RobotTableRow* RobotRow(std::int32_t unitId) {
    const auto& robots = Tables::Robot();
    return robots ? (*robots)[unitId] : nullptr;
}

// The skin's row, else the unit's default skin's row (only for a unit that exists).
const SkinTableRow* SkinOrDefault(std::int32_t skinId, const std::int32_t* defaultSkinId) {
    const auto& skins = Tables::Skin();
    if (!skins) return nullptr;
    const SkinTableRow* skin = skins->GetById(skinId);
    // A null defaultSkinId means the unit has no row, so there is nothing to fall back on.
    if (skin == nullptr && defaultSkinId != nullptr) skin = skins->GetById(*defaultSkinId);
    return skin;
}

}  // namespace

std::optional<std::string> Paths::PilotIngame(std::int32_t id, std::int32_t skinId) { return UnitPaths::PilotIngame(id, skinId); }
std::optional<std::string> Paths::RobotIngame(std::int32_t id, std::int32_t skinId) { return UnitPaths::RobotIngame(id, skinId); }

std::optional<std::string> Paths::PilotOutgame(std::int32_t id, std::int32_t skinId) {
    const PilotTableRow* pilot = PilotRow(id);
    // The requested skin is looked up by its own id, so a known skinId gives a path even when the
    // pilot row is missing. The pilot row matters only for the default.
    const SkinTableRow* skin = SkinOrDefault(skinId, pilot ? &pilot->DefaultSkinId : nullptr);
    if (skin == nullptr) return std::nullopt;
    return rk::tables::ResourcePath("Character/Pilot/", skin->PrefabName_Outgame, ".prefab");
}

std::optional<std::string> Paths::RobotOutgame(std::int32_t id, std::int32_t skinId) {
    const RobotTableRow* robot = RobotRow(id);
    const SkinTableRow* skin = SkinOrDefault(skinId, robot ? &robot->DefaultSkinId : nullptr);
    if (skin == nullptr) return std::nullopt;
    return rk::tables::ResourcePath("Character/Robot/", skin->PrefabName_Outgame, ".prefab");
}

std::optional<std::string> Paths::UnitOutgame(std::int32_t unitId, std::int32_t skinId) {
    // Every id that is not a pilot's is treated as a robot's; an unknown one then depends on
    // skinId alone.
    return Utilities::Unit::IsPilot(unitId) ? PilotOutgame(unitId, skinId) : RobotOutgame(unitId, skinId);
}

std::optional<std::string> Paths::KillMarker(std::int32_t id) {
    const auto& markers = Tables::KillMarker();
    const KillMarkerTableRow* row = markers ? (*markers)[id] : nullptr;
    if (row == nullptr) return std::nullopt;
    return KillMarkerTableExtension::PrefabPath(*row);
}
