#pragma once
// The player's ranked-mode state: the current season record, the weekly ranked missions and the
// own rank as last fetched, with the season-time questions of the ranked screens, all on the
// server clock.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/RankGame.h"
#include "protocol/C2G/Ranking.h"
#include "tables/DateTime.h"

struct RankSeasonTableRow;
struct RankLeagueTableRow;

class SessionData::RankGameStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "RankGame"; }

    C2G::PRankGameSeasonInfo RankGameSeasonInfo;
    std::optional<C2G::GetPeriodRankingOnlyRankRes> CachedRankInfo;
    bool IsCachedRankInfoFinal = false;
    std::vector<C2G::PRankGameWeekMission> RankGameWeekMissionList;
    rk::Event<> OnMyRankUpdated;

    // The best rank that still earns a season rank reward.
    static constexpr std::int32_t RewardRankLimit = 1000;

    // Fetches the own rank of the current season (blocking); a reply with code 0 is cached.
    void RefreshMyRank();
    void OnRefreshMyRankReply(const C2G::GetPeriodRankingOnlyRankRes& res);

    std::int32_t GetCurrentSeasonIndex() const;
    rk::tables::DateTime GetSeasonEndTime() const;
    // The start of the season numbered one more than the current one.
    rk::tables::DateTime GetNextSeasonStartTime() const;
    // The next Wednesday 00:00 UTC strictly after today.
    rk::tables::DateTime GetWednesdayTime() const;
    static rk::tables::DateTime GetWednesdayTime(const rk::tables::DateTime& now);
    bool IsSeasonOn() const;
    bool IsRewardTime() const;
    bool HasRewardRank() const;
    bool HasRewardTier() const;
    bool HasAnyReward() const;

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnChangeRankGamePenaltySig(const C2G::ChangeRankGamePenaltySig& sig);
    void OnChangeRankGameWeekMissionSig(const C2G::ChangeRankGameWeekMissionSig& sig);
    void OnChangeRankGameSeasonSig(const C2G::ChangeRankGameSeasonSig& sig);
    void OnCompleteRankSeasonMissionRes(const C2G::CompleteRankSeasonMissionRes& res);
    void OnCompleteRankWeekMissionRes(const C2G::CompleteRankWeekMissionRes& res);
    void OnRewardSeasonRankGameRes(const C2G::RewardSeasonRankGameRes& res);
    const RankSeasonTableRow* CurrentSeasonRow() const;
    std::int64_t NowTicks() const;
};
