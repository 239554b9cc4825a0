#pragma once
// Vampire (104): for the followed Vampire while the match plays, a loop while one of its bats
// waits (collider disabled) and a repeated shot sound while one flies back to it.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Vampire : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    engine::Ref<engine::AudioSource> batWaitSound, batReturnSound;

private:
    void StopBoth();
};
