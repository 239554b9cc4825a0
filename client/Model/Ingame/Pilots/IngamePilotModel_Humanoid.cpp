/*
 * Shows the skill 2 channel on the stick of the local player. Action events switch the stick to
 * the cancel icon and back, while OnUpdate fills the sub-timer from the skill time in the
 * simulation. Cancel and death also lead to NormalIcon, so each shown way out of the channel
 * restores the stick.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Humanoid.h"

#include "sim/abilities/Pilots.h"

// Undoes both steps of HumanoidSkill2Begin: the fixed sprite is switched off, then the skill's own
// icon is set.
void IngamePilotModel_Humanoid::NormalIcon() {
    UnitModelKit::StickFixedSprite(UnitModelKit::PilotSkill2Stick, false);
    UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 6, "Skill_119_02_1");
}

void IngamePilotModel_Humanoid::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    if (character.CurrentSkillID != ChannelSkillId) return;
    const lockstep::FP preDelay = Sim::Pilots::Humanoid::W_PreDelay, endTime = Sim::Pilots::Humanoid::W_EndTime;
    const lockstep::FP t = character.CurrentSkillTime;
    // Both bounds are strict, and the end time counts from the end of the pre-delay. If the
    // pre-delay were 0.5 and the end time 2, the timer would run for t between 0.5 and 2.5, and t
    // = 1.5 would give 1 - 1 / 2 = 0.5.
    if (!(preDelay < t) || !(t - preDelay < endTime) || !LocalAndFollowed(frame, player)) return;
    UnitModelKit::SubTimer(UnitModelKit::PilotSkill2Stick, 1 - UnitModelKit::Seconds(t - preDelay) / UnitModelKit::Seconds(endTime));
}

void IngamePilotModel_Humanoid::OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character&,
                                                    Sim::PlayerActionType type) {
    if (type == Sim::PlayerActionType::HumanoidSkill2Begin) {
        if (!LocalAndFollowed(frame, player)) return;
        UnitModelKit::StickSprite(UnitModelKit::PilotSkill2Stick, 4, "Skill_cancel");
        UnitModelKit::StickFixedSprite(UnitModelKit::PilotSkill2Stick, true);
    } else if (type == Sim::PlayerActionType::HumanoidSkill2End) {
        if (LocalAndFollowed(frame, player)) NormalIcon();
        // Outside the check above: the animation ends for every viewer, while the icon belongs to
        // the local player's stick.
        Trigger("PilotSkill2End");
    }
}

void IngamePilotModel_Humanoid::OnSkillCancel(lockstep::EntityRef, Sim::SkillType type, Sim::ExitSkillCause) {
    if (type != Sim::SkillType::PilotSkill2) return;
    // Hidden before the player is looked up, so the effect goes away even when there is no view
    // frame.
    UnitModelKit::Show(skill2_effect.Get(), false);
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    if (!player) return;
    if (LocalAndFollowed(*frame, *player)) NormalIcon();
    Trigger("SkillCancel");
}

void IngamePilotModel_Humanoid::OnDead(const Sim::Frame&, const Sim::Player&, const Sim::Character&) {
    // The stick is shared by the whole view, so the death of a character that is not followed must
    // leave it alone.
    if (UnitModelKit::IsCurrentReference(Entity())) NormalIcon();
}
