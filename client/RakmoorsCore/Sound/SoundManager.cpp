/*
 * Plays effects, background music and positional sounds through engine audio sources. Effects run
 * on sources attached to the manager's object, either thrown away after one play or kept in
 * reusable slots, and OnUpdate sweeps up whatever has stopped. Enabled BackgroundMusic components
 * form a stack; a change to it calls UpdateBackgroundMusic, which plays the clip on top and fades
 * out the old one. Positional sounds are SoundObjects fetched from InstancePool, which follow a
 * parent or stay at a point and return themselves when done. SoundRegister starts sounds from a
 * component's enable and disable hooks, and RegisterSound sets up the prefabs.
 */
#include "client/RakmoorsCore/Sound/SoundManager.h"

#include <algorithm>
#include <limits>
#include <random>

#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

// ---- manager ----------------------------------------------------------------------------------------

engine::AudioSource& SoundManager::NewSource() { return GetGameObject().AddComponent<engine::AudioSource>(); }

// Accepts null and dead sources, so the sweeps can pass on whatever a Ref gave them without
// checking first.
void SoundManager::DestroySource(engine::AudioSource* source) {
    if (source != nullptr && source->IsAlive()) GetEngine().DestroyImmediate(source);
}

std::shared_ptr<engine::AudioMixerGroup> SoundManager::GetMixerByType(MixerType mixerType) const {
    switch (mixerType) {
        case MixerType::Voice: return VoiceMixerGroup;
        case MixerType::Sfx3D: return Sfx3DMixerGroup;
        case MixerType::Sfx2D: return Sfx2DMixerGroup;
    }
    // Reached only by a value that is none of the enumerators; the source then gets no mixer
    // group.
    return nullptr;
}

// Makes a new source for this play. The returned pointer is good only while the sound plays,
// because the sweep in OnUpdate destroys the source once it has stopped. Without a clip nothing is
// created and the result is null.
engine::AudioSource* SoundManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip, float volume, MixerType mixerType,
                                              float delay, bool isLoop) {
    if (!clip) return nullptr;
    engine::AudioSource& source = NewSource();
    source.outputAudioMixerGroup = GetMixerByType(mixerType);
    source.clip = std::move(clip);
    source.volume = volume;
    source.loop = isLoop;
    // Compares with the smallest positive float, so zero and negative delays start at once: 0
    // plays now, 0.5 waits half a second.
    if (delay > std::numeric_limits<float>::denorm_min())
        source.PlayDelayed(delay);
    else
        source.Play();
    audioSources_.emplace_back(&source);
    return &source;
}

// Plays on a kept source and returns a handle instead of a pointer, because the source will later
// serve other plays. It takes the first idle slot, one whose play number is 0, and appends a slot
// only when all are busy.
SoundSourceRef SoundManager::PlayPooledEffect(std::shared_ptr<engine::AudioClip> clip, float volume, MixerType mixerType,
                                              float delay, bool isLoop) {
    if (!clip) return {};
    std::size_t index = pooled_.size();
    for (std::size_t i = 0; i < pooled_.size(); ++i)
        if (pooled_[i].play == 0) {
            index = i;
            break;
        }
    if (index == pooled_.size()) pooled_.emplace_back();
    // Taken after the append, since growing the container may move its elements.
    PooledSource& pooled = pooled_[index];
    engine::AudioSource* source = pooled.source.Get();
    if (source == nullptr) {  // a new slot, or a source someone destroyed
        source = &NewSource();
        pooled.source = engine::Ref<engine::AudioSource>(source);
    }
    // Every setting as a new source has it, then this play's.
    source->SetEnabled(true);
    source->outputAudioMixerGroup = GetMixerByType(mixerType);
    source->clip = std::move(clip);
    source->volume = volume;
    source->pitch = 1;
    source->loop = isLoop;
    source->mute = false;
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->minDistance = 1;
    source->maxDistance = 500;
    if (delay > std::numeric_limits<float>::denorm_min())
        source->PlayDelayed(delay);
    else
        source->Play();
    // A fresh number for each play tells old handles from new ones. If a slot played as 7, was
    // reclaimed to 0 and now plays as 8, a handle that holds 7 no longer resolves.
    pooled.play = ++lastPlay_;
    return SoundSourceRef(this, index, pooled.play);
}

