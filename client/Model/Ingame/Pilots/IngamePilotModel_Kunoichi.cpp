/*
 * Covers two separate jobs. On update, the local player's gauge and the animator's stack count
 * follow buff 11801 of the followed character in the predicted frame. Apart from that, a sound
 * event starts a routine on the global host, which waits and then plays the sound at a fixed
 * position, whether or not the model still exists.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kunoichi.h"

#include "client/RakmoorsCore/CoroutineUtility.h"
#include "platform/lockstepview/Events.h"
#include "sim/abilities/Pilots.h"

void IngamePilotModel_Kunoichi::OnCreate() {
    // Delivered also while the model is inactive; every Kunoichi answers every such event.
    soundEvents = lockstepview::Events::Subscribe<Sim::EventPlayerDelayedPositionSoundEvent>(
        *this, [this](const Sim::EventPlayerDelayedPositionSoundEvent& e) { OnPlayerSoundEvent(e); });
}

void IngamePilotModel_Kunoichi::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    if (!UnitModelKit::IsLocalPlayer(frame, player)) return;
    UnitModelKit::InitGauge(false, 1, "SkillName_11802", UnitModelKit::Seconds(Sim::Pilots::Kunoichi::W_SkillDurationTime));
    const Sim::Frame* predicted = IngameModelScene::Current().PredictedFrame();
    const Sim::Character* reference = predicted ? UnitModelKit::ReferenceCharacter(*predicted) : nullptr;
    // A missing or dead reference leaves the gauge and the stack count as they were.
    if (!reference || reference->IsDead) return;
    // Stays 0 when the buff is not found, so the animator drops back to 0 once the buff ends.
    int stack = 0;
    if (const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(*predicted, *reference, 11801)) {
        UnitModelKit::UpdateGauge(false, UnitModelKit::RemainingTime(*buff), UnitModelKit::RemainingTime(*buff));
        stack = buff->Value.AsInt();
    }
    if (engine::Animator* a = Animator()) a->SetInteger("PilotSkill2Stack", stack);
}

// The trigger is set only if the entity still has a Character in the view frame; an event for an
// entity without one is ignored.
void IngamePilotModel_Kunoichi::TriggerWithCharacter(std::string_view trigger) {
    const Sim::Frame* frame = ViewFrame();
    if (frame && frame->TryGet<Sim::Character>(Entity())) Trigger(trigger);
}

void IngamePilotModel_Kunoichi::OnPlayerEventPilotSkill1(engine::Vector3, float) { TriggerWithCharacter("PilotSkill1"); }
void IngamePilotModel_Kunoichi::OnPlayerEventPilotSkill2(engine::Vector3, float) { TriggerWithCharacter("PilotSkill2"); }

void IngamePilotModel_Kunoichi::OnPlayerSoundEvent(const Sim::EventPlayerDelayedPositionSoundEvent& e) {
    // The simulation's position is flat: its Y becomes the engine's z, and the height is 0.
    const engine::Vector3 position{UnitModelKit::Seconds(e.Position.X), 0, UnitModelKit::Seconds(e.Position.Y)};
    if (e.EventType != Sim::PlayerDelayedPositionSoundType::NinjaPassiveLogDisappear) return;
    // The skin id is copied now because the model may be gone when the delay ends; the Ref lets
    // the routine find that out.
    RoutineHost::Start(DelayedSound(engine::Ref<IngamePilotModel_Kunoichi>(this), skinId, UnitModelKit::Seconds(e.DelayTime), position));
}

// Static, so that nothing after the wait can use a destroyed model by way of this.
engine::Routine IngamePilotModel_Kunoichi::DelayedSound(engine::Ref<IngamePilotModel_Kunoichi> model, std::int32_t skinId, float delay,
                                                        engine::Vector3 position) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    IngamePilotModel_Kunoichi* self = model.Get();
    if (!self) {  // the model is gone: the sound plays, nobody holds it
        UnitModelKit::PlayAtPosition(UnitModelKit::SkinSound(skinId, "Kunoichi_Skill_00_Log_Disappear"), position);
        co_return;
    }
    // One such sound at a time for each model. If two events end their delays 0.1 s apart and the
    // first sound is still playing, the second is dropped.
    if (UnitModelKit::IsPlaying(self->passiveLogDisappearSoundObject)) co_return;
    self->passiveLogDisappearSoundObject = UnitModelKit::PlayAtPosition(UnitModelKit::SkinSound(skinId, "Kunoichi_Skill_00_Log_Disappear"), position);
}
