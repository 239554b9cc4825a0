#pragma once
// Medusa (101): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_Medusa : public IngamePilotModel {};
