// The "WidgetGallery" scene drawn in a 640 x 360 window after ten frames against its reference
// picture (apps/rakmoor/tests/reference/WidgetGallery.png): a pixel differs when a channel is off
// by more than 8, and at most 0.5 % of the pixels may differ. RK_UPDATE_REFERENCE=1 rewrites the
// reference; on a failure the actual picture is written to the temporary folder.
#include "client/RakmoorsContentUI/WidgetGallery.h"
#include "platform/engine/window/tests/WindowTestKit.h"
#include "platform/tween/EngineTweens.h"

namespace {

using engine::window::testing::DemoWindow;

TEST(WidgetGallery, MatchesTheReference) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    tween::Manager::Global().Clear();
    tween::InstallDriver(win.eng);
    if (!engine::SceneRegistry::Global().Find("WidgetGallery")) RegisterWidgetGallery();
    win.eng.Scenes().LoadScene("WidgetGallery");
    for (int i = 0; i < 10; ++i) win.Frame();
    int w = 0, h = 0;
    const auto actual = win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    const char* src = std::getenv("RK_SOURCE_DIR");
    const auto reference = std::filesystem::path(src ? src : ".") / "apps/rakmoor/tests/reference/WidgetGallery.png";
    if (const char* update = std::getenv("RK_UPDATE_REFERENCE"); update && std::string_view(update) == "1") {
        ASSERT_TRUE(engine::window::testing::SavePng(actual, w, h, reference));
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    std::vector<std::uint8_t> expected;
    int ew = 0, eh = 0;
    ASSERT_TRUE(engine::window::testing::LoadPng(reference, expected, ew, eh)) << reference;
    ASSERT_EQ(ew, w);
    ASSERT_EQ(eh, h);
    std::size_t bad = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(actual[i + c]) - int(expected[i + c])));
        if (worst > 8) ++bad;
    }
    const std::size_t pixels = actual.size() / 4;
    if (bad * 200 > pixels) {
        const auto out = std::filesystem::temp_directory_path() / "WidgetGallery.actual.png";
        engine::window::testing::SavePng(actual, w, h, out);
        ADD_FAILURE() << bad << " of " << pixels << " pixels differ by more than 8; the actual picture is " << out;
    }
    tween::Manager::Global().Clear();
}

}  // namespace
