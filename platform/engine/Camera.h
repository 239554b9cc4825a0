#pragma once
// A camera as state: projection settings and the conversions between world, viewport (0..1,
// origin bottom-left, z = distance in front of the camera) and screen pixels. The backend draws
// from it; headless code uses it to place world-anchored UI and to cull.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class RenderTexture;
class Renderer;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Rect viewportRect{0, 0, 1, 1};  // part of the screen, in viewport units
    Color backgroundColor = Color::Black();
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Layers whose opaque renderers (render queue up to 2500) this camera draws after everything
    // else, in their own order: a render feature that adds a pass after the opaques sets it.
    std::uint32_t lateLayerMask = 0;
    // What the camera clears before drawing: the sky (drawn as the background colour), a solid
    // colour, depth only (keeps what is there) or nothing.
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
    ClearFlags clearFlags = ClearFlags::Skybox;
    // Drawn into this texture instead of the screen (a zero-size texture counts as none).
    std::shared_ptr<RenderTexture> targetTexture;
    // The target in use: targetTexture when it has a size, else null (the screen).
    RenderTexture* ActiveTarget() const;

    // Width over height of the camera's part of the screen.
    float Aspect() const;
    float PixelWidth() const;
    float PixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // The ray from the camera through a screen point (pixels, origin bottom-left): orthographic
    // rays start on the near plane and run along the camera's forward, perspective rays start at
    // the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The renderers this camera draws, in drawing order: active and enabled, on a layer of the
    // culling mask, sorted by sorting layer, sorting order, render queue, distance along the
    // camera's forward (far first) and then the order they were enabled in; opaque renderers on
    // a layer of lateLayerMask come after all the others, sorted the same way among themselves.
    std::vector<Renderer*> RenderersInDrawOrder() const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
};

}  // namespace engine
