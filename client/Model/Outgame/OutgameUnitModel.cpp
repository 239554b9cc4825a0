/*
 * Plays a lobby unit's signature: animation, sound, voice and effects. PlaySignature starts them,
 * and the clip's animation events then arrive in OnAnimationEvent, which adds further sounds and
 * shakes. Audio sources are kept by key so that they can be stopped or restarted, and spawned
 * effects are kept in a list; OnDisable ends and forgets both. Pilots and robots differ in how
 * they tell that they are attached to each other, which suppresses the effects.
 */
#include "client/Model/Outgame/OutgameUnitModel.h"

#include "client/Game/HudInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/tween/EngineTweens.h"

namespace {
// Searches depth first, starting with the root itself; the first match wins, and null means no
// such name.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (engine::GameObject* child : root.Children())
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    return nullptr;
}
}  // namespace

engine::Animator* OutgameUnitModel::GetAnimator() {
    if (!_animator) _animator = GetGameObject().GetComponent<engine::Animator>();
    return _animator.Get();
}

bool OutgameUnitModel::IsPlayingSignature() {
    engine::Animator* a = GetAnimator();
    if (!a) return false;
    const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
    if (!state.valid || state.name.empty()) return false;
    // Whatever state lacks "Idle" in its name counts as a signature: "Victory" does,
    // "Idle_OnRobot" does not.
    return state.name.find("Idle") == std::string::npos;
}

void OutgameUnitModel::PlayAnimation(std::string_view key) {
    if (engine::Animator* a = GetAnimator()) a->Play(key, -1, 0);
}

void OutgameUnitModel::PlaySound(std::string_view key, std::shared_ptr<engine::AudioClip> clip) {
    SoundManager* sound = clip ? SoundManager::Instance() : nullptr;
    engine::AudioSource* source = sound ? sound->PlayEffect(std::move(clip), 1, MixerType::Sfx2D, 0, false) : nullptr;
    // The entry is replaced even when nothing could be played; it then holds an empty reference,
    // which is why readers test it before use.
    audioSources.insert_or_assign(std::string(key), engine::Ref<engine::AudioSource>(source));
}

void OutgameUnitModel::PlaySignature(bool isPlaySfx, bool isPlayVoice) {
    if (IsPlayingSignature()) return;
    PlayAnimation("Signature");
    if (isPlaySfx) PlaySound("Signature", SignatureClip);
    if (isPlayVoice && !SignatureVoiceKey.empty())
        if (IVoiceController* voices = HudRegistry::Service<IVoiceController>())
            audioSources.insert_or_assign(SignatureVoiceKey, engine::Ref<engine::AudioSource>(voices->PlayVoiceForce(SignatureVoiceKey)));
    if (IsAttached()) return;  // a seated pilot, or a robot carrying one, spawns no effects
    for (const SignatureEffectData& data : SignatureEffectDatas) {
        // A named parent that is not found gives null, and that effect is skipped while the others
        // still spawn.
        engine::GameObject* parent = data.ParentName.empty() ? &GetGameObject() : FindDescendant(GetGameObject(), data.ParentName);
        engine::GameObject* fx = parent ? InstancePool::FetchUnmanaged(data.Path, parent) : nullptr;
        if (!fx) continue;
        if (auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
        signatureEffects.emplace_back(fx);
    }
}

void OutgameUnitModel::ForceStopSignatureSounds(bool characterVoice, bool animationSfx) {
    auto stop = [&](std::string_view key) {
        if (auto it = audioSources.find(key); it != audioSources.end() && it->second) it->second->Stop();
    };
    if (characterVoice) stop(SignatureVoiceKey);
    if (animationSfx) stop("Signature");
}

void OutgameUnitModel::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "AnimationEventPlaySound") PlaySound(e.stringParameter);
    else if (e.functionName == "AnimationEventCameraShake") AnimationEventCameraShake(e);
    else if (e.functionName == "AnimationEventCameraShakeH") AnimationEventCameraShakeH(e);
    else if (e.functionName == "AnimationEventCameraShakeV") AnimationEventCameraShakeV(e);
}

void OutgameUnitModel::ShakeModel(const engine::AnimationEvent& e, bool horizontal, bool vertical) {
    const Shake shake = ShakeOf(e.floatParameter, e.intParameter);
    engine::Transform& t = GetTransform();
    const engine::Vector3 origin = t.LocalPosition();
    // The tween may outlive the model, so its callback holds a reference it can test and not a
    // plain pointer. Setting the saved position at the end removes any offset the punch leaves.
    engine::Ref<engine::GameObject> self(&GetGameObject());
    tween::DOPunchPosition(t, {horizontal ? shake.strength : 0, vertical ? shake.strength : 0, 0}, shake.time, 50, 0).OnComplete([self, origin] {
        if (engine::GameObject* go = self.Get()) go->GetTransform().SetLocalPosition(origin);
    });
}

void OutgameUnitModel::OnEnable() {
    if (engine::Animator* a = GetAnimator()) {
        a->SetEnabled(true);
        a->writeDefaultValuesOnDisable = true;
    }
}

void OutgameUnitModel::OnDisable() {
    for (auto& [key, source] : audioSources)
        if (source && source->IsPlaying()) source->Stop();
    audioSources.clear();
    // These effects were fetched unmanaged, so they are destroyed here and not released to the
    // pool.
    for (auto& fx : signatureEffects)
        if (engine::GameObject* go = fx.Get()) GetEngine().Destroy(go);
    signatureEffects.clear();
    if (engine::Animator* a = GetAnimator()) a->SetEnabled(false);
}

// A clone must drive its own animator and not the one cached by its source.
void OutgameUnitModel::OnCloned(const engine::CloneMap& map) { _animator = map.Remap(_animator); }

bool OutgamePilotModel::IsAttached() const {
    // The search begins at the parent, so a pilot without one is never attached.
    engine::GameObject* parent = GetGameObject().Parent();
    return parent && parent->GetComponentInParent<OutgameRobotModel>(true) != nullptr;
}

void OutgamePilotModel::PlaySound(std::string_view key) {
    // A key that already has a source is restarted on it, so a repeated event does not layer the
    // sound; the clip is loaded only when there is none. A missing clip plays and stores nothing.
    if (auto it = audioSources.find(key); it != audioSources.end() && it->second) {
        it->second->Stop();
        it->second->Play();
        return;
    }
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Pilots/" + std::string(key) + ".ogg")) PlaySound(key, clip);
}

void OutgamePilotModel::OnModelRenderer(bool isCombine) {
    if (!isCombine) return;
    if (engine::Animator* a = GetAnimator()) a->SetTrigger("OnRobot");
}

bool OutgameRobotModel::IsAttached() const {
    // Looks through the whole subtree of each child, since a pilot sits below a joint such as
    // "pilotSlot_jnt" and not directly under the robot.
    for (engine::GameObject* child : GetGameObject().Children())
        if (child->GetComponentInChildren<OutgamePilotModel>(true)) return true;
    return false;
}
