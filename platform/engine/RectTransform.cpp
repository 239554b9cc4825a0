/*
 * Works out the rectangles and local positions of UI objects from anchors, pivot, anchored
 * position and size delta. A read climbs from an object to its parent until it meets a cached
 * parent rectangle of the current generation, or an object without a rect parent, which is sized
 * by its canvas or its own size delta. A write goes the other way: it drops the rectangles cached
 * below, marks the world placement changed and marks the tree for layout. The caches are mutable,
 * so const reads update them too. The utility functions at the end carry screen points into a
 * rectangle's local space.
 */
#include "platform/engine/RectTransform.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
// Bumped whenever every cached parent rectangle must go; a cache is valid while it holds this.
std::uint64_t gRectGeneration = 1;
LayoutWork gLayoutWork;
}  // namespace

LayoutWork& LayoutWorkDone() { return gLayoutWork; }

// Swaps the object's plain transform for a rect transform in the same slot of the component list,
// so the order of components stays. An object that already has one gets it back unchanged.
RectTransform& GameObject::MakeRect() {
    if (rect_) return static_cast<RectTransform&>(*transform_);
    auto rt = std::unique_ptr<RectTransform>(new RectTransform());
    rt->ticks_ = false;
    rt->gameObject_ = this;
    rt->objectTransform_ = rt.get();  // its object's transform from here on (all components below)
    rt->objectEngine_ = engine_;
    rt->created_ = transform_->created_;
    rt->active_ = transform_->active_;
    // The clone keeps the anchors, pivot and size through the implicit copy constructor, while its
    // RectCache starts empty.
    rt->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
        auto t = std::unique_ptr<RectTransform>(new RectTransform(static_cast<const RectTransform&>(src)));
        t->ticks_ = false;
        return t;
    };
    // The qualified call runs only the base part: the source is a plain transform and has no
    // anchors to give.
    rt->Transform::CopyLayoutFrom(*transform_);
    // Turns the old position into an anchored position against the parent's rectangle, which is
    // reached through gameObject_, so that field has to be set before this.
    rt->SetLocalPosition(transform_->localPosition_);
    for (auto& c : components_)
        if (c.get() == transform_) {
            // Handles to the old transform read null from here on, while the graveyard still owns
            // its memory, so a raw pointer in a running call does not dangle at once.
            c->Token()->alive = false;
            c->destroyed_ = true;
            // Lookups cached by this version, such as the canvas in RectCache, are made again.
            ++componentsVersion_;
            engine_->componentGraveyard_.push_back(std::move(c));
            c = std::move(rt);
            transform_ = static_cast<Transform*>(c.get());
            break;
        }
    // Each component holds its own pointer to the transform; without this they would go on using
    // the replaced one.
    for (auto& c : components_) c->objectTransform_ = transform_;
    // Set only once transform_ holds the new type, because GetRectTransform casts on this flag
    // alone.
    rect_ = true;
    auto& made = static_cast<RectTransform&>(*transform_);
    made.InvalidateChildRects();  // children that were roots now size against this rectangle
    made.MarkTreeChanged();       // everything under it is laid out now
    LayoutMarks::Mark(*this);
    return made;
}

RectTransform* GameObject::GetRectTransform() const { return rect_ ? static_cast<RectTransform*>(transform_) : nullptr; }

// Writes the fields directly rather than through the setters, so the caches are dropped and the
// tree is marked once for all five. A source that is a plain transform leaves the anchors, pivot
// and size as they were.
void RectTransform::CopyLayoutFrom(const Transform& other) {
    Transform::CopyLayoutFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        anchoredPosition_ = r->anchoredPosition_;
        sizeDelta_ = r->sizeDelta_;
        ShapeChanged();
    }
}

// Costs one increment and no walk: a cache finds out at its next read that its generation no
// longer matches.
void RectTransform::InvalidateAllRects() { ++gRectGeneration; }
std::uint64_t RectTransform::Generation() { return gRectGeneration; }

// Zero stands for "no cache", since the process-wide generation starts at 1 and only goes up.
// Unlike ShapeChanged, this marks neither the world placement nor the layout, which is left to the
// caller.
void RectTransform::InvalidateRects() {
    cache_.generation = 0;
    cache_.rootKnown = false;
    InvalidateChildRects();
}

// A cache is valid only while its parent's is (a parent's rectangle is computed before a child
// takes it), so the walk stops at a child whose cache is already gone.
void RectTransform::InvalidateChildRects() {
    for (GameObject* child : GetGameObject().Children()) {
        RectTransform* rt = child->GetRectTransform();
        // A child without a rect transform ends its branch: the objects right under it have no
        // ParentRect and so cache nothing from above.
        if (!rt || rt->cache_.generation != gRectGeneration) continue;
        rt->cache_.generation = 0;
        rt->InvalidateChildRects();
    }
}

