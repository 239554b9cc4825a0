#pragma once
// The match's two unit systems, which live with their pilots in the abilities library: the soul
// markers of pilot 116 (Sim::SajaSoulSystem; off until a match with that pilot reaches Playing)
// and the catalyst objects of pilot 130 (Sim::RadozoziCatalystSystem). The system list includes
// them from here.
#include "sim/abilities/RadozoziCatalystSystem.h"
#include "sim/abilities/SajaSoulSystem.h"
