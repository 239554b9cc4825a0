/*
 * Plays the skin's shot sound on the model once the base class has handled the skill 1 event,
 * keeping no handle to it.
 */
#pragma once
// Seth (109): the skill 1 trigger with its shot sound.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Seth : public IngamePilotModel {
public:
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override {
        IngamePilotModel::OnPlayerEventPilotSkill1(position, angle);
        UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Seth_Skill_01_Shoot"), GetGameObject());
    }
};
