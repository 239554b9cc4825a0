#pragma once
// The code of the custom room the player is in (process-wide; empty optional: in no room).
#include <optional>
#include <string>

#include "protocol/C2G/FriendlyRoom.h"

class UserData {
public:
    static std::optional<std::string> FriendlyMatchRoomCode;
    // Subscribes the room handlers; called once after SessionData was made.
    static void AttachEvents();
    // Clears the room code (soft restart).
    static void Reset() { FriendlyMatchRoomCode.reset(); }

    // The handlers (an object the network manager holds weakly, kept by AttachEvents).
    class Handlers;
};
