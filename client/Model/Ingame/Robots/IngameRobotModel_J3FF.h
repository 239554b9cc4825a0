#pragma once
// J3FF (211): the base behaviour with its own move sound.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngameRobotModel_J3FF : public IngameRobotModel {
public:
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_j3ff_move_1.ogg"; }
};
