#pragma once
// Plugs the in-match controller into the session's recovery (SessionRecoveryContext's hooks):
// whether the controller exists and plays, whether a match is being played, and stopping the
// controller's per-frame processing when the room is lost mid-match. Start-up calls it once,
// after SessionRecoveryContext::Install(). The runner's steps around a room rejoin are the match
// manager's (the context's defaults); the match-found popup installs its own hook when the lobby
// registers it.
void InstallSessionRecoveryHooks();
