#pragma once
// Sim::RuntimeConfig: the parameters of one match fixed before its first tick, sent by the game
// server as bytes (a little-endian bit stream, no alignment between fields) and decoded with
// FromByteArray; offline modes build it in place.
//
// Stream layout: Seed i32, Map i64, SimulationConfig i64, RuleSetID i32, EnableCheat,
// IsBeginnerMode, IsNewbieResurrectionEnabled (1 bit each), AIDifficulty i32, ObserverUID i64,
// DropGrimoireCount i32, player count i32, then each player record (see Player). The fixed part
// is 355 bits; a player 549 bits + 8 per name byte + 32 per power stone.
//
// Decoding takes counts and lengths from bytes that come from the network, so FromByteArray
// refuses, before allocating anything: a negative player count, more than Input::MAX_COUNT (18)
// players, and any count or length that needs more bits than remain.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "tables/MatchTables.h"

namespace Sim {

class RuntimeConfig {
public:
    struct Player {
        std::int64_t UID = 0;
        bool IsBot = false;
        std::int32_t Team = 0;
        bool IsLeader = false;
        // Null and empty are distinct on the wire (a null bit, or a count of 0).
        std::optional<std::string> Name = std::string();
        lockstep::FPVector2 StartPosition;
        Sim::RobotType RobotType = Sim::RobotType::RapidFire;
        std::int32_t RobotSkin = 0;
        Sim::PilotType PilotType = Sim::PilotType::Medusa;
        std::int32_t PilotLevel = 1;
        std::int32_t PilotSkin = 0;
        std::int32_t Killmarker = 0;
        std::int32_t AscensionLevel = 0;
        bool IsSuperRakmoor = false;
        // Null (presence bit 0) and empty (presence bit 1, count 0) are distinct on the wire.
        std::optional<std::vector<std::int32_t>> PowerStones = std::vector<std::int32_t>(3, 0);
        std::int32_t PosterFrame = 0;
        std::int32_t PosterBadge = 0;

        // UID i64, IsBot bit, Team i32, IsLeader bit, Name string, StartPosition (X, Y raw i64),
        // RobotType, RobotSkin, PilotType, PilotLevel, PilotSkin, Killmarker, AscensionLevel i32,
        // IsSuperRakmoor bit, PowerStones int32 array, PosterFrame i32, PosterBadge i32.
        void SerializeUserData(lockstep::BitStream& stream);

        // Bits of a record with a null name and null power stones: the least a record can take.
        static constexpr std::size_t MinBits = 517;

        friend bool operator==(const Player&, const Player&) = default;
    };

    std::int32_t Seed = 0;
    lockstep::AssetRef Map;
    lockstep::AssetRef SimulationConfig;
    std::int32_t RuleSetID = 0;
    bool EnableCheat = false;
    bool IsBeginnerMode = false;
    bool IsNewbieResurrectionEnabled = false;
    std::int32_t AIDifficulty = 0;
    std::int64_t ObserverUID = 0;
    std::int32_t DropGrimoireCount = 0;
    std::vector<Player> Players;

    static constexpr std::size_t FixedBits = 355;

    // Seed, Map, SimulationConfig, then SerializeUserData. Writes on a writing stream, reads on a
    // reading one (with the checks of FromByteArray).
    void Serialize(lockstep::BitStream& stream);
    // RuleSetID to the players.
    void SerializeUserData(lockstep::BitStream& stream);

    // Writes into a zeroed buffer of capacity bytes and returns the first ceil(bits / 8) of them.
    // Throws lockstep::BitStreamError when the configuration does not fit (no partial array), and
    // std::length_error for a name of 65536 bytes or more or as many power stones.
    static std::vector<std::uint8_t> ToByteArray(const RuntimeConfig& config, std::size_t capacity);
    // Throws lockstep::BitStreamError (an std::out_of_range) for bytes that end before the last
    // field or a count or length larger than the bits that remain, and std::out_of_range naming
    // "playerCount" for a negative count or one above Input::MAX_COUNT. Bytes after the last field
    // are ignored.
    static RuntimeConfig FromByteArray(std::span<const std::uint8_t> bytes);
    // The same without exceptions: nothing (and the reason in *error) for bytes that do not decode.
    static std::optional<RuntimeConfig> TryFromByteArray(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Grows Players by one, stores the record at the end and returns its index (the old length).
    // Throws std::length_error when the configuration already holds Input::MAX_COUNT players.
    std::int32_t AddPlayerDynamic(const Player& player);

    // BaseRule of the rule-set row with key RuleSetID; None when the table has no such row.
    ::BaseRuleType GetBaseRule(const RuleSetTable& table) const;
    // True when that row's PlayerCount (players per team) is above 1: the match uses the squad
    // knockdown and revive rules. False when the table has no such row.
    bool IsSquadSystemRequired(const RuleSetTable& table) const;
    // The same through the loaded tables (Tables::RuleSet()); None and false before they load.
    ::BaseRuleType GetBaseRule() const;
    bool IsSquadSystemRequired() const;

    friend bool operator==(const RuntimeConfig&, const RuntimeConfig&) = default;
};

}  // namespace Sim
