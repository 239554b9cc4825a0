/*
 * Checks the fan and ring builders on plain meshes, with no scene or component involved. The fan
 * cases compare vertex counts, end angle and winding for fills inside, at the end of and outside
 * the 0 to 1 range. The ring case checks the pairing of outer and inner vertices, the wrap at
 * segment 0 and the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "client/Game/UI/WorldSpace/WorldSpaceMeshes.h"

namespace {

constexpr engine::Color kCentre{0, 0.6f, 0.785f, 0};
constexpr engine::Color kRim{0, 0.6f, 0.785f, 1};

TEST(WorldSpaceMeshesTest, FanRimStopsAfterTheFirstVertexPastTheFill) {
    struct Case {
        float fill;
        std::size_t vertices;
        float lastAngle;  // of the last rim vertex, in turns
    };
    // The counts include the centre: fill 0.3 at precision 16 takes rim steps 0 to 5, so 7
    // vertices. No step exceeds 1.0 or 1.5, so both run through all 17 rim vertices and end with
    // 18.
    for (const Case& c : {Case{0.5f, 11, 0.5f}, Case{1.0f, 18, 1.0f}, Case{0.3f, 7, 0.3f}, Case{1.5f, 18, 1.0f}, Case{-1.0f, 0, 0}}) {
        SCOPED_TRACE(c.fill);
        engine::Mesh mesh;
        worldspace::BuildFan(mesh, c.fill, 16, 2.0f, 0.5f, kCentre, kRim);
        ASSERT_EQ(mesh.vertices.size(), c.vertices);
        ASSERT_EQ(mesh.colors.size(), c.vertices);
        if (c.vertices == 0) {
            EXPECT_TRUE(mesh.triangles.empty());
            continue;
        }
        // The centre and the first rim vertex close no triangle, hence the minus 2.
        EXPECT_EQ(mesh.triangles.size(), 3 * (c.vertices - 2));
        EXPECT_EQ(mesh.colors[0], kCentre);
        EXPECT_EQ(mesh.colors[1], kRim);
        const float a = c.lastAngle * 2 * std::numbers::pi_v<float>;
        EXPECT_NEAR(mesh.vertices.back().x, 2.0f * std::cos(a), 1e-5);
        EXPECT_NEAR(mesh.vertices.back().z, 2.0f * std::sin(a), 1e-5);
        EXPECT_FLOAT_EQ(mesh.vertices.back().y, 0.5f);
        // Each triangle: the centre, a rim vertex, the one before it.
        EXPECT_EQ((std::vector<int>{mesh.triangles[0], mesh.triangles[1], mesh.triangles[2]}), (std::vector<int>{0, 2, 1}));
        EXPECT_TRUE(mesh.Problem().empty());
    }
}

TEST(WorldSpaceMeshesTest, OutlineRingPairsOuterAndInnerVerticesAndClosesAtTheFirstSegment) {
    engine::Mesh mesh;
    worldspace::BuildOutlineRing(mesh, 10, 0.5f, 4, {1, 0, 0, 1});
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.triangles.size(), 24u);
    EXPECT_NEAR(mesh.vertices[0].x, 10.5f, 1e-5);  // outer
    EXPECT_NEAR(mesh.vertices[1].x, 10.0f, 1e-5);  // inner
    EXPECT_NEAR(mesh.vertices[2].z, 10.5f, 1e-5);  // a quarter turn on
    // Segment 0 joins the last pair: (0, 6, 7) and (0, 7, 1).
    EXPECT_EQ((std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6)), (std::vector<int>{0, 6, 7, 0, 7, 1}));
    EXPECT_EQ((std::vector<int>(mesh.triangles.begin() + 6, mesh.triangles.begin() + 12)), (std::vector<int>{2, 0, 1, 2, 1, 3}));
    for (const engine::Color& c : mesh.colors) EXPECT_EQ(c, (engine::Color{1, 0, 0, 1}));
    // With four segments the outer vertices lie on the axes, so the extent is 2 x 10.5.
    EXPECT_NEAR(mesh.bounds.size.x, 21.0f, 1e-4);
    EXPECT_TRUE(mesh.Problem().empty());
}

}  // namespace
