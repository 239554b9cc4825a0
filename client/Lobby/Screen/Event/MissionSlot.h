#pragma once
// Narrow stand-ins of a mission's row and of the parsed mission conditions until the mission
// screens land. A condition text reads "kind/Condition/params.../count"; the last field is its
// target count.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/GameObject.h"
#include "protocol/records/AccountRecords.h"

class AchievementCondition {
public:
    std::string Condition;  // the condition's name (second part)
    std::int32_t TargetCount = 0;

    // Reads one condition text; nothing (logged) for one without a count.
    static std::optional<AchievementCondition> Parse(const std::string& text);
    // The parsed conditions by text, filled on first lookup of each text.
    static const AchievementCondition* Find(const std::string& text);
    static void Clear();

private:
    static std::map<std::string, std::optional<AchievementCondition>>& Dictionary();
};

// "Prefabs/UI/MissionSlot": title, count and target.
class MissionSlot final : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/MissionSlot";
    engine::Ref<engine::Text> TitleText, CountText;
    engine::Ref<engine::GameObject> NoticeNew, NoticeCheck;
    engine::Ref<engine::GameObject> ClaimButton;

    void SetData(const MissionInfo& mission);
    void SetEnableRewardEvent(bool enabled);

    std::int32_t MissionMasterID() const { return missionMasterID_; }
    bool RewardEventEnabled() const { return rewardEvent_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t missionMasterID_ = 0;
    bool rewardEvent_ = true;
};

void RegisterMissionSlot();
