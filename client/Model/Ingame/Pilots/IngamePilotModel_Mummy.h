#pragma once
// Mummy (108): the soul ritual and bandage triggers; skill 1's shot and remain loop (held
// while buff 10804 lasts), and the local player's skill 1 sub-timer over the duration of the
// skill's first event, read once at initialisation.
#include <optional>

#include "client/Model/Ingame/Robots/UnitModelKit.h"

class IngamePilotModel_Mummy : public IngamePilotModel {
public:
    static constexpr std::int32_t RemainBuff = 10804;
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerActionEvent(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character,
                             Sim::PlayerActionType type) override;
    std::optional<float> BuffDuration() const { return buffDuration; }
    SoundObjectRef skill1LoopSound;

private:
    std::optional<float> buffDuration;
};
