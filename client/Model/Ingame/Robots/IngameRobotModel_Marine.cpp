/*
 * Keeps the animator, particles and sounds of the water form in line with inWater. Initialize
 * fetches the effect if none is held, caches its particle systems, applies the current state and
 * then looks up the skin's sounds. SetWaterEffect switches only the cached particle objects, so
 * the cache has to be filled before it is called.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Marine.h"

#include "tables/SoundTables.h"
#include "tables/Tables.h"

void IngameRobotModel_Marine::Initialize(lockstepview::EntityView* view) {
    IngameRobotModel::Initialize(view);
    if (!waterEffect) {
        waterEffect = UnitModelKit::FetchEffectObject("Marine_Skill02_Idle", std::nullopt, &GetGameObject());
        waterParticles.clear();
        if (engine::GameObject* fx = waterEffect.Get())
            for (engine::ParticleSystem* p : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) waterParticles.emplace_back(p);
    }
    SetWaterEffect(inWater);
    const auto& sounds = Tables::SkinSound();
    if (!sounds) return;
    const SkinSoundTableRow* enter = SkinSoundTableExtension::GetRowWithSkin(*sounds, skinId, "Marine_Skill_00_Shoot");
    const SkinSoundTableRow* moving = SkinSoundTableExtension::GetRowWithSkin(*sounds, skinId, "Marine_Skill_00_Remain");
    // Both rows are required: if either is missing, no water sound is set here, not even the one
    // that was found.
    if (enter && moving) SetWaterSfx(enter->SoundPath, moving->SoundPath);
}

void IngameRobotModel_Marine::SetWaterEffect(bool isInWater) {
    if (engine::Animator* a = Animator()) {
        a->SetBool("IsInWater", isInWater);
        a->SetTrigger(isInWater ? "EnterWater" : "ExitWater");
    }
    for (const auto& p : waterParticles)
        if (engine::ParticleSystem* system = p.Get()) system->GetGameObject().SetActive(isInWater);
}

void IngameRobotModel_Marine::OnCloned(const engine::CloneMap& map) {
    IngameRobotModel::OnCloned(map);
    waterEffect = map.Remap(waterEffect);
    for (auto& p : waterParticles) p = map.Remap(p);
}
