/*
 * Registers the HUD's small effect prefabs and gives them their run-time behaviour. The four skill
 * flashes go through one shared Build and differ in tint, size and lifetime, while the move marker
 * is a ground ring whose picture MoveMarkerArt loads on creation. RegisterUIEffectPrefabs has to
 * run before one of these paths is asked for. A flash then ends itself: PooledLifetime counts game
 * time and hands the object back to InstancePool, so nobody has to keep track of it.
 */
#include "client/Game/UI/UIEffectPrefabs.h"

#include "client/Game/UI/ButtonGradeEffect.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

namespace uieffects {

void PooledLifetime::OnUpdate() {
    // With a lifetime of 0.4 and frames of 0.25 s the age goes 0.25, 0.5, so the release comes on
    // the second update, up to one frame late.
    age_ += static_cast<float>(engine::Time::DeltaTime());
    if (age_ >= lifetime) InstancePool::Release(&GetGameObject());
}

namespace {

void Build(engine::GameObject& root, engine::Color color, float size, float lifetime) {
    engine::RectTransform& rt = root.MakeRect();
    rt.SetSizeDelta({size, size});
    engine::Image& image = engine::uibuild::AddFill(root);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    root.AddComponent<engine::UIParticle>();
    auto& grade = root.AddComponent<ButtonGradeEffect>();
    grade.gradeColors = {{255, 255, 255, 200}, {90, 200, 255, 220}, {200, 110, 255, 220}, {255, 200, 60, 230}};
    root.AddComponent<PooledLifetime>().lifetime = lifetime;
}

}  // namespace

void MoveMarkerArt::OnCreate() {
    auto* sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    // A sprite that is already set is kept, so the default ring is loaded just for an empty
    // renderer.
    if (sprite && !sprite->sprite) sprite->sprite = GetEngine().GetResources().Load<engine::Sprite>(SpritePath);
}

void RegisterUIEffectPrefabs() {
    engine::RegisterPrefab(MoveMarker, [](engine::GameObject& root) {
        engine::GameObject& ring = root.CreateChild("Sprite");
        ring.GetTransform().SetLocalEulerAngles({90, 0, 0});  // lying on the ground
        ring.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        auto& sprite = ring.AddComponent<engine::SpriteRenderer>();
        sprite.color = {0.3f, 0.9f, 0.4f, 1};
        sprite.sortingOrder = 5;
        root.AddComponent<MoveMarkerArt>();
    });
    engine::RegisterPrefab(SkillLevelUpBegin, [](engine::GameObject& r) { Build(r, {1, 1, 1, 0.6f}, 140, 0.4f); });
    engine::RegisterPrefab(SkillLevelUpEnd, [](engine::GameObject& r) { Build(r, {1, 1, 1, 0.6f}, 160, 0.6f); });
    engine::RegisterPrefab(SkillReadyBegin, [](engine::GameObject& r) { Build(r, {0.6f, 1, 0.6f, 0.6f}, 20, 0.4f); });
    engine::RegisterPrefab(SkillActiveBegin, [](engine::GameObject& r) { Build(r, {1, 0.9f, 0.5f, 0.6f}, 20, 0.3f); });
}

}  // namespace uieffects
