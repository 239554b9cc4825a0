/*
 * Puts one camera above four quads and follows their draw order before the feature has run, after
 * one engine step and after the feature is disabled. The quads differ in layer and render queue,
 * so that each filter of the pass has something to reject. A separate test registers the match
 * shaders and looks them up by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/Graphics/Rendering/DitherableRenderFeature.h"
#include "client/Graphics/Rendering/MatchShaders.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kDitherLayer = 9;

class DitherableRenderFeatureTest : public ::testing::Test {
protected:
    DitherableRenderFeatureTest() {
        engine::GameObject& cam = engine::GameObject::Create("Camera");
        cam.GetTransform().SetPosition({0, 10, 0});
        // A pitch of 90 degrees turns the camera to look straight down from y 10.
        cam.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographic = true;
        behind = Quad("Behind", kDitherLayer, 2000);
        floor = Quad("Floor", 0, 2000);
        glass = Quad("Glass", kDitherLayer, 3000);  // transparent: not part of the pass
        front = Quad("Front", 0, 2000);
        engine::GameObject& pipeline = engine::GameObject::Create("Pipeline");
        // The object is inactive while the component is added, so that the pass is made on
        // activation, after the mask is set. Otherwise it would be built with mask 0 and select
        // nothing.
        pipeline.SetActive(false);
        feature = &pipeline.AddComponent<DitherableRenderFeature>();
        feature->DitherableLayerMask = 1u << kDitherLayer;
        pipeline.SetActive(true);
    }
    // Each quad gets a material of its own, since the render queue is set on the material.
    engine::Renderer* Quad(const char* name, int layer, int queue) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(layer);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Quad(1, 1);
        auto m = std::make_shared<engine::Material>("Standard");
        m->renderQueue = queue;
        r.SetSharedMaterial(m);
        return &r;
    }
    // The constructor body creates game objects, which need an engine; as a member it already
    // exists by then.
    engine::Engine eng;
    engine::Camera* camera = nullptr;
    engine::Renderer *behind = nullptr, *floor = nullptr, *glass = nullptr, *front = nullptr;
    DitherableRenderFeature* feature = nullptr;
};

TEST_F(DitherableRenderFeatureTest, TheMaskedOpaqueLayersDrawLastOnEveryCamera) {
    // No step has run yet, so this is the plain order: the queue 2000 quads as they were created,
    // then the one at 3000.
    EXPECT_EQ(camera->RenderersInDrawOrder(), (std::vector<engine::Renderer*>{behind, floor, front, glass}));
    // The step raises beforeRender, which is when the feature marks the camera.
    eng.Step(1.0 / 30);
    EXPECT_EQ(feature->QueuedCameras(), (std::vector<engine::Camera*>{camera}));
    // Behind moves to the very end, even after the transparent quad. Glass is on the masked layer
    // too, but its queue of 3000 keeps it from being moved.
    EXPECT_EQ(camera->RenderersInDrawOrder(), (std::vector<engine::Renderer*>{floor, front, glass, behind}));

    ASSERT_NE(feature->Pass(), nullptr);
    EXPECT_EQ(feature->Pass()->Event(), RenderPassEvent::AfterRenderingOpaques);
    // Floor and Front fail the layer test, and Glass fails the queue test with 3000 against a
    // maximum of 2500.
    EXPECT_EQ(feature->Pass()->Execute(*camera), (std::vector<engine::Renderer*>{behind}));
    // A reference into the pass: another Execute would replace what it shows.
    const CommandBufferRecord& buffer = feature->Pass()->LastCommandBuffer();
    EXPECT_EQ(buffer.name, "DitherableRenderFeature");
    ASSERT_EQ(buffer.draws.size(), 1u);
    EXPECT_EQ(buffer.draws[0].material->ShaderName(), "Custom/DitherableRenderFeatureBlitDither");
    EXPECT_EQ(buffer.draws[0].material, feature->Pass()->BlitMaterial());  // made once, kept

    // OnDisable clears the camera's layer bits at once, so the old order is back without another
    // step.
    feature->SetEnabled(false);
    EXPECT_EQ(camera->RenderersInDrawOrder(), (std::vector<engine::Renderer*>{behind, floor, front, glass}));
}

TEST(MatchShadersTest, TheMatchShadersAreDeclaredWithTheirDrawnLooks) {
    MatchShaders::Register();
    const engine::Shader* petrification = engine::Shaders::Find("Shader Graphs/IngameUnlitPetrification");
    const engine::Shader* freeze = engine::Shaders::Find("Shader Graphs/IngameUnlitFreeze");
    const engine::Shader* wraith = engine::Shaders::Find("Custom/Effect-ReaperSkill2");
    // Stops the test here if a lookup failed, as the pointers are dereferenced below.
    ASSERT_TRUE(petrification && freeze && wraith);
    EXPECT_EQ(petrification->style, engine::DrawStyle::Greyscale);
    EXPECT_LT(freeze->drawTint.r, freeze->drawTint.b);  // pale blue
    EXPECT_LT(wraith->drawTint.a, 1.0f);                // translucent
    // These properties are not declared by Register itself; they come with the list copied from
    // Standard.
    EXPECT_NE(freeze->Property("_Color"), nullptr);
    EXPECT_NE(freeze->Property("_Flash"), nullptr);
    EXPECT_EQ(engine::Shaders::Find("Custom/DitherableRenderFeatureBlitDither")->style, engine::DrawStyle::Hidden);
}

}  // namespace
