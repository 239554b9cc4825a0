// A match played on this machine, and the bot match's configuration (LocalMatch.h).
#include "sim/flow/LocalMatch.h"

#include <utility>

#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/flow/SystemSetup.h"
#include "sim/model/FrameInput.h"
#include "sim/model/Input.h"
#include "sim/model/SimAssets.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim {

namespace {

// Room for 18 records with long names: the configuration of a full match is about 1.5 KB.
constexpr std::size_t kConfigCapacity = 8192;

}  // namespace

// Builds the chain in dependency order: the configuration goes to the heap first because the
// context and the frame factory are given a reference to it, then the context, the simulator over
// the context, and the session over the simulator. Swapping two steps would dereference a pointer
// that is still null. The session is not started here.
LocalMatch::LocalMatch(RuntimeConfig config, const lockstep::AssetDatabase& assets, std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
                       lockstep::SimulationSettings settings, std::function<void(lockstep::Frame&)> initFrame)
    : config_(std::make_unique<RuntimeConfig>(std::move(config))) {
    const auto players = static_cast<std::int32_t>(config_->Players.size());
    // Overrides any PlayerCount the caller put in settings, so the context, the session parameters
    // and next_ all have one slot per configuration record.
    settings.PlayerCount = players;
    ctx_ = CreateFrameContext(std::move(systems), assets, *config_, settings);
    Flow::RegisterCheatCommands(ctx_->Commands());  // every match, every peer: the same type ids

    // The session parameters every device of a match uses, every slot local.
    lockstep::SessionSettings session = DeterministicConfig::Get().ToSessionSettings(players);
    session.LocalPlayers.clear();
    for (std::int32_t i = 0; i < players; ++i) session.LocalPlayers.push_back(i);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = FrameFactory(*config_);
    callbacks.Input = GameInputCodec();
    callbacks.InitFrame = std::move(initFrame);
    sim_ = std::make_unique<lockstep::Simulator>(*ctx_, session, std::move(callbacks));
    session_ = std::make_unique<lockstep::LocalSession>(*sim_);

    const auto zero = Input::ToBytes(Input{});
    next_.assign(static_cast<std::size_t>(players), {});
    for (std::size_t i = 0; i < next_.size(); ++i) {
        next_[i].Input = lockstep::Bytes(zero.begin(), zero.end());
        // Slot i belongs to record i. A bot's PlayerData stays empty, so with three records of
        // which the last is a bot, only entries 0 and 1 carry a UID into the first tick.
        if (!config_->Players[i].IsBot) {
            const auto data = RuntimePlayer::ToBytes({config_->Players[i].UID});
            next_[i].PlayerData = lockstep::Bytes(data.begin(), data.end());
        }
    }
}

// Resets run in reverse order of construction, since each object refers to the next one released.
// config_ needs no reset: it is the first declared member, so it is destroyed last, after the
// context that was built on it.
LocalMatch::~LocalMatch() {
    // The session's frames belong to the context, which the systems belong to.
    session_.reset();
    sim_.reset();
    ctx_.reset();
}

void LocalMatch::Start() { session_->Start(); }

// PlayerData is cleared whatever the result, but the Input bytes stay in next_. An input written
// through NextInputs is therefore sent again on later ticks until the caller replaces it.
bool LocalMatch::Tick() {
    const bool ok = session_->Tick(next_);
    for (auto& in : next_) in.PlayerData.reset();
    return ok;
}

// The caller's bytes are overwritten before reading back, so they remain available even when
// nullopt is returned.
std::optional<RuntimeConfig> ConfigThroughBytes(const RuntimeConfig& config, std::vector<std::uint8_t>& bytes, std::string* error) {
    bytes = RuntimeConfig::ToByteArray(config, kConfigCapacity);
    return RuntimeConfig::TryFromByteArray(bytes, error);
}

