#pragma once
// The match scene's ground: the map's floor picture (drawn by the art tool, "Art/Maps/<scene>_
// Floor.png", 8 pixels a unit, centred on the origin as the maps' grids are) lying flat, and the
// danger zone's tint: a translucent ring mesh over everything outside the circle of the shader
// globals "_DangerZoneCenter" (x, y on the ground plane) and "_DangerZoneRadius", shown while
// "_DangerZoneEnabled" is on. Rebuilt after the frame's updates when the circle changed.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class MapFloor : public engine::Component {
public:
    static constexpr float PixelsPerUnit = 8.0f;
    static constexpr int Segments = 72;

    MapFloor() = default;
    MapFloor(const MapFloor&) = delete;

    // Half the diagonal the ring must cover (set from the floor's size).
    float Extent = 200.0f;
    engine::Color Tint{0.55f, 0.08f, 0.05f, 0.45f};

    engine::MeshRenderer* Ring() const { return ring_.Get(); }
    const std::shared_ptr<engine::Mesh>& RingMesh() const { return mesh_; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Rebuild(float cx, float cy, float radius);
    engine::Ref<engine::MeshRenderer> ring_;
    std::shared_ptr<engine::Mesh> mesh_;
    float cx_ = 0, cy_ = 0, radius_ = -1;
};
