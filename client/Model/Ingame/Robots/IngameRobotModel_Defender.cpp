/*
 * Turns simulation events and per-frame updates into the Defender's sounds, effects and stick
 * display. The skill 2 event sets guardMode and starts a looping sound, and the matching cancel
 * clears the flag again. While the guard skill runs, OnUpdate feeds the stick's sub-timer with the
 * duration that GuardDuration reads from the skill tables. Stick and sub-timer are touched only
 * when this entity is the current reference.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Defender.h"

#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

void IngameRobotModel_Defender::Initialize(lockstepview::EntityView* view) {
    IngameRobotModel::Initialize(view);
    itemGained.Dispose();  // a reused model keeps one subscription
    itemGained = lockstepview::Events::Subscribe<Sim::EventOnItemGained>(
        *this,
        [this](const Sim::EventOnItemGained& e) {
            // The event names the entity that gained the item, so the comparison with Entity()
            // keeps one robot's shield from showing on another. The sound needs the current
            // reference as well; the effect does not.
            if (!UnitModelKit::IsIngamePlaying() || e.itemType != Sim::ItemType::Shield || e.entity != Entity()) return;
            if (UnitModelKit::IsCurrentReference(Entity()))
                UnitModelKit::Play2D(UnitModelKit::Clip("Audios/Robots/sfx_defender_skill00_shoot.ogg"));
            UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Defender_Skill00_Begin, skinId);
        },
        {.OnlyIfActiveAndEnabled = true});
}

void IngameRobotModel_Defender::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Defender_Skill_01_Shoot"), GetGameObject());
}

void IngameRobotModel_Defender::OnPlayerEventRobotSkill2(engine::Vector3 position, float angle) {
    // A repeated event during guard mode is dropped whole, base handler included. Otherwise a
    // second loop would overwrite guardLoop, and the first could no longer be stopped through it.
    if (guardMode) return;
    IngameRobotModel::OnPlayerEventRobotSkill2(position, angle);
    guardMode = true;
    StickFeedback(true);
    if (engine::Animator* a = Animator()) a->SetBool("GuardMode", true);
    UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Defender_Skill_02_Activate"), GetGameObject());
    guardLoop = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Defender_Skill_02_Remain"), GetGameObject(), true);
}

void IngameRobotModel_Defender::OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause) {
    // Cancels of other skills or other entities end here, and so does a cancel that arrives when
    // no guard is on.
    if (type != Sim::SkillType::RobotSkill2 || entity != Entity() || !guardMode) return;
    guardMode = false;
    const Sim::Frame* frame = ViewFrame();
    if (!frame || !frame->TryGet<Sim::Player>(Entity())) return;
    StickFeedback(false);
    if (engine::Animator* a = Animator()) a->SetBool("GuardMode", false);
    guardLoop.Stop();
    guardLoop = {};
}

void IngameRobotModel_Defender::StickFeedback(bool on) {
    if (!UnitModelKit::IsCurrentReference(Entity())) return;
    if (on) {
        UnitModelKit::StickSprite(UnitModelKit::RobotSkill2Stick, 4, "Skill_cancel");
        UnitModelKit::StickFixedSprite(UnitModelKit::RobotSkill2Stick, true);
    } else {
        UnitModelKit::StickFixedSprite(UnitModelKit::RobotSkill2Stick, false);
        UnitModelKit::StickSprite(UnitModelKit::RobotSkill2Stick, 6, "Skill_207_02");
    }
}

std::optional<float> IngameRobotModel_Defender::GuardDuration(std::int32_t skillGradeId) {
    const auto& skills = Tables::Skill();
    const auto& events = Tables::SkillEvent();
    const SkillTableRow* skill = skills ? (*skills)[skillGradeId] : nullptr;
    if (!skill || skill->Event.empty() || !events) return std::nullopt;
    const SkillEventTableRow* event = (*events)[skill->Event.front()];
    if (!event) return std::nullopt;
    std::optional<float> smallest;
    // Values of 0, 5 and 3 set smallest to 5 and then to 3. Zeros are passed over, so OnUpdate
    // never divides by zero, and a row holding only zeros gives nullopt.
    for (const Real& d : event->BuffDuration)
        if (d.Float != 0 && (!smallest || d.Float < *smallest)) smallest = d.Float;
    return smallest;
}

void IngameRobotModel_Defender::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnUpdate(frame, player, character);
    if (character.CurrentSkillID != GuardSkillId) return;
    // Without the skill's row, or with no non-zero duration, the sub-timer is left alone.
    const std::optional<float> duration = GuardDuration(character.CurrentSkillGradeID);
    if (!duration || !UnitModelKit::IsLocalPlayer(frame, player) || !UnitModelKit::IsCurrentReference(Entity())) return;
    // The value falls from 1 to 0 as the skill time approaches the duration: 1 s out of 4 s gives
    // 1 - 1/4 = 0.75.
    UnitModelKit::SubTimer(UnitModelKit::RobotSkill2Stick, 1.0f - UnitModelKit::Seconds(character.CurrentSkillTime) / *duration);
}
