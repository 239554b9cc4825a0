#pragma once
// Frank (102): the skill 2 channel (skill 10202, below 3.0 s): its effect, the shot sound once
// per channel, the local stick's sub-timer and cancel icon.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Frank : public IngamePilotModel {
public:
    static constexpr std::int32_t ChannelSkillId = 10202;
    static constexpr float ChannelSeconds = 3.0f;
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                             Sim::PlayerActionType type) override;
    Effect* Skill2Effect() const { return skill2_effect.Get(); }
    SoundObjectRef skill2_sound;

private:
    void EndChannel();
    bool LocalAndFollowed(const Sim::Frame& frame, const Sim::Player& player) const;
    engine::Ref<Effect> skill2_effect;
    bool skill2_soundPlaying = false;
};
