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

// A window resized (or a phone turned) changes the screen after the UI was made: each fitting
// follows the device's new screen, and a wider screen gets the scene's own layout back.
TEST_F(ScreenFittingTest, FittingsFollowTheScreenWhenItChanges) {
    eng.GetDevice().SetScreen(2400, 1080, 400);
    eng.GetDevice().SetSafeArea({88, 0, 2312, 1080});
    engine::GameObject& canvas = eng.CreateObject("Canvas");
    canvas.SetActive(false);
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1200, 540};
    scaler.matchWidthOrHeight = 1;  // scale 2 on 2400 x 1080
    canvas.AddComponent<CanvasScalerAutoSetter>();
    engine::GameObject& panel = canvas.CreateChild("Panel");
    panel.MakeRect();
    panel.AddComponent<SafeArea>();
    engine::GameObject& popup = panel.CreateChild("Popup");
    popup.MakeRect().SetSizeDelta({100, 100});
    auto& fold = popup.AddComponent<FoldResolutionHelper>();
    fold.ResizeX = 1600;
    fold.ResizeY = 900;
    canvas.SetActive(true);
    Frames(1);
    const auto* rt = panel.GetRectTransform();
    const auto* popupRt = popup.GetRectTransform();
    EXPECT_TRUE(engine::Near(rt->OffsetMin(), {44, 0}));

    // A squarer screen: the scaler's match becomes 0.25, the fold size applies, and the safe
    // area (the whole screen after a resize) insets nothing.
    eng.GetDevice().SetScreen(2208, 1768, 400);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.25f);
    EXPECT_EQ(popupRt->SizeDelta(), engine::Vector2(1600, 900));
    EXPECT_TRUE(engine::Near(rt->OffsetMin(), {0, 0}));
    // A notch again, on a screen at another scale: the inset in UI units follows the scale.
    eng.GetDevice().SetSafeArea({120, 0, 2088, 1768});
    const float scale = canvas.GetComponent<engine::Canvas>()->ScaleFactor();
    EXPECT_TRUE(engine::Near(rt->OffsetMin(), {120 / scale, 0}));

    // Wide again: the scene's own match and size come back.
    eng.GetDevice().SetScreen(2400, 1080, 400);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 1);
    EXPECT_EQ(popupRt->SizeDelta(), engine::Vector2(100, 100));
}

}  // namespace
