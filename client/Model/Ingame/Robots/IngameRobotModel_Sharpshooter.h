#pragma once
// Sharpshooter (206): the charged skill 1 (ready effect, charge sound after 0.1 s of aiming,
// the robot gauge) and the skill 2 state (buff 20602). Its controller has the layer-3 state
// "AimingWalk" that the pilot mirrors.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngameRobotModel_Sharpshooter : public IngameRobotModel {
public:
    static constexpr std::int64_t ChargeSoundAfterRaw = 6553;  // 0.1 s of aiming
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_sharpshooter_move_1.ogg"; }
    bool HasAimingWalkLayer() const override { return true; }
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    Effect* ReadyEffect() const { return readyEffect.Get(); }
    bool ChargingSoundStarted() const { return chargingSoundStarted; }
    SoundObjectRef remainSound;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<Effect> readyEffect, skill2Effect;
    bool chargingSoundStarted = false;
    bool skill2Active = false;
};
