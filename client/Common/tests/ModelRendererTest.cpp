/*
 * Tests of the renderer that shows a 3D model in a UI element, and of the result-scene heights.
 * The fixture clears the shared root slots and builds complete elements under a canvas; the tests
 * initialise them, then follow the slot, texture, colours and rotation through resizing, dragging,
 * release and destruction. Slots outlive a single renderer, so several tests check which index the
 * next one receives.
 */
#include "client/Common/ModelRenderer.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"

namespace {

class ModelRendererTest : public clienttest::CoreFixture {
protected:
    // The slots are static, so without this reset the expected indices would depend on the tests
    // run before.
    ModelRendererTest() {
        ModelRenderer::ResetRootSlots();
        canvas = &eng.CreateObject("Canvas");
        canvas->MakeRect();
        canvas->AddComponent<engine::Canvas>();
    }
    // An element with its two images, a camera and a touch pad, made inactive.
    ModelRenderer& Make(engine::Vector2 size = {300, 400}) {
        // The element stays inactive while its references are wired; activation is left to
        // Initialize.
        engine::GameObject& go = canvas->CreateChild("ModelRenderer");
        go.SetActive(false);
        go.MakeRect().SetSizeDelta(size);
        auto& r = go.AddComponent<ModelRenderer>();
        auto& normal = go.CreateChild("Normal");
        normal.MakeRect().StretchToParent();
        r.normalImage = &normal.AddComponent<engine::RawImage>();
        auto& additive = go.CreateChild("Additive");
        additive.MakeRect().StretchToParent();
        r.additiveImage = &additive.AddComponent<engine::RawImage>();
        engine::GameObject& cam = go.CreateChild("Camera");
        // This local placement reappears under the root: the camera of root 3 is expected at x =
        // -100 + 150 = 50, with y 1 and z -5.
        cam.GetTransform().SetLocalPosition({0, 1, -5});
        r.renderCamera = &cam.AddComponent<engine::Camera>();
        auto& pad = go.CreateChild("Touch");
        pad.MakeRect().StretchToParent();
        pad.AddComponent<engine::Image>();
        r.touchArea = &pad.AddComponent<TouchPad>();
        return r;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(ModelRendererTest, RootSlotsDoubleAndAreReused) {
    std::vector<ModelRenderer*> renderers;
    // Five slots are filled by indices 0 to 4, and the sixth renderer forces the doubling to ten.
    for (int i = 0; i < 6; ++i) {
        renderers.push_back(&Make());
        renderers.back()->Initialize(true);
        EXPECT_EQ(renderers.back()->RootIndex(), i);
    }
    EXPECT_EQ(ModelRenderer::RootSlotCount(), 10u);
    // The camera sits under the root at its local placement; root k at -100 + 50 k.
    EXPECT_TRUE(engine::Near(renderers[3]->RenderCamera()->GetTransform().Position(), {50, 1, -5}));

    // Initialising again keeps the slot and only resets the holder's rotation.
    renderers[1]->ModelTransform()->SetLocalEulerAngles({0, 45, 0});
    renderers[1]->Initialize(true);
    EXPECT_EQ(renderers[1]->RootIndex(), 1);
    EXPECT_TRUE(engine::Near(renderers[1]->ModelTransform()->LocalRotation(), engine::Quaternion::Identity()));

    renderers[2]->Release();
    EXPECT_EQ(renderers[2]->RootIndex(), -1);
    EXPECT_FALSE(renderers[2]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(renderers[2]->RenderCamera() != nullptr);  // moved back under the element
    ModelRenderer& next = Make();
    next.Initialize(true);
    // Slots 6 to 9 are free too, so the search must take the lowest free one. Root 2 lies at x =
    // -100 + 100 = 0.
    EXPECT_EQ(next.RootIndex(), 2);
    EXPECT_FLOAT_EQ(next.ModelTransform()->Position().x, 0);

    // A root destroyed by other means frees its slot.
    eng.DestroyImmediate(&renderers[0]->ModelTransform()->Parent()->GetGameObject());
    ModelRenderer& after = Make();
    after.Initialize(true);
    EXPECT_EQ(after.RootIndex(), 0);
    renderers[4]->Release();
    renderers[4]->Release();  // idle: only deactivates
    EXPECT_EQ(renderers[4]->RootIndex(), -1);
}

// Releases its renderer when it goes, as the party slots do.
class ReleasesOnDestroy : public engine::Component {
public:
    ModelRenderer* renderer = nullptr;
    // The pointer must be set before the object goes, as it is used without a check.
    void OnDestroy() override { renderer->Release(); }
};

// Release runs here from another component's destruction on the same element, while that element
// is going away. Slot 0 must still come free for the next renderer.
TEST_F(ModelRendererTest, AReleaseWhileTheElementIsDestroyedFreesItsSlot) {
    ModelRenderer& r = Make();
    r.Initialize(true);
    ASSERT_EQ(r.RootIndex(), 0);
    r.GetGameObject().AddComponent<ReleasesOnDestroy>().renderer = &r;
    eng.DestroyImmediate(&r.GetGameObject());
    ModelRenderer& next = Make();
    next.Initialize(true);
    EXPECT_EQ(next.RootIndex(), 0);
}

TEST_F(ModelRendererTest, ColourTextureAndRotation) {
    ModelRenderer& r = Make();
    r.Initialize(true);
    Frames(1);
    ASSERT_TRUE(r.RenderTexture());
    EXPECT_EQ(r.RenderTexture()->width, 300);
    EXPECT_EQ(r.RenderTexture()->height, 400);
    EXPECT_EQ(r.RenderCamera()->targetTexture, r.RenderTexture());
    EXPECT_TRUE(r.RenderCamera()->Enabled());
    // Holding the first texture keeps it alive, so a new one cannot get the same address and the
    // comparison after the resize is reliable.
    const auto first = r.RenderTexture();
    Frames(3);
    EXPECT_EQ(r.RenderTexture(), first);  // not rebuilt without a size change
    r.GetGameObject().GetRectTransform()->SetSizeDelta({200, 100});
    Frames(1);
    EXPECT_NE(r.RenderTexture(), first);
    EXPECT_EQ(r.RenderTexture()->width, 200);

    // A zero-size rectangle: no texture, camera and images off.
    r.GetGameObject().GetRectTransform()->SetSizeDelta({0, 100});
    Frames(1);
    EXPECT_EQ(r.RenderTexture(), nullptr);
    EXPECT_FALSE(r.RenderCamera()->Enabled());
    EXPECT_FALSE(r.normalImage->Enabled());

    struct Case {
        engine::Color color;
        bool updates;
    };
    r.normalImage->SetColor({9, 9, 9, 9});
    for (const Case& c : {Case{{1 + 5e-6f, 1, 1, 1}, false}, Case{{1, 1, 1 - 1e-4f, 1}, true}}) {
        // The marker colour shows whether SetColor wrote to the image. A difference of 5e-6 is
        // ignored and leaves it, while 1e-4 is applied.
        r.normalImage->SetColor({9, 9, 9, 9});
        r.SetColor(c.color);
        // The normal image takes black with the colour's alpha, and the additive image takes the
        // colour itself.
        EXPECT_EQ(r.normalImage->GetColor() == (engine::Color{0, 0, 0, 1}), c.updates) << c.updates;
        if (c.updates) {
            EXPECT_EQ(r.additiveImage->GetColor(), c.color);
        }
    }
    r.SetAlpha(0.5f);
    EXPECT_EQ(r.normalImage->GetColor(), (engine::Color{0, 0, 0, 0.5f}));

    // On a 2160-pixel-high screen a 10-pixel drag to the right turns the model by -20 degrees.
    eng.GetDevice().SetScreen(3840, 2160, 400);
    engine::PointerEventData e;
    e.position = {100, 100};
    // The press sets the point from which the first drag is measured.
    r.TouchArea()->OnPointerDown(e);
    e.position = {110, 100};
    r.TouchArea()->OnDrag(e);
    EXPECT_TRUE(engine::Near(r.ModelTransform()->LocalRotation(), engine::Quaternion::Euler(0, -20, 0)));
    r.isRotatable = false;
    e.position = {200, 100};
    // This drag covers 90 pixels; at the rate above it would turn the model by a further -180
    // degrees if rotation were still allowed.
    r.TouchArea()->OnDrag(e);
    EXPECT_TRUE(engine::Near(r.ModelTransform()->LocalRotation(), engine::Quaternion::Euler(0, -20, 0)));
}

TEST(ModelRendererConfigs, ResultHeightsByUnitType) {
    const ModelRendererConfigs* c = ModelRendererConfigs::Instance();
    ASSERT_NE(c, nullptr);
    // Comparing with the field keeps the test valid when the height is tuned.
    EXPECT_EQ(c->GetResultScenePositionY_ByUnitType("C"), c->ResultScene_TypeC_PostionY);
    for (const char* other : {"a", "d", "", "AB", "E"}) EXPECT_EQ(c->GetResultScenePositionY_ByUnitType(other), 0.0f) << other;
}

}  // namespace
