#pragma once
// Minotaur (110): the enforced state (buff 11000 at Passive_State_Activated, read on the
// predicted frame) picks the skills' triggers, casting sounds and stick icons; the followed
// character's swing and enforce events drive the weapon and passive effects and two loops that
// are stopped and replayed through their audio source only.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Minotaur : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                             Sim::PlayerActionType type) override;
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) override;
    bool IsEnforced() const;
    Effect* WeaponChargingEffect() const { return weaponChargingEffect.Get(); }
    Effect* PassiveIdleEffect() const { return passiveIdleEffect.Get(); }
    SoundObjectRef enforcedActiveLoopSound, enforcedReadyLoopSound;

private:
    void StickIcons(bool enforced);
    void Cast(std::string_view normalTrigger, std::string_view enforcedTrigger, std::string_view normalSound, std::string_view enforcedSound);
    void HoldLoop(SoundObjectRef& loop, std::string_view sound);
    engine::Ref<Effect> weaponChargingEffect, passiveIdleEffect;
};
