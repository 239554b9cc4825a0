#pragma once
// The leader's room rules: room kind, map, fixed levels, fixed ascension levels, power stones,
// observer mode, bots and their difficulty. Drawing raises no toggle change (the listeners are
// off meanwhile); confirming sends the whole set, and every member learns it from the push.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/FriendlyMatchPopups.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/FriendlyRoom.h"

class FriendlyMatchSettingPopup : public PopupBase, public IFriendlyMatchSettingPopup {
public:
    static constexpr std::string_view ResourcePath = FriendlyMatchPaths::SettingPopup;
    static constexpr engine::Color ColorUnavailble{0.5372549f, 0.5137255f, 0.5137255f, 1};

    engine::Ref<engine::Toggle> MatchTypeSoloToggle, MatchTypeDuoToggle;
    engine::Ref<engine::Text> MatchTypeText;
    engine::Ref<engine::Button> MapLeftArrow, MapRightArrow;
    engine::Ref<engine::Text> MapText;
    engine::Ref<engine::Toggle> IsFixedLevelOnToggle, IsFixedLevelOffToggle;
    engine::Ref<engine::Toggle> IsFixedAscensionLevelOnToggle, IsFixedAscensionLevelOffToggle;
    engine::Ref<engine::Toggle> EnablePowerStoneOnToggle, EnablePowerStoneOffToggle;
    engine::Ref<engine::Toggle> ObserverModeOnToggle, ObserverModeOffToggle;
    engine::Ref<engine::Toggle> PlayWithAIOnToggle, PlayWithAIOffToggle;
    engine::Ref<engine::Text> PlayWithAIText;
    engine::Ref<engine::Button> AIDifficultyLeftArrow, AIDifficultyRightArrow;
    engine::Ref<engine::Text> AIDifficultyText;
    engine::Ref<engine::Button> ConfirmButton, CancelButton;

    std::int32_t RuleSetID = 0;
    std::int32_t MapId = FriendlyMatchConstants::MapFirst;
    bool IsFixedLevel = false;
    bool IsFixedAscensionLevel = false;
    bool EnablePowerStone = false;
    bool IsObserverMode = false;
    bool PlayWithAI = false;
    std::int32_t AIDifficulty = 1;

    // Takes the room's values, then draws them.
    void Initialize(const FriendlyMatchSettingValues& values) override;
    void Initialize() { UpdateButtons(); }

    void OnClickMatchTypeButton(std::int32_t ruleSetId);
    void OnClickIsLevelFixedButton(bool isOn);
    void OnClickIsAscensionLevelFixedButton(bool isOn);
    void OnClickEnablePowerStoneButton(bool isOn);
    void OnClick_ObserverButton(bool isOn);
    void OnClickPlayWithAIButton(bool isOn);
    void OnClickMapLeftArrow();
    void OnClickMapRightArrow();
    void OnClickAIDifficultyLeftArrow();
    void OnClickAIDifficultyRightArrow();
    void OnClickConfirmButton();
    void OnClickCancelButton() { Close(); }

    void SetTogglesListener();
    void RemoveTogglesListener();
    void UpdateButtons();
    // How often the popup was drawn (tests).
    int Draws() const { return draws_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<engine::Toggle*> Toggles() const;
    int draws_ = 0;
};

// The battle type of the first GameMode row on the rule set; none without a row.
std::optional<std::int32_t> FriendlyMatchBattleType(std::int32_t ruleSetId);

void RegisterFriendlyMatchSettingPopup();