// Marks the slot idle even if its source is gone, which also makes existing handles to it invalid.
// The clip is let go so that an idle slot does not keep it loaded, and the source stays attached
// but disabled.
void SoundManager::Reclaim(PooledSource& pooled) {
    pooled.play = 0;
    if (engine::AudioSource* s = pooled.source.Get()) {
        s->Stop();
        s->clip.reset();
        s->SetEnabled(false);
    }
}

// Counts slots by play number alone, so an idle slot whose source was destroyed is included; the
// next play on it makes a new source.
std::size_t SoundManager::IdlePooledSourceCount() const {
    return static_cast<std::size_t>(
        std::count_if(pooled_.begin(), pooled_.end(), [](const PooledSource& p) { return p.play == 0; }));
}

// A handle whose slot has been reused resolves to null, so it can't stop somebody else's sound.
// Sounds that don't loop are left to finish.
void SoundManager::StopLoopSound(const SoundSourceRef& source) {
    engine::AudioSource* s = source.Get();
    if (s == nullptr || !s->loop) return;
    s->loop = false;
    s->Stop();  // the next sweep takes it back
}

// Compares addresses with the sources this manager recorded and touches the given pointer in no
// other way, so one that is not in the list is ignored. The search runs from the newest entry
// back.
void SoundManager::StopLoopSound(engine::AudioSource* source) {
    if (source == nullptr) return;
    for (auto it = audioSources_.rbegin(); it != audioSources_.rend(); ++it) {
        engine::AudioSource* s = it->Get();
        if (s == source && s->loop) {
            s->loop = false;
            s->Stop();
            return;  // the next sweep destroys it
        }
    }
}

void SoundManager::StopAllLoopSounds(bool blockOtherEffects) {
    IsBlockingOtherEffects = blockOtherEffects;
    for (PooledSource& pooled : pooled_) {
        engine::AudioSource* s = pooled.source.Get();
        // Looping sounds only; a one-shot in progress plays to its end. These slots are taken back
        // right here, not at the next sweep.
        if (pooled.play != 0 && s != nullptr && s->loop) {
            s->loop = false;
            Reclaim(pooled);
        }
    }
    // The iterator moves on only when nothing was erased, because erase already returns the
    // following entry.
    for (auto it = audioSources_.begin(); it != audioSources_.end();) {
        engine::AudioSource* s = it->Get();
        if (s != nullptr && s->loop) {
            s->loop = false;
            s->Stop();
            DestroySource(s);
            it = audioSources_.erase(it);
        } else {
            ++it;
        }
    }
}

// Moves the manager's own object and the audio system's listener together so the two positions
// agree.
void SoundManager::SetListenerPosition(engine::Vector3 position) {
    GetGameObject().GetTransform().SetPosition(position);
    GetEngine().Audio().SetListenerPosition(position);
}

