/*
 * Fetches a particle effect once for the model, then lets the buff found at each update decide
 * whether it emits. Initialize leaves it stopped and caches its particle system; OnUpdate compares
 * the wanted state with the current emission and touches the particles and the loop only when they
 * differ. The particle system itself is the remembered state, so there is no separate flag to keep
 * in step.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Reaper.h"

#include "client/Game/Character.h"
#include "sim/abilities/Pilots.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

void IngamePilotModel_Reaper::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    // A model initialised again keeps the effect it has. A failed lookup leaves the reference
    // empty, so the next call tries again.
    if (passiveActiveEffect) return;
    Character* character = view ? view->GetGameObject().GetComponent<Character>() : nullptr;
    const auto& table = Tables::Effect();
    if (!character || !character->PrefabRoot || !table) return;
    const EffectTableRow* row = EffectTableExtension::GetEffectWithSkin(*table, skinId, "Reaper_Skill03_Active");
    engine::GameObject* object = UnitModelKit::FetchEffectObject("Reaper_Skill03_Active", skinId, character->PrefabRoot.Get());
    if (!row || !object) return;
    object->GetOrAddComponent<Effect>().Initialize(Sim::Effect{}, row, 1, 0, 0);
    passiveActiveEffect = object->GetComponentInChildren<engine::ParticleSystem>(true);
    // Stopped for good: the template's play-on-awake would start it at its deferred creation.
    for (engine::ParticleSystem* p : object->GetComponentsInChildren<engine::ParticleSystem>(true)) p->playOnAwake = false;
    // Clearing playOnAwake covers only a later start, so a system that already runs has to be
    // stopped too.
    if (engine::ParticleSystem* p = passiveActiveEffect.Get()) p->Stop();
}

void IngamePilotModel_Reaper::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    engine::ParticleSystem* particles = passiveActiveEffect.Get();
    if (!particles) return;
    const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 11106, Entity(), Sim::Pilots::Reaper::P_SkillId);
    const bool on = buff && buff->Value.RawValue > 0;
    // The playing state is the emission: stopped particles fade out while IsPlaying stays set.
    if (particles->IsEmitting() == on) return;
    if (on) {
        particles->Play();
        // A held handle means the loop was already started; a second one would overwrite it, and
        // the first could no longer be stopped from here.
        if (!passiveActiveSound)
            passiveActiveSound = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Reaper_Skill_00_Tracking"), GetGameObject(), true);
    } else {
        particles->Stop();
        passiveActiveSound.Stop();
        passiveActiveSound = {};
    }
}

void IngamePilotModel_Reaper::OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) {
    passiveActiveSound.Stop();
    passiveActiveSound = {};
}

void IngamePilotModel_Reaper::OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) {
    IngamePilotModel::OnPlayerEventPilotSkill2(position, angle);
    UnitModelKit::CreateEffect(PrefabRoot(), Enums::Effect::Reaper_Skill02_Idle, skinId);
}

void IngamePilotModel_Reaper::OnCloned(const engine::CloneMap& map) {
    IngamePilotModel::OnCloned(map);
    // The copied reference belongs to the source model until it is mapped to the clone's own
    // particles.
    passiveActiveEffect = map.Remap(passiveActiveEffect);
}
