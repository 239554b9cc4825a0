/*
 * Copies a view's template settings and finds its frame through its updater.
 */
#include "platform/lockstepview/EntityView.h"

#include "platform/lockstepview/EntityViewUpdater.h"

namespace lockstepview {

// The entity, prototype, updater, bound flag and both events start at their defaults.
EntityView::EntityView(const EntityView& other)
    : engine::Component(other), BindBehaviour(other.BindBehaviour), FollowTransform(other.FollowTransform), ReuseObject(other.ReuseObject) {}

const lockstep::Frame* EntityView::GetFrame() const {
    const EntityViewUpdater* updater = updater_.Get();
    return updater ? updater->GetFrame(BindBehaviour) : nullptr;
}

}  // namespace lockstepview
