/*
 * Fills new pilot and robot records from the tables and answers questions about notices and
 * upgrades. A missing table or row is tolerated on construction and leaves the skin id at 0. The
 * level-up check joins three sources: the record's level and points, the upgrade table's price and
 * the session's gold.
 */
#include "client/User/UnitData.h"

#include <stdexcept>

#include "client/System/Prefs.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

PilotData::PilotData(std::int32_t id) : UnitData(id), Lv(1) {
    const auto& table = Tables::Pilot();
    if (const PilotTableRow* row = table ? table->GetByUnitId(id) : nullptr) SelectedSkinId = row->DefaultSkinId;
}

bool PilotData::IsNewPilot() const { return Prefs::HasNewNotice(NewNoticeType::Pilot, Id); }

bool PilotData::IsLevelUpEnabled() const {
    const auto& table = Tables::PilotUpgrade();
    if (!table || PilotUpgradeTableExtension::IsMaxLevel(*table, Lv)) return false;
    std::pair<std::int32_t, std::int32_t> need;
    try {
        need = PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(*table, Lv);
    } catch (const std::out_of_range&) {
        return false;  // the next level has no row
    }
    // The pair is points first, gold second, and exact amounts suffice: a need of (20, 100) is met
    // by 20 points and 100 gold.
    if (Point < need.first) return false;
    // Without a session gold counts as 0, so a level that costs gold is refused.
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const std::int32_t gold = session != nullptr ? session->Currency->Get(CurrencyType::Gold) : 0;
    return gold >= need.second;
}

bool PilotData::IsUnlockEnabled() const { return Lv <= 0; }

RobotData::RobotData(std::int32_t id) : UnitData(id), Lv(1) {
    const auto& table = Tables::Robot();
    const RobotTableRow* row = nullptr;
    if (table && table->TryGetByUnitId(id, row)) SelectedSkinId = row->DefaultSkinId;
}

bool RobotData::IsNewRobot() const { return Prefs::HasNewNotice(NewNoticeType::Robot, Id); }
