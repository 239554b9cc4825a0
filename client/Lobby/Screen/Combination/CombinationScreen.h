#pragma once
// The pilot and robot pairing page: a grid of pilots or robots (two tabs), the pair's model, its
// combined attack, defence and mobility as pips with the change against the account's current
// pair, its hit points, the six skills, the pilot's league, and the confirm that commits the pair
// to the server. The practice button starts the offline trial with the chosen pair.
// CombinationUnitCell is a grid cell; StatGauge (client/Lobby) is the pip row. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/UnitSelect/UnitSkillPanel.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Managers/MatchManager.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/UI/QelvoScroll/QelvoScroll.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"

struct CombinationUnitItemData : QelvoScrollItemData {
    SortedUnitIdList::SortType SortType = SortedUnitIdList::SortType::LevelDesc;
    std::int32_t UnitId = 0;
    std::string NftKeyId;
};

class CombinationUnitCell : public engine::Component {
public:
    engine::Ref<QelvoScrollGridCellExt> GridCell;
    engine::Ref<engine::Button> button, InfoButton;
    engine::Ref<engine::GameObject> EquipImage, SelectImage, OwneredUnitParent, NotOwneredUnitParent;
    engine::Ref<engine::Image> OwneredPilot, OwneredRobot, NotOwneredHasPilot, NotOwneredHasRobot;
    engine::Ref<engine::GameObject> LevelObj, AscensionLevelObj, RangeObj, TierObj;
    engine::Ref<engine::Text> LevelText, AscensionLevelText;
    engine::Ref<engine::Image> RangeIcon, TierIcon;

    void UpdateContent(QelvoScrollItemData* item);
    void OnClickCellButton();
    void OnClickInfoButton();
    std::int32_t UnitId() const { return currentUnitId; }
    const std::string& NftKeyId() const { return currentNftKeyId; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t currentUnitId = 0;
    std::string currentNftKeyId;
};

class CombinationScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Combination;
    using Data = CombinationScreenData;

    // Grid and tabs.
    engine::Ref<QelvoScrollGridViewExt> GridView;
    // The tab group, added on RadioGroupObject when the page is first created.
    engine::Ref<engine::GameObject> RadioGroupObject;
    engine::Ref<::RadioButtonGroup> RadioGroup;
    engine::Ref<engine::Toggle> PilotTab, RobotTab;
    engine::Ref<engine::Button> FilterButton;
    engine::Ref<engine::Text> FilterText;
    // Model.
    engine::Ref<ModelRenderer> UnitModelRenderer;
    // Stats: parents whose children are the pips.
    engine::Ref<engine::GameObject> StatNormalAttack, StatNormalDefence, StatNormalMobility, StatActiveAttack, StatActiveDefence,
        StatActiveMobility;
    engine::Ref<engine::Animator> StatAnim, StatDeltaAnim;
    engine::Ref<engine::GameObject> AttackPlusObj, AttackMinusObj, DefencePlusObj, DefenceMinusObj, MobilityPlusObj, MobilityMinusObj,
        HpDeltaPlusObj, HpDeltaMinusObj;
    engine::Ref<engine::Text> AttackPlusText, AttackMinusText, DefencePlusText, DefenceMinusText, MobilityPlusText, MobilityMinusText,
        HpDeltaPlusText, HpDeltaMinusText;
    // Hit-point tooltip.
    engine::Ref<engine::Text> HpTooltipText, HpTooltipHealthGrade, HpTooltipLevel, HpTooltipArmorType, HpTooltipRate;
    engine::Ref<engine::Image> HpTooltipPilotIcon;
    engine::Ref<engine::GameObject> HpTooltipHeart1, HpTooltipHeart2, HpTooltipHeart3;
    // Info.
    engine::Ref<engine::Text> InfoPilotName, InfoRobotName, InfoPilotLevel, AscensionLevelText;
    engine::Ref<engine::GameObject> SuperRakmoorIcon, AscensionLevelGroup, PowerStoneGroup;
    engine::Ref<engine::Button> NotorietyButton;
    engine::Ref<engine::Image> NotorietyImage;
    // The account's current pair.
    engine::Ref<engine::Button> ResetButton;
    engine::Ref<engine::Image> ResetPilotThumbnail, ResetRobotThumbnail;
    engine::Ref<engine::Text> ResetAtkText, ResetDefText, ResetMobText;
    // Skills: toggle, icon, before and after icons per skill.
    struct SkillSlot {
        engine::Ref<engine::Toggle> Toggle;
        engine::Ref<engine::Image> Image, BeforeImage, AfterImage;
    };
    SkillSlot PilotPassive, PilotSkill1, PilotSkill2, RobotPassive, RobotSkill1, RobotSkill2;
    engine::Ref<engine::Animator> PilotSkillAnim, RobotSkillAnim;
    engine::Ref<SkillInfoPanel> SkillInfo;
    // Buttons.
    engine::Ref<engine::Button> ConfirmButton, ExperienceButton;
    engine::Ref<engine::GameObject> ConfirmButtonDisable;

    void OnEnter() override;
    void OnExit() override;
    void SetUnitList(LobbyUnitType unitType);
    void ChangeNextSortType();
    void OnSelectionChanged(int index);
    void SetStatGauge(bool isEnterScreen);
    void SetPilotAndRobotInfo();
    void SetPlayerRenderUnit();
    void StartPilotSkillAnim(std::int32_t prev, std::int32_t current);
    void StartRobotSkillAnim(std::int32_t prev, std::int32_t current);
    void UpdateConfirmButton(MatchManager::StateType state);
    void OnClickedResetButton();
    void OnClickedConfirmButton();
    void OnClickedPractice();
    void GoTo_TrophyScreen(std::int32_t unitId);

    std::shared_ptr<Data> PairData();
    const QelvoScrollItems& Items() const { return itemList; }
    engine::GameObject* PilotModel() const { return PilotModelObject.Get(); }
    engine::GameObject* RobotModel() const { return RobotModelObject.Get(); }

    // Pips of a stat pair: round half to even of (float)(p + r) * 0.5f + 0.1f.
    static std::int32_t Pips(std::int32_t pilotStat, std::int32_t robotStat);
    // Hit points of the pair at the pilot's level (multiplier 1.0).
    static std::int32_t PairHp(std::int32_t pilotId, std::int32_t robotId, std::int32_t level);
    // The tooltip's rate: the raw multiplier x 100, rounded half up.
    static std::int32_t RatePercent(std::int64_t rawRate);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine CountHp(std::int32_t from, std::int32_t to);
    void OnTabChanged(engine::Toggle* toggle);
    void SkillToggle(SkillSlot& slot, bool pilot, UnitSkillType type);
    PilotData SelectedPilotRecord();
    QelvoScrollItems itemList;
    engine::Ref<engine::GameObject> PilotModelObject, RobotModelObject;
    std::int32_t prevAttackValue = 0, prevDefenceValue = 0, prevMobilityValue = 0;
    std::int32_t originAttackValue = 0, originDefenceValue = 0, originMobilityValue = 0, originHpValue = 0;
    std::int32_t hpTextPrevValue = 0;
    rk::EventToken matchToken_ = 0;
    bool matchBound_ = false;
};

// Registers the page, its cell and the screen at its path.
void RegisterCombinationScreen();
