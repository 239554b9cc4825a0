/*
 * Drives the charged skill 1 and the look of skill 2 from the simulation state. Initialize creates
 * two lasting effects, which OnUpdate shows or hides while it also sets the animator flags, the
 * charging sounds and the gauge. OnUpdate notices buff 20602 coming or going by comparing it with
 * skill2Active, and the skill 1 event uses that stored flag to pick its effect.
 */
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"

#include <algorithm>

#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace {
// A table that isn't loaded gives nullptr, so callers must test the result before reading the row.
const SkillTableRow* SkillRow(std::int32_t gradeId) {
    const auto& table = Tables::Skill();
    return table ? (*table)[gradeId] : nullptr;
}
}  // namespace

void IngameRobotModel_Sharpshooter::Initialize(lockstepview::EntityView* view) {
    IngameRobotModel::Initialize(view);
    readyEffect = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Sharpshooter_Skill01_Begin, std::nullopt);
    if (Effect* e = readyEffect.Get()) {
        e->GetTransform().SetLocalPosition({});
        e->GetTransform().SetLocalRotation(engine::Quaternion{});
        UnitModelKit::Show(e, false);
    }
    skill2Effect = UnitModelKit::CreateEffect(&GetGameObject(), Enums::Effect::Sharpshooter_Skill_02_Idle, skinId);
}

void IngameRobotModel_Sharpshooter::OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) {
    IngameRobotModel::OnPlayerEventRobotSkill1(position, angle);
    Effect* e = UnitModelKit::CreateEffect(&GetGameObject(),
                                           skill2Active ? Enums::Effect::Sharpshooter_Skill02_Ready : Enums::Effect::Sharpshooter_Skill01_Ready, std::nullopt);
    if (e) {
        e->GetTransform().SetLocalPosition({});
        e->GetTransform().SetLocalRotation(engine::Quaternion{});
    }
    chargingSoundStarted = false;
}

void IngameRobotModel_Sharpshooter::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnUpdate(frame, player, character);
    const Sim::Character* reference = UnitModelKit::ReferenceCharacter(frame);
    if (!reference) return;
    const bool local = UnitModelKit::IsLocalPlayer(frame, player);
    const SkillTableRow* skill1 = SkillRow(player.RobotSkill1.GradeID());
    // The gauge is set up only until it reports itself initialized, not on each frame, and not
    // before the skill row that supplies the charging time is found.
    if (local && skill1 && !UnitModelKit::IsGaugeInitialized(true))
        UnitModelKit::InitGauge(true, 0, "SkillName_20601", skill1->ChargingTime.Float);

    const bool aiming = Sim::AllowChargingMotion(player, Sim::FireState::RobotSkill1) && !Sim::IsSkillPlaying(*reference);
    const bool visible = UnitModelKit::Sees(frame, *reference, Entity());
    if (engine::Animator* a = Animator()) a->SetBool("IsAiming", aiming);
    if (aiming && visible && UnitModelKit::IsIngamePlaying()) {
        // A raw aiming time of 6553 is not enough, 6554 is. The flag then keeps the charge sound
        // from starting again on each later frame of the same aim.
        if (!chargingSoundStarted && player.AimingTime.RawValue > ChargeSoundAfterRaw) {
            chargingSoundStarted = true;
            // A loop that is already held is kept: overwriting the handle would leave the running
            // sound with nothing here to stop it.
            if (!remainSound)
                remainSound = UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Sharpshooter_Skill_01_Remain"), GetGameObject(), true);
            UnitModelKit::PlayInTransform(UnitModelKit::SkinSound(skinId, "Sharpshooter_Skill_01_Charge"), GetGameObject());
        }
        UnitModelKit::Show(readyEffect.Get(), true);
        Sim::Player& writable = const_cast<Sim::Player&>(player);  // read-only use of the slot lookup
        const Sim::CharacterSkill* slot = Sim::GetCharacterSkill(writable, player.AimingFireState);
        const SkillTableRow* row = slot ? SkillRow(slot->GradeID()) : nullptr;
        if (row && UnitModelKit::IsCurrentReference(Entity())) {
            const float t = UnitModelKit::Seconds(player.AimingTime);
            // With a charging time of 1.5 s and t = 2 s, the first value stays at 1.5 while the
            // second is 2. The inner max keeps the upper bound from going below zero, which
            // std::clamp requires.
            UnitModelKit::UpdateGauge(true, std::clamp(t, 0.0f, std::max(0.0f, row->ChargingTime.Float)), t);
        }
        // Written on each aiming frame, so a loop that starts playing in the middle of the aim is
        // lowered too.
        for (auto* loop : {&inWaterSound_loop, &inBushSound_loop, &moveSound_loop})
            if (engine::AudioSource* s = loop->Get(); s && s->IsPlaying()) s->pitch = 0.6f;
    } else {
        // Also reached when the robot aims but is out of sight. Clearing the flag means that
        // coming back into view during the aim plays the charge sound again.
        UnitModelKit::Show(readyEffect.Get(), false);
        chargingSoundStarted = false;
        remainSound.Stop();
        remainSound = {};
    }
    const bool active = UnitModelKit::FindBuff(frame, character, 20602) != nullptr;
    // Only a change gets through, so the pilot's trigger is raised once when the buff ends and not
    // on each frame without it.
    if (active != skill2Active) {
        skill2Active = active;
        if (engine::Animator* a = Animator()) a->SetBool("IsActiveSkill2", active);
        if (!active)
            if (IngamePilotModel* pilot = pilotModel.Get(); pilot && pilot->Animator()) pilot->Animator()->SetTrigger("RobotSkill2_Extra");
    }
    // Applied on each update because visibility can change while the buff stays.
    UnitModelKit::Show(skill2Effect.Get(), visible && skill2Active);
    if (skill2Active && UnitModelKit::IsCurrentReference(Entity()))
        if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 20602))
            UnitModelKit::SubTimer(UnitModelKit::RobotSkill2Stick, UnitModelKit::RemainingFraction(*buff));
}

void IngameRobotModel_Sharpshooter::OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngameRobotModel::OnDead(frame, player, character);
    // Death ends the charging state here, so the loop doesn't depend on a later OnUpdate to stop
    // it.
    chargingSoundStarted = false;
    remainSound.Stop();
    remainSound = {};
}

void IngameRobotModel_Sharpshooter::OnCloned(const engine::CloneMap& map) {
    IngameRobotModel::OnCloned(map);
    readyEffect = map.Remap(readyEffect);
    skill2Effect = map.Remap(skill2Effect);
}
