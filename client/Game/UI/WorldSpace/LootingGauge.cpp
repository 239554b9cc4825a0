/*
 * Owns one dynamic mesh per gauge, shares it with the filter and rebuilds it in late update only
 * when the fill differs from the last one built.
 */
#include "client/Game/UI/WorldSpace/LootingGauge.h"

#include "client/Game/UI/WorldSpace/WorldSpaceMeshes.h"

void LootingGauge::OnCreate() {
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "LootingGauge";
    mesh_->MarkDynamic();
    if (engine::MeshFilter* f = MeshFilter.Get()) f->mesh = mesh_;
}

void LootingGauge::OnLateUpdate() {
    if (!mesh_ || (previousFillAmount_ && *previousFillAmount_ == Fill)) return;
    worldspace::BuildFan(*mesh_, Fill, precision, size, Height, CentreColor, RimColor);
    previousFillAmount_ = Fill;
}

void LootingGauge::OnDestroy() {
    if (engine::MeshFilter* f = MeshFilter.Get()) f->mesh.reset();
    mesh_.reset();
}

void LootingGauge::OnCloned(const engine::CloneMap& map) {
    MeshFilter = map.Remap(MeshFilter);
    mesh_.reset();
    // An empty previous fill matches nothing, so the clone rebuilds even at an equal fill.
    previousFillAmount_.reset();
}
