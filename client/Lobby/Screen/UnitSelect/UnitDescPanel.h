#pragma once
// The main content of the unit info page: stats, the power-shot or robot-part gauge, the level-up
// button, the collectible marks, the three tab toggles that switch the page's panels, the paging
// arrows, the trial button and one action button by ownership (select, in use, unlock, buy, how to
// get). It owns the page's model view, sends the unlock and select requests and reacts to every
// level-up reply while it is shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/StatGauge.h"
#include "client/Lobby/UnitScreenGuides.h"
#include "client/Lobby/Screen/UnitSelect/UnitSkillPanel.h"
#include "client/System/Managers/MatchManager.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/User/UnitData.h"
#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/PartyPushes.h"
#include "protocol/C2G/UnitSkin.h"
#include "protocol/C2G/UnitUpgrade.h"

class UnitInfoScreen;
struct UnitInfoScreenData;

class UnitDescPanel : public engine::Component {
public:
    static constexpr std::string_view LevelUpLockToast = "System_Levelup_NoNotoriety";
    static constexpr std::string_view MintingLevelUpToast = "기존 진행 중인 각성을 완료하기 전까지는 레벨업이 제한됩니다";

    // Layout halves and model.
    engine::Ref<engine::RectTransform> LeftDesc, RightDesc;
    engine::Ref<ModelRenderer> UnitModelRenderer;
    engine::Ref<engine::GameObject> BottomGroup;
    // Navigation.
    engine::Ref<engine::Button> LeftUnitButton, RightUnitButton;
    // The tab group sits on ToggleGroupObject; the group component is added there when the panel
    // first needs it (a group does not travel with a copied prefab).
    engine::Ref<engine::GameObject> ToggleGroupObject;
    engine::Ref<::RadioButtonGroup> ToggleGroup;
    engine::Ref<engine::Toggle> UnitInfoButton, StoryButton, SkinButton;
    engine::Ref<engine::GameObject> SkinNoticeNew;
    // Identity.
    engine::Ref<engine::Image> UnitIcon;
    engine::Ref<engine::GameObject> SuperRakmoorIcon;
    engine::Ref<engine::Text> SuperRakmoorIndex, NFTIdText;
    engine::Ref<engine::Button> AscensionLevelButton, AwakeningButton;
    engine::Ref<engine::Text> AscensionLevelText;
    // Stats.
    engine::Ref<engine::Image> RangeIcon;
    engine::Ref<engine::Text> RangeText, HealthText, ArmorTypeText, SpeedText;
    engine::Ref<StatGauge> AttackGauge, DefenceGauge, MobilityGauge;
    // Trophies: the status slot's place (its level caption until the slot is built in).
    engine::Ref<engine::GameObject> TrophyGauge;
    engine::Ref<engine::Text> TrophyGaugeLevelText;
    engine::Ref<engine::Button> TrophyButton;
    // Power shots and level-up.
    engine::Ref<engine::GameObject> LevelUpGauge, UpgradableIcon, UpgradableButtonEffect, MaxLevelButton;
    engine::Ref<engine::Image> PointGauge;
    engine::Ref<engine::Text> PointText, LevelUpCostText, ExchangeButtonText, NextLevelText;
    engine::Ref<engine::Button> LevelUpButton, LevelUpLockButton, ExchangeButton;
    engine::Ref<engine::Animator> LevelUpSequenceAnimator;
    // Unlock.
    engine::Ref<engine::GameObject> UnlockGaugeGroup, UnlockableIcon;
    engine::Ref<engine::Image> UnlockPointGauge, UnlockResourceIcon;
    engine::Ref<engine::Text> UnlockPointText;
    std::shared_ptr<engine::Sprite> PowerShotSprite, RobotPartSPrite;
    // Skills and stones.
    engine::Ref<UnitSkillPanel> PilotSkillPanel, RobotSkillPanel;
    engine::Ref<SkillInfoPanel> SkillInfo;
    engine::Ref<engine::GameObject> PowerStonePanel;
    // Action area.
    engine::Ref<engine::Button> UnitSelectButton, UnlockButton;
    engine::Ref<engine::GameObject> UnitSelectDisableButton, UnitApplyButton, GetInfoButton;
    engine::Ref<CurrencyButton> UnitBuyButton;
    engine::Ref<engine::Text> GetInfoText;
    engine::Ref<engine::Button> ExperienceButton;
    engine::Ref<IUnitInfoScreenGuide> UnitInfoScreenGuide;

    bool isMainPanel = true;

    void OnEnter();
    void OnExit();
    void SetUp();
    void OpenPilotUI(std::int32_t pilotId, const std::string& nftKeyId);
    void OpenRobotUI(std::int32_t robotId);
    void OpenCommonUI(std::int32_t unitId, const std::string& nftId);
    void ChangeUnitStat(std::int32_t unitId);
    void UpdateLevelUpButton(MatchManager::StateType state = MatchManager::StateType::None);
    void ActivateButtonObject(engine::GameObject* button);
    void ChangeTogglesInteractable(bool isOn);
    void UnlockUnit(std::int32_t unitId);
    void ShowLevelUpPopup(const PilotData& pilotData, const std::string& nftKeyId);
    void ShowExchangePopup();
    void OnClickUnitSelectButton();
    void ResetNewSkinNotice();
    void SetRenderUnit(std::int32_t unitId, std::int32_t skinId, bool isPlayVoice);

    void OnPilotLevelUp(const C2G::PilotLevelUpRes& res);
    void OnRobotLevelUp(const C2G::RobotLevelUpRes& res);
    void OnChangeReadyState(const C2G::TeamReadyStateChangeSig& sig);
    void OnTeamModified();
    void OnExchangePowershot();

    engine::RectTransform* RenderImageRect() const;
    engine::Vector2 LeftPanelOriginPosition() const { return leftOrigin_; }
    engine::Vector2 RightPanelOriginPosition() const { return rightOrigin_; }
    engine::Vector2 RenderImagePanelOriginPosition() const { return renderOrigin_; }
    engine::GameObject* ModelObject() const { return unitModelObject.Get(); }
    // The button shown in the action area (tests).
    engine::GameObject* ShownAction() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    UnitInfoScreen* Screen() const;
    std::shared_ptr<UnitInfoScreenData> Data() const;
    void EnsureTabGroup();
    void OpenTrial();
    void Buy();
    void ReleaseModel();
    engine::Ref<engine::GameObject> unitModelObject;
    engine::Ref<engine::GameObject> levelUpConfirmPopup;
    engine::Vector2 leftOrigin_{}, rightOrigin_{}, renderOrigin_{};
    rk::EventToken tabToken_ = 0, matchToken_ = 0, teamToken_ = 0, exchangeToken_ = 0;
    bool tabBound_ = false, subscribed_ = false;
};
