#pragma once
// Dryad (124): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_Dryad : public IngamePilotModel {};
