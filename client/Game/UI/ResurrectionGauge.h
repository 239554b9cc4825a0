#pragma once
// The revive ring under a knocked-down player ("Prefabs/Game/ResurrectionGauge"): a world
// sprite whose private material reads the sprite's rectangle in its sheet ("_SpriteData") and
// the empty arc in degrees ("_Arc1"), with the revive range outline around it.
#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

class ResurrectionGauge final : public engine::Component, public IResurrectionGauge {
public:
    static constexpr const char* Path = "Prefabs/Game/ResurrectionGauge";
    static constexpr float ResurrectionRadius = 3.0f;

    engine::Ref<engine::SpriteRenderer> CircleGauge;
    engine::Ref<engine::GameObject> CircleRange;  // carries the range outline (an aiming circle)
    engine::Color teamColor{0.17f, 1, 0.29f, 0.9f};
    engine::Color enemyColor{1, 0.14f, 0.29f, 1};

    engine::GameObject& Object() override { return GetGameObject(); }
    void UpdateGauge(engine::Vector3 position, float fillAmount, bool isMyTeam) override;
    // The ring's private material (null before creation).
    engine::Material* RingMaterial() const { return material_.get(); }
    // "_SpriteData" from the ring sprite's rectangle in its sheet (again after the sprite changed).
    void RefreshSpriteData();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    IAimingCircleMesh* RangeOutline() const;
    std::shared_ptr<engine::Material> material_;
    bool scaled_ = false;
};
