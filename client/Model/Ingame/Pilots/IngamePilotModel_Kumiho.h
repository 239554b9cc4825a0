/*
 * Feeds one gauge and one animator parameter from buff 11501. The frame passed in decides whether
 * this is the local player; the values then come from the followed character in the predicted
 * frame.
 */
#pragma once
// Kumiho (115): the skill 1 stack gauge of the local player and "PilotSkill1Stack", read on the
// followed character in the predicted frame.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "sim/abilities/Pilots.h"

class IngamePilotModel_Kumiho : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override {
        IngamePilotModel::OnUpdate(frame, player, character);
        if (!UnitModelKit::IsLocalPlayer(frame, player)) return;
        UnitModelKit::InitGauge(false, 1, "SkillName_11501", UnitModelKit::Seconds(Sim::Pilots::Kumiho::Q_SkillDurationTime));
        const Sim::Frame* predicted = IngameModelScene::Current().PredictedFrame();
        const Sim::Character* reference = predicted ? UnitModelKit::ReferenceCharacter(*predicted) : nullptr;
        // With no living reference the method stops here, and the gauge and the animator keep
        // their last values.
        if (!reference || reference->IsDead) return;
        int stack = 0;
        if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(*predicted, *reference, 11501)) {
            // The remaining time is passed both as value and as text or limit argument alike; the
            // gauge's range was given to InitGauge above.
            UnitModelKit::UpdateGauge(false, UnitModelKit::RemainingTime(*buff), UnitModelKit::RemainingTime(*buff));
            stack = buff->Value.AsInt();
        }
        // Written on each update, also without the buff: stack is then still 0, which clears an
        // earlier count.
        if (engine::Animator* a = Animator()) a->SetInteger("PilotSkill1Stack", stack);
    }
};
