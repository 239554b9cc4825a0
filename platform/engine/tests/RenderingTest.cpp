#include <gtest/gtest.h>

#include "platform/engine/Rendering.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

class RenderingTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    RenderingTest() { eng.SetFixedDeltaTime(100); }
};

TEST_F(RenderingTest, MaterialsAreSharedUntilARendererAsksForItsOwn) {
    auto shared = std::make_shared<Material>("Unlit");
    shared->name = "Body";
    shared->SetColor("_Color", {1, 0, 0, 1});
    auto& a = GameObject::Create("A").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    auto own = a.GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.GetMaterial(), own);  // made once
    own->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.SharedMaterial(), shared);
    own->SetShader("Outline");
    EXPECT_EQ(shared->Shader(), "Unlit");
    EXPECT_FALSE(own->HasProperty("_Missing"));
    EXPECT_EQ(own->GetColor("_Missing"), Color::White());
    Material::SetGlobalInt("_DangerZoneEnabled", 1);
    EXPECT_EQ(Material::GetGlobalInt("_DangerZoneEnabled"), 1);
    Material::SetGlobalFloat("_DangerZoneEnabled", 0);
}

TEST_F(RenderingTest, ParticleSystemsPlayStopAndEmpty) {
    auto& ps = GameObject::Create("FX").AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.IsPlaying());  // plays on creation
    ps.looping = false;
    ps.duration = 1;
    ps.startLifetime = 0.5f;
    ps.emissionRate = 10;
    ps.bursts = {{0, 5}};
    eng.Step(0.1);
    EXPECT_EQ(ps.ParticleCount(), 6);
    for (int i = 0; i < 10; ++i) eng.Step(0.1);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());  // the last particles live on
    for (int i = 0; i < 6; ++i) eng.Step(0.1);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    EXPECT_EQ(ps.PlayCount(), 2);
    ps.Stop();
    ps.Clear();
    eng.Step(0.1);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(RenderingTest, TrailKeepsRecentPositions) {
    GameObject& go = GameObject::Create("Bullet");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    for (int i = 0; i < 5; ++i) {
        go.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        eng.Step(0.1);
    }
    EXPECT_EQ(trail.Points(), (std::vector<Vector3>{{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    auto quad = Mesh::Quad(2, 1);
    EXPECT_EQ(quad->vertices.size(), 4u);
    EXPECT_EQ(quad->triangles.size(), 6u);
}

}  // namespace
