#pragma once
// The NPC systems: camps, spawning and behaviour (Sim::NPCSystem, created with the rule-set row
// and the NPCBatch rows of its NPCBatchID), patrol routes (Sim::Flow::NPCPatrolSystem, completing
// the data model's Sim::NPCPatrolSystem, which keeps a route's waypoint list with the component;
// list name "Sim.NPCPatrolSystem") and movement (Sim::NPCMovementSystem). Their per-tick work
// comes with the NPC rules.
#include <vector>

#include "platform/lockstep/System.h"
#include "sim/model/ReactingSystems.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"

namespace Sim {

class NPCSystem : public lockstep::SystemBase {
public:
    // Keeps a copy of the row and of the NPCBatch rows whose ID is its NPCBatchID (file order;
    // none when the table is not loaded or has no such rows).
    explicit NPCSystem(const RuleSetTableRow& ruleSet);
    const RuleSetTableRow& RuleSet() const { return ruleSet_; }
    const std::vector<NPCBatchTableRow>& BatchRows() const { return batch_; }

private:
    RuleSetTableRow ruleSet_;
    std::vector<NPCBatchTableRow> batch_;
};

namespace Flow {

class NPCPatrolSystem : public Sim::NPCPatrolSystem {};

}  // namespace Flow

class NPCMovementSystem : public lockstep::SystemBase {
public:
    NPCMovementSystem() : SystemBase("Sim.NPCMovementSystem") {}
};

}  // namespace Sim
