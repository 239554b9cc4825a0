#pragma once
// The circular progress fan drawn on the ground while an item is looted or a turret charges
// ("Prefabs/Game/LootingGauge"): users write the fill (0..1) and place the object; after the
// frame's updates the fan is rebuilt when the fill changed.
#include <memory>
#include <optional>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

class LootingGauge final : public engine::Component, public ILootingGauge {
public:
    static constexpr const char* Path = "Prefabs/Game/LootingGauge";
    static constexpr int precision = 16;
    static constexpr float size = 1.65f;
    static constexpr float Height = 0.025f;  // just above the ground
    static constexpr engine::Color CentreColor{0, 0.6f, 0.785f, 0};
    static constexpr engine::Color RimColor{0, 0.6f, 0.785f, 1};

    engine::Ref<engine::MeshFilter> MeshFilter;
    float Fill = 0;

    engine::GameObject& Object() override { return GetGameObject(); }
    void SetFillAmount(float amount) override { Fill = amount; }
    float FillAmount() const override { return Fill; }
    const engine::Mesh* BuiltMesh() const { return mesh_.get(); }

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::optional<float> previousFillAmount_;
};
