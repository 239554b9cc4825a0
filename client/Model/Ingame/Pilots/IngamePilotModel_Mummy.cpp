/*
 * Ties skill 1's loop sound and sub-timer to the remain buff. Initialize reads the full buff
 * duration from the skill tables; OnUpdate divides the remaining time by it while the buff lasts
 * and stops the loop when it is absent. The loop itself starts in OnPlayerActionEvent, so
 * skill1LoopSound is the state shared by the two.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mummy.h"

#include "sim/combat/SkillActions.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

void IngamePilotModel_Mummy::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    // Cleared before the early returns, so that a failed lookup leaves no duration from an earlier
    // character.
    buffDuration.reset();
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    const Sim::Character* character = frame ? frame->TryGet<Sim::Character>(Entity()) : nullptr;
    if (!player || !character || !UnitModelKit::IsLocalPlayer(*frame, *player)) return;
    const auto& skills = Tables::Skill();
    const auto& events = Tables::SkillEvent();
    // The path is skill row by grade, its first event, then that event's first action. A gap
    // anywhere leaves buffDuration empty, and no sub-timer is shown.
    const SkillTableRow* skill = skills ? (*skills)[player->PilotSkill1.GradeID()] : nullptr;
    if (!skill || skill->Event.empty() || !events) return;
    const SkillEventTableRow* event = (*events)[skill->Event.front()];
    if (!event) return;
    const auto actions = Sim::GetSkillActions(*character, event, character->CurrentSkillID, character->CurrentSkillLevel, character->CurrentSkillType);
    if (!actions.empty() && actions.front().BuffDuration.HasValue()) buffDuration = UnitModelKit::Seconds(actions.front().BuffDuration.Value);
}

void IngamePilotModel_Mummy::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, RemainBuff)) {
        // A duration of 0 is excluded because it is the divisor below. With a duration of 4 s and
        // 1 s left, the timer gets 0.25.
        if (buffDuration && *buffDuration > 0 && UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsCurrentReference(Entity()))
            UnitModelKit::SubTimer(UnitModelKit::PilotSkill1Stick, UnitModelKit::RemainingTime(*buff) / *buffDuration);
        // Leaves before the stop below, so the loop goes on while the buff lasts, also for players
        // who see no sub-timer.
        return;
    }
    // Reached on every update without the buff. Emptying the reference lets the next
    // MummySkill1Begin start a new loop.
    skill1LoopSound.Stop();
    skill1LoopSound = {};
}

void IngamePilotModel_Mummy::OnPlayerActionEvent(const Sim::Frame&, const Sim::Player&, const Sim::Character&, Sim::PlayerActionType type) {
    switch (type) {
        case Sim::PlayerActionType::MummyPassiveSoulRitualReady: Trigger("PassiveActive"); break;
        case Sim::PlayerActionType::MummyPassiveSoulRitualSuccess: Trigger("PassiveEnd"); break;
        case Sim::PlayerActionType::MummyBandageHitSuccess: Trigger("ExtraAction1"); break;
        case Sim::PlayerActionType::MummySkill1Begin:
            // A loop still held means the skill is already sounding; a repeated begin then plays
            // neither the shot nor a second loop.
            if (skill1LoopSound) break;
            UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Mummy_Skill_01_Shoot1"), GetGameObject());
            skill1LoopSound = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Mummy_Skill_01_Remain"), GetGameObject(), true);
            break;
        default: break;
    }
}
