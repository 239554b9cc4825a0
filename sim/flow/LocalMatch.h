#pragma once
// A match played on this machine: the runtime configuration as it travels (its bytes, read back
// as a client reads them), the frame context of a system list, the kit's Simulator with the
// game's frame factory and input codec and the session parameters of DeterministicConfig, and a
// LocalSession with every player slot local. Each tick every slot sends a zero Sim::Input (bots
// act on their own input), and on tick 1 each human slot sends its Sim::RuntimePlayer, which
// binds the slot to its player. The headless match runner (`rakmoor match`) and the match
// benchmark build their matches with it; the scripted match harness assembles the same pieces.
//
// The bot match: the offline battle configuration that the runner and the benchmark play,
// made from a rule set, a number of players and bots and a seed (MakeBotMatchConfig).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Runner.h"
#include "platform/lockstep/System.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"

namespace Sim {

class LocalMatch {
public:
    // The configuration is kept (the frames point at the copy); the asset database must outlive
    // the match. The session is made but not started: subscribe to its events, switch on the
    // sync test or the recording, then Start. initFrame, when given, is the game's set-up of the
    // first frame before the systems start (a system list without the game-progress system sets
    // the globals' NavMeshRef there).
    LocalMatch(RuntimeConfig config, const lockstep::AssetDatabase& assets, std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
               lockstep::SimulationSettings settings = {}, std::function<void(lockstep::Frame&)> initFrame = {});
    ~LocalMatch();
    LocalMatch(const LocalMatch&) = delete;
    LocalMatch& operator=(const LocalMatch&) = delete;

    void Start();
    // One tick with NextInputs (player data is sent once, then cleared). False once the sync
    // test failed.
    bool Tick();

    // The inputs of the next tick, one entry per configuration record.
    lockstep::TickInputs& NextInputs() { return next_; }
    lockstep::LocalSession& Session() { return *session_; }
    const lockstep::Simulator& Simulator() const { return *sim_; }
    lockstep::FrameContext& Context() { return *ctx_; }
    Sim::Frame& Frame() { return static_cast<Sim::Frame&>(session_->Verified()); }
    const RuntimeConfig& Config() const { return *config_; }
    std::int32_t PlayerCount() const { return static_cast<std::int32_t>(config_->Players.size()); }

private:
    std::unique_ptr<RuntimeConfig> config_;  // stable address: frames keep a pointer to it
    std::unique_ptr<lockstep::FrameContext> ctx_;
    std::unique_ptr<lockstep::Simulator> sim_;
    std::unique_ptr<lockstep::LocalSession> session_;
    lockstep::TickInputs next_;
};

// The configuration's bytes (ToByteArray) and the configuration read back from them, as a client
// receives it; nullopt with the reason in error when the bytes do not read back.
std::optional<RuntimeConfig> ConfigThroughBytes(const RuntimeConfig& config, std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

struct BotMatchSpec {
    std::int32_t RuleSetID = 1;
    std::int32_t Players = 18;  // 1 .. 18
    std::int32_t Bots = 18;     // 0 .. Players: the last Bots players are bots
    std::int32_t Seed = 0;
    // The map's scene name ("Battleground"); empty: the Map row of the first GameMode row whose
    // RuleSet is RuleSetID.
    std::string Map;
    std::int32_t AIDifficulty = 1;
    std::int32_t DropGrimoireCount = 0;
    // Pilot and robot types cycled over the records in order; empty: pilot 101, robot 201.
    std::vector<std::int32_t> Pilots, Robots;
};

// The bot match's configuration: Players records, the first Players - Bots human; UIDs 1 .. N;
// teams of the rule set's PlayerCount in record order (team 1 first), each team's first record
// its leader; record i starts at the map's PlayerPositions[i] (taken round when the map has fewer);
// pilot and robot types from Pilots/Robots cycled over the records (101 and 201 when empty), level 1; the map asset "Resources/DB/Map/<scene>" and the settings asset
// "Resources/DB/SimulationConfig". What cannot be decided (counts out of range, no game mode of
// the rule set, an unknown map, a map without start points) is appended to errors and nullopt
// returned. A rule set without a RuleSet row makes teams of one; the match-start check refuses it.
std::optional<RuntimeConfig> MakeBotMatchConfig(const BotMatchSpec& spec, const lockstep::AssetDatabase& assets,
                                                std::vector<std::string>& errors);

// The systems of a configuration (SystemSetup::CreateSystems with the settings asset it names).
std::vector<std::unique_ptr<lockstep::SystemBase>> CreateMatchSystems(const RuntimeConfig& config, const lockstep::AssetDatabase& assets);

inline constexpr const char* kSimulationConfigPath = "Resources/DB/SimulationConfig";

}  // namespace Sim
