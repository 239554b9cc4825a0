#pragma once
// Components: behaviour and state attached to a GameObject. Lifecycle hooks, in order:
//   OnCreate       once, when the object is first active in the hierarchy (at AddComponent on an
//                  active object; deferred for an inactive one until its first activation)
//   OnEnable       every time the component becomes enabled on an active object
//   OnStart        once, before the component's first fixed update or update
//   OnFixedUpdate  each fixed step (before the frame's updates)
//   OnUpdate       each frame
//   OnLateUpdate   each frame, after every update and routine of the frame
//   OnDisable      when the component is disabled or its object deactivated or destroyed
//   OnDestroy      once, when destroyed, only if OnCreate ran
//   OnApplicationPause(bool), OnApplicationQuit   to every active object's components
// Routines started on a component stop when it is disabled, its object deactivated, or destroyed.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class CloneMap;

// The documented update orders: the simulation runner first, then views (the default), then
// cameras that follow what the views moved.
namespace UpdateOrders {
inline constexpr int Runner = -1000;
inline constexpr int View = 0;
inline constexpr int Camera = 1000;
}  // namespace UpdateOrders

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    // Whether the component sits on an object yet (one made on its own does not).
    bool Attached() const { return gameObject_ != nullptr; }
    // The object's transform and engine, kept beside the object pointer (a hook that reads them
    // reads no line of its object).
    Transform& GetTransform() const { return *objectTransform_; }
    Engine& GetEngine() const { return *objectEngine_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and created.
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }
    // Destroy() was called; the component goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Starts a routine owned by this component. It runs at once up to its first wait. On an
    // object that is not active in the hierarchy, or a destroyed component, nothing starts: an
    // error is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Stops one routine, every routine of that name, or all routines of this component.
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    std::size_t RunningRoutineCount() const;
    // Starts a routine and returns a task that ends with true when the routine ran to its end,
    // false when it was stopped, threw, or could not start.
    tasks::Task<bool> RunRoutineAsTask(Routine routine, std::string name = {});

    // Type name for logs (demangled when possible).
    std::string TypeName() const;

    // Where the component's fixed updates, updates and late updates run in a frame: lower first,
    // equal orders in the order the components were enabled (all 0 by default, so then purely in
    // enabling order). Read when the component is enabled. See UpdateOrder below.
    virtual int UpdateOrder() const { return 0; }

protected:
    Component();
    Component(const Component& other);  // copies the enabled flag only; used by Instantiate
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The defaults of the three per-frame hooks note that the component's type leaves that hook
    // empty, and the engine stops calling it for that component (an override never calls them).
    virtual void OnFixedUpdate() { NoteEmptyHook(kFixedHook); }
    virtual void OnUpdate() { NoteEmptyHook(kUpdateHook); }
    virtual void OnLateUpdate() { NoteEmptyHook(kLateHook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // After Instantiate copied a whole tree: map references to objects of the source tree to
    // their copies (CloneMap::Remap).
    virtual void OnCloned(const CloneMap& map) { (void)map; }

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineRunner;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    static constexpr std::uint8_t kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
    // Counts the calls of empty default hooks on this thread, so that a run of a hook list looks
    // at the component's bits after a call only when one ran.
    static inline thread_local std::uint32_t emptyHookCalls_ = 0;
    void NoteEmptyHook(std::uint8_t bit) {
        emptyHooks_ |= bit;
        ++emptyHookCalls_;
    }

    GameObject* gameObject_ = nullptr;
    Transform* objectTransform_ = nullptr;  // gameObject_'s transform (a rect transform replaces it)
    Engine* objectEngine_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;        // OnEnable ran and OnDisable has not
    bool destroyed_ = false;     // gone
    bool pendingDestroy_ = false;
    bool pendingStart_ = false;
    bool ticks_ = true;  // takes part in the fixed, update and late-update lists (not Transform)
    std::uint8_t emptyHooks_ = 0;  // the per-frame hooks found empty (kFixedHook, ...)
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;  // places in the engine's hook lists
    std::vector<std::shared_ptr<RoutineRecord>> routines_;
};

// Maps objects of a source tree to their copies during Instantiate.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Find(const Object* original) const = 0;
    // The copy of `original` when it belongs to the copied tree, else `original` itself.
    template <typename T>
        requires std::is_base_of_v<Object, T>
    T* Remap(T* original) const {
        Object* o = Find(original);
        return o ? static_cast<T*>(o) : original;
    }
    // The same for a component held through one of its interfaces (a polymorphic base that is
    // not an engine object): the copy's component seen through that interface.
    template <typename I>
        requires(!std::is_base_of_v<Object, I> && std::is_polymorphic_v<I>)
    I* Remap(I* original) const {
        if (original == nullptr) return nullptr;
        const auto* object = dynamic_cast<const Object*>(original);
        Object* o = object ? Find(object) : nullptr;
        I* copy = o ? dynamic_cast<I*>(o) : nullptr;
        return copy ? copy : original;
    }
    template <typename T>
    Ref<T> Remap(const Ref<T>& original) const {
        return Ref<T>(Remap(original.Get()));
    }
};

