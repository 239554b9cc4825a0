#pragma once
// A popup that reveals one skin: the skin's model stands dark while a placeholder animation
// plays, then brightens and plays its signature; a tap afterwards closes it (running the
// callback first). The reward reveal does not use it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Rendering.h"

class NewSkinPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/NewSkinPopup";
    static constexpr engine::Color DarkOverlay = engine::Color::FromBytes(14, 33, 43, 255);

    engine::Ref<engine::Image> UnitImage;
    engine::Ref<engine::GameObject> RakmoorPosition, DummyGroup;
    engine::Ref<engine::Animator> DummyAnimator;
    engine::Ref<engine::GameObject> ExchangedBox;
    engine::Ref<engine::Image> ExchangedCurrencyIcon;
    engine::Ref<engine::Text> ExchangedAmountText, ExchangedReasonText;

    void SetUnitImage(std::int32_t unitId, std::int32_t skinId, std::function<void()> callback);
    // Prepares the skin the same way and changes nothing else; the reveal waits on the skin's own unit.
    void SetNewSkinReward(std::int32_t unitId, std::int32_t skinId);
    void OnClose() override;

    bool AnimationFinish() const { return animationFinish_; }
    std::int32_t CurrentUnitId() const { return currentUnitId_; }
    engine::GameObject* RenderUnit() const { return renderUnit_.Get(); }
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials_; }

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void PrepareSkin(std::int32_t unitId, std::int32_t skinId);
    engine::Routine Reveal();

    std::vector<std::shared_ptr<engine::Material>> materials_;
    bool animationFinish_ = false;
    std::int32_t currentUnitId_ = 0;
    engine::Ref<engine::GameObject> renderUnit_;
    std::function<void()> callback_;
};

// Registers the prefab. Call once at start-up (RegisterItemClaimingPopup does).
void RegisterNewSkinPopup();
