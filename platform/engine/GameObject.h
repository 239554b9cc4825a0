#pragma once
// Scene objects: one tree per scene of named objects with components. An object is active in the
// hierarchy when it and all its ancestors are active and it lives in a loaded scene; objects that
// belong to no scene (prefab templates) are never active and run no hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace engine {

class RectTransform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object at the top of the active scene of the current engine.
    static GameObject& Create(std::string name = "GameObject");
    // A new active object under this one (keeps local values; in this object's scene).
    GameObject& CreateChild(std::string name = "GameObject");

    Engine& GetEngine() const { return *engine_; }
    Transform& GetTransform() const { return *transform_; }
    // Turns the object's transform into a rect transform (UI), keeping its local values; call it
    // before anything holds the old transform. AddComponent<RectTransform>() does the same.
    RectTransform& MakeRect();
    bool IsRect() const { return rect_; }
    // The rect transform, or null for a plain object.
    RectTransform* GetRectTransform() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy() was called and the end of the frame has not come yet.
    bool IsPendingDestroy() const { return pendingDestroy_; }
    // The object's destruction has begun (its disable and destroy hooks are running) and it is
    // not gone yet: it can no longer be moved, reparented or activated.
    bool IsBeingDestroyed() const { return destroyed_ && IsAlive(); }

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene. Parenting an object
    // under itself or one of its descendants throws std::invalid_argument.
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<GameObject*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
    bool IsChildOf(const GameObject& ancestor) const;
    GameObject& Root();
    // A descendant by a path of names separated by '/' ("Panel/Button"), or null.
    GameObject* Find(std::string_view path) const;

    int Layer() const { return layer_; }
    // 0 to 31; anything else throws std::out_of_range.
    void SetLayer(int layer);
    // The layer of this object and of every descendant (inactive ones too).
    void SetLayerRecursively(int layer);
    // The same, leaving objects that carry a particle system unchanged (their children are still
    // visited).
    void SetLayerRecursivelyExceptParticles(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Marked "static" (never moves); kept as state for the renderer.
    bool IsStatic() const { return isStatic_; }
    void SetStatic(bool s) { isStatic_ = s; }

    Scene GetScene() const;
    // Lives in the persistent scene (survives single scene loads).
    bool IsPersistent() const;

    // Components. AddComponent runs OnCreate and OnEnable at once on an active object.
    template <typename T, typename... A>
    T& AddComponent(A&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Own first, then descendants depth-first. Inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls f(T&) on each T that GetComponentsInChildren lists, in the same order, without making
    // the list (for per-frame work). f returns void, or bool: false ends the walk.
    // f may change the tree. The walk reads each list by position as it goes, finds its place
    // again after a call that moved entries, and keeps the engine busy, so nothing it may still
    // reach is freed under it. A component or child added during the walk is visited if it lands
    // after the walk's place (AddComponent appends: one added to the object being visited, or to
    // one not reached yet, is visited). One destroyed at once (DestroyImmediate), or an object
    // deactivated, before the walk reaches it is skipped; Destroy waits for the end of the frame,
    // so a component given to Destroy is still visited, as GetComponentsInChildren still lists
    // it. Removing the entry just visited together with earlier entries of the same list
    // (DestroyImmediate of a parent's children during the walk) may skip an entry.
    template <typename T, typename F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
    // Own first, then ancestors nearest first.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T& GetOrAddComponent();
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added to the object or destroyed: a component found once
    // may be kept while this holds the value it had then.
    std::uint32_t ComponentsVersion() const { return componentsVersion_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend struct LayoutMarks;
    GameObject(Engine& engine, std::string name, int scene);
    void AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner);
    std::size_t SiblingCount() const;
    template <typename T, typename F>
    void Walk(bool includeInactive, F&& f) const;
    // ForEachComponentInChildren's step over this object and its subtree; false: f ended it.
    template <typename T, typename F>
    bool VisitComponentsInChildren(F& f, bool includeInactive) const;
    // Keep the engine busy for a walk (destroyed objects are freed after the outermost work).
    void BeginWalk() const;
    void EndWalk() const;
    struct WalkScope {
        explicit WalkScope(const GameObject& go) : object(go) { object.BeginWalk(); }
        ~WalkScope() { object.EndWalk(); }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        const GameObject& object;
    };
    // The index after `visited` in the list once a walk's call has returned: `index` when the
    // entry still sits there, else wherever it moved, else (it left the list) `index` itself.
    template <typename P, typename Item>
    static std::size_t WalkNext(const std::vector<P>& list, std::size_t index, const Item* visited) {
        if (index < list.size() && &*list[index] == visited) return index + 1;
        for (std::size_t j = 0; j < list.size(); ++j)
            if (&*list[j] == visited) return j + 1;
        return index < list.size() ? index : list.size();
    }

    // What the frame reads of most objects (a handle's test, the active flags, the transform, the
    // parent) comes first, on the cache line that the life token at the head of the object's block
    // shares; names, tags and lists after it.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    bool isStatic_ = false;
    bool rect_ = false;
    bool layoutDirty_ = true;  // on a root: its tree's layout is to be rebuilt
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Engine* engine_;
    int layer_ = 0;
    std::uint32_t componentsVersion_ = 1;
    int scene_;  // 0: no scene (a template)
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<GameObject*> children_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::size_t slot_ = 0;  // index in the engine's object list
};

// Named layers (0 is "Default"; the match views' "Character" 8, "Projectile" 9 and "Effect" 10
// are there from the start). Process-wide.
namespace Layers {
void Register(int layer, std::string name);
// -1 when no layer has that name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
}  // namespace Layers

// ---- templates ------------------------------------------------------------------------------

template <typename T, typename... A>
T& GameObject::AddComponent(A&&... args) {
    if constexpr (std::is_same_v<T, RectTransform>) {
        return MakeRect();
    } else {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    AttachComponent(std::move(c), cloner);
    return ref;
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T, typename F>
void GameObject::Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != 0) return;
    if (!f(*this)) return;
    for (GameObject* child : children_) {
        child->Walk<T>(includeInactive, f);
    }
}

template <typename T, typename F>
bool GameObject::VisitComponentsInChildren(F& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != 0) return true;
    for (std::size_t i = 0; i < components_.size();) {
        Component* c = components_[i].get();
        T* t = c->destroyed_ ? nullptr : dynamic_cast<T*>(c);
        if (t == nullptr) {
            ++i;
            continue;
        }
        if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>) {
            if (!f(*t)) return false;
        } else {
            f(*t);
        }
        i = WalkNext(components_, i, c);
    }
    for (std::size_t i = 0; i < children_.size();) {
        const GameObject* child = children_[i];
        if (!child->VisitComponentsInChildren<T>(f, includeInactive)) return false;
        i = WalkNext(children_, i, child);
    }
    return true;
}

template <typename T, typename F>
void GameObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
    WalkScope scope(*this);
    VisitComponentsInChildren<T>(f, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachComponentInChildren<T>(
        [&](T& t) {
            found = &t;
            return false;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!includeInactive && !go->activeInHierarchy_ && go->scene_ != 0) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T& GameObject::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
}

}  // namespace engine
