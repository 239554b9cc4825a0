/*
 * Steps the sprite and image effects through frames of fixed length and checks the sprite, alpha,
 * factor or fill they leave behind. The fixture supplies the engine and the frame stepping.
 * Sprites are mostly bare objects told apart by name; the emoticon test instead resolves them
 * through a content provider that holds an atlas in memory. Effects that start when enabled are
 * built on an inactive object, which is activated once the fields are set.
 */
#include "client/UI/Sequence/SequenceEffects.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/tween/EngineTweens.h"
#include "tables/CosmeticsTables.h"

namespace {

class SequenceTest : public clienttest::CoreFixture {
protected:
    // The tween manager is global, so tweens left by an earlier test are cleared before this
    // test's engine is given to the driver.
    SequenceTest() {
        tween::Manager::Global().Clear();
        tween::InstallDriver(eng);
    }
    // This runs before the base fixture is torn down, so no tween outlives the objects it was made
    // for.
    ~SequenceTest() override { tween::Manager::Global().Clear(); }
    static std::shared_ptr<engine::Sprite> Named(std::string name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = std::move(name);
        return s;
    }
    // The emoticon atlas with the sprites "Smile_0" to "Smile_2" and "Smile_Stop".
    void InstallEmoticonAtlas() {
        auto store = std::make_shared<content::MemorySource>();
        const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Emoticon);
        // Keeps the closing slash. An address without one also works: npos + 1 is 0, which gives
        // an empty folder.
        const std::string folder = address.substr(0, address.rfind('/') + 1);
        // Just the start of a PNG file: 24 header bytes are copied over 33 zero bytes, with no
        // picture behind them.
        std::vector<std::uint8_t> png(33, 0);
        const std::uint8_t head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
        std::copy(std::begin(head), std::end(head), png.begin());
        store->Add(folder + "emoticon.png", png);
        // The sheet line must name the file added above in the same folder, since the sprites
        // after it refer to that sheet.
        std::string index = "sheet emoticon.png\n";
        for (const char* n : {"Smile_0", "Smile_1", "Smile_2", "Smile_Stop"})
            index += std::string("sprite ") + n + " 0 0 1 1 0 0 0 0 0 0\n";
        store->AddText(address, index);
        eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(store));
    }
};

TEST_F(SequenceTest, FramesPlayTheirLoopsThenShowTheStill) {
    engine::GameObject& go = eng.CreateObject("Emoticon");
    auto& image = go.AddComponent<engine::Image>();
    auto& frames = go.AddComponent<ImageWithFrames>();
    // Nothing here assigns Image: the component finds the one on its own object, which is why the
    // image is added first.
    ASSERT_EQ(frames.Image.Get(), &image);
    frames.SetFrames(std::vector<std::shared_ptr<engine::Sprite>>{Named("a"), Named("b"), Named("c")});
    int ends = 0;
    frames.SetOnAnimationEndListener([&] { ++ends; });
    frames.Play();
    EXPECT_EQ(frames.Frame(), 0);
    // 3 frames over 0.75 s: a step every 0.25 s, three plays, then the still and one end call.
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        Frames(1, 0.25);
        seen.push_back(frames.Frame());
    }
    // The zeros at steps 3 and 6 open the second and third play. The one at step 9 is the still,
    // not a fourth play.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(ends, 1);
    // Playing counts the public field itself down, here from 3 to 0.
    EXPECT_EQ(frames.LoopCount, 0);
    EXPECT_FALSE(frames.IsPlaying);
    EXPECT_EQ(image.GetSprite()->name, "a");  // the still: the first frame

    // One frame: shown, not played, no end call. Out-of-range frames remove the sprite.
    frames.SetFrames(std::vector<std::shared_ptr<engine::Sprite>>{Named("only")});
    frames.Play();
    // One second in all, longer than the 0.75 s duration, so an end call would have come by now.
    Frames(4, 0.25);
    EXPECT_FALSE(frames.IsPlaying);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(image.GetSprite()->name, "only");
    // With one frame the only valid index is 0; these are its neighbours on both sides.
    for (int n : {-1, 1}) {
        frames.SetFrame(n);
        EXPECT_EQ(image.GetSprite(), nullptr);
        EXPECT_FALSE(image.Enabled());
    }
    frames.Stop();
    EXPECT_EQ(frames.LoopCount, 0);
}

TEST_F(SequenceTest, SetDataTakesTheEmoticonRow) {
    InstallEmoticonAtlas();
    engine::GameObject& go = eng.CreateObject("Emoticon");
    go.AddComponent<engine::Image>();
    auto& frames = go.AddComponent<ImageWithFrames>();
    EmoticonTableRow row;
    // Three of these four names are in the atlas; the second is not.
    row.Emoticon_Resource = {"Smile_0", "Missing", "Smile_1", "Smile_2"};
    row.Stop_Frame = "Smile_Stop";
    frames.SetData(&row);
    ASSERT_EQ(frames.FrameCount(), 3);  // the unresolved name is skipped
    EXPECT_EQ(frames.MainSprite()->name, "Smile_Stop");
    EXPECT_TRUE(go.ActiveSelf());

    // None of the names resolves: the object is hidden and the frames stay.
    rk::LogCapture quiet;
    frames.SetFrames(std::vector<std::string>{"Gone_0", "Gone_1"});
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_EQ(frames.FrameCount(), 3);
    frames.SetData(nullptr);
    // A null row takes the sprite away even though three frames are still loaded.
    EXPECT_EQ(frames.Image->GetSprite(), nullptr);
}

