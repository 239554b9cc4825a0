#pragma once
// Stand-ins of systems whose real classes live in the libraries below the match flow and are
// being completed there (the players' and squads' rules, movement processes, the simplified
// mover, team leaders and kill markers in sim/combat; projectiles and sub-objects in
// sim/abilities). Each has the real class's name and list name and no work, so the system list is
// complete now; only the set-up includes this file, and it goes once the real headers land.
#include "platform/lockstep/System.h"

namespace Sim {

class LeaderSystem : public lockstep::SystemBase {
public:
    LeaderSystem() : SystemBase("Sim.LeaderSystem") {}
};

class KillmarkerSystem : public lockstep::SystemBase {
public:
    KillmarkerSystem() : SystemBase("Sim.KillmarkerSystem") {}
};

}  // namespace Sim