std::optional<RuntimeConfig> MakeBotMatchConfig(const BotMatchSpec& spec, const lockstep::AssetDatabase& assets,
                                                std::vector<std::string>& errors) {
    // The vector may arrive with entries from earlier work, so failure is judged by growth rather
    // than by emptiness.
    const std::size_t before = errors.size();
    if (spec.Players < 1 || spec.Players > Input::MAX_COUNT)
        errors.push_back("players: " + std::to_string(spec.Players) + " is not within 1 .. " + std::to_string(Input::MAX_COUNT));
    if (spec.Bots < 0 || spec.Bots > spec.Players)
        errors.push_back("bots: " + std::to_string(spec.Bots) + " is not within 0 .. " + std::to_string(spec.Players));

    std::string scene = spec.Map;
    if (scene.empty()) {
        const GameModeTableRow* mode = nullptr;
        // Without a loaded GameMode table mode stays null, which ends in the same error as a table
        // with no matching row.
        if (const auto& modes = Tables::GameMode())
            mode = modes->Find([&](const GameModeTableRow& row) { return row.RuleSet == spec.RuleSetID; });
        const MapTableRow* map = nullptr;
        if (mode && Tables::Map()) map = (*Tables::Map())[mode->Map];
        if (!mode)
            errors.push_back("no GameMode row names rule set " + std::to_string(spec.RuleSetID) + " (give the map with --map)");
        else if (!map)
            errors.push_back("GameMode " + std::to_string(mode->ID) + ": no Map row " + std::to_string(mode->Map));
        else
            scene = map->SceneName;
    }
    // An empty scene means the lookup above already reported its error, so the asset checks are
    // skipped and add no second message.
    const lockstep::MapAsset* map = scene.empty() ? nullptr : assets.Get<lockstep::MapAsset>(Paths::Map(scene));
    const SpawnPositionSpec* spawn = map ? FindSpawnPositionSpec(assets, *map) : nullptr;
    if (!scene.empty() && !map)
        errors.push_back("map \"" + scene + "\": no map asset " + Paths::Map(scene));
    else if (map && (!spawn || spawn->PlayerPositions.empty()))
        errors.push_back("map \"" + scene + "\": no PlayerPositions in " + Paths::MapSpawnPosition(scene));
    // Everything below relies on this exit: map and spawn are dereferenced unchecked, and the
    // start position index is taken modulo a list that must not be empty.
    if (errors.size() != before) return std::nullopt;

    // Stays at least 1 because the record loop divides by it.
    std::int32_t perTeam = 1;
    if (const auto& rules = Tables::RuleSet())
        if (const RuleSetTableRow* row = (*rules)[spec.RuleSetID]) perTeam = row->PlayerCount > 0 ? row->PlayerCount : 1;

    RuntimeConfig config;
    config.Seed = spec.Seed;
    config.Map = map->Ref;
    // A missing settings asset is no error here; the reference keeps its default and CheckAssets
    // does the lookup at match start.
    if (const auto* settings = assets.Get<lockstep::SimulationConfigAsset>(kSimulationConfigPath)) config.SimulationConfig = settings->Ref;
    config.RuleSetID = spec.RuleSetID;
    config.AIDifficulty = spec.AIDifficulty;
    config.DropGrimoireCount = spec.DropGrimoireCount;
    const std::int32_t humans = spec.Players - spec.Bots;
    // With 6 players, 2 bots and teams of 3, humans is 4. Record 3 is then "Player4", UID 4,
    // leader of team 2 (3 / 3 + 1, remainder 0), and record 5 is "Bot6", also in team 2.
    for (std::int32_t i = 0; i < spec.Players; ++i) {
        RuntimeConfig::Player p;
        p.UID = i + 1;
        p.IsBot = i >= humans;
        p.Team = i / perTeam + 1;
        p.IsLeader = i % perTeam == 0;
        p.Name = (p.IsBot ? "Bot" : "Player") + std::to_string(i + 1);
        p.StartPosition = spawn->PlayerPositions[static_cast<std::size_t>(i) % spawn->PlayerPositions.size()];
        const auto idx = static_cast<std::size_t>(i);
        // The cast accepts any number from the spec; CheckPlayers is what reports a value that is
        // no enum member.
        p.RobotType = spec.Robots.empty() ? RobotType::RapidFire : static_cast<RobotType>(spec.Robots[idx % spec.Robots.size()]);
        p.PilotType = spec.Pilots.empty() ? PilotType::Medusa : static_cast<PilotType>(spec.Pilots[idx % spec.Pilots.size()]);
        p.PilotLevel = 1;
        config.Players.push_back(std::move(p));
    }
    return config;
}

std::vector<std::unique_ptr<lockstep::SystemBase>> CreateMatchSystems(const RuntimeConfig& config, const lockstep::AssetDatabase& assets) {
    return SystemSetup::CreateSystems(config, assets.Get<lockstep::SimulationConfigAsset>(config.SimulationConfig));
}

}  // namespace Sim
