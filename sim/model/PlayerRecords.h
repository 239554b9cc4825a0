#pragma once
// The players' records as the simulation reads them (PlayerRecords.cpp): records 0 .. n - 1 are
// the runtime configuration's Players, the records from n on belong to players added while the
// match runs. Those are kept in the frame, so rollbacks, re-simulation, snapshots and the
// checksum carry them, and the runtime configuration (held outside the frame) never changes in
// a tick. A match holds at most Input::MAX_COUNT records in all.
//
// An added record is an entity without a transform holding a Sim.SubValue whose LongValue_1 is
// AddedPlayerTag: IntValue_1 the index, IntValue_2 the team, IntValue_3 the pilot level,
// FPValue_1 the UID (raw), FPValue_2 the pilot type (raw), FPValue_3 the robot type (raw, low
// 32 bits) with IsBot in bit 32, VectorValue_1 the start position. What the simulation reads of
// a record beyond these (leader, skins, kill marker, ascension, power stones) reads as a new
// record's defaults; the name stays out of the frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lockstep/FP.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/RuntimeConfig.h"

namespace Sim {

class Frame;

struct PlayerRecord {
    std::int64_t UID = 0;
    bool IsBot = false;
    std::int32_t Team = 0;
    bool IsLeader = false;
    lockstep::FPVector2 StartPosition;
    Sim::RobotType RobotType = Sim::RobotType::RapidFire;
    std::int32_t RobotSkin = 0;
    Sim::PilotType PilotType = Sim::PilotType::Medusa;
    std::int32_t PilotLevel = 1;
    std::int32_t PilotSkin = 0;
    std::int32_t Killmarker = 0;
    std::int32_t AscensionLevel = 0;
    bool IsSuperRakmoor = false;
    // The record's power stones; null when it has none. Points into the match's configuration
    // (or a shared default list), never into the frame.
    const std::vector<std::int32_t>* PowerStones = nullptr;

    static PlayerRecord Of(const RuntimeConfig::Player& config);
};

inline constexpr std::int64_t AddedPlayerTag = 0x504C4159524543;  // SubValue.LongValue_1 of an added record

// The record with that index; nothing outside 0 .. PlayerRecordCount - 1.
std::optional<PlayerRecord> GetPlayerRecord(const Frame& f, std::int32_t index);
// Configured records plus added ones.
std::int32_t PlayerRecordCount(const Frame& f);
// Stores what the simulation reads of the record (UID, IsBot, Team, the types, PilotLevel,
// StartPosition) after the last one and returns its index; -1 (nothing stored) when the match
// already holds Input::MAX_COUNT players, has no configuration, or the frame has no free entity.
std::int32_t AddPlayerRecord(Frame& f, const RuntimeConfig::Player& record);
// Takes back the added record with that index when it is the last one (a player that could not be
// made from it); false, nothing changed, for any other index.
bool RemoveLastPlayerRecord(Frame& f, std::int32_t index);

}  // namespace Sim
