/*
 * Answers skin and pilot-level questions from the loaded game tables. The skin helpers take a skin
 * row, table or id and look its unit up in the global Pilot and Robot tables, so a result also
 * depends on those two being loaded, even when a SkinTable is passed in. A table that is absent
 * and a row that is absent both arrive as null, and the callers then fall back or report nothing.
 * The level helpers all rest on LastOne, which scans for the highest GoalLv and so sets where
 * upgrading ends.
 */
#include "tables/UnitTables.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "tables/AllTables.h"
#include "tables/Providers.h"
#include "tables/ResourcePath.h"
#include "tables/Tables.h"

namespace {

const PilotTableRow* PilotRow(std::int32_t unitId) {
    const auto& pilots = Tables::Pilot();
    return pilots ? pilots->GetByUnitId(unitId) : nullptr;
}

const RobotTableRow* RobotRow(std::int32_t unitId) {
    const auto& robots = Tables::Robot();
    // The brackets look up by UnitId, not by row position.
    return robots ? (*robots)[unitId] : nullptr;
}

std::optional<std::string> IngamePath(std::string_view prefix, std::int32_t skinId, std::int32_t defaultSkinId,
                                      bool hasUnit) {
    const auto& skins = Tables::Skin();
    if (!skins) return std::nullopt;
    const SkinTableRow* skin = skins->GetById(skinId);
    // The fallback covers only a skin id without a row. hasUnit is passed separately so that the 0
    // standing in for a missing unit's default is never looked up as a skin id.
    if (skin == nullptr && hasUnit) skin = skins->GetById(defaultSkinId);
    if (skin == nullptr) return std::nullopt;
    return rk::tables::ResourcePath(prefix, skin->PrefabName_Ingame, ".prefab");
}

}  // namespace

// ---- Skin -----------------------------------------------------------------------------------

bool SkinTableExtension::IsDefaultSkin(const SkinTableRow& skin) {
    switch (skin.UnitType) {
        case UnitType::Pilot: {
            const PilotTableRow* pilot = PilotRow(skin.UnitId);
            return pilot != nullptr && pilot->DefaultSkinId == skin.Id;
        }
        case UnitType::Robot: {
            const RobotTableRow* robot = RobotRow(skin.UnitId);
            return robot != nullptr && robot->DefaultSkinId == skin.Id;
        }
        default: return false;
    }
}

std::int32_t SkinTableExtension::AssertResourceValidationOrDefault(const SkinTable& table, std::int32_t unitId,
                                                                   std::int32_t skinId) {
    const PilotTableRow* pilot = PilotRow(unitId);
    // At most one of the two pointers is set, with the pilot taking precedence; the folder and the
    // fallback below both rely on this.
    const RobotTableRow* robot = pilot == nullptr ? RobotRow(unitId) : nullptr;
    const SkinTableRow* skin = table.GetById(skinId);
    // The UnitId comparison keeps another unit's skin from being accepted merely because its model
    // exists.
    if (skin != nullptr && skin->UnitId == unitId && (pilot != nullptr || robot != nullptr)) {
        const auto path = rk::tables::ResourcePath(pilot != nullptr ? "Character/Pilot/" : "Character/Robot/",
                                                   skin->PrefabName_Ingame, ".prefab");
        if (path && rk::tables::TableServices::ResourceExists(*path)) return skinId;
    }
    // Reached also when the path is refused or the resource is missing. The default id is returned
    // without a resource check of its own.
    if (pilot != nullptr) return pilot->DefaultSkinId;
    if (robot != nullptr) return robot->DefaultSkinId;
    return skinId;
}

bool SkinTableExtension::TryGetReplacedProjectile(const SkinTable& table, std::int32_t skinId, std::string_view name,
                                                  std::string& replaceName) {
    // Cleared before any return, so a false result never leaves the caller's earlier text behind.
    replaceName.clear();
    const SkinTableRow* skin = table.GetById(skinId);
    if (skin == nullptr || !skin->IsChangeProjectile) return false;
    const std::pair<const rk::tables::TableString*, const rk::tables::TableString*> pairs[] = {
        {&skin->Projectile1, &skin->Projectile1_Replace},
        {&skin->Projectile2, &skin->Projectile2_Replace},
        {&skin->Projectile3, &skin->Projectile3_Replace},
        {&skin->Projectile4, &skin->Projectile4_Replace},
    };
    for (const auto& [original, replacement] : pairs) {
        if (*original == name) {
            replaceName = *replacement;
            return true;
        }
    }
    return false;
}

