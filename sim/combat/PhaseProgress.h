#pragma once
// Progress of the air-drop and grimoire phases for the match view. These are display values:
// floating point, never fed back into the simulation (the lines are marked display-float).
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// (PhaseRateTick - NoticeTime) / (DropTime - NoticeTime) of the globals' AirDropPhase, each
// turned into a 32-bit floating-point value as raw x 2^-16. A phase whose DropTime equals its NoticeTime (not
// set up yet) gives 0 instead of dividing by zero.
float GetAirDropBoxProgressValue(const Frame& f);  // display-float
// The same over the globals' GrimoirePhase.
float GetGrimoireDropProgressValue(const Frame& f);  // display-float

}  // namespace Sim::Utilities
