#pragma once
// Defender (207): shield pick-up feedback and the guard mode of skill 2 (on by the skill 2
// event, off only by the cancel of robot skill 2), with the stick's cancel icon and sub-timer.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/lockstepview/Subscription.h"

class IngameRobotModel_Defender : public IngameRobotModel {
public:
    static constexpr std::int32_t GuardSkillId = 20702;
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_defender_move_1.ogg"; }
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnPlayerEventRobotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerEventRobotSkill2(engine::Vector3 position, float angle) override;
    bool GuardMode() const { return guardMode; }
    // The guard skill's duration: the smallest non-zero BuffDuration of the first event of its
    // skill row; none when the row, the event or such a value is missing.
    static std::optional<float> GuardDuration(std::int32_t skillGradeId);
    SoundObjectRef guardLoop;

private:
    void StickFeedback(bool on);
    bool guardMode = false;
    lockstepview::Subscription itemGained;
};
