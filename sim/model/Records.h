#pragma once
// The plain records that components and the globals block embed. They hold no pointers:
// entities are EntityRef values and variable-length contents are frame-heap list handles, so a
// byte copy is a valid copy. Each is declared once as a field list in layout order (which is
// also serialisation order); serialiser and hash come from sim/model/Fields.h:
//   Sim::Serialize(record, serializer), record.GetHashCode().
// Frame-heap lists are held as lockstep::ListPtr handles (field name + "Ptr", with accessor
// pairs); the frame serialiser writes the collections' contents once per frame.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Heap.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Fields.h"
#include "sim/model/Input.h"

namespace Sim {

using rk::fields::NullableFP;

// Generic members of a record, all through its field list: hash, equality and the serialiser in
// the form the kit's component and element registries take.
#define RK_RECORD_COMMON(Type)                                                               \
    std::int32_t GetHashCode() const { return ::rk::fields::Hash(*this); }                   \
    static void Serialize(Type* record, ::lockstep::FrameSerializer& s) { ::rk::fields::Serialize(*record, s); } \
    friend bool operator==(const Type&, const Type&) = default

// A player's battle state (inside the player component; driven by the squad rules).
struct BattleData {
    static constexpr std::int32_t HashSeed = 97;
    static constexpr std::string_view TypeName = "Sim.BattleData";

    Sim::PlayerBattleState State = Sim::PlayerBattleState::Normal;
    lockstep::FP ResurrectionValue;  // revive progress, 0 to 100.0
    lockstep::FP SubTime;            // seconds in Knockdown since the last knockdown damage
    NullableFP StateTime;            // time left in the state; empty: no limit

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BattleData, State), RK_FIELD(BattleData, ResurrectionValue), RK_FIELD(BattleData, SubTime),
                          RK_FIELD(BattleData, StateTime)};
    }
    RK_RECORD_COMMON(BattleData);
};

// The bot state of a player (maintained by the bot system). Input is the bot's own input,
// read in place of the player's slot; it is written last, in its 7-byte form.
struct BotData {
    static constexpr std::int32_t HashSeed = 101;
    static constexpr std::string_view TypeName = "Sim.BotData";

    std::int16_t HighestMarkerWallType = 0;
    std::int32_t ForceScanRequestedFrame = 0;
    lockstep::Bool32 IsChasing;
    lockstep::EntityRef FollowEntity;
    lockstep::EntityRef TeamLeaderEntity;
    lockstep::FP GlobalCoolTime;
    lockstep::FP LongestSkillDistance;
    lockstep::FP OverriddenHealKitTime;
    Sim::Input Input;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(BotData, HighestMarkerWallType), RK_FIELD(BotData, ForceScanRequestedFrame),
                          RK_FIELD(BotData, IsChasing),           RK_FIELD(BotData, FollowEntity),
                          RK_FIELD(BotData, TeamLeaderEntity),    RK_FIELD(BotData, GlobalCoolTime),
                          RK_FIELD(BotData, LongestSkillDistance), RK_FIELD(BotData, OverriddenHealKitTime),
                          RK_FIELD(BotData, Input)};
    }
    RK_RECORD_COMMON(BotData);
};

// One action of a skill event. EventType is one of the event types or else a buff id: it
// shares its number space with CharacterBuffType, and any value of the width is kept.
struct SkillAction {
    static constexpr std::int32_t HashSeed = 139;
    static constexpr std::string_view TypeName = "Sim.SkillAction";

    std::int32_t EffectType = 0;
    std::int32_t SkillID = 0;
    std::int32_t StartEffectType = 0;
    Sim::SkillEventType EventType = Sim::SkillEventType::None;
    Sim::SkillType SkillType = Sim::SkillType::Unknown;
    lockstep::FP CastAngle;
    lockstep::FP RawValue;
    lockstep::FP Value;
    NullableFP BuffDuration;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(SkillAction, EffectType), RK_FIELD(SkillAction, SkillID),
                          RK_FIELD(SkillAction, StartEffectType), RK_FIELD(SkillAction, EventType),
                          RK_FIELD(SkillAction, SkillType), RK_FIELD(SkillAction, CastAngle),
                          RK_FIELD(SkillAction, RawValue), RK_FIELD(SkillAction, Value),
                          RK_FIELD(SkillAction, BuffDuration)};
    }
    RK_RECORD_COMMON(SkillAction);
};

// A team (values of the globals' Teams dictionary).
struct Team {
    static constexpr std::int32_t HashSeed = 149;
    static constexpr std::string_view TypeName = "Sim.Team";

    std::int16_t Rank = 0;
    lockstep::Bool32 IsDead;
    lockstep::ListPtr<lockstep::EntityRef> EntitiesPtr;  // member entities

    lockstep::ListPtr<lockstep::EntityRef> Entities() const { return EntitiesPtr; }
    void SetEntities(lockstep::ListPtr<lockstep::EntityRef> list) { EntitiesPtr = list; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Team, Rank), RK_FIELD(Team, IsDead), RK_FIELD(Team, EntitiesPtr)};
    }
    RK_RECORD_COMMON(Team);
};

// One aggro entry (element of the aggro component's fixed arrays).
struct AggroData {
    static constexpr std::int32_t HashSeed = 79;
    static constexpr std::string_view TypeName = "Sim.AggroData";

    std::int16_t Point = 0;
    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(AggroData, Point), RK_FIELD(AggroData, EntityRef)}; }
    RK_RECORD_COMMON(AggroData);
};

// Stock of air-drop boxes of one phase.
struct AirDropBoxStockPool {
    static constexpr std::int32_t HashSeed = 83;
    static constexpr std::string_view TypeName = "Sim.AirDropBoxStockPool";

