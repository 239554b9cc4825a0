/*
 * Converts points between world, viewport and screen pixels, builds picking rays, and lists the
 * renderers a camera draws in order. World and screen conversions are chained through viewport
 * space, so the projection lives in one mirrored pair of methods and the viewport rectangle in
 * another. Pixel sizes are read from the target on each call, either the active texture or the
 * device's screen, so a resize needs no notification. Main searches the current engine's cameras
 * for the tagged one.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

RenderTexture* Camera::ActiveTarget() const {
    return targetTexture && targetTexture->width > 0 && targetTexture->height > 0 ? targetTexture.get() : nullptr;
}

namespace {
// Pixels of the camera's target: its texture, else the screen.
Vector2 TargetSize(const Camera& c) {
    if (const RenderTexture* t = c.ActiveTarget()) return {static_cast<float>(t->width), static_cast<float>(t->height)};
    const Device& d = c.GetEngine().GetDevice();
    return {static_cast<float>(d.ScreenWidth()), static_cast<float>(d.ScreenHeight())};
}
}  // namespace

float Camera::PixelWidth() const { return TargetSize(*this).x * viewportRect.width; }
float Camera::PixelHeight() const { return TargetSize(*this).y * viewportRect.height; }
float Camera::Aspect() const {
    const float h = PixelHeight();
    // A target with no height gives a square aspect instead of a division by zero.
    return h > 0 ? PixelWidth() / h : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    // Only position and rotation are undone, not the object's scale, so p stays in world units and
    // p.z is the distance along the camera's forward.
    const Vector3 p = t.Rotation().Inverse() * (world - t.Position());
    const float aspect = Aspect();
    if (orthographic) {
        // With orthographicSize 5 and aspect 2 the view is 20 units wide, so p.x = 5 lands at 0.5
        // + 5/20 = 0.75.
        return {0.5f + p.x / (2.0f * orthographicSize * aspect), 0.5f + p.y / (2.0f * orthographicSize), p.z};
    }
    // Half the view's height at this depth: 60 degrees at z = 10 gives about 5.77. Behind the
    // camera it is negative, which mirrors x and y, so callers must check the sign of the returned
    // z.
    const float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f) * p.z;
    // A point in the camera's own plane has no projection; it reports the view's centre instead of
    // dividing by nearly zero.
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
        // The extent grows with v.z, so at depth 0 each perspective viewport point collapses onto
        // the camera's position. Callers have to supply a real depth.
        const float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f) * v.z;
        p = {(v.x - 0.5f) * 2.0f * halfHeight * aspect, (v.y - 0.5f) * 2.0f * halfHeight, v.z};
    }
    return t.Position() + t.Rotation() * p;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Vector2 size = TargetSize(*this);
    // With a rectangle at x = 0.5 of width 0.5 on an 800 pixel target, v.x = 0.5 gives (0.5 +
    // 0.25) * 800 = 600.
    return {(viewportRect.x + v.x * viewportRect.width) * size.x, (viewportRect.y + v.y * viewportRect.height) * size.y, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Vector2 size = TargetSize(*this);
    const float w = size.x, h = size.y;
    // Undoes ViewportToScreenPoint: 600 / 800 - 0.5 = 0.25, over width 0.5, is 0.5 again. An empty
    // target or rectangle yields 0.
    const float vx = w > 0 && viewportRect.width > 0 ? (s.x / w - viewportRect.x) / viewportRect.width : 0;
    const float vy = h > 0 && viewportRect.height > 0 ? (s.y / h - viewportRect.y) / viewportRect.height : 0;
    return {vx, vy, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Transform& t = GetTransform();
    const Vector3 forward = t.Rotation() * Vector3::Forward();
    if (orthographic) return Ray(ViewportToWorldPoint({v.x, v.y, nearClipPlane}), forward);
    // Depth 1 merely picks a second point on the ray; it must not be 0, where the point would
    // coincide with the origin and leave no direction.
    const Vector3 through = ViewportToWorldPoint({v.x, v.y, 1});
    return Ray(t.Position(), through - t.Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::vector<Renderer*> Camera::RenderersInDrawOrder() const {
    // Sort keys are gathered once per renderer, so the comparator needs no lookups.
    struct Entry {
        Renderer* r;
        bool late;
        int layer, order, queue;
        float distance;
        std::size_t enabled;
    };
    const Transform& t = GetTransform();
    const Vector3 forward = t.Rotation() * Vector3::Forward();
    const Vector3 eye = t.Position();
    std::vector<Entry> entries;
    const auto& all = GetEngine().ActiveRenderers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Renderer* r = all[i];
        if (!r->IsVisible()) continue;
        const int objectLayer = r->GetGameObject().Layer();
        // The range test must come before the shift, because shifting a 32-bit mask by a negative
        // count or by 32 and more is undefined.
        if (objectLayer < 0 || objectLayer > 31 || ((cullingMask >> objectLayer) & 1u) == 0) continue;
        const Material* m = r->SharedMaterial().get();
        const float distance = Vector3::Dot(r->GetTransform().Position() - eye, forward);
        // A renderer without a material sorts at queue 2000, which also counts as opaque for the
        // late pass below.
        const int queue = m ? m->RenderQueue() : 2000;
        const bool late = ((lateLayerMask >> objectLayer) & 1u) != 0 && queue <= 2500;
        entries.push_back({r, late, SortingLayers::ValueOf(r->sortingLayerName), r->sortingOrder, queue, distance, i});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // False sorts before true here: a precedes b exactly when b is the late one.
        if (a.late != b.late) return b.late;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        // The index is unique, so no two entries tie and the order stays the same between frames
        // although std::sort is not stable.
        return a.enabled < b.enabled;
    });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.r);
    return out;
}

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
    // Covers none tagged as well, since found is then still null.
    if (tagged <= 1) return found;
    for (GameObject* go : e->FindObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
