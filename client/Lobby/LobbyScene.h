#pragma once
// The "Lobby" scene: the page controller with the lobby page as its root, the currency bar above
// the pages, and the scene's controller.
#include "platform/engine/GameObject.h"

class LobbyHeadUpDisplay;

// Builds the currency bar (gold, diamonds, battle tokens, grimoire) under `parent`.
LobbyHeadUpDisplay& BuildLobbyHeadUpDisplay(engine::GameObject& parent);

// Registers the lobby page and the "Lobby" scene, replacing a scene of that name registered
// before (the start-up road's placeholder). Call once at start-up, after the road's scenes.
void RegisterLobbyScene();
