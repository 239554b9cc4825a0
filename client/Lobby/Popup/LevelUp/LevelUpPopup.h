#pragma once
// A pilot's level-up celebration, opened after the account model holds the new level: four timed
// sequences (signs, the model's signature and voice, the level number, the model's glow) start
// together; from 2.1 s the first primary press closes the popup once and runs the callback. The
// model is made outside the pool and goes with the model view's root on close. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"

class LevelUpPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/LevelUpPopup";
    static constexpr engine::Color StartBackground{100.0f / 255, 0, 1, 1};
    static constexpr engine::Color EndBackground{200.0f / 255, 15.0f / 255, 15.0f / 255, 1};
    static constexpr engine::Color OverlayGlow{1, 1, 1, 0.85f};
    static constexpr engine::Color OverlayOff{0, 0, 0, 0};
    static constexpr float SkippableAt = 2.1f;

    engine::Ref<engine::Image> FireBackground;
    engine::Ref<engine::Text> UnitNameText;
    engine::Ref<engine::GameObject> SpecialSign1, SpecialSign2, SparkleEffect, FireEffect;
    engine::Ref<engine::RectTransform> LevelTextGroup;
    engine::Ref<engine::Text> LevelBaseText, LevelText;
    engine::Ref<::ModelRenderer> ModelRenderer;

    void SetLevelUpPopup(std::int32_t pilotId, std::function<void()> callback);
    bool IsSkippable() const { return isSkippable; }
    engine::GameObject* UnitModelObject() const { return unitModelObject.Get(); }
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials; }

    void OnClose() override;

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine SignProcess();
    engine::Routine AnimationProcess(std::string levelUpVoiceKey);
    engine::Routine LevelUpTextProcess(std::int32_t targetLevel);
    engine::Routine MaterialProcess();

    engine::Ref<engine::GameObject> unitModelObject;
    std::vector<std::shared_ptr<engine::Material>> materials;
    bool isSkippable = false;
    std::function<void()> callback;
};

void RegisterLevelUpPopup();
