#include "sim/model/Events.h"

#include <array>
#include <stdexcept>

#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Bool32;

EventCharacterEvent* FrameEvents::CharacterEvent(lockstep::EntityRef Target, Sim::CharacterEventType EventType) {
    EventCharacterEvent* e = f_->RaiseEvent<EventCharacterEvent>();
    if (!e) return nullptr;
    e->Target = Target;
    e->EventType = EventType;
    return e;
}
EventCharacterDamaged* FrameEvents::CharacterDamaged(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value) {
    EventCharacterDamaged* e = f_->RaiseEvent<EventCharacterDamaged>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    e->Value = Value;
    return e;
}
EventCharacterImmuned* FrameEvents::CharacterImmuned(lockstep::EntityRef Target, lockstep::EntityRef Source) {
    EventCharacterImmuned* e = f_->RaiseEvent<EventCharacterImmuned>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    return e;
}
EventCharacterInvincibled* FrameEvents::CharacterInvincibled(lockstep::EntityRef Target, lockstep::EntityRef Source) {
    EventCharacterInvincibled* e = f_->RaiseEvent<EventCharacterInvincibled>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    return e;
}
EventCharacterHealed* FrameEvents::CharacterHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value, std::int32_t CurrentHealth) {
    EventCharacterHealed* e = f_->RaiseEvent<EventCharacterHealed>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    e->Value = Value;
    e->CurrentHealth = CurrentHealth;
    return e;
}
EventJump* FrameEvents::Jump(lockstep::EntityRef Object, lockstep::FP Height, lockstep::FP Duration) {
    EventJump* e = f_->RaiseEvent<EventJump>();
    if (!e) return nullptr;
    e->Object = Object;
    e->Height = Height;
    e->Duration = Duration;
    return e;
}
EventCharacterDestroyEvent* FrameEvents::CharacterDestroyEvent(lockstep::EntityRef Target, lockstep::EntityRef Source) {
    EventCharacterDestroyEvent* e = f_->RaiseEvent<EventCharacterDestroyEvent>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    return e;
}
EventGrimoireTransferred* FrameEvents::GrimoireTransferred(lockstep::EntityRef Transporter) {
    EventGrimoireTransferred* e = f_->RaiseEvent<EventGrimoireTransferred>();
    if (!e) return nullptr;
    e->Transporter = Transporter;
    return e;
}
EventGrimoireStateChanged* FrameEvents::GrimoireStateChanged(Sim::TransferZoneState State) {
    EventGrimoireStateChanged* e = f_->RaiseEvent<EventGrimoireStateChanged>();
    if (!e) return nullptr;
    e->State = State;
    return e;
}
EventOnItemCrateRestored* FrameEvents::OnItemCrateRestored(lockstep::EntityRef entity) {
    EventOnItemCrateRestored* e = f_->RaiseEvent<EventOnItemCrateRestored>();
    if (!e) return nullptr;
    e->entity = entity;
    return e;
}
EventOnItemCrateDestroyed* FrameEvents::OnItemCrateDestroyed(lockstep::EntityRef entity) {
    EventOnItemCrateDestroyed* e = f_->RaiseEvent<EventOnItemCrateDestroyed>();
    if (!e) return nullptr;
    e->entity = entity;
    return e;
}
EventDangerZoneChangedPhase* FrameEvents::DangerZoneChangedPhase(const Sim::DangerZone& DangerZone) {
    EventDangerZoneChangedPhase* e = f_->RaiseEvent<EventDangerZoneChangedPhase>();
    if (!e) return nullptr;
    e->DangerZone = DangerZone;
    return e;
}
EventAirDropBoxPhaseNotice* FrameEvents::AirDropBoxPhaseNotice() {
    EventAirDropBoxPhaseNotice* e = f_->RaiseEvent<EventAirDropBoxPhaseNotice>();
    if (!e) return nullptr;
    return e;
}
EventAirDropBoxChangedState* FrameEvents::AirDropBoxChangedState(lockstep::EntityRef Target, Sim::AirDropBoxState DropBoxState, std::int32_t TargetId) {
    EventAirDropBoxChangedState* e = f_->RaiseEvent<EventAirDropBoxChangedState>();
    if (!e) return nullptr;
    e->Target = Target;
    e->DropBoxState = DropBoxState;
    e->TargetId = TargetId;
    return e;
}
EventAirDropBoxDroppedNotice* FrameEvents::AirDropBoxDroppedNotice() {
    EventAirDropBoxDroppedNotice* e = f_->RaiseEvent<EventAirDropBoxDroppedNotice>();
    if (!e) return nullptr;
    return e;
}
EventOnItemGained* FrameEvents::OnItemGained(lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel) {
    EventOnItemGained* e = f_->RaiseEvent<EventOnItemGained>();
    if (!e) return nullptr;
    e->entity = entity;
    e->itemType = itemType;
    e->itemLevel = itemLevel;
    return e;
}
EventUpdateItemState* FrameEvents::UpdateItemState() {
    EventUpdateItemState* e = f_->RaiseEvent<EventUpdateItemState>();
    if (!e) return nullptr;
    return e;
}
EventNPCActionEvent* FrameEvents::NPCActionEvent(lockstep::EntityRef Source, std::int32_t SkillId) {
    EventNPCActionEvent* e = f_->RaiseEvent<EventNPCActionEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->SkillId = SkillId;
    return e;
}
EventNPCExtraEvent* FrameEvents::NPCExtraEvent(lockstep::EntityRef Source, Sim::NPCExtraEvent EventId) {
    EventNPCExtraEvent* e = f_->RaiseEvent<EventNPCExtraEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->EventId = EventId;
    return e;
}
EventNPCCampActivated* FrameEvents::NPCCampActivated() {
    EventNPCCampActivated* e = f_->RaiseEvent<EventNPCCampActivated>();
    if (!e) return nullptr;
    return e;
}
EventAlertEvent* FrameEvents::AlertEvent(lockstep::EntityRef EntityRef, Sim::AlertType AlertType) {
    EventAlertEvent* e = f_->RaiseEvent<EventAlertEvent>();
    if (!e) return nullptr;
    e->EntityRef = EntityRef;
    e->AlertType = AlertType;
    return e;
}
EventPositionSoundEvent* FrameEvents::PositionSoundEvent(const std::string& SoundPath, NullableFPVector2 Position) {
    EventPositionSoundEvent* e = f_->RaiseEvent<EventPositionSoundEvent>();
    if (!e) return nullptr;
    e->SoundPath = SoundPath;
    e->Position = Position;
    return e;
}
EventPositionSoundEventByType* FrameEvents::PositionSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef, NullableFPVector2 Position) {
    EventPositionSoundEventByType* e = f_->RaiseEvent<EventPositionSoundEventByType>();
    if (!e) return nullptr;
    e->SoundType = SoundType;
    e->EntityRef = EntityRef;
    e->Position = Position;
    return e;
}
EventTransformSoundEvent* FrameEvents::TransformSoundEvent(const std::string& SoundPath, lockstep::EntityRef EntityRef) {
    EventTransformSoundEvent* e = f_->RaiseEvent<EventTransformSoundEvent>();
    if (!e) return nullptr;
    e->SoundPath = SoundPath;
    e->EntityRef = EntityRef;
    return e;
}
EventTransformSoundEventByType* FrameEvents::TransformSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef) {
    EventTransformSoundEventByType* e = f_->RaiseEvent<EventTransformSoundEventByType>();
    if (!e) return nullptr;
    e->SoundType = SoundType;
    e->EntityRef = EntityRef;
    return e;
}
EventParrotEvent* FrameEvents::ParrotEvent(lockstep::EntityRef EntityRef, Sim::ParrotState State) {
    EventParrotEvent* e = f_->RaiseEvent<EventParrotEvent>();
    if (!e) return nullptr;
    e->EntityRef = EntityRef;
    e->State = State;
    return e;
}
EventBuffAdded* FrameEvents::BuffAdded(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::CharacterBuffType BuffType) {
    EventBuffAdded* e = f_->RaiseEvent<EventBuffAdded>();
    if (!e) return nullptr;
    e->Source = Source;
    e->Target = Target;
    e->BuffType = BuffType;
    return e;
}
EventGameStateChangedEvent* FrameEvents::GameStateChangedEvent(Sim::GameState gameState) {
    EventGameStateChangedEvent* e = f_->RaiseEvent<EventGameStateChangedEvent>();
    if (!e) return nullptr;
    e->gameState = gameState;
    return e;
}
EventSkillCancelEvent* FrameEvents::SkillCancelEvent(lockstep::EntityRef EntityRef, Sim::SkillType SkillType, Sim::ExitSkillCause Cause) {
    EventSkillCancelEvent* e = f_->RaiseEvent<EventSkillCancelEvent>();
    if (!e) return nullptr;
    e->EntityRef = EntityRef;
    e->SkillType = SkillType;
    e->Cause = Cause;
    return e;
}
EventPlayVoiceEvent* FrameEvents::PlayVoiceEvent(const std::string& VoiceKey, lockstep::EntityRef EntityRef, lockstep::Bool32 IsPlayOnlyMyTeam) {
    EventPlayVoiceEvent* e = f_->RaiseEvent<EventPlayVoiceEvent>();
    if (!e) return nullptr;
    e->VoiceKey = VoiceKey;
    e->EntityRef = EntityRef;
    e->IsPlayOnlyMyTeam = IsPlayOnlyMyTeam;
    return e;
}
EventKillLogEvent* FrameEvents::KillLogEvent(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::KillLogType LogType) {
    EventKillLogEvent* e = f_->RaiseEvent<EventKillLogEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->Target = Target;
    e->LogType = LogType;
    return e;
}
EventPlayerShieldHealed* FrameEvents::PlayerShieldHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value) {
    EventPlayerShieldHealed* e = f_->RaiseEvent<EventPlayerShieldHealed>();
    if (!e) return nullptr;
    e->Target = Target;
    e->Source = Source;
    e->Value = Value;
    return e;
}
EventPowerUp* FrameEvents::PowerUp(lockstep::EntityRef Source) {
    EventPowerUp* e = f_->RaiseEvent<EventPowerUp>();
    if (!e) return nullptr;
    e->Source = Source;
    return e;
}
EventNewbieResurrection* FrameEvents::NewbieResurrection(lockstep::EntityRef Entity, std::int32_t Step, lockstep::FPVector2 Position) {
    EventNewbieResurrection* e = f_->RaiseEvent<EventNewbieResurrection>();
    if (!e) return nullptr;
    e->Entity = Entity;
    e->Step = Step;
    e->Position = Position;
    return e;
}
EventNewRoundBegin* FrameEvents::NewRoundBegin() {
    EventNewRoundBegin* e = f_->RaiseEvent<EventNewRoundBegin>();
    if (!e) return nullptr;
    return e;
}
EventPlayerEvent* FrameEvents::PlayerEvent(lockstep::EntityRef Source, Sim::PlayerEventType EventType, lockstep::FPVector2 Position, lockstep::FP Rotation) {
    EventPlayerEvent* e = f_->RaiseEvent<EventPlayerEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->EventType = EventType;
    e->Position = Position;
    e->Rotation = Rotation;
    return e;
}
EventPlayerDownEvent* FrameEvents::PlayerDownEvent(lockstep::EntityRef entity) {
    EventPlayerDownEvent* e = f_->RaiseEvent<EventPlayerDownEvent>();
    if (!e) return nullptr;
    e->entity = entity;
    return e;
}
EventPlayerDestroyEvent* FrameEvents::PlayerDestroyEvent(lockstep::EntityRef Source, lockstep::EntityRef Target) {
    EventPlayerDestroyEvent* e = f_->RaiseEvent<EventPlayerDestroyEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->Target = Target;
    return e;
}
EventPlayerActionEvent* FrameEvents::PlayerActionEvent(lockstep::EntityRef Source, Sim::PlayerActionType EventType) {
    EventPlayerActionEvent* e = f_->RaiseEvent<EventPlayerActionEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->EventType = EventType;
    return e;
}
EventPlayerHitSuccessEvent* FrameEvents::PlayerHitSuccessEvent(lockstep::EntityRef Source) {
    EventPlayerHitSuccessEvent* e = f_->RaiseEvent<EventPlayerHitSuccessEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    return e;
}
EventPlayerSearchEvent* FrameEvents::PlayerSearchEvent(lockstep::EntityRef Source, lockstep::Bool32 isFirstScan, lockstep::Bool32 isLastScan) {
    EventPlayerSearchEvent* e = f_->RaiseEvent<EventPlayerSearchEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->isFirstScan = isFirstScan;
    e->isLastScan = isLastScan;
    return e;
}
EventPlayerDelayedPositionSoundEvent* FrameEvents::PlayerDelayedPositionSoundEvent(lockstep::EntityRef Source, Sim::PlayerDelayedPositionSoundType EventType, lockstep::FP DelayTime, lockstep::FPVector2 Position) {
    EventPlayerDelayedPositionSoundEvent* e = f_->RaiseEvent<EventPlayerDelayedPositionSoundEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->EventType = EventType;
    e->DelayTime = DelayTime;
    e->Position = Position;
    return e;
}
EventTeamResult* FrameEvents::TeamResult(std::int32_t Rank, std::int32_t Team) {
    EventTeamResult* e = f_->RaiseEvent<EventTeamResult>();
    if (!e) return nullptr;
    e->Rank = Rank;
    e->Team = Team;
    return e;
}
EventDetectEvent* FrameEvents::DetectEvent(lockstep::EntityRef Source, lockstep::EntityRef Target) {
    EventDetectEvent* e = f_->RaiseEvent<EventDetectEvent>();
    if (!e) return nullptr;
    e->Source = Source;
    e->Target = Target;
    return e;
}
EventTutorialStepChangedEvent* FrameEvents::TutorialStepChangedEvent(Sim::TutorialStep Step) {
    EventTutorialStepChangedEvent* e = f_->RaiseEvent<EventTutorialStepChangedEvent>();
    if (!e) return nullptr;
    e->Step = Step;
    return e;
}

