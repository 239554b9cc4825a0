#pragma once
// A control's click sound: the clip a button plays when it is pressed (also through the back
// key), through the sound manager (volume 1, 2D effects, no delay, no loop). A pointer click
// plays it only while the first selectable control under the object (inactive ones included,
// taken when the component is created) has its own interactable setting on.
#include <memory>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"

class SelectableSound : public engine::Component, public engine::IPointerClickHandler {
public:
    std::shared_ptr<engine::AudioClip> Clip;
    engine::Ref<engine::Selectable> selectable;

    void Play() const {
        if (!Clip) return;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(Clip, 1, MixerType::Sfx2D, 0, false);
    }
    void OnPointerClick(engine::PointerEventData&) override {
        if (const engine::Selectable* s = selectable.Get(); s && s->Interactable()) Play();
    }

protected:
    void OnCreate() override { selectable = GetGameObject().GetComponentInChildren<engine::Selectable>(true); }
    void OnCloned(const engine::CloneMap& map) override { selectable = map.Remap(selectable); }
};
