#pragma once
// The account model's record of one pilot or robot (level 0: not unlocked yet). Screens build
// the same records for units the account has no entry for (level 1, the default skin).
#include <array>
#include <cstdint>

class UnitData {
public:
    UnitData() = default;
    explicit UnitData(std::int32_t id) : Id(id) {}
    std::int32_t Id = 0;
    std::int32_t SelectedSkinId = 0;
};

class PilotData : public UnitData {
public:
    PilotData() = default;
    // Level 1, the pilot row's default skin (0 without a row), three empty slots.
    explicit PilotData(std::int32_t id);

    std::int32_t Lv = 0;
    std::int32_t Point = 0;
    std::int32_t Trophy = 0;
    std::int32_t TrophyRewardStep = 0;
    std::int32_t HighestTrophy = 0;
    std::int32_t WinCount = 0;
    std::int32_t PlayCount = 0;
    std::int32_t KillCount = 0;
    std::int64_t PowerStoneBitValue = 0;
    std::array<std::int32_t, 3> PowerStones{};
    std::int64_t PreMintReqId = 0;

    // Marked in the stored Pilot new-notice list.
    bool IsNewPilot() const;
    // Below the last upgrade level, with the pieces and the account's gold for the next level.
    bool IsLevelUpEnabled() const;
    // Level 0 (whose requirement is nothing).
    bool IsUnlockEnabled() const;
};

class RobotData : public UnitData {
public:
    RobotData() = default;
    // Level 1, the robot row's default skin (0 without a row).
    explicit RobotData(std::int32_t id);

    std::int32_t Lv = 0;
    std::int32_t Point = 0;

    bool IsNewRobot() const;
};
