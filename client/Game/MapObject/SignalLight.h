#pragma once
// A crossing light: while a collider whose object name contains "Head" (case-sensitive, anywhere
// in the name) is inside the light's ground trigger, the animator bool "On" is set and the audio
// source plays; when it leaves, "On" is cleared and the source stops. Other colliders are
// ignored. The trigger is the GroundTrigger on the light's object (added when missing).
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GroundTrigger.h"
#include "platform/engine/Object.h"

class SignalLight : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::AudioSource> AudioSource;

    SignalLight() = default;
    SignalLight(const SignalLight& other) : engine::Component(other), Animator(other.Animator), AudioSource(other.AudioSource) {}

    void OnTriggerEnter(engine::GameObject& other);
    void OnTriggerExit(engine::GameObject& other);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override {
        Animator = map.Remap(Animator);
        AudioSource = map.Remap(AudioSource);
    }

private:
    engine::Ref<engine::GroundTrigger> trigger_;
    rk::EventToken enter_ = 0, exit_ = 0;
};
