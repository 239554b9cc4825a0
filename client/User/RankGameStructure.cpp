/*
 * Holds the ranked-mode record and answers the screens' questions about season time and unclaimed
 * rewards. Login and the change messages replace the stored season record and week missions whole,
 * while the own rank comes from a separate request and is cached beside them. Time questions look
 * up the season's table row through the stored record and compare it with the session's server
 * time; reward questions build on those and then check the claimed flags. Nothing is precomputed,
 * so an answer can change from one call to the next as time passes.
 */
#include "client/User/RankGameStructure.h"

#include "client/System/Strings.h"
#include "client/User/AccountPopups.h"
#include "client/User/ItemStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "tables/RankTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {
// Drops the empty elements of a wire list, so the stored vector holds plain records and its
// readers need no null checks.
template <typename List>
auto Present(const List& list) {
    // The first value_type is the list's nullable element, the second the record inside it.
    std::vector<typename std::decay_t<decltype(OrDefault(list))>::value_type::value_type> out;
    for (const auto& e : OrDefault(list))
        if (e) out.push_back(*e);
    return out;
}
}  // namespace

// UTC ticks, to be compared with UtcTicks() of table times and not with their raw Ticks().
std::int64_t SessionData::RankGameStructure::NowTicks() const { return Session().Time->UtcNowTicks(); }

// Null when the table is not loaded or has no row for the stored season id, so every caller needs
// a fallback. The pointer refers to the table's own row.
const RankSeasonTableRow* SessionData::RankGameStructure::CurrentSeasonRow() const {
    const auto& table = Tables::RankSeason();
    return table ? (*table)[RankGameSeasonInfo.seasonMasterID] : nullptr;
}

// Returns the row's RankSeasonNumber, not the master id; -1 stands for no known season. The same
// number is sent as the period of a rank request and checked against the cached reply.
std::int32_t SessionData::RankGameStructure::GetCurrentSeasonIndex() const {
    const RankSeasonTableRow* row = CurrentSeasonRow();
    return row ? row->RankSeasonNumber : -1;
}

rk::tables::DateTime SessionData::RankGameStructure::GetSeasonEndTime() const {
    const RankSeasonTableRow* row = CurrentSeasonRow();
    return row ? row->End_Time : rk::tables::DateTime{};
}

rk::tables::DateTime SessionData::RankGameStructure::GetNextSeasonStartTime() const {
    const auto& table = Tables::RankSeason();
    // Widened before adding, because adding 1 to INT32_MAX in 32 bits would overflow. The step is
    // taken on the master id, not on RankSeasonNumber.
    const std::int64_t next = std::int64_t{RankGameSeasonInfo.seasonMasterID} + 1;
    if (!table || next > INT32_MAX) return {};
    const RankSeasonTableRow* row = (*table)[static_cast<std::int32_t>(next)];
    return row ? row->Start_Time : rk::tables::DateTime{};
}

rk::tables::DateTime SessionData::RankGameStructure::GetWednesdayTime(const rk::tables::DateTime& now) {
    const std::int64_t day = now.Ticks() / rk::tables::DateTime::TicksPerDay;
    // Day 0 is a Monday and gives (0 + 1) % 7 = 1, which fits Sunday as 0 and Wednesday as 3.
    const int dayOfWeek = static_cast<int>((day + 1) % 7);  // 0001-01-01 was a Monday; Sunday is 0
    // Adding 7 to Wednesday's 3 gives 10 and keeps the difference positive. Sunday (0) gives 3
    // days, Tuesday (2) gives 1, Thursday (4) gives 6.
    int days = (10 - dayOfWeek) % 7;
    // On a Wednesday the remainder is 0, and a full week is added so that the result is never
    // today.
    if (days == 0) days = 7;
    const std::int64_t ticks = (day + days) * rk::tables::DateTime::TicksPerDay;
    // Near the end of the calendar the sum would pass the largest DateTime, so it is capped there.
    if (ticks > rk::tables::DateTime::MaxTicks) return rk::tables::DateTime(rk::tables::DateTime::MaxTicks, now.Kind());
    return rk::tables::DateTime(ticks, now.Kind());
}

rk::tables::DateTime SessionData::RankGameStructure::GetWednesdayTime() const { return GetWednesdayTime(Session().Time->UtcNow()); }

// The comparison is strict: at End_Time itself the season is already over.
bool SessionData::RankGameStructure::IsSeasonOn() const {
    const RankSeasonTableRow* row = CurrentSeasonRow();
    return row && row->End_Time.UtcTicks() > NowTicks();
}

// True from End_Time until just before Reward_Time, and false without a season row.
bool SessionData::RankGameStructure::IsRewardTime() const {
    const RankSeasonTableRow* row = CurrentSeasonRow();
    return !IsSeasonOn() && row && row->Reward_Time.UtcTicks() > NowTicks();
}