EventTeamResult* FrameEvents::TeamResult(std::int32_t Rank, std::int32_t Team, std::vector<std::int64_t> uids) {
    EventTeamResult* e = TeamResult(Rank, Team);
    if (e) e->UIDs = std::move(uids);
    return e;
}
EventDangerZoneChangedPhase* FrameEvents::DangerZoneChangedPhase(const Sim::DangerZone& DangerZone, const ::HellfireTableRow* row) {
    EventDangerZoneChangedPhase* e = DangerZoneChangedPhase(DangerZone);
    if (e) e->Row = row;
    return e;
}
EventAirDropBoxPhaseNotice* FrameEvents::AirDropBoxPhaseNotice(const ::AirDropPhaseTableRow* row) {
    EventAirDropBoxPhaseNotice* e = AirDropBoxPhaseNotice();
    if (e) e->Row = row;
    return e;
}
EventAirDropBoxDroppedNotice* FrameEvents::AirDropBoxDroppedNotice(const ::AirDropPhaseTableRow* row) {
    EventAirDropBoxDroppedNotice* e = AirDropBoxDroppedNotice();
    if (e) e->Row = row;
    return e;
}

namespace {

template <typename E>
EventTypeInfo InfoOf() {
    return EventTypeInfo{E::ID, E::TypeName, E::Rule, E::Raised, []() -> std::unique_ptr<lockstep::EventBase> {
                             auto e = std::make_unique<E>();
                             e->Id = E::ID;
                             return e;
                         }};
}

const std::array<EventTypeInfo, FrameEvents::EventCount>& EventTable() {
    static const auto table = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<EventTypeInfo, FrameEvents::EventCount>{InfoOf<std::tuple_element_t<I, AllEvents>>()...};
    }(std::make_index_sequence<FrameEvents::EventCount>{});
    return table;
}

}  // namespace

const EventTypeInfo& FrameEvents::GetEventType(std::int32_t eventID) {
    if (eventID < 0 || eventID >= EventCount) throw std::out_of_range("eventID");
    return EventTable()[static_cast<std::size_t>(eventID)];
}

std::int32_t FrameEvents::GetParentEventID(std::int32_t) { return -1; }

}  // namespace Sim
