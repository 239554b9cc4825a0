#pragma once
// The payload of a team ping (room raw event 1) as other clients send it: a map with the
// followed character's position ("PositionX", "PositionY", 32-bit floats), "PingType" and
// "PilotId" (32-bit integers) and "Team" (a 16-bit integer). The one reader of it, shared by
// the ping strip, the minimap and the ping bubbles: a payload that is not a map, lacks a key,
// holds another wire type, a number out of its range, an unknown ping type or a position that
// is not finite is dropped and logged, never read as garbage.
#include <cstdint>
#include <optional>

#include "platform/room/Value.h"

enum class PingType : std::int32_t { Combat = 1, Assemble = 2, Retreat = 3, Help = 4 };

struct PingEvent {
    static constexpr std::uint8_t EventCode = 1;

    float PositionX = 0;
    float PositionY = 0;
    ::PingType PingType = ::PingType::Combat;
    std::int32_t PilotId = 0;
    std::int16_t Team = 0;

    static std::optional<PingEvent> TryRead(const room::Value& data);
    // The payload as the ping panel sends it, keys in that order.
    room::Value ToValue() const;
};
