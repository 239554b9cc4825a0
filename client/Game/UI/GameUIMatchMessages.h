#pragma once
// The match's message, ping and minimap displays on the running match: the MatchMessagesHub of
// the hub (IngameController), the default runner, the room (TarvelManager), the account
// (SessionData) and the match manager, installed by a scene hook of every match scene.
#include "client/Game/UI/MatchMessagesHub.h"

// Registers the panels, the bubble prefabs and the scene hook that installs the hub's
// MatchMessagesHub; the client calls it beside RegisterGameUIMatch().
void RegisterMatchMessages();
