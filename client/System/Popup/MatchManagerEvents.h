#pragma once
// The match manager's matchmaking-success event, declared below the match manager
// (client/System/Managers/MatchManager.h, whose OnMatchmakingSuccess is this event) so that
// popups, which close themselves on a found match, can listen to it.
#include "platform/base/Event.h"

// protocol/records/MatchRecords.h; declared only, so that every popup does not compile the
// protocol for it.
struct CompletedMatchInfo;

struct MatchManagerEvents {
    // Raised on the main thread with the formed match.
    static inline rk::Event<const CompletedMatchInfo&> OnMatchmakingSuccess;
};
