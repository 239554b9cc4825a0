#pragma once
// The safe-zone ring's mesh: a flat outline ring in the ground plane, drawn outwards from the
// radius by OutlineWidth, in OutlineColor.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

class SafeZoneIndicatorCircleMesh final : public engine::Component {
public:
    float OutlineWidth = 0.01f;
    engine::Color OutlineColor = engine::Color::White();
    engine::Ref<engine::MeshFilter> CircleMeshFilter;

    // Replaces the filter's mesh with a new ring and colours the renderer's materials.
    std::shared_ptr<engine::Mesh> UpdateCircleMesh(float radius, int precision);
    std::shared_ptr<engine::Mesh> GenerateCircleMesh(float radius, int precision);
    void SetColor(engine::Color color);
    void SetAlpha(float alpha) { SetColor({color_.r, color_.g, color_.b, alpha}); }
    float GetAlpha() const { return color_.a; }
    const engine::Mesh* CurrentMesh() const { return circleMesh_.get(); }

    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::Renderer> meshRenderer_;
    std::shared_ptr<engine::Mesh> circleMesh_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
    engine::Color color_ = engine::Color::White();
};
