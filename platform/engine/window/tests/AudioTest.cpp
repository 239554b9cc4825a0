// The audio output on SDL's disk driver: the demo's click, looped on the music group, writes
// sound; with the group's exposed parameter at -80 dB it writes silence. No SDL or mixer call fails.
// Without a device the dummy driver stands in.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/window/Internal.h"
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

// Where a sound device may be, on a made-up machine under a temporary folder.
TEST(WindowAudio, SoundProbeFindsADeviceOnlyWhereOneMayBe) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("rakmoor-sound-probe-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::vector<std::string> files;  // made under the root
        std::function<void(SoundProbe&)> set;
        bool expected;
    };
    const Case cases[] = {
        {"nothing at all", {}, [](SoundProbe&) {}, false},
        {"a capture device only", {"snd/pcmC0D0c", "snd/controlC0", "snd/timer"}, [](SoundProbe&) {}, false},
        {"a playback device", {"snd/pcmC1D3p"}, [](SoundProbe&) {}, true},
        {"the session's sound server", {"run/pulse/native"}, [](SoundProbe&) {}, true},
        {"the session's PipeWire", {"run/pipewire-0"}, [](SoundProbe&) {}, true},
        {"a user's ALSA configuration", {"home/.asoundrc"}, [](SoundProbe&) {}, true},
        {"a driver asked for", {}, [](SoundProbe& p) { p.driver = "disk"; }, true},
        {"a sound server named", {}, [](SoundProbe& p) { p.pulseServer = "tcp:10.0.0.2"; }, true},
        {"a runtime folder without a server", {"run/bus"}, [](SoundProbe&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        for (const char* dir : {"snd", "run", "home", "etc"}) fs::create_directories(root / dir);
        for (const std::string& f : c.files) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f).put('x');
        }
        SoundProbe p;
        p.runtimeDir = (root / "run").string();
        p.home = (root / "home").string();
        p.devSnd = (root / "snd").string();
        p.systemPulse = (root / "etc/pulse-native").string();
        p.alsaConfig = (root / "etc/asound.conf").string();
        c.set(p);
        EXPECT_EQ(SoundOutputMayExist(p), c.expected);
    }
    SoundProbe missing;  // folders that are not there
    missing.runtimeDir = missing.home = missing.devSnd = (root / "gone").string();
    missing.systemPulse = missing.alsaConfig = (root / "gone/x").string();
    EXPECT_FALSE(SoundOutputMayExist(missing));
    fs::remove_all(root);
}

// A machine without any sound device (no server, no configuration, no card here): the output
// opens on the dummy driver without the system's sound libraries writing to stderr.
TEST(WindowAudio, NoDeviceOpensQuietly) {
    RK_NEED_DISPLAY();
    SoundProbe here = SoundProbe::FromEnvironment();
    here.driver.clear();
    here.pulseServer.clear();
    const auto empty = std::filesystem::temp_directory_path() / ("rakmoor-no-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    here.runtimeDir = empty.string();
    if (SoundOutputMayExist(here)) GTEST_SKIP() << "this machine has a sound device or configuration";
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = driver ? driver : "";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("SDL_AUDIODRIVER");
    setenv("XDG_RUNTIME_DIR", empty.string().c_str(), 1);
    const auto errFile = empty / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int into = ::open(errFile.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(into, 0);
    ::dup2(into, 2);
    ::close(into);
    bool open = false;
    {
        DemoWindow w(/*audio=*/true, /*loadDemo=*/false);
        open = w.backend && w.backend->AudioOpen();
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    if (savedDriver.empty()) unsetenv("SDL_AUDIODRIVER"); else setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    if (savedRuntime.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    std::ifstream in(errFile);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(empty);
    EXPECT_TRUE(open);
    EXPECT_EQ(written.find("ALSA"), std::string::npos) << written;
}

}  // namespace
}  // namespace engine::window::testing
