#pragma once
// Succubus (106): the charging effect while buff 10600 has SubValue 2 (made at the first need,
// following the model; its template ends it), and the skill 1 sound stopped by a skill 1 cancel.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Succubus : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    // Set on the template only.
    engine::Ref<SoundObject> skill1_sound;
    engine::GameObject* ChargingEffect() const { return chargingEffect.Get(); }

private:
    engine::Ref<engine::GameObject> chargingEffect;
};
