/*
 * Converts a match configuration to and from its bit stream, adds players to it and answers rule
 * questions from the rule-set table. ToByteArray and FromByteArray open a stream and hand it to
 * Serialize, which goes through the fixed fields and then the player records. The same routines
 * write and read, with the stream's mode deciding which, so the order of their calls is the wire
 * format. Reading throws on bad counts or short input, which TryFromByteArray turns into an empty
 * result.
 */
#include "sim/model/RuntimeConfig.h"

#include <stdexcept>

#include <fmt/format.h>

#include "sim/model/Input.h"
#include "tables/Tables.h"

namespace Sim {

namespace {

using lockstep::BitStream;
using lockstep::BitStreamError;

// A reader checks that the string's bytes are there before anything is allocated for them.
void SerializeName(BitStream& stream, std::optional<std::string>& name) {
    // Reading peeks first: the null bit and the 16-bit count are read for the check, then the
    // position goes back to start, because SerializeNullableString reads them again itself. A name
    // of 5 bytes needs 40 bits after its count.
    if (stream.Reading()) {
        const std::size_t start = stream.Position();
        if (!stream.ReadBool()) {
            const std::size_t count = stream.ReadUInt16();
            const bool present = stream.CanRead(count * 8);
            stream.SetPosition(start);
            if (!present) {
                throw BitStreamError(fmt::format("runtime config: name of {} bytes at bit {} runs past the end", count, start));
            }
        } else {
            // A set bit means a null name with no count behind it, so there is no length to check,
            // but the bit must still be put back.
            stream.SetPosition(start);
        }
    }
    stream.SerializeNullableString(name);
}


}  // namespace

// A field added, dropped or moved here shifts everything after it in the stream, and MinBits must
// change with it: the fixed-width fields take 515 bits, and the null name and null power stones
// one bit each, which gives 517.
void RuntimeConfig::Player::SerializeUserData(BitStream& stream) {
    stream.Serialize(UID);
    stream.Serialize(IsBot);
    stream.Serialize(Team);
    stream.Serialize(IsLeader);
    SerializeName(stream, Name);
    stream.Serialize(StartPosition);
    stream.SerializeEnum(RobotType);
    stream.Serialize(RobotSkin);
    stream.SerializeEnum(PilotType);
    stream.Serialize(PilotLevel);
    stream.Serialize(PilotSkin);
    stream.Serialize(Killmarker);
    stream.Serialize(AscensionLevel);
    stream.Serialize(IsSuperRakmoor);
    // The stream checks the element count against the remaining bits before allocating.
    stream.SerializeNullableInt32Array(PowerStones);
    stream.Serialize(PosterFrame);
    stream.Serialize(PosterBadge);
}

void RuntimeConfig::Serialize(BitStream& stream) {
    stream.Serialize(Seed);
    stream.Serialize(Map);
    stream.Serialize(SimulationConfig);
    SerializeUserData(stream);
}

void RuntimeConfig::SerializeUserData(BitStream& stream) {
    stream.Serialize(RuleSetID);
    stream.Serialize(EnableCheat);
    stream.Serialize(IsBeginnerMode);
    stream.Serialize(IsNewbieResurrectionEnabled);
    stream.Serialize(AIDifficulty);
    stream.Serialize(ObserverUID);
    stream.Serialize(DropGrimoireCount);
    if (stream.Writing()) {
        if (Players.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("runtime config: too many players");
        stream.WriteInt32(static_cast<std::int32_t>(Players.size()));
    } else {
        const std::int32_t count = stream.ReadInt32();
        // Must come before the cast to size_t below, where -1 would become a huge value.
        if (count < 0) {
            throw std::out_of_range(fmt::format("playerCount: {} is negative", count));
        }
        if (count > Input::MAX_COUNT) {
            throw std::out_of_range(fmt::format("playerCount: {} is more than the {} players a match holds", count, Input::MAX_COUNT));
        }
        // Ties the resize to the input's real size: 2 players need at least 2 * 517 = 1034 bits.
        // Passing doesn't prove that the records fit, since names and power stones add to the
        // minimum; their lengths are checked as each record is read.
        if (static_cast<std::size_t>(count) * Player::MinBits > stream.BitsRemaining()) {
            throw BitStreamError(fmt::format("runtime config: {} players cannot fit in the {} bits that remain", count,
                                             stream.BitsRemaining()));
        }
        // The array takes the count as its length, keeping existing records; new slots start
        // from the defaults; then every record is read in place.
        Players.resize(static_cast<std::size_t>(count));
    }
    // Shared by both directions. Records go in list order, so a player's index survives the round
    // trip.
    for (Player& player : Players) player.SerializeUserData(stream);
}

std::vector<std::uint8_t> RuntimeConfig::ToByteArray(const RuntimeConfig& config, std::size_t capacity) {
    BitStream stream = BitStream::Writer(capacity);
    // Serialize can also read into the fields and so isn't const; the const argument is written
    // through a copy.
    RuntimeConfig copy = config;
    copy.Serialize(stream);
    return stream.ToArray();
}

RuntimeConfig RuntimeConfig::FromByteArray(std::span<const std::uint8_t> bytes) {
    BitStream stream = BitStream::ReaderView(bytes);
    RuntimeConfig config;
    config.Serialize(stream);
    return config;
}

std::optional<RuntimeConfig> RuntimeConfig::TryFromByteArray(std::span<const std::uint8_t> bytes, std::string* error) {
    try {
        return FromByteArray(bytes);
    } catch (const std::exception& e) {
        // Set on failure only; after a successful decode *error keeps its old content.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::int32_t RuntimeConfig::AddPlayerDynamic(const Player& player) {
    // A match holds at most Input::MAX_COUNT players (one input slot each); a configuration
    // with more could neither be decoded by peers nor given inputs.
    if (Players.size() >= static_cast<std::size_t>(Input::MAX_COUNT)) {
        throw std::length_error(fmt::format("runtime config: a match holds at most {} players", Input::MAX_COUNT));
    }
    const auto index = static_cast<std::int32_t>(Players.size());
    // May reallocate, so pointers and references into Players must not be kept across this call.
    Players.push_back(player);
    return index;
}

::BaseRuleType RuntimeConfig::GetBaseRule(const RuleSetTable& table) const {
    const RuleSetTable::Row* row = table[RuleSetID];
    return row ? row->BaseRule : ::BaseRuleType::None;
}

bool RuntimeConfig::IsSquadSystemRequired(const RuleSetTable& table) const {
    const RuleSetTable::Row* row = table[RuleSetID];
    // A PlayerCount of 1 gives false, 2 gives true.
    return row && row->PlayerCount > 1;
}

::BaseRuleType RuntimeConfig::GetBaseRule() const {
    const auto& table = Tables::RuleSet();
    return table ? GetBaseRule(*table) : ::BaseRuleType::None;
}

bool RuntimeConfig::IsSquadSystemRequired() const {
    const auto& table = Tables::RuleSet();
    return table && IsSquadSystemRequired(*table);
}

}  // namespace Sim
