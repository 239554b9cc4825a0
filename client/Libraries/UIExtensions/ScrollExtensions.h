#pragma once
// Vertical-only centring of a scroll view on an element, without a component, and the two
// measurements it rests on.
#include "platform/engine/Rendering.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollView.h"

namespace DravoUIExtensions {

// The box in `target`'s local space that encloses the four world corners of `source`; an empty
// box at the origin without a source.
engine::Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::RectTransform& target);
// A distance in the viewport's units in normalized-position units along axis 0 (x), 1 (y) or
// 2 (z); std::out_of_range for any other axis. A scroll extent of 0 gives 0 (no move).
float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis, float distance);
// Moves the vertical position at once so that the target's centre sits at the viewport's centre
// (clamped to 0..1); the horizontal position never changes.
void ScrollToCeneter(engine::ScrollRect& scrollRect, const engine::RectTransform& target);

}  // namespace DravoUIExtensions
