#pragma once
// The match models of robots and pilots as 2D stand-ins, built in code from the Skin table at
// "Character/Robot/" or "Character/Pilot/" + PrefabName_Ingame + ".prefab":
//   robot: its animator ("Base Layer" Idle/Walk, "Upper Layer" AttackAim/Skill2Aim, Sharpshooter's
//          "AimingWalk" on layer 3, Speedster's transformed layers), its IngameRobotModel member,
//          a MaterialController, the token picture "Character/Robot/<name>.png" and the joints
//          "UpperBody_Jnt" (an arrow turning in the ground plane by its local z), "pilotSlot_jnt",
//          "Fx_Dummy01" and "Fx_Dummy02";
//   pilot: its animator (Idle, Walk, RobotAim1, "RobotAim1 Extra", RobotAim2, PilotSkill1, ...),
//          its IngamePilotModel member, PilotAnimatorSetter2 entries for the ten robot types
//          (Speedster's transformed controller too), a MaterialController, "weaponEquipped_geo"
//          and the token picture "Character/Pilot/<name>.png", seated inside the robot's ring.
// Beside them the members' own templates: "Prefabs/Game/SajaSoulRotation" (three souls of an
// idle and an end effect), "Prefabs/Game/NinjaSkill1MaximumRangeIndicator" and Hook's parrot.
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "sim/enums/SimEnums.h"

namespace UnitModelTemplates {
// Registers the templates of every Skin row of a robot or pilot (call after the tables load;
// again after they change). Idempotent per path.
void Register();
// A scene hook for every match scene: the unit models' scene answers, then the templates. Call
// before the match scenes are built (after RegisterMatchViews). Idempotent.
void RegisterUnitModelViews();

std::shared_ptr<const engine::AnimatorController> RobotController(Sim::RobotType type);
// The pilot's controller in a robot (transformed: Speedster's second form).
std::shared_ptr<const engine::AnimatorController> PilotController(bool transformed = false);
}  // namespace UnitModelTemplates

// Draws a stand-in's animator state: a bob of the token while "IsWalking", grey while knocked
// down ("KnockDownState" 1 or 2).
class UnitStandInDrawing : public engine::Component {
public:
    engine::Ref<engine::Animator> Source;
    engine::Ref<engine::SpriteRenderer> Token;
    float BaseScale = 1;

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        Source = map.Remap(Source);
        Token = map.Remap(Token);
        shownOn_ = nullptr;
    }

private:
    float phase_ = 0;
    // The indices of "IsWalking" and "KnockDownState" in the source's controller (-1: absent),
    // found once per controller; the held controller cannot be freed and its address reused.
    std::shared_ptr<const engine::AnimatorController> controller_;
    int walking_ = -1, knockDown_ = -1;
    // What the token was last given (shownOn_: the token given it; null: nothing given yet).
    const engine::SpriteRenderer* shownOn_ = nullptr;
    float shownScale_ = 0;
    bool shownGrey_ = false;
};
