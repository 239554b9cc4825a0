#pragma once
// The systems of the match modes: the train (Sim::TrainSystem, battle royale), rounds and arenas
// of round battles (Sim::RoundSystem), the tutorial steps (Sim::TutorialSystem) and the trial
// mode with its dummy targets (Sim::ExperienceSystem). Their per-tick work and signal handlers
// come with each mode's rules.
#include <cstdint>

#include "platform/lockstep/System.h"
#include "sim/model/Signals.h"

namespace Sim {

class TrainSystem : public lockstep::SystemBase {
public:
    TrainSystem() : SystemBase("Sim.TrainSystem") {}
};

// Rounds of a round battle, kept in the Sim::RoundData singleton (start-up: 5 arenas, 3 wins, a
// break of raw 261489, the arena indices 0..4 as candidates, Setup). Each tick by State:
// Setup moves the zone to an arena drawn without repetition (zone id 0 at (0, 0) once none is
// left), rebuilds the players from the second round on (the dead from their rows; everyone full
// health, full shield, ready skills, growth buffs again), puts each player within 3 whole units
// of its team's spawn point and raises OnNewRoundBegin; Finalizing counts the leading score and
// either starts the break or ends the match (the result in verified frames: loser first); Break
// waits BreakTime, then every player dies and the next Setup begins. GameStateChanged: RoundFinish
// -> Finalizing, Playing -> InProgress.
class RoundSystem : public lockstep::SystemBase, public ISignalGameStateChanged {
public:
    RoundSystem() : SystemBase("Sim.RoundSystem") {}
    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void GameStateChanged(Frame& f, Sim::GameState gameState) override;

    // The combat core's call when a round is decided: teamId appended to WinnerRecords (with the
    // line "Winner of Round# {0} :: Team {1}"); nothing without the singleton or its list.
    static void RecordRoundResult(Frame& f, std::int32_t teamId);
    // The largest number of wins of one team in WinnerRecords (0 when it is empty or missing).
    static std::int32_t LeadingScore(Frame& f);
    // The team with the most wins, between equal counts the one that won first; 0 when none.
    static std::int32_t MatchWinner(Frame& f);
    // TeamResult of the loser (3 - winner) and then of the winner, for winners 1 and 2; verified
    // frames only. Any other winner: an error line and nothing sent.
    static void SendMatchResult(Frame& f);
    // TeamResult(rank, team, the non-zero UIDs of the team's players in the team's entity order).
    static void SendTeamResult(Frame& f, std::int32_t rank, std::int32_t team);

private:
    static void Setup(Frame& f);
    static void Finalize(Frame& f);
    static void Break(Frame& f);
};

class TutorialSystem : public lockstep::SystemBase {
public:
    TutorialSystem() : SystemBase("Sim.TutorialSystem") {}
};

class ExperienceSystem : public lockstep::SystemBase {
public:
    ExperienceSystem() : SystemBase("Sim.ExperienceSystem") {}
};

}  // namespace Sim
