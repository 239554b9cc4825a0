#pragma once
// The networked session's transport over a room client: every InputMessage goes out as a raw
// event of code 100 to the others, its bytes in the kit's wire form (InputMessageCodec.h), and
// comes in from the room's events of that code. The transport is told which actor plays which
// player slot (an actor may play several, the bots' slots for one); it sets the frame context's
// player actors from that. A message that does not decode, comes from an actor that plays no
// slot, or names a slot its sender does not play is dropped and counted. The transport listens
// to the client but does not service it: whoever owns the client calls Service.
//
// An actor that leaves the room (for good or inactive) ends its slots: the leave is handed to the
// session after every message of that actor received before it (TakeLeftPlayers), and the
// session goes on without those players. The client may be destroyed before the transport (the
// room wrapper makes a new client at every reconnect): the transport then reads it as gone,
// sends nothing (counted as not sent) and receives nothing more.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/lockstep/FrameContext.h"
#include "platform/lockstep/Runner.h"
#include "platform/room/IRoomClient.h"

namespace lockstepnet {

inline constexpr std::uint8_t kInputEventCode = 100;

struct TransportCounters {
    std::int64_t Sent = 0;
    std::int64_t Received = 0;
    std::int64_t Undecodable = 0;   // not bytes, or bytes the codec refuses
    std::int64_t UnknownActor = 0;  // from an actor that plays no slot
    std::int64_t WrongSlot = 0;     // naming a slot its sender does not play
    std::int64_t NotSent = 0;       // refused by the client (not in the room) or the codec
};

class RoomTransport : public lockstep::ITransport, private room::RoomListener {
public:
    // seats: player slot → actor number.
    RoomTransport(room::IRoomClient& client, std::int32_t inputBytes, std::map<std::int32_t, std::int32_t> seats);
    ~RoomTransport() override = default;

    // Tells the context which actor plays each slot (Frame::PlayerToActorId).
    void ApplyActors(lockstep::FrameContext& context) const;

    void Send(const lockstep::InputMessage& message) override;
    std::optional<lockstep::InputMessage> Receive() override;
    // Stops at a leave that waits (TakeLeftPlayers takes it).
    bool ReceiveInto(lockstep::InputMessage& out) override;
    bool TakeLeftPlayers(std::vector<std::int32_t>& players) override;

    // The client this transport was made on no longer exists.
    bool ClientGone() const { return !subscription_.Active(); }

    const TransportCounters& Counters() const { return counters_; }
    std::int64_t Dropped() const { return counters_.Undecodable + counters_.UnknownActor + counters_.WrongSlot; }

private:
    struct Arrival {
        std::int32_t Sender = 0;
        room::Bytes Bytes;
        bool Left = false;  // the sender left the room (no bytes)
    };
    void OnEvent(std::uint8_t code, std::int32_t sender, const room::Value& data) override;
    void OnActorLeft(std::int32_t actor, bool inactive) override;
    bool Accept(std::int32_t sender, const room::Bytes& bytes, lockstep::InputMessage& out);

    room::IRoomClient& client_;  // touched only while the subscription is active
    std::int32_t inputBytes_;
    std::map<std::int32_t, std::int32_t> seats_;
    std::deque<Arrival> inbox_;  // as they arrived
    std::vector<room::Bytes> spare_;                           // buffers reused for the next ones
    lockstep::Bytes buffer_;
    TransportCounters counters_;
    room::ListenerSubscription subscription_;
};

}  // namespace lockstepnet
