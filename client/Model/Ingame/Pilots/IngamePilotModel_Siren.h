#pragma once
// Siren (123): the base behaviour only.
#include "client/Model/Ingame/IngameUnitModel.h"

class IngamePilotModel_Siren : public IngamePilotModel {};