    std::uint8_t NextStockIndex = 0;
    std::int32_t ItemDropEventSelector = 0;
    lockstep::ListPtr<std::int32_t> ItemDropEventQueuePtr;  // item drop event ids of the phase
    lockstep::ListPtr<lockstep::EntityRef> StocksPtr;        // boxes created ahead

    lockstep::ListPtr<std::int32_t> ItemDropEventQueue() const { return ItemDropEventQueuePtr; }
    void SetItemDropEventQueue(lockstep::ListPtr<std::int32_t> list) { ItemDropEventQueuePtr = list; }
    lockstep::ListPtr<lockstep::EntityRef> Stocks() const { return StocksPtr; }
    void SetStocks(lockstep::ListPtr<lockstep::EntityRef> list) { StocksPtr = list; }

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(AirDropBoxStockPool, NextStockIndex), RK_FIELD(AirDropBoxStockPool, ItemDropEventSelector),
                          RK_FIELD(AirDropBoxStockPool, ItemDropEventQueuePtr), RK_FIELD(AirDropBoxStockPool, StocksPtr)};
    }
    RK_RECORD_COMMON(AirDropBoxStockPool);
};

// The air-drop phase machine (globals block).
struct AirDropPhase {
    static constexpr std::int32_t HashSeed = 89;
    static constexpr std::string_view TypeName = "Sim.AirDropPhase";

    Sim::AirDropPhaseState State = Sim::AirDropPhaseState::StandBy;
    std::int32_t LastPhase = 0;
    std::int32_t Phase = 0;
    lockstep::FP DropTime;
    lockstep::FP NoticeTime;
    lockstep::FP PhaseRateTick;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(AirDropPhase, State), RK_FIELD(AirDropPhase, LastPhase), RK_FIELD(AirDropPhase, Phase),
                          RK_FIELD(AirDropPhase, DropTime), RK_FIELD(AirDropPhase, NoticeTime),
                          RK_FIELD(AirDropPhase, PhaseRateTick)};
    }
    RK_RECORD_COMMON(AirDropPhase);
};

// Marks where the grimoire will appear. Also a component (on the indicator entity, for the
// view); the live value is the one embedded in GrimoirePhase.
struct GrimoireSpawnIndicator {
    static constexpr std::int32_t HashSeed = 257;
    static constexpr std::string_view TypeName = "Sim.GrimoireSpawnIndicator";

    lockstep::EntityRef EntityRef;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(GrimoireSpawnIndicator, EntityRef)}; }
    void ClearPointers() {}  // no collection handles (component member)
    RK_RECORD_COMMON(GrimoireSpawnIndicator);
};

// The zone in which the grimoire is handed over. Also a component, like the indicator.
struct GrimoireTransferZone {
    static constexpr std::int32_t HashSeed = 263;
    static constexpr std::string_view TypeName = "Sim.GrimoireTransferZone";

    Sim::TransferZoneState State = Sim::TransferZoneState::BeforeAnnounce;
    lockstep::EntityRef EntityRef;
    lockstep::FP Progress;  // 0 to 100
    lockstep::FP Radius;    // 10 at set-up

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(GrimoireTransferZone, State), RK_FIELD(GrimoireTransferZone, EntityRef),
                          RK_FIELD(GrimoireTransferZone, Progress), RK_FIELD(GrimoireTransferZone, Radius)};
    }
    void ClearPointers() {}  // no collection handles (component member)
    RK_RECORD_COMMON(GrimoireTransferZone);
};

// The grimoire phase machine (globals block).
struct GrimoirePhase {
    static constexpr std::int32_t HashSeed = 127;
    static constexpr std::string_view TypeName = "Sim.GrimoirePhase";

    lockstep::Bool32 IsGrimoireDropped;
    lockstep::FP DropTime;
    lockstep::FP NoticeTime;
    lockstep::FP PhaseRateTick;
    GrimoireSpawnIndicator SpawnIndicator;
    lockstep::FPVector2 GrimoirePosition;
    GrimoireTransferZone TransferZone;

    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(GrimoirePhase, IsGrimoireDropped), RK_FIELD(GrimoirePhase, DropTime),
                          RK_FIELD(GrimoirePhase, NoticeTime), RK_FIELD(GrimoirePhase, PhaseRateTick),
                          RK_FIELD(GrimoirePhase, SpawnIndicator), RK_FIELD(GrimoirePhase, GrimoirePosition),
                          RK_FIELD(GrimoirePhase, TransferZone)};
    }
    RK_RECORD_COMMON(GrimoirePhase);
};

// An item kind: level and type.
struct ItemIdentifier {
    static constexpr std::int32_t HashSeed = 137;
    static constexpr std::string_view TypeName = "Sim.ItemIdentifier";

    std::int32_t Level = 0;
    Sim::ItemType Type = Sim::ItemType::None;

    static constexpr auto Fields() { return std::tuple{RK_FIELD(ItemIdentifier, Level), RK_FIELD(ItemIdentifier, Type)}; }
    RK_RECORD_COMMON(ItemIdentifier);
};

// Serialises any record through its field list (writes or reads with the serialiser's direction).
template <rk::fields::Record T, typename S>
void Serialize(T& record, S& serializer) {
    rk::fields::Serialize(record, serializer);
}

// Every plain record of this header, for code that walks them all (type registry, tests).
using PlainRecords = std::tuple<BattleData, BotData, SkillAction, Team, AggroData, AirDropBoxStockPool, AirDropPhase,
                                GrimoireSpawnIndicator, GrimoireTransferZone, GrimoirePhase, ItemIdentifier>;

}  // namespace Sim
