/*
 * Runs skill overlap queries against the match map and the frame's entities. The three overloads
 * share the map lookup and differ in how hits are delivered: a new vector, the caller's buffer or
 * a visitor.
 */
#include "sim/combat/PhysicsUtilities.h"

#include <stdexcept>

#include "platform/lockstep/Assets.h"
#include "sim/model/SimAssets.h"

namespace Sim::Utilities {

namespace {
// Looks the map up on each query and throws if it is absent, so that a query never runs silently
// without walls. The returned pointer stays owned by the map asset.
const lockstep::PhysicsMap2D* MatchMap(Frame& f) {
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (!map) {
        throw std::logic_error("[Utilities.SkillOverlapShape] map " + AssetRefText(f.Global()->Map) +
                               " is not in the match's asset database");
    }
    return map->Physics.get();
}
}  // namespace

std::vector<lockstep::Hit2D> SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation,
                                               const lockstep::Shape2D& shape, std::int32_t layerMask, std::int32_t queryOptions) {
    std::vector<lockstep::Hit2D> hits;
    // Forwards to the buffer overload, so both return the same hits in the same order.
    SkillOverlapShape(f, position, rotation, shape, layerMask, queryOptions, hits);
    return hits;
}

void SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation, const lockstep::Shape2D& shape,
                       std::int32_t layerMask, std::int32_t queryOptions, std::vector<lockstep::Hit2D>& hits) {
    f.Physics(MatchMap(f)).Overlap(shape, position, rotation, layerMask, queryOptions, hits);
}

bool SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation, const lockstep::Shape2D& shape,
                       std::int32_t layerMask, std::int32_t queryOptions, lockstep::HitVisitor visit) {
    return f.Physics(MatchMap(f)).Overlap(shape, position, rotation, layerMask, queryOptions, visit);
}

}  // namespace Sim::Utilities
