#pragma once
// The room service's wire form (docs/room.md): frames of a 4-byte little-endian body length and
// a MessagePack array [op, fields...]. Both the relay and the TCP client read with FrameReader,
// which accepts the bytes in any chunks and yields the same messages however they are cut.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/room/Value.h"

namespace room {

enum class Op : std::int32_t {
    Auth = 1,               // c→s [op, appId, region, userId, {auth parameters}]
    AuthOk = 2,             // s→c [op]
    AuthFailed = 3,         // s→c [op, text]
    Join = 4,               // c→s [op, room]
    Rejoin = 5,             // c→s [op, room]
    Joined = 6,             // s→c [op, room, ownActor, master, [[actor, userId, active]...], {properties}]
    JoinFailed = 7,         // s→c [op, code, text]
    Leave = 8,              // c→s [op]
    Left = 9,               // s→c [op]
    RaiseEvent = 10,        // c→s [op, code, receivers, data]
    Event = 11,             // s→c [op, code, sender, data]
    SetProperties = 12,     // c→s [op, {properties}]
    PropertiesChanged = 13, // s→c [op, {changed properties}]
    ActorJoined = 14,       // s→c [op, actor, userId]  (also a rejoin)
    ActorLeft = 15,         // s→c [op, actor, inactive]
    MasterChanged = 16,     // s→c [op, actor]
    Ping = 17,              // both [op, n]
    Pong = 18,              // both [op, n]
    Bye = 19,               // both [op, cause, text]
};

struct Message {
    Op op = Op::Ping;
    ValueArray fields;  // after the op
};

inline constexpr std::size_t kMaxFrameBytes = 256 * 1024;
inline constexpr std::size_t kMaxEventDataBytes = 64 * 1024;
inline constexpr std::size_t kMaxProperties = 64;
// Actors a room holds at most (active and inactive); a join past it fails as a full room.
inline constexpr std::size_t kMaxActors = 256;

// The frame (length prefix and body) of a message.
Bytes EncodeFrame(const Message& message);
void EncodeFrame(const Message& message, Bytes& out);

// Accepts bytes in chunks; Next yields complete messages in order. After an error (a length of
// 0 or above kMaxFrameBytes, a body that is no array of a known op with the op's field count,
// nesting above 16) the reader stays failed and holds at most one frame's bytes.
class FrameReader {
public:
    // Appends bytes; false once the reader has failed.
    bool Feed(std::span<const std::uint8_t> bytes);
    // The next complete message: true with it in out; false when none is complete yet or the
    // reader has failed (Failed(), Error()).
    bool Next(Message& out);
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    std::size_t Buffered() const { return buffer_.size() - start_; }

private:
    bool Fail(std::string why);
    Bytes buffer_;
    std::size_t start_ = 0;
    bool failed_ = false;
    std::string error_;
};

// Whether the fields have the types op expects (counts, kinds, ranges); false with the reason.
bool CheckFields(const Message& m, std::string* why);
const char* OpName(Op op);

}  // namespace room
