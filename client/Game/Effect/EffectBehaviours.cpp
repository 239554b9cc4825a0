/*
 * Ties effects to simulation state: a material is chosen once in OnInit from the source entity,
 * and stack objects are refreshed on each update from a buff on the target entity. Every lookup
 * starts at the installed EffectScene and its predicted frame. A gap on the way (no scene, frame,
 * character or buff) leaves the objects as they were.
 */
#include "client/Game/Effect/EffectBehaviours.h"

#include "client/Game/Effect/EffectScene.h"
#include "client/Game/Effect/FrameReads.h"

namespace {

const Sim::Frame* Predicted() {
    const EffectScene* scene = EffectScene::Current();
    return scene ? scene->PredictedFrame() : nullptr;
}

const Sim::CharacterBuff* TargetBuff(const Effect& effect, Sim::CharacterBuffType type) {
    const Sim::Frame* frame = Predicted();
    if (frame == nullptr) return nullptr;
    const Sim::Character* character = frame->TryGet<Sim::Character>(effect.TargetEntity);
    return character ? FrameReads::FindBuff(*frame, *character, type) : nullptr;
}

}  // namespace

void EffectNPCParticleMatrialSetter::OnInit(Effect& effect) {
    const Sim::Frame* frame = Predicted();
    if (frame != nullptr && frame->Has<Sim::NPC>(effect.SourceEntity)) SetMatrial();
}

void EffectNPCParticleMatrialSetter::SetMatrial() {
    engine::GameObject* particles = particleObject.Get();
    if (particles == nullptr || Materials.size() < 3 || !Materials[2]) return;
    if (auto* renderer = particles->GetComponent<engine::ParticleSystemRenderer>()) {
        renderer->SetSharedMaterial(Materials[2]);
        renderer->trailMaterial = Materials[2];
    }
}

void Effect_GothSkill01Stack::OnEnable() {
    currentStack_ = 1;
    if (Stack2) Stack2->SetActive(false);
}

void Effect_GothSkill01Stack::OnUpdate() {
    if (!effect_) return;
    const Sim::CharacterBuff* buff = TargetBuff(*effect_, Sim::CharacterBuffType::StackableDOT);
    // Without the buff the last count stays on show until OnEnable sets it back to 1.
    if (buff == nullptr) return;
    currentStack_ = buff->SubValue;
    if (Stack2) Stack2->SetActive(currentStack_ > 1);
}

void Effect_HookSkill02Stack::HideAll() {
    currentStack_ = -1;
    for (StackObject& s : StackObjects) {
        if (s.IdleObject) s.IdleObject->SetActive(false);
        if (s.WarningObject) s.WarningObject->SetActive(false);
    }
}

void Effect_HookSkill02Stack::OnUpdate() {
    if (!effect_ || effect_->SourceEntity == lockstep::EntityRef{}) return;
    const Sim::CharacterBuff* buff = TargetBuff(*effect_, Sim::CharacterBuffType::HookSkill2_TicktockStack);
    if (buff == nullptr) return;
    currentStack_ = buff->SubValue;
    // 0x30000 is 3 × 65536, 3 s in fixed point with 16 fraction bits: 5 s left is idle, 2 s or
    // exactly 3 s warns. A buff without a time stays idle.
    const bool idle = !buff->Time.HasValue() || buff->Time.Value.RawValue > 0x30000;
    for (std::size_t i = 0; i < StackObjects.size(); ++i) {
        StackObject& s = StackObjects[i];
        // The count is used as the index itself: 1 shows entry 1, and 3 with three entries hides
        // them all.
        const bool shown = static_cast<int>(i) == currentStack_;
        if (s.IdleObject) s.IdleObject->SetActive(shown && idle);
        if (s.WarningObject) s.WarningObject->SetActive(shown && !idle);
    }
}

void Effect_HookSkill02Stack::OnCloned(const engine::CloneMap& map) {
    for (StackObject& s : StackObjects) {
        s.IdleObject = map.Remap(s.IdleObject);
        s.WarningObject = map.Remap(s.WarningObject);
    }
}
