/*
 * Drives the look and sound of the skill 1 charge from the player's aiming time. Each update first
 * decides whether the charge may be shown at all; if not, it hides both effects and drops the
 * loop, else the time picks the effect and starts the sound. The playing flag and the sound handle
 * change together and are reset only by StopCharging.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_DarkElf.h"

#include <algorithm>

#include "sim/combat/PlayerSkills.h"

void IngamePilotModel_DarkElf::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    chargingStartEffect_1 = UnitModelKit::FetchEffectObject("Darkelf_Skill_01_Begin1", skinId, &GetGameObject());
    chargingStartEffect_2 = UnitModelKit::FetchEffectObject("Darkelf_Skill_01_Begin2", skinId, &GetGameObject());
    UnitModelKit::Show(chargingStartEffect_1.Get(), false);
    UnitModelKit::Show(chargingStartEffect_2.Get(), false);
}

void IngamePilotModel_DarkElf::StopCharging() {
    isPlayingChargingSound = false;
    chargingSoundObject.Stop();
    chargingSoundObject = {};
}

void IngamePilotModel_DarkElf::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    if (!IngameModelScene::Current().HasController() || !HudRegistry::Service<ILocalInput>()) return;
    IngamePilotModel::OnUpdate(frame, player, character);
    const Sim::Character* reference = UnitModelKit::ReferenceCharacter(frame);
    if (!reference) return;
    // The followed character must see this pilot, so a charge hidden from it shows no effect and
    // makes no sound.
    const bool charging = Sim::AllowChargingMotion(player, Sim::FireState::PilotSkill1) && UnitModelKit::Sees(frame, *reference, Entity()) &&
                          UnitModelKit::IsIngamePlaying();
    if (!charging) {
        UnitModelKit::Show(chargingStartEffect_1.Get(), false);
        UnitModelKit::Show(chargingStartEffect_2.Get(), false);
        StopCharging();
        return;
    }
    const float t = UnitModelKit::Seconds(player.AimingTime);
    if (UnitModelKit::IsLocalPlayer(frame, player)) {
        UnitModelKit::InitGauge(false, 0, "SkillName_12501", ChargeSeconds);
        UnitModelKit::UpdateGauge(false, std::clamp(t, 0.0f, 1.0f), t);
    }
    if (t > ChargeSeconds && !isPlayingChargingSound) {
        isPlayingChargingSound = true;
        if (!chargingSoundObject)
            chargingSoundObject = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "DarkElf_Skill_01_Remain"), GetGameObject(), true);
    }
    // At 0.3 s the first effect shows; at exactly 0.5 s the second replaces it, while the loop
    // still waits for a time above 0.5 s.
    UnitModelKit::Show(chargingStartEffect_1.Get(), t < ChargeSeconds);
    UnitModelKit::Show(chargingStartEffect_2.Get(), t >= ChargeSeconds);
}

// Ends the loop at once on death, without waiting for an update that finds the charge over.
void IngamePilotModel_DarkElf::OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) { StopCharging(); }
