/*
 * Defines one class per event type, the list AllEvents that ties these classes to their ids, and
 * FrameEvents, through which the simulation raises them. Each class states its constants and a
 * Fields() tuple; the hash, the serialiser, the comparison and the raise all work from that tuple,
 * so a member left out of it is invisible to them. Simulation code calls a FrameEvents method and
 * gets the event or null; the overloads with a row or uids attach what Fields() leaves out. Adding
 * a type means keeping its ID, its place in AllEvents and EventCount in step.
 */
#pragma once
// The view events, ids 0 to 50: one-way notices from the simulation to the presentation. Each
// type has a fixed id, a raise rule (synced: verified frames only; client: never in a server
// context; synced-client: both; always) and its fields in declaration order. The hash starts
// at the (12 + id)-th prime and folds the fields in declaration order (h = h * 31 + H(field),
// field hashes as for components; text by its FNV-1a hash); the extra fields set after a raise
// (Row, UIDs) take no part in it. The six types that are never raised have no raise operation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Events.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"
#include "sim/model/Fields.h"
#include "tables/MatchTables.h"

namespace Sim {

// A forward declaration is enough: this header only takes a reference to Frame and keeps a
// pointer, and the calls into it are in the source file.
class Frame;

// Members of every event: the hash over its fields in declaration order, a serialiser of its
// fields (for tools and tests; events are not frame state) and equality of its fields.
#define RK_EVENT_COMMON(Type)                                                                           \
    std::uint32_t ComputeHash() const override { return static_cast<std::uint32_t>(::rk::fields::HashInLayoutOrder(*this)); } \
    void SerializeFields(::lockstep::BitStream& s) { ::rk::fields::Serialize(*this, s); }                \
    bool FieldsEqual(const Type& o) const { return ::rk::fields::FieldsEqual(*this, o); }

// The general notice about one character: what happened is carried by EventType rather than by an
// event class of its own.
class EventCharacterEvent final : public lockstep::EventBase {
public:
    // Also the index of this class in AllEvents and so in the type table. A new class takes the
    // next free number at the end, because inserting one in the middle would shift all later ids.
    static constexpr std::int32_t ID = 0;
    // The twelfth prime, from which this event's hash starts: 37 * 31 = 1147, plus the hash of
    // Target, times 31 again, plus the hash of EventType. Differing seeds start events of
    // different types at different values, even when their fields are equal.
    static constexpr std::int32_t HashSeed = 37;
    // Decides in which frames and contexts a raise succeeds. Changing it changes who can see the
    // event, but neither its hash nor its fields.
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    // Copied into the type table for lookups; Raise itself does not test it.
    static constexpr bool Raised = true;
    // A literal, so the view stays valid for the whole run. Keep it equal to "Sim." plus the class
    // name, as in the other classes, because the type table reports it as Name.
    static constexpr std::string_view TypeName = "Sim.EventCharacterEvent";
    lockstep::EntityRef Target;
    // The braces start the enum at its zero value, so an event made by EventTypeInfo::Create,
    // which fills no fields, still reads as a defined value.
    Sim::CharacterEventType EventType{};

    // The order here is the order of hashing and of the values handed to Raise. Moving an entry
    // changes the hash, and the raise method has to be changed with it.
    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterEvent, Target), RK_FIELD(EventCharacterEvent, EventType)}; }
    // Expanded in every event class instead of inherited, because the helpers work on the type of
    // *this and need the class's own Fields().
    RK_EVENT_COMMON(EventCharacterEvent);
};

// Always allowed, so it can also be raised in a frame that is not verified yet. Target comes
// before Source; both are EntityRef, and swapped arguments would compile.
class EventCharacterDamaged final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 1;
    static constexpr std::int32_t HashSeed = 41;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventCharacterDamaged";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;
    // The amount as handed in by the caller. Nothing on the way through the raise clamps it, so
    // zero or a negative number reaches the listener as it is.
    std::int32_t Value = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterDamaged, Target), RK_FIELD(EventCharacterDamaged, Source), RK_FIELD(EventCharacterDamaged, Value)}; }
    RK_EVENT_COMMON(EventCharacterDamaged);
};

// Has the same members as the invincible notice that follows; only the constants separate the two,
// so a listener has to tell them apart by type or id.
class EventCharacterImmuned final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 2;
    static constexpr std::int32_t HashSeed = 43;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventCharacterImmuned";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterImmuned, Target), RK_FIELD(EventCharacterImmuned, Source)}; }
    RK_EVENT_COMMON(EventCharacterImmuned);
};

