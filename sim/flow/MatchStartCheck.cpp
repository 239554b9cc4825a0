// The match-start check (MatchStartCheck.h).
#include "sim/flow/MatchStartCheck.h"

#include <exception>
#include <fmt/format.h>

#include "sim/enums/EnumTraits.h"
#include "sim/flow/NPCSystems.h"
#include "sim/model/MatchStartChecks.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/UnitTables.h"

namespace Sim {

namespace {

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

void CheckRuleSet(const RuntimeConfig& config, std::vector<std::string>& errors) {
    const auto& table = Tables::RuleSet();
    if (!table) {
        errors.push_back("the RuleSet table is not loaded");
        return;
    }
    if (!(*table)[config.RuleSetID]) errors.push_back(fmt::format("RuleSet {} not found", config.RuleSetID));
}

void CheckAssets(const RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::vector<std::string>& errors) {
    const lockstep::MapAsset* map = assets.Get<lockstep::MapAsset>(config.Map);
    if (!map) {
        errors.push_back(fmt::format("map asset {} not found", config.Map.Id));
    } else if (map->NavMeshPaths.empty()) {
        errors.push_back(fmt::format("map '{}' has no navigation mesh", map->Path));
    } else if (!assets.Get<lockstep::NavMeshAsset>(map->NavMeshPaths.front())) {
        errors.push_back(fmt::format("navigation mesh '{}' of map '{}' not found", map->NavMeshPaths.front(), map->Path));
    }
    if (!assets.Get<lockstep::SimulationConfigAsset>(config.SimulationConfig))
        errors.push_back(fmt::format("simulation settings asset {} not found", config.SimulationConfig.Id));
    for (std::string_view path : {kPlayerPrototypePath, kKillmarkerPrototypePath})
        if (!assets.Get<lockstep::EntityPrototypeAsset>(path)) errors.push_back(fmt::format("entity prototype '{}' not found", path));
}

void CheckConfigKeys(std::vector<std::string>& errors) {
    const auto& table = Tables::Config();
    if (!table) {
        errors.push_back("the Config table is not loaded");
        return;
    }
    for (std::string_view key : SimulationConfigKeys())
        if (!(*table)[key]) errors.push_back(fmt::format("Config key \"{}\" not found", key));
}

void CheckPlayers(const RuntimeConfig& config, std::vector<std::string>& errors) {
    if (config.Players.empty()) {
        errors.push_back("the configuration has no player");
        return;
    }
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    if (!pilots) errors.push_back("the Pilot table is not loaded");
    if (!robots) errors.push_back("the Robot table is not loaded");
    for (std::size_t i = 0; i < config.Players.size(); ++i) {
        const RuntimeConfig::Player& p = config.Players[i];
        if (p.Team <= 0)
            errors.push_back(fmt::format("player {} (UID {}) has no team (Team {}): the team dictionary keys teams above 0", i, p.UID, p.Team));
        const auto pilot = static_cast<std::int32_t>(p.PilotType);
        const auto robot = static_cast<std::int32_t>(p.RobotType);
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

}  // namespace

std::span<const std::string_view> SimulationConfigKeys() { return kConfigKeys; }

std::vector<std::string> CheckMatchStart(const RuntimeConfig& config, const Tables& tables, const lockstep::AssetDatabase& assets) {
    std::vector<std::string> errors;
    CheckRuleSet(config, errors);
    CheckAssets(config, assets, errors);
    CheckConfigKeys(errors);
    CheckPlayers(config, errors);
    CheckNPCData(config, assets, errors);
    for (const NamedMatchStartCheck& check : RegisteredMatchStartChecks()) {
        try {
            check.Check(config, tables, assets, errors);
        } catch (const std::exception& ex) {
            errors.push_back(fmt::format("match-start check '{}' failed: {}", check.Name, ex.what()));
        }
    }
    return errors;
}

}  // namespace Sim
