/*
 * Looks the buff up afresh on every update, after the base update, and stores nothing between
 * frames, so the animator state falls back to 0 as soon as the buff is gone.
 */
#pragma once
// Dokkaebi (128): "PilotSkill2_State" while buff 12802 lasts, and the skill 2 sub-timer over
// the buff's lifetime for the local, followed player.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "sim/abilities/Pilots.h"

class IngamePilotModel_Dokkaebi : public IngamePilotModel {
public:
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override {
        IngamePilotModel::OnUpdate(frame, player, character);
        const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 12802);
        if (engine::Animator* a = Animator()) a->SetInteger("PilotSkill2_State", buff ? 1 : 0);
        // A buff without a time still drives the animator. The timer takes the share left: half
        // the lifetime gives 0.5.
        if (buff && buff->Time.HasValue() && UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsCurrentReference(Entity()))
            UnitModelKit::SubTimer(UnitModelKit::PilotSkill2Stick,
                                   UnitModelKit::RemainingTime(*buff) / UnitModelKit::Seconds(Sim::Pilots::Dokkaebi::Skill2_Lifetime));
    }
};