// With the same Target and Source as an EventCharacterImmuned, the hash still differs: this one
// starts at 47 and that one at 43, which after two fields makes 4 * 961 = 3844.
class EventCharacterInvincibled final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 3;
    static constexpr std::int32_t HashSeed = 47;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventCharacterInvincibled";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterInvincibled, Target), RK_FIELD(EventCharacterInvincibled, Source)}; }
    RK_EVENT_COMMON(EventCharacterInvincibled);
};

// Carries CurrentHealth next to the amount, so a listener need not look the health up in a frame
// that may have moved on.
class EventCharacterHealed final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 4;
    static constexpr std::int32_t HashSeed = 53;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventCharacterHealed";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;
    std::int32_t Value = 0;
    // Follows Value in the raise call, and both are 32-bit integers, so the compiler would not
    // notice the two being swapped.
    std::int32_t CurrentHealth = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterHealed, Target), RK_FIELD(EventCharacterHealed, Source), RK_FIELD(EventCharacterHealed, Value), RK_FIELD(EventCharacterHealed, CurrentHealth)}; }
    RK_EVENT_COMMON(EventCharacterHealed);
};

// Height and Duration are both fixed-point, so their order in Jump(Object, Height, Duration) is
// the only thing that keeps them apart.
class EventJump final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 5;
    static constexpr std::int32_t HashSeed = 59;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventJump";
    lockstep::EntityRef Object;
    lockstep::FP Height;
    lockstep::FP Duration;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventJump, Object), RK_FIELD(EventJump, Height), RK_FIELD(EventJump, Duration)}; }
    RK_EVENT_COMMON(EventJump);
};

// Takes Target before Source, the reverse of EventPlayerDestroyEvent. Both parameters have one
// type, so turning a call to one into a call to the other would swap the two entities unnoticed.
class EventCharacterDestroyEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 6;
    static constexpr std::int32_t HashSeed = 61;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventCharacterDestroyEvent";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventCharacterDestroyEvent, Target), RK_FIELD(EventCharacterDestroyEvent, Source)}; }
    RK_EVENT_COMMON(EventCharacterDestroyEvent);
};

// Synced, unlike the item-crate notices: outside a verified frame the raise returns null and
// nothing is announced.
class EventGrimoireTransferred final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 7;
    static constexpr std::int32_t HashSeed = 67;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventGrimoireTransferred";
    lockstep::EntityRef Transporter;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventGrimoireTransferred, Transporter)}; }
    RK_EVENT_COMMON(EventGrimoireTransferred);
};

// Holds one state and no previous value; a listener that needs the transition has to remember the
// last state itself.
class EventGrimoireStateChanged final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 8;
    static constexpr std::int32_t HashSeed = 71;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventGrimoireStateChanged";
    Sim::TransferZoneState State{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventGrimoireStateChanged, State)}; }
    RK_EVENT_COMMON(EventGrimoireStateChanged);
};

// Rule Always and a single entity, as for the destroyed crate; restored and destroyed differ in
// their constants alone.
class EventOnItemCrateRestored final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 9;
    static constexpr std::int32_t HashSeed = 73;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventOnItemCrateRestored";
    // Spelled in lower case, and RK_FIELD takes the name as written, so renaming the member means
    // changing Fields() too.
    lockstep::EntityRef entity;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventOnItemCrateRestored, entity)}; }
    RK_EVENT_COMMON(EventOnItemCrateRestored);
};

// For the same entity, this hash and that of the restored notice differ by (79 - 73) * 31 = 186.
class EventOnItemCrateDestroyed final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 10;
    static constexpr std::int32_t HashSeed = 79;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventOnItemCrateDestroyed";
    lockstep::EntityRef entity;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventOnItemCrateDestroyed, entity)}; }
    RK_EVENT_COMMON(EventOnItemCrateDestroyed);
};

// Holds its own copy of the zone from the time of the raise, so a listener reads the phase that
// was announced even when the frame's zone has changed since.
class EventDangerZoneChangedPhase final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 11;
    static constexpr std::int32_t HashSeed = 83;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventDangerZoneChangedPhase";
    // Member and type share the name DangerZone, so the type has to be written with its namespace.
    // The whole component counts as one field in the hash.
    Sim::DangerZone DangerZone;
    // Not owned, and filled by the overload that takes a row. The one-argument raise leaves it
    // null, so a listener has to check it before use.
    const ::HellfireTableRow* Row = nullptr;  // extra: the new phase's row (not hashed)

    // Row stays out of this tuple: a pointer's value can differ between processes, so hashing it
    // would give the same event different hashes on different machines.
    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventDangerZoneChangedPhase, DangerZone)}; }
    RK_EVENT_COMMON(EventDangerZoneChangedPhase);
};

