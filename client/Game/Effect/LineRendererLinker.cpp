/*
 * Sets both ends of a line, and its extra objects, from the world positions of two transforms,
 * each with an offset turned by that transform's yaw. The extras reuse the end positions stored
 * earlier in the same late update.
 */
#include "client/Game/Effect/LineRendererLinker.h"

namespace {

// The offset turned by the transform's yaw.
engine::Vector3 Turned(const engine::Transform& t, engine::Vector3 offset) {
    // Pitch and roll are left out: at yaw 90 the offset (0, 0, 1) becomes (1, 0, 0).
    return engine::Quaternion::Euler({0, t.EulerAngles().y, 0}) * offset;
}

}  // namespace

void LineRendererLinker::OnLateUpdate() {
    if (first_) {
        first_ = false;
        effect_ = GetGameObject().GetComponentInParent<Effect>(true);
    }
    // Must come before the ends are read, since turning the effect moves ends that sit below it.
    if (Effect* e = effect_.Get()) e->UpdateRotation();
    engine::LineRenderer* line = LineRenderer.Get();
    // The calls below write points 0 and 1, so both must exist.
    if (line != nullptr && line->PositionCount() < 2) line->SetPositions({{}, {}});
    engine::Transform* from = From.Get();
    engine::Transform* to = To.Get();
    if (from != nullptr) {
        LastFromPosition = from->Position();
        if (line != nullptr) line->SetPosition(0, LastFromPosition + Turned(*from, FromOffset));
    }
    if (to != nullptr) {
        LastToPosition = to->Position();
        if (line != nullptr) line->SetPosition(1, LastToPosition + Turned(*to, ToOffset));
    }
    for (AdditionalObject& extra : AdditionalObjects) {
        engine::GameObject* object = extra.Object.Get();
        if (object == nullptr) continue;
        engine::Transform& t = object->GetTransform();
        // An object following From falls back to the To end while From is unset; one following To
        // has no fallback.
        if (extra.Follow == FollowTarget::From && from != nullptr) {
            t.SetPosition(LastFromPosition + Turned(*from, FromOffset));
            t.LookAt(t.Position() + from->Forward());
        } else if (to != nullptr) {
            t.SetPosition(LastToPosition + Turned(*to, ToOffset));
            t.LookAt(t.Position() + to->Forward());
        }
    }
}

void LineRendererLinker::OnCloned(const engine::CloneMap& map) {
    LineRenderer = map.Remap(LineRenderer);
    From = map.Remap(From);
    To = map.Remap(To);
    for (AdditionalObject& extra : AdditionalObjects) extra.Object = map.Remap(extra.Object);
}
