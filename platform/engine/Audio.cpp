/*
 * Keeps the state behind sound playback without producing any audio itself. Mixers store decibel
 * values by name, and a group turns the one it is bound to into a linear gain whenever asked.
 * Sources keep a main clip and a list of one-shots, log each start with the engine's audio system,
 * then count both down in OnUpdate on the unscaled clock. A clip therefore ends only through these
 * updates or through Stop, which OnDisable also calls.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string path) {
    for (auto& g : groups_)
        if (g->Name() == path) return g;
    // The group keeps a plain pointer to this mixer, so the mixer has to outlive it.
    auto g = std::make_shared<AudioMixerGroup>(this, std::move(path));
    groups_.push_back(g);
    return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_)
        if (g->Name().find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

void AudioMixer::Expose(std::string name, float db) { params_[std::move(name)] = db; }

int AudioMixer::BindGroupGain(std::string_view groupSubPath, std::string parameter) {
    int n = 0;
    for (auto& g : FindMatchingGroups(groupSubPath)) {
        g->SetGainParameter(parameter);
        ++n;
    }
    return n;
}

float AudioMixerGroup::Gain() const {
    float db = 0;
    if (!mixer_ || gainParameter_.empty() || !mixer_->GetFloat(gainParameter_, db)) return 1.0f;
    return AudioMixer::DbToLinear(db);
}

void AudioSystem::RegisterSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::UnregisterSource(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

std::vector<AudioSource::OneShotInfo> AudioSource::ActiveOneShots() const {
    std::vector<OneShotInfo> out;
    for (const auto& o : oneShots_) out.push_back({o.clip, o.volume, o.serial});
    return out;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
    auto it = params_.find(name);
    const bool known = it != params_.end();
    // An unknown name is still recorded, but gets no entry: only Expose adds parameters.
    if (known) it->second = db;
    RecordCapped(writes_, Write{std::string(name), db, known});
    return known;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    db = it->second;
    return true;
}

// The formula alone would give 0.0001 at -80 dB, so the cut-off makes it true silence; -20 dB
// gives 0.1.
float AudioMixer::DbToLinear(float db) { return db <= kOffDb ? 0.0f : std::pow(10.0f, db / 20.0f); }
// 0.0001 is exactly -80 dB, so both directions switch to silence at the same point, and log10
// never sees zero or a negative.
float AudioMixer::LinearToDb(float linear) { return linear <= 0.0001f ? kOffDb : 20.0f * std::log10(linear); }

std::shared_ptr<AudioMixer> AudioSystem::Mixer(const std::string& name) {
    // The first request for a name inserts a null entry, filled below; later requests share that
    // mixer.
    auto& m = mixers_[name];
    if (!m) m = std::make_shared<AudioMixer>(name);
    return m;
}

void AudioSource::OnCreate() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Start(float delay) {
    playing_ = true;
    paused_ = false;
    time_ = 0;
    ++playSerial_;
    delay_ = delay > 0 ? delay : 0;
    // Recorded when asked for, before any delay has run out.
    GetEngine().Audio().Record({clip ? clip->name : std::string(), InstanceId(),
                                outputAudioMixerGroup ? outputAudioMixerGroup->Name() : std::string(), volume, loop, false,
                                delay_, GetEngine().GetClock().unscaledTime});
}

void AudioSource::Play() {
    if (!clip) return;
    Start(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip) return;
    Start(seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    GetEngine().Audio().Record({c->name, InstanceId(), outputAudioMixerGroup ? outputAudioMixerGroup->Name() : std::string(),
                                volume * volumeScale, false, true, 0, GetEngine().GetClock().unscaledTime});
    // The remaining time is in clip seconds, and the stored volume is the scale alone, while the
    // record above holds it multiplied by the source's volume.
    oneShots_.push_back({c, static_cast<float>(c->length), volumeScale, ++oneShotSerial_});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnUpdate() {
    if (GetEngine().Audio().paused) return;
    float dt = static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
    // One-shots run down before the playing check, so pausing the main clip does not hold them. A
    // negative pitch counts like a positive one; at pitch 0 they never end.
    for (auto& o : oneShots_) o.remaining -= dt * std::fabs(pitch);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.remaining <= 0; }),
                    oneShots_.end());
    if (!playing_ || paused_) return;
    if (delay_ > 0) {
        // The delay ignores pitch, and what is left of the frame goes to the clip: a 0.05 s delay
        // in a 0.08 s frame leaves 0.03 s.
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
        if (dt <= 0) return;
    }
    time_ += dt * std::fabs(pitch);
    const float length = clip ? static_cast<float>(clip->length) : 0.0f;
    if (time_ >= length) {
        // Looping keeps the overshoot: 2.1 s into a 2 s clip becomes 0.1 s. Without a clip the
        // length is 0, which fmod can't take, so the source stops instead.
        if (loop && length > 0)
            time_ = std::fmod(time_, length);
        else {
            playing_ = false;
            time_ = 0;
        }
    }
}

}  // namespace engine
