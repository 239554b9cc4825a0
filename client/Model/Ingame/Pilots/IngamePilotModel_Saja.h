#pragma once
// Saja (116): up to three souls orbit the robot at 100 degrees a second; a soul gained shows
// its idle effect, a soul lost plays its end effect (one, at index SubValue, however many went)
// and sound; a loop while any soul remains.
#include <array>

#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"

class Character;

class IngamePilotModel_Saja : public IngamePilotModel {
public:
    static constexpr std::string_view RotationPath = "Prefabs/Game/SajaSoulRotation";
    static constexpr float DegreesPerSecond = 100;
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnDead(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    engine::GameObject* SoulIdle(int i) const { return soulIdleEffects[static_cast<std::size_t>(i)].Get(); }
    engine::GameObject* SoulEnd(int i) const { return soulEndEffects[static_cast<std::size_t>(i)].Get(); }
    int CurrentSoulCount() const { return currentSoulCount; }
    SoundObjectRef soulRemainSoundObject;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine SoulEndRoutine(int i);
    void HideAll();
    void ForceAlpha();
    engine::Ref<engine::GameObject> sajaSoulRotation;
    std::array<engine::Ref<engine::GameObject>, 3> soulIdleEffects, soulEndEffects;
    int currentSoulCount = 0;
    float angle = 0;
    engine::Ref<Character> character;
};