// Position, rotation and scale of an object relative to its parent. Every GameObject has one.
// The world rotation, position and scale are kept once worked out, until a local change of the
// transform or of one of its parents, or a new parent, marks them (the transform and everything
// under it); a read works out only what was marked, with the same arithmetic as a walk up the
// tree, so the values are the same bit for bit. Under a rect transform the position and scale
// follow the layout: they are kept too, while the layout's rectangles hold and the topmost rect
// transform of the chain (which a canvas may size to the screen) has the local position and scale
// they were worked out with.
class Transform : public Component {
public:
    // A rect transform derives its local position and scale from its layout (see RectTransform).
    virtual Vector3 LocalPosition() const { return localPosition_; }
    // Setting the value a transform already has (bit for bit) marks nothing.
    virtual void SetLocalPosition(Vector3 p) { Assign(localPosition_, p); }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { Assign(localRotation_, q.Normalized()); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { Assign(localRotation_, Quaternion::Euler(deg)); }
    virtual Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { Assign(localScale_, s); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // World scale, ignoring the skew that rotated, non-uniformly scaled parents produce.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    void Rotate(Vector3 eulerDeg) { Assign(localRotation_, (localRotation_ * Quaternion::Euler(eulerDeg)).Normalized()); }
    // Turns the object so that its forward points at the target.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

    // Hierarchy shortcuts of the owning object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Marks the kept world values of this transform and of everything under it (the local
    // setters and a new parent do it; the next read works them out again).
    void MarkWorldChanged() {
        if (!world_.changed) MarkTreeChanged();
    }
    // How many times a transform has worked out its world rotation, over every transform of the
    // process (tests read it: a frame with nothing moved works out nothing).
    static std::uint64_t WorldRecomputations();
    // The same for world positions and scales worked out under a rect transform.
    static std::uint64_t LaidOutWorldRecomputations();

protected:
    // Copies the layout of another transform (Instantiate, a transform made a rect transform).
    virtual void CopyLayoutFrom(const Transform& other);

private:
    friend class GameObject;
    friend class Engine;
    // The world values as last worked out. A marked transform's children are always marked too
    // (a read works out the parent first), so marking stops at a transform already marked.
    struct WorldCache {
        const Transform* parent = nullptr;  // the parent they were worked out under
        bool changed = true;
        bool underLayout = false;  // this or a parent is a rect transform
        bool hasPosition = false, hasScale = false;
        Quaternion rotation{};
        Vector3 position{}, scale{};
        // Under layout: the nearest rect transform at or above this one without a rect parent
        // (its local position and scale may follow the screen and a canvas), whether there is
        // another above it (then nothing under layout is kept), and what the kept position and
        // scale were worked out with.
        const Transform* layoutTop = nullptr;
        bool severalTops = false;
        std::uint64_t rectGeneration = 0;
        Vector3 topPosition{}, topScale{};
        WorldCache() = default;
        WorldCache(const WorldCache&) {}  // a copy works its own values out
        WorldCache& operator=(const WorldCache&) = delete;
    };
    // Marks this transform and walks on into its children.
    void MarkTreeChanged();
    // Sets a local value, marking the world values when it changes.
    template <typename V>
    void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        MarkWorldChanged();
    }
    // The kept values, the rotation worked out again first when marked.
    WorldCache& World() const;
    // Under layout: whether the kept position and scale may be kept (those that no longer hold
    // are dropped first).
    bool KeepsLaidOut(WorldCache& w) const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    mutable WorldCache world_;
};

}  // namespace engine
