#pragma once
// All sound of the client. SoundManager plays 2D effects and voice lines on sources of its own
// object, carries the listener and plays the background music with cross-fades, following the
// stack of BackgroundMusic entries. SoundObject plays one pooled 3D sound at a place or following
// an object; SoundRegister plays an object's sounds when it is enabled, on timers and when it is
// disabled. Clips are "Audios/" + name + ".ogg" through the resource cache. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Routine.h"

enum class MixerType : std::int32_t { Sfx2D = 0, Sfx3D = 1, Voice = 2 };

class SoundSourceRef;

class SoundManager : public SuperObject::Behaviour<SoundManager> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/SoundManager";

    float fadeTime = 1.8f;   // a fading source goes from volume 1 to 0 in this time
    float marginTime = 0.3f; // the next music starts this long before the fade-out ends
    std::shared_ptr<engine::AudioMixer> MusicMixer, Sfx2DMixer, Sfx3DMixer, VoiceMixer;
    std::shared_ptr<engine::AudioMixerGroup> MusicMixerGroup, Sfx2DMixerGroup, Sfx3DMixerGroup, VoiceMixerGroup;
    bool IsBlockingOtherEffects = false;

    // A new source on the manager's object; null for no clip.
    engine::AudioSource* PlayEffect(std::shared_ptr<engine::AudioClip> clip, float volume = 1,
                                    MixerType mixerType = MixerType::Sfx2D, float delay = 0, bool isLoop = false);
    // The same play on a source the manager keeps: once the play has ended (or its loop was
    // stopped), the manager takes the source back and hands it out again, so a match's 2D
    // effects make no source after the first few. The handle names this play only; empty for no
    // clip.
    SoundSourceRef PlayPooledEffect(std::shared_ptr<engine::AudioClip> clip, float volume = 1,
                                    MixerType mixerType = MixerType::Sfx2D, float delay = 0, bool isLoop = false);
    void StopLoopSound(engine::AudioSource* source);
    void StopLoopSound(const SoundSourceRef& source);
    // Kept sources: playing, and idle (disabled, waiting to be handed out again).
    std::size_t PooledSourceCount() const { return pooled_.size(); }
    std::size_t IdlePooledSourceCount() const;
    void StopAllLoopSounds(bool blockOtherEffects = false);
    void SetListenerPosition(engine::Vector3 position);
    std::shared_ptr<engine::AudioMixerGroup> GetMixerByType(MixerType mixerType) const;
    engine::AudioSource* CurrentMusicSource() const { return currentMusicSource_.Get(); }
    // Music sources fading out (tests, diagnostics).
    std::size_t FadingMusicCount() const { return previousMusicSources_.size(); }
    const std::vector<engine::Ref<engine::AudioSource>>& FadingMusicSources() const { return previousMusicSources_; }
    bool CurrentMusicIsPlayed() const { return currentMusicIsPlayed_; }
    // Makes the music follow the top of the BackgroundMusic stack.
    void UpdateBackgroundMusic();

protected:
    void OnUpdate() override;

private:
    friend class SoundSourceRef;
    engine::AudioSource& NewSource();
    void DestroySource(engine::AudioSource* source);
    // A kept source and the number of the play it carries (0 while idle); play numbers are never
    // used twice, so a handle of an earlier play never matches a later one.
    struct PooledSource {
        engine::Ref<engine::AudioSource> source;
        std::uint64_t play = 0;
    };
    // Takes a pooled source back (its play ended or was stopped): stopped, without its clip,
    // disabled until it is handed out again.
    void Reclaim(PooledSource& pooled);
    std::vector<engine::Ref<engine::AudioSource>> audioSources_;
    std::vector<PooledSource> pooled_;
    std::uint64_t lastPlay_ = 0;
    engine::Ref<engine::AudioSource> currentMusicSource_;
    double currentMusicSourceDelay_ = 0;
    bool currentMusicIsPlayed_ = true;
    std::vector<engine::Ref<engine::AudioSource>> previousMusicSources_;
};

// A source as one PlayPooledEffect call handed it out. The manager reuses the source for later
// plays; the handle of an earlier play then reads empty, and stopping through it stops nothing.
class SoundSourceRef {
public:
    SoundSourceRef() = default;
    SoundSourceRef(std::nullptr_t) {}
    engine::AudioSource* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    engine::AudioSource* operator->() const { return Get(); }
    void Reset() { *this = SoundSourceRef(); }

private:
    friend class SoundManager;
    SoundSourceRef(SoundManager* manager, std::size_t index, std::uint64_t play)
        : manager_(manager), index_(index), play_(play) {}
    engine::Ref<SoundManager> manager_;
    std::size_t index_ = 0;
    std::uint64_t play_ = 0;
};

