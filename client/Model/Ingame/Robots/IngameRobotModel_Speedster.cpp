/*
 * Switches the robot and its pilot between a normal and a transformed look for skill 2, and times
 * the two gun effects of skill 1. Initialize stores the layer indices and both pilot controllers,
 * which the later steps rely on. The skill 2 event swaps controller and layer weights and starts
 * Activate, which restores them after a wait; OnUpdate restores them sooner if the battle state
 * leaves Normal. No flag records the transformation: IsTransformed reads it from the pilot's
 * current controller.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Speedster.h"

#include "client/Game/UnitViewSetters.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

engine::Animator* IngameRobotModel_Speedster::PilotAnimator() const {
    IngamePilotModel* pilot = pilotModel.Get();
    return pilot ? pilot->Animator() : nullptr;
}

void IngameRobotModel_Speedster::Initialize(lockstepview::EntityView* view) {
    IngameRobotModel::Initialize(view);
    if (engine::Animator* a = Animator()) {
        baseLayer = a->GetLayerIndex("Base Layer");
        upperLayer = a->GetLayerIndex("Upper Layer");
        transformedBaseLayer = a->GetLayerIndex("Transformed Base Layer");
        transformedUpperLayer = a->GetLayerIndex("Transformed Upper Layer");
    }
    // Cleared before the search so that a controller from an earlier Initialize can't linger. If
    // no Speedster entry is found it stays null, and IsTransformed then returns false.
    transformedController = nullptr;
    if (IngamePilotModel* pilot = pilotModel.Get())
        if (auto* setter = pilot->GetGameObject().GetComponentInChildren<PilotAnimatorSetter2>(true))
            for (const auto& data : setter->PilotAnimatorDatas)
                if (data.RobotType == Sim::RobotType::Speedster) {
                    transformedController = data.GameTransformedAnimator;
                    break;
                }
    engine::Animator* pilot = PilotAnimator();
    // ResetToNormal puts back whatever controller the pilot has at this moment, so it must be the
    // normal one when Initialize runs.
    normalController = pilot ? pilot->Controller() : nullptr;
    const Sim::Frame* frame = ViewFrame();
    if (frame && frame->TryGet<Sim::Player>(Entity())) StartRoutine(MakeBoosters());
}

engine::Routine IngameRobotModel_Speedster::MakeBoosters() {
    co_await engine::WaitEndOfFrame();
    activeBooster = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Speedster_Skill02_Idle01, skinId);
    idleBooster = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Speedster_Skill02_Idle02, skinId);
    for (Effect* e : {activeBooster.Get(), idleBooster.Get()})
        if (e) e->GetTransform().SetLocalPosition({});
}

bool IngameRobotModel_Speedster::IsTransformed() const {
    engine::Animator* pilot = PilotAnimator();
    // The test of transformedController keeps a missing one from matching a pilot that has no
    // controller either.
    return pilot && transformedController && pilot->Controller() == transformedController;
}

void IngameRobotModel_Speedster::SetMovingEffect(bool isMoving) {
    // MakeBoosters creates the effects only after waiting for the end of the frame; until then
    // there is nothing to show.
    if (!activeBooster) return;
    engine::Animator* a = Animator();
    // The weight must be exactly 1, the value the skill 2 event writes. At any other weight, or
    // without that layer, both boosters are hidden.
    const bool full = a && transformedBaseLayer >= 0 && a->GetLayerWeight(transformedBaseLayer) == 1.0f;
    UnitModelKit::Show(idleBooster.Get(), full);
    UnitModelKit::Show(activeBooster.Get(), isMoving && full);
}

void IngameRobotModel_Speedster::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    StartRoutine(Guns());
}

engine::Routine IngameRobotModel_Speedster::Guns() {
    const bool diamond = IsDiamondGrade();
    Effect* left = UnitModelKit::CreateEffect(&GetGameObject(),
                                              diamond ? Enums::Effect::Speedster_Skill01_diamond_Begin_L : Enums::Effect::Speedster_Skill01_Begin_L, skinId);
    UnitModelKit::Show(left, true);
    // The reference is kept across the waits because the effect may be gone when the routine
    // resumes; Get() is tested before the release for that reason.
    engine::Ref<Effect> leftRef = left;
    co_await engine::WaitForSeconds(0.1);
    Effect* right = UnitModelKit::CreateEffect(&GetGameObject(),
                                               diamond ? Enums::Effect::Speedster_Skill01_diamond_Begin_R : Enums::Effect::Speedster_Skill01_Begin_R, skinId);
    UnitModelKit::Show(right, true);
    engine::Ref<Effect> rightRef = right;
    co_await engine::WaitForSeconds(0.2);
    // Left appears at 0 s, right at 0.1 s, and both are released at 0.3 s, so the left one is held
    // for 0.3 s and the right one for 0.2 s.
    if (Effect* l = leftRef.Get()) InstancePool::Release(l);
    if (Effect* r = rightRef.Get()) InstancePool::Release(r);
}

// A layer with a negative index is skipped, so an animator that lacks one layer still gets the
// weights of the others.
void IngameRobotModel_Speedster::SetWeights(float base, float upper, float transformedBase, float transformedUpper) {
    engine::Animator* a = Animator();
    if (!a) return;
    if (baseLayer >= 0) a->SetLayerWeight(baseLayer, base);
    if (upperLayer >= 0) a->SetLayerWeight(upperLayer, upper);
    if (transformedBaseLayer >= 0) a->SetLayerWeight(transformedBaseLayer, transformedBase);
    if (transformedUpperLayer >= 0) a->SetLayerWeight(transformedUpperLayer, transformedUpper);
}

void IngameRobotModel_Speedster::OnPlayerEventRobotSkill2(engine::Vector3, float) {
    if (engine::Animator* pilot = PilotAnimator(); pilot && transformedController) pilot->SetController(transformedController);
    if (engine::Animator* a = Animator()) a->SetTrigger("RobotSkill2");
    SetWeights(0, 0, 1, 1);
    // A second skill 2 event restarts the wait. If the earlier routine kept running, its end would
    // cut the new transformation short.
    StopRoutine(ActivateRoutine);
    StartRoutine(Activate(), std::string(ActivateRoutine));
}

engine::Routine IngameRobotModel_Speedster::Activate() {
    co_await engine::WaitForSeconds(TransformSeconds);
    ResetToNormal();
    if (engine::Animator* a = Animator()) a->SetTrigger("RobotSkill2");
}

void IngameRobotModel_Speedster::ResetToNormal() {
    if (engine::Animator* pilot = PilotAnimator(); pilot && normalController) pilot->SetController(normalController);
    SetWeights(1, 1, 0, 0);
    UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Speedster_Skill_02_End"), GetGameObject());
}

void IngameRobotModel_Speedster::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnUpdate(frame, player, character);
    // Once ResetToNormal has put the normal controller back, later frames stop here, so the early
    // reset below doesn't repeat its end sound.
    if (!IsTransformed()) return;
    if (UnitModelKit::IsCurrentReference(Entity()))
        if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 20402))
            UnitModelKit::SubTimer(UnitModelKit::RobotSkill2Stick, UnitModelKit::RemainingFraction(*buff));
    if (player.BattleData.State != Sim::PlayerBattleState::Normal) {
        // Stopped before the reset, or the pending Activate would reset later and play the end
        // sound a second time.
        StopRoutine(ActivateRoutine);
        ResetToNormal();
    }
}

void IngameRobotModel_Speedster::OnCloned(const engine::CloneMap& map) {
    IngameRobotModel::OnCloned(map);
    activeBooster = map.Remap(activeBooster);
    idleBooster = map.Remap(idleBooster);
}
