#pragma once
// The room relay: the room service over TCP (docs/room.md), on its own thread. Tests start it on
// 127.0.0.1 with an ephemeral port; `apps/roomserver` runs it for local play. Each connection
// speaks the frames of Wire.h; the shared room model (RoomService) decides. Bad input (a frame
// of length 0 or above 256 KiB, an undecodable body, nesting above 16, an unknown op, wrong
// field types, an op out of order, event data above 64 KiB, over 64 properties) closes only
// that connection with bye(ProtocolError), the reason logged (never a token). A connection
// without authentication after 5 s, silent for 10 s, or with over 1 MiB queued for it is
// dropped. Each sender has a budget of events (and their bytes) per second: past it the sender
// is closed, so that one flooding player cannot push the others over the slow-reader bound.
// What waits for a connection goes out in one write. Stop says bye to every connection and
// waits at most StopGraceMicros for the byes to be written, whether the peers read or not.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/room/RoomService.h"

namespace room {

struct RelaySettings {
    std::string Address = "127.0.0.1";
    std::uint16_t Port = 0;  // 0: an ephemeral port (Port() after Start)
    RoomServiceSettings Service;
    std::int64_t SilenceMicros = 10'000'000;
    std::size_t MaxQueuedBytes = 1024 * 1024;
    std::int64_t CheckMicros = 100'000;  // how often time-outs are checked
    // A sender's budget in each second: raised events and property changes, and their frames' bytes.
    std::size_t MaxEventsPerSecond = 2000;
    std::size_t MaxEventBytesPerSecond = 256 * 1024;
    std::int64_t StopGraceMicros = 200'000;
};

class RoomRelay {
public:
    RoomRelay(RelaySettings settings, ITokenVerifier& verifier);
    ~RoomRelay();
    RoomRelay(const RoomRelay&) = delete;
    RoomRelay& operator=(const RoomRelay&) = delete;

    // Before Start.
    void OpenRoom(const std::string& name, std::int32_t players);
    // Binds and starts the thread; false with the reason when the address cannot be bound.
    bool Start(std::string* error = nullptr);
    // Closes every connection (bye DisconnectByServer, written within StopGraceMicros or not at
    // all) and joins the thread.
    void Stop();
    std::uint16_t Port() const { return port_; }

    // Thread-safe views for tests and status lines.
    std::vector<std::string> CloseReasons() const;
    std::size_t Connections() const { return connections_.load(); }
    // Bytes queued for writing over all connections (bounded by the slow-reader rule).
    std::size_t QueuedBytes() const { return queued_.load(); }
    std::vector<RoomService::ActorInfo> Actors(const std::string& room) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> connections_{0};
    std::atomic<std::size_t> queued_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> reasons_;
    friend struct Impl;
};

}  // namespace room
