#pragma once
// The meshes of the HUD's world-space pieces, built into a mesh the caller owns.
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

namespace worldspace {

// A fan in the ground plane at `height`: the centre vertex, then rim vertices i = 0, 1, ... at
// angle min(i / precision, fill) x 2 pi, each after the first closing the triangle (centre, this,
// previous), stopping after the first rim vertex with i / precision above fill. A fill of 0 or
// below leaves the mesh empty. The mesh is cleared first and its bounds recomputed.
void BuildFan(engine::Mesh& mesh, float fill, int precision, float radius, float height, engine::Color centreColor,
              engine::Color rimColor);

// A flat ring in the ground plane (y = 0): for i = 0 .. precision - 1 an outer vertex at
// radius + width then an inner one at radius, both coloured `color`; two triangles per segment,
// 6 x precision indices. Bounds recomputed.
void BuildOutlineRing(engine::Mesh& mesh, float radius, float width, int precision, engine::Color color);

}  // namespace worldspace
