/*
 * Checks the ground markers made from their prefabs: the unit range ring, the area-of-effect
 * marker and the growing disc. A marker is instantiated from its registered template, found
 * through its HUD interface and then cast to the concrete class, so that meshes, materials and
 * transforms can be read. Time moves only by engine steps of 0.1 s, which sets how closely the
 * fades can be compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "client/Game/UI/AimingGuides/AreaOfEffect.h"
#include "client/Game/UI/AimingGuides/CircularFillingRange.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Resources.h"

namespace {

class GroundMarkersTest : public clienttest::CoreFixture {
protected:
    GroundMarkersTest() {
        static const bool registered = (RegisterAimingGuides(), true);
        (void)registered;
    }
    engine::GameObject& Make(const char* path) { return engine::Instantiate(*eng.GetResources().LoadPrefab(path)); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest step, so a difference of two times that lands just
        // under a whole number of steps does not lose its last frame.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) eng.Step(0.1);
    }
};

TEST_F(GroundMarkersTest, TheRingIs64QuadsOfUnitRadius) {
    // The argument is half the line's width, so the edges lie at 1.005 and 0.995. Each of the 64
    // segments adds two vertices and two triangles, which makes 128 vertices and 384 indices.
    auto mesh = AimingCircleMesh::BuildMesh(0.005f);
    ASSERT_EQ(mesh->vertices.size(), 128u);
    EXPECT_EQ(mesh->triangles.size(), 384u);
    EXPECT_EQ(mesh->Problem(), "");
    EXPECT_NEAR(mesh->vertices[0].x, 1.005f, 1e-6);  // outer, then inner
    EXPECT_NEAR(mesh->vertices[1].x, 0.995f, 1e-6);
    // Segment 0 closes on the last pair.
    EXPECT_EQ(std::vector<int>(mesh->triangles.begin(), mesh->triangles.begin() + 6), (std::vector<int>{126, 0, 1, 126, 1, 127}));
    // Collecting the indices in a set shows that every vertex belongs to some triangle.
    std::set<int> used(mesh->triangles.begin(), mesh->triangles.end());
    EXPECT_EQ(used.size(), 128u);

    auto* ring = HudRegistry::FindOn<IAimingCircleMesh>(Make(AimingCircleMesh::ResourcePath));
    ASSERT_NE(ring, nullptr);
    auto* circle = dynamic_cast<AimingCircleMesh*>(ring);
    ASSERT_NE(circle->CircleMeshFilter->mesh, nullptr);
    // The mesh has radius 1, so the scale is the radius itself; y stays 1.
    ring->SetScale(3);
    EXPECT_EQ(circle->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{3, 1, 3}));
    ring->SetColor({1, 0, 0, 1});
    EXPECT_EQ(circle->Materials().at(0)->GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
}

TEST_F(GroundMarkersTest, AreaOfEffectSizesTheMarkerAndFadesToTheFloor) {
    struct Row {
        const char* what;
        AreaOfEffectSetup setup;
        engine::Vector3 scale;
        std::vector<std::pair<double, float>> strengths;  // (time, "_Main_Texture" x), within a 0.1 s frame
    };
    auto setup = [](int type, float size, float x, float y, float life, float fade) {
        AreaOfEffectSetup s;
        s.type = type;
        s.size = size;
        s.xScale = x;
        s.yScale = y;
        s.lifetime = life;
        s.fadeoutDuration = fade;
        s.color = {0, 1, 0, 1};
        return s;
    };
    // The circle is drawn at 97 percent of its diameter (1.5 * 2 * 0.97 = 2.91), the box takes its
    // x and y scales and ignores the size, and type 3 uses the full diameter. The first fade
    // starts at 2 - 0.5 = 1.5 s and runs from 1 down to 0.3, so at 1.8 s it is 1 - 0.6 * 0.7 =
    // 0.58. A fade longer than the lifetime leaves the strength at 1, and a negative one drops it
    // straight to 0.3 at the end.
    const std::vector<Row> rows = {
        {"circle, fade 0.5 of 2 s", setup(1, 1.5f, 0, 0, 2, 0.5f), {2.91f, 1, 2.91f}, {{1.4, 1}, {1.8, 0.58f}, {2.3, 0.3f}}},
        {"box, fade longer than life", setup(2, 0, 3, 4, 2, 3), {3, 1, 4}, {{2.5, 1}}},
        {"marker, no fade time", setup(3, 2, 0, 0, 1, -1), {4, 1, 4}, {{0.9, 1}, {1.2, 0.3f}}},
    };
    for (const Row& row : rows) {
        engine::GameObject& object = Make(AreaOfEffect::ResourcePath);
        auto* aoe = dynamic_cast<AreaOfEffect*>(HudRegistry::FindOn<IAreaOfEffect>(object));
        ASSERT_NE(aoe, nullptr);
        aoe->Setup(row.setup);
        ASSERT_NE(aoe->Marker(), nullptr) << row.what;
        const engine::Vector3 s = object.GetTransform().LocalScale();
        EXPECT_NEAR(s.x, row.scale.x, 1e-5) << row.what;
        EXPECT_NEAR(s.z, row.scale.z, 1e-5) << row.what;
        EXPECT_NEAR(aoe->Marker()->GetTransform().LocalPosition().y, 0.025f, 1e-6) << row.what;
        EXPECT_EQ(aoe->Materials().at(0)->GetColor("_Color"), (engine::Color{0, 1, 0, 1})) << row.what;
        double t = 0;
        for (auto [at, strength] : row.strengths) {
            // The listed times count from the setup, so only the difference to the previous one is
            // run.
            Run(at - t);
            t = at;
            // One frame of 0.1 s moves the 0.5 s fade by 0.14, which the tolerance of 0.15 just
            // covers.
            EXPECT_NEAR(aoe->Materials().at(0)->GetTextureScale("_Main_Texture").x, strength, 0.15) << row.what << " at " << at;
        }
    }
}

TEST_F(GroundMarkersTest, AnUnknownTypeLeavesTheMarkerAlone) {
    engine::GameObject& object = Make(AreaOfEffect::ResourcePath);
    auto* aoe = dynamic_cast<AreaOfEffect*>(HudRegistry::FindOn<IAreaOfEffect>(object));
    AreaOfEffectSetup circle;
    aoe->Setup(circle);
    engine::GameObject* marker = aoe->Marker();
    AreaOfEffectSetup unknown;
    unknown.type = 9;
    aoe->Setup(unknown);
    EXPECT_EQ(aoe->Marker(), marker);
}

TEST_F(GroundMarkersTest, TheFillingRangeGrowsToItsRadiusAndStays) {
    engine::GameObject& object = Make(CircularFillingRange::ResourcePath);
    auto* range = dynamic_cast<CircularFillingRange*>(HudRegistry::FindOn<ICircularFillingRange>(object));
    ASSERT_NE(range, nullptr);
    eng.Step(0.1);
    // A lifetime of 1 s and a radius of 4; the ring below has half of that, 2.
    range->Restart(1, 4);
    range->SetColor(ICircularFillingRange::EnemyColor);
    EXPECT_EQ(range->maximumRangeCircle->CircleMeshFilter->GetTransform().LocalScale(), (engine::Vector3{2, 1, 2}));
    // Growth is linear: half the lifetime gives a scale of 2, the full lifetime 4, and past the
    // end it stays at 4. Each pass runs another 0.5 s, and the listed time only labels a failure.
    for (auto [at, scale] : std::vector<std::pair<double, float>>{{0.5, 2}, {1.0, 4}, {1.5, 4}}) {
        Run(0.5);
        EXPECT_NEAR(range->AimModel->GetTransform().LocalScale().x, scale, 1e-4) << at;
    }
}

}  // namespace
