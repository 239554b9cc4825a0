/*
 * Turns each typed raise call into an event of the frame. The one-line methods of FrameEvents pass
 * their arguments to Raise, which asks the frame for an event of the given type and, if it gets
 * one, copies the arguments into the members listed by that type's Fields(). The overloads with an
 * additional parameter build on those methods and attach data that Fields() leaves out. Apart from
 * this path, a table built from AllEvents on first use maps an id to the description and factory
 * of its type.
 */
#include "sim/model/Events.h"

#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Bool32;

namespace {

// Raises E when its rule allows and fills its fields, in declaration order, with the values.
template <typename E, typename... A>
E* Raise(Frame* f, A&&... values) {
    // Checks only the number of values. Two neighbouring fields of one type, such as Target and
    // Source, can be swapped without a compile error, so the argument order of each method below
    // has to match Fields().
    static_assert(sizeof...(A) == std::tuple_size_v<decltype(E::Fields())>, "one value per field");
    E* e = f->RaiseEvent<E>();
    // Null means the frame did not raise the event. Nothing is written then, and whoever calls a
    // raise method has to expect that null.
    if (!e) return nullptr;
    constexpr auto fields = E::Fields();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((e->*(std::get<I>(fields).Member) = std::forward<A>(values)), ...);
    }(std::index_sequence_for<A...>{});
    return e;
}

}  // namespace

