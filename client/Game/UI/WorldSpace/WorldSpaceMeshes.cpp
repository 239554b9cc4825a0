/*
 * Writes vertices, colours and triangle indices for two ground-plane shapes straight into the
 * caller's mesh, clearing it first so that one mesh can serve many rebuilds.
 */
#include "client/Game/UI/WorldSpace/WorldSpaceMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace worldspace {

void BuildFan(engine::Mesh& mesh, float fill, int precision, float radius, float height, engine::Color centreColor,
              engine::Color rimColor) {
    mesh.Clear();
    if (fill > 0 && precision > 0) {
        mesh.vertices.push_back({0, 0, 0});
        mesh.colors.push_back(centreColor);
        for (int i = 0; i <= precision; ++i) {
            const float step = static_cast<float>(i) / static_cast<float>(precision);
            // Clamping puts the last rim vertex exactly on the arc's end: with precision 16 and
            // fill 0.3, i = 4 gives 0.25 and i = 5 gives 0.3125, cut to 0.3.
            const float a = std::min(step, fill) * 2 * std::numbers::pi_v<float>;
            mesh.vertices.push_back({radius * std::cos(a), height, radius * std::sin(a)});
            mesh.colors.push_back(rimColor);
            const int index = static_cast<int>(mesh.vertices.size()) - 1;
            if (i > 0) mesh.triangles.insert(mesh.triangles.end(), {0, index, index - 1});
            // The test is strict, so a fill that falls on a step, such as 0.5 at i = 8, gets one
            // more vertex at the same angle and a triangle without area.
            if (step > fill) break;
        }
    }
    mesh.RecalculateBounds();
}

void BuildOutlineRing(engine::Mesh& mesh, float radius, float width, int precision, engine::Color color) {
    mesh.Clear();
    if (precision > 0) {
        for (int i = 0; i < precision; ++i) {
            const float theta = static_cast<float>(i) / static_cast<float>(precision) * 2 * std::numbers::pi_v<float>;
            const float c = std::cos(theta), s = std::sin(theta);
            mesh.vertices.push_back({(radius + width) * c, 0, (radius + width) * s});
            mesh.vertices.push_back({radius * c, 0, radius * s});
            mesh.colors.push_back(color);
            mesh.colors.push_back(color);
        }
        for (int k = 0; k < precision; ++k) {
            // Segment 0 reaches back to the last vertex pair, which closes the ring without
            // repeating a vertex.
            const int p = k == 0 ? precision - 1 : k - 1;
            mesh.triangles.insert(mesh.triangles.end(), {2 * k, 2 * p, 2 * p + 1, 2 * k, 2 * p + 1, 2 * k + 1});
        }
    }
    mesh.RecalculateBounds();
}

}  // namespace worldspace
