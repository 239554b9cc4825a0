/*
 * Puts each player's decoded input into the frame's slots, one tick at a time. ApplyTickInputs
 * walks the player indices and writes through SetPlayerInput, which shares its range check with
 * GetPlayerInput. GameInputCodec supplies the sizes and the decode function that turn received
 * bytes into the same record type.
 */
#include "sim/model/FrameInput.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Log.h"

namespace Sim {

namespace {
void CheckPlayer(std::int32_t player) {
    if (player < 0 || player >= Input::MAX_COUNT) throw std::out_of_range("player");
}
}  // namespace

void SetPlayerInput(lockstep::Frame& frame, std::int32_t player, const Input& input) {
    CheckPlayer(player);
    *frame.InputSlot<Input>(player) = input;
}

Input* GetPlayerInput(lockstep::Frame& frame, std::int32_t player) {
    CheckPlayer(player);
    return frame.InputSlot<Input>(player);
}

void ApplyTickInputs(lockstep::Frame& frame, std::int32_t playerCount, std::span<const std::optional<Input>> inputs) {
    // A count of -1 becomes 0 and 20 becomes 18, so CheckPlayer cannot throw inside the loop.
    const std::int32_t count = std::clamp(playerCount, 0, Input::MAX_COUNT);
    for (std::int32_t player = 0; player < count; ++player) {
        const auto index = static_cast<std::size_t>(player);
        // The size test must come first: with four players and two entries, players 2 and 3 would
        // otherwise index past the span.
        if (index < inputs.size() && inputs[index].has_value()) {
            SetPlayerInput(frame, player, *inputs[index]);
        } else {
            rk::Log::Warning("Got null input for player {0}", player);
        }
    }
}

lockstep::InputCodec GameInputCodec() {
    lockstep::InputCodec codec;
    codec.SerializedBytes = Input::SERIALIZED_SIZE;
    codec.RecordSize = static_cast<std::int32_t>(sizeof(Input));
    codec.Decode = [](lockstep::BitStream& stream, void* record) { *static_cast<Input*>(record) = Input::Read(stream); };
    return codec;
}

}  // namespace Sim
