/*
 * Animates a pilot together with the robot it rides in. Initialize finds the robot among the
 * object's parents, and each update then compares the two animators and replays the pilot's
 * matching state at the robot's phase. Player events and skill cancels take another path: they end
 * in Trigger, which sets a named trigger on the pilot's animator. The robot reference is shared by
 * both paths and may be empty, so its users check it first.
 */
#include "client/Model/Ingame/IngameUnitModel.h"
#include "platform/engine/GameObject.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

void IngamePilotModel::Initialize(lockstepview::EntityView* view) {
    IngameUnitModel::Initialize(view);
    prefabRoot = IngameModelScene::Current().PrefabRootOf(GetGameObject());
    robotModel = GetGameObject().GetComponentInParent<IngameRobotModel>(true);
    if (IngameRobotModel* robot = robotModel.Get()) robot->GetTransform().SetLocalPosition(engine::Vector3{});
    // The skin id keeps its earlier value when the frame, the player or the player's config can't
    // be found.
    if (const Sim::Frame* frame = ViewFrame())
        if (const Sim::Player* player = frame->TryGet<Sim::Player>(Entity()))
            if (const auto config = Sim::GetPlayerConfig(*frame, *player)) skinId = config->PilotSkin;
}

void IngamePilotModel::SyncWithRobot() {
    IngameRobotModel* robot = robotModel.Get();
    engine::Animator* pilot = Animator();
    engine::Animator* robotAnimator = robot ? robot->Animator() : nullptr;
    if (!pilot || !robotAnimator) return;
    const engine::AnimatorStateInfo robotBase = robotAnimator->GetCurrentAnimatorStateInfo(0);
    const engine::AnimatorStateInfo pilotNext = pilot->GetNextAnimatorStateInfo(0);
    const engine::AnimatorStateInfo robotUpper = robotAnimator->GetCurrentAnimatorStateInfo(1);
    // Every rule plays at the robot's layer-0 phase, also when it matched a state of another layer.
    const float phase = robotBase.normalizedTime;
    // Needs the pilot to be already changing into Walk; a robot that walks does not by itself pull
    // the pilot out of another state.
    if (robotBase.IsName("Walk") && pilotNext.IsName("Walk")) pilot->Play("Walk", 0, phase);
    // This rule and those below also play on the pilot's layer 0, so their order is a priority: an
    // aim match comes after Walk and replaces it.
    if (robotUpper.IsName("AttackAim")) pilot->Play("RobotAim1", 0, phase);
    // Layer 3 is read only once the robot reports having it, as not every robot need have that
    // layer.
    if (robot->HasAimingWalkLayer() && robotAnimator->GetCurrentAnimatorStateInfo(3).IsName("AimingWalk"))
        pilot->Play("RobotAim1 Extra", 0, phase);
    if (robotUpper.IsName("Skill2Aim")) pilot->Play("RobotAim2", 0, phase);
}

void IngamePilotModel::OnUpdate(const Sim::Frame&, const Sim::Player&, const Sim::Character&) { SyncWithRobot(); }

void IngamePilotModel::Trigger(std::string_view name) {
    // Without an animator the trigger is dropped, not kept for later.
    if (engine::Animator* a = Animator()) a->SetTrigger(name);
}

// Every cancel sets the same trigger, whatever the skill or cause.
void IngamePilotModel::OnSkillCancel(lockstep::EntityRef, Sim::SkillType, Sim::ExitSkillCause) { Trigger("SkillCancel"); }

void IngamePilotModel::OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) {
    switch (eventType) {
        case Sim::PlayerEventType::RobotSkill1: OnPlayerEventRobotSkill1(position, angle); break;
        case Sim::PlayerEventType::RobotSkill2: OnPlayerEventRobotSkill2(position, angle); break;
        case Sim::PlayerEventType::PilotSkill1: OnPlayerEventPilotSkill1(position, angle); break;
        case Sim::PlayerEventType::PilotSkill2: OnPlayerEventPilotSkill2(position, angle); break;
        case Sim::PlayerEventType::ExtraEvent_1: OnPlayerExtraEvent1(position, angle); break;
        default: break;  // UseHealKit and unknown values: no animation
    }
}

void IngamePilotModel::OnPlayerEventPilotSkill1(engine::Vector3, float) { Trigger("PilotSkill1"); }
void IngamePilotModel::OnPlayerEventPilotSkill2(engine::Vector3, float) { Trigger("PilotSkill2"); }
void IngamePilotModel::OnPlayerExtraEvent1(engine::Vector3, float) { Trigger("ExtraAction1"); }

void IngamePilotModel::OnPlayerEventRobotSkill1(engine::Vector3, float) {
    // The trigger's name comes from the robot, so the pilot's move can differ per robot; with no
    // robot nothing is triggered. Pilot skills use fixed names instead.
    if (IngameRobotModel* robot = robotModel.Get()) Trigger(robot->Trigger_RobotSkill1());
}
void IngamePilotModel::OnPlayerEventRobotSkill2(engine::Vector3, float) {
    if (IngameRobotModel* robot = robotModel.Get()) Trigger(robot->Trigger_RobotSkill2());
}

// Points the copied references at the clone's own objects. Without the remapping, a cloned pilot
// would go on following the robot of the model it was copied from.
void IngamePilotModel::OnCloned(const engine::CloneMap& map) {
    IngameUnitModel::OnCloned(map);
    robotModel = map.Remap(robotModel);
    prefabRoot = map.Remap(prefabRoot);
}
