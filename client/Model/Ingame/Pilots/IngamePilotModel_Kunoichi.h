#pragma once
// Kunoichi (118): the skill 2 stack gauge and "PilotSkill2Stack"; the log-disappear sound of
// every delayed-sound event, after its delay, on the global routine host (it sounds even when
// this model is hidden by then).
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class IngamePilotModel_Kunoichi : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) override;
    void OnPlayerSoundEvent(const Sim::EventPlayerDelayedPositionSoundEvent& e);
    SoundObjectRef passiveLogDisappearSoundObject;

protected:
    void OnCreate() override;

private:
    static engine::Routine DelayedSound(engine::Ref<IngamePilotModel_Kunoichi> model, std::int32_t skinId, float delay, engine::Vector3 position);
    void TriggerWithCharacter(std::string_view trigger);
    lockstepview::Subscription soundEvents;
};
