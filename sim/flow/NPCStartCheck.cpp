// What the NPC data of a match must hold before its first tick (NPCSystems.h).
#include <fmt/format.h>

#include <set>

#include "sim/flow/NPCSystems.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

// Follows the links from the rule set to its NPC batch, then to each NPC's row, prototype and
// skills, and appends one line to errors for each missing link instead of stopping at the first. A
// rule set without a row, or with NPCBatchID 0, adds nothing here.
void CheckNPCData(const RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::vector<std::string>& errors) {
    const auto& rules = Tables::RuleSet();
    const RuleSetTableRow* rule = rules ? (*rules)[config.RuleSetID] : nullptr;
    if (!rule || rule->NPCBatchID == 0) return;
    const auto& batches = Tables::NPCBatch();
    const rk::tables::RowGroup<NPCBatchTableRow>* batch = batches ? batches->GetByID(rule->NPCBatchID) : nullptr;
    if (!batch) return;  // no rows: no stock, no camp
    const auto& npcs = Tables::NPC();
    if (!npcs) {
        errors.push_back(fmt::format("RuleSet {} names NPCBatch {}, but the NPC table is not loaded", config.RuleSetID, rule->NPCBatchID));
        return;
    }
    const auto& skills = Tables::Skill();
    std::set<std::int32_t> seen;
    for (const NPCBatchTableRow* row : *batch) {
        // Several batch rows may name the same NPC; only the first is checked, so its problems are
        // listed once.
        if (!seen.insert(row->NPCId).second) continue;
        const NPCTableRow* npc = (*npcs)[row->NPCId];
        if (!npc) {
            errors.push_back(fmt::format("NPCBatch {}: NPC {} has no NPC row", rule->NPCBatchID, row->NPCId));
            continue;
        }
        const std::string path = NPCSystem::PrototypePath(static_cast<std::int32_t>(npc->NPCType));
        if (!assets.Get<lockstep::EntityPrototypeAsset>(path))
            errors.push_back(fmt::format("NPC {}: entity prototype '{}' not found", npc->Id, path));
        // A skill id of 0 or less counts as an empty slot. Others are looked up at grade 1: skill
        // 90101 gives key 901011. Without a loaded Skill table, each filled slot is an error.
        for (std::int32_t skill : {npc->NPCSkill1, npc->NPCSkill2, npc->NPCSkill3})
            if (skill > 0 && (!skills || !(*skills)[skill * 10 + 1]))
                errors.push_back(fmt::format("NPC {}: skill {} has no Skill row (grade 1, key {})", npc->Id, skill, skill * 10 + 1));
    }
}

}  // namespace Sim
