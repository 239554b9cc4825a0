/*
 * Raises the device's audioConfigurationChanged event and checks how the sound side reacts under
 * different sound settings. The test starts a clip as background music; each Invoke(false) must
 * then restart it and set the mixer volumes from GameSettings. Invoke(true) must reopen the output
 * once and keep its configuration. The three switches are turned back on at the end, since
 * GameSettings is reached through static calls and does not belong to the fixture.
 */
#include "client/System/Managers/AudioOutputHandler.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Device.h"

namespace {

class AudioOutputTest : public clienttest::CoreFixture {
protected:
    AudioOutputTest() {
        // gtest constructs the fixture anew for each test, but a function-local static is
        // initialised once per process, so the comma expression registers both helpers only the
        // first time.
        static const bool registered = (RegisterSound(), RegisterDebugHelper(), true);
        (void)registered;
    }
    static float Db(const std::shared_ptr<engine::AudioMixer>& mixer, const char* name) {
        float v = 0;
        EXPECT_TRUE(mixer->GetFloat(name, v)) << name;
        return v;
    }
};

TEST_F(AudioOutputTest, RestoresTheSettingsVolumesAndTheMusic) {
    CreateSystemHelpers();
    ASSERT_TRUE(AOSManager::Exists());
    ASSERT_TRUE(DebugHelper::Exists());
    EXPECT_FALSE(DebugHelper::Instance()->IsDebugConsoleOn());
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "theme";
    clip->length = 60;
    BackgroundMusic::AddBackgroundMusic(eng.CreateObject("Lobby"), clip, true, true);
    Frames(2);
    ASSERT_NE(sound->CurrentMusicSource(), nullptr);

    struct Case {
        bool bgm, sfx, voice;
        float music, sfx2d, sfx3d, voiceDb;
    };
    // A switch that is off puts its own mixers at -80 and leaves the others alone: in the third
    // row sfx is off, so both effect mixers read -80 while music stays at -1 and voice at -6.
    for (const Case& c : {Case{false, true, true, -80, 1.8f, 2.8f, -6}, Case{true, true, false, -1, 1.8f, 2.8f, -80},
                          Case{true, false, true, -1, -80, -80, -6}}) {
        GameSettings::BGMEnabled().Set(c.bgm);
        GameSettings::SFXEnabled().Set(c.sfx);
        GameSettings::VoiceEnabled().Set(c.voice);
        const auto serial = sound->CurrentMusicSource()->PlaySerial();
        eng.GetDevice().audioConfigurationChanged.Invoke(false);
        EXPECT_GT(sound->CurrentMusicSource()->PlaySerial(), serial);  // restarted, silently when off
        EXPECT_FLOAT_EQ(Db(sound->MusicMixer, "BGMVolume"), c.music);
        EXPECT_FLOAT_EQ(Db(sound->Sfx2DMixer, "SfxVolume"), c.sfx2d);
        EXPECT_FLOAT_EQ(Db(sound->Sfx3DMixer, "SfxVolume"), c.sfx3d);
        EXPECT_FLOAT_EQ(Db(sound->VoiceMixer, "VoiceVolume"), c.voiceDb);
    }

    // A new output device: the output reopens with the configuration it had.
    const auto config = eng.Audio().GetConfiguration();
    const int resets = eng.Audio().ResetCount();
    eng.GetDevice().audioConfigurationChanged.Invoke(true);
    EXPECT_EQ(eng.Audio().ResetCount(), resets + 1);
    EXPECT_EQ(eng.Audio().GetConfiguration(), config);
    GameSettings::BGMEnabled().Set(true);
    GameSettings::SFXEnabled().Set(true);
    GameSettings::VoiceEnabled().Set(true);
}

}  // namespace
