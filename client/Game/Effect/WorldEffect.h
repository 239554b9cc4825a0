#pragma once
// One-off effects that a world-object view sets off at a point of the ground (a crate bursting
// open, a train container blowing up): a pooled copy of the effect, started as a client-only
// effect so that its own timers fade it and send it back to the pool.
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "tables/BuffTables.h"

namespace WorldEffect {
// The lifetime of an effect whose row gives none (or that has no row).
inline constexpr float kDefaultLifetime = 1.0f;

// Fetches the effect at `path` from the in-match pool, starts it with the row (may be null:
// no offsets, no fade) for the row's Time or kDefaultLifetime, and places it at `position`.
// Null when the effect is missing.
engine::GameObject* Play(std::string_view path, const EffectTableRow* row, const engine::Vector3& position);
}  // namespace WorldEffect
