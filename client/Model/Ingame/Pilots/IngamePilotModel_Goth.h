#pragma once
// Goth (127): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_Goth : public IngamePilotModel {};
