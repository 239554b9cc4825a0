#pragma once
// The view of one simulation entity: the component that a view template (a prefab registered by
// path) carries on its root, beside the scripts that show the entity. The template says which
// frame the view reads (BindBehaviour) and whether the view object follows the entity's 2D
// transform; the entity view updater (EntityViewUpdater.h) fills in the rest when it creates the
// view object for an entity, and raises the two notifications:
//   OnEntityInstantiated  once, after the view object was created, bound and placed;
//   OnEntityDestroyed     once, when the entity left its frame (or the updater went), before
//                         the view object is destroyed (at the end of the engine frame).
// Scripts subscribe to them when their object is created (OnCreate): the entity reference and
// the updater are set before any hook of the view object runs.
//
// A template that sets ReuseObject has its view objects kept rather than destroyed: when an
// entity leaves, its view raises OnEntityDestroyed, goes inactive under the updater and waits;
// the next entity whose prototype names the same template (that prototype or another) gets that
// object back, bound and placed as a new one (the root's local pose and active flag as the
// template's), and OnEntityInstantiated is raised again. Its scripts' OnCreate runs once; OnEnable and OnDisable run for each entity. So the
// scripts of such a template take every state of an entity in OnEntityInstantiated and let go of
// it in OnEntityDestroyed, and their listeners of other events check that they are active.
//
// Frames are taken per call (GetFrame): a session replaces and re-simulates its frames, so a
// Frame* kept across engine frames may name another tick or be gone.
#include <cstdint>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Refs.h"

namespace lockstepview {

class EntityViewUpdater;

// Which frame a view reads: the predicted frame (motion, transient display) or the verified one.
enum class EntityViewBindBehaviour : std::int32_t { NonVerified = 0, Verified = 1 };

class EntityView : public engine::Component {
public:
    EntityView() = default;
    // The template's settings only: a copy is a fresh, unbound view with no listeners.
    EntityView(const EntityView& other);

    // ---- set on the template ----
    EntityViewBindBehaviour BindBehaviour = EntityViewBindBehaviour::NonVerified;
    // The updater moves the view object to the entity's Transform2D each update (x, y of the
    // ground plane to x, z; the rotation to the yaw); false leaves the transform to the scripts.
    bool FollowTransform = true;
    // The view object is kept when its entity leaves and reused for the next entity of a
    // prototype naming this template (see above); false destroys it.
    bool ReuseObject = false;

    // ---- set by the updater ----
    lockstep::EntityRef EntityRef() const { return entity_; }
    // The entity prototype the entity was made from.
    lockstep::AssetRef Prototype() const { return prototype_; }
    // The updater that made the view (null for a template, or once the updater is gone).
    EntityViewUpdater* Updater() const { return updater_.Get(); }
    // Between OnEntityInstantiated and OnEntityDestroyed.
    bool IsBound() const { return bound_; }

    // The frame the view reads, asked of the updater at each call: the verified frame when the
    // view is bound to verified frames, else the predicted frame. Null without an updater or
    // without that frame (before the first verified frame, after the session ended).
    const lockstep::Frame* GetFrame() const;
    bool TryGetFrame(const lockstep::Frame*& out) const {
        out = GetFrame();
        return out != nullptr;
    }

    rk::Event<EntityView&> OnEntityInstantiated;
    rk::Event<EntityView&> OnEntityDestroyed;

private:
    friend class EntityViewUpdater;
    lockstep::EntityRef entity_;
    lockstep::AssetRef prototype_;
    engine::Ref<EntityViewUpdater> updater_;
    bool bound_ = false;
};

}  // namespace lockstepview
