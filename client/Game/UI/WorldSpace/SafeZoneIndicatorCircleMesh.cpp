/*
 * Builds the ring, hands it to the filter and tints the renderer's materials. UpdateCircleMesh
 * drives the rest: generating the mesh also caches the renderer's materials, and SetColor writes
 * to that cache, so a colour set before the first build reaches no material.
 */
#include "client/Game/UI/WorldSpace/SafeZoneIndicatorCircleMesh.h"

#include "client/Game/UI/WorldSpace/WorldSpaceMeshes.h"
#include "platform/engine/GameObject.h"

std::shared_ptr<engine::Mesh> SafeZoneIndicatorCircleMesh::UpdateCircleMesh(float radius, int precision) {
    if (engine::MeshFilter* f = CircleMeshFilter.Get()) f->mesh.reset();
    circleMesh_ = GenerateCircleMesh(radius, precision);
    if (engine::MeshFilter* f = CircleMeshFilter.Get()) f->mesh = circleMesh_;
    // Resets the tint to OutlineColor, so an alpha set earlier is lost on each rebuild and has to
    // be set again.
    SetColor(OutlineColor);
    return circleMesh_;
}

std::shared_ptr<engine::Mesh> SafeZoneIndicatorCircleMesh::GenerateCircleMesh(float radius, int precision) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "SafeZoneIndicator";
    worldspace::BuildOutlineRing(*mesh, radius, OutlineWidth, precision, OutlineColor);
    meshRenderer_ = GetGameObject().GetComponentInChildren<engine::Renderer>(true);
    materials_.clear();
    if (engine::Renderer* r = meshRenderer_.Get()) materials_ = r->Materials();
    return mesh;
}

void SafeZoneIndicatorCircleMesh::SetColor(engine::Color color) {
    color_ = color;
    for (const auto& m : materials_)
        if (m) m->SetColor("_Color", color);
}

void SafeZoneIndicatorCircleMesh::OnDestroy() {
    if (engine::MeshFilter* f = CircleMeshFilter.Get()) f->mesh.reset();
    circleMesh_.reset();
}

void SafeZoneIndicatorCircleMesh::OnCloned(const engine::CloneMap& map) {
    CircleMeshFilter = map.Remap(CircleMeshFilter);
    // Dropped rather than remapped: the next generated mesh looks them up among the clone's own
    // children.
    meshRenderer_.Reset();
    circleMesh_.reset();
    materials_.clear();
}