// One entry of the music stack: it joins when enabled and leaves when disabled or destroyed.
class BackgroundMusic : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> Clip;
    bool IsLoop = true;
    bool StartWithoutFade = false;

    // Adds an entry to `owner`: it joins at once when the owner is active (the first refresh
    // sees it without a clip and starts the fade-out), then gets its clip and flags and the
    // music is refreshed again.
    static BackgroundMusic& AddBackgroundMusic(engine::GameObject& owner, std::shared_ptr<engine::AudioClip> clip,
                                               bool isLoop = true, bool startWithoutFade = false);
    // Removes the top entry from the stack (the component stays) and refreshes the music.
    static void RemoveLastBackgroundMusic();
    static BackgroundMusic* Top();
    static std::size_t Count();

protected:
    void OnEnable() override;
    void OnDisable() override { Leave(); }
    void OnDestroy() override { Leave(); }

private:
    void Leave();
    static void Refresh();
    static std::vector<engine::Ref<BackgroundMusic>>& Stack();
};

class SoundObject;

// A sound object as one play call handed it out: the pool reuses the object for later plays,
// and a handle of an earlier play then reads empty and stops nothing.
class SoundObjectRef {
public:
    SoundObjectRef() = default;
    SoundObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    SoundObject* operator->() const { return Get(); }
    // Stops the play this handle names; nothing when it has ended.
    void Stop() const;

private:
    friend class SoundObject;
    SoundObjectRef(SoundObject* object, std::uint64_t serial);
    engine::Ref<SoundObject> object_;
    std::uint64_t serial_ = 0;
};

class SoundObject : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/SoundObject";
    static constexpr float CullingOffsetFromScreen = 0.5f;

    engine::Ref<engine::AudioSource> Source;

    static SoundObjectRef PlaySoundInTransform(std::shared_ptr<engine::AudioClip> clip, engine::GameObject* parent,
                                               bool isLoop = false, bool isCulled = true, MixerType mixerType = MixerType::Sfx3D);
    static SoundObjectRef PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                              bool isCulled = true, MixerType mixerType = MixerType::Sfx3D);
    // Ends the current play at once and returns the object to the pool; nothing when idle.
    void Stop();
    // Stops the source, clears the fixed position and returns the object to the pool.
    void Cleanup();
    bool IsPlaying() const { return playing_; }
    // The object a sound started in a transform follows (null for one at a fixed position); the
    // sound ends when that object goes.
    engine::GameObject* FollowedObject() const { return parent_.Get(); }
    std::uint64_t Serial() const { return serial_; }

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Source = map.Remap(Source); }

private:
    friend class SoundObjectRef;
    static SoundObject* Begin(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position, bool isCulled,
                              MixerType mixerType, const char* caller);
    // Plays the clip once; the late update after its length in real time (and not before the
    // next frame) ends the play. No routine: a world sound is played for every hit and step.
    void PlayOnce(std::shared_ptr<engine::AudioClip> clip);
    engine::Ref<engine::GameObject> parent_;
    bool isPositionSet_ = false;
    bool playing_ = false;
    bool playsOnce_ = false;
    double onceEndsAt_ = 0;            // real seconds
    std::uint64_t onceStartFrame_ = 0;
    std::uint64_t serial_ = 0;
};

// Plays an object's sounds: on enabling (one start clip following the object, one at its
// position, the timed ones), on disabling (one destroy clip at its position). While `disabled`
// is set it plays nothing on enabling; the pool clears the flag when the object returns.
class SoundRegister : public engine::Component, public InstancePool::IPoolReturnHook {
public:
    struct TimeSound {
        float Time = 0;
        std::shared_ptr<engine::AudioClip> Clip;
    };
    std::vector<std::shared_ptr<engine::AudioClip>> StartSounds, StartSoundAtPositions, DestroySounds;
    std::vector<TimeSound> TimeSounds;
    bool Is3DSound = true;
    bool IsLoop = false;
    bool IsCurrentEntityVisible = true;
    bool disabled = false;
    SoundObjectRef soundObject;

    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, bool inTransform);
    void OnReturnedToPool() override { disabled = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayNextFrame(std::shared_ptr<engine::AudioClip> clip, bool inTransform);
    engine::Routine PlayAfter(double seconds, std::shared_ptr<engine::AudioClip> clip, bool inTransform);
};

// Registers "Prefabs/System/SoundManager" (listener, the four mixers with "BGMVolume",
// "SfxVolume" (two) and "VoiceVolume") and "Prefabs/SoundObject". Call once at start-up.
void RegisterSound();
