/*
 * Shows a disc that grows from nothing to a given radius over a given time, inside a ring marking
 * the full range, and registers the prefabs of the aiming guides and ground markers. Restart sets
 * the time, duration and radius that OnUpdate then reads on each update to scale the disc.
 * RegisterAimingGuides has to run before these prefabs are requested by path.
 */
#include "client/Game/UI/AimingGuides/CircularFillingRange.h"

#include <algorithm>

#include "client/Game/UI/AimingGuides/AimingGuideShapes.h"
#include "client/Game/UI/AimingGuides/AreaOfEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

void CircularFillingRange::OnCreate() {
    if (engine::GameObject* model = AimModel.Get())
        if (auto* renderer = model->GetComponentInChildren<engine::Renderer>(true)) materials_ = renderer->Materials();
    for (const auto& m : materials_) m->SetColor("_Color", color);
}

void CircularFillingRange::SetColor(engine::Color c) {
    for (const auto& m : materials_) m->SetColor("_Color", c);
    if (AimingCircleMesh* ring = maximumRangeCircle.Get()) ring->SetColor(c);
}

void CircularFillingRange::Restart(float lifeTime, float radius) {
    time_ = 0;
    lifeTime_ = lifeTime;
    radius_ = radius;
    if (AimingCircleMesh* ring = maximumRangeCircle.Get()) ring->SetScale(radius / 2);
    // Collapses the disc at once, so a reused range does not show its previous fill until the next
    // update.
    if (engine::GameObject* model = AimModel.Get()) model->GetTransform().SetLocalScale({0, 1, 0});
}

void CircularFillingRange::OnUpdate() {
    // Time stops at the duration, so the disc stays at full radius once filled and does not grow
    // past the ring.
    time_ = std::min(time_ + static_cast<float>(engine::Time::DeltaTime()), lifeTime_);
    // Guards the division below; written as a negation, it also turns away a NaN duration.
    if (!(lifeTime_ > 0)) return;
    // With a duration of 2 and a radius of 6, the disc has a radius of 1.5 after 0.5 seconds.
    const float r = time_ / lifeTime_ * radius_;
    if (engine::GameObject* model = AimModel.Get()) model->GetTransform().SetLocalScale({r, 1, r});
}

namespace {

std::shared_ptr<engine::Material> Unlit(engine::Color c) {
    auto m = std::make_shared<engine::Material>("Unlit/Transparent");
    m->SetColor("_Color", c);
    return m;
}

void BuildRing(engine::GameObject& root) {
    engine::GameObject& mesh = root.CreateChild("Mesh");
    auto& filter = mesh.AddComponent<engine::MeshFilter>();
    mesh.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Unlit({1, 1, 1, 0.15f}));
    // The filter gets no mesh here; the ring component is handed the filter instead. The component
    // sits on the root while the drawing parts sit on the child, so callers look for it on the
    // object they passed in.
    root.AddComponent<AimingCircleMesh>().CircleMeshFilter = &filter;
}

}  // namespace

void RegisterAimingGuides() {
    engine::RegisterPrefab(AimingCircleMesh::ResourcePath, BuildRing);
    RegisterAimingGuideTemplates();
    // The sneak range of a character's passive: a ring the character view scales and colours.
    engine::RegisterPrefab("Prefabs/Game/DisappearRangeIndicator", [](engine::GameObject& root) { BuildRing(root.CreateChild("Ring")); });
    engine::RegisterPrefab(AreaOfEffect::ResourcePath, [](engine::GameObject& root) {
        auto& aoe = root.AddComponent<AreaOfEffect>();
        // Marker templates: a flat disc, a flat square, a ring mark (inactive templates inside).
        const std::pair<AreaOfEffect::AreaOfEffectType, std::shared_ptr<engine::Mesh>> shapes[] = {
            {AreaOfEffect::AreaOfEffectType::Circle, engine::Mesh::Ring(48, 0, 1)},
            {AreaOfEffect::AreaOfEffectType::Box, engine::Mesh::Quad(1, 1)},
            {AreaOfEffect::AreaOfEffectType::Marker, engine::Mesh::Ring(48, 0.8f, 1)},
        };
        for (const auto& [type, shape] : shapes) {
            engine::GameObject& t = root.CreateChild("Template" + std::to_string(static_cast<int>(type)));
            t.AddComponent<engine::MeshFilter>().mesh = shape;
            t.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Unlit({1, 1, 1, 1}));
            // Hidden because it is only a source for copies; AreaOfEffect::Setup activates the
            // copy it makes.
            t.SetActive(false);
            // This points at the template's own child. AreaOfEffect::OnCloned redirects it, so
            // each instance copies from its own children.
            aoe.MarkerPrefabs.push_back({type, &t});
        }
    });
    engine::RegisterPrefab(CircularFillingRange::ResourcePath, [](engine::GameObject& root) {
        auto& range = root.AddComponent<CircularFillingRange>();
        engine::GameObject& disc = root.CreateChild("AimModel");
        disc.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Ring(48, 0, 1);
        disc.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Unlit(ICircularFillingRange::FriendlyColor));
        range.AimModel = &disc;
        engine::GameObject& ring = root.CreateChild("MaximumRange");
        BuildRing(ring);
        range.maximumRangeCircle = ring.GetComponent<AimingCircleMesh>();
        // Must agree with the disc's material above, because OnCreate paints this colour over
        // whatever the material holds.
        range.color = ICircularFillingRange::FriendlyColor;
    });
}
