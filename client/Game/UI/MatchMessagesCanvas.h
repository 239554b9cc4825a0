#pragma once
// The match HUD's message, ping and minimap panels built in code: the kill log, the two
// announcer banners and the ping strip under "InfoAndAlertGroup", the emoticon button beside the
// controls, the minimap and the ping panel after it under "MiniMap"; and the pooled bubbles
// "Prefabs/Game/PingBubble" and "Prefabs/Game/Emoticon". RegisterMatchMessagesUI adds the
// canvas part and the prefab builders (and the bubbles' HudRegistry providers).
#include "platform/engine/GameObject.h"

class KillLog;
class CommonMessageController;
class SystemMessage;
class PingPanel;
class EmoticonPanel;
class MiniMap;

namespace matchmessages {

inline constexpr const char* PingBubblePath = "Prefabs/Game/PingBubble";
inline constexpr const char* EmoticonPath = "Prefabs/Game/Emoticon";

// Each builds its panel under parent; the panel's components are created when it is first
// active (build under an inactive object to set things before).
KillLog& BuildKillLog(engine::GameObject& parent);
CommonMessageController& BuildCommonMessages(engine::GameObject& parent);
// The ping strip (a PingMessageItem) bound to the canvas's local input's team pings when it starts.
SystemMessage& BuildPingStrip(engine::GameObject& parent);
PingPanel& BuildPingPanel(engine::GameObject& parent);
EmoticonPanel& BuildEmoticonPanel(engine::GameObject& parent);
MiniMap& BuildMiniMap(engine::GameObject& parent);
void BuildPingBubble(engine::GameObject& root);
void BuildEmoticonBubble(engine::GameObject& root);

// The canvas part and the two bubble prefabs, with their providers.
void RegisterMatchMessagesUI();

}  // namespace matchmessages
