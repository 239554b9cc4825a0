#pragma once
// The offline start of the tutorial and trial scenes: a one-player runtime configuration, the
// match's preload (as the offline start's), the scene's default runner in local mode, the
// in-match atlas. Nothing reaches the game server or
// the room service.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/RuntimeConfig.h"

class LocalGameStarter final : public engine::Component {
public:
    enum class LocalGameMode : std::int32_t { Tutorial = 0, Experience = 1, Test = 2 };

    LocalGameMode GameMode = LocalGameMode::Tutorial;
    std::int32_t localPilot = 101;  // Medusa
    std::int32_t localRobot = 204;  // Speedster

    static constexpr std::int32_t TutorialRuleSet = 9000;
    static constexpr std::int32_t ExperienceRuleSet = 9001;

    // Bots the app adds to an Experience match once it started (CommandCreateAI, other teams).
    static inline std::int32_t ExtraBots = 0;
    // Raised once the game started (the runner has its session).
    static inline std::function<void(LocalGameStarter&)> OnStarted;

    // The one player of the match (account UID, mode's position, trial record rules, team 1).
    Sim::RuntimeConfig::Player GetLocalPlayerData() const;
    // The configuration the scene start builds (throws std::logic_error for Test and unknown modes).
    Sim::RuntimeConfig BuildRuntimeConfig() const;
    bool Started() const { return started_; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnGameStart();
    lockstepview::Subscription gameStarted_;
    bool started_ = false;
};

// Adds the starter to the match scenes "Scenes/Tutorial" and "Scenes/Experience" (in place of
// the local debug runner) and installs the match manager's runner factory and the restart's
// runner shutdown on the default runner. Once per process.
void InstallMatchRunners();
// The match manager's runner factory (local and multiplayer on the map scene's default runner),
// the game-start hook and the restart's runner shutdown (MatchRunners.cpp).
void InstallMatchRunnerFactory();
