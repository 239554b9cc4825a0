/*
 * Creates the Medic's skill effects in OnPlayerEvent, after the base handler has run. Skill 2
 * makes four effects at angle 0, skill 1 makes one at the negated event angle, and other events
 * add nothing. The event carries no grade, so OnUpdate stores skill 1's grade for the handler to
 * use.
 */
#pragma once
// Medic (209): skill effects with angles, made also while the robot is hidden (without a
// trigger then).
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngameRobotModel_Medic : public IngameRobotModel {
public:
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_medic_move_1.ogg"; }
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override {
        IngameRobotModel::OnUpdate(frame, player, character);
        robotSkill1Grade = player.RobotSkill1.Grade;
    }
    void OnPlayerEvent(Sim::PlayerEventType eventType, engine::Vector3 position, float angle) override {
        IngameRobotModel::OnPlayerEvent(eventType, position, angle);
        if (eventType == Sim::PlayerEventType::RobotSkill2) {
            for (Enums::Effect e : {Enums::Effect::Medic_Skill_02_Begin1, Enums::Effect::Medic_Skill_02_Begin2, Enums::Effect::Medic_Skill_02_Begin3,
                                    Enums::Effect::Medic_Skill_02_Begin4})
                UnitModelKit::CreateEffect(&GetGameObject(), e, skinId, 0);
        } else if (eventType == Sim::PlayerEventType::RobotSkill1) {
            // Grade 3 still takes the ordinary effect and grade 4 the diamond one. Before the
            // first OnUpdate the stored grade is 1.
            UnitModelKit::CreateEffect(&GetGameObject(), robotSkill1Grade < 4 ? Enums::Effect::Medic_Skill_01_Begin : Enums::Effect::Medic_Skill_01_Diamond_Begin,
                                       skinId, -angle);
        }
    }

private:
    std::int32_t robotSkill1Grade = 1;
};
