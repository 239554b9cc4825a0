#pragma once
// Gangsi (112): the second jump lifts the robot (cubic ease-out to the turning point at 0.8 of
// the duration, cubic ease-in back, local y 0 at the end; "YSpeed" the height's change), the
// jump effects while skill 11202 plays, the second-jump gauge.
#include <vector>

#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"

class IngamePilotModel_Gangsi : public IngamePilotModel {
public:
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    // The height k (0..1) of the jump at t seconds of d.
    static float JumpCurve(float t, float d);
    void Jump(lockstep::EntityRef object, float height, float duration);
    bool JumpEffectsShown() const;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine JumpRoutine(float h, float d);
    void ShowJumpEffects(bool shown);
    std::vector<engine::Ref<engine::ParticleSystem>> jumpEffects;
    lockstepview::Subscription jumpEvents;
};