void RectTransform::ShapeChanged() {
    // If the old rectangle were still known, the next GetRect would take the root's own change for
    // one from outside and drop the caches of all trees.
    cache_.rootKnown = false;  // a root's own change is no change of its sizing from outside
    InvalidateChildRects();
    MarkWorldChanged();  // its own place and its children's follow its shape
    LayoutMarks::Mark(GetGameObject());
}

void RectTransform::SetShape(Vector2& field, Vector2 v) {
    // Writing an equal value must cost nothing, or a layout pass that sets the same numbers again
    // would mark its own tree once more.
    if (field == v) return;
    field = v;
    ShapeChanged();
}

// A hit does not look further up, so a new screen size or canvas scale has to arrive through
// InvalidateAllRects or a read of the root itself. The reference points into this object's cache
// and changes with the next refill.
const Rect& RectTransform::CachedParentRect(const RectTransform& parent) const {
    if (cache_.generation != gRectGeneration) {
        cache_.parentRect = parent.GetRect();
        // Read after parent.GetRect(), which may raise the generation when it finds that a root
        // was resized; a value taken earlier would already be stale.
        cache_.generation = gRectGeneration;
        ++gLayoutWork.rectUpdates;
    }
    return cache_.parentRect;
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = GetGameObject().Parent();
    return p ? p->GetRectTransform() : nullptr;
}

// An object under a parent without a rect transform counts as a root here. The canvas lookup is
// cached, a null result included, but renderMode is read each time, so switching it takes effect
// at once.
Canvas* RectTransform::DrivingCanvas() const {
    if (ParentRect()) return nullptr;
    const GameObject& go = GetGameObject();
    if (cache_.canvasVersion != go.ComponentsVersion()) {
        cache_.canvas = go.GetComponent<Canvas>();
        cache_.canvasVersion = go.ComponentsVersion();
    }
    Canvas* c = cache_.canvas;
    return c && c->renderMode != Canvas::RenderMode::WorldSpace ? c : nullptr;
}

// Zero without a rect parent, which makes SetSizeWithCurrentAnchors store the wanted size as the
// size delta itself.
Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* p = ParentRect()) {
        const Rect& r = CachedParentRect(*p);
        return {r.width, r.height};
    }
    return {};
}

Rect RectTransform::GetRect() const {
    if (const RectTransform* p = ParentRect()) return GetRectIn(CachedParentRect(*p));
    // A root: sized by its canvas to the screen, else by its own size delta. Its rectangle is
    // worked out on every read; when it differs from the last one read, the rectangles cached
    // under it (and anywhere, for simplicity: roots change size rarely) go.
    Vector2 size;
    if (const Canvas* c = DrivingCanvas()) {
        const Device& d = GetEngine().GetDevice();
        // A scale factor of zero or less counts as 1, to keep the division valid. A 1920x1080
        // screen at factor 2 gives a root of 960x540, and with a centred pivot its rectangle
        // starts at (-480, -270).
        const float sf = c->ScaleFactor() > 0 ? c->ScaleFactor() : 1.0f;
        size = {static_cast<float>(d.ScreenWidth()) / sf, static_cast<float>(d.ScreenHeight()) / sf};
    } else {
        size = sizeDelta_;
    }
    const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    if (!cache_.rootKnown || !(r == cache_.rootRect)) {
        // The first read after a reset only records the rectangle; a later one that differs means
        // the sizing changed from outside.
        if (cache_.rootKnown) {
            InvalidateAllRects();
            LayoutMarks::Mark(GetGameObject());
        }
        cache_.rootRect = r;
        cache_.rootKnown = true;
    }
    return r;
}

// The size delta is added to the span between the anchors. In a parent 200 wide, anchors 0 to 1
// with a delta of -20 give 180, and a pivot of 0.5 puts the left edge at -90. With equal anchors
// the delta is the size.
Rect RectTransform::GetRectIn(const Rect& pr) const {
    const Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot also picks the reference point between the anchors. For a parent from -100 with width
// 200, anchors 0 to 0.5 and pivot 0.5 give -100 + 200 * 0.25 = -50; an anchored x of 10 then gives
// -40.
Vector3 RectTransform::LocalPositionIn(const Rect& pr) const {
    const float ax = pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x);
    const float ay = pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    return {ax + anchoredPosition_.x, ay + anchoredPosition_.y, Transform::LocalPosition().z};
}

