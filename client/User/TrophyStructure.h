#pragma once
// The trophy total (the pilots' trophies), the claimed step of the player's own trophy road and
// the trophy-road rewards still to claim.
#include <cstdint>

#include "client/User/SessionData.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Login.h"

class SessionData::TrophyStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Trophy"; }

    std::int32_t PlayerTrophyRewardStep() const { return trophyRewardProgress_; }
    void SetPlayerTrophyRewardStep(std::int32_t value) { trophyRewardProgress_ = value < 0 ? 0 : value; }

    // Sum over every pilot entry (level 0 included; NFT pilots do not count).
    std::int32_t TotalTrophy() const;
    std::int32_t GetPilotTrophy(std::int32_t unitId) const;
    // The step reached on the unit's road (negative id: the player's own road) minus the claimed
    // step; may be negative.
    std::int32_t CountRemainingTrophyRewards(std::int32_t unitId) const;
    bool CheckIfAnyRemainingRewardExists() const;

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangeTotalTrohpyRewardStepSig(const C2G::ChangeTotalTrohpyRewardStepSig& sig);
    std::int32_t trophyRewardProgress_ = 0;
};
