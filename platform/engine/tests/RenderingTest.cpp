/*
 * Checks the state that materials, particle systems and trails keep, without looking at any drawn
 * picture. The material tests compare addresses as well as values, because sharing one instance or
 * one stored name is what they are about. The particle and trail tests set their fields right
 * after adding the component, then advance time with eng.Step and count what is left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
    // The first request gives this renderer a copy of the shared material, so changes to it reach
    // neither the shared one nor b.
    auto own = a.GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.GetMaterial(), own);  // made once
    own->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.SharedMaterial(), shared);
    own->SetShader("Outline");
    EXPECT_EQ(shared->Shader(), "Unlit");
    EXPECT_FALSE(own->HasProperty("_Missing"));
    // A missing colour reads as white instead of failing.
    EXPECT_EQ(own->GetColor("_Missing"), Color::White());
    Material::SetGlobalInt("_DangerZoneEnabled", 1);
    EXPECT_EQ(Material::GetGlobalInt("_DangerZoneEnabled"), 1);
    Material::SetGlobalFloat("_DangerZoneEnabled", 0);
}

TEST_F(RenderingTest, MaterialsOfOneShaderShareItsStoredName) {
    // Made, copied or switched: a material names its shader by the one stored copy of the name.
    Material plain;
    Material unlit("Unlit");
    Material copy = unlit;
    EXPECT_EQ(plain.ShaderName(), "Standard");
    EXPECT_EQ(&copy.ShaderName(), &unlit.ShaderName());
    const std::string* unlitName = &unlit.ShaderName();
    // The hit flash: a switch away and back lands on the same two names each time.
    const std::string flash = "Custom/Flash-" + std::to_string(reinterpret_cast<std::uintptr_t>(&plain));  // a name no test used
    for (int i = 0; i < 3; ++i) {
        copy.SetShader(flash);
        EXPECT_EQ(copy.ShaderName(), flash);
        EXPECT_EQ(&copy.ShaderName(), &Material::KeptShaderName(flash));
        EXPECT_EQ(unlit.ShaderName(), "Unlit");  // the material it was copied from keeps its own
        copy.SetShader("Unlit");
        EXPECT_EQ(&copy.ShaderName(), unlitName);
    }
    plain.SetShader(std::string_view("Unlit"));
    EXPECT_EQ(&plain.ShaderName(), unlitName);
    EXPECT_EQ(plain.ShaderInfo(), unlit.ShaderInfo());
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
    // The burst gives 5 particles and 10 per second over 0.1 s gives 1 more.
    EXPECT_EQ(ps.ParticleCount(), 6);
    // Time reaches 1.1 s, past the duration of 1 s, but particles born near its end live for
    // another 0.5 s. The six further frames outlast them.
    for (int i = 0; i < 10; ++i) eng.Step(0.1);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());  // the last particles live on
    for (int i = 0; i < 6; ++i) eng.Step(0.1);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    // The start on creation counts as the first play.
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
    // After the last frame the five points are 0.4, 0.3, 0.2, 0.1 and 0 s old; only the last three
    // are within 0.25 s.
    EXPECT_EQ(trail.Points(), (std::vector<Vector3>{{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    auto quad = Mesh::Quad(2, 1);
    EXPECT_EQ(quad->vertices.size(), 4u);
    // Two triangles with three indices each share the four corners.
    EXPECT_EQ(quad->triangles.size(), 6u);
}

}  // namespace
