// The audio output on SDL's disk driver: the demo's click, looped on the music group, writes
// sound; with the group's exposed parameter at -80 dB it writes silence. No SDL or mixer call fails.
// Without a device the dummy driver stands in.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "platform/engine/Audio.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

// Plays the click looped for about a third of a second; returns the largest sample written.
int PlayAndMeasure(float bgmDb, int& errors) {
    const auto file = std::filesystem::temp_directory_path() / ("rakmoor-disk-audio-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    int peak = -1;
    {
        DemoWindow w(/*audio=*/true);
        EXPECT_TRUE(w.backend) << w.error;
        if (!w.backend) return -1;
        EXPECT_TRUE(w.backend->AudioOpen());
        const int before = w.backend->Errors();
        auto clip = w.eng.GetResources().Load<AudioClip>("Sound/Click.wav");
        EXPECT_TRUE(clip);
        auto mixer = w.eng.Audio().Mixer("Demo");
        mixer->SetFloat("BGMVolume", bgmDb);
        GameObject& go = GameObject::Create("Music");
        AudioSource& s = go.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.outputAudioMixerGroup = mixer->FindMatchingGroups("BGM").front();
        s.Play();
        for (int i = 0; i < 20; ++i) {
            w.FrameAndPresent();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        errors = w.backend->Errors() - before;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    EXPECT_GT(bytes.size(), 4000u);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

TEST(WindowAudio, DiskDriverWritesTheClipAndSilenceAtOffDb) {
    RK_NEED_DISPLAY();
    int errors = 0;
    EXPECT_GT(PlayAndMeasure(0, errors), 1000);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(PlayAndMeasure(AudioMixer::kOffDb, errors), 0);
    EXPECT_EQ(errors, 0);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

// Without a usable audio device the output falls back to SDL's dummy driver: open, no failed SDL
// call counted, the driver setting given back as it was.
TEST(WindowAudio, NoDeviceFallsBackToTheDummyDriver) {
    RK_NEED_DISPLAY();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        DemoWindow w(/*audio=*/true, /*loadDemo=*/false);
        ASSERT_TRUE(w.backend) << w.error;
        const int before = w.backend->Errors();
        EXPECT_TRUE(w.backend->AudioOpen());
        EXPECT_EQ(w.backend->Errors(), before);
    }
    const char* after = std::getenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(after ? after : "", "no-such-driver");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::window::testing
