/*
 * Keeps the account's robot entries in step with the server and makes sure the selection points at
 * a usable one. Snapshots from login and reconnect and the robot change message share one merge
 * routine, which updates known entries in place and appends new ones. A snapshot then applies the
 * selection, which has to come after the merge because it is checked against the entries. A
 * level-up reply updates or adds a single robot and settles its new-robot notice.
 */
#include "client/User/RobotStructure.h"

#include "client/System/Prefs.h"
#include "client/User/ItemStructure.h"
#include "client/User/TeamStructure.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {
// Null when the table is not loaded or the id is not a robot's, which is how other unit ids are
// told apart.
const RobotTableRow* RobotRow(std::int32_t id) {
    const RobotTableRow* row = nullptr;
    return (Tables::Robot() && Tables::Robot()->TryGetByUnitId(id, row)) ? row : nullptr;
}
}  // namespace

// The pointer leads into Entries, so adding a robot can invalidate it; don't keep it across
// TryAdd.
const RobotData* SessionData::RobotStructure::Get(std::int32_t robotId) const {
    for (const RobotData& r : Entries)
        if (r.Id == robotId) return &r;
    return nullptr;
}

RobotData* SessionData::RobotStructure::TryGet(std::int32_t robotId) {
    return const_cast<RobotData*>(static_cast<const RobotStructure*>(this)->Get(robotId));
}

// Stricter than Get: an entry at level 0, still collecting parts, does not count as existing.
bool SessionData::RobotStructure::Exists(std::int32_t robotId) const {
    const RobotData* r = Get(robotId);
    return r != nullptr && r->Lv > 0;
}

bool SessionData::RobotStructure::HasNewOne() { return Prefs::HasNewNotice(NewNoticeType::Robot); }

void SessionData::RobotStructure::Select(std::int32_t id) {
    SelectedID = id;
    // The id needs both an entry and a table row. With entries 5 and 8, selecting 9 falls back to
    // 5. The team is told afterwards, when SelectedID is final.
    if (Get(id) == nullptr || RobotRow(id) == nullptr) SelectedID = Entries.empty() ? 0 : Entries.front().Id;
    Session().Team->UpdateOwnSelectedUnitChange();
}

// Keeps ids unique in Entries; a duplicate changes nothing and adds no skin.
bool SessionData::RobotStructure::TryAdd(const RobotData& robot) {
    if (Get(robot.Id) != nullptr) return false;
    Entries.push_back(robot);
    if (const RobotTableRow* row = RobotRow(robot.Id)) Session().Item->AddSkin(row->DefaultSkinId);
    return true;
}

void SessionData::RobotStructure::SetFromInformation(
    const rk::proto::WireMap<std::int32_t, std::optional<RobotInfo>>& robots, bool markNew) {
    const auto& init = Tables::UserInit();
    const UserInitTableRow* starterRow = init ? UserInitTableExtension::StartingRobot(*init) : nullptr;
    // 0 when no starter is configured, so that no real robot is held back from the notice below.
    const std::int32_t starter = starterRow ? starterRow->SubType : 0;
    std::vector<std::int32_t> fresh;
    for (const auto& [key, info] : robots) {
        // Empty records and ids without a robot row are skipped. Entries missing from the map stay
        // as they are, so a partial update is enough.
        if (!info) continue;
        const RobotTableRow* row = RobotRow(info->robotMasterID);
        if (row == nullptr) continue;
        RobotData* existing = TryGet(info->robotMasterID);
        RobotData made(info->robotMasterID);
        // Refers to the stored entry or to the local one, so the assignments below serve both
        // cases. A new robot must be filled before TryAdd, which stores a copy.
        RobotData& robot = existing ? *existing : made;
        // Enough parts but not yet unlocked: with 30 parts required, level 0 with 30 parts
        // qualifies, while 29 parts or level 1 does not.
        const bool unlockable = info->robotLevel == 0 && info->robotPart >= row->AcquirePiecesRobotPart;
        robot.Lv = info->robotLevel;
        robot.Point = info->robotPart;
        robot.SelectedSkinId = info->selectedSkinMasterID;
        if (!existing) TryAdd(robot);
        if (unlockable && info->robotMasterID != starter) fresh.push_back(info->robotMasterID);
    }
    if (markNew && !fresh.empty()) Prefs::AddNewNotice(NewNoticeType::Robot, fresh);
}

void SessionData::RobotStructure::OnInitialize() {
    Follow(&RobotStructure::OnLoginRes);
    Follow(&RobotStructure::OnReconnectRes);
    Follow(&RobotStructure::OnChangeRobotSig);
    Follow(&RobotStructure::OnRobotLevelUpRes);
}

void SessionData::RobotStructure::ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info, bool markNew) {
    if (code != MsgErrorCode::Success || !info) return;
    SetFromInformation(OrDefault(info->robots), markNew);
    Select(info->selectedRobotMasterID);
}

// Login raises no notices, while a reconnect does for robots that can be unlocked.
void SessionData::RobotStructure::OnLoginRes(const C2G::LoginRes& res) { ApplySnapshot(res.errorCode, res.playerInfo, false); }
void SessionData::RobotStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    ApplySnapshot(res.errorCode, res.playerInfo, true);
}
void SessionData::RobotStructure::OnChangeRobotSig(const C2G::ChangeRobotSig& sig) {
    SetFromInformation(OrDefault(sig.robots), true);
}

void SessionData::RobotStructure::OnRobotLevelUpRes(const C2G::RobotLevelUpRes& res) {
    if (!res.robotInfo) return;
    const RobotInfo& info = *res.robotInfo;
    if (RobotData* entry = TryGet(info.robotMasterID)) {
        entry->Lv = info.robotLevel;
        entry->Point = info.robotPart;
    } else {
        const RobotTableRow* row = RobotRow(info.robotMasterID);
        // An unreleased robot without an entry is ignored, and its notice is left alone as well.
        if (row == nullptr || row->ReleaseState == 0) return;
        RobotData robot(info.robotMasterID);
        robot.Lv = info.robotLevel;
        robot.Point = info.robotPart;
        TryAdd(robot);
    }
    // Level 1 means the robot has just been unlocked, so the notice that it could be is settled.
    if (info.robotLevel == 1) Prefs::RemoveNewNotice(NewNoticeType::Robot, info.robotMasterID);
}