bool SessionData::RankGameStructure::HasRewardRank() const {
    if (!IsRewardTime() || RankGameSeasonInfo.isFinalRankTopReward || !CachedRankInfo) return false;
    // A rank cached in an earlier season must not earn this season's reward. The cache is not
    // cleared on a season change, so this check is what rules it out.
    if (CachedRankInfo->period != GetCurrentSeasonIndex()) return false;
    // Rank 0 counts as unranked; ranks 1 to 1000 qualify and 1001 does not.
    return CachedRankInfo->selfRank != 0 && CachedRankInfo->selfRank <= RewardRankLimit;
}

bool SessionData::RankGameStructure::HasRewardTier() const {
    if (!IsRewardTime() || RankGameSeasonInfo.isReward) return false;
    const auto& table = Tables::RankLeague();
    if (!table) return false;
    const RankLeagueTableRow* tier = nullptr;
    // The last matching row wins, which makes it the highest tier reached as long as the rows
    // ascend by RankPoint. With rows at 0, 100 and 200, 150 points end on the 100 row. Below the
    // first row no tier is found and the answer is false.
    for (const RankLeagueTableRow& row : table->Rows())
        if (row.RankPoint <= RankGameSeasonInfo.curPoint) tier = &row;
    return tier && tier->RankTierReward != 0;
}

bool SessionData::RankGameStructure::HasAnyReward() const { return HasRewardTier() || HasRewardRank(); }

void SessionData::RankGameStructure::RefreshMyRank() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::GetPeriodRankingOnlyRankReq req;
    req.period = GetCurrentSeasonIndex();
    // The reply may arrive after this structure is gone; the weak pointer lets the callback drop
    // it instead of touching a dead object.
    std::weak_ptr<RankGameStructure> self = Self<RankGameStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::GetPeriodRankingOnlyRankRes>(
        *net, req, [self](const C2G::GetPeriodRankingOnlyRankRes& res) {
            if (auto s = self.lock()) s->OnRefreshMyRankReply(res);
        });
}

void SessionData::RankGameStructure::OnRefreshMyRankReply(const C2G::GetPeriodRankingOnlyRankRes& res) {
    // A failed reply keeps the previously cached rank and raises no event.
    if (res.errorCode != MsgErrorCode::Success) return;
    CachedRankInfo = res;
    // Judged when the reply arrives, not when the request was sent. Both fields are set before the
    // event, so listeners read the new state.
    IsCachedRankInfoFinal = IsRewardTime();
    rk::Log::Info("[GetPeriodRankingOnlyRankRes] Period: {}, Rank: {}, Category: {}", res.period, res.selfRank, res.categoryID);
    OnMyRankUpdated.Invoke();
}

void SessionData::RankGameStructure::OnInitialize() {
    Follow(&RankGameStructure::OnLoginRes);
    Follow(&RankGameStructure::OnChangeRankGamePenaltySig);
    Follow(&RankGameStructure::OnChangeRankGameWeekMissionSig);
    Follow(&RankGameStructure::OnChangeRankGameSeasonSig);
    Follow(&RankGameStructure::OnCompleteRankSeasonMissionRes);
    Follow(&RankGameStructure::OnCompleteRankWeekMissionRes);
    Follow(&RankGameStructure::OnRewardSeasonRankGameRes);
}

void SessionData::RankGameStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    RankGameSeasonInfo = OrDefault(res.playerInfo->rankGameSeasonInfo);
    RankGameWeekMissionList = Present(res.playerInfo->rankGameMissionInfos);
}

void SessionData::RankGameStructure::OnChangeRankGamePenaltySig(const C2G::ChangeRankGamePenaltySig& sig) {
    RankGameSeasonInfo = OrDefault(sig.rankGameSeasonInfo);
}

void SessionData::RankGameStructure::OnChangeRankGameWeekMissionSig(const C2G::ChangeRankGameWeekMissionSig& sig) {
    RankGameWeekMissionList = Present(sig.rankGameMissionInfos);
}

void SessionData::RankGameStructure::OnChangeRankGameSeasonSig(const C2G::ChangeRankGameSeasonSig& sig) {
    RankGameSeasonInfo = OrDefault(sig.rankGameSeasonInfo);
    AccountPopups().ShowToast(Strings::Get("RankGame_Toast_RankSeasonStart"), 2.0f, true);
}

void SessionData::RankGameStructure::OnCompleteRankSeasonMissionRes(const C2G::CompleteRankSeasonMissionRes& res) {
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
}

void SessionData::RankGameStructure::OnCompleteRankWeekMissionRes(const C2G::CompleteRankWeekMissionRes& res) {
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
}

void SessionData::RankGameStructure::OnRewardSeasonRankGameRes(const C2G::RewardSeasonRankGameRes& res) {
    // Stored before the sequence starts, so the claimed flags that the reward checks read are
    // already the new ones.
    RankGameSeasonInfo = OrDefault(res.rankGameSeasonInfo);
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
}
