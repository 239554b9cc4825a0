/*
 * Adds up trophies and works out how many trophy-road steps are reached but not yet claimed. Pilot
 * trophies and pilot claims are read from the Pilot structure on each call, so they need no
 * syncing here. Only the player's own claimed step is stored, and login, reconnect and step-change
 * messages overwrite it.
 */
#include "client/User/TrophyStructure.h"

#include "client/User/PilotStructure.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

std::int32_t SessionData::TrophyStructure::TotalTrophy() const {
    // Summed in 64 bits so that the total cannot wrap before it is limited below.
    std::int64_t sum = 0;
    for (const PilotData& p : Session().Pilot->Entries) sum += p.Trophy;
    // Kept in the 32-bit range the readers use.
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

std::int32_t SessionData::TrophyStructure::GetPilotTrophy(std::int32_t unitId) const {
    const PilotData* entry = Session().Pilot->TryGet(unitId);
    return entry ? entry->Trophy : 0;
}

std::int32_t SessionData::TrophyStructure::CountRemainingTrophyRewards(std::int32_t unitId) const {
    std::int32_t trophies = 0, claimed = 0;
    // The same negative id also selects the table rows further down, so the player's own road has
    // to be stored under the id the caller passes, which is -1 in CheckIfAnyRemainingRewardExists.
    if (unitId < 0) {
        trophies = TotalTrophy();
        claimed = trophyRewardProgress_;
    } else {
        const PilotData* entry = Session().Pilot->TryGet(unitId);
        if (entry == nullptr) return 0;
        trophies = entry->Trophy;
        claimed = entry->TrophyRewardStep;
    }
    const auto& table = Tables::TrophyLeague();
    const rk::tables::RowGroup<TrophyLeagueTableRow>* rows = table ? table->GetByUnitId(unitId) : nullptr;
    if (rows == nullptr) return 0;
    const TrophyLeagueTableRow* best = nullptr;
    // Finds the highest threshold already reached without relying on row order. With thresholds 0,
    // 100 and 200 for steps 1 to 3, 150 trophies select step 2; with step 1 claimed, one reward
    // remains.
    for (const TrophyLeagueTableRow* row : *rows)
        if (row->Trophy <= trophies && (best == nullptr || row->Trophy > best->Trophy)) best = row;
    if (best == nullptr) return 0;
    return static_cast<std::int32_t>(std::int64_t{best->Step} - claimed);
}

bool SessionData::TrophyStructure::CheckIfAnyRemainingRewardExists() const {
    std::int64_t sum = CountRemainingTrophyRewards(-1);
    for (const PilotData& p : Session().Pilot->Entries) sum += CountRemainingTrophyRewards(p.Id);
    return sum > 0;
}

void SessionData::TrophyStructure::OnInitialize() {
    Follow(&TrophyStructure::OnLoginRes);
    Follow(&TrophyStructure::OnReconnectRes);
    Follow(&TrophyStructure::OnChangeTotalTrohpyRewardStepSig);
}

void SessionData::TrophyStructure::OnLoginRes(const C2G::LoginRes& res) {
    // A failed reply, or one without player info, leaves the stored step as it was.
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo)
        SetPlayerTrophyRewardStep(res.playerInfo->totalTrophyRewardStep);
}
void SessionData::TrophyStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo)
        SetPlayerTrophyRewardStep(res.playerInfo->totalTrophyRewardStep);
}
void SessionData::TrophyStructure::OnChangeTotalTrohpyRewardStepSig(const C2G::ChangeTotalTrohpyRewardStepSig& sig) {
    SetPlayerTrophyRewardStep(sig.totalTrophyRewardStep);
}
