/*
 * Turns two buffs into the look, stick marks and sounds of the pilot. OnUpdate derives the
 * power-up from buff 10300 and the animator state, and runs the visible changes only when the
 * result differs from isPowerUp. It also picks the sound name that the next skill 2 event will
 * play, so that event depends on the latest update. The bomb material is looked up once and then
 * has its texture swapped.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Zazivurov.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
// Depth first with the root included, so the first match in child order wins; null when no name
// fits.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    if (SameName(root.Name(), name)) return &root;
    for (engine::GameObject* child : root.Children())
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    return nullptr;
}
}  // namespace

void IngamePilotModel_Zazivurov::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    isPowerUp = false;
    // Once found, the material is kept for later initialisations; a failed search leaves it null
    // and is repeated next time.
    if (bombMaterial) return;
    engine::GameObject* weapon = FindDescendant(GetGameObject(), "weaponEquipped_geo");
    engine::Renderer* renderer = weapon ? weapon->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer || renderer->Materials().empty()) return;
    bombMaterial = renderer->Materials().front();
    bombMaterial->SetMainTexture(bombNormalTexture);
}

void IngamePilotModel_Zazivurov::OnDisable() {
    IngamePilotModel::OnDisable();
    if (Effect* e = passiveReadyEffect.Get()) e->EffectDestroy();
    // The emptied reference makes the next power-up change create a new effect.
    passiveReadyEffect = nullptr;
}

void IngamePilotModel_Zazivurov::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    const bool localFollowed = UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsCurrentReference(Entity());
    if (const Sim::CharacterBuff* shot = UnitModelKit::FindBuff(frame, character, 10302); shot && localFollowed)
        UnitModelKit::SubTimer(UnitModelKit::PilotSkill2Stick, UnitModelKit::RemainingFraction(*shot));
    if (const Sim::CharacterBuff* passive = UnitModelKit::FindBuff(frame, character, 10300)) {
        engine::Animator* a = Animator();
        const bool inSkill1 = a && a->GetCurrentAnimatorStateInfo(0).IsName("PilotSkill1");
        // Entering the skill 1 animation ends the power-up even while SubValue stays 2. Leaving it
        // with SubValue still 2 counts as a new entry, so the marks return and the activation
        // sound plays again.
        const bool powerUp = passive->SubValue == 2 && !inSkill1;
        // Set on every update with the buff, not only on a change. The member is a view, so it may
        // only be given text that outlives it, such as these literals.
        soundTypeSkill2 = powerUp ? "Zazivurov_Skill_02_Shoot_Enhanced" : "Zazivurov_Skill_02_Shoot_Normal";
        if (powerUp != isPowerUp) {
            isPowerUp = powerUp;
            if (localFollowed) {
                UnitModelKit::StickPowerUpMark(UnitModelKit::PilotSkill1Stick, powerUp);
                UnitModelKit::StickPowerUpMark(UnitModelKit::PilotSkill2Stick, powerUp);
            }
            if (!passiveReadyEffect) passiveReadyEffect = UnitModelKit::CreateEffect(PrefabRoot(), Enums::Effect::Zazivurov_Skill_03_Idle, skinId);
            UnitModelKit::Show(passiveReadyEffect.Get(), powerUp);
            if (powerUp)
                UnitModelKit::PlayAtPosition(UnitModelKit::SkinSound(skinId, "Zazivurov_Skill_00_Activate"), GetTransform().Position());
            if (bombMaterial) bombMaterial->SetMainTexture(powerUp ? bombSuperTexture : bombNormalTexture);
        }
    }
    // The handle from the last skill 2 event is kept so that a stun can cut the shot sound short.
    if (skill2PlayingAudioSource && UnitModelKit::IsStunned(frame, character)) UnitModelKit::StopSource(skill2PlayingAudioSource);
}

void IngamePilotModel_Zazivurov::OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) {
    IngamePilotModel::OnPlayerEventPilotSkill2(position, angle);
    skill2PlayingAudioSource = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, soundTypeSkill2), GetGameObject());
}
