#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace engine {

Component::Component() = default;
Component::Component(const Component& other) : Object(CopyTag{}), enabled_(other.enabled_), ticks_(other.ticks_), emptyHooks_(other.emptyHooks_) {}
Component::~Component() = default;


bool Component::IsActiveAndEnabled() const { return active_ && !destroyed_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !created_ || !gameObject_->ActiveInHierarchy()) return;
    Engine& e = GetEngine();
    Engine::BusyScope busy(e);
    if (enabled && !active_)
        e.EnableComponent(*this);
    else if (!enabled && active_)
        e.DisableComponent(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (destroyed_ || pendingDestroy_ || !gameObject_->ActiveInHierarchy()) {
        rk::Log::Error("{}routine '{}' of {} cannot start: the object '{}' is inactive or destroyed",
                       rk::Log::Prefix("Component", "StartRoutine"), name, TypeName(), gameObject_->Name());
        return {};
    }
    Engine::BusyScope busy(GetEngine());
    auto record = GetEngine().Routines().Start(this, routine.Release(), std::move(name));
    return RoutineHandle(record);
}

namespace {
tasks::Task<bool> AwaitRoutineEnd(tasks::CompletionSource<bool> done) { co_return co_await done; }
}  // namespace

tasks::Task<bool> Component::RunRoutineAsTask(Routine routine, std::string name) {
    tasks::CompletionSource<bool> done;
    RoutineHandle handle = StartRoutine(std::move(routine), std::move(name));
    auto record = handle.r_.lock();
    if (!record)
        done.TrySetResult(false);
    else if (record->finished)
        done.TrySetResult(record->completed);
    else
        record->onEnd = [done](bool completed) mutable { done.TrySetResult(completed); };
    return AwaitRoutineEnd(done);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto r = handle.r_.lock();
    if (r && r->owner == this && r->runner) r->runner->Stop(r);
}

void Component::StopRoutine(std::string_view name) {
    auto list = routines_;
    for (auto& r : list)
        if (r->name == name && !r->parent.lock()) r->runner->Stop(r);
}

void Component::StopAllRoutines() {
    if (!routines_.empty()) GetEngine().Routines().StopAll(this);
}

std::size_t Component::RunningRoutineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished && !r->stopRequested) ++n;
    return n;
}

// ---- transform ----------------------------------------------------------------------------------

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const { return GetGameObject().ChildCount(); }
Transform* Transform::GetChild(std::size_t index) const {
    GameObject* c = GetGameObject().GetChild(index);
    return c ? &c->GetTransform() : nullptr;
}
int Transform::GetSiblingIndex() const { return GetGameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { GetGameObject().SetSiblingIndex(index); }

void Transform::CopyLayoutFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    // Marked even when this transform is: it may take the place of another transform whose
    // children kept values worked out under it.
    MarkTreeChanged();
}

namespace {
std::uint64_t gWorldRecomputations = 0;
std::uint64_t gLaidOutWorldRecomputations = 0;

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// A rectangle worked out during a read under layout may have dropped every kept rectangle (a root
// noticed a change of the screen or of its canvas's scale, before anything under it was worked
// out): the value just worked out holds under the new generation, the other kept one goes.
template <typename Cache>
void RestampLaidOut(Cache& w, std::uint64_t generation, bool& otherKept) {
    if (generation == w.rectGeneration) return;
    w.rectGeneration = generation;
    otherKept = false;
}
}  // namespace

std::uint64_t Transform::WorldRecomputations() { return gWorldRecomputations; }
std::uint64_t Transform::LaidOutWorldRecomputations() { return gLaidOutWorldRecomputations; }

void Transform::MarkTreeChanged() {
    world_.changed = true;
    if (!Attached()) return;
    for (GameObject* child : GetGameObject().Children()) child->GetTransform().MarkWorldChanged();
}

