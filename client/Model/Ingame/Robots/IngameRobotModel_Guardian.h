/*
 * Declares a robot model whose skill 1 event starts the Swing routine and whose per-frame update
 * can take back what that routine holds. Both work on the single idleEffect reference, so
 * IdleEffect() returns null before a swing and between its two phases.
 */
#pragma once
// Guardian (203): the two-arm skill 1 (0.27 s, 0.03 s, 0.27 s) with its idle effect, released
// while the character is stunned.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class IngameRobotModel_Guardian : public IngameRobotModel {
public:
    static constexpr std::string_view IdleEffectPath = "Prefabs/Effects/fx_robot_guardian_skill_01_idle";
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_guardian_move_1.ogg"; }
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    engine::GameObject* IdleEffect() const { return idleEffect.Get(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine Swing();
    void ReleaseIdle();
    engine::Ref<engine::GameObject> leftJoint, rightJoint, idleEffect;
};
