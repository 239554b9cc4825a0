/*
 * Runs the muzzle effects of both skills as timed routines and shows the passive effect from a
 * buff. A skill event starts its routine and keeps the handle; a cancel stops both through the
 * handles, and disabling the model stops all its routines. Muzzle effects remove themselves, while
 * the passive effect is made once per Initialize and then just shown or hidden.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mafia.h"

#include "client/Common/LifetimeComponents.h"
#include "sim/abilities/Pilots.h"

void IngamePilotModel_Mafia::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    passiveActiveEffect = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Mafia_Skill03_Begin, skinId);
}

void IngamePilotModel_Mafia::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    // Set on each update from the buff alone, so no event is needed to hide the effect when the
    // buff ends.
    UnitModelKit::Show(passiveActiveEffect.Get(), UnitModelKit::FindBuff(frame, character, 11303) != nullptr);
}

void IngamePilotModel_Mafia::OnDisable() {
    IngamePilotModel::OnDisable();
    StopAllRoutines();
}

void IngamePilotModel_Mafia::Muzzle(Enums::Effect effect) {
    Effect* e = UnitModelKit::CreateEffect(PrefabRoot(), effect, skinId);
    if (!e) return;
    // Nobody keeps a reference to a muzzle effect; this component destroys it after the effect's
    // own time.
    e->GetGameObject().GetOrAddComponent<AutoDestroyWithLifetime>().Lifetime = UnitModelKit::EffectTime(e);
}

void IngamePilotModel_Mafia::OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) {
    IngamePilotModel::OnPlayerEventPilotSkill1(position, angle);
    // A hidden model (its robot hidden at death) runs no timeline: it would stop at once.
    if (GetGameObject().ActiveInHierarchy()) skill1Routine = StartRoutine(Skill1());
}

void IngamePilotModel_Mafia::OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) {
    IngamePilotModel::OnPlayerEventPilotSkill2(position, angle);
    if (GetGameObject().ActiveInHierarchy()) skill2Routine = StartRoutine(Skill2());
}

// The wait follows each muzzle, the last one too, and one more wait comes after the loop. With a
// Q_ProjectileCount of 5, effects appear at about 0, 0.1, 0.2 and 0.3 s, and the trigger is set at
// about 0.5 s.
engine::Routine IngamePilotModel_Mafia::Skill1() {
    for (int i = 0; i < Sim::Pilots::Mafia::Q_ProjectileCount - 1; ++i) {
        Muzzle(Enums::Effect::Mafia_Skill01_Begin);
        co_await engine::WaitForSeconds(0.1);
    }
    co_await engine::WaitForSeconds(0.1);
    Trigger("SkillCancel");
}

engine::Routine IngamePilotModel_Mafia::Skill2() {
    // A cancel within this delay means that no muzzle effect appears.
    co_await engine::WaitForSeconds(0.15);
    Muzzle(Enums::Effect::Mafia_Skill02_Begin);
}

void IngamePilotModel_Mafia::OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) {
    IngamePilotModel::OnSkillCancel(entity, type, cause);
    // The skill type is not looked at: both handles are stopped, then emptied so that they no
    // longer refer to ended routines.
    skill1Routine.Stop();
    skill1Routine = {};
    skill2Routine.Stop();
    skill2Routine = {};
}
