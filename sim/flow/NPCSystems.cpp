// The NPC system's configuration (NPCSystems.h).
#include "sim/flow/NPCSystems.h"

#include "tables/Tables.h"

namespace Sim {

// Fills batch_ with row values rather than table pointers; without a table or a matching group it
// stays empty, which is a valid state.
NPCSystem::NPCSystem(const RuleSetTableRow& ruleSet) : SystemBase("Sim.NPCSystem"), ruleSet_(ruleSet) {
    const auto& table = Tables::NPCBatch();
    if (!table) return;
    if (const rk::tables::RowGroup<NPCBatchTableRow>* rows = table->GetByID(ruleSet.NPCBatchID))
        for (const NPCBatchTableRow* row : *rows) batch_.push_back(*row);
}

}  // namespace Sim
