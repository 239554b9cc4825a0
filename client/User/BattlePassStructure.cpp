/*
 * Keeps the two season records as the server last sent them and answers table questions about
 * them. The login, reconnect and change handlers overwrite both records together. Season rows are
 * looked up from the stored record on each call, so nothing derived has to be refreshed after a
 * push. The step calculation uses the reward table alone and needs no session.
 */
#include "client/User/BattlePassStructure.h"

#include <algorithm>

#include "tables/MissionTables.h"
#include "tables/Tables.h"

namespace {
const SeasonTableRow* SeasonOf(const std::optional<PersonalSeasonInfo>& record) {
    const auto& table = Tables::Season();
    // Three cases give null: no record, table not loaded, or no row for the record's
    // SeasonMasterId.
    return (record && table) ? (*table)[record->SeasonMasterId] : nullptr;
}
// The step's StepPoint (the first row of the season with that step); 0 without one.
std::int64_t StepPoint(std::int32_t season, std::int64_t step) {
    const auto& table = Tables::PassReward();
    const auto* rows = table ? table->GetBySeason(season) : nullptr;
    if (rows == nullptr) return 0;
    for (const PassRewardTableRow* row : *rows)
        if (row->Step == step) return row->StepPoint;
    return 0;
}
}  // namespace

const SeasonTableRow* SessionData::BattlePassStructure::CurrentSeason() const { return SeasonOf(CurrentSeasonProgression); }
const SeasonTableRow* SessionData::BattlePassStructure::PreviousSeason() const { return SeasonOf(PreviousSeasonProgression); }

std::int32_t SessionData::BattlePassStructure::GetRequiredPointByStep(std::int32_t season, std::int32_t step) {
    const std::int64_t own = StepPoint(season, step);
    // StepPoint values are running totals, so a step costs the difference to the one before:
    // totals of 200 at step 2 and 300 at step 3 give 100. Steps below 1 have no predecessor to
    // subtract.
    const std::int64_t points = step < 1 ? own : own - StepPoint(season, std::int64_t{step} - 1);
    // The difference is taken in 64 bits and clamped, so an extreme table value cannot wrap in the
    // 32-bit result.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(points, INT32_MIN, INT32_MAX));
}

void SessionData::BattlePassStructure::OnInitialize() {
    Follow(&BattlePassStructure::OnLoginRes);
    Follow(&BattlePassStructure::OnReconnectRes);
    Follow(&BattlePassStructure::OnChangePersonalSeasonInfoSig);
}

void SessionData::BattlePassStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    CurrentSeasonProgression = res.playerInfo->currentPersonalSeasonInfo;
    PreviousSeasonProgression = res.playerInfo->prevPersonalSeasonInfo;
}
void SessionData::BattlePassStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    CurrentSeasonProgression = res.playerInfo->currentPersonalSeasonInfo;
    PreviousSeasonProgression = res.playerInfo->prevPersonalSeasonInfo;
}
void SessionData::BattlePassStructure::OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig& sig) {
    CurrentSeasonProgression = sig.currentSeasonInfo;
    PreviousSeasonProgression = sig.prevSeasonInfo;
}
