/*
 * Each update reads two buffs from the simulation frame, one for the local player's stick timer
 * and one for the loop sound, then hands over to the base model. A skill 1 event clears the strike
 * flag and, at diamond grade, starts a routine that raises it later.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Stealth.h"

void IngameRobotModel_Stealth::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    const std::int32_t skill2 = player.RobotSkill2.ID;
    if (UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsIngamePlaying())
        if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 20802, Entity(), skill2))
            UnitModelKit::SubTimer(UnitModelKit::RobotSkill2Stick, UnitModelKit::RemainingFraction(*buff));
    const bool sneaking = UnitModelKit::FindBuff(frame, character, static_cast<std::int32_t>(Sim::CharacterBuffType::Sneak), Entity(), skill2) != nullptr;
    SetLoopSound(sneakLoop, SneakIdleSfxPath, sneaking, 1, 1);
    IngameRobotModel::OnUpdate(frame, player, character);
}

void IngameRobotModel_Stealth::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(Entity()) : nullptr;
    if (!player) return;
    skill1Grade = player->RobotSkill1.Grade;
    // Stopped before the flag is cleared: a routine left from a shot 0.4 s ago would otherwise
    // raise it 0.2 s into this one.
    secondStrike.Stop();
    engine::Animator* a = Animator();
    if (a) {
        a->SetBool("IsDiamondGrade", IsDiamondGrade());
        a->SetBool("IsFirstStrikeEnd", false);
    }
    if (IsDiamondGrade()) secondStrike = StartRoutine(SecondStrike());
}

engine::Routine IngameRobotModel_Stealth::SecondStrike() {
    co_await engine::WaitForSeconds(SecondStrikeSeconds);
    // The animator is fetched again because it may have gone during the wait.
    if (engine::Animator* a = Animator()) a->SetBool("IsFirstStrikeEnd", true);
}
