#pragma once
// A camera as state: projection settings and the conversions between world, viewport (0..1,
// origin bottom-left, z = distance in front of the camera) and screen pixels. The backend draws
// from it; headless code uses it to place world-anchored UI and to cull.
#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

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

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
};

}  // namespace engine
