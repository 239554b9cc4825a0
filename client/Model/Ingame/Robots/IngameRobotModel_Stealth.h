#pragma once
// Stealth (208): the 2D sneak loop while sneaking (for any Stealth robot, followed or not), the
// skill 2 sub-timer, the diamond second strike 0.6 s after the latest shot.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class IngameRobotModel_Stealth : public IngameRobotModel {
public:
    static constexpr std::string_view SneakIdleSfxPath = "Audios/Robots/sfx_stealth_skill02_remain.ogg";
    static constexpr double SecondStrikeSeconds = 0.6;
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_stealth_move_1.ogg"; }
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    engine::Ref<engine::AudioSource> sneakLoop;

private:
    engine::Routine SecondStrike();
    engine::RoutineHandle secondStrike;
};
