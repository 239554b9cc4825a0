/*
 * Declares a robot unit model that moves between a normal and a transformed look. Per-frame
 * updates and skill events come in through overrides of the base model, while work spread over
 * time is declared as routines. The layer indices, the two controllers and the two booster
 * references are the state they share.
 */
#pragma once
// Speedster (204): boosters, the 6 s transformation of skill 2 (ended at once when the player
// leaves the Normal battle state), the two-gun skill 1. Its animator stays enabled while hidden.
#include <memory>

#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class IngameRobotModel_Speedster : public IngameRobotModel {
public:
    static constexpr double TransformSeconds = 6.0;
    static constexpr std::string_view ActivateRoutine = "OnRobotSkill2Activate";
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_speedster_move_1.ogg"; }
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void SetMovingEffect(bool isMoving) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerEventRobotSkill2(engine::Vector3 position, float angle) override;
    bool IsTransformed() const;
    Effect* ActiveBooster() const { return activeBooster.Get(); }
    Effect* IdleBooster() const { return idleBooster.Get(); }

protected:
    // A routine stopped while it waits doesn't run the code after its co_await, so none resumes on
    // a disabled model.
    void OnDisable() override { StopAllRoutines(); }
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine MakeBoosters();
    engine::Routine Guns();
    engine::Routine Activate();
    void ResetToNormal();
    void SetWeights(float base, float upper, float transformedBase, float transformedUpper);
    engine::Animator* PilotAnimator() const;
    // -1 is no valid layer index, so it marks a layer that has not been looked up or was not
    // found.
    int baseLayer = -1, upperLayer = -1, transformedBaseLayer = -1, transformedUpperLayer = -1;
    std::shared_ptr<const engine::AnimatorController> transformedController, normalController;
    engine::Ref<Effect> activeBooster, idleBooster;
};
