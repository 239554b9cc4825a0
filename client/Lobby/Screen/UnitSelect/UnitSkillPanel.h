#pragma once
// A unit's three skills. UnitSkillPanel is the row of skill toggles (icon and name) of the unit
// info page; a toggle turned on opens the shared SkillInfoPanel with that skill's name,
// description, grade toggles and value cells. The pairing page and the trial page call
// SkillInfoPanel::SetSkillInfo with their own toggles. A robot's skills take the level of the
// given pilot record (else the account's selected pilot).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/User/UnitData.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"

struct SkillTableRow;

enum class UnitSkillType : std::int32_t { Passive = 0, Skill1 = 1, Skill2 = 2 };

class SkillInfoPanel : public engine::Component {
public:
    struct IconTypeSkillValue {
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Value;
    };
    struct BoxTypeSkillValue {
        engine::Ref<engine::GameObject> box;
        engine::Ref<engine::Text> ValueType;
        engine::Ref<engine::Text> Value;
    };

    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::GameObject> PassiveNotice;
    engine::Ref<engine::Text> SkillName;
    engine::Ref<engine::GameObject> GradeToggleGroup;
    std::vector<engine::Ref<engine::Toggle>> GradeToggles;  // toggle i: grade i + 1
    engine::Ref<engine::Text> SkillDescriptionText;
    engine::Ref<engine::GameObject> PilotLevelBox;
    engine::Ref<engine::Text> PilotLevel;
    engine::Ref<engine::Image> PilotIcon;
    engine::Ref<engine::GameObject> SkillList;  // optional
    engine::Ref<engine::ScrollRect> DescriptionScrollRect;
    std::vector<IconTypeSkillValue> IconTypeSkillValues;
    std::vector<BoxTypeSkillValue> BoxTypeSkillValues;

    void SetSkillInfo(const SkillTableRow& skillData, UnitSkillType skillType, std::int32_t unitId, const std::string& nftId,
                      engine::Toggle* toggle, const std::optional<PilotData>& pilotData);
    void SetSkillData(const SkillTableRow* skillData, std::int32_t grade);
    // Turns the opening toggle off and hides the panel.
    void ClosePanel();
    std::int32_t ShownGrade() const { return shownGrade_; }
    std::int32_t GetPilotLevel() const { return pilotLevel; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool KeepsOpen(const engine::GameObject& hit) const;
    std::int32_t unitId = 0;
    std::string nftId;
    engine::Ref<engine::Toggle> currentToggle;
    std::int32_t pilotLevel = 1;
    std::int32_t shownGrade_ = 0;
};

// Builds the skill detail panel under `parent`, centred at `at` (hidden).
SkillInfoPanel& BuildSkillInfoPanel(engine::GameObject& parent, engine::Vector2 at);

class UnitSkillPanel : public engine::Component {
public:
    engine::Ref<engine::Image> PassiveSkillIcon, Skill1Icon, Skill2Icon;
    engine::Ref<engine::Toggle> PassiveToggle, Skill1Toggle, Skill2Toggle;
    engine::Ref<engine::Text> PassiveNameText, Skill1NameText, Skill2NameText;
    engine::Ref<SkillInfoPanel> InfoPanel;  // the shared skill panel

    void SetUnitSkillPanel(std::int32_t unitId, const std::string& nftId);

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};
