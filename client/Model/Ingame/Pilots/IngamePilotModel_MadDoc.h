#pragma once
// MadDoc (126): as Witch, with its own aiming effect.
#include "client/Model/Ingame/Pilots/IngamePilotModel_Witch.h"

class IngamePilotModel_MadDoc : public IngamePilotModel_AimingEffect<Enums::Effect::Maddoc_Skill02_Begin1> {};
