#pragma once
// The systems of the match modes: the train (Sim::TrainSystem, battle royale), rounds and arenas
// of round battles (Sim::RoundSystem), the tutorial steps (Sim::TutorialSystem) and the trial
// mode with its dummy targets (Sim::ExperienceSystem). Their per-tick work and signal handlers
// come with each mode's rules.
#include <cstdint>

#include "platform/lockstep/System.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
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

class Frame;

// The tutorial (Tutorial.cpp): the step in the TutorialData singleton, advanced by what the
// human players do (Ready -> Move -> ItemLoot -> PowerUp -> KillMobNPC -> End), the doors
// (BulletSponge colliders copied from their reference entity at start-up), the way blockers
// (characters held on their side of a blocker's line while it has a trigger contact) and the
// item reset when an NPC dies (every item but skill points removed, one skill point dropped).
class TutorialSystem : public lockstep::SystemBase,
                       public lockstep::ISignalOnTriggerStay2D,
                       public ISignalOnCharacterDestroy {
public:
    // The opening facing of the human players (-1.1336 rad).
    static constexpr lockstep::FP StartRotation = lockstep::FP::FromRaw(-74295);
    // Where the first skill point is spawned.
    static constexpr lockstep::FPVector2 FirstSkillPointPosition = lockstep::FPVector2(lockstep::FP(-16), lockstep::FP(-5));
    // The health every NPC is given when the tutorial starts.
    static constexpr std::int32_t NPCHealth = 700;
    // A way blocker pushes a character this much past its one-unit margin.
    static constexpr lockstep::FP BlockerSlack = lockstep::FP::FromRaw(65);

    TutorialSystem() : SystemBase("Sim.TutorialSystem") {}

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void OnTriggerStay2D(lockstep::Frame& f, lockstep::TriggerInfo2D info) override;
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;

    // Sets the step (its time back to 0) and raises TutorialStepChangedEvent.
    static void ChangeTutorialStep(Frame& f, Sim::TutorialStep step);
    // False as soon as the scan of the NPC characters meets an object character; true, with the
    // NPC, for the first NPC of the type whose character is dead.
    static bool IsNPCKilled(Frame& f, std::int32_t npcType, lockstep::EntityRef& npc);
};

class ExperienceSystem : public lockstep::SystemBase {
public:
    ExperienceSystem() : SystemBase("Sim.ExperienceSystem") {}
};

}  // namespace Sim
