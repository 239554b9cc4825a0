#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

float Camera::PixelWidth() const {
    return static_cast<float>(GetEngine().GetDevice().ScreenWidth()) * viewportRect.width;
}
float Camera::PixelHeight() const {
    return static_cast<float>(GetEngine().GetDevice().ScreenHeight()) * viewportRect.height;
}
float Camera::Aspect() const {
    const float h = PixelHeight();
    return h > 0 ? PixelWidth() / h : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    const Vector3 p = t.Rotation().Inverse() * (world - t.Position());
    const float aspect = Aspect();
    if (orthographic) {
        return {0.5f + p.x / (2.0f * orthographicSize * aspect), 0.5f + p.y / (2.0f * orthographicSize), p.z};
    }
    const float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f) * p.z;
    if (std::fabs(halfHeight) < 1e-12f) return {0.5f, 0.5f, p.z};
    return {0.5f + p.x / (2.0f * halfHeight * aspect), 0.5f + p.y / (2.0f * halfHeight), p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform& t = GetTransform();
    const float aspect = Aspect();
    Vector3 p;
    if (orthographic) {
        p = {(v.x - 0.5f) * 2.0f * orthographicSize * aspect, (v.y - 0.5f) * 2.0f * orthographicSize, v.z};
    } else {
        const float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f) * v.z;
        p = {(v.x - 0.5f) * 2.0f * halfHeight * aspect, (v.y - 0.5f) * 2.0f * halfHeight, v.z};
    }
    return t.Position() + t.Rotation() * p;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Device& d = GetEngine().GetDevice();
    return {(viewportRect.x + v.x * viewportRect.width) * static_cast<float>(d.ScreenWidth()),
            (viewportRect.y + v.y * viewportRect.height) * static_cast<float>(d.ScreenHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Device& d = GetEngine().GetDevice();
    const float w = static_cast<float>(d.ScreenWidth()), h = static_cast<float>(d.ScreenHeight());
    const float vx = w > 0 && viewportRect.width > 0 ? (s.x / w - viewportRect.x) / viewportRect.width : 0;
    const float vy = h > 0 && viewportRect.height > 0 ? (s.y / h - viewportRect.y) / viewportRect.height : 0;
    return {vx, vy, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    // The registry of enabled cameras answers at once when one camera is tagged; with several the
    // first in tree order wins, as it always has.
    Camera* found = nullptr;
    int tagged = 0;
    for (Camera* c : e->ActiveCameras())
        if (c->GetGameObject().Tag() == "MainCamera" && c->IsActiveAndEnabled()) {
            found = c;
            ++tagged;
        }
    if (tagged <= 1) return found;
    for (GameObject* go : e->FindObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
