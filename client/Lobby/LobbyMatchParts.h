#pragma once
// The lobby page's matchmaking parts: the battle control (LobbyMatchmakingButton), the mode button
// (MatchModeButton), the search timer (MatchIndicator) and the new-player guide overlay
// (LobbyScreenGuide). RegisterLobbyMatchParts installs their builders on the lobby page's named
// slots (LobbyScreenParts) and the lobby's hooks to them; call it before the lobby prefab is
// first built.
void RegisterLobbyMatchParts();

namespace engine {
class GameObject;
}
// The builders of the two parts that need nothing of the page (tests build them on a bare slot).
namespace LobbyMatchParts {
void BuildMatchmakingButton(engine::GameObject& slot);
void BuildMatchIndicator(engine::GameObject& slot);
}  // namespace LobbyMatchParts
