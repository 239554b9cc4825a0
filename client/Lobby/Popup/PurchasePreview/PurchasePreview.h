#pragma once
// The purchase popups with a live preview of what is sold: PurchaseSkinPopup for a unit skin or a
// kill marker, PurchaseUnitPopup for a pilot or robot. Both keep the family's sale window, price
// button, currency check and purchase flow; they add the texts, the picture and the model, which
// appears one frame after the set-up (a skin or unit plays its signature; a kill marker replays
// its animation and sound every 6 s) and goes back to the pool when the popup closes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/Popup/PurchaseItemPopup/PurchasePopupBase.h"
#include "platform/engine/Animator.h"

class PurchaseSkinPopup : public PurchasePopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/PurchaseSkinPopup";
    static constexpr float ReplaySeconds = 6.0f;

    engine::Ref<engine::Text> SkinName, SkinDesc, SkinGrade, NeedUnitText;
    engine::Ref<engine::Image> SkinFrame, SkinThumbnail, NeedUnitIcon;
    engine::Ref<engine::GameObject> NeedUnitButton;
    engine::Ref<CurrencyButton> SkinCurrencyButton;
    engine::Ref<ModelRenderer> SkinModelrenderer;
    float modelRendererRobotAngleY = 30;

    void SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) override { SetDataPurchase(info, std::move(onSucceed)); }
    // Type 6 a skin, 7 a kill marker; any other type only sets up the sale window. An id without
    // its row is logged and the popup closes.
    void SetDataPurchase(const ShopPurchaseInfo& info, std::function<void()> onSucceed);
    void OnClose() override;

    bool IsSkin() const { return isSkin_; }
    std::int32_t SkinId() const { return skinId_; }
    std::int32_t UnitId() const { return unitId_; }
    engine::GameObject* ModelObject() const { return skinModelObject_.Get(); }
    // "Audios/" + the marker's Sound + ".ogg", or the default drop sound.
    static std::string KillMarkerSound(std::int32_t killmarkerId);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine ShowSkinModelRenderer();
    engine::Routine ShowKillmarkerModelRenderer(std::int32_t killmarkerId);
    engine::Routine RefreshPreviewAnimation(engine::Ref<engine::Animator> animator, std::string state, std::int32_t killmarkerId);
    void RefreshSound(std::int32_t killmarkerId);
    void ReleaseModel();

    engine::Ref<engine::GameObject> skinModelObject_;
    std::int32_t skinId_ = 0, unitId_ = 0;
    bool isSkin_ = true;
};

class PurchaseUnitPopup : public PurchasePopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/PurchaseUnitPopup";

    engine::Ref<engine::Text> UnitType, UnitName, UnitDesc;
    engine::Ref<engine::Button> UnitDetailButton;
    engine::Ref<CurrencyButton> UnitCurrencyButton;
    engine::Ref<ModelRenderer> UnitModelrenderer;
    float modelRendererRobotAngleY = 30;

    // The record's ItemId is the unit id; an id of neither kind is logged and the popup closes.
    void SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) override;
    void OnClose() override;
    // Closes, then opens the unit's info page.
    void OnClickDetail();

    std::int32_t UnitId() const { return unitId_; }
    engine::GameObject* ModelObject() const { return unitModelObject_.Get(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine ShowModelRenderer();
    engine::Ref<engine::GameObject> unitModelObject_;
    std::int32_t unitId_ = 0;
};

// Registers both popups' prefabs at their paths. Call once at start-up.
void RegisterPurchasePreview();
