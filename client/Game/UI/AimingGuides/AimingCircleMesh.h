#pragma once
// The thin range ring of the aiming guides and the filling ranges: a flat 64-segment ring mesh
// built when the object is created (384 indices), scaled to the radius by its mesh filter.
#include <memory>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

class AimingCircleMesh final : public engine::Component, public IAimingCircleMesh {
public:
    static constexpr int Precision = 64;
    static constexpr float OutlineWidth = 0.01f;
    static constexpr const char* ResourcePath = "Prefabs/AimingGuide/AimingCircleMesh.prefab";

    engine::Ref<engine::MeshFilter> CircleMeshFilter;  // set on the template

    engine::GameObject& Object() override { return GetGameObject(); }
    void SetScale(float radius) override;
    void SetColor(engine::Color color) override;
    engine::Color OutlineColor() const override { return outlineColor_; }
    void SetOutlineColor(engine::Color color) override { outlineColor_ = color; }

    const std::shared_ptr<engine::Mesh>& CircleMesh() const { return circleMesh_; }
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials_; }

    // The ring of unit radius and half-width w: outer and inner vertex per segment.
    static std::shared_ptr<engine::Mesh> BuildMesh(float w);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { CircleMeshFilter = map.Remap(CircleMeshFilter); }

private:
    engine::Color outlineColor_{1, 1, 1, 0.15f};  // kept for the template, not applied
    std::shared_ptr<engine::Mesh> circleMesh_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
};
