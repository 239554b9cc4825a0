/*
 * Shows a pooled charging effect while a buff asks for it, and cuts the skill 1 sound on a cancel.
 * OnUpdate only ever switches the effect on; it has no branch that hides it when the buff goes.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Succubus.h"

#include "client/Common/LifetimeComponents.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

void IngamePilotModel_Succubus::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 10600);
    if (!buff || buff->SubValue != 2) return;
    if (!chargingEffect) {
        chargingEffect = UnitModelKit::FetchEffectObject("Succubus_Skill03_Begin", skinId, InstancePool::SceneRoot());
        // Hidden at once, because an effect that arrived active would fail the ActiveSelf test
        // below and never be told to follow the model.
        UnitModelKit::Show(chargingEffect.Get(), false);
    }
    engine::GameObject* fx = chargingEffect.Get();
    if (!fx || fx->ActiveSelf()) return;
    fx->SetActive(true);
    fx->GetOrAddComponent<FollowTarget>().Initialize(&GetGameObject(), engine::Vector3{});
}

void IngamePilotModel_Succubus::OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) {
    IngamePilotModel::OnSkillCancel(entity, type, cause);
    if (type != Sim::SkillType::PilotSkill1) return;
    if (SoundObject* s = skill1_sound.Get(); s && s->GetGameObject().ActiveInHierarchy()) s->Stop();
}
