#pragma once
// Overlap queries of skills, the obstacle test of trigger contacts, and the walk over a hit
// collection by component.
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// Physics layers of walls and obstacles: low 13, middle 12, high 11 walls and obstacles 16.
inline constexpr std::int32_t kObstacleLayerMask = (1 << 11) | (1 << 12) | (1 << 13) | (1 << 16);

// One overlap query of the shape placed at position and rotation against the match map's static
// colliders (the globals' Map) and the frame's entity colliders, on the frame's physics world;
// the hits in the kit's order (statics in map order, then entities by index). Throws
// std::logic_error when the asset database lacks the map.
std::vector<lockstep::Hit2D> SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation,
                                               const lockstep::Shape2D& shape, std::int32_t layerMask, std::int32_t queryOptions);
// The same hits into the caller's buffer (cleared first; no allocation once it is large enough).
void SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation, const lockstep::Shape2D& shape,
                       std::int32_t layerMask, std::int32_t queryOptions, std::vector<lockstep::Hit2D>& hits);
// The same hits handed to visit in order; visit returns false to stop (then false is returned).
// A Transform2D or PhysicsCollider2D pointer taken inside visit and written is taken again
// after the query (or the entity marked with Frame::MarkMoved).
bool SkillOverlapShape(Frame& f, lockstep::FPVector2 position, lockstep::FP rotation, const lockstep::Shape2D& shape,
                       std::int32_t layerMask, std::int32_t queryOptions, lockstep::HitVisitor visit);

// True when the contact's other side is a static collider on layer 11, 12, 13 or 16 (walls and
// obstacles): projectiles and sub-objects stop there. Entity contacts give false.
constexpr bool CheckObstaclesFromTriggerInfo(const lockstep::TriggerInfo2D& info) {
    return info.IsStatic && info.StaticLayer >= 0 && info.StaticLayer < 32 && ((kObstacleLayerMask >> info.StaticLayer) & 1) != 0;
}

}  // namespace Sim::Utilities

namespace Sim {

struct HitCollectionExtension {
    // Walks the hits in order and calls callback(entity, T*) (or (entity, T1*, T2*)) for each hit
    // whose entity is not `excluded` and has the component (both components). Hits without an
    // entity (static colliders) never pass; an entity hit twice is called twice.
    template <typename... T, typename F>
    static void For(lockstep::Frame& f, const std::vector<lockstep::Hit2D>& hits, lockstep::EntityRef excluded, F&& callback) {
        static_assert(sizeof...(T) == 1 || sizeof...(T) == 2, "HitCollectionExtension::For takes one or two component types");
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == excluded) continue;
            std::tuple<T*...> components{f.TryGet<T>(hit.Entity)...};
            const bool all = std::apply([](auto*... c) { return ((c != nullptr) && ...); }, components);
            if (!all) continue;
            std::apply([&](auto*... c) { callback(hit.Entity, c...); }, components);
        }
    }
};

}  // namespace Sim
