// Every popup, toast and blocker that the start-up road and the match raise, opened one at a time
// in a hidden 960 x 540 window on the built sample content: the popup's frame lies inside the
// window, each shown text lies inside the frame and its rectangle holds pixels of the text's
// colour, and no shown image is drawn without a picture. RK_GALLERY_DIR=<folder> also writes
// each picture there (to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupBlocker.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/Tutorial/TutorialPresentation.h"
#include "platform/engine/window/tests/WindowTestKit.h"
#include "platform/tasks/Scheduler.h"
#include "tables/Tables.h"

namespace {

namespace fs = std::filesystem;
using engine::window::testing::SavePng;

// Corners are kept as left, top, right and bottom, with y growing downward. Inside allows one
// pixel of overhang by default, so a text starting at x 99.5 still lies in a frame starting at
// 100, while one starting at 98.5 does not.
struct ScreenRect {
    float x0, y0, x1, y1;  // pixels, origin top-left
    bool Inside(const ScreenRect& o, float slack = 1) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

// Takes the smallest and largest corner coordinates, so a rotated rectangle yields its upright
// bounding box. The flip then swaps the y ends: in a 540 high window, world y 200 to 300 becomes
// rows 240 to 340.
ScreenRect OnScreen(const engine::RectTransform& rt, int height) {
    const auto corners = rt.GetWorldCorners();
    ScreenRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        r.x0 = std::min(r.x0, c.x);
        r.x1 = std::max(r.x1, c.x);
        r.y0 = std::min(r.y0, c.y);
        r.y1 = std::max(r.y1, c.y);
    }
    // World y grows upward from the bottom of the window.
    return {r.x0, static_cast<float>(height) - r.y1, r.x1, static_cast<float>(height) - r.y0};
}

// A graphic that is enabled but faded to an alpha of 0.01 or less counts as hidden, so the checks
// below pass over it.
bool Visible(const engine::Graphic& g) { return g.IsActiveAndEnabled() && g.EffectiveAlpha() > 0.01f; }

class PopupGallery : public ::testing::Test {
protected:
    // Besides sizing the window, W is the row length CountNear uses to index the picture, so the
    // pixels read back must have this size.
    static constexpr int W = 960, H = 540;

    void SetUp() override {
        RK_NEED_DISPLAY();
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
        // SetUp runs for each test of the fixture, but the function-local static makes these
        // registrations run once per process.
        static const bool registered = (RegisterRakmoorsCore(), RegisterSound(), RegisterPopup(), RegisterCDNUpdatePopup(),
                                        RegisterTutorialPresentation(), true);
        (void)registered;
        engine::window::InstallSampleContent(eng, RK_BUILT_CONTENT_DIR);
        std::ifstream language(fs::path(RK_BUILT_CONTENT_DIR) / "Table/Language.bytes", std::ios::binary);
        ASSERT_TRUE(language) << "no built Language table in " << RK_BUILT_CONTENT_DIR;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(language), {}};
        Tables::Load_Seperate(bytes, "Language");
        engine::window::WindowOptions options;
        options.width = W;
        options.height = H;
        options.hidden = true;
        options.software = true;
        options.audio = false;
        options.contentDir = RK_BUILT_CONTENT_DIR;
        backend = engine::window::WindowBackend::Open(eng, options, &error);
        ASSERT_TRUE(backend) << error;
        eng.SetBackend(backend.get());
        // A scene behind the popups: a mid-grey canvas, so a popup's dim shows.
        engine::GameObject& screen = engine::GameObject::Create("Screen");
        screen.MakeRect();
        screen.AddComponent<engine::Canvas>();
        engine::GameObject& fill = screen.CreateChild("Fill");
        fill.MakeRect().StretchToParent();
        // Grey 120 is more than 60 away from both 0 and 255, so CountNear does not take bare
        // background for black or white text.
        fill.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(120, 120, 120));
    }
    // The tables and the main scheduler are shared by the whole process and outlive the fixture,
    // so they are emptied here for the next test. Exists is asked before Instance because a test
    // may end before it has touched the popup manager.
    void TearDown() override {
        if (PopupManager* m = PopupManager::Exists() ? PopupManager::Instance() : nullptr) m->CloseAll();
        Tables::Clear();
        tasks::Scheduler::Main().Reset();
    }

    // Steps a fixed 1/60 s per frame, so the default 20 frames are a third of a second of engine
    // time however fast the machine is. The picture is read after the last frame. The size checks
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::vector<std::uint8_t> Draw(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            backend->PollEvents(eng);
            eng.Step(1.0 / 60);
            backend->BeginFrame(eng);
            backend->Draw(eng);
        }
        int w = 0, h = 0;
        auto pixels = backend->ReadPixels(w, h);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return pixels;
    }

    // Pixels of the rectangle within 60 of the colour on every channel.
    static int CountNear(const std::vector<std::uint8_t>& px, const ScreenRect& r, engine::Color c) {
        int n = 0;
        // For white the wanted value is 255, so channels from 195 up count, which takes in part of
        // the softened glyph edges.
        const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
        // The bounds are cut to the window, so a rectangle reaching past an edge never indexes
        // outside the picture; one wholly outside gives 0.
        for (int y = std::max(0, static_cast<int>(r.y0)); y < std::min(H, static_cast<int>(r.y1)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x0)); x < std::min(W, static_cast<int>(r.x1)); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4];
                if (std::abs(p[0] - want[0]) <= 60 && std::abs(p[1] - want[1]) <= 60 && std::abs(p[2] - want[2]) <= 60) ++n;
            }
        return n;
    }

    // The checks on one open popup (and its blocker, when it has one).
    void Check(const std::string& name, PopupBase& popup) {
        SCOPED_TRACE(name);
        // Drawing comes before any rectangle is measured, so positions and pixels belong to the
        // same settled frame.
        const auto px = Draw();
        // Saved ahead of the checks, so a popup that fails them still leaves its picture.
        if (const char* dir = std::getenv("RK_GALLERY_DIR")) SavePng(px, W, H, fs::path(dir) / (name + ".png"));
        const engine::RectTransform* frameRect = popup.GetGameObject().GetRectTransform();
        ASSERT_NE(frameRect, nullptr);
        const ScreenRect frame = OnScreen(*frameRect, H);
        EXPECT_TRUE(frame.Inside({0, 0, W, H})) << "frame " << frame.x0 << "," << frame.y0 << " - " << frame.x1 << "," << frame.y1;
        int texts = 0;
        for (engine::Text* text : popup.GetGameObject().GetComponentsInChildren<engine::Text>()) {
            if (!Visible(*text) || text->GetText().empty()) continue;
            ++texts;
            const ScreenRect r = OnScreen(*text->GetRectTransform(), H);
            EXPECT_TRUE(r.Inside(frame)) << "'" << text->GetText() << "' lies outside the frame";
            // The area bounds the ink from above: a 100 x 20 text has 2000 pixels, so 20 to 1199
            // near its colour pass. 1200 or more means the background has the text's colour too,
            // and the words could not be read.
            const float area = (r.x1 - r.x0) * (r.y1 - r.y0);
            const int ink = CountNear(px, r, text->GetColor());
            EXPECT_GE(ink, 20) << "'" << text->GetText() << "' shows no text pixels";
            EXPECT_LT(static_cast<float>(ink), area * 0.6f) << "'" << text->GetText() << "' is a flat block of its colour";
        }
        // Without this, a popup showing no text would pass, as the loop would have checked
        // nothing.
        EXPECT_GT(texts, 0) << "no text shown";
        std::vector<engine::Image*> images = popup.GetGameObject().GetComponentsInChildren<engine::Image>();
        // The search above covers only the popup's own object and its children, so the blocker's
        // image is added separately; it may be null, which the loop skips.
        if (PopupBlocker* blocker = popup.Blocker()) images.push_back(blocker->Image.Get());
        for (engine::Image* image : images) {
            if (!image || !Visible(*image)) continue;
            EXPECT_NE(image->GetSprite(), nullptr) << "image '" << image->GetGameObject().Name() << "' has no picture";
        }
    }

    engine::Engine eng;
    std::unique_ptr<engine::window::WindowBackend> backend;
    std::string error;
};

