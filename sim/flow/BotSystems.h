#pragma once
// The bots' systems: bot players writing their own input (Sim::AIPlayerSystem, after the player
// system, so a decision of one tick is applied on the next) and the NPCs' threat bookkeeping
// (Sim::AggroSystem). Their per-tick work comes with the bot and aggro rules.
#include "platform/lockstep/System.h"

namespace Sim {

class AIPlayerSystem : public lockstep::SystemBase {
public:
    AIPlayerSystem() : SystemBase("Sim.AIPlayerSystem") {}
};

class AggroSystem : public lockstep::SystemBase {
public:
    AggroSystem() : SystemBase("Sim.AggroSystem") {}
};

}  // namespace Sim
