// A font that is not there and a clip that cannot be decoded: each is logged once by its name and
// drawn with the default font or played as nothing; the frames go on.
#include <algorithm>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

TEST(WindowAssets, MissingFontAndDamagedClipAreLoggedOnceAndSkipped) {
    RK_NEED_DISPLAY();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rk::LogCapture log(rk::LogLevel::Warning);
    {
        DemoWindow win(/*audio=*/true, /*loadDemo=*/false);
        ASSERT_TRUE(win.backend) << win.error;
        const int errors = win.backend->Errors();
        GameObject& root = GameObject::Create("Canvas");
        root.MakeRect();
        root.AddComponent<Canvas>();
        GameObject& label = root.CreateChild("Label");
        label.MakeRect().SetSizeDelta({200, 40});
        Text& text = label.AddComponent<Text>();
        text.SetFontName("NoSuchFont");
        text.SetText("Hello");
        auto clip = std::make_shared<AudioClip>();
        clip->name = "noise";
        clip->length = 1;
        clip->bytes = {1, 2, 3, 4, 5};
        AudioSource& source = root.AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.Play();
        for (int i = 0; i < 3; ++i) win.FrameAndPresent();
        EXPECT_EQ(win.backend->LastStats().glyphs, 5);  // drawn with the default font
        EXPECT_EQ(win.backend->Errors(), errors);
    }
    unsetenv("SDL_AUDIODRIVER");
    auto count = [&](std::string_view fragment) {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&](const rk::LogCapture::Line& l) { return l.text.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(count("font 'NoSuchFont' was not found"), 1);
    EXPECT_EQ(count("audio clip 'noise' could not be decoded"), 1);
}

}  // namespace
}  // namespace engine::window::testing
