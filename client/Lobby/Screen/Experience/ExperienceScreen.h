#pragma once
// The trial page: any released pilot with any released robot, in any of their skins, for an
// offline practice match. It shows the pair as two lobby models, an information block for each
// (name, picture, the three skills, the change and skin buttons), the skill detail panel, the
// skin choice panel and the start button. The pair lives in the page's view data and in the
// account's trial record (SessionData::ExperienceModeStructure), which the trial scene
// "Scenes/Experience" plays. The page sends nothing to the server. Main thread only.
//
//   auto data = std::make_shared<ExperienceScreenData>();   // client/Lobby/LobbyViewData.h
//   data->pilotId = 101; data->robotId = 201; data->pilotSkin = 1010001; data->robotSkin = 2010001;
//   LobbyPages::OpenScreen(LobbyScreenPaths::Experience, data);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopupSkinPanel.h"
#include "client/Lobby/Screen/UnitSelect/UnitSkillPanel.h"
#include "client/OutgameCore/UIController.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/User/UnitData.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "tables/SkillTables.h"

class ExperienceScreen;

// One unit's information block of the trial page: name, skin picture, the passive and two
// skills as buttons of the page's skill group, and the change and skin buttons.
class UnitInfo : public engine::Component {
public:
    // The skill a skill button stands for; the page's skill detail reads it when the button is
    // switched on.
    class SkillDataHandler : public engine::Component {
    public:
        engine::Ref<engine::Toggle> toggle;
        engine::Ref<engine::Image> iconImage;
        engine::Ref<engine::Text> skillNameText;  // the text of the child "SkillName"
        std::int32_t unitSkillType = 0;           // 0 passive, 1 skill 1, 2 skill 2
        std::int32_t unitId = 0;

        // Binds the skill: icon from the skill-icon atlas (SkillThum), name text; null (a skill
        // id without a row) clears both.
        void SetSkillData(const SkillTableRow* row);
        const SkillTableRow* SkillData() const { return skillData ? &*skillData : nullptr; }

    protected:
        void OnCloned(const engine::CloneMap& map) override;

    private:
        std::optional<SkillTableRow> skillData;
    };

    engine::Ref<ExperienceScreen> screen;  // found among the parents when not set
    std::int32_t unitType = 1;             // 1 pilot, 2 robot
    engine::Ref<engine::Button> UnitChangeButton, button_skinButton;
    engine::Ref<engine::Image> UnitThumbnail;
    engine::Ref<engine::Text> UnitName;
    std::vector<engine::Ref<engine::GameObject>> skillIconToggles;  // passive, skill 1, skill 2
    // The skill rows of the buttons (null for an id without a row), as long as skillIconToggles.
    std::vector<const SkillTableRow*> skillDatas;

    // Fills the block with the unit's row and the skin's picture; a unit without a row is
    // logged and leaves the name and skills empty.
    void UpdateData(std::int32_t unitId, std::int32_t skinId);
    void HideAndDeactivateButtons();
    void ShowAndActivateButtons();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void EnsureCreated();
    bool created_ = false;
};

class ExperienceScreen final : public ScreenBase, public IUnitSkinPanelHost {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Experience;
    static constexpr std::string_view SceneName = "Scenes/Experience";
    using Data = ExperienceScreenData;

    // The tint of the model not being dressed while the skin panel is open.
    static constexpr engine::Color DimmedModel{0.25f, 0.25f, 0.25f, 0.5f};
    // The robot model's turn about the vertical axis, degrees.
    static constexpr float RobotYaw = 20;

    engine::Ref<engine::Button> BackButton, ExperienceStartButton;
    engine::Ref<engine::GameObject> Title_Normal, Title_Skin;
    engine::Ref<engine::GameObject> UnitImageGroup;
    engine::Ref<ModelRenderer> PilotModelRenderer, RobotModelRenderer;
    engine::Ref<UnitSelectPopupSkinPanel> UnitSkinPanel;
    engine::Ref<UnitInfo> UnitInfos_pilot, UnitInfos_robot;
    engine::Ref<RadioButtonGroup> SkillButtonGroup;
    engine::Ref<SkillInfoPanel> SkillInfo;

    void OnEnter() override;
    void OnExit() override;
    // Applies a pair: each side whose unit, key or skin differs from the view data (every side
    // when forced) is written into the view data and the trial record and redrawn.
    void UpdateExperienceScreen(const Data& newData, bool forceUpdate);
    // Replaces a model: of `unitId` (else the trial record's unit) in `skinId` (else the record's
    // skin). The signature always plays; the two flags change nothing.
    void UpdateUnitImage_Pilot(std::optional<std::int32_t> unitId, std::optional<std::int32_t> skinId, bool playSignature = true,
                               bool forceSetup = false);
    void UpdateUnitImage_Robot(std::optional<std::int32_t> unitId, std::optional<std::int32_t> skinId, bool playSignature = true,
                               bool forceSetup = false);
    // The unit choice over every listed unit; a confirmed choice is applied.
    void OpenUnitSelectPopup();
    void OpenUnitSkinPanel(std::int32_t unitId);
    void OnExperienceStart();

    // IUnitSkinPanelHost
    void UpdateUnitImage_Pilot(const PilotData* unit, std::optional<std::int32_t> skinId) override;
    void UpdateUnitImage_Robot(const RobotData* unit, std::optional<std::int32_t> skinId) override;
    ExperienceScreenData* ExperienceData() override;
    void SetPilotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) override;
    void SetRobotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) override;
    void CloseUnitSkinPanel() override;

    std::shared_ptr<Data> TrialData();
    engine::GameObject* PilotModel() const { return pilotModel_.Get(); }
    engine::GameObject* RobotModel() const { return robotModel_.Get(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine RunUnitSelectPopup();
    void ShowSkillDetail(engine::Toggle* toggle);
    engine::GameObject* ReplaceModel(ModelRenderer* renderer, engine::Ref<engine::GameObject>& slot, const std::optional<std::string>& path);
    void EnsureSkinPanel();
    engine::Ref<engine::GameObject> pilotModel_, robotModel_;
    bool created_ = false;
};

// Registers the page's prefab and the page at its path.
void RegisterExperienceScreen();
