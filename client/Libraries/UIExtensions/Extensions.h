#pragma once
// Small helpers on scene objects, UI elements, vectors, colours and collections. What matters
// here: the search orders, SetListener's replacement, AddSorted's insertion after equal keys and
// the shuffle, whose shared generator can be seeded (tests, replays).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace GameObjectExtensions {

void SetActive(engine::Component& component, bool isActive);
// The first direct child whose name equals `name` ignoring case; null when none.
engine::GameObject* FindByName(const engine::GameObject& object, std::string_view name);
// Depth-first: a child itself, else its subtree, before the next child.
engine::GameObject* FindByNameRecursively(const engine::GameObject& object, std::string_view name);
void SetLayerRecursively(engine::GameObject& object, int layer);
void SetLayerRecursively(engine::GameObject& object, std::string_view layerName);
void SetLayerRecursivelyConditional(engine::GameObject& object, int layer, const std::function<bool(engine::GameObject&)>& condition);
// Destroys the children at once, last first; without includeInactive only active ones.
void DestroyChildren(engine::GameObject& object, bool includeInactive);

template <typename T>
T& GetOrAddComponent(engine::GameObject& object) {
    if (T* t = object.GetComponent<T>()) return *t;
    return object.AddComponent<T>();
}
// The first T on the object or its active descendants, depth-first.
template <typename T>
T* FindInActiveTree(const engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (T* t = object.GetComponent<T>()) return t;
    for (engine::GameObject* child : object.Children())
        if (T* t = FindInActiveTree<T>(*child)) return t;
    return nullptr;
}
template <typename T>
bool HasComponentInChildren(const engine::GameObject& object) {
    return FindInActiveTree<T>(object) != nullptr;
}
template <typename T>
void RemoveComponent(engine::GameObject& object) {
    if (T* t = object.GetComponent<T>()) engine::Engine::Current().Destroy(t);
}
template <typename T>
bool TryGetComponentInChildren(const engine::GameObject& object, T*& component) {
    component = FindInActiveTree<T>(object);
    return component != nullptr;
}
// The object's own T, else the first direct child's; one level only.
template <typename T>
bool TryGetComponentRecursively(const engine::GameObject& object, T*& component) {
    component = object.GetComponent<T>();
    for (std::size_t i = 0; component == nullptr && i < object.ChildCount(); ++i) component = object.GetChild(i)->GetComponent<T>();
    return component != nullptr;
}

}  // namespace GameObjectExtensions

namespace GenericExtensions {

// The shared generator; seeded from the clock on first use unless Seed was called.
std::mt19937& Random();
void Seed(std::uint32_t seed);

// Inserts after every element with an equal key.
template <typename T, typename Selector>
void AddSorted(std::vector<T>& list, T item, Selector selector) {
    std::size_t low = 0, high = list.size();
    const auto key = selector(item);
    while (high > low) {
        const std::size_t mid = (low + high) / 2;
        if (!(key < selector(list[mid])))
            low = mid + 1;
        else
            high = mid;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(low), std::move(item));
}
template <typename K, typename V, typename C>
V GetValueOrDefault(const std::map<K, V, C>& dictionary, const K& key, V defaultValue) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? defaultValue : it->second;
}
template <typename T>
void Shuffle(std::vector<T>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        std::uniform_int_distribution<std::size_t> pick(0, i);
        std::swap(list[i], list[pick(Random())]);
    }
}

}  // namespace GenericExtensions

namespace DravoExtensions {

inline engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.y}; }
inline engine::Vector2 ToVector2XZ(engine::Vector3 v) { return {v.x, v.z}; }
inline engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, v.y, 0}; }
inline engine::Vector3 ToVector3XZ(engine::Vector2 v) { return {v.x, 0, v.y}; }
inline engine::Vector2 Add(engine::Vector2 v, float s) { return {v.x + s, v.y + s}; }
inline bool AABB(engine::Vector2 p, engine::Vector2 min, engine::Vector2 max) {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}
inline engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
inline engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
inline engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
inline engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
inline engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
inline engine::Color SetA(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
// Asks the animator's current controller each time: a cache per animator would be wrong after a
// controller swap and dangling after the animator's destruction.
inline bool ContainsParam(const engine::Animator* animator, std::string_view parameterName) {
    return animator != nullptr && animator->ContainsParam(parameterName);
}

}  // namespace DravoExtensions

namespace DravoUIExtensions {

// The event ends with exactly this one listener.
template <typename... Args, typename F>
void SetListener(rk::Event<Args...>& event, F action) {
    event.Clear();
    event.Subscribe(std::move(action));
}
// The world position inside `uiRoot`, from its lower-left corner, as the main camera sees it.
engine::Vector2 GetLocalPositionFromWorldPosition(const engine::RectTransform& uiRoot, engine::Vector3 worldPosition);

}  // namespace DravoUIExtensions

namespace ColorExtension {
inline engine::Color Saturate(engine::Color c) {
    auto clamp = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    return {clamp(c.r), clamp(c.g), clamp(c.b), clamp(c.a)};
}
}  // namespace ColorExtension

namespace Extensions {

// World-space bounds overlap; touching edges count.
bool IsOverlapWith(const engine::RectTransform& rect, const engine::RectTransform& other);
// The child at `index`; otherwise with createIfMissing a new copy of child 0 (std::logic_error
// when there is none to copy), else null.
engine::GameObject* GetChild(engine::GameObject& parent, int index, bool createIfMissing);
void SetActiveAllChildren(engine::GameObject& parent, bool active);
void SetActiveAllChildren(engine::GameObject& parent, bool active, const engine::GameObject* exception);
void SetActiveAllChildren(engine::GameObject& parent, bool active, const std::vector<const engine::GameObject*>& exceptions);
// Shows the profile icon of the id's table row; without a row the image stays and a warning is logged.
void SetProfile(engine::Image& image, std::int32_t profileIconId);
template <typename T>
bool TryGet(const std::vector<T>* list, int index, T& value) {
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size())) {
        value = T{};
        return false;
    }
    value = (*list)[static_cast<std::size_t>(index)];
    return true;
}

}  // namespace Extensions
