#pragma once
// The missions tab of the season pass page: a day button per day back from today (their number
// and days are prefab settings) and a list per day of that day's pass missions, each a
// MissionSlot. Marks per day: a check when all are done, else a dot when a reward waits, else a
// new mark for unseen missions of an earlier day. Hiding a list reports its unseen missions as
// seen, once.
#include <cstdint>
#include <map>
#include <vector>

#include "client/Lobby/MissionSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "protocol/records/AccountRecords.h"

class MissionDayButton final : public engine::Component {
public:
    engine::Ref<engine::Toggle> Toggle;
    std::int32_t DayBefore = 0;  // 0 today, 1 yesterday ...
    engine::Ref<engine::GameObject> CheckMark, AlarmNew, AlarmDot;
    void SetEnableCheckMark(bool enable);
    void SetEnableAlarmNew(bool enable);
    void SetEnableAlarmDot(bool enable);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class MissionGroupPanel final : public engine::Component {
public:
    engine::Ref<engine::GameObject> Content;  // parent of the slots
    std::vector<MissionInfo> MissionInfos;

    void UpdateMissionGroup(const std::vector<MissionInfo>& missions);
    static bool IsCompletedAll(const std::vector<MissionInfo>& missionGroup);
    std::vector<MissionSlot*> Slots() const;

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override { Content = map.Remap(Content); }
};

class BattlePassMissionPanel final : public engine::Component {
public:
    std::vector<engine::Ref<MissionDayButton>> DayButtons;
    engine::Ref<engine::GameObject> Content;  // parent of the day lists

    void Refresh();
    void UpdateMissionListView(const std::map<std::int32_t, std::vector<MissionInfo>>* missionsFromDaysAgo);
    void OnClickTab(std::int32_t dayBefore);
    MissionGroupPanel* GroupOf(std::int32_t day) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::map<std::int32_t, engine::Ref<MissionGroupPanel>> missionGroupPanels_;
};
