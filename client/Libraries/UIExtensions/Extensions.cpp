/*
 * Helpers for UI and scene code that act on the objects passed in: they search, switch, relayer,
 * copy or destroy children, compare rectangles, and map world points into a UI root. The
 * tree-walking ones go through Children() and recurse where the whole subtree is meant. The only
 * state kept here is one random generator, shared by all callers of Random and replaced by Seed.
 */
#include "client/Libraries/UIExtensions/Extensions.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "client/System/Utilities/Sprites.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"

namespace {

// Folds only the ASCII letters A to Z, so "Btn_OK" equals "btn_ok", while other bytes, such as
// those of accented letters, must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

namespace GameObjectExtensions {

void SetActive(engine::Component& component, bool isActive) { component.GetGameObject().SetActive(isActive); }

// Looks at direct children only and returns the first match in child order. An empty name finds
// nothing, even if a child has an empty name.
engine::GameObject* FindByName(const engine::GameObject& object, std::string_view name) {
    if (name.empty()) return nullptr;
    for (engine::GameObject* child : object.Children())
        if (EqualsIgnoreCase(child->Name(), name)) return child;
    return nullptr;
}

// Searches depth first: each child is tested, then its whole subtree, before the next sibling.
// With children A and X, where A also holds an X, the one inside A is returned. The starting
// object itself is not tested.
engine::GameObject* FindByNameRecursively(const engine::GameObject& object, std::string_view name) {
    if (name.empty()) return nullptr;
    for (engine::GameObject* child : object.Children()) {
        if (EqualsIgnoreCase(child->Name(), name)) return child;
        if (engine::GameObject* deep = FindByNameRecursively(*child, name)) return deep;
    }
    return nullptr;
}

void SetLayerRecursively(engine::GameObject& object, int layer) {
    SetLayerRecursivelyConditional(object, layer, [](engine::GameObject&) { return true; });
}

void SetLayerRecursively(engine::GameObject& object, std::string_view layerName) {
    SetLayerRecursively(object, engine::Layers::NameToLayer(layerName));
}

// The condition decides for one object at a time: where it is false, that object keeps its layer
// but its children are still visited.
void SetLayerRecursivelyConditional(engine::GameObject& object, int layer, const std::function<bool(engine::GameObject&)>& condition) {
    if (condition(object)) object.SetLayer(layer);
    for (engine::GameObject* child : object.Children()) SetLayerRecursivelyConditional(*child, layer, condition);
}

// Without includeInactive a child must be active in the hierarchy, so under an inactive parent
// nothing is destroyed.
void DestroyChildren(engine::GameObject& object, bool includeInactive) {
    // A copy, because destroying a child changes the parent's own list during the loop.
    const std::vector<engine::GameObject*> children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (includeInactive || (*it)->ActiveInHierarchy()) engine::Engine::Current().DestroyImmediate(*it);
}

}  // namespace GameObjectExtensions

namespace GenericExtensions {

namespace {
// The optional tells "not seeded yet" from "seeded", which lets Random fall back to the clock only
// when no seed was given before.
std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    return generator;
}
}  // namespace

std::mt19937& Random() {
    auto& g = Generator();
    if (!g) g.emplace(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return *g;
}

// Replaces the generator whatever its state, so the same seed restarts the same sequence.
void Seed(std::uint32_t seed) { Generator().emplace(seed); }

}  // namespace GenericExtensions

namespace DravoUIExtensions {

// Scales the viewport point, which runs from 0 to 1 across the view, by the root's size: (0.5,
// 0.25) on a 1920 by 1080 root gives (960, 270). Nothing is clamped, so a point outside the view
// lands outside the root. Without a main camera the result is the zero vector.
engine::Vector2 GetLocalPositionFromWorldPosition(const engine::RectTransform& uiRoot, engine::Vector3 worldPosition) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return {};
    const engine::Vector3 v = camera->WorldToViewportPoint(worldPosition);
    const engine::Vector2 size = uiRoot.Size();
    return {v.x * size.x, v.y * size.y};
}

}  // namespace DravoUIExtensions

namespace Extensions {

// Compares the axis-aligned bounds of the world corners, so a rotated rect counts with its
// bounding box.
bool IsOverlapWith(const engine::RectTransform& rect, const engine::RectTransform& other) {
    auto bounds = [](const engine::RectTransform& r) {
        const auto corners = r.GetWorldCorners();
        engine::Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
        for (const auto& c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return std::pair{lo, hi};
    };
    const auto [aMin, aMax] = bounds(rect);
    const auto [bMin, bMax] = bounds(other);
    // Strict comparisons make touching edges count as overlap: x ranges 0 to 10 and 10 to 20
    // overlap, 0 to 10 and 11 to 20 do not.
    return !(aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y);
}

engine::GameObject* GetChild(engine::GameObject& parent, int index, bool createIfMissing) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index >= 0 && index < static_cast<int>(parent.ChildCount())) return parent.GetChild(static_cast<std::size_t>(index));
    if (!createIfMissing) return nullptr;
    // The first child serves as the template: with three children, index 3 makes one more copy of
    // child 0 under the parent. A parent without children has nothing to copy, hence the throw.
    engine::GameObject* first = parent.GetChild(0);
    if (first == nullptr) throw std::logic_error("GetChild: the parent has no child to copy");
    return &engine::Engine::Current().Instantiate(*first, &parent, false);
}

void SetActiveAllChildren(engine::GameObject& parent, bool active) {
    for (engine::GameObject* child : parent.Children()) child->SetActive(active);
}

// The exception gets the opposite state, it is not left as it was: with active true it is switched
// off. A null exception matches no child.
void SetActiveAllChildren(engine::GameObject& parent, bool active, const engine::GameObject* exception) {
    for (engine::GameObject* child : parent.Children()) child->SetActive(child == exception ? !active : active);
}

void SetActiveAllChildren(engine::GameObject& parent, bool active, const std::vector<const engine::GameObject*>& exceptions) {
    for (engine::GameObject* child : parent.Children()) {
        const bool excepted = std::find(exceptions.begin(), exceptions.end(), child) != exceptions.end();
        child->SetActive(excepted ? !active : active);
    }
}

void SetProfile(engine::Image& image, std::int32_t profileIconId) {
    const auto& table = Tables::ProfileIcon();
    // A table that is not loaded is handled like an unknown id: a warning is logged and the image
    // keeps its current sprite.
    const ProfileIconTableRow* row = table ? (*table)[profileIconId] : nullptr;
    if (row == nullptr) {
        rk::Log::Warning("Not Found Profile Icon At: {}", profileIconId);
        return;
    }
    image.SetSprite(Sprites::ProfileIcon(row->ProfileIconID));
}

}  // namespace Extensions
