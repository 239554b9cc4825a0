#pragma once
// The match manager's matchmaking-success event. The manager itself (the match flow) raises it
// when a match has been formed; popups that close on a found match listen to it. The manager's
// own header will take this declaration over when it lands.
#include "platform/base/Event.h"
#include "protocol/records/MatchRecords.h"

class MatchManager {
public:
    // Raised on the main thread with the formed match.
    static inline rk::Event<const CompletedMatchInfo&> OnMatchmakingSuccess;
};