TEST_F(SequenceTest, SpriteSequenceTimingAndLoops) {
    engine::GameObject& go = eng.CreateObject("Sequence");
    // PlayOnAwake is true by default, so the object stays inactive until Sequence and Sprites are
    // filled.
    go.SetActive(false);
    auto& image = go.AddComponent<engine::Image>();
    auto& seq = go.AddComponent<SpriteSequencePlay>();
    seq.Sequence = &image;
    for (int i = 0; i < 12; ++i) seq.Sprites.push_back(Named(std::to_string(i)));
    int completes = 0;
    seq.OnComplete.Subscribe([&] { ++completes; });
    go.SetActive(true);  // plays on awake
    // 12 sprites at 24 per second: 11/24 s from the first to the last, then OnComplete.
    double t = 0;
    // The two-second limit ends the loop if OnComplete is never raised.
    while (completes == 0 && t < 2) {
        Frames(1, 1.0 / 240);
        t += 1.0 / 240;
    }
    // A step is a tenth of a sprite's time, so 110 steps are expected. The tolerance of 0.005 s
    // allows one step too many (0.0042 s) but not a twelfth sprite time.
    EXPECT_NEAR(t, 11.0 / 24, 1.0 / 200);
    EXPECT_EQ(image.GetSprite()->name, "11");
    EXPECT_FALSE(seq.IsPlaying);

    // A one-sprite loop restarts once per frame, never without end within a frame.
    engine::GameObject& one = eng.CreateObject("One");
    one.SetActive(false);
    auto& loop = one.AddComponent<SpriteSequencePlay>();
    loop.Sequence = &one.AddComponent<engine::Image>();
    loop.Sprites = {Named("x")};
    loop.IsLoop = true;
    one.SetActive(true);
    // Activation alone starts the first cycle, before any frame is stepped.
    const int started = loop.CyclesStarted();
    EXPECT_EQ(started, 1);
    Frames(5);
    // From first to last sprite is 0/24 s here, so the loop has to give up the frame itself
    // between cycles.
    EXPECT_EQ(loop.CyclesStarted(), started + 5);
}

TEST_F(SequenceTest, WhiteFlashFireCircleAndRadialFill) {
    engine::GameObject& go = eng.CreateObject("Flash");
    go.SetActive(false);
    auto& image = go.AddComponent<engine::Image>();
    image.SetAlpha(0);
    go.AddComponent<WhiteEffectPlay>();
    go.SetActive(true);
    struct Sample {
        int frames;  // of 50 ms, from the previous sample
        float alpha;
    };
    // 0.25 s up to 0.785, 0.25 s down to 0, 1.25 s transparent: the cycle repeats after 1.75 s.
    for (const Sample& s : {Sample{5, 0.785f}, Sample{5, 0.0f}, Sample{20, 0.0f}, Sample{10, 0.785f}})
    {
        Frames(s.frames, 0.05);
        EXPECT_NEAR(image.Alpha(), s.alpha, 0.02f) << s.frames;
    }

    engine::GameObject& fire = eng.CreateObject("Fire");
    fire.SetActive(false);
    auto& effect = fire.AddComponent<engine::UIEffect>();
    // Disabled first, so that a later enabled state can only come from the sequence.
    effect.SetEnabled(false);
    auto& circle = fire.AddComponent<IngameFireCircleSequence>();
    circle.TransitionImages.emplace_back(&effect);
    fire.SetActive(true);
    // 0.5 s, half of the default WaitTime of 1 s.
    Frames(10, 0.05);
    EXPECT_FALSE(effect.Enabled());  // still waiting
    // Now at 1.05 s, just past the wait and early in the 0.25 s fade, so the factor is still high.
    Frames(11, 0.05);
    EXPECT_TRUE(effect.Enabled());
    EXPECT_GT(effect.TransitionFactor(), 0.5f);
    // 1.35 s is beyond the fade's end at about 1.25 s, and the factor must be exactly 0, not
    // merely close.
    Frames(6, 0.05);
    EXPECT_EQ(effect.TransitionFactor(), 0.0f);

    engine::GameObject& ring = eng.CreateObject("Ring");
    auto& fill = ring.AddComponent<CircleFillImageWithPoint>();
    fill.CircleFillImage = &ring.AddComponent<engine::Image>();
    fill.PointHandle = &ring.CreateChild("Point").MakeRect();
    fill.UpdateValue(0.25f);
    EXPECT_FLOAT_EQ(fill.CircleFillImage->FillAmount(), 0.25f);
    // A quarter of a full turn: 0.25 * 360 = 90 degrees about z.
    EXPECT_NEAR(fill.PointHandle->LocalEulerAngles().z, 90, 1e-3f);
}

}  // namespace
