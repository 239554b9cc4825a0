/*
 * Builds a flat ring once per object and afterwards changes just its scale and colour. OnCreate
 * makes the mesh, hands it to the filter and keeps the renderer's materials. SetScale then
 * stretches that mesh through the filter's transform, and SetColor writes to the kept materials,
 * so neither touches the vertices again.
 */
#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"

#include <cmath>
#include <numbers>

std::shared_ptr<engine::Mesh> AimingCircleMesh::BuildMesh(float w) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "AimingCircleMesh";
    for (int i = 0; i < Precision; ++i) {
        const double a = static_cast<double>(i) / Precision * 2 * std::numbers::pi;
        const float s = static_cast<float>(std::sin(a)), c = static_cast<float>(std::cos(a));
        mesh->vertices.push_back({c * (1 + w), 0, s * (1 + w)});
        mesh->vertices.push_back({c * (1 - w), 0, s * (1 - w)});
        mesh->colors.push_back({1, 1, 1, 1});
        mesh->colors.push_back({1, 1, 1, 1});
    }
    // Each segment: its pair and the previous one (segment 0 closes on the last).
    for (int i = 0; i < Precision; ++i) {
        // Outer and inner vertices alternate, so pair i sits at 2i and 2i + 1. For i = 0 the
        // previous pair is (0 + 63) % 64 = 63, at 126 and 127.
        const int outer = 2 * i, inner = outer + 1;
        const int prevOuter = 2 * ((i + Precision - 1) % Precision), prevInner = prevOuter + 1;
        for (int index : {prevOuter, outer, inner, prevOuter, inner, prevInner}) mesh->triangles.push_back(index);
    }
    mesh->RecalculateBounds();
    return mesh;
}

void AimingCircleMesh::OnCreate() {
    engine::MeshFilter* filter = CircleMeshFilter.Get();
    const float scaleX = filter ? filter->GetTransform().LocalScale().x : 1.0f;
    // The half-width is divided by the filter's initial scale: 0.01 at scale 2 gives 0.0025. A
    // zero scale counts as 1, which avoids a division by zero.
    circleMesh_ = BuildMesh(OutlineWidth / (scaleX != 0 ? scaleX : 1.0f) * 0.5f);
    if (filter) filter->mesh = circleMesh_;
    if (auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true))
        materials_ = renderer->Materials();
}

void AimingCircleMesh::OnDestroy() {
    if (engine::MeshFilter* filter = CircleMeshFilter.Get()) filter->mesh.reset();
    circleMesh_.reset();
}

void AimingCircleMesh::SetScale(float radius) {
    if (engine::MeshFilter* filter = CircleMeshFilter.Get()) filter->GetTransform().SetLocalScale({radius, 1, radius});
}

void AimingCircleMesh::SetColor(engine::Color color) {
    for (const auto& m : materials_) m->SetColor("_Color", color);
}
