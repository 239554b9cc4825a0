/*
 * Plays skill 1 as a timed routine: a sound with an idle effect at the left joint, then the skill
 * effect, then the idle effect again at the right joint. Both phases share idleEffect, so OnUpdate
 * can release whichever one is held when the character is stunned. Initialize looks up the joints
 * that Swing later hands to the pool.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Guardian.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

namespace {
// Depth-first search that tests the root before its children, so the first match in child order
// wins when names repeat; nullptr if there is none.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (engine::GameObject* child : root.Children())
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    return nullptr;
}
}  // namespace

void IngameRobotModel_Guardian::Initialize(lockstepview::EntityView* view) {
    IngameRobotModel::Initialize(view);
    if (!leftJoint) leftJoint = FindDescendant(GetGameObject(), "Fx_Dummy01");
    if (!rightJoint) rightJoint = FindDescendant(GetGameObject(), "Fx_Dummy02");
}

void IngameRobotModel_Guardian::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnUpdate(frame, player, character);
    // Runs on each update during a stun, so an idle effect that Swing fetches meanwhile is
    // released too. The routine itself goes on.
    if (UnitModelKit::IsStunned(frame, character)) ReleaseIdle();
}

void IngameRobotModel_Guardian::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    StartRoutine(Swing());
}

void IngameRobotModel_Guardian::ReleaseIdle() {
    engine::GameObject* idle = idleEffect.Get();
    InstancePool::ReleaseSafety(idle);
    idleEffect = nullptr;
}

engine::Routine IngameRobotModel_Guardian::Swing() {
    UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Guardian_Skill_01_Shoot"), GetGameObject());
    // An idle effect still held by an overlapping swing is kept, since fetching over the reference
    // would leave the old object out of ReleaseIdle's reach.
    if (!idleEffect) idleEffect = InstancePool::Fetch(IdleEffectPath, InstancePool::Category::Ingame, leftJoint.Get());
    co_await engine::WaitForSeconds(0.27);
    ReleaseIdle();
    UnitModelKit::Show(UnitModelKit::CreateEffect(&GetGameObject(),
                                                  IsDiamondGrade() ? Enums::Effect::Guardian_Skill01_diamond_Begin : Enums::Effect::Guardian_Skill01_Begin,
                                                  skinId),
                       true);
    co_await engine::WaitForSeconds(0.03);
    if (!idleEffect) idleEffect = InstancePool::Fetch(IdleEffectPath, InstancePool::Category::Ingame, rightJoint.Get());
    co_await engine::WaitForSeconds(0.27);
    ReleaseIdle();
}

void IngameRobotModel_Guardian::OnCloned(const engine::CloneMap& map) {
    IngameRobotModel::OnCloned(map);
    leftJoint = map.Remap(leftJoint);
    rightJoint = map.Remap(rightJoint);
    idleEffect = map.Remap(idleEffect);
}