void SoundManager::OnUpdate() {
    // Unscaled time keeps fades and the delayed start of music running when the game's time scale
    // is 0.
    const double dt = engine::Time::UnscaledDeltaTime();
    // False means that a track is prepared and waiting for the old one to fade. The flag is set
    // even if the waiting source has died meanwhile, which ends the countdown.
    if (!currentMusicIsPlayed_) {
        currentMusicSourceDelay_ -= dt;
        if (currentMusicSourceDelay_ <= 0) {
            if (engine::AudioSource* s = currentMusicSource_.Get()) s->Play();
            currentMusicIsPlayed_ = true;
        }
    }
    // Goes backwards so that erasing an entry does not shift the ones still to be visited. An
    // entry whose source is already gone is erased as well.
    for (std::size_t i = audioSources_.size(); i-- > 0;) {
        engine::AudioSource* s = audioSources_[i].Get();
        if (s != nullptr && s->IsPlaying()) continue;
        DestroySource(s);
        audioSources_.erase(audioSources_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The same rule for the kept sources (a delayed start counts as playing), which go back to
    // the pool instead.
    for (PooledSource& pooled : pooled_) {
        if (pooled.play == 0) continue;
        const engine::AudioSource* s = pooled.source.Get();
        if (s != nullptr && s->IsPlaying()) continue;
        Reclaim(pooled);
    }
    // Lowers each outgoing track by dt / fadeTime per frame. With a fadeTime of 2 and frames of
    // 0.5 s a volume of 1 goes to 0.75, 0.5 and 0.25, and the fourth frame reaches 0 and destroys
    // the source.
    for (std::size_t i = previousMusicSources_.size(); i-- > 0;) {
        engine::AudioSource* s = previousMusicSources_[i].Get();
        // A fade time that is not above 0 stops the source at once.
        const float volume = (s == nullptr || !(fadeTime > 0)) ? 0.0f
                                                               : s->volume - static_cast<float>(dt / fadeTime);
        if (s == nullptr || volume <= 0 || !s->IsPlaying()) {
            DestroySource(s);
            previousMusicSources_.erase(previousMusicSources_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            s->volume = volume;
        }
    }
}

// Brings the playing track in line with the top of the stack. A track that is not wanted any more
// either joins the fading list or is destroyed, and the new one starts at once or after a delay
// computed from that list.
void SoundManager::UpdateBackgroundMusic() {
    BackgroundMusic* top = BackgroundMusic::Top();
    engine::AudioSource* current = currentMusicSource_.Get();
    // The same clip carries on without a restart, so an entry with equal music can be added or
    // removed unheard.
    if (top != nullptr && current != nullptr && current->clip == top->Clip) return;
    // The incoming entry decides how the old track leaves; with an empty stack the music fades
    // out.
    const bool fade = top == nullptr || !top->StartWithoutFade;
    if (current != nullptr) {
        // A track still waiting for its start may land in the fading list too. It is not playing,
        // so the next sweep destroys it.
        if (fade)
            previousMusicSources_.emplace_back(current);
        else
            DestroySource(current);
    }
    // Cancels any pending start before the early return below, so OnUpdate does not count down for
    // a track that was dropped.
    currentMusicIsPlayed_ = true;
    currentMusicSource_.Reset();
    if (top == nullptr || !top->Clip) return;
    engine::AudioSource& source = NewSource();
    source.outputAudioMixerGroup = MusicMixerGroup;
    source.clip = top->Clip;
    source.loop = top->IsLoop;
    currentMusicSource_ = engine::Ref<engine::AudioSource>(&source);
    if (!fade) {
        source.Play();
        currentMusicIsPlayed_ = true;
        return;
    }
    // Waits for the loudest fading track, less marginTime so that the two overlap. With fadeTime
    // 2, marginTime 0.5 and a remaining volume of 1 the wait is 1.5 s; at volume 0.25 the result
    // is 0 and the track starts on the next update.
    double delay = 0;
    for (const auto& r : previousMusicSources_)
        if (const engine::AudioSource* s = r.Get()) delay = std::max(delay, static_cast<double>(s->volume) * fadeTime - marginTime);
    currentMusicSourceDelay_ = delay;
    currentMusicIsPlayed_ = false;
}

// Resolves only while the slot still runs the play this handle was made for. The test against 0 is
// needed because idle slots hold 0, and a handle with that number would match any of them.
engine::AudioSource* SoundSourceRef::Get() const {
    const SoundManager* manager = manager_.Get();
    if (manager == nullptr || index_ >= manager->pooled_.size()) return nullptr;
    const SoundManager::PooledSource& pooled = manager->pooled_[index_];
    return pooled.play == play_ && play_ != 0 ? pooled.source.Get() : nullptr;
}

// ---- music stack ---------------------------------------------------------------------------------------

std::vector<engine::Ref<BackgroundMusic>>& BackgroundMusic::Stack() {
    // One stack for the whole process, holding Refs that do not keep components alive. Dead
    // entries can therefore remain until Top removes them.
    static std::vector<engine::Ref<BackgroundMusic>> stack;
    return stack;
}

BackgroundMusic* BackgroundMusic::Top() {
    auto& stack = Stack();
    // Drops entries whose component is gone, so the last one left is the newest living entry.
    std::erase_if(stack, [](const engine::Ref<BackgroundMusic>& r) { return !r; });
    return stack.empty() ? nullptr : stack.back().Get();
}

std::size_t BackgroundMusic::Count() {
    // Called for its pruning only; without it dead entries would be counted.
    Top();
    return Stack().size();
}

void BackgroundMusic::Refresh() {
    if (SoundManager* manager = SoundManager::Instance()) manager->UpdateBackgroundMusic();
}

// Goes to the end of the stack, so the component enabled last determines the music.
void BackgroundMusic::OnEnable() {
    Stack().emplace_back(this);
    Refresh();
}

// Removes this entry wherever it stands. Leaving from below the top keeps the music, since the top
// clip is unchanged, and a component no longer in the stack returns early without a refresh.
void BackgroundMusic::Leave() {
    auto& stack = Stack();
    auto it = std::find_if(stack.begin(), stack.end(), [this](const engine::Ref<BackgroundMusic>& r) { return r.Get() == this; });
    if (it == stack.end()) return;
    stack.erase(it);
    Refresh();
}

BackgroundMusic& BackgroundMusic::AddBackgroundMusic(engine::GameObject& owner, std::shared_ptr<engine::AudioClip> clip,
                                                     bool isLoop, bool startWithoutFade) {
    BackgroundMusic& entry = owner.AddComponent<BackgroundMusic>();
    entry.Clip = std::move(clip);
    entry.IsLoop = isLoop;
    entry.StartWithoutFade = startWithoutFade;
    // Repeated here because a refresh from OnEnable that runs before these fields are filled can't
    // see the clip or the flags.
    Refresh();
    return entry;
}

void BackgroundMusic::RemoveLastBackgroundMusic() {
    auto& stack = Stack();
    // Prunes first, so the pop removes a living entry and not a dead one above it. The component
    // itself stays on its object, only out of the stack.
    Top();
    if (stack.empty()) return;
    stack.pop_back();
    Refresh();
}

// ---- sound objects -------------------------------------------------------------------------------------

SoundObjectRef::SoundObjectRef(SoundObject* object, std::uint64_t serial) : object_(object), serial_(serial) {}

// The object goes back to a pool and is used again, so being alive is not enough: it must be
// playing, and under the serial this handle was given.
SoundObject* SoundObjectRef::Get() const {
    SoundObject* o = object_.Get();
    return o != nullptr && o->playing_ && o->serial_ == serial_ ? o : nullptr;
}

void SoundObjectRef::Stop() const {
    if (SoundObject* o = Get()) o->Stop();
}

// Common start of both kinds of positional sound. All reasons to refuse (no clip, no main camera,
// out of view) are checked before the fetch, so a refused sound takes nothing from the pool.
SoundObject* SoundObject::Begin(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position, bool isCulled,
                                MixerType mixerType, const char* caller) {
    if (!clip) return nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        rk::Log::Warning("[{}] Unable to locate camera: main camera is null", caller);
        return nullptr;
    }
    if (isCulled) {
        const engine::Vector3 v = camera->WorldToViewportPoint(position);
        // Viewport coordinates run from 0 to 1 across the screen, widened here on each side. With
        // an offset of 0.25, x and y from -0.25 to 1.25 are accepted.
        const float lo = -CullingOffsetFromScreen, hi = 1 + CullingOffsetFromScreen;
        if (v.y > hi || v.y < lo || v.x < lo || v.x > hi) return nullptr;
    }
    auto* sound = InstancePool::Fetch<SoundObject>(ResourcePath, InstancePool::Category::Ingame);
    if (sound == nullptr) return nullptr;
    // A pooled object still has the fields of its previous use, so each one is set again. The
    // raised serial turns handles from that use invalid.
    sound->parent_.Reset();
    sound->isPositionSet_ = false;
    sound->playing_ = true;
    sound->playsOnce_ = false;
    ++sound->serial_;
    if (engine::AudioSource* source = sound->Source.Get()) {
        SoundManager* manager = SoundManager::Instance();
        source->outputAudioMixerGroup = manager ? manager->GetMixerByType(mixerType) : nullptr;
        source->pitch = 1;
    }
    return sound;
}

SoundObjectRef SoundObject::PlaySoundInTransform(std::shared_ptr<engine::AudioClip> clip, engine::GameObject* parent,
                                                 bool isLoop, bool isCulled, MixerType mixerType) {
    if (parent == nullptr || !parent->IsAlive()) return {};
    // Read once and used for both the culling test and the first placement.
    const engine::Vector3 at = parent->GetTransform().Position();
    SoundObject* sound = Begin(clip, at, isCulled, mixerType, "PlaySoundInTransform");
    if (sound == nullptr) return {};
    if (isLoop) {
        if (engine::AudioSource* source = sound->Source.Get()) {
            source->clip = clip;
            source->loop = true;
            source->Play();
        }
    } else {
        sound->PlayOnce(clip);
    }
    // Set after Begin, which clears the parent. From here on OnLateUpdate follows it, and the
    // sound ends when it is gone.
    sound->parent_ = engine::Ref<engine::GameObject>(parent);
    sound->GetGameObject().GetTransform().SetPosition(at);
    return SoundObjectRef(sound, sound->serial_);
}

SoundObjectRef SoundObject::PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                bool isCulled, MixerType mixerType) {
    SoundObject* sound = Begin(clip, position, isCulled, mixerType, "PlaySoundAtPosition");
    if (sound == nullptr) return {};
    sound->PlayOnce(clip);
    sound->GetGameObject().GetTransform().SetPosition(position);
    // Marks a sound that has no parent on purpose; without it OnLateUpdate would take it for an
    // orphan and end it.
    sound->isPositionSet_ = true;
    return SoundObjectRef(sound, sound->serial_);
}

void SoundObject::PlayOnce(std::shared_ptr<engine::AudioClip> clip) {
    // Read before the clip is moved into the source below, after which the pointer is empty.
    const double length = clip ? clip->length : 0;
    if (engine::AudioSource* source = Source.Get()) {
        source->clip = std::move(clip);
        source->loop = false;
        source->Play();
    }
    playsOnce_ = true;
    // The end is worked out from the clip's length in unscaled time instead of asking the source.
    // The start frame is kept because the timed wait needs it as well.
    onceEndsAt_ = engine::Time::UnscaledTime() + length;
    onceStartFrame_ = engine::Time::FrameCount();
}

// The guard makes a second Stop harmless, so the object is not released again after it went back.
void SoundObject::Stop() {
    if (!playing_) return;
    Cleanup();
}

void SoundObject::Cleanup() {
    if (engine::AudioSource* source = Source.Get()) source->Stop();
    isPositionSet_ = false;
    parent_.Reset();
    playing_ = false;
    playsOnce_ = false;
    // Comes last: once released, the object may be handed out again, so its state has to be
    // cleared by then.
    InstancePool::Release(&GetGameObject());
}

// Runs after the frame's ordinary updates, so the sound takes the position its parent has reached
// in this frame. A looping sound has no end time and goes on until Stop or the loss of its parent.
void SoundObject::OnLateUpdate() {
    if (!playing_) return;
    // Ends as a routine's wait on real time would.
    if (playsOnce_ && engine::TimedWaitEnded(engine::Time::UnscaledTime(), onceEndsAt_, engine::Time::FrameCount(), onceStartFrame_)) {
        Cleanup();
        return;
    }
    if (engine::GameObject* p = parent_.Get()) {
        GetGameObject().GetTransform().SetPosition(p->GetTransform().Position());
    } else if (!isPositionSet_) {
        Cleanup();  // its parent is gone
    }
}

// ---- register ----------------------------------------------------------------------------------------------

namespace {

// Seeded once on first use and shared by all picks.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// The list must not be empty: size() - 1 would wrap to the largest value. Both hooks that call it
// check first. Three clips give an index from 0 to 2.
const std::shared_ptr<engine::AudioClip>& Pick(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    return clips[pick(Random())];
}

}  // namespace

void SoundRegister::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, bool inTransform) {
    // Visibility is read at the moment of playing, so after the waits below it is the current
    // state that counts.
    if (!IsCurrentEntityVisible) return;
    if (!clip) {
        rk::Log::Warning("AudioClip is Null : {}", GetGameObject().Name());
        return;
    }
    // A 2D sound goes through the manager and leaves soundObject alone; only positional sounds are
    // remembered there.
    if (!Is3DSound) {
        if (SoundManager* manager = SoundManager::Instance()) manager->PlayEffect(clip);
        return;
    }
    soundObject = inTransform ? SoundObject::PlaySoundInTransform(clip, &GetGameObject(), IsLoop, true, MixerType::Sfx3D)
                              : SoundObject::PlaySoundAtPosition(clip, GetGameObject().GetTransform().Position(), true,
                                                                 MixerType::Sfx3D);
}