EventCharacterEvent* FrameEvents::CharacterEvent(lockstep::EntityRef Target, Sim::CharacterEventType EventType) { return Raise<EventCharacterEvent>(f_, Target, EventType); }
EventCharacterDamaged* FrameEvents::CharacterDamaged(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value) { return Raise<EventCharacterDamaged>(f_, Target, Source, Value); }
EventCharacterImmuned* FrameEvents::CharacterImmuned(lockstep::EntityRef Target, lockstep::EntityRef Source) { return Raise<EventCharacterImmuned>(f_, Target, Source); }
EventCharacterInvincibled* FrameEvents::CharacterInvincibled(lockstep::EntityRef Target, lockstep::EntityRef Source) { return Raise<EventCharacterInvincibled>(f_, Target, Source); }
EventCharacterHealed* FrameEvents::CharacterHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value, std::int32_t CurrentHealth) { return Raise<EventCharacterHealed>(f_, Target, Source, Value, CurrentHealth); }
EventJump* FrameEvents::Jump(lockstep::EntityRef Object, lockstep::FP Height, lockstep::FP Duration) { return Raise<EventJump>(f_, Object, Height, Duration); }
EventCharacterDestroyEvent* FrameEvents::CharacterDestroyEvent(lockstep::EntityRef Target, lockstep::EntityRef Source) { return Raise<EventCharacterDestroyEvent>(f_, Target, Source); }
EventGrimoireTransferred* FrameEvents::GrimoireTransferred(lockstep::EntityRef Transporter) { return Raise<EventGrimoireTransferred>(f_, Transporter); }
EventGrimoireStateChanged* FrameEvents::GrimoireStateChanged(Sim::TransferZoneState State) { return Raise<EventGrimoireStateChanged>(f_, State); }
EventOnItemCrateRestored* FrameEvents::OnItemCrateRestored(lockstep::EntityRef entity) { return Raise<EventOnItemCrateRestored>(f_, entity); }
EventOnItemCrateDestroyed* FrameEvents::OnItemCrateDestroyed(lockstep::EntityRef entity) { return Raise<EventOnItemCrateDestroyed>(f_, entity); }
// The whole zone is copied into the event, so later changes to the zone in the frame do not show
// in it.
EventDangerZoneChangedPhase* FrameEvents::DangerZoneChangedPhase(const Sim::DangerZone& DangerZone) { return Raise<EventDangerZoneChangedPhase>(f_, DangerZone); }
EventAirDropBoxPhaseNotice* FrameEvents::AirDropBoxPhaseNotice() { return Raise<EventAirDropBoxPhaseNotice>(f_); }
EventAirDropBoxChangedState* FrameEvents::AirDropBoxChangedState(lockstep::EntityRef Target, Sim::AirDropBoxState DropBoxState, std::int32_t TargetId) { return Raise<EventAirDropBoxChangedState>(f_, Target, DropBoxState, TargetId); }
EventAirDropBoxDroppedNotice* FrameEvents::AirDropBoxDroppedNotice() { return Raise<EventAirDropBoxDroppedNotice>(f_); }
EventOnItemGained* FrameEvents::OnItemGained(lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel) { return Raise<EventOnItemGained>(f_, entity, itemType, itemLevel); }
EventUpdateItemState* FrameEvents::UpdateItemState() { return Raise<EventUpdateItemState>(f_); }
EventNPCActionEvent* FrameEvents::NPCActionEvent(lockstep::EntityRef Source, std::int32_t SkillId) { return Raise<EventNPCActionEvent>(f_, Source, SkillId); }
EventNPCExtraEvent* FrameEvents::NPCExtraEvent(lockstep::EntityRef Source, Sim::NPCExtraEvent EventId) { return Raise<EventNPCExtraEvent>(f_, Source, EventId); }
EventNPCCampActivated* FrameEvents::NPCCampActivated() { return Raise<EventNPCCampActivated>(f_); }
EventAlertEvent* FrameEvents::AlertEvent(lockstep::EntityRef EntityRef, Sim::AlertType AlertType) { return Raise<EventAlertEvent>(f_, EntityRef, AlertType); }
// The path is copied into the event's own string, so the caller's string may go away after the
// call.
EventPositionSoundEvent* FrameEvents::PositionSoundEvent(const std::string& SoundPath, NullableFPVector2 Position) { return Raise<EventPositionSoundEvent>(f_, SoundPath, Position); }
EventPositionSoundEventByType* FrameEvents::PositionSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef, NullableFPVector2 Position) { return Raise<EventPositionSoundEventByType>(f_, SoundType, EntityRef, Position); }
EventTransformSoundEvent* FrameEvents::TransformSoundEvent(const std::string& SoundPath, lockstep::EntityRef EntityRef) { return Raise<EventTransformSoundEvent>(f_, SoundPath, EntityRef); }
EventTransformSoundEventByType* FrameEvents::TransformSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef) { return Raise<EventTransformSoundEventByType>(f_, SoundType, EntityRef); }
EventParrotEvent* FrameEvents::ParrotEvent(lockstep::EntityRef EntityRef, Sim::ParrotState State) { return Raise<EventParrotEvent>(f_, EntityRef, State); }
EventBuffAdded* FrameEvents::BuffAdded(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::CharacterBuffType BuffType) { return Raise<EventBuffAdded>(f_, Source, Target, BuffType); }
EventGameStateChangedEvent* FrameEvents::GameStateChangedEvent(Sim::GameState gameState) { return Raise<EventGameStateChangedEvent>(f_, gameState); }
EventSkillCancelEvent* FrameEvents::SkillCancelEvent(lockstep::EntityRef EntityRef, Sim::SkillType SkillType, Sim::ExitSkillCause Cause) { return Raise<EventSkillCancelEvent>(f_, EntityRef, SkillType, Cause); }
EventPlayVoiceEvent* FrameEvents::PlayVoiceEvent(const std::string& VoiceKey, lockstep::EntityRef EntityRef, lockstep::Bool32 IsPlayOnlyMyTeam) { return Raise<EventPlayVoiceEvent>(f_, VoiceKey, EntityRef, IsPlayOnlyMyTeam); }
EventKillLogEvent* FrameEvents::KillLogEvent(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::KillLogType LogType) { return Raise<EventKillLogEvent>(f_, Source, Target, LogType); }
EventPlayerShieldHealed* FrameEvents::PlayerShieldHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value) { return Raise<EventPlayerShieldHealed>(f_, Target, Source, Value); }
EventPowerUp* FrameEvents::PowerUp(lockstep::EntityRef Source) { return Raise<EventPowerUp>(f_, Source); }
EventNewbieResurrection* FrameEvents::NewbieResurrection(lockstep::EntityRef Entity, std::int32_t Step, lockstep::FPVector2 Position) { return Raise<EventNewbieResurrection>(f_, Entity, Step, Position); }
EventNewRoundBegin* FrameEvents::NewRoundBegin() { return Raise<EventNewRoundBegin>(f_); }
EventPlayerEvent* FrameEvents::PlayerEvent(lockstep::EntityRef Source, Sim::PlayerEventType EventType, lockstep::FPVector2 Position, lockstep::FP Rotation) { return Raise<EventPlayerEvent>(f_, Source, EventType, Position, Rotation); }
EventPlayerDownEvent* FrameEvents::PlayerDownEvent(lockstep::EntityRef entity) { return Raise<EventPlayerDownEvent>(f_, entity); }
EventPlayerDestroyEvent* FrameEvents::PlayerDestroyEvent(lockstep::EntityRef Source, lockstep::EntityRef Target) { return Raise<EventPlayerDestroyEvent>(f_, Source, Target); }
EventPlayerActionEvent* FrameEvents::PlayerActionEvent(lockstep::EntityRef Source, Sim::PlayerActionType EventType) { return Raise<EventPlayerActionEvent>(f_, Source, EventType); }
EventPlayerHitSuccessEvent* FrameEvents::PlayerHitSuccessEvent(lockstep::EntityRef Source) { return Raise<EventPlayerHitSuccessEvent>(f_, Source); }
EventPlayerSearchEvent* FrameEvents::PlayerSearchEvent(lockstep::EntityRef Source, lockstep::Bool32 isFirstScan, lockstep::Bool32 isLastScan) { return Raise<EventPlayerSearchEvent>(f_, Source, isFirstScan, isLastScan); }
EventPlayerDelayedPositionSoundEvent* FrameEvents::PlayerDelayedPositionSoundEvent(lockstep::EntityRef Source, Sim::PlayerDelayedPositionSoundType EventType, lockstep::FP DelayTime, lockstep::FPVector2 Position) { return Raise<EventPlayerDelayedPositionSoundEvent>(f_, Source, EventType, DelayTime, Position); }
EventTeamResult* FrameEvents::TeamResult(std::int32_t Rank, std::int32_t Team) { return Raise<EventTeamResult>(f_, Rank, Team); }
EventDetectEvent* FrameEvents::DetectEvent(lockstep::EntityRef Source, lockstep::EntityRef Target) { return Raise<EventDetectEvent>(f_, Source, Target); }
EventTutorialStepChangedEvent* FrameEvents::TutorialStepChangedEvent(Sim::TutorialStep Step) { return Raise<EventTutorialStepChangedEvent>(f_, Step); }