// Has no fields, so every instance hashes to its seed 89 and FieldsEqual is true for any two, even
// when their rows differ.
class EventAirDropBoxPhaseNotice final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 12;
    static constexpr std::int32_t HashSeed = 89;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventAirDropBoxPhaseNotice";
    // The only payload of this notice. It stays null when the event came from the overload without
    // arguments or from Create.
    const ::AirDropPhaseTableRow* Row = nullptr;  // extra (not hashed)

    // An explicitly empty tuple, so that Raise finds a size of 0 and accepts a call without
    // values.
    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventAirDropBoxPhaseNotice);
};

// The only one of the three air-drop box events with hashed fields; the two notices carry just a
// table row.
class EventAirDropBoxChangedState final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 13;
    static constexpr std::int32_t HashSeed = 97;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventAirDropBoxChangedState";
    lockstep::EntityRef Target;
    Sim::AirDropBoxState DropBoxState{};
    std::int32_t TargetId = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventAirDropBoxChangedState, Target), RK_FIELD(EventAirDropBoxChangedState, DropBoxState), RK_FIELD(EventAirDropBoxChangedState, TargetId)}; }
    RK_EVENT_COMMON(EventAirDropBoxChangedState);
};

// Built like EventAirDropBoxPhaseNotice, with the same row type. Since neither has fields, the
// seeds (101 here, 89 there) are what makes their hashes differ.
class EventAirDropBoxDroppedNotice final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 14;
    static constexpr std::int32_t HashSeed = 101;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventAirDropBoxDroppedNotice";
    // Borrowed from the caller: the event does not free the row, and the row has to live as long
    // as someone may read the event.
    const ::AirDropPhaseTableRow* Row = nullptr;  // extra (not hashed)

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventAirDropBoxDroppedNotice);
};

// Says what was gained by type and level, so a listener does not have to work it out from the
// entity.
class EventOnItemGained final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 15;
    static constexpr std::int32_t HashSeed = 103;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventOnItemGained";
    lockstep::EntityRef entity;
    Sim::ItemType itemType{};
    // Only 16 bits wide, as in the raise method, so a larger integer passed by a caller would be
    // narrowed on the way in.
    std::int16_t itemLevel = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventOnItemGained, entity), RK_FIELD(EventOnItemGained, itemType), RK_FIELD(EventOnItemGained, itemLevel)}; }
    RK_EVENT_COMMON(EventOnItemGained);
};

// A bare signal: it tells neither which item nor which entity is concerned, so a listener has to
// read the current state itself.
class EventUpdateItemState final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 16;
    static constexpr std::int32_t HashSeed = 107;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventUpdateItemState";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventUpdateItemState);
};

// SkillId is a plain integer, and neither the class nor the raise method checks that it names an
// existing skill.
class EventNPCActionEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 17;
    static constexpr std::int32_t HashSeed = 109;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventNPCActionEvent";
    lockstep::EntityRef Source;
    std::int32_t SkillId = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventNPCActionEvent, Source), RK_FIELD(EventNPCActionEvent, SkillId)}; }
    RK_EVENT_COMMON(EventNPCActionEvent);
};

// The enum Sim::NPCExtraEvent and the raise method FrameEvents::NPCExtraEvent have one name, so
// inside FrameEvents the enum must be written with its namespace.
class EventNPCExtraEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 18;
    static constexpr std::int32_t HashSeed = 113;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventNPCExtraEvent";
    lockstep::EntityRef Source;
    Sim::NPCExtraEvent EventId{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventNPCExtraEvent, Source), RK_FIELD(EventNPCExtraEvent, EventId)}; }
    RK_EVENT_COMMON(EventNPCExtraEvent);
};

// Names no camp: the hash is the same 127 for every instance, and a listener cannot tell from the
// event alone which camp was meant.
class EventNPCCampActivated final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 19;
    static constexpr std::int32_t HashSeed = 127;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventNPCCampActivated";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventNPCCampActivated);
};

// The first event in id order with the rule Client: in a server context the raise returns null, so
// simulation results must not depend on whether it was raised.
class EventAlertEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 20;
    static constexpr std::int32_t HashSeed = 131;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventAlertEvent";
    // The member hides the type of that name within the class, hence the qualified
    // lockstep::EntityRef; the same holds for AlertType.
    lockstep::EntityRef EntityRef;
    Sim::AlertType AlertType{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventAlertEvent, EntityRef), RK_FIELD(EventAlertEvent, AlertType)}; }
    RK_EVENT_COMMON(EventAlertEvent);
};

// Names the sound by path and gives an optional position; the by-type event that follows has a
// SoundType in place of the path and adds an entity.
class EventPositionSoundEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 21;
    static constexpr std::int32_t HashSeed = 137;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPositionSoundEvent";
    // Owned by the event. It is hashed by its text, so equal paths held in different strings give
    // the same hash.
    std::string SoundPath;
    // May hold no position; a listener has to test for a value before it reads one.
    NullableFPVector2 Position;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPositionSoundEvent, SoundPath), RK_FIELD(EventPositionSoundEvent, Position)}; }
    RK_EVENT_COMMON(EventPositionSoundEvent);
};