// Takes the clip by value, so the coroutine owns it across the wait even if the list it was picked
// from changes.
engine::Routine SoundRegister::PlayNextFrame(std::shared_ptr<engine::AudioClip> clip, bool inTransform) {
    co_await engine::NextFrame();
    PlayAudioClip(clip, inTransform);
}

engine::Routine SoundRegister::PlayAfter(double seconds, std::shared_ptr<engine::AudioClip> clip, bool inTransform) {
    co_await engine::WaitForSeconds(seconds);
    PlayAudioClip(clip, inTransform);
}

void SoundRegister::OnEnable() {
    if (disabled) return;
    if (!StartSounds.empty()) StartRoutine(PlayNextFrame(Pick(StartSounds), true));
    if (!StartSoundAtPositions.empty()) StartRoutine(PlayNextFrame(Pick(StartSoundAtPositions), false));
    // Starts every timed entry, unlike the random pick above. IsLoop is passed as the choice of
    // placement, so looping registers attach their sounds to the object and the others play at its
    // position.
    for (const TimeSound& t : TimeSounds) StartRoutine(PlayAfter(t.Time, t.Clip, IsLoop));
}

void SoundRegister::OnDisable() {
    // Played at a fixed position, because a sound that follows this object would end as soon as
    // the object is gone.
    if (!DestroySounds.empty()) PlayAudioClip(Pick(DestroySounds), false);
    if (IsLoop) soundObject.Stop();
}