// The list is taken by value and moved on, so a caller that passes a temporary pays for no copy of
// it.
EventTeamResult* FrameEvents::TeamResult(std::int32_t Rank, std::int32_t Team, std::vector<std::int64_t> uids) {
    EventTeamResult* e = TeamResult(Rank, Team);
    // When the rule forbids the raise, the list is dropped with the parameter and the caller gets
    // null.
    if (e) e->UIDs = std::move(uids);
    return e;
}
// The one-argument call selects the other overload, which fills the hashed field; Row follows
// separately because it is not in Fields().
EventDangerZoneChangedPhase* FrameEvents::DangerZoneChangedPhase(const Sim::DangerZone& DangerZone, const ::HellfireTableRow* row) {
    EventDangerZoneChangedPhase* e = DangerZoneChangedPhase(DangerZone);
    // Only the pointer is stored, so the row has to outlive the event.
    if (e) e->Row = row;
    return e;
}
EventAirDropBoxPhaseNotice* FrameEvents::AirDropBoxPhaseNotice(const ::AirDropPhaseTableRow* row) {
    EventAirDropBoxPhaseNotice* e = AirDropBoxPhaseNotice();
    if (e) e->Row = row;
    return e;
}
// Same steps as for the phase notice, with the same row type but a separate event id (14 instead
// of 12).
EventAirDropBoxDroppedNotice* FrameEvents::AirDropBoxDroppedNotice(const ::AirDropPhaseTableRow* row) {
    EventAirDropBoxDroppedNotice* e = AirDropBoxDroppedNotice();
    if (e) e->Row = row;
    return e;
}

namespace {

// Collects the static constants of one event type into a run-time record, so code that has only an
// id can reach them.
template <typename E>
EventTypeInfo InfoOf() {
    // The initialisers follow the member order of EventTypeInfo: Id, Name, Rule, Raised, Create.
    // The lambda captures nothing, which lets it convert to the plain function pointer in Create.
    return EventTypeInfo{E::ID, E::TypeName, E::Rule, E::Raised, []() -> std::unique_ptr<lockstep::EventBase> {
                             auto e = std::make_unique<E>();
                             // The event's own fields keep their defaults; only the id is filled
                             // in, so the object can be told apart by its Id.
                             e->Id = E::ID;
                             return e;
                         }};
}

const std::array<EventTypeInfo, FrameEvents::EventCount>& EventTable() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe. With fewer than EventCount types in AllEvents, tuple_element_t would not
    // compile; types beyond EventCount would be left out without an error.
    static const auto table = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<EventTypeInfo, FrameEvents::EventCount>{InfoOf<std::tuple_element_t<I, AllEvents>>()...};
    }(std::make_index_sequence<FrameEvents::EventCount>{});
    return table;
}

}  // namespace

const EventTypeInfo& FrameEvents::GetEventType(std::int32_t eventID) {
    // With EventCount 51, ids -1 and 51 throw while 0 and 50 pass. The check comes before the
    // cast, because a negative id would turn into a huge index and the array's operator[] does not
    // promise a bounds check.
    if (eventID < 0 || eventID >= EventCount) throw std::out_of_range("eventID");
    return EventTable()[static_cast<std::size_t>(eventID)];
}

// The argument is not looked at, so ids outside 0 to 50 also give -1 here instead of throwing as
// GetEventType does.
std::int32_t FrameEvents::GetParentEventID(std::int32_t) { return -1; }

}  // namespace Sim
