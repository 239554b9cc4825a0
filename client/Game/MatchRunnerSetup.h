#pragma once
// A match of this machine for the default runner: the runtime configuration (kept; the frames
// point at it), the frame context of its systems and the kit's simulator, built as the headless
// match runner builds its matches (Sim::LocalMatch) with every player slot local. Once started,
// every slot gets the zero input (bots act on their own) and each human slot its runtime player
// data, which binds the slot to its player.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Runner.h"
#include "platform/lockstep/System.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/RuntimeConfig.h"

class MatchRunnerSetup final : public lockstepview::RunnerSetup {
public:
    // The asset database must outlive the setup.
    MatchRunnerSetup(Sim::RuntimeConfig config, const lockstep::AssetDatabase& assets);
    // With a system list of the caller's (tests: none, or a few).
    MatchRunnerSetup(Sim::RuntimeConfig config, const lockstep::AssetDatabase& assets,
                     std::vector<std::unique_ptr<lockstep::SystemBase>> systems);
    ~MatchRunnerSetup() override;

    const lockstep::Simulator& GetSimulator() const override { return *sim_; }
    void Started(lockstep::SessionRunner& session) override;
    const Sim::RuntimeConfig& Config() const { return *config_; }

    // The set-up of a local debug runner whose RuntimeConfig holds a Sim::RuntimeConfig: null
    // (with the reason) without one, or when the match-start check refuses it.
    static std::unique_ptr<lockstepview::RunnerSetup> ForDebugRunner(const std::any& config, const lockstep::AssetDatabase& assets,
                                                                     std::string* error);

private:
    std::unique_ptr<Sim::RuntimeConfig> config_;
    std::unique_ptr<lockstep::FrameContext> ctx_;
    std::unique_ptr<lockstep::Simulator> sim_;
};

// The sample bot match of the match scenes: rule set 1, one human and 17 bots on the scene's
// map, the first record the signed-in account (its UID and name). Nullopt with the reasons when
// the content cannot make it.
std::optional<Sim::RuntimeConfig> MakeSampleBotMatch(const std::string& sceneName, const lockstep::AssetDatabase& assets,
                                                     std::vector<std::string>& errors);
