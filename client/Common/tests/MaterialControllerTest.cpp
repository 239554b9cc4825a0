/*
 * Tests of the controller that recolours and reshades a whole model, together with its shader
 * cache, the RGB colour type and the texture sequencer. Changes go in through the controller and
 * are read back from the renderers' materials. Some tests also write to a material directly, which
 * shows when the controller skips a request and which colours it takes as the ones to restore. A
 * round runs from a property's first change to the next restore.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Common/MaterialController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

namespace {

// A model of two mesh renderers (one with an outline material) and a particle renderer.
class MaterialControllerTest : public ::testing::Test {
protected:
    // The controller is added last, when the renderers and materials it collects are in place. The
    // arm is inactive and the sparks use a particle renderer, so both collection rules have a
    // case.
    MaterialControllerTest() {
        engine::Shaders::Register({"Test/Freeze", engine::DrawStyle::Transparent, 2000, {}});
        model = &engine::GameObject::Create("Model");
        body = &model->CreateChild("Body").AddComponent<engine::MeshRenderer>();
        auto bodyMaterial = std::make_shared<engine::Material>("Standard");
        bodyMaterial->name = "Body";
        bodyMaterial->SetColor("_Color", {0.5f, 0.6f, 0.7f, 0.8f});
        auto outline = std::make_shared<engine::Material>("Unlit/Transparent");
        outline->name = "Outline_Body";
        body->sharedMaterials = {bodyMaterial, outline};
        engine::GameObject& arm = model->CreateChild("Arm");
        arm.SetActive(false);
        // The local reference named arm hides the member here, so the member needs this.
        this->arm = &arm.AddComponent<engine::MeshRenderer>();
        this->arm->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        engine::GameObject& sparks = model->CreateChild("Sparks");
        sparks.AddComponent<engine::ParticleSystem>();
        sparks.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        controller = &model->AddComponent<MaterialController>();
    }
    // The indices follow the order of the body's shared materials: 0 is the body material, 1 the
    // outline.
    engine::Material& BodyMaterial() { return *body->Materials()[0]; }
    engine::Material& OutlineMaterial() { return *body->Materials()[1]; }
    engine::Material& ArmMaterial() { return *arm->Materials()[0]; }

    engine::Engine eng;
    engine::GameObject* model = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* arm = nullptr;
    MaterialController* controller = nullptr;
};

TEST_F(MaterialControllerTest, CollectsInactiveRenderersButNotParticleRenderers) {
    ASSERT_EQ(controller->Renderers().size(), 2u);
    EXPECT_EQ(controller->Renderers()[0], body);
    EXPECT_EQ(controller->Renderers()[1], arm);
    // Two materials of the body and one of the arm; a collected particle renderer would make it
    // four.
    EXPECT_EQ(controller->Materials().size(), 3u);
}

TEST_F(MaterialControllerTest, SettersKeepTheOtherChannelsAndRepeatsAreSkipped) {
    controller->SetAlpha("_Color", 0.25f);
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0.5f, 0.6f, 0.7f, 0.25f}));
    controller->SetRGB("_Color", {1, 0, 0});
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{1, 0, 0, 0.25f}));

    // The same rgb again changes nothing, even on a material changed elsewhere since.
    BodyMaterial().SetColor("_Color", {0, 0, 1, 1});
    // A request is compared with the last one made, not with the material's present colour, so the
    // blue written directly stays.
    controller->SetRGB("_Color", {1, 0, 0});
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0, 0, 1, 1}));
    controller->SetAlpha("_Color", 0.25f);
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0, 0, 1, 1}));
    // The alpha differs by 1e-6, a squared distance of about 1e-12, so this counts as a repeat of
    // the rgb and alpha set separately before.
    controller->SetColor("_Color", {1, 0, 0, 0.25f + 1e-6f});  // within 1e-10 squared distance
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0, 0, 1, 1}));
    controller->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0, 1, 0, 1}));
}

// Each property is changed twice before the restore. If the second change also stored defaults,
// the restore would bring back red or an alpha of 0.
TEST_F(MaterialControllerTest, RestorePutsBackTheColoursFromBeforeEachPropertysFirstChange) {
    const engine::Color bodyFlash = BodyMaterial().GetColor("_Flash");
    controller->SetRGB("_Flash", {1, 0, 0});
    controller->SetRGB("_Flash", {0, 1, 0});
    controller->SetAlpha("_Color", 0);
    controller->SetAlpha("_Color", 0.5f);
    controller->Restore();
    EXPECT_EQ(BodyMaterial().GetColor("_Flash"), bodyFlash);
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0.5f, 0.6f, 0.7f, 0.8f}));
    // The arm's colour was not set by the fixture, so white is what its material started with.
    EXPECT_EQ(ArmMaterial().GetColor("_Color"), engine::Color::White());
    // Forgotten: the same request applies again.
    controller->SetAlpha("_Color", 0.5f);
    // An alpha of 0.5 was also the last request before the restore; had it been remembered, this
    // one would be skipped and the arm would stay at 1.
    EXPECT_EQ(ArmMaterial().GetColor("_Color").a, 0.5f);
}

// A pooled model (a train's cargo) flashed, restored, changed while it waits, then flashed again:
// each round keeps the colours from before that round's first change and restores exactly those.
TEST_F(MaterialControllerTest, EachRoundAfterARestoreKeepsAndRestoresItsOwnColours) {
    // The body gets a flash colour of its own, so the restored value cannot be confused with the
    // shader's default.
    const engine::Color bodyFlash{0.3f, 0.3f, 0.3f, 1};
    BodyMaterial().SetColor("_Flash", bodyFlash);
    controller->SetRGB("_Flash", {1, 0, 0});
    controller->SetAlpha("_Color", 0.5f);
    EXPECT_EQ(BodyMaterial().GetColor("_Flash"), (engine::Color{1, 0, 0, 1}));
    controller->Restore();
    EXPECT_EQ(BodyMaterial().GetColor("_Flash"), bodyFlash);
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0.5f, 0.6f, 0.7f, 0.8f}));

    // Changed while back in the pool: the next round's defaults are these.
    BodyMaterial().SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    ArmMaterial().SetColor("_Flash", {0, 0, 1, 0.25f});
    // The same requests as before the restore apply again: nothing is remembered of them.
    controller->SetRGB("_Flash", {1, 0, 0});
    // Only the rgb is replaced: the alpha of 0.25 written while the model waited is kept, for this
    // material alone.
    EXPECT_EQ(ArmMaterial().GetColor("_Flash"), (engine::Color{1, 0, 0, 0.25f}));
    controller->SetAlpha("_Color", 0.5f);
    // The rgb comes from the colour written between the rounds; the first round's 0.5, 0.6, 0.7 is
    // gone.
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
    controller->SetRGB("_Flash", {0, 1, 0});  // a second change keeps the round's first default
    controller->Restore();
    EXPECT_EQ(BodyMaterial().GetColor("_Flash"), bodyFlash);
    EXPECT_EQ(ArmMaterial().GetColor("_Flash"), (engine::Color{0, 0, 1, 0.25f}));
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // A restore with nothing changed since writes nothing back.
    BodyMaterial().SetColor("_Color", {1, 1, 1, 1});
    // The second restore has no stored defaults left, so the white written just before survives.
    // Stored ones would put back 0.1, 0.2, 0.3, 0.4.
    controller->Restore();
    EXPECT_EQ(BodyMaterial().GetColor("_Color"), (engine::Color{1, 1, 1, 1}));
}

TEST_F(MaterialControllerTest, ShaderSwapsSkipOutlinesUntilTheReset) {
    const engine::Shader* freeze = MaterialController::FindShaderFromShaderCache("Test/Freeze");
    ASSERT_NE(freeze, nullptr);
    controller->SetShader(freeze);
    EXPECT_EQ(BodyMaterial().ShaderName(), "Test/Freeze");
    EXPECT_EQ(ArmMaterial().ShaderName(), "Test/Freeze");
    EXPECT_EQ(OutlineMaterial().ShaderName(), "Unlit/Transparent");
    // A null shader gives the swapped materials their own shader back.
    controller->SetShader(nullptr);
    EXPECT_EQ(BodyMaterial().ShaderName(), "Standard");

    // ResetShader gives outline materials their default too.
    OutlineMaterial().SetShader("Test/Freeze");
    controller->SetShader(nullptr);  // already none: nothing happens
    EXPECT_EQ(OutlineMaterial().ShaderName(), "Test/Freeze");
    controller->ResetShader();
    EXPECT_EQ(OutlineMaterial().ShaderName(), "Unlit/Transparent");
}

TEST_F(MaterialControllerTest, DestroyingTheControllerRestoresTheModel) {
    controller->SetShader(MaterialController::FindShaderFromShaderCache("Test/Freeze"));
    controller->SetAlpha("_Color", 0);
    // Immediate destruction runs the cleanup within this call, so the materials can be checked
    // without stepping a frame.
    eng.DestroyImmediate(controller);
    EXPECT_EQ(BodyMaterial().ShaderName(), "Standard");
    EXPECT_EQ(BodyMaterial().GetColor("_Color").a, 0.8f);
}

TEST_F(MaterialControllerTest, TheShaderCacheLooksAPathUpOnce) {
    // The counter is static and may already include lookups of other tests, so the difference is
    // compared.
    const std::size_t before = MaterialController::ShaderCacheLookups();
    const engine::Shader* a = MaterialController::FindShaderFromShaderCache("Test/NotThere");
    const engine::Shader* b = MaterialController::FindShaderFromShaderCache("Test/NotThere");
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(MaterialController::ShaderCacheLookups(), before + 1);
    // Registered later: the cached miss still answers none.
    engine::Shaders::Register({"Test/NotThere", engine::DrawStyle::Transparent, 2000, {}});
    // A shader must therefore be registered before its path is first asked for.
    EXPECT_EQ(MaterialController::FindShaderFromShaderCache("Test/NotThere"), nullptr);
}

TEST(RGBColorTest, ConversionsAndText) {
    // The alpha of 0.4 is dropped in the conversion; the way back, below, gives an alpha of 1.
    EXPECT_EQ(RGBColor(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}), (RGBColor{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(RGBColor::HideColor.ToColor(), (engine::Color{0.355f, 0.355f, 0.355f, 1}));
    EXPECT_EQ(RGBColor(1, 0.5f, 0).ToString(), "RGB(1, 0.5, 0)");
}

TEST(MaterialTextureSequencerTest, CyclesTexturesByDelay) {
    engine::Engine eng;
    engine::GameObject& object = engine::GameObject::Create("Sequenced");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
    auto& sequencer = object.AddComponent<MaterialTextureSequencer>();
    sequencer.renderer = &renderer;
    for (int i = 0; i < 3; ++i) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "frame" + std::to_string(i);
        sequencer.Textures.push_back(sprite);
    }
    struct Step {
        double dt;
        int frame;
    };
    // 0.15 s: one frame; then a whole second: ten frames at once (wrapping).
    for (const Step step : {Step{0.05, 0}, Step{0.1, 1}, Step{1.0, 2}}) {
        eng.Step(step.dt);
        EXPECT_EQ(sequencer.Frame(), step.frame) << step.dt;
        EXPECT_EQ(renderer.GetMaterial()->MainTexture(), sequencer.Textures[static_cast<std::size_t>(step.frame)]) << step.dt;
    }
}

}  // namespace
