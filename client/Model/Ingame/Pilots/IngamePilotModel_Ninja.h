#pragma once
// Ninja (117): for the followed Ninja, skill 1's throw (a casting sound repeated in pieces just
// over 0.3 s while charging) and pull (the pilot gauge, the maximum-range circle and the remain
// sound); the bush passive effect; the caltrop-disappear sound of every delayed-sound event,
// after its delay, on the global routine host.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class IngamePilotModel_Ninja : public IngamePilotModel {
public:
    static constexpr std::string_view RangeIndicatorPath = "Prefabs/Game/NinjaSkill1MaximumRangeIndicator";
    static constexpr float ThrowPieceSeconds = 0.3f;
    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnPlayerEventPilotSkill1(engine::Vector3 position, float angle) override;
    void OnPlayerSoundEvent(const Sim::EventPlayerDelayedPositionSoundEvent& e);
    Effect* PassiveEffect() const { return effectPassiveActive.Get(); }
    engine::GameObject* RangeCircle() const { return skill1MaximumRangeCircleObject.Get(); }
    IAimingCircleMesh* RangeIndicator() const { return skill1MaximumRangeIndicator; }
    engine::Ref<engine::AudioSource> skill1BeforeThrowingRemainAudioSource, skill1BeforePullingRemainAudioSource;
    SoundObjectRef skill2EndSoundObject;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    static engine::Routine DelayedSound(engine::Ref<IngamePilotModel_Ninja> model, std::int32_t skinId, float delay, engine::Vector3 position);
    void ShowIndicator(bool shown);
    engine::Ref<Effect> effectPassiveActive;
    engine::Ref<engine::GameObject> skill1MaximumRangeCircleObject;
    IAimingCircleMesh* skill1MaximumRangeIndicator = nullptr;  // on skill1MaximumRangeCircleObject
    lockstepview::Subscription soundEvents;
};