TEST_F(PopupGallery, EveryPopupIsDrawnWhole) {
    if (!backend) return;
    PopupManager& popups = *PopupManager::Instance();
    const std::string caption = "Could not connect to the server. (UP)";
    struct Case {
        const char* name;
        std::function<PopupBase*()> open;
    };
    // The openers are stored as functions so that each popup is raised only when its turn comes.
    // They capture the locals by reference and must not outlive this test body.
    const std::vector<Case> cases{
        {"CommonPopup", [&] { return popups.ShowCommonPopup("Error", caption, std::nullopt, {}, false); }},
        {"CommonPopupWithClose", [&] { return popups.ShowCommonPopup("Maintenance", "Back soon", std::nullopt, {}, true); }},
        {"CommonPopupNoTitle", [&] { return popups.ShowCommonPopup(std::nullopt, "The match could not be joined.", "Retry", {}, false); }},
        {"CommonPopupTwoButton",
         [&] { return popups.ShowCommonPopupTwoButton("Reconnect", "Connection lost", "Retry", {}, std::nullopt, {}, false); }},
        {"SystemNoticePopup", [&] { return popups.ShowToast("The match is refused", 5); }},
        {"CDNUpdatePopup",
         [&] {
             auto* p = popups.ShowPopup<CDNUpdatePopup>();
             if (p) p->SetData(52428800);
             return p;
         }},
        {"TutorialCompletePopup", [&] { return popups.ShowPopup<TutorialCompletePopup>(); }},
    };
    for (const Case& c : cases) {
        PopupBase* popup = c.open();
        // A null popup ends the whole test, since Check needs a reference. A failed ASSERT inside
        // Check only leaves Check, so the remaining cases still run.
        ASSERT_NE(popup, nullptr) << c.name;
        Check(c.name, *popup);
        // Closed before the next case opens, so that one popup's pixels are not counted for
        // another.
        popups.CloseAll();
    }
}

// The input blocker with its spinner: the spinner has a picture and lies inside the window.
TEST_F(PopupGallery, TheLoadingSpinnerHasAPicture) {
    if (!backend) return;
    // A routine that never finishes keeps the loading display up for as long as the test needs to
    // look at it.
    auto forever = []() -> engine::Routine {
        while (true) co_await engine::NextFrame{};
    };
    const auto handler = TransparentLoading::Process(forever(), true);
    const auto px = Draw();
    if (const char* dir = std::getenv("RK_GALLERY_DIR")) SavePng(px, W, H, fs::path(dir) / "TransparentLoading.png");
    int shown = 0;
    for (engine::Image* image : eng.FindObjectsOfType<engine::Image>()) {
        if (!Visible(*image) || image->GetGameObject().Name() != "Indicator") continue;
        ++shown;
        EXPECT_NE(image->GetSprite(), nullptr);
        EXPECT_TRUE(OnScreen(*image->GetRectTransform(), H).Inside({0, 0, W, H}));
    }
    // Exactly one is wanted: with none, the checks in the loop would not have run at all.
    EXPECT_EQ(shown, 1);
    // The routine cannot end by itself, so it is cancelled, and two more frames run before
    // TearDown resets the scheduler.
    handler->Cancel();
    Draw(2);
}

}  // namespace
