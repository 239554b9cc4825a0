#pragma once
// What runs once the account model has taken a login or reconnect snapshot: a player in a
// party asks for the party's full state (a blocking request of the party structure).
#include "protocol/records/PlayerInfo.h"

struct LocalAccount {
    // Asks SessionData's party structure for the party's details when the snapshot names a
    // team code; otherwise does nothing. Without an account model or a party structure it
    // does nothing either.
    static void GamePlayerInfoSet(const PlayerInfo& inGamePlayerInfo);
};
