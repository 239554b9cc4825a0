/*
 * Draws revive progress by feeding numbers to a material copied for this ring. OnCreate has to
 * make that copy first, because RefreshSpriteData and UpdateGauge skip the material while it is
 * null. The first enable sets the sizes once; after that, each UpdateGauge call sets team colour,
 * position and empty arc.
 */
#include "client/Game/UI/ResurrectionGauge.h"

#include "platform/engine/GameObject.h"

void ResurrectionGauge::OnCreate() {
    engine::SpriteRenderer* ring = CircleGauge.Get();
    if (ring == nullptr) return;
    const std::shared_ptr<engine::Material> shared = ring->SharedMaterial();
    // A copy, so that values written here do not reach other renderers that use the shared
    // material.
    material_ = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>("Sprites/Default");
    ring->SetSharedMaterial(material_);
    RefreshSpriteData();
}

void ResurrectionGauge::RefreshSpriteData() {
    engine::SpriteRenderer* ring = CircleGauge.Get();
    if (ring == nullptr || !material_) return;
    const engine::Rect r = ring->SpriteRect();
    const engine::Vector2 sheet = ring->SheetSize();
    // An empty sheet would divide by zero. A 64x64 rectangle at (64, 0) in a 256x128 sheet gives
    // (0.25, 0, 0.25, 0.5).
    if (sheet.x > 0 && sheet.y > 0)
        material_->SetVector("_SpriteData", {r.x / sheet.x, r.y / sheet.y, r.width / sheet.x, r.height / sheet.y});
}

void ResurrectionGauge::OnEnable() {
    if (scaled_) return;
    scaled_ = true;
    if (engine::SpriteRenderer* ring = CircleGauge.Get()) {
        // The ring is scaled by diameter, 6 for a radius of 3, while the outline takes the radius
        // itself.
        const float d = 2 * ResurrectionRadius;
        ring->GetTransform().SetLocalScale({d, d, d});
    }
    if (IAimingCircleMesh* outline = RangeOutline()) {
        outline->SetScale(ResurrectionRadius);
        outline->SetColor(outline->OutlineColor());
    }
}

// The outline is created after this component on the first activation (children after their
// parent), so it may not have its materials yet when the gauge is first enabled: its colour is
// set again before the first update.
void ResurrectionGauge::OnStart() {
    if (IAimingCircleMesh* outline = RangeOutline()) outline->SetColor(outline->OutlineColor());
}

IAimingCircleMesh* ResurrectionGauge::RangeOutline() const {
    engine::GameObject* range = CircleRange.Get();
    return range ? HudRegistry::FindInChildren<IAimingCircleMesh>(*range) : nullptr;
}

void ResurrectionGauge::UpdateGauge(engine::Vector3 position, float fillAmount, bool isMyTeam) {
    if (engine::SpriteRenderer* ring = CircleGauge.Get()) ring->color = isMyTeam ? teamColor : enemyColor;
    GetTransform().SetPosition(position);
    // The arc is the part still missing: a fill of 0.25 leaves 270 degrees, a fill of 1 leaves 0.
    if (material_) material_->SetFloat("_Arc1", 360 - 360 * fillAmount);
}

void ResurrectionGauge::OnCloned(const engine::CloneMap& map) {
    CircleGauge = map.Remap(CircleGauge);
    CircleRange = map.Remap(CircleRange);
    // A clone must not write to its source's material, so it holds none until its own OnCreate.
    material_.reset();
    scaled_ = false;
}
