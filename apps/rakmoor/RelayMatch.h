#pragma once
// rakmoor match --relay HOST:PORT --room NAME --seat K: one seat of a networked match through a
// room relay (docs/room.md, "Two processes, one match"). Every process of the match is started
// with the same match options; seat K plays the configuration's K-th human record (its UID is
// the room user id), seat 0 also the bots. The processes meet in the room, raise the ready event
// to the master, wait for "IsStarted", then play in real time until the verified frame reaches
// the tick limit, or the match reaches Result, and print the checksum of the last 30th tick.
// --leave-at T ends this seat once its verified frame reaches T (its connection closes, as when
// the window is closed); the seats that stay play on without it. --speed X runs X times the
// real-time pace (every seat of the match takes the same).
#include <cstdint>
#include <string>

#include "platform/lockstep/Assets.h"
#include "sim/model/RuntimeConfig.h"

namespace rk::app {

struct RelayMatchOptions {
    std::string Host;
    std::uint16_t Port = 0;
    std::string Room;
    std::int32_t Seat = 0;
    std::int32_t Ticks = 600;  // a multiple of 30
    std::int32_t LeaveAt = 0;  // 0: the seat plays to the end
    std::int32_t Speed = 1;    // ticks per second = 30 x Speed
};

// Exit status: 0 done; 5 the room or the start failed (printed); 6 the peers' checksums differ.
int RunRelayMatch(const RelayMatchOptions& options, const Sim::RuntimeConfig& config, const lockstep::AssetDatabase& db);

}  // namespace rk::app
