#include "client/Mobile/ScreenFitting.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/RectTransform.h"

namespace {

class ScreenFittingTest : public clienttest::CoreFixture {
protected:
    engine::GameObject& Canvas(float scale) {
        engine::GameObject& go = eng.CreateObject("Canvas");
        go.MakeRect();
        go.AddComponent<engine::Canvas>().SetScaleFactor(scale);
        return go;
    }
};

TEST_F(ScreenFittingTest, SafeAreaInsetsLeftRightAndBottomOnly) {
    struct Case {
        engine::Rect safe;
        bool bottom;
        engine::Vector2 min, max;
    };
    for (const Case& c : {
             Case{{88, 0, 2312, 1080}, true, {40, 0}, {-40, 0}},       // the right inset repeats the left edge
             Case{{0, 0, 2312, 1080}, true, {0, 0}, {0, 0}},           // a notch on the right: no side insets
             Case{{88, 30, 2224, 1050}, false, {40, 0}, {-40, 0}},     // the bottom flag off
             Case{{88, 30, 2224, 1000}, true, {40, 11}, {-40, 0}},     // the top is never inset
             Case{{6, 0, 2394, 1080}, true, {0, 0}, {0, 0}}}) {        // below the margin: 0
        eng.GetDevice().SetScreen(2400, 1080, 400);
        eng.GetDevice().SetSafeArea(c.safe);
        engine::GameObject& canvas = Canvas(2);
        engine::GameObject& panel = canvas.CreateChild("Panel");
        panel.SetActive(false);
        panel.MakeRect();
        auto& area = panel.AddComponent<SafeArea>();
        area.Margin = 4;
        area.Bottom = c.bottom;
        panel.SetActive(true);
        const auto* rt = panel.GetRectTransform();
        EXPECT_EQ(rt->AnchorMin(), (engine::Vector2{0, 0}));
        EXPECT_EQ(rt->AnchorMax(), (engine::Vector2{1, 1}));
        EXPECT_TRUE(engine::Near(rt->OffsetMin(), c.min)) << c.safe.x << " " << rt->OffsetMin().x << "," << rt->OffsetMin().y;
        EXPECT_TRUE(engine::Near(rt->OffsetMax(), c.max)) << c.safe.x << " " << rt->OffsetMax().x << "," << rt->OffsetMax().y;
        area.UpdateSize(false);
        EXPECT_TRUE(engine::Near(rt->OffsetMin(), {0, 0}));
    }
}

TEST_F(ScreenFittingTest, FoldAndScalerRatios) {
    struct Case {
        int w, h;
        bool folded;     // the fold size applies (width / height < 1.3)
        float match;     // the scaler's match afterwards (0.6 = the scene's value kept)
    };
    for (const Case& c : {Case{2208, 1768, true, 0.25f}, Case{2400, 1080, false, 0.6f}, Case{2048, 1536, false, 0.6f},
                          Case{1300, 1000, false, 0.25f}}) {
        eng.GetDevice().SetScreen(c.w, c.h, 400);
        engine::GameObject& canvas = Canvas(1);
        canvas.SetActive(false);
        auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
        scaler.matchWidthOrHeight = 0.6f;
        canvas.AddComponent<CanvasScalerAutoSetter>();
        engine::GameObject& panel = canvas.CreateChild("Panel");
        panel.MakeRect().SetSizeDelta({100, 100});
        auto& fold = panel.AddComponent<FoldResolutionHelper>();
        fold.ResizeX = 1600;
        fold.ResizeY = 900;
        canvas.SetActive(true);
        Frames(1);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_EQ(panel.GetRectTransform()->SizeDelta(), c.folded ? engine::Vector2(1600, 900) : engine::Vector2(100, 100))
            << c.w << "x" << c.h;
    }
    // Without a size the ratios scale the object.
    eng.GetDevice().SetScreen(2208, 1768, 400);
    engine::GameObject& panel = Canvas(1).CreateChild("Panel");
    panel.MakeRect();
    auto& fold = panel.AddComponent<FoldResolutionHelper>();
    fold.ResizeRatioX = 0.8f;
    fold.ResizeRatioY = 0.9f;
    Frames(1);
    EXPECT_EQ(panel.GetTransform().LocalScale(), (engine::Vector3{0.8f, 0.9f, 0}));
}

}  // namespace
