#pragma once
// Audio as state: sources that play clips (data assets with a length), mixers with groups and
// exposed parameters in dB, one listener. A source reports playing until a non-looping clip's
// length has passed in real time (pitch speeds it up). Everything played is recorded.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Recorded.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name) : mixer_(mixer), name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    AudioMixer* Mixer() const { return mixer_; }
    // The exposed parameter that sets this group's gain (empty: none, gain 1).
    const std::string& GainParameter() const { return gainParameter_; }
    void SetGainParameter(std::string name) { gainParameter_ = std::move(name); }
    // The linear gain from the bound parameter (0 at -80 dB and below); 1 when none is bound or
    // the parameter is not exposed.
    float Gain() const;

private:
    AudioMixer* mixer_;
    std::string name_;
    std::string gainParameter_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kOffDb = -80.0f;
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // Groups by path ("Master/BGM"); adding an existing path returns it.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string path);
    // Groups whose path contains `subPath` (case-sensitive), in the order they were added.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    // Exposes a parameter with its starting value in dB.
    void Expose(std::string name, float db);
    // Binds the gain of the groups whose path contains `groupSubPath` to an exposed parameter
    // ("BGMVolume" at -80 dB silences the music group). Returns how many groups were bound.
    int BindGroupGain(std::string_view groupSubPath, std::string parameter);
    // False (and nothing changes) for a parameter that is not exposed.
    bool SetFloat(std::string_view name, float db);
    bool GetFloat(std::string_view name, float& db) const;
    // dB to a linear gain and back (-80 dB and below is silence).
    static float DbToLinear(float db);
    static float LinearToDb(float linear);

    struct Write {
        std::string name;
        float value;
        bool known;
    };
    const std::vector<Write>& Writes() const { return writes_; }

private:
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, float, std::less<>> params_;
    std::vector<Write> writes_;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0: 2D, 1: 3D
    float minDistance = 1, maxDistance = 500;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // For an audio output: counts the calls that (re)started the clip, so a restart is seen even
    // between two frames; whether the delayed start is still waiting.
    std::uint64_t PlaySerial() const { return playSerial_; }
    bool StartPending() const { return delay_ > 0; }
    // One-shots still sounding, each with a serial number that grows with every PlayOneShot.
    struct OneShotInfo {
        std::shared_ptr<AudioClip> clip;
        float volume;
        std::uint64_t serial;
    };
    std::vector<OneShotInfo> ActiveOneShots() const;
    // Seconds into the clip.
    float Time() const { return time_; }
    void SetTime(float t) { time_ = t < 0 ? 0 : t; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Start(float delay);
    std::uint64_t playSerial_ = 0;
    std::uint64_t oneShotSerial_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delay_ = 0;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float remaining;
        float volume = 1;
        std::uint64_t serial = 0;
    };
    std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {};

// The engine's audio state: the record of every sound played, the listener and the global volume.
class AudioSystem {
public:
    struct Played {
        std::string clip;
        std::uint64_t source = 0;  // the source's instance id
        std::string group;         // mixer group name, empty for none
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        float delay = 0;
        double time = 0;  // unscaled time when asked to play
    };
    const std::vector<Played>& PlayedSounds() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    void Record(Played p) { RecordCapped(played_, std::move(p)); }

    Vector3 ListenerPosition() const { return listener_; }
    void SetListenerPosition(Vector3 p) { listener_ = p; }
    float volume = 1;
    bool paused = false;

    // Mixers by name, created by content or code.
    std::shared_ptr<AudioMixer> Mixer(const std::string& name);

    // The output's configuration and a reset of the output with one (what an audio output
    // applies when the device changes: it reopens on the new device). Resets are counted.
    struct Configuration {
        int sampleRate = 48000;
        int dspBufferSize = 1024;
        int speakerChannels = 2;
        bool operator==(const Configuration&) const = default;
    };
    Configuration GetConfiguration() const { return configuration_; }
    void Reset(const Configuration& configuration) {
        configuration_ = configuration;
        ++resets_;
    }
    int ResetCount() const { return resets_; }

    // Enabled sources on active objects, in the order they were enabled (what an output plays).
    const std::vector<AudioSource*>& Sources() const { return sources_; }
    void RegisterSource(AudioSource* s);
    void UnregisterSource(AudioSource* s);

private:
    std::vector<AudioSource*> sources_;
    std::vector<Played> played_;
    Vector3 listener_{};
    std::map<std::string, std::shared_ptr<AudioMixer>> mixers_;
    Configuration configuration_;
    int resets_ = 0;
};

}  // namespace engine
