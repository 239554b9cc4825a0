#pragma once
// BlackKnight (129): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_BlackKnight : public IngamePilotModel {};
