/*
 * Reacts to changes of the audio output and to the debug key. A changed device only gets the audio
 * system reset, while a notice without a device change restarts the music and writes the mixer
 * volumes again from the settings. The key calls an installable opener and keeps a reference to
 * the panel it returns, which later presses check.
 */
#include "client/System/Managers/AudioOutputHandler.h"

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/OwnedSubscription.h"

void AOSManager::OnEnable() {
    // Enabling can happen repeatedly; a second subscription would handle each notice twice.
    if (subscribed_) return;
    subscribed_ = true;
    engine::Subscribe(GetEngine().GetDevice().audioConfigurationChanged, *this,
                      [this](bool changed) { OnAudioConfigurationChanged(changed); });
}

void AOSManager::OnAudioConfigurationChanged(bool deviceWasChanged) {
    engine::AudioSystem& audio = GetEngine().Audio();
    if (deviceWasChanged) {
        // Applies the current configuration again and leaves; music and volumes are not touched on
        // this path.
        audio.Reset(audio.GetConfiguration());
        return;
    }
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Play does not depend on the music setting: when music is switched off, the volume set below
    // is what mutes it.
    if (engine::AudioSource* music = sound->CurrentMusicSource()) music->Play();
    const float off = Constants::AudioOff_Volume;
    auto set = [](const std::shared_ptr<engine::AudioMixer>& mixer, std::string_view name, float db) {
        if (mixer) mixer->SetFloat(name, db);
    };
    set(sound->MusicMixer, "BGMVolume", GameSettings::BGMEnabled().Value() ? Constants::BGM_DefaultVolume : off);
    // One setting governs both effect mixers, which use the same parameter name.
    const bool sfx = GameSettings::SFXEnabled().Value();
    set(sound->Sfx2DMixer, "SfxVolume", sfx ? Constants::Sfx2D_DefaultVolume : off);
    set(sound->Sfx3DMixer, "SfxVolume", sfx ? Constants::Sfx3D_DefaultVolume : off);
    set(sound->VoiceMixer, "VoiceVolume", GameSettings::VoiceEnabled().Value() ? Constants::Voice_DefaultVolume : off);
}

std::function<engine::GameObject*()>& DebugHelper::DebugPopupOpener() {
    static std::function<engine::GameObject*()> opener;
    return opener;
}

void DebugHelper::OnUpdate() {
    const engine::Input& input = GetEngine().GetInput();
    touchCount = static_cast<int>(input.TouchCount());
    // The touch count is stored before this exit, so it stays current on frames without a key
    // press.
    if (!input.GetKeyDown(DebugKey) || !DebugPopupOpener()) return;
    // One panel at a time: a second press while it is shown leaves it as it is.
    if (engine::GameObject* shown = debugPopup.Get(); shown != nullptr && shown->ActiveInHierarchy()) return;
    // An inactive panel is not reused: the reference moves on to the newly opened one.
    debugPopup = engine::Ref<engine::GameObject>(DebugPopupOpener()());
}

void RegisterDebugHelper() {
    engine::RegisterPrefab(DebugHelper::ResourcePath, [](engine::GameObject& root) { root.AddComponent<DebugHelper>(); });
}

void CreateSystemHelpers() {
    AOSManager::CreateInstance();
    DebugHelper::CreateInstance();
}
