#pragma once
// Sim::RuntimePlayer: the game's part of the lock-step kit's per-player data, sent by each
// client for its local players when the match starts: the account's user id.
//
// Wire form: exactly 8 bytes, the UID as a signed 64-bit little-endian integer. The bytes come
// from a peer, so reading refuses any other length (and the player system binds nothing for a
// UID of 0, which no account has).
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Sim {

struct RuntimePlayer {
    static constexpr std::size_t SERIALIZED_SIZE = 8;

    std::int64_t UID = 0;

    static std::array<std::uint8_t, SERIALIZED_SIZE> ToBytes(const RuntimePlayer& player);
    // Nothing for bytes that are not exactly 8 long.
    static std::optional<RuntimePlayer> TryFromBytes(std::span<const std::uint8_t> bytes);

    friend bool operator==(const RuntimePlayer&, const RuntimePlayer&) = default;
};

}  // namespace Sim
