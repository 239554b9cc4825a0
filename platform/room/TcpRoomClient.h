#pragma once
// The room client over TCP to a RoomRelay: RoomClient with a socket link on its own I/O thread.
// Frames are read on that thread and handed to Service() on the caller's; it pings every second
// and counts the connection lost (ServerTimeout) after 10 s without a byte from the relay. A
// frame it cannot read ends the connection with ProtocolError, and so does a far side that sends
// more than MaxInboxBytes before Service() takes it, or a relay that does not take
// MaxOutboxBytes of ours. Closing says bye and waits at most CloseGraceMicros for it to be
// written: the socket is closed then, whether the relay reads or not.
#include <cstddef>
#include <memory>

#include "platform/room/RoomClient.h"

namespace room {

struct TcpClientSettings {
    std::int64_t PingMicros = 1'000'000;
    std::int64_t SilenceMicros = 10'000'000;
    std::size_t MaxInboxBytes = 4u << 20;   // received frames waiting for Service()
    std::size_t MaxOutboxBytes = 4u << 20;  // frames waiting to be written
    std::int64_t CloseGraceMicros = 200'000;
};

class TcpRoomClient : public RoomClient {
public:
    explicit TcpRoomClient(TcpClientSettings settings = {});
};

std::unique_ptr<IClientLink> MakeTcpLink(TcpClientSettings settings = {});

}  // namespace room
