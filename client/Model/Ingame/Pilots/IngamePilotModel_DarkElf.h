#pragma once
// DarkElf (125): the skill 1 charge: the first charge effect below 0.5 s of aiming, the second
// from 0.5 s, the loop sound above 0.5 s, the local player's gauge.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_DarkElf : public IngamePilotModel {
public:
    static constexpr float ChargeSeconds = 0.5f;
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    engine::GameObject* ChargeEffect(int i) const { return i == 1 ? chargingStartEffect_1.Get() : chargingStartEffect_2.Get(); }
    SoundObjectRef chargingSoundObject;

private:
    void StopCharging();
    engine::Ref<engine::GameObject> chargingStartEffect_1, chargingStartEffect_2;
    bool isPlayingChargingSound = false;
};
