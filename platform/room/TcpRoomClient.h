#pragma once
// The room client over TCP to a RoomRelay: RoomClient with a socket link on its own I/O thread.
// Frames are read on that thread and handed to Service() on the caller's; it pings every second
// and counts the connection lost (ServerTimeout) after 10 s without a byte from the relay. A
// frame it cannot read ends the connection with ProtocolError.
#include <memory>

#include "platform/room/RoomClient.h"

namespace room {

struct TcpClientSettings {
    std::int64_t PingMicros = 1'000'000;
    std::int64_t SilenceMicros = 10'000'000;
};

class TcpRoomClient : public RoomClient {
public:
    explicit TcpRoomClient(TcpClientSettings settings = {});
};

std::unique_ptr<IClientLink> MakeTcpLink(TcpClientSettings settings = {});

}  // namespace room
