#pragma once
// Zazivurov (103): the passive power-up (buff 10300 at SubValue 2 while the pilot is not in its
// "PilotSkill1" state): the bomb texture, the sticks' power-up marks, the ready effect, the
// activation sound once per entry; the skill 2 sub-timer (buff 10302) and shot sound.
#include <memory>

#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Rendering.h"

class IngamePilotModel_Zazivurov : public IngamePilotModel {
public:
    // ---- set on the template ----
    std::shared_ptr<engine::Sprite> bombNormalTexture, bombSuperTexture;

    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventPilotSkill2(engine::Vector3 position, float angle) override;
    bool IsPowerUp() const { return isPowerUp; }
    const std::shared_ptr<engine::Material>& BombMaterial() const { return bombMaterial; }
    SoundObjectRef skill2PlayingAudioSource;

protected:
    void OnDisable() override;

private:
    engine::Ref<Effect> passiveReadyEffect;
    std::shared_ptr<engine::Material> bombMaterial;
    bool isPowerUp = false;
    std::string_view soundTypeSkill2 = "Zazivurov_Skill_02_Shoot_Normal";
};