// ---- prefabs --------------------------------------------------------------------------------------------------

void RegisterSound() {
    engine::RegisterPrefab(SoundManager::ResourcePath, [](engine::GameObject& root) {
        root.AddComponent<engine::AudioListener>();
        auto& manager = root.AddComponent<SoundManager>();
        engine::AudioSystem& audio = engine::Engine::Current().Audio();
        // Fills the manager's mixer and group for one channel: fetches the mixer by name, exposes
        // its volume parameter with a start value of 0 and adds the group that sources are routed
        // to. Sfx2D and Sfx3D use the same parameter name, each on the mixer fetched under its own
        // name.
        auto mixer = [&audio](const char* name, const char* parameter, std::shared_ptr<engine::AudioMixer>& slot,
                              std::shared_ptr<engine::AudioMixerGroup>& group) {
            slot = audio.Mixer(name);
            slot->Expose(parameter, 0);
            group = slot->AddGroup("Master");
        };
        mixer("BGM", "BGMVolume", manager.MusicMixer, manager.MusicMixerGroup);
        mixer("Sfx2D", "SfxVolume", manager.Sfx2DMixer, manager.Sfx2DMixerGroup);
        mixer("Sfx3D", "SfxVolume", manager.Sfx3DMixer, manager.Sfx3DMixerGroup);
        mixer("Voice", "VoiceVolume", manager.VoiceMixer, manager.VoiceMixerGroup);
    });
    engine::RegisterPrefab(SoundObject::ResourcePath, [](engine::GameObject& root) {
        auto& source = root.AddComponent<engine::AudioSource>();
        // Makes the source fully positional, whereas pooled effects set this to 0.
        source.spatialBlend = 1;
        root.AddComponent<SoundObject>().Source = engine::Ref<engine::AudioSource>(&source);
    });
}
