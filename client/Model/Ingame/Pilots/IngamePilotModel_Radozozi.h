#pragma once
// Radozozi (130): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_Radozozi : public IngamePilotModel {};
