#pragma once
// Reaper (111): the tracking passive (its own buff 11106 of skill P_SkillId with a value above
// 0) plays particles and a loop; skill 2 leaves an effect under the character's anchor that its
// template ends.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Rendering.h"

class IngamePilotModel_Reaper : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) override;
    engine::ParticleSystem* PassiveActiveEffect() const { return passiveActiveEffect.Get(); }
    SoundObjectRef passiveActiveSound;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::ParticleSystem> passiveActiveEffect;
};
