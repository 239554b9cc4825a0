/*
 * Reads mission condition texts into a condition name and a target count, and fills a mission slot
 * with its progress toward that target. SetData goes from the mission id to the table row, and
 * from the row's text through Find, which parses a text only the first time it is seen. The parsed
 * results are shared by all slots until Clear.
 */
#include "client/Lobby/Screen/Event/MissionSlot.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/base/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"

// For "a/Win/x/10" the slashes stand at 1, 5 and 7: the count is read from 8 on and gives 10, and
// the name is the three characters from 2, "Win". The fields between name and count are not kept.
std::optional<AchievementCondition> AchievementCondition::Parse(const std::string& text) {
    // "kind/Condition/params.../count": the last field is the target count.
    const std::size_t last = text.rfind('/');
    const std::size_t first = text.find('/');
    AchievementCondition condition;
    const std::string_view count = last == std::string::npos ? std::string_view() : std::string_view(text).substr(last + 1);
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), condition.TargetCount);
    // The end check refuses trailing characters such as "10x". Equal slash positions mean a single
    // slash, as in "a/10", where no field is left for the name.
    if (count.empty() || error != std::errc() || end != count.data() + count.size() || first == last) {
        rk::Log::Warning("[AchievementCondition.Parse] the condition \"{}\" has no target count", text);
        return std::nullopt;
    }
    // Always found, at the last slash at the latest, because first and last differ by now.
    const std::size_t next = text.find('/', first + 1);
    condition.Condition = text.substr(first + 1, next - first - 1);
    return condition;
}

std::map<std::string, std::optional<AchievementCondition>>& AchievementCondition::Dictionary() {
    static std::map<std::string, std::optional<AchievementCondition>> dictionary;
    return dictionary;
}

// A failed parse is stored as an empty entry, so a bad text logs its warning once and not on each
// call. The pointer stays valid while other texts are added, since a std::map does not move its
// entries.
const AchievementCondition* AchievementCondition::Find(const std::string& text) {
    auto& dictionary = Dictionary();
    auto it = dictionary.find(text);
    if (it == dictionary.end()) it = dictionary.emplace(text, Parse(text)).first;
    return it->second ? &*it->second : nullptr;
}

// Ends the life of every pointer Find has returned, so none may be kept across this call.
void AchievementCondition::Clear() { Dictionary().clear(); }

void MissionSlot::SetData(const MissionInfo& mission) {
    missionMasterID_ = mission.missionMasterID;
    // Stays 0 when the table, the row or a readable condition is missing; a count of 3 then shows
    // as "3/0", and with a target of 10 as "3/10".
    std::int32_t target = 0;
    if (const auto& missions = Tables::Mission())
        if (const MissionTableRow* row = (*missions)[mission.missionMasterID])
            if (const AchievementCondition* condition = AchievementCondition::Find(row->ConditionEnumString)) target = condition->TargetCount;
    if (TitleText) TitleText->SetText(fmt::format("Mission {}", mission.missionMasterID));
    if (CountText) CountText->SetText(fmt::format("{}/{}", mission.currentCount, target));
}

void MissionSlot::OnCloned(const engine::CloneMap& map) {
    TitleText = map.Remap(TitleText);
    CountText = map.Remap(CountText);
    NoticeNew = map.Remap(NoticeNew);
    NoticeCheck = map.Remap(NoticeCheck);
    ClaimButton = map.Remap(ClaimButton);
}

// The flag is stored even when the slot has no claim button.
void MissionSlot::SetEnableRewardEvent(bool enabled) {
    rewardEvent_ = enabled;
    if (ClaimButton) ClaimButton->SetActive(enabled);
}

void RegisterMissionSlot() {
    engine::RegisterPrefab(MissionSlot::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({600, 90});
        root.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(30, 40, 70));
        auto make = [&root](const char* name, engine::Vector2 at) -> engine::Text& {
            engine::GameObject& go = root.CreateChild(name);
            go.MakeRect().SetAnchoredPosition(at);
            go.GetComponent<engine::RectTransform>()->SetSizeDelta({280, 40});
            auto& text = go.AddComponent<engine::Text>();
            text.SetFontSize(24);
            return text;
        };
        engine::Text& title = make("Title", {-140, 0});
        engine::Text& count = make("Count", {160, 0});
        engine::GameObject& fresh = root.CreateChild("NoticeNew");
        engine::GameObject& check = root.CreateChild("NoticeCheck");
        engine::GameObject& claim = root.CreateChild("ClaimButton");
        auto& slot = root.AddComponent<MissionSlot>();
        // These references name the prefab's own children; OnCloned points them at the children of
        // each copy, so a new reference field must be added there too.
        slot.TitleText = engine::Ref<engine::Text>(&title);
        slot.CountText = engine::Ref<engine::Text>(&count);
        slot.NoticeNew = engine::Ref<engine::GameObject>(&fresh);
        slot.NoticeCheck = engine::Ref<engine::GameObject>(&check);
        slot.ClaimButton = engine::Ref<engine::GameObject>(&claim);
    });
}
