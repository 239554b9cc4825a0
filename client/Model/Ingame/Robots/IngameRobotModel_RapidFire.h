#pragma once
// RapidFire (201): a three-shot skill 1 (0.06 s pre-delay, 0.16 s between shots) that stops
// when the followed character is stunned; its animator stays enabled while hidden.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class IngameRobotModel_RapidFire : public IngameRobotModel {
public:
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_rapidfire_move_1.ogg"; }
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    bool IsFiring() const { return isFiring; }
    SoundObjectRef firingAudioSource;

protected:
    void OnDisable() override { StopAllRoutines(); }

private:
    engine::Routine Fire();
    bool isFiring = false;
};
