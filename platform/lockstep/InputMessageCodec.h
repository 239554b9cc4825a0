#pragma once
// The bytes of a networked session's InputMessage, as the room transport carries them
// (docs/room.md, "Lock-step input"). Little-endian fields in a fixed order; decoding is strict:
// the exact version, an input of exactly the codec's length, commands and player data within
// their bounds, at most kMaxMessageParts part checksums, flag bits only where a part exists,
// and no trailing bytes. Every peer therefore accepts exactly the same byte strings.
#include <cstdint>
#include <span>
#include <string>

#include "platform/lockstep/Runner.h"

namespace lockstep {

inline constexpr std::uint8_t kInputMessageVersion = 1;
inline constexpr std::size_t kMaxMessageCommandBytes = 4096;
inline constexpr std::size_t kMaxMessagePlayerDataBytes = 4096;
inline constexpr std::size_t kMaxMessageParts = 256;

// Appends the message's bytes to out (cleared first). Parts beyond the bounds are the caller's
// fault: Encode refuses them (false, out empty) rather than send what no peer accepts.
bool EncodeInputMessage(const InputMessage& message, std::int32_t inputBytes, Bytes& out);
// Reads a whole message into out (its buffers reused); false with the reason on any fault.
bool DecodeInputMessage(std::span<const std::uint8_t> bytes, std::int32_t inputBytes, InputMessage& out, std::string* error = nullptr);

}  // namespace lockstep