// Takes both an entity and an optional position. The class sets no precedence between them, so
// choosing one is up to the listener.
class EventPositionSoundEventByType final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 22;
    static constexpr std::int32_t HashSeed = 139;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPositionSoundEventByType";
    Sim::SoundType SoundType{};
    lockstep::EntityRef EntityRef;
    NullableFPVector2 Position;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPositionSoundEventByType, SoundType), RK_FIELD(EventPositionSoundEventByType, EntityRef), RK_FIELD(EventPositionSoundEventByType, Position)}; }
    RK_EVENT_COMMON(EventPositionSoundEventByType);
};

// Tied to an entity and without a Position member, so the listener has to find the place of the
// sound through EntityRef.
class EventTransformSoundEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 23;
    static constexpr std::int32_t HashSeed = 149;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventTransformSoundEvent";
    std::string SoundPath;
    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventTransformSoundEvent, SoundPath), RK_FIELD(EventTransformSoundEvent, EntityRef)}; }
    RK_EVENT_COMMON(EventTransformSoundEvent);
};

// The counterpart of EventTransformSoundEvent with an enum for the sound, so raising it copies no
// string.
class EventTransformSoundEventByType final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 24;
    static constexpr std::int32_t HashSeed = 151;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventTransformSoundEventByType";
    Sim::SoundType SoundType{};
    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventTransformSoundEventByType, SoundType), RK_FIELD(EventTransformSoundEventByType, EntityRef)}; }
    RK_EVENT_COMMON(EventTransformSoundEventByType);
};

// Rule Always, in contrast to the Client events on either side of it, so it can be raised in a
// server context as well.
class EventParrotEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 25;
    static constexpr std::int32_t HashSeed = 157;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventParrotEvent";
    lockstep::EntityRef EntityRef;
    Sim::ParrotState State{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventParrotEvent, EntityRef), RK_FIELD(EventParrotEvent, State)}; }
    RK_EVENT_COMMON(EventParrotEvent);
};

// Source comes before Target here, whereas the damage and heal events take Target first.
class EventBuffAdded final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 26;
    static constexpr std::int32_t HashSeed = 163;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventBuffAdded";
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;
    Sim::CharacterBuffType BuffType{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventBuffAdded, Source), RK_FIELD(EventBuffAdded, Target), RK_FIELD(EventBuffAdded, BuffType)}; }
    RK_EVENT_COMMON(EventBuffAdded);
};

// Under the rule Client, server code cannot rely on this notice to learn of a state change; the
// raise returns null there.
class EventGameStateChangedEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 27;
    static constexpr std::int32_t HashSeed = 167;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventGameStateChangedEvent";
    Sim::GameState gameState{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventGameStateChangedEvent, gameState)}; }
    RK_EVENT_COMMON(EventGameStateChangedEvent);
};

// Cause carries the reason for leaving the skill, so one event type serves all the reasons.
class EventSkillCancelEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 28;
    static constexpr std::int32_t HashSeed = 173;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventSkillCancelEvent";
    lockstep::EntityRef EntityRef;
    Sim::SkillType SkillType{};
    Sim::ExitSkillCause Cause{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventSkillCancelEvent, EntityRef), RK_FIELD(EventSkillCancelEvent, SkillType), RK_FIELD(EventSkillCancelEvent, Cause)}; }
    RK_EVENT_COMMON(EventSkillCancelEvent);
};

class EventPlayVoiceEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 29;
    static constexpr std::int32_t HashSeed = 179;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayVoiceEvent";
    std::string VoiceKey;
    lockstep::EntityRef EntityRef;
    // A flag for the listener: the raise succeeds or fails whatever its value, and the limit to
    // one team has to be applied where the voice is played.
    lockstep::Bool32 IsPlayOnlyMyTeam;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayVoiceEvent, VoiceKey), RK_FIELD(EventPlayVoiceEvent, EntityRef), RK_FIELD(EventPlayVoiceEvent, IsPlayOnlyMyTeam)}; }
    RK_EVENT_COMMON(EventPlayVoiceEvent);
};

// The single event with the rule SyncedClient: it needs a verified frame and a context that is not
// a server's. With either missing, the raise returns null.
class EventKillLogEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 30;
    static constexpr std::int32_t HashSeed = 181;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::SyncedClient;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventKillLogEvent";
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;
    Sim::KillLogType LogType{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventKillLogEvent, Source), RK_FIELD(EventKillLogEvent, Target), RK_FIELD(EventKillLogEvent, LogType)}; }
    RK_EVENT_COMMON(EventKillLogEvent);
};

