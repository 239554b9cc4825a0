#include "platform/engine/GroundTrigger.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
std::vector<GroundCollider*>& Colliders() {
    static std::vector<GroundCollider*> all;
    return all;
}
void Forget(GroundCollider* c) {
    auto& all = Colliders();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
}
}  // namespace

bool GroundCollider::Overlaps(const GroundCollider& other) const {
    const Vector3 a = GetTransform().Position();
    const Vector3 b = other.GetTransform().Position();
    const float dx = a.x - b.x, dz = a.z - b.z, r = Radius + other.Radius;
    return dx * dx + dz * dz <= r * r;
}

void GroundCollider::OnEnable() {
    if (std::find(Colliders().begin(), Colliders().end(), this) == Colliders().end()) Colliders().push_back(this);
}
void GroundCollider::OnDisable() { Forget(this); }
void GroundCollider::OnDestroy() { Forget(this); }

void GroundTrigger::OnLateUpdate() {
    // Leaving first: colliders gone, disabled or apart (the list is filtered in place). The lists
    // of who left and entered keep their storage between frames; they are taken out of the
    // trigger while the handlers run, which may destroy it.
    std::vector<Ref<GameObject>> left = std::move(left_);
    std::vector<Ref<GameObject>> entered = std::move(entered_);
    left.clear();
    entered.clear();
    const auto& all = Colliders();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < inside_.size(); ++i) {
        GroundCollider* c = inside_[i].Get();
        const bool present = c != nullptr && std::find(all.begin(), all.end(), c) != all.end();
        if (present && Overlaps(*c)) {
            if (kept != i) inside_[kept] = inside_[i];
            ++kept;
        } else if (c != nullptr) {
            left.emplace_back(&c->GetGameObject());
        }
    }
    inside_.erase(inside_.begin() + static_cast<std::ptrdiff_t>(kept), inside_.end());
    // No handler runs before the loop ends, so the list of colliders is read in place.
    for (std::size_t i = 0; i < all.size(); ++i) {
        GroundCollider* c = all[i];
        if (c == this || &c->GetGameObject() == &GetGameObject() || !Overlaps(*c)) continue;
        const bool known = std::any_of(inside_.begin(), inside_.end(), [c](const Ref<GroundCollider>& r) { return r.Get() == c; });
        if (known) continue;
        inside_.emplace_back(c);
        entered.emplace_back(&c->GetGameObject());
    }
    if (left.empty() && entered.empty()) {
        left_ = std::move(left);
        entered_ = std::move(entered);
        return;
    }
    const Ref<GroundTrigger> self(this);
    for (const Ref<GameObject>& o : left)
        if (GameObject* g = o.Get()) OnTriggerExit.Invoke(*g);
    for (const Ref<GameObject>& o : entered)
        if (GameObject* g = o.Get()) OnTriggerEnter.Invoke(*g);
    if (self.Get() == nullptr) return;
    left.clear();
    entered.clear();
    left_ = std::move(left);
    entered_ = std::move(entered);
}

void GroundTrigger::OnDisable() {
    GroundCollider::OnDisable();
    inside_.clear();
}

}  // namespace engine
