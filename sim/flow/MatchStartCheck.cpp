// The match-start check (MatchStartCheck.h).
#include "sim/flow/MatchStartCheck.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

#include "sim/enums/EnumTraits.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/MatchStartChecks.h"
#include "tables/ConfigTable.h"
#include "tables/ItemTables.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/UnitTables.h"

namespace Sim {

namespace {

// Gathers the reasons a match cannot start into one list of texts, so that a single run shows as
// many problems as possible. CheckMatchStart passes the same errors vector through the helpers in
// a fixed order; they append to it, and a failure in one does not stop the next. The helpers here
// read game data through the static Tables accessors, while the tables argument is handed on to
// the registered checks. Because a table may be null, a helper either reports that or leaves it to
// the helper responsible. This key list is what CheckConfigKeys tests, so a key left out of it is
// not looked for.
constexpr std::string_view kConfigKeys[] = {
    "Drop_SkillLv_Sum0", "Drop_SkillLv_Sum1", "Drop_SkillLv_Sum2", "Drop_SkillLv_Sum3", "Drop_SkillLv_Sum4",
    "Drop_SkillLv_Sum5", "Drop_SkillLv_Sum6", "Drop_SkillLv_Sum7", "Drop_SkillLv_Sum8",
    "ShieldPoint_Grade1", "ShieldPoint_Grade2", "ShieldPoint_Grade3", "ShieldPoint_Grade4",
    "HealPack_RecoveryRate", "KHP_Default", "KHP_Lv", "KHP_Buff", "KHP_Damage", "KHP_ReviveHP",
    "AirDropBoxHP_Default", "AirDropBoxHP_Duo", "AirDropBoxHP_Squad", "AirDropBoxHP_Add",
    "Train_Speed", "Train_ContainerAmount", "Train_ContainerRefill_Min", "Train_ContainerRefill_Max",
    "Train_Head_Damage", "Train_Other_Damage", "Train_Head_Knockback", "Train_Other_Knockback",
    "SethSkill2Delay", "SethPassiveAttackRadius", "SethPassiveRushRange", "SethPassiveRushTime", "FrankPi",
    "BeginnerMode_Train_Head_Damage", "BeginnerMode_Damage_Take_Reduce_Rate", "BeginnerMode_Damage_Deal_Increase_Rate"};

// A table that is not loaded and a table without the row give different messages; the early return
// keeps the lookup from dereferencing a null table.
void CheckRuleSet(const RuntimeConfig& config, std::vector<std::string>& errors) {
    const auto& table = Tables::RuleSet();
    if (!table) {
        errors.push_back("the RuleSet table is not loaded");
        return;
    }
    if (!(*table)[config.RuleSetID]) errors.push_back(fmt::format("RuleSet {} not found", config.RuleSetID));
}

// The map checks form a chain in which each step needs the one before, so at most one map error is
// reported. Settings and prototypes do not depend on the map and are checked regardless.
void CheckAssets(const RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::vector<std::string>& errors) {
    const lockstep::MapAsset* map = assets.Get<lockstep::MapAsset>(config.Map);
    if (!map) {
        errors.push_back(fmt::format("map asset {} not found", config.Map.Id));
    } else if (map->NavMeshPaths.empty()) {
        // This test must come before the next branch, which calls front() on the list. Only that
        // first mesh is looked up; further paths are not examined.
        errors.push_back(fmt::format("map '{}' has no navigation mesh", map->Path));
    } else if (!assets.Get<lockstep::NavMeshAsset>(map->NavMeshPaths.front())) {
        errors.push_back(fmt::format("navigation mesh '{}' of map '{}' not found", map->NavMeshPaths.front(), map->Path));
    }
    if (!assets.Get<lockstep::SimulationConfigAsset>(config.SimulationConfig))
        errors.push_back(fmt::format("simulation settings asset {} not found", config.SimulationConfig.Id));
    for (std::string_view path : {kPlayerPrototypePath, kKillmarkerPrototypePath})
        if (!assets.Get<lockstep::EntityPrototypeAsset>(path)) errors.push_back(fmt::format("entity prototype '{}' not found", path));
}

// Reports each absent key on its own line. Without the table it gives one error instead of
// repeating the same cause for every key.
void CheckConfigKeys(std::vector<std::string>& errors) {
    const auto& table = Tables::Config();
    if (!table) {
        errors.push_back("the Config table is not loaded");
        return;
    }
    for (std::string_view key : SimulationConfigKeys())
        if (!(*table)[key]) errors.push_back(fmt::format("Config key \"{}\" not found", key));
}

// An empty player list ends the check at once, before the tables are looked at. Otherwise the loop
// goes through all records, and one player can add up to three lines: team, pilot and robot.
void CheckPlayers(const RuntimeConfig& config, std::vector<std::string>& errors) {
    if (config.Players.empty()) {
        errors.push_back("the configuration has no player");
        return;
    }
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    // A missing table is reported once here. The loop then skips the row lookups through its null
    // tests but still checks teams and enum membership.
    if (!pilots) errors.push_back("the Pilot table is not loaded");
    if (!robots) errors.push_back("the Robot table is not loaded");
    for (std::size_t i = 0; i < config.Players.size(); ++i) {
        const RuntimeConfig::Player& p = config.Players[i];
        if (p.Team <= 0)
            errors.push_back(fmt::format("player {} (UID {}) has no team (Team {}): the team dictionary keys teams above 0", i, p.UID, p.Team));
        const auto pilot = static_cast<std::int32_t>(p.PilotType);
        const auto robot = static_cast<std::int32_t>(p.RobotType);
        // Membership is tested before the row, so an unknown type yields one message rather than
        // two. A type the enum knows can still fail for want of a Pilot row.
        if (!rk::IsEnumMember(p.PilotType))
            errors.push_back(fmt::format("player {} (UID {}): pilot type {} does not exist", i, p.UID, pilot));
        else if (pilots && !(*pilots)[pilot])
            errors.push_back(fmt::format("player {} (UID {}): pilot type {} has no Pilot row", i, p.UID, pilot));
        if (!rk::IsEnumMember(p.RobotType))
            errors.push_back(fmt::format("player {} (UID {}): robot type {} does not exist", i, p.UID, robot));
        else if (robots && !(*robots)[robot])
            errors.push_back(fmt::format("player {} (UID {}): robot type {} has no Robot row", i, p.UID, robot));
    }
}

// The prototypes the rule set's crates, air drops and opening items name: the crate prototype
// (crate rows of its ItemCrateID), the box prototype (AirDropPhase rows of its AirDropID), and the
// item of every row of the drop events those crates and boxes release and of the opening scatter.
void CheckItemPrototypes(const RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::vector<std::string>& errors) {
    const auto& ruleSets = Tables::RuleSet();
    const RuleSetTableRow* ruleSet = ruleSets ? (*ruleSets)[config.RuleSetID] : nullptr;
    // Returns silently because CheckRuleSet has already reported the missing table or row.
    if (!ruleSet) return;
    std::vector<std::string> missing;
    // Records a path that has no prototype asset. Duplicates are judged by the whole line, reason
    // included: two rows of one event group that need the same path give one line, while two
    // different events give two.
    auto need = [&](const std::string& path, const std::string& what) {
        if (assets.Get<lockstep::EntityPrototypeAsset>(path)) return;
        const std::string line = fmt::format("entity prototype '{}' not found ({})", path, what);
        if (std::find(missing.begin(), missing.end(), line) == missing.end()) missing.push_back(line);
    };
    std::vector<std::int32_t> events;
    // Crates and air drops may name the same event. Keeping each id once, in order of first use,
    // avoids scanning the event table again for it and keeps the order of messages fixed.
    const auto addEvent = [&](std::int32_t id) {
        if (std::find(events.begin(), events.end(), id) == events.end()) events.push_back(id);
    };
    // The crate prototype is needed only when the rule set's ItemCrateID has rows; a mode without
    // crates passes with no error. The air-drop block below follows the same pattern.
    if (const auto& crates = Tables::ItemCrate())
        if (const auto* rows = crates->GetByMode(ruleSet->ItemCrateID); rows && !rows->empty()) {
            need(std::string(Flow::kItemCratePrototypePath), fmt::format("item crates of ItemCrateID {}", ruleSet->ItemCrateID));
            for (const ItemCrateTableRow* row : *rows) addEvent(row->ItemDropEventId);
        }
    if (const auto& phases = Tables::AirDropPhase()) {
        const rk::tables::RowGroup<AirDropPhaseTableRow>* rows = nullptr;
        if (phases->TryGetByID(ruleSet->AirDropID, rows) && rows && !rows->empty()) {
            need(std::string(kAirDropBoxPrototypePath), fmt::format("air drops of AirDropID {}", ruleSet->AirDropID));
            for (const AirDropPhaseTableRow* row : *rows)
                for (const std::int32_t id : row->DropEventIds) addEvent(id);
        }
    }
    // Resolves the collected ids, so it must run after both blocks that call addEvent. Rows with a
    // negative ItemType are passed over before the cast, and no prototype is asked for them.
    if (const auto& dropEvents = Tables::ItemDropEvent())
        for (const std::int32_t id : events)
            for (const ItemDropEventTableRow& row : dropEvents->Rows())
                if (row.ID == id && row.ItemType >= 0)
                    need(ItemSystem::PrototypePath(static_cast<Sim::ItemType>(row.ItemType), row.ItemGrade),
                         fmt::format("ItemDropEvent {} group {}", id, row.GroupID));
    const auto& counts = Tables::DropCount();
    const auto& drops = Tables::Drop();
    // The opening scatter is matched by grade and type together: a DropCount row with Grade 2 and
    // Type 3 selects the Drop rows whose Grade is 2 and DropType is 3. The message names just the
    // DropCountID, so several rows leading to one path collapse into a single line.
    if (const auto* rows = counts ? counts->GetByID(ruleSet->DropCountID) : nullptr; rows && drops)
        for (const DropCountTableRow* count : *rows)
            for (const DropTableRow& d : drops->Rows())
                if (d.Grade == count->Grade && d.DropType == count->Type && d.DropType >= 0)
                    need(ItemSystem::PrototypePath(static_cast<Sim::ItemType>(d.DropType), d.Grade),
                         fmt::format("opening items of DropCountID {}", ruleSet->DropCountID));
    errors.insert(errors.end(), missing.begin(), missing.end());
}

// Every match can get bots (a human whose connection drops becomes one), so the difficulty row
// the bots read every tick must exist.
void CheckAiDifficulty(const RuntimeConfig& config, std::vector<std::string>& errors) {
    const auto& table = Tables::AiDifficulty();
    // An empty table is handled first because clamping to 1..Count has no valid result when Count
    // is 0.
    if (!table || table->Count() == 0) {
        errors.push_back("the AiDifficulty table has no row: the bots have no difficulty");
        return;
    }
    // Tests the id after clamping, as an out-of-range setting is not an error in itself: with 5
    // rows, an AIDifficulty of 9 is looked up as 5. The row can still be missing when ids have
    // gaps, for example 3 rows numbered 1, 2 and 4 with difficulty 3.
    const std::int32_t id = AIPlayerSystem::ClampDifficulty(config.AIDifficulty, table->Count());
    if (!table->GetById(id))
        errors.push_back(fmt::format("AiDifficulty row {} not found (AIDifficulty {} clamped to 1..{})", id, config.AIDifficulty, table->Count()));
}

}  // namespace

// The span points at a constant array with static storage, so callers may keep it for the life of
// the program.
std::span<const std::string_view> SimulationConfigKeys() { return kConfigKeys; }

std::vector<std::string> CheckMatchStart(const RuntimeConfig& config, const Tables& tables, const lockstep::AssetDatabase& assets) {
    std::vector<std::string> errors;
    CheckRuleSet(config, errors);
    CheckAssets(config, assets, errors);
    CheckConfigKeys(errors);
    CheckPlayers(config, errors);
    CheckItemPrototypes(config, assets, errors);
    CheckAiDifficulty(config, errors);
    CheckNPCData(config, assets, errors);
    // Registered checks run last and get the same vector, so their texts follow the built-in ones.
    for (const NamedMatchStartCheck& check : RegisteredMatchStartChecks()) {
        // An exception from one check becomes an error line naming it, and the loop goes on to the
        // next. Lines the check added before throwing stay in the list.
        try {
            check.Check(config, tables, assets, errors);
        } catch (const std::exception& ex) {
            errors.push_back(fmt::format("match-start check '{}' failed: {}", check.Name, ex.what()));
        }
    }
    return errors;
}

}  // namespace Sim