// Client, while EventCharacterHealed is Always: a server context gets the health events but not
// these. There is also no current value here, only the amount.
class EventPlayerShieldHealed final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 31;
    static constexpr std::int32_t HashSeed = 191;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerShieldHealed";
    lockstep::EntityRef Target;
    lockstep::EntityRef Source;
    std::int32_t Value = 0;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerShieldHealed, Target), RK_FIELD(EventPlayerShieldHealed, Source), RK_FIELD(EventPlayerShieldHealed, Value)}; }
    RK_EVENT_COMMON(EventPlayerShieldHealed);
};

// One entity under the rule Client; the hash is 193 * 31 = 5983 plus the hash of Source.
class EventPowerUp final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 32;
    static constexpr std::int32_t HashSeed = 193;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPowerUp";
    lockstep::EntityRef Source;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPowerUp, Source)}; }
    RK_EVENT_COMMON(EventPowerUp);
};

// Raised is false and FrameEvents has no method for it, but the class keeps id 33 occupied:
// without it the positions of all later types in AllEvents would move down by one.
class EventBoxFigureCreate final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 33;
    static constexpr std::int32_t HashSeed = 197;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventBoxFigureCreate";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventBoxFigureCreate);
};

// Still has an entry in the type table, so GetEventType(34) answers and its Create gives an
// instance without fields.
class EventArcFigureCreate final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 34;
    static constexpr std::int32_t HashSeed = 199;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventArcFigureCreate";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventArcFigureCreate);
};

// Differs from the box and arc types in its constants alone. A payload would need members, an
// entry for each in Fields() and a raise method in FrameEvents.
class EventCircleFigureCreate final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 35;
    static constexpr std::int32_t HashSeed = 211;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventCircleFigureCreate";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventCircleFigureCreate);
};

// Reports a Step for an entity together with a position. Step is a plain integer, and no range is
// checked between the raise method and the listener.
class EventNewbieResurrection final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 36;
    static constexpr std::int32_t HashSeed = 223;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Client;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventNewbieResurrection";
    lockstep::EntityRef Entity;
    std::int32_t Step = 0;
    lockstep::FPVector2 Position;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventNewbieResurrection, Entity), RK_FIELD(EventNewbieResurrection, Step), RK_FIELD(EventNewbieResurrection, Position)}; }
    RK_EVENT_COMMON(EventNewbieResurrection);
};

// Raised in verified frames only and without a round number: a listener that counts rounds has to
// keep the count itself.
class EventNewRoundBegin final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 37;
    static constexpr std::int32_t HashSeed = 227;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventNewRoundBegin";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventNewRoundBegin);
};

// One type for several kinds of player notice: EventType says which, and the caller has to supply
// Position and Rotation whatever the kind.
class EventPlayerEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 38;
    static constexpr std::int32_t HashSeed = 229;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerEvent";
    lockstep::EntityRef Source;
    Sim::PlayerEventType EventType{};
    lockstep::FPVector2 Position;
    // Last in Fields(), so its hash is added without a further factor of 31, while that of Source
    // goes through three multiplications.
    lockstep::FP Rotation;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerEvent, Source), RK_FIELD(EventPlayerEvent, EventType), RK_FIELD(EventPlayerEvent, Position), RK_FIELD(EventPlayerEvent, Rotation)}; }
    RK_EVENT_COMMON(EventPlayerEvent);
};

// Deleting this class without lowering EventCount would leave AllEvents one type short, which
// stops the type table from compiling; lowering EventCount as well would put each later type one
// position below its ID.
class EventPassiveUseEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 39;
    static constexpr std::int32_t HashSeed = 233;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventPassiveUseEvent";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventPassiveUseEvent);
};

// Carries only the entity that went down, not who caused it; the destroy event that follows has
// both sides.
class EventPlayerDownEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 40;
    static constexpr std::int32_t HashSeed = 239;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerDownEvent";
    lockstep::EntityRef entity;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerDownEvent, entity)}; }
    RK_EVENT_COMMON(EventPlayerDownEvent);
};

// Fields() and the raise method both keep the order Source, Target; changing one without the other
// compiles but mixes up the entities.
class EventPlayerDestroyEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 41;
    static constexpr std::int32_t HashSeed = 241;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerDestroyEvent";
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerDestroyEvent, Source), RK_FIELD(EventPlayerDestroyEvent, Target)}; }
    RK_EVENT_COMMON(EventPlayerDestroyEvent);
};

// Like EventPlayerEvent, a source with a kind, but without position and rotation and with an enum
// of its own.
class EventPlayerActionEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 42;
    static constexpr std::int32_t HashSeed = 251;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerActionEvent";
    lockstep::EntityRef Source;
    Sim::PlayerActionType EventType{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerActionEvent, Source), RK_FIELD(EventPlayerActionEvent, EventType)}; }
    RK_EVENT_COMMON(EventPlayerActionEvent);
};

