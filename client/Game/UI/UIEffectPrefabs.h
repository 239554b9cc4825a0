#pragma once
// The HUD's small effects, built in code: the skill level-up, ready and active flashes under
// "Prefabs/Effects/ui_ingame_skill..." (each a tinted square in the canvas that returns itself to
// the match pool after its lifetime), and the move marker.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace uieffects {

inline constexpr const char* SkillLevelUpBegin = "Prefabs/Effects/ui_ingame_skilllevelup_begin";
inline constexpr const char* SkillLevelUpEnd = "Prefabs/Effects/ui_ingame_skilllevelup_end";
inline constexpr const char* SkillReadyBegin = "Prefabs/Effects/ui_ingame_skillready_begin";
inline constexpr const char* SkillActiveBegin = "Prefabs/Effects/ui_ingame_skillactive_begin";
// The ring on the ground ahead of the local character where it moves.
inline constexpr const char* MoveMarker = "Prefabs/Game/MoveMarker";

// Loads the move marker's ring picture (the team ring of the markers, tinted) when created.
class MoveMarkerArt : public engine::Component {
public:
    static constexpr const char* SpritePath = "Prefabs/Game/Marker/TeamRing.png";
    void OnCreate() override;
};

// Returns its object to the pool once `lifetime` seconds of game time have passed since it was
// enabled.
class PooledLifetime : public engine::Component {
public:
    float lifetime = 0.5f;
    void OnEnable() override { age_ = 0; }
    void OnUpdate() override;

private:
    float age_ = 0;
};

void RegisterUIEffectPrefabs();

}  // namespace uieffects
