#pragma once
// The previews of a reward before it is claimed, opened from a reward slot with the item id:
// a package (name, description, picture, a rate button when it has rates), a skin (name, unit,
// grade, picture and the live model playing its signature) and a pilot or robot (kind, name,
// feature text, the live model and a button to the unit's info page). The live model is fetched
// one frame after the set-up and goes back to the pool when the popup closes.
#include <cstdint>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "platform/engine/Graphic.h"

class RewardItemPopup : public PopupBase, public Utilities::IRewardItemPopup {
public:
    static constexpr std::string_view ResourcePath = Utilities::Item::ItemUIDisplayData::RewardItemPopupPath;
    engine::Ref<engine::Image> ItemThumnail;
    engine::Ref<engine::Text> ItemNameText, ItemDescText;
    engine::Ref<engine::Button> ItemRateButton, ItemConfirmButtonSmall, ItemConfirmButtonBig;

    // An item without its package row: logged, the popup closes.
    void SetData(std::int32_t itemId) override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// The skin and unit previews' live model.
class RewardModelPopup : public PopupBase, public Utilities::IRewardItemPopup {
public:
    static constexpr float RobotAngleY = 30;
    float modelRendererRobotAngleY = RobotAngleY;
    engine::GameObject* ModelObject() const { return modelObject_.Get(); }
    void OnClose() override;

protected:
    RewardModelPopup() = default;
    virtual ModelRenderer* Renderer() const = 0;
    // Fetches the unit's model one frame later; a robot's turns by modelRendererRobotAngleY.
    void StartModel(std::int32_t unitId, std::int32_t skinId);

private:
    engine::Routine ModelStep(std::int32_t unitId, std::int32_t skinId);
    engine::Ref<engine::GameObject> modelObject_;
};

class RewardSkinPopup : public RewardModelPopup {
public:
    static constexpr std::string_view ResourcePath = Utilities::Item::ItemUIDisplayData::RewardSkinPopupPath;
    engine::Ref<engine::Text> SkinName, SkinDesc, SkinGrade;
    engine::Ref<engine::Image> SkinFrame, SkinThumbnail;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<ModelRenderer> SkinModelrenderer;

    // A skin id without its row: logged, the popup closes.
    void SetData(std::int32_t itemId) override;
    std::int32_t UnitId() const { return unitId_; }
    std::int32_t SkinId() const { return skinId_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
    ModelRenderer* Renderer() const override { return SkinModelrenderer.Get(); }

private:
    std::int32_t unitId_ = 0, skinId_ = 0;
};

class RewardUnitPopup : public RewardModelPopup {
public:
    static constexpr std::string_view ResourcePath = Utilities::Item::ItemUIDisplayData::RewardUnitPopupPath;
    engine::Ref<engine::Text> UnitType, UnitName, UnitDesc;
    engine::Ref<engine::Button> UnitDetailButton, UnitConfirmButton;
    engine::Ref<ModelRenderer> UnitModelrenderer;

    // The unit is the first row of the reward group of that id; a group without rows, or a row
    // that is not a unit, is logged and the popup closes.
    void SetData(std::int32_t itemId) override;
    // Closes, then opens the unit's info page.
    void OnClickDetail();
    std::int32_t UnitId() const { return unitId_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
    ModelRenderer* Renderer() const override { return UnitModelrenderer.Get(); }

private:
    std::int32_t unitId_ = 0;
};

// Registers the three previews' prefabs. Call once at start-up.
void RegisterRewardPreview();