// Names only the source, not what was hit or for how much; EventCharacterDamaged is the one that
// carries those.
class EventPlayerHitSuccessEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 43;
    static constexpr std::int32_t HashSeed = 257;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerHitSuccessEvent";
    lockstep::EntityRef Source;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerHitSuccessEvent, Source)}; }
    RK_EVENT_COMMON(EventPlayerHitSuccessEvent);
};

// The two flags are independent, so one event can be first and last at once, as when a search has
// a single scan.
class EventPlayerSearchEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 44;
    static constexpr std::int32_t HashSeed = 263;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerSearchEvent";
    lockstep::EntityRef Source;
    lockstep::Bool32 isFirstScan;
    lockstep::Bool32 isLastScan;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerSearchEvent, Source), RK_FIELD(EventPlayerSearchEvent, isFirstScan), RK_FIELD(EventPlayerSearchEvent, isLastScan)}; }
    RK_EVENT_COMMON(EventPlayerSearchEvent);
};

// Carries the delay instead of waiting for it: the event is raised at once, and the listener has
// to hold the sound back for DelayTime.
class EventPlayerDelayedPositionSoundEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 45;
    static constexpr std::int32_t HashSeed = 269;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventPlayerDelayedPositionSoundEvent";
    lockstep::EntityRef Source;
    Sim::PlayerDelayedPositionSoundType EventType{};
    lockstep::FP DelayTime;
    lockstep::FPVector2 Position;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventPlayerDelayedPositionSoundEvent, Source), RK_FIELD(EventPlayerDelayedPositionSoundEvent, EventType), RK_FIELD(EventPlayerDelayedPositionSoundEvent, DelayTime), RK_FIELD(EventPlayerDelayedPositionSoundEvent, Position)}; }
    RK_EVENT_COMMON(EventPlayerDelayedPositionSoundEvent);
};

// Two results with equal Rank and Team count as equal in FieldsEqual and hash alike even when
// their UIDs differ, because the ids are attached outside Fields().
class EventTeamResult final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 46;
    static constexpr std::int32_t HashSeed = 271;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventTeamResult";
    // Rank comes before Team, both 32-bit integers: TeamResult(1, 2) means rank 1 for team 2.
    std::int32_t Rank = 0;
    std::int32_t Team = 0;
    // Empty after the raise with two arguments; the overload with uids moves its list in. The
    // event owns this vector, unlike the borrowed rows of the zone and air-drop events.
    std::vector<std::int64_t> UIDs;  // extra: user ids of the team's players (not hashed)

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventTeamResult, Rank), RK_FIELD(EventTeamResult, Team)}; }
    RK_EVENT_COMMON(EventTeamResult);
};

// Source first, then Target, the same order as in the kill log and the reverse of the damage
// event.
class EventDetectEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 47;
    static constexpr std::int32_t HashSeed = 277;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventDetectEvent";
    lockstep::EntityRef Source;
    lockstep::EntityRef Target;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventDetectEvent, Source), RK_FIELD(EventDetectEvent, Target)}; }
    RK_EVENT_COMMON(EventDetectEvent);
};

// Synced, so a step is announced from verified frames only; elsewhere the raise gives null and the
// listener hears nothing.
class EventTutorialStepChangedEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 48;
    static constexpr std::int32_t HashSeed = 281;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Synced;
    static constexpr bool Raised = true;
    static constexpr std::string_view TypeName = "Sim.EventTutorialStepChangedEvent";
    Sim::TutorialStep Step{};

    static constexpr auto Fields() { return std::tuple{RK_FIELD(EventTutorialStepChangedEvent, Step)}; }
    RK_EVENT_COMMON(EventTutorialStepChangedEvent);
};

// Its Rule says Always, which has no effect as long as no method raises it.
class EventTutorialTalkEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 49;
    static constexpr std::int32_t HashSeed = 283;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventTutorialTalkEvent";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventTutorialTalkEvent);
};

// Holds the last id, 50. A further type would take id 51, the seed 307 as the next prime, a place
// at the end of AllEvents and an EventCount of 52.
class EventTutorialDialogueEvent final : public lockstep::EventBase {
public:
    static constexpr std::int32_t ID = 50;
    static constexpr std::int32_t HashSeed = 293;
    static constexpr lockstep::EventRule Rule = lockstep::EventRule::Always;
    static constexpr bool Raised = false;
    static constexpr std::string_view TypeName = "Sim.EventTutorialDialogueEvent";

    static constexpr auto Fields() { return std::tuple<>{}; }
    RK_EVENT_COMMON(EventTutorialDialogueEvent);
};

