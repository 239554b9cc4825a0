#pragma once
// The lobby models of pilots and robots: a named animation, the signature (animation, sound,
// voice and effects), stopping the signature sounds, telling a pilot that it sits in a robot.
// The model's clips call back through animation events to play sounds and shake the model.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

class OutgameUnitModel : public engine::Component, public engine::IAnimationEventReceiver {
public:
    struct SignatureEffectData {
        std::string Path;        // resource path of the effect
        std::string ParentName;  // the descendant to attach it to; empty: the model's root
    };
    // A shake's duration and strength from an event's parameters (defaults 0.5 s and 0.25).
    struct Shake {
        float time;
        float strength;
    };
    static Shake ShakeOf(float floatParameter, int intParameter) {
        return {floatParameter > 0 ? floatParameter : 0.5f, intParameter >= 1 ? static_cast<float>(intParameter) * 0.01f : 0.25f};
    }

    // ---- set on the template ----
    std::shared_ptr<engine::AudioClip> SignatureClip;
    std::string SignatureVoiceKey;
    std::vector<SignatureEffectData> SignatureEffectDatas;

    engine::Animator* GetAnimator();
    virtual bool IsAttached() const { return false; }
    bool IsPlayingSignature();
    virtual void PlayAnimation(std::string_view key);
    virtual void PlaySound(std::string_view key) { (void)key; }
    virtual void PlaySound(std::string_view key, std::shared_ptr<engine::AudioClip> clip);
    virtual void OnModelRenderer(bool isCombine) { (void)isCombine; }
    virtual void PlaySignature(bool isPlaySfx, bool isPlayVoice);
    void ForceStopSignatureSounds(bool characterVoice, bool animationSfx);

    // Animation events of the clips.
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    void AnimationEventCameraShake(const engine::AnimationEvent& e) { ShakeModel(e, true, true); }
    void AnimationEventCameraShakeH(const engine::AnimationEvent& e) { ShakeModel(e, true, false); }
    void AnimationEventCameraShakeV(const engine::AnimationEvent& e) { ShakeModel(e, false, true); }

    const std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>>& AudioSources() const { return audioSources; }
    const std::vector<engine::Ref<engine::GameObject>>& SignatureEffects() const { return signatureEffects; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
    void ShakeModel(const engine::AnimationEvent& e, bool horizontal, bool vertical);

    engine::Ref<engine::Animator> _animator;
    std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> audioSources;
    std::vector<engine::Ref<engine::GameObject>> signatureEffects;
};

class OutgameRobotModel;

class OutgamePilotModel : public OutgameUnitModel {
public:
    bool IsAttached() const override;
    // Restarts the source held under key while it exists, else plays "Audios/Pilots/" + key + ".ogg".
    void PlaySound(std::string_view key) override;
    using OutgameUnitModel::PlaySound;
    void OnModelRenderer(bool isCombine) override;
};

class OutgameRobotModel : public OutgameUnitModel {
public:
    bool IsAttached() const override;
};
