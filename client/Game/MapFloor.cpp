/*
 * Draws the tint outside the danger zone as a ring mesh on a child object. OnCreate builds the
 * hidden renderer and an empty mesh; OnLateUpdate then follows the shader globals that
 * IngameController writes and calls Rebuild only when the circle differs from the one last built.
 */
#include "client/Game/MapFloor.h"

#include <cmath>

#include "platform/engine/GameObject.h"

void MapFloor::OnCreate() {
    engine::GameObject& go = engine::GameObject::Create("DangerZoneTint");
    go.GetTransform().SetParent(&GetTransform(), false);
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->SetColor("_Color", Tint);
    renderer.SetSharedMaterial(material);
    renderer.sortingLayerName = "Ground";
    renderer.sortingOrder = 1;
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "DangerZoneTint";
    mesh_->MarkDynamic();
    renderer.mesh = mesh_;
    renderer.SetEnabled(false);
    ring_ = &renderer;
}

void MapFloor::OnLateUpdate() {
    engine::MeshRenderer* ring = ring_.Get();
    if (!ring) return;
    const bool on = engine::Material::GetGlobalInt("_DangerZoneEnabled") != 0;
    ring->SetEnabled(on);
    if (!on) return;
    const engine::Vector4 c = engine::Material::GetGlobalVector("_DangerZoneCenter");
    const float r = std::max(0.0f, engine::Material::GetGlobalFloat("_DangerZoneRadius"));
    // radius_ starts at -1 and r is never negative, so the first visible update always builds the
    // mesh.
    if (c.x != cx_ || c.y != cy_ || r != radius_) Rebuild(c.x, c.y, r);
}

void MapFloor::Rebuild(float cx, float cy, float radius) {
    cx_ = cx, cy_ = cy, radius_ = radius;
    engine::Mesh& m = *mesh_;
    m.Clear();
    // World space on the ground plane (x, 0, y): an inner circle at the radius, an outer one far
    // past the floor's corners, joined by quads.
    const float outer = std::max(radius + 1.0f, Extent + std::hypot(cx, cy));
    // Each step adds an inner vertex at index 2i and an outer one at 2i + 1. With Extent 200 and
    // the center at (30, 40), the outer radius is 200 + 50 = 250.
    for (int i = 0; i < Segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Segments;
        m.vertices.push_back({cx + radius * std::cos(a), 0.01f, cy + radius * std::sin(a)});
        m.vertices.push_back({cx + outer * std::cos(a), 0.01f, cy + outer * std::sin(a)});
        m.colors.push_back(engine::Color::White());
        m.colors.push_back(engine::Color::White());
    }
    for (int i = 0; i < Segments; ++i) {
        // The modulo closes the ring: for i = 71, a is 142 and b wraps to 0.
        const int a = 2 * i, b = 2 * ((i + 1) % Segments);
        m.triangles.insert(m.triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    m.RecalculateBounds();
}
