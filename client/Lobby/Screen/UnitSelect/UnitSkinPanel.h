#pragma once
// The skin choice of the unit info page: the unit's released skins as small toggles, the chosen
// one previewed on the page's model, and the one action that fits it (equip, equipped, buy, how to
// get, or get the unit first). UnitSkinButton is a skin cell (selectable, locked and equipped
// states, grade frame); UnitSkinButtonSmall adds the new-skin mark.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/AccountChange.h"
#include "tables/UnitTables.h"

class UnitInfoScreen;

class UnitSkinButton : public engine::Component {
public:
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Image> Thumbnail, Frame;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> EquipedImage, LockImage;
    std::int32_t unitId = 0;
    SkinTableRow data;

    bool Locked() const { return locked_; }
    void SetLocked(bool value);
    bool Equiped() const { return equiped_; }
    void SetEquiped(bool value);
    void SetFrameColor(std::int32_t grade);

    virtual void SetData(const SkinTableRow& row);
    virtual void UpdateState();

protected:
    void OnCloned(const engine::CloneMap& map) override;
    // Whether the unit of this skin is owned (level above 0).
    bool UnitOwned() const;

private:
    bool locked_ = false, equiped_ = false;
};

class UnitSkinButtonSmall : public UnitSkinButton {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/UnitSkinButton_Small";
    engine::Ref<engine::GameObject> NoticeNew;

    void SetData(const SkinTableRow& row) override;
    void UpdateState() override;
    void OnValueChanged(bool value);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class UnitSkinPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> SkinEquipButton, EquipedButton, GetInfoButton, NotOwnedPilotButton, NotOwnedRobotButton;
    engine::Ref<CurrencyButton> SkinBuyButton;
    engine::Ref<engine::Text> skinNameText, GetInfoText;
    engine::Ref<engine::GameObject> SkinGroup;
    // The skin buttons' group, added on SkinGroup when the panel first needs it.
    engine::Ref<::RadioButtonGroup> RadioButtonGroup;

    std::int32_t SelectedSkinId() const { return selectedSkinId_; }
    const std::vector<engine::Ref<UnitSkinButtonSmall>>& ItemButtonList() const { return itemButtonList_; }

    void OnEnter();
    void OnExit();
    void SetUnitSkinPanel(std::int32_t unitId);
    void SelectSkin(std::int32_t skinId);
    void EquipSkin(std::int32_t skinId);
    void ChangeSkin(std::int32_t skinId);
    void UpdateEquipButtonArea();
    void ResetSkinButtonNotice();
    void Clear();
    void ActivateButtonObject(engine::GameObject* button);
    void OnChangeSkinSig(const C2G::ChangeSkinSig& sig);
    // The button shown in the action area (tests).
    engine::GameObject* ShownAction() const;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    UnitInfoScreen* Screen() const;
    ::RadioButtonGroup* Group();
    void Buy();
    std::int32_t selectedSkinId_ = 0;
    const SkinTableRow* selectedSkin = nullptr;
    std::vector<engine::Ref<UnitSkinButtonSmall>> itemButtonList_;
    rk::EventToken selectionToken_{};
    bool selectionBound_ = false;
};
