#pragma once
// The trial mode's two HUD panels: a practice panel with a damage meter and an exit to the lobby
// (ExperiencePanel), and a slide-out cheat panel that cycles the levels of the robot's first
// skill and the pilot's two skills and switches cooldowns off (ExperienceCheatPanel). The cheats
// travel as the simulation's cheat commands through the running game; the session takes one
// command per tick, so commands wait in a queue and leave one a frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/lockstep/Commands.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"

class ExperienceCheatPanel final : public SceneBehaviour<ExperienceCheatPanel> {
public:
    static constexpr std::int32_t skillLevelCap = 4;

    struct SkillButtonInspectorConfig {
        Sim::SkillType SkillType = Sim::SkillType::Unknown;
        engine::Ref<engine::Text> ButtonText;
        engine::Ref<engine::Image> SkillImage, LevelImage;
    };
    class SkillButtonData {
    public:
        std::string Name;
        Sim::SkillType SkillType = Sim::SkillType::Unknown;
        engine::Ref<engine::Text> ButtonText;
        engine::Ref<engine::Image> SkillImage, LevelImage;

        std::int32_t Level() const { return level; }
        // Stores the level in 1..4 (cyclic), writes "Lv.{0}" and the level badge of the panel.
        void SetLevel(std::int32_t value, const ExperienceCheatPanel& panel);

    private:
        std::int32_t level = 1;
    };

    engine::Ref<engine::Toggle> CheatPanelToggle;
    engine::Ref<engine::Text> GuideText;
    engine::Ref<engine::RectTransform> ButtonSlotListTransform;
    engine::Ref<engine::Button> CycleRobotSkillLevelButton, CyclePilotSkill1LevelButton, CyclePilotSkill2LevelButton;
    engine::Ref<engine::Toggle> ZeroCoolTimeToggle;
    std::vector<std::shared_ptr<engine::Sprite>> RobotSkillLevelImages, PilotSkillLevelImages;
    std::vector<SkillButtonInspectorConfig> SkillButtonInspectorConfigs;

    // Where the commands go (tests); the default runner's session's first local player by default.
    static std::function<bool(const lockstep::DeterministicCommand&)> SendCommandOverride;

    static std::int32_t MatchLevelInCyclicRange(std::int32_t level);
    void ToggleCheatPanel(bool on);
    void SetButtonActive(bool isActive);
    void SetSkillLevel(Sim::SkillType skillType, std::int32_t level, bool showMessage);
    void CycleRobotSkill();
    void CyclePilotSkill1();
    void CyclePilotSkill2();
    void EnableZeroCooldown(bool enabled) { EnableZeroCooldown(enabled, true); }
    void EnableZeroCooldown(bool enabled, bool displayMessage);
    void ShowGuideMessage(const std::string& message);
    void OnCurrentReferenceChanged(lockstep::EntityRef entity);

    const SkillButtonData* Data(Sim::SkillType type) const;
    bool CooltimeOffEnabled() const { return cooltimeOffEnabled; }
    std::size_t PendingCommands() const { return pending_.size(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Send(std::unique_ptr<lockstep::DeterministicCommand> command);
    bool TrySend(const lockstep::DeterministicCommand& command);
    engine::Routine SlideTo(float y);
    float initialYPos = 0;
    bool cooltimeOffEnabled = false;
    std::map<Sim::SkillType, SkillButtonData> skillButtonDatas;
    std::deque<std::shared_ptr<lockstep::DeterministicCommand>> pending_;
    rk::EventToken referenceToken_ = 0;
    bool subscribed_ = false;
};

class ExperiencePanel final : public SceneBehaviour<ExperiencePanel> {
public:
    engine::Ref<ExperienceCheatPanel> CheatPanel;
    engine::Ref<engine::Text> DamagePerSecondText, DamageTotalText;
    engine::Ref<engine::Button> ExitButton;

    engine::CanvasGroup* CanvasGroup();
    void SetButtonActive(bool isActive);
    void UpdateDPSMeter();
    void ExitToLobby();

    // The meter's text of a damage per second (halves to even).
    static std::string DpsText(double damagePerSecond);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

// Adds both panels to the HUD canvas's "ExperiencePanel" group.
void RegisterExperiencePanels();
