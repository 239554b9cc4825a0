#pragma once
// A control's click sound: the clip a button plays when it is pressed (also through the back
// key). The sound module installs the player; until then the click is silent.
#include <functional>
#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

class SelectableSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> Clip;

    // Plays a click clip (the sound manager: volume 1, 2D effects, no delay, no loop).
    static inline std::function<void(const std::shared_ptr<engine::AudioClip>&)> Player;
    void Play() const {
        if (Clip && Player) Player(Clip);
    }
};
