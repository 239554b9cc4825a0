#pragma once
// A control's click sound: the clip a button plays when it is pressed (also through the back
// key), through the sound manager (volume 1, 2D effects, no delay, no loop).
#include <memory>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

class SelectableSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> Clip;

    void Play() const {
        if (!Clip) return;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(Clip, 1, MixerType::Sfx2D, 0, false);
    }
};
