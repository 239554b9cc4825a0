/*
 * Shows the local player's skill 1 charge on the pilot gauge and through an effect on the model,
 * and passes the attack index to the animator. Initialize fetches the effect hidden, OnUpdate
 * shows it while charging, and OnDisable hides it. The index starts at 0 with the skill event and
 * is replaced by later rush attack events.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Werewolf.h"

#include <algorithm>

#include "sim/combat/PlayerSkills.h"

void IngamePilotModel_Werewolf::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    if (!chargingStartEffect) chargingStartEffect = UnitModelKit::FetchEffectObject("Werewolf_Skill_01_Charging", skinId, &GetGameObject());
    UnitModelKit::Show(chargingStartEffect.Get(), false);
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    if (player && UnitModelKit::IsLocalPlayer(*frame, *player)) UnitModelKit::InitGauge(false, 0, "SkillName_10501", 1);
}

void IngamePilotModel_Werewolf::OnDisable() {
    IngamePilotModel::OnDisable();
    UnitModelKit::Show(chargingStartEffect.Get(), false);
}

void IngamePilotModel_Werewolf::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    // For other players the update ends here, so their charging effect stays hidden as Initialize
    // left it.
    if (!UnitModelKit::IsLocalPlayer(frame, player)) return;
    UnitModelKit::InitGauge(false, 0, "SkillName_10501", 1);
    const bool charging = Sim::AllowChargingMotion(player, Sim::FireState::PilotSkill1);
    if (charging) {
        const float t = UnitModelKit::Seconds(player.AimingTime);
        // The fill is clamped to 0..1 while the time is passed as it is: 1.4 s of aiming gives a
        // fill of 1 and a time of 1.4.
        UnitModelKit::UpdateGauge(false, std::clamp(t, 0.0f, 1.0f), t);
    }
    UnitModelKit::Show(chargingStartEffect.Get(), charging);
}

void IngamePilotModel_Werewolf::OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) {
    IngamePilotModel::OnPlayerEventPilotSkill1(position, angle);
    if (engine::Animator* a = Animator()) a->SetInteger("PilotSkill1Attack", 0);
}

void IngamePilotModel_Werewolf::OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player&, const Sim::Character&,
                                                    Sim::PlayerActionType type) {
    if (type != Sim::PlayerActionType::WerewolfRushAttack) return;
    // Without a SubValue component on the entity, the animator keeps the index it had.
    if (const Sim::SubValue* sub = frame.TryGet<Sim::SubValue>(Entity()))
        if (engine::Animator* a = Animator()) a->SetInteger("PilotSkill1Attack", sub->IntValue_2);
}
