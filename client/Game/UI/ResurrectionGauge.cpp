#include "client/Game/UI/ResurrectionGauge.h"

#include "platform/engine/GameObject.h"

void ResurrectionGauge::OnCreate() {
    engine::SpriteRenderer* ring = CircleGauge.Get();
    if (ring == nullptr) return;
    const std::shared_ptr<engine::Material> shared = ring->SharedMaterial();
    material_ = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>("Sprites/Default");
    ring->SetSharedMaterial(material_);
    RefreshSpriteData();
}

void ResurrectionGauge::RefreshSpriteData() {
    engine::SpriteRenderer* ring = CircleGauge.Get();
    if (ring == nullptr || !material_) return;
    const engine::Rect r = ring->SpriteRect();
    const engine::Vector2 sheet = ring->SheetSize();
    if (sheet.x > 0 && sheet.y > 0)
        material_->SetVector("_SpriteData", {r.x / sheet.x, r.y / sheet.y, r.width / sheet.x, r.height / sheet.y});
}

void ResurrectionGauge::OnEnable() {
    if (scaled_) return;
    scaled_ = true;
    if (engine::SpriteRenderer* ring = CircleGauge.Get()) {
        const float d = 2 * ResurrectionRadius;
        ring->GetTransform().SetLocalScale({d, d, d});
    }
    if (engine::GameObject* range = CircleRange.Get())
        if (IAimingCircleMesh* outline = HudRegistry::FindInChildren<IAimingCircleMesh>(*range)) {
            outline->SetScale(ResurrectionRadius);
            outline->SetColor(outline->OutlineColor());
        }
}

void ResurrectionGauge::UpdateGauge(engine::Vector3 position, float fillAmount, bool isMyTeam) {
    if (engine::SpriteRenderer* ring = CircleGauge.Get()) ring->color = isMyTeam ? teamColor : enemyColor;
    GetTransform().SetPosition(position);
    if (material_) material_->SetFloat("_Arc1", 360 - 360 * fillAmount);
}

void ResurrectionGauge::OnCloned(const engine::CloneMap& map) {
    CircleGauge = map.Remap(CircleGauge);
    CircleRange = map.Remap(CircleRange);
    material_.reset();
    scaled_ = false;
}
