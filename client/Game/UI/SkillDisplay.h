#pragma once
// One skill's icon and level frame, listed by the spectating panel; no behaviour of its own.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "sim/enums/SimEnums.h"

class SkillDisplay : public engine::Component {
public:
    Sim::FireState FireState = Sim::FireState::None;
    engine::Ref<engine::Image> LevelFrame;
    engine::Ref<engine::Image> SkillIcon;

    void OnCloned(const engine::CloneMap& map) override {
        LevelFrame = map.Remap(LevelFrame);
        SkillIcon = map.Remap(SkillIcon);
    }
};
