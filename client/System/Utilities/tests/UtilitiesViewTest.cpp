/*
 * Checks helpers that act on engine objects: switching renderers through a hierarchy, computing
 * whole-pixel sizes, creating a matching render texture and finding voice clips. Object trees are
 * built by hand and their components inspected after each call. The voice test also fills a static
 * pool, which it must empty again.
 */
#include <gtest/gtest.h>

#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "tables/SoundTables.h"
#include "tables/tests/TableLoad.h"

namespace {

class ViewTest : public clienttest::CoreFixture {};

struct Dependency final : engine::Component, IVisibleDependency {
    bool shown = false;
    bool GetVisibleDependency() const override { return shown; }
};

TEST_F(ViewTest, SetVisibleReachesInactiveRenderersAndSkipsMarkedOnes) {
    engine::GameObject& root = engine::GameObject::Create("Root");
    auto& own = root.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& hidden = root.CreateChild("Hidden");
    auto& inactive = hidden.AddComponent<engine::SpriteRenderer>();
    // Deactivated before the call, so a search limited to active objects would miss this renderer.
    hidden.SetActive(false);
    engine::GameObject& marked = root.CreateChild("Marked");
    auto& kept = marked.AddComponent<engine::SpriteRenderer>();
    marked.AddComponent<IgnoreSetVisible>();
    auto& underMarked = marked.CreateChild("UnderMarked").AddComponent<engine::SpriteRenderer>();  // the mark is its object's only

    Utilities::SetVisible(&root, false);
    EXPECT_FALSE(own.enabled);
    EXPECT_FALSE(inactive.enabled);
    EXPECT_TRUE(kept.enabled);
    EXPECT_FALSE(underMarked.enabled);
    Utilities::SetVisible(&root, true);
    EXPECT_TRUE(own.enabled);
    EXPECT_TRUE(inactive.enabled);

    auto& dependency = root.AddComponent<Dependency>();
    // Showing is combined with the dependency's answer: a request for true while shown is false
    // disables the renderers.
    Utilities::SetVisible(&root, true);  // the effect is hidden: so are its renderers
    EXPECT_FALSE(own.enabled);
    dependency.shown = true;
    Utilities::SetVisible(&root, true);
    EXPECT_TRUE(own.enabled);
    // A null object must be accepted without effect.
    Utilities::SetVisible(nullptr, true);
}

TEST_F(ViewTest, PixelPerfectSizesRoundEdgesHalfToEven) {
    // The edges are rounded first and then subtracted, so equal widths can give different sizes: a
    // width of 2 from 0.5 covers 0 to 2, while a width of 1 from 1.5 covers 2 to 2, which is
    // nothing.
    struct Case {
        engine::Rect rect;
        float w, h;
    } cases[] = {
        {{0.5f, 0.5f, 2.0f, 2.0f}, 2, 2},   // 0.5 -> 0, 2.5 -> 2
        {{1.5f, 0, 1.0f, 3.0f}, 0, 3},      // 1.5 -> 2 and 2.5 -> 2: no column
        {{1.5f, 0, 2.0f, 3.0f}, 2, 3},      // 1.5 -> 2, 3.5 -> 4
        {{0.2f, 0, 0.2f, 1.0f}, 0, 1},      // both edges round to the same column
        {{10, 20, 100, 50}, 100, 50},
    };
    for (const Case& c : cases) {
        const engine::Vector2 size = Utilities::PixelPerfectSize(c.rect);
        EXPECT_EQ(size.x, c.w) << c.rect.x;
        EXPECT_EQ(size.y, c.h) << c.rect.x;
    }
}

TEST_F(ViewTest, RenderTextureOfAnOverlayGraphic) {
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.MakeRect();
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& child = canvasObject.CreateChild("Image");
    engine::RectTransform& rt = child.MakeRect();
    auto& image = child.AddComponent<engine::Image>();
    rt.SetSizeDelta({64, 32});
    const auto texture = Utilities::CreatePixelPerfectRenderTexture(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 32);
    // A zero width leaves no pixels to draw, so the result is null and callers have to check for
    // it.
    rt.SetSizeDelta({0, 32});
    EXPECT_EQ(Utilities::CreatePixelPerfectRenderTexture(image), nullptr);
}

TEST_F(ViewTest, VoiceClipMissesGiveNoClipAndVolumeZero) {
    VoiceTableRow row;
    row.Key = "Hello";
    row.Volume = 80;
    rk::tables::testing::LoadRows<VoiceTable>({row});
    // A non-zero start shows that a miss overwrites the volume; it is set to 5 again before the
    // second lookup for the same reason.
    float volume = 5;
    EXPECT_EQ(Utilities::GetVoiceClip("Nope", volume), nullptr);
    EXPECT_EQ(volume, 0);
    volume = 5;
    EXPECT_EQ(Utilities::GetVoiceClip("Hello", volume), nullptr);  // no file names
    EXPECT_EQ(volume, 0);
    // Priming gets the lookup past the missing file names, so this miss happens at the clip
    // itself. The row's volume of 80 must still not be reported.
    VoiceController::PrimedResourceFromSourcePool()["Hello"] = "hello_01";
    EXPECT_EQ(Utilities::GetVoiceClip("Hello", volume), nullptr);  // primed, but no such clip
    EXPECT_EQ(volume, 0);
    // The pool is static, so the entry would otherwise remain for later tests.
    VoiceController::PrimedResourceFromSourcePool().clear();
}

}  // namespace