std::optional<std::string> UnitPaths::PilotIngame(std::int32_t unitId, std::int32_t skinId) {
    const PilotTableRow* pilot = PilotRow(unitId);
    return IngamePath("Character/Pilot/", skinId, pilot ? pilot->DefaultSkinId : 0, pilot != nullptr);
}

std::optional<std::string> UnitPaths::RobotIngame(std::int32_t unitId, std::int32_t skinId) {
    const RobotTableRow* robot = RobotRow(unitId);
    return IngamePath("Character/Robot/", skinId, robot ? robot->DefaultSkinId : 0, robot != nullptr);
}

// ---- PilotUpgrade ---------------------------------------------------------------------------

const PilotUpgradeTableRow* PilotUpgradeTableExtension::FirstOne(const PilotUpgradeTable& table) {
    const PilotUpgradeTableRow* first = nullptr;
    // The strict comparison keeps the earliest row on ties: levels 3, 1, 1 give the second row.
    std::int32_t min = std::numeric_limits<std::int32_t>::max();
    for (const auto& row : table) {
        if (row.GoalLv < min) {
            first = &row;
            min = row.GoalLv;
        }
    }
    // A table whose only levels equal Int32.MaxValue still has a first row: the earliest.
    if (first == nullptr && !table.Rows().empty()) first = &table.Rows().front();
    return first;
}

const PilotUpgradeTableRow* PilotUpgradeTableExtension::LastOne(const PilotUpgradeTable& table) {
    const PilotUpgradeTableRow* last = nullptr;
    // Starting at -1 lets a row of level 0 win.
    std::int64_t max = -1;
    for (const auto& row : table) {
        if (row.GoalLv > max) {
            last = &row;
            max = row.GoalLv;
        }
    }
    // With only negative levels the scan finds none; the earliest row of the largest level stands.
    if (last == nullptr && !table.Rows().empty()) {
        last = &table.Rows().front();
        for (const auto& row : table)
            if (row.GoalLv > last->GoalLv) last = &row;
    }
    return last;
}

const PilotUpgradeTableRow* PilotUpgradeTableExtension::FirstOne() {
    const auto& table = Tables::PilotUpgrade();
    return table ? FirstOne(*table) : nullptr;
}

const PilotUpgradeTableRow* PilotUpgradeTableExtension::LastOne() {
    const auto& table = Tables::PilotUpgrade();
    return table ? LastOne(*table) : nullptr;
}

bool PilotUpgradeTableExtension::IsMaxLevel(const PilotUpgradeTable& table, std::int32_t currentLevel) {
    const PilotUpgradeTableRow* last = LastOne(table);
    return last == nullptr || currentLevel >= last->GoalLv;
}

std::pair<std::int32_t, std::int32_t> PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(
    const PilotUpgradeTable& table, std::int32_t currentLevel) {
    // Answered before the table is consulted, so level 0 gives zero cost even with an empty table.
    if (currentLevel == 0) return {0, 0};
    const PilotUpgradeTableRow* last = LastOne(table);
    const auto levelError = [&] {
        return std::out_of_range(fmt::format("파일럿 레벨 '{}'는 유효한 범위에 있지 않습니다.", currentLevel));
    };
    if (last == nullptr) throw levelError();
    if (currentLevel < last->GoalLv) {
        // Costs are stored under the level being reached, so level 4 reads the row whose GoalLv is
        // 5. The key must match exactly: with levels 1, 2, 4, asking at 2 looks for 3 and throws.
        // Adding 1 cannot overflow, since currentLevel is below another int32 here.
        const PilotUpgradeTableRow* next = table[currentLevel + 1];
        if (next == nullptr) throw levelError();
        return {next->PiecesPilot, next->GoldPilot};
    }
    // With a last level of 10, levels 9, 10 and 12 all yield row 10's cost; IsMaxLevel tells
    // whether a further level exists.
    return {last->PiecesPilot, last->GoldPilot};
}
