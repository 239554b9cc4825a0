#pragma once
// The detail page of one pilot or robot: the description in two halves (UnitDescPanel) around
// the unit's model, and two panels that slide in on demand, the pilot's story and the skin
// choice. The arrows page through the units in the unit list's order, wrapping at both ends.
// Opened from the unit list (index, kind, order), from the pairing page (unit, key, skin, no
// paging) and from the purchase and reward popups (unit and kind only). Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/UnitSelect/UnitDescPanel.h"
#include "client/Lobby/Screen/UnitSelect/UnitSkinPanel.h"
#include "client/Lobby/Screen/UnitSelect/UnitStoryPanel.h"
#include "client/OutgameCore/UIController.h"
#include "platform/engine/Canvas.h"
#include "platform/tween/Tween.h"

class UnitInfoScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::UnitInfo;
    using Data = UnitInfoScreenData;
    enum class ActivatedPanel : std::int32_t { Story = 0, UnitInfo = 1, Skin = 2 };

    engine::Ref<engine::Text> UnitNameText, UnitFeatureText;
    engine::Ref<engine::CanvasGroup> BackgroundObjects, FireBackground;
    engine::Ref<engine::GameObject> pilotBackgroundNormal, pilotBackgroundSuper, robotBackground;
    engine::Ref<engine::Image> FloorBack, FloorFront, BgDown;
    engine::Ref<UnitSkinPanel> SkinPanel;
    engine::Ref<UnitStoryPanel> StoryPanel;

    float panelMoveTime = 0.3f;
    float leftPanelMovePosX = -450, rightPanelMovePosX = 600, unitStoryScrollMovePosX = -1200, unitSkinPanelMovePosX = 1000,
          renderImageLeftMovePosX = -300;
    engine::Color floorBackColor = engine::Color::FromBytes(255, 0, 61), floorFrontColor = engine::Color::FromBytes(255, 52, 124),
                  bgDownColorSuper = engine::Color::FromBytes(20, 0, 31), bgDownColorNormal = engine::Color::FromBytes(1, 19, 44);

    void OnEnter() override;
    void OnExit() override;
    // The (unit id, key) list of the page's kind and order, read afresh.
    std::vector<SortedUnitIdList::Entry> UnitIdList();
    std::int32_t CurrentUnitId();
    void Setup();
    void ScreenSetUp(const std::shared_ptr<Data>& viewData);
    void OnClickUnitInfoButton();
    void OnClickStoryButton();
    void OnClickSkinButton();
    void CheckSkinChanged();
    void FadeInBackground(float fadeTime);
    void FadeOutBackground(float fadeTime);
    // The arrows: -1 left, +1 right, wrapping.
    void Page(std::int32_t direction);

    UnitDescPanel* DescPanel() const { return descPanel_.Get(); }
    std::shared_ptr<Data> InfoData();
    ActivatedPanel Panel() const { return activatedPanel; }
    bool IsPanelChanging() const { return isPanelChanging; }
    float RenderImageRightMovePosX() const { return renderImageRightMovePosX; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SwitchPanel(ActivatedPanel to);
    void ExitSteps();
    engine::RectTransform* StoryScroll() const;
    engine::RectTransform* SkinRect() const;
    void ShowStoryScroll(bool on);
    void ShowSkinPanel(bool on);
    ActivatedPanel activatedPanel = ActivatedPanel::UnitInfo;
    bool isPanelChanging = false;
    bool entered_ = false;
    float renderImageRightMovePosX = 0;
    engine::Vector2 skinPanelOrigin_{}, storyScrollOrigin_{};
    engine::Ref<UnitDescPanel> descPanel_;
    tween::Sequence sequence_;
};
