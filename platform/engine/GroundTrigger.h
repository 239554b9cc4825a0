#pragma once
// Areas on the ground plane (x, z) that overlap: a GroundCollider is a circle around its object's
// world position; a GroundTrigger is a collider that reports, once per engine frame (late
// update), which other active colliders started or stopped overlapping it, with the other
// object. A collider disabled while inside counts as leaving; a destroyed one leaves silently.
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class GameObject;

class GroundCollider : public Component {
public:
    float Radius = 0.5f;
    // True when the two circles overlap (touching counts).
    bool Overlaps(const GroundCollider& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class GroundTrigger : public GroundCollider {
public:
    // The other collider's object entered or left this area.
    rk::Event<GameObject&> OnTriggerEnter;
    rk::Event<GameObject&> OnTriggerExit;
    std::size_t InsideCount() const { return inside_.size(); }

    GroundTrigger() { KeepRoom(); }
    GroundTrigger(const GroundTrigger& other) : GroundCollider(other) {
        Radius = other.Radius;
        KeepRoom();
    }

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    // Room for the few colliders a trigger holds at once, taken when it is made (a copy in a pool
    // while the match loads), not at its first entry.
    static constexpr std::size_t kKeptInside = 4;
    void KeepRoom() {
        inside_.reserve(kKeptInside);
        left_.reserve(kKeptInside);
        entered_.reserve(kKeptInside);
    }
    std::vector<Ref<GroundCollider>> inside_;
    std::vector<Ref<GameObject>> left_, entered_;  // kept for each frame's changes
};

}  // namespace engine
