#pragma once
// The prefabs of the world-anchored displays, built in code: "Prefabs/Game/OverHeadUI",
// "Prefabs/Game/PlayerExclusiveOverHeadUIGroup", "Prefabs/Game/ResurrectionGauge",
// "Prefabs/Game/LootingGauge", "Prefabs/Game/Marker", "Prefabs/DamageText" and "GUIConfigs";
// the HUD canvas parts "MiddleGaugePanel" and "BuffPanel"; and the providers that hand the
// pooled displays to the match views (HudRegistry).
#include "platform/engine/GameObject.h"

class SafeZoneIndicator;

namespace worlddisplays {

// Registers the prefabs, the canvas parts and the providers (idempotent).
void RegisterWorldDisplayPrefabs();
// The safe-zone ring object of a match scene, under parent (or at the scene's root).
SafeZoneIndicator& BuildSafeZoneIndicator(engine::GameObject* parent = nullptr);

// What the displays look like: the in-match atlas's sprites, put on them when they are created
// (the template's images stay as built when the atlas is missing).
inline constexpr const char* HpFillSprites[6] = {"ingame_hpgauge_own",           "ingame_hpgauge_team",
                                                 "ingame_hpgauge_enemy",         "ingame_hpgauge_knockdown_own",
                                                 "ingame_hpgauge_knockdown_team", "ingame_hpgauge_knockdown_enemy"};
inline constexpr const char* ShieldFillSprite = "ingame_shieldgauge";
inline constexpr const char* AscensionBadgeSprites[3] = {"ingame_ascension_1001", "ingame_ascension_1002", "ingame_ascension_1003"};
inline constexpr const char* NoticeSprites[2] = {"ingame_notice_healkit", "ingame_notice_cooltime"};

}  // namespace worlddisplays
