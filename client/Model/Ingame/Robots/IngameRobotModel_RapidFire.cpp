/*
 * Fires skill 1 as a routine that plays one sound and shows three effects in turn. Fire sets
 * isFiring and tests it before each shot; OnUpdate clears it and stops the sound when the
 * reference character is stunned.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_RapidFire.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

void IngameRobotModel_RapidFire::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnUpdate(frame, player, character);
    if (!IngameModelScene::Current().HasController()) return;
    const Sim::Character* reference = UnitModelKit::ReferenceCharacter(frame);
    if (!reference || !UnitModelKit::IsStunned(frame, *reference)) return;
    SoundObject* sound = firingAudioSource.Get();
    if (sound && sound->Source) {
        sound->Source->Stop();
        isFiring = false;
    }
}

void IngameRobotModel_RapidFire::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    StartRoutine(Fire());
}

engine::Routine IngameRobotModel_RapidFire::Fire() {
    firingAudioSource = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Rapidfire_Skill_01_Shoot"), GetGameObject());
    SoundObject* sound = firingAudioSource.Get();
    // Without a sound object the routine ends before the loop, so no shot effect appears either.
    if (!sound) co_return;
    if (sound->Source) sound->Source->pitch = 1.3f;
    isFiring = true;
    co_await engine::WaitForSeconds(0.06);
    for (int shot = 0; shot < 3; ++shot) {
        // Shots begin at about 0.06, 0.22 and 0.38 s. A stun at 0.10 s lets the first effect run
        // out and be released, and the burst ends at 0.22 s.
        if (!isFiring) co_return;
        Effect* effect = UnitModelKit::CreateEffect(&GetGameObject(),
                                                    IsDiamondGrade() ? Enums::Effect::Rapidfire_Skill_01_Diamond_Begin : Enums::Effect::Rapidfire_Skill_01_Begin, skinId);
        UnitModelKit::Show(effect, true);
        co_await engine::WaitForSeconds(0.16);
        InstancePool::ReleaseSafety(effect);
    }
}
