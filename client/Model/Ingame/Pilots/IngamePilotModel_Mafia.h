#pragma once
// Mafia (113): the passive effect while buff 11303 lasts; skill 1 shows Q_ProjectileCount - 1
// muzzle effects 0.1 s apart and sets "SkillCancel" 0.1 s after the last; skill 2 one muzzle
// effect after 0.15 s. Any skill cancel stops both timelines.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class IngamePilotModel_Mafia : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) override;

protected:
    void OnDisable() override;

private:
    engine::Routine Skill1();
    engine::Routine Skill2();
    void Muzzle(Enums::Effect effect);
    engine::RoutineHandle skill1Routine, skill2Routine;
    engine::Ref<Effect> passiveActiveEffect;
};
