#pragma once
// Humanoid (119): the skill 2 channel (skill 11902 between its pre-delay and end time, from the
// simulation): the local stick's sub-timer and cancel icon.
#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Humanoid : public IngamePilotModel {
public:
    static constexpr std::int32_t ChannelSkillId = 11902;
    // Set on the template (optional).
    engine::Ref<engine::GameObject> skill2_effect;

    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnSkillCancel(lockstep::EntityRef entity, Sim::SkillType type, Sim::ExitSkillCause cause) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                             Sim::PlayerActionType type) override;

private:
    bool LocalAndFollowed(const Sim::Frame& frame, const Sim::Player& player) const {
        return UnitModelKit::IsLocalPlayer(frame, player) && UnitModelKit::IsCurrentReference(Entity());
    }
    static void NormalIcon();
};
