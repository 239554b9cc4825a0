#pragma once
// Werewolf (105): the skill 1 charge gauge and effect of the local player, the rush attack index.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Werewolf : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                             Sim::PlayerActionType type) override;

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> chargingStartEffect;
};
