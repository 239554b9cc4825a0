// The per-player data's byte form (RuntimePlayer.h).
#include "sim/combat/RuntimePlayer.h"

namespace Sim {

std::array<std::uint8_t, RuntimePlayer::SERIALIZED_SIZE> RuntimePlayer::ToBytes(const RuntimePlayer& player) {
    std::array<std::uint8_t, SERIALIZED_SIZE> bytes{};
    const auto v = static_cast<std::uint64_t>(player.UID);
    // Low byte first, on the unsigned copy: a UID of 258 gives 2, 1 and then six zeros.
    for (std::size_t i = 0; i < SERIALIZED_SIZE; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return bytes;
}

std::optional<RuntimePlayer> RuntimePlayer::TryFromBytes(std::span<const std::uint8_t> bytes) {
    // Checked before the loop, which indexes all 8 bytes without a test of its own.
    if (bytes.size() != SERIALIZED_SIZE) return std::nullopt;
    std::uint64_t v = 0;
    // Widened before the shift, since a promoted byte is only an int and shifts of 32 or more
    // would be undefined.
    for (std::size_t i = 0; i < SERIALIZED_SIZE; ++i) v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    RuntimePlayer p;
    p.UID = static_cast<std::int64_t>(v);
    return p;
}

}  // namespace Sim
