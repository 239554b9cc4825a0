#pragma once
// Puts the in-match atlas's stick art on the HUD canvas's sticks when the canvas starts: the
// frame ("StickFrame") on the move stick's base and the skill sticks' drag rings, the knob
// ("StickKnob") on every handle and on rest images that show no skill icon yet. Without the
// atlas the sticks keep their plain shapes. It also gives every stick's level frame its pictures.
#include "platform/engine/Component.h"

class IngameCanvasArt : public engine::Component {
public:
    static constexpr const char* FrameSprite = "StickFrame";
    static constexpr const char* KnobSprite = "StickKnob";
    // "SkillLevel_1" to "SkillLevel_4": the skill level frames under the sticks.
    static constexpr const char* LevelSprite = "SkillLevel_";
    void OnCreate() override;
    void OnStart() override;
};
