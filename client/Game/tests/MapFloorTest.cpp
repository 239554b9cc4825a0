/*
 * Sets the danger zone's global shader values and checks that MapFloor shows, hides and reshapes
 * its ring to match. The values are written first and a frame is run after them, since the floor
 * picks them up in its update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client/Game/MapFloor.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/GameObject.h"

namespace map_floor_test {
namespace {

class MapFloorTest : public clienttest::CoreFixture {};


TEST_F(MapFloorTest, TheTintRingFollowsTheDangerZoneGlobals) {
    auto& floor = engine::GameObject::Create("MapFloor").AddComponent<MapFloor>();
    floor.Extent = 50;
    engine::Material::SetGlobalFloat("_DangerZoneEnabled", 0);
    Frames(1);
    ASSERT_NE(floor.Ring(), nullptr);
    EXPECT_FALSE(floor.Ring()->Enabled());

    struct Case {
        float cx, cy, radius;
    };
    // A centred zone, one off centre, and a radius of 0, where the inner vertices fall together on
    // the centre and the mesh must still report no problem.
    for (const Case& c : {Case{0, 0, 30}, Case{5, -4, 12}, Case{5, -4, 0}}) {
        engine::Material::SetGlobalFloat("_DangerZoneEnabled", 1);
        engine::Material::SetGlobalVector("_DangerZoneCenter", {c.cx, c.cy, 0, 0});
        engine::Material::SetGlobalFloat("_DangerZoneRadius", c.radius);
        Frames(1);
        EXPECT_TRUE(floor.Ring()->Enabled());
        const engine::Mesh& m = *floor.RingMesh();
        ASSERT_EQ(m.vertices.size(), 2u * MapFloor::Segments);
        EXPECT_EQ(m.Problem(), "");
        // Inner vertices on the circle (ground x, z = the zone's x, y), outer ones past the floor.
        for (std::size_t i = 0; i < m.vertices.size(); i += 2) {
            EXPECT_NEAR(std::hypot(m.vertices[i].x - c.cx, m.vertices[i].z - c.cy), c.radius, 1e-3f);
            // Measured from the floor's origin, not from the zone's centre, so an off-centre zone
            // must still be covered out to the edge.
            EXPECT_GE(std::hypot(m.vertices[i + 1].x, m.vertices[i + 1].z), floor.Extent - 1e-3f);
        }
    }
    engine::Material::SetGlobalFloat("_DangerZoneEnabled", 0);
    Frames(1);
    EXPECT_FALSE(floor.Ring()->Enabled());
}

}  // namespace
}  // namespace map_floor_test
