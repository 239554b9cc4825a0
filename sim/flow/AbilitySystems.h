#pragma once
// The match's two unit systems: the soul markers of pilot 116 (Sim::SajaSoulSystem; off until a
// match with that pilot reaches Playing) and the catalyst objects of pilot 130
// (Sim::RadozoziCatalystSystem). Their work comes with those pilots; the classes are here so that
// the system list is complete, and move to the abilities library with their units.
#include "platform/lockstep/System.h"
#include "sim/abilities/SajaSoulSystem.h"

namespace Sim {

class RadozoziCatalystSystem : public lockstep::SystemBase {
public:
    RadozoziCatalystSystem() : SystemBase("Sim.RadozoziCatalystSystem") {}
#include "sim/abilities/RadozoziCatalystSystem.h"

namespace Sim {

class SajaSoulSystem : public lockstep::SystemBase {
public:
    SajaSoulSystem() : SystemBase("Sim.SajaSoulSystem") {}
};

}  // namespace Sim
