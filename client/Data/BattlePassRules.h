#pragma once
// The season pass rules. A season's rows in PassReward: a Step 0 row (StepPoint 0), the ordinary
// (progressive) steps 1..N, and one repeat row (LastStep) whose StepPoint is the points per
// repeat reward. A reward id counts only from 1 up. Failed lookups log and give an empty answer.
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/records/AccountRecords.h"
#include "tables/MissionTables.h"

// Claim state of one track at one step; the values of the reward slot's claim states.
enum class PassClaimState : std::int32_t {
    LockedByPremiumPass = -1,
    Locked = 0,
    Unlocked = 1,
    Claimable = 2,
    BeenClaimed = 3,
};

struct PassRewardExtension {
    using Row = PassRewardTableRow;
    // The season's rows in table order (empty for an unknown season).
    static std::vector<const Row*> GetSeasonRows(const PassRewardTable& table, std::int32_t seasonNum);
    // The progressive row with the highest Step (the first of equals), or null.
    static const Row* GetLastProgressiveStepBySeason(const PassRewardTable& table, std::int32_t seasonNum);
    // The first row with LastStep set, or null (logged).
    static const Row* GetRepeatStepBySeason(const PassRewardTable& table, std::int32_t seasonNum);
    static const Row* GetBySeasonAndStep(const PassRewardTable& table, std::int32_t seasonNum, std::int32_t step);
    // passPoint minus the row's base: the last progressive StepPoint for a repeat row, else the
    // row's own StepPoint. Nothing when the repeat row's season has no progressive row.
    static std::optional<std::int32_t> RebasePassPoint(const PassRewardTable& table, const Row& row, std::int32_t passPoint);
};

struct SeasonExtension {
    using Row = PassRewardTableRow;
    static std::int32_t GetPassRewardCount(const SeasonTableRow& season);
    static const Row* GetLastProgressiveStep(const SeasonTableRow& season);
    static const Row* GetRepeatStep(const SeasonTableRow& season);
    // The step reached with targetPoint points (negative points read as 0); nothing, logged
    // "배틀패스 시즌 {0}에 해당하는 보상 스텝 존재하지 않음.", for a season without progressive rows.
    static std::optional<std::int32_t> GetStepByPassPoint(const SeasonTableRow& season, std::int32_t targetPoint);
};

struct SeasonProgressionExtension {
    using Row = PassRewardTableRow;
    static const SeasonTableRow* GetSeasonData(const PersonalSeasonInfo& info);
    static std::optional<std::int32_t> GetCurrentStep(const PersonalSeasonInfo& info);
    static std::vector<const Row*> GetPassRewards(const PersonalSeasonInfo& info);
    static bool CheckIfInRepeatStep(const PersonalSeasonInfo& info);
    static bool CheckIfTowardsLastStep(const PersonalSeasonInfo& info);
    static std::int32_t GetReceivedRepeatRewardCount(const PersonalSeasonInfo& info);
    // Points collected towards the next repeat reward (negative before the repeat phase);
    // nothing without a last progressive or repeat row.
    static std::optional<std::int32_t> RebasePassPointInRepeatStep(const PersonalSeasonInfo& info, std::int32_t passPoint);
    static std::int32_t GetClaimableRepeatRewardCount(const PersonalSeasonInfo& info);
    // Nothing (logged) for a step the season lacks.
    static std::optional<bool> CheckIfStepIsUnlocked(const PersonalSeasonInfo& info, std::int32_t step);
    // A step the season lacks reads as not reached.
    static PassClaimState GetItemRewardClaimableStateForStep(const PersonalSeasonInfo& info, std::int32_t step,
                                                             bool isPremium1, bool isPremium2);
    static std::int32_t GetNextRewardStepIndex(const PersonalSeasonInfo& info, bool premiumPass1, bool premiumPass2);
    static std::int32_t GetSeasonRewardCount(const PersonalSeasonInfo& info);
    // ExpireDate strictly before the server-corrected now.
    static bool IsSeasonEnded(const PersonalSeasonInfo& info);
};

// Installs the current season's pass as the lobby season tooltip's source.
void InstallSeasonPassSource();
