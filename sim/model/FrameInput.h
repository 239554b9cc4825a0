#pragma once
// The frame's player input slots: 18 Sim::Input records in the globals block, one per player
// index 0..17, written by the input step before the systems of each tick and read by the
// player rules. The globals block declares them as `Sim::Input input[Input::MAX_COUNT]` and hands
// them to the kit with GlobalsLayout::WithInputs.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Runner.h"
#include "sim/model/Input.h"

namespace Sim {

// Copies the record into slot `player`. An index outside 0..17 (negative ones included) throws
// std::out_of_range("player") and leaves every slot untouched.
void SetPlayerInput(lockstep::Frame& frame, std::int32_t player, const Input& input);
// Slot `player`, writable in place; the same range check and error.
Input* GetPlayerInput(lockstep::Frame& frame, std::int32_t player);

// The input step of one tick: for each player index 0 .. playerCount - 1, copies that player's
// decoded input into its slot. A player without input (an empty entry, or no entry) logs
// "Got null input for player {0}" and keeps the previous tick's input in its slot. playerCount
// is clamped to the 18 slots.
void ApplyTickInputs(lockstep::Frame& frame, std::int32_t playerCount, std::span<const std::optional<Input>> inputs);

// The match's input codec for the kit's sessions (GameCallbacks::Input): 7 serialized bytes
// decoded by Input::Read into the 8-byte slot record. The kit hands Decode a reader view of the
// bytes and Input::Read reads the fields in place, so decoding allocates nothing.
lockstep::InputCodec GameInputCodec();

}  // namespace Sim