Transform::WorldCache& Transform::World() const {
    WorldCache& w = world_;
    const Transform* p = Attached() ? Parent() : nullptr;
    // A new parent is marked by GameObject::SetParent before the move; this transform itself may
    // have been read again in between (the move reads its world pose), hence the parent check.
    if (!w.changed && w.parent == p) return w;
    // (a transform that a rect transform replaced is not one, though its object now is a rect)
    const bool rect = Attached() && GetGameObject().IsRect() && GetGameObject().GetRectTransform() == this;
    if (p != nullptr) {
        const WorldCache& up = p->World();
        w.rotation = (up.rotation * localRotation_).Normalized();
        w.underLayout = rect || up.underLayout;
        const bool top = rect && !p->GetGameObject().IsRect();
        w.layoutTop = top ? this : up.layoutTop;
        w.severalTops = up.severalTops || (top && up.layoutTop != nullptr);
    } else {
        w.rotation = localRotation_;
        w.underLayout = rect;
        w.layoutTop = rect ? this : nullptr;
        w.severalTops = false;
    }
    w.parent = p;
    w.hasPosition = w.hasScale = false;
    w.changed = false;
    ++gWorldRecomputations;
    return w;
}

// Below the topmost rect transform of the chain the local positions follow the parents'
// rectangles, kept until the layout's generation changes, and the rect transforms' own settings,
// which mark what they move; the topmost one's local position and scale may follow the screen and
// its canvas, so they are compared with those the kept values were worked out with.
bool Transform::KeepsLaidOut(WorldCache& w) const {
    if (w.severalTops) return false;
    const std::uint64_t generation = RectTransform::Generation();
    Vector3 topPosition{}, topScale{};
    if (w.layoutTop != nullptr) static_cast<const RectTransform*>(w.layoutTop)->TopPlacement(topPosition, topScale);
    if (w.rectGeneration == generation && SameBits(topPosition, w.topPosition) && SameBits(topScale, w.topScale)) return true;
    w.hasPosition = w.hasScale = false;
    w.rectGeneration = generation;
    w.topPosition = topPosition;
    w.topScale = topScale;
    return true;
}

Quaternion Transform::Rotation() const { return World().rotation; }

void Transform::SetRotation(Quaternion world) {
    const Transform* p = Parent();
    Assign(localRotation_, p ? (p->Rotation().Inverse() * world.Normalized()).Normalized() : world.Normalized());
}

Vector3 Transform::LossyScale() const {
    WorldCache& w = World();
    const bool keep = !w.underLayout || KeepsLaidOut(w);
    if (w.hasScale) return w.scale;
    const Transform* p = Parent();
    const Vector3 scale = p ? Vector3::Scale(p->LossyScale(), LocalScale()) : LocalScale();
    if (w.underLayout) {
        ++gLaidOutWorldRecomputations;
        if (keep) RestampLaidOut(w, RectTransform::Generation(), w.hasPosition);
    }
    if (keep) {
        w.scale = scale;
        w.hasScale = true;
    }
    return scale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // world = parentWorld(localPosition + localRotation * (localScale * p))
    Vector3 v = LocalPosition() + localRotation_ * Vector3::Scale(LocalScale(), local);
    const Transform* p = Parent();
    return p ? p->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vector3 unrotated = localRotation_.Inverse() * (inParent - LocalPosition());
    const Vector3 scale = LocalScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(unrotated.x, scale.x), div(unrotated.y, scale.y), div(unrotated.z, scale.z)};
}

Vector3 Transform::Position() const {
    WorldCache& w = World();
    const bool keep = !w.underLayout || KeepsLaidOut(w);
    if (w.hasPosition) return w.position;
    const Transform* p = Parent();
    const Vector3 position = p ? p->TransformPoint(LocalPosition()) : LocalPosition();
    if (w.underLayout) {
        ++gLaidOutWorldRecomputations;
        if (keep) RestampLaidOut(w, RectTransform::Generation(), w.hasScale);
    }
    if (keep) {
        w.position = position;
        w.hasPosition = true;
    }
    return position;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 dir = worldTarget - Position();
    if (dir.Magnitude() < 1e-6f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
