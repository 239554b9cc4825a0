// Audio output: each enabled source's clip on an SDL_mixer channel following the source's state
// (play, delayed start, loop, pause, stop; one-shots on channels of their own). A channel's volume
// is the source's volume x its group's gain x AudioSystem::volume, with distance attenuation and
// panning for 3D sources. Pitch is not applied. Clips are decoded once.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/base/Log.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/window/Internal.h"

namespace engine::window {

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, v] : chunks_)
        if (v.second) Mix_FreeChunk(v.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// Opens SDL's audio and the mixer on the current driver; false (with SDL's reason) when either fails.
bool OpenMixer(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

SoundProbe SoundProbe::FromEnvironment() {
    SoundProbe p;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    p.driver = env("SDL_AUDIODRIVER");
    p.pulseServer = env("PULSE_SERVER");
    p.runtimeDir = env("XDG_RUNTIME_DIR");
    p.home = env("HOME");
    return p;
}

bool SoundOutputMayExist(const SoundProbe& p) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto exists = [&](const fs::path& path) { return !path.empty() && fs::exists(path, ec); };
    if (!p.driver.empty() || !p.pulseServer.empty()) return true;  // chosen by the user: theirs to answer
    // A sound server of the session or of the system.
    if (!p.runtimeDir.empty() &&
        (exists(fs::path(p.runtimeDir) / "pulse" / "native") || exists(fs::path(p.runtimeDir) / "pipewire-0")))
        return true;
    if (exists(p.systemPulse)) return true;
    // ALSA configured to send sound somewhere of its own choosing.
    if (exists(p.alsaConfig) || (!p.home.empty() && exists(fs::path(p.home) / ".asoundrc"))) return true;
    // A sound card's playback device.
    if (exists(p.devSnd))
        for (const auto& entry : fs::directory_iterator(p.devSnd, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
        }
    return false;
}

bool AudioOutput::Open() {
    Mix_Init(MIX_INIT_OGG);
    std::string why;
    // Without any sound device the system libraries that SDL would try first (ALSA above all)
    // print their failures on stderr; the dummy driver is chosen straight away instead.
    const bool mayExist = SoundOutputMayExist(SoundProbe::FromEnvironment());
    if (!mayExist) why = "none found";
    if (!mayExist || !OpenMixer(why)) {
        // No sound device (a server, Xvfb): the dummy driver keeps the mixer's channels and their
        // state going without output, so a machine without sound behaves as one with it.
        const char* before = SDL_getenv("SDL_AUDIODRIVER");
        const std::string saved = before ? before : "";
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string dummyWhy;
        const bool ok = OpenMixer(dummyWhy);
        if (before)
            SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        if (!ok) {
            LogSdlError("Mix_OpenAudio");
            return false;
        }
        static std::once_flag said;
        std::call_once(said, [&] {
            rk::Log::Info("{}no audio device ({}); using SDL's dummy audio driver", rk::Log::Prefix("Window", "Audio"), why);
        });
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

Mix_Chunk* AudioOutput::ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (!it->second.first.expired()) return it->second.second;
        if (it->second.second) {
            // A new clip at a reused address: nothing may still play the old chunk.
            for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
                if (Mix_GetChunk(ch) == it->second.second) Mix_HaltChannel(ch);
            Mix_FreeChunk(it->second.second);
        }
        chunks_.erase(it);
    }
    Mix_Chunk* chunk = nullptr;
    const std::string label = !clip->Path().empty() ? clip->Path() : (clip->name.empty() ? "(unnamed clip)" : clip->name);
    if (clip->bytes.empty()) {
        LogOnce("clip:" + label, "audio clip '" + label + "' has no data; played as nothing");
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) LogOnce("clip:" + label, "audio clip '" + label + "' could not be decoded (" + SDL_GetError() + "); played as nothing");
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

namespace {
// Gain and panning of a 3D source against the listener (logarithmic roll-off between the
// distances, pan by the side the source is on).
void Spatial(const AudioSource& s, Vector3 listener, float& gain, Uint8& left, Uint8& right) {
    left = right = 255;
    if (s.spatialBlend <= 0) return;
    const Vector3 p = s.GetGameObject().GetTransform().Position();
    const float dx = p.x - listener.x, dy = p.y - listener.y, dz = p.z - listener.z;
    const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float minD = std::max(0.01f, s.minDistance);
    float att = dist <= minD ? 1.0f : minD / dist;
    if (dist >= s.maxDistance) att = std::min(att, minD / std::max(minD, s.maxDistance));
    gain *= 1 - s.spatialBlend + s.spatialBlend * att;
    const float pan = dist > 0.001f ? std::clamp(dx / dist, -1.0f, 1.0f) * s.spatialBlend : 0.0f;  // -1 left .. 1 right
    left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
    right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
}
int Volume(float gain) { return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
}  // namespace

void AudioOutput::Update(Engine& engine) {
    if (!open_) return;
    AudioSystem& audio = engine.Audio();
    for (auto& [id, st] : sources_) st.seen = false;
    const float master = std::clamp(audio.volume, 0.0f, 1.0f);
    for (AudioSource* s : audio.Sources()) {
        SourceState& st = sources_[s->InstanceId()];
        st.seen = true;
        float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * master;
        if (s->outputAudioMixerGroup) gain *= s->outputAudioMixerGroup->Gain();
        Uint8 left = 255, right = 255;
        Spatial(*s, audio.ListenerPosition(), gain, left, right);
        // The main clip.
        const bool wantPlaying = (s->IsPlaying() || s->IsPaused()) && !s->StartPending() && s->clip;
        const bool owned = st.channel >= 0 && Mix_Playing(st.channel) && Mix_GetChunk(st.channel) == ChunkOf(s->clip);
        if (!wantPlaying) {
            if (st.channel >= 0 && owned) Mix_HaltChannel(st.channel);
            st.channel = -1;
        } else if (st.serial != s->PlaySerial() || !owned) {
            if (st.channel >= 0 && owned) Mix_HaltChannel(st.channel);
            st.channel = -1;
            // A finished non-looping clip is not played again until the source restarts it.
            if (st.serial != s->PlaySerial() || s->loop) {
                if (Mix_Chunk* chunk = ChunkOf(s->clip)) {
                    st.channel = Mix_PlayChannel(-1, chunk, s->loop ? -1 : 0);
                    if (st.channel < 0) LogSdlError("Mix_PlayChannel");
                }
            }
            st.serial = s->PlaySerial();
            st.paused = false;
        }
        if (st.channel >= 0) {
            Mix_Volume(st.channel, Volume(gain));
            Mix_SetPanning(st.channel, left, right);
            const bool pause = s->IsPaused() || audio.paused || engine.IsPaused();
            if (pause != st.paused) {
                st.paused = pause;
                if (pause)
                    Mix_Pause(st.channel);
                else
                    Mix_Resume(st.channel);
            }
        }
        // One-shots not yet played.
        for (const auto& o : s->ActiveOneShots()) {
            if (o.serial <= st.oneShotSerial) continue;
            st.oneShotSerial = o.serial;
            Mix_Chunk* chunk = o.clip ? ChunkOf(o.clip) : nullptr;
            if (!chunk) continue;
            const int ch = Mix_PlayChannel(-1, chunk, 0);
            if (ch < 0) {
                LogSdlError("Mix_PlayChannel");
                continue;
            }
            Mix_Volume(ch, Volume(gain * std::clamp(o.volume, 0.0f, 1.0f)));
            Mix_SetPanning(ch, left, right);
        }
    }
    // Sources that were disabled or destroyed stop.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (!it->second.seen) {
            if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::window
