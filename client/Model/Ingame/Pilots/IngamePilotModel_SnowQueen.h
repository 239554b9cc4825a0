#pragma once
// SnowQueen (122): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_SnowQueen : public IngamePilotModel {};
