#pragma once
// Witch (114) and MadDoc (126): an effect shown exactly while the player aims skill 2, made
// anew at each initialisation (the one of an earlier player went back to its pool).
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "sim/combat/PlayerSkills.h"

template <Enums::Effect AimEffect>
class IngamePilotModel_AimingEffect : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override {
        IngamePilotModel::Initialize(view);
        aimingEffect = UnitModelKit::CreateEffect(&GetGameObject(), AimEffect, skinId);
        UnitModelKit::Show(aimingEffect.Get(), false);
    }
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override {
        IngamePilotModel::OnUpdate(frame, player, character);
        UnitModelKit::Show(aimingEffect.Get(), Sim::AllowAimingMotion(frame, player, Sim::FireState::PilotSkill2));
    }
    Effect* AimingEffect() const { return aimingEffect.Get(); }

protected:
    engine::Ref<Effect> aimingEffect;
};

class IngamePilotModel_Witch : public IngamePilotModel_AimingEffect<Enums::Effect::Witch_Skill_02_Idle> {};
