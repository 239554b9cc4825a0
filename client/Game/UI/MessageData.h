#pragma once
// The records of the match's one-line message strips: a plain message and a team ping's line
// (the sender's pilot and the ping type; the ping item draws its portrait and coloured text).
#include <cstdint>
#include <string>

#include "client/Game/UI/PingEvent.h"

struct MessageData {
    virtual ~MessageData() = default;
    std::string Message;
    // Seconds the message stays before the next one shows.
    float MinDurationSec = 2;
    // Replaces whatever the strip has queued.
    bool IsForceChange = false;
};

// A team ping's line: shown 5 s, replacing the line before it, faded in over 0.15 s.
struct PingMessageData : MessageData {
    static constexpr float FadeInSeconds = 0.15f;
    PingMessageData() {
        MinDurationSec = 5;
        IsForceChange = true;
    }
    std::int32_t PilotId = 0;
    ::PingType PingType = ::PingType::Combat;
};