Vector3 RectTransform::LocalPosition() const {
    if (const RectTransform* p = ParentRect()) return LocalPositionIn(CachedParentRect(*p));
    if (DrivingCanvas()) {
        const Device& d = GetEngine().GetDevice();
        return {static_cast<float>(d.ScreenWidth()) * 0.5f, static_cast<float>(d.ScreenHeight()) * 0.5f, 0};
    }
    return {anchoredPosition_.x, anchoredPosition_.y, Transform::LocalPosition().z};
}

// The base keeps only z; x and y live in the anchored position, which is shifted by the gap
// between the wanted and the present place. At -40 with an anchored x of 10, asking for -30 stores
// 20.
void RectTransform::SetLocalPosition(Vector3 p) {
    Transform::SetLocalPosition({0, 0, p.z});
    const Vector3 base = LocalPosition();
    SetAnchoredPosition({anchoredPosition_.x + (p.x - base.x), anchoredPosition_.y + (p.y - base.y)});
}

// Has to agree with LocalPosition and LocalScale; it exists to look the canvas up once for both.
void RectTransform::TopPlacement(Vector3& position, Vector3& scale) const {
    if (const Canvas* c = DrivingCanvas()) {
        const Device& d = GetEngine().GetDevice();
        position = {static_cast<float>(d.ScreenWidth()) * 0.5f, static_cast<float>(d.ScreenHeight()) * 0.5f, 0};
        const float sf = c->ScaleFactor();
        scale = {sf, sf, sf};
        return;
    }
    position = {anchoredPosition_.x, anchoredPosition_.y, Transform::LocalPosition().z};
    scale = Transform::LocalScale();
}

// Under a driving canvas the stored scale is ignored. The factor undoes the division in GetRect:
// 960 units at scale 2 cover 1920 pixels again.
Vector3 RectTransform::LocalScale() const {
    if (const Canvas* c = DrivingCanvas()) {
        const float sf = c->ScaleFactor();
        return {sf, sf, sf};
    }
    return Transform::LocalScale();
}

// With an anchored x of 10, a size delta of 100 and a pivot of 0.5, the offsets are -40 and 60.
Vector2 RectTransform::OffsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::OffsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves one corner and leaves OffsetMax alone. From -40 and 60, setting the minimum to -20 shrinks
// the size to 80 and moves the anchored x to 20, so the maximum is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition_ + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)});
}
// The mirror case: raising the maximum from 60 to 80 gives size 120 and anchored x 20, and the
// minimum stays at 20 - 60 = -40.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y});
}

// The inverse of GetRectIn: in a parent 200 wide with anchors 0 to 0.5, a size of 150 needs a
// delta of 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 ps = ParentSize();
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

// The pivot is left as it is; with zero offsets the edges meet the parent's for any pivot.
void RectTransform::StretchToParent() {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetAnchoredPosition({});
    SetSizeDelta({});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

namespace RectTransformUtility {

// The root canvas decides, so a nested canvas follows its root's render mode. Without any canvas
// the answer is null too, and points are then taken as pixels.
Camera* EventCamera(const RectTransform& rt) {
    Canvas* canvas = rt.GetGameObject().GetComponentInParent<Canvas>(true);
    if (canvas) canvas = canvas->RootCanvas();
    if (!canvas || canvas->renderMode != Canvas::RenderMode::WorldSpace) return nullptr;
    if (Camera* c = canvas->worldCamera.Get()) return c;
    return Camera::Main();
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screen, const Camera* camera, Vector2& local) {
    Vector3 origin, dir;
    if (!camera) {
        // World x and y are pixels here, so the ray runs straight along z. The distance t may be
        // negative, so the start depth does not limit which planes are hit.
        origin = {screen.x, screen.y, -1000.0f};
        dir = {0, 0, 1};
    } else {
        origin = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane});
        const Vector3 far = camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane});
        dir = (far - origin).Normalized();
    }
    // Intersect the ray with the rectangle's plane.
    const Vector3 normal = rt.Forward();
    const Vector3 planePoint = rt.Position();
    const float denom = Vector3::Dot(normal, dir);
    // The plane is seen edge-on, so there is no usable crossing; `local` is left untouched.
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(planePoint - origin, normal) / denom;
    const Vector3 hit = origin + dir * t;
    const Vector3 l = rt.InverseTransformPoint(hit);
    local = {l.x, l.y};
    return true;
}

// All four edges count as inside, so a point on the border shared by two rectangles is in both.
bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screen, camera, local)) return false;
    const Rect r = rt.GetRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace RectTransformUtility

}  // namespace engine