#undef RK_EVENT_COMMON

// Every event type, in id order.
using AllEvents = std::tuple<
    EventCharacterEvent, EventCharacterDamaged, EventCharacterImmuned, EventCharacterInvincibled, EventCharacterHealed, EventJump, EventCharacterDestroyEvent, EventGrimoireTransferred, EventGrimoireStateChanged, EventOnItemCrateRestored, EventOnItemCrateDestroyed, EventDangerZoneChangedPhase, EventAirDropBoxPhaseNotice, EventAirDropBoxChangedState, EventAirDropBoxDroppedNotice, EventOnItemGained, EventUpdateItemState, EventNPCActionEvent, EventNPCExtraEvent, EventNPCCampActivated, EventAlertEvent, EventPositionSoundEvent, EventPositionSoundEventByType, EventTransformSoundEvent, EventTransformSoundEventByType, EventParrotEvent, EventBuffAdded, EventGameStateChangedEvent, EventSkillCancelEvent, EventPlayVoiceEvent, EventKillLogEvent, EventPlayerShieldHealed, EventPowerUp, EventBoxFigureCreate, EventArcFigureCreate, EventCircleFigureCreate, EventNewbieResurrection, EventNewRoundBegin, EventPlayerEvent, EventPassiveUseEvent, EventPlayerDownEvent, EventPlayerDestroyEvent, EventPlayerActionEvent, EventPlayerHitSuccessEvent, EventPlayerSearchEvent, EventPlayerDelayedPositionSoundEvent, EventTeamResult, EventDetectEvent, EventTutorialStepChangedEvent, EventTutorialTalkEvent, EventTutorialDialogueEvent>;

// What GetEventType answers: the class of an id.
struct EventTypeInfo {
    // Matches the id asked for only because AllEvents is kept in id order.
    std::int32_t Id = 0;
    std::string_view Name;  // "Sim.EventCharacterDamaged"
    lockstep::EventRule Rule = lockstep::EventRule::Always;
    bool Raised = true;     // false for the six types that are never raised
    // Makes a default instance with only its id filled in and hands ownership to the caller. It
    // passes by the rule and the frame, so making one raises nothing. In a default-constructed
    // record this pointer is null.
    std::unique_ptr<lockstep::EventBase> (*Create)() = nullptr;
};

// The raise operations of a frame's events. Each returns the new event with its fields set, or
// null when the event's rule forbids the raise in this frame (and then sets nothing).
class FrameEvents {
public:
    // Keeps just the frame's address, so building one on the spot is cheap, but the frame has to
    // outlive it.
    explicit FrameEvents(Frame& frame) : f_(&frame) {}

