/*
 * Builds the parts of a local match and gives a started session its first inputs. The constructor
 * makes configuration, frame context and simulator in the order they depend on each other, and the
 * destructor takes the last two down in reverse. Started needs a session that already runs on this
 * setup. ForDebugRunner tests a type-erased configuration before it builds a setup from it, and
 * MakeSampleBotMatch produces a configuration for a scene.
 */
#include "client/Game/MatchRunnerSetup.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/Input.h"
#include "tables/Tables.h"

// The configuration is copied here and not moved: arguments are evaluated in no fixed order, so a
// move could empty it before CreateMatchSystems reads it.
MatchRunnerSetup::MatchRunnerSetup(Sim::RuntimeConfig config, const lockstep::AssetDatabase& assets)
    : MatchRunnerSetup(config, assets, Sim::CreateMatchSystems(config, assets)) {}

MatchRunnerSetup::MatchRunnerSetup(Sim::RuntimeConfig config, const lockstep::AssetDatabase& assets,
                                   std::vector<std::unique_ptr<lockstep::SystemBase>> systems)
    : config_(std::make_unique<Sim::RuntimeConfig>(std::move(config))) {
    // Read through config_, because the parameter has been moved from by now.
    const auto players = static_cast<std::int32_t>(config_->Players.size());
    lockstep::SimulationSettings settings;
    settings.PlayerCount = players;
    ctx_ = Sim::CreateFrameContext(std::move(systems), assets, *config_, settings);
    Sim::Flow::RegisterCheatCommands(ctx_->Commands());
    lockstep::SessionSettings session = Sim::DeterministicConfig::Get().ToSessionSettings(players);
    // Replaces whatever local slots the session settings came with: 18 players give the slots 0 to
    // 17.
    session.LocalPlayers.clear();
    for (std::int32_t i = 0; i < players; ++i) session.LocalPlayers.push_back(i);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(*config_);
    callbacks.Input = Sim::GameInputCodec();
    sim_ = std::make_unique<lockstep::Simulator>(*ctx_, session, std::move(callbacks));
}

MatchRunnerSetup::~MatchRunnerSetup() {
    // The simulator was built on *ctx_, so it must go first. config_ is a member and outlives
    // both, as it is destroyed only after this body.
    sim_.reset();
    ctx_.reset();
}

void MatchRunnerSetup::Started(lockstep::SessionRunner& session) {
    const auto zero = Sim::Input::ToBytes(Sim::Input{});
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(config_->Players.size()); ++i) {
        session.SetLocalInput(i, zero);
        const auto& p = config_->Players[static_cast<std::size_t>(i)];
        if (!p.IsBot) session.SetPlayerData(i, Sim::RuntimePlayer::ToBytes({p.UID}));
    }
}

std::unique_ptr<lockstepview::RunnerSetup> MatchRunnerSetup::ForDebugRunner(const std::any& config, const lockstep::AssetDatabase& assets,
                                                                            std::string* error) {
    // The pointer form of any_cast gives null for another type or an empty value, where the
    // reference form would throw.
    const auto* c = std::any_cast<Sim::RuntimeConfig>(&config);
    if (!c) {
        if (error) *error = "the runtime configuration is not a match configuration";
        return nullptr;
    }
    const std::vector<std::string> refused = Sim::CheckMatchStart(*c, Tables{}, assets);
    if (!refused.empty()) {
        if (error) {
            *error = "the match-start check refuses the match:";
            for (const auto& r : refused) *error += " " + r + ";";
        }
        return nullptr;
    }
    return std::make_unique<MatchRunnerSetup>(*c, assets);
}

std::optional<Sim::RuntimeConfig> MakeSampleBotMatch(const std::string& sceneName, const lockstep::AssetDatabase& assets,
                                                     std::vector<std::string>& errors) {
    Sim::BotMatchSpec spec;
    spec.RuleSetID = 1;
    spec.Players = 18;
    spec.Bots = 17;
    spec.Seed = 1;
    spec.Map = sceneName;
    std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, assets, errors);
    if (!config) return std::nullopt;
    if (SessionData::Exists()) {
        const SessionData* session = SessionData::Instance();
        if (session && session->Basic && session->Basic->UID != 0) {
            const std::int64_t uid = session->Basic->UID;
            // A bot that had the account's UID takes one that no record has.
            std::int64_t free = 0;
            // Ends as the highest UID of the records and the account, so each ++free below is
            // unused. With records 5, 7, 9 and the account 7, free is 9 and the bot with 7 gets
            // 10.
            for (const auto& p : config->Players) free = std::max(free, std::max(p.UID, uid));
            // Starts at 1 because record 0 takes the account's UID afterwards.
            for (std::size_t i = 1; i < config->Players.size(); ++i)
                if (config->Players[i].UID == uid) config->Players[i].UID = ++free;
            config->Players[0].UID = uid;
            if (!session->Basic->Name.empty()) config->Players[0].Name = session->Basic->Name;
        }
    }
    return config;
}
