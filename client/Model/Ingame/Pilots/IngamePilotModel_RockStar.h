#pragma once
// RockStar (121): a loop while orbs circle it; it never syncs its walk to the robot.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_RockStar : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player&, const Sim::Character&) override {
        const Sim::Orbit* orbit = frame.TryGet<Sim::Orbit>(Entity());
        if (!orbit) return;
        if (orbit->CurrentOrbCount >= 1 && !remainSound) {
            remainSound = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "RockStar_Skill_02_Remain"), GetGameObject(), true);
        } else if (orbit->CurrentOrbCount < 1 && UnitModelKit::IsPlaying(remainSound)) {
            remainSound.Stop();
            remainSound = {};
        }
    }
    SoundObjectRef remainSound;
};