    EventCharacterEvent* CharacterEvent(lockstep::EntityRef Target, Sim::CharacterEventType EventType);
    EventCharacterDamaged* CharacterDamaged(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value);
    EventCharacterImmuned* CharacterImmuned(lockstep::EntityRef Target, lockstep::EntityRef Source);
    EventCharacterInvincibled* CharacterInvincibled(lockstep::EntityRef Target, lockstep::EntityRef Source);
    // CurrentHealth is taken from the caller; nothing here reads it from Target.
    EventCharacterHealed* CharacterHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value, std::int32_t CurrentHealth);
    EventJump* Jump(lockstep::EntityRef Object, lockstep::FP Height, lockstep::FP Duration);
    EventCharacterDestroyEvent* CharacterDestroyEvent(lockstep::EntityRef Target, lockstep::EntityRef Source);
    EventGrimoireTransferred* GrimoireTransferred(lockstep::EntityRef Transporter);
    EventGrimoireStateChanged* GrimoireStateChanged(Sim::TransferZoneState State);
    EventOnItemCrateRestored* OnItemCrateRestored(lockstep::EntityRef entity);
    EventOnItemCrateDestroyed* OnItemCrateDestroyed(lockstep::EntityRef entity);
    // Leaves Row null; the overload with a row is the one to use when the listener needs the table
    // data of the phase.
    EventDangerZoneChangedPhase* DangerZoneChangedPhase(const Sim::DangerZone& DangerZone);
    EventAirDropBoxPhaseNotice* AirDropBoxPhaseNotice();
    EventAirDropBoxChangedState* AirDropBoxChangedState(lockstep::EntityRef Target, Sim::AirDropBoxState DropBoxState, std::int32_t TargetId);
    EventAirDropBoxDroppedNotice* AirDropBoxDroppedNotice();
    EventOnItemGained* OnItemGained(lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel);
    EventUpdateItemState* UpdateItemState();
    EventNPCActionEvent* NPCActionEvent(lockstep::EntityRef Source, std::int32_t SkillId);
    EventNPCExtraEvent* NPCExtraEvent(lockstep::EntityRef Source, Sim::NPCExtraEvent EventId);
    EventNPCCampActivated* NPCCampActivated();
    EventAlertEvent* AlertEvent(lockstep::EntityRef EntityRef, Sim::AlertType AlertType);
    EventPositionSoundEvent* PositionSoundEvent(const std::string& SoundPath, NullableFPVector2 Position);
    EventPositionSoundEventByType* PositionSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef, NullableFPVector2 Position);
    EventTransformSoundEvent* TransformSoundEvent(const std::string& SoundPath, lockstep::EntityRef EntityRef);
    EventTransformSoundEventByType* TransformSoundEventByType(Sim::SoundType SoundType, lockstep::EntityRef EntityRef);
    EventParrotEvent* ParrotEvent(lockstep::EntityRef EntityRef, Sim::ParrotState State);
    EventBuffAdded* BuffAdded(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::CharacterBuffType BuffType);
    EventGameStateChangedEvent* GameStateChangedEvent(Sim::GameState gameState);
    EventSkillCancelEvent* SkillCancelEvent(lockstep::EntityRef EntityRef, Sim::SkillType SkillType, Sim::ExitSkillCause Cause);
    EventPlayVoiceEvent* PlayVoiceEvent(const std::string& VoiceKey, lockstep::EntityRef EntityRef, lockstep::Bool32 IsPlayOnlyMyTeam);
    EventKillLogEvent* KillLogEvent(lockstep::EntityRef Source, lockstep::EntityRef Target, Sim::KillLogType LogType);
    EventPlayerShieldHealed* PlayerShieldHealed(lockstep::EntityRef Target, lockstep::EntityRef Source, std::int32_t Value);
    EventPowerUp* PowerUp(lockstep::EntityRef Source);
    EventNewbieResurrection* NewbieResurrection(lockstep::EntityRef Entity, std::int32_t Step, lockstep::FPVector2 Position);
    EventNewRoundBegin* NewRoundBegin();
    EventPlayerEvent* PlayerEvent(lockstep::EntityRef Source, Sim::PlayerEventType EventType, lockstep::FPVector2 Position, lockstep::FP Rotation);
    EventPlayerDownEvent* PlayerDownEvent(lockstep::EntityRef entity);
    EventPlayerDestroyEvent* PlayerDestroyEvent(lockstep::EntityRef Source, lockstep::EntityRef Target);
    EventPlayerActionEvent* PlayerActionEvent(lockstep::EntityRef Source, Sim::PlayerActionType EventType);
    EventPlayerHitSuccessEvent* PlayerHitSuccessEvent(lockstep::EntityRef Source);
    EventPlayerSearchEvent* PlayerSearchEvent(lockstep::EntityRef Source, lockstep::Bool32 isFirstScan, lockstep::Bool32 isLastScan);
    EventPlayerDelayedPositionSoundEvent* PlayerDelayedPositionSoundEvent(lockstep::EntityRef Source, Sim::PlayerDelayedPositionSoundType EventType, lockstep::FP DelayTime, lockstep::FPVector2 Position);
    // Leaves UIDs empty. The list can still be set on the returned event, which is what the
    // three-argument overload does.
    EventTeamResult* TeamResult(std::int32_t Rank, std::int32_t Team);
    EventDetectEvent* DetectEvent(lockstep::EntityRef Source, lockstep::EntityRef Target);
    EventTutorialStepChangedEvent* TutorialStepChangedEvent(Sim::TutorialStep Step);
    // Overloads that also set the extra field (only when the event was raised).
    EventTeamResult* TeamResult(std::int32_t Rank, std::int32_t Team, std::vector<std::int64_t> uids);
    // The row is not checked against DangerZone: passing the one that belongs to the zone's phase
    // is up to the caller.
    EventDangerZoneChangedPhase* DangerZoneChangedPhase(const Sim::DangerZone& DangerZone, const ::HellfireTableRow* row);
    EventAirDropBoxPhaseNotice* AirDropBoxPhaseNotice(const ::AirDropPhaseTableRow* row);
    EventAirDropBoxDroppedNotice* AirDropBoxDroppedNotice(const ::AirDropPhaseTableRow* row);

    // One more than the highest id. It bounds GetEventType and sets the size of the type table, so
    // it has to grow with AllEvents.
    static constexpr std::int32_t EventCount = 51;
    // The class of an id; std::out_of_range("eventID") outside 0..50.
    static const EventTypeInfo& GetEventType(std::int32_t eventID);
    // No event type derives from another: -1 for every id.
    static std::int32_t GetParentEventID(std::int32_t eventID);

private:
    // Not owned. The constructor takes it from a reference, so the raise methods use it without a
    // null check.
    Frame* f_;
};

}  // namespace Sim
