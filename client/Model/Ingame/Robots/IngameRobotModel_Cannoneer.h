/*
 * Both skill events run the base handler first and then create one effect on this robot's object,
 * in the skin given by skinId. Skill 1 picks between two effects by IsDiamondGrade(), while skill
 * 2 uses the same one for both cases.
 */
#pragma once
// Cannoneer (202): muzzle effects of both skills.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngameRobotModel_Cannoneer : public IngameRobotModel {
public:
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_cannoneer_move_1.ogg"; }
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override {
        IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
        UnitModelKit::CreateEffect(&GetGameObject(),
                                   IsDiamondGrade() ? Enums::Effect::Cannoneer_Skill01_diamond_Begin : Enums::Effect::Cannoneer_Skill01_Begin, skinId);
    }
    void OnPlayerEventRobotSkill2(engine::Vector3 position, float angle) override {
        IngameRobotModel::OnPlayerEventRobotSkill2(position, angle);
        UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Cannoneer_Skill02_Begin, skinId);
    }
};
