#pragma once
// The systems of the match modes: the train (Sim::TrainSystem, battle royale), rounds and arenas
// of round battles (Sim::RoundSystem), the tutorial steps (Sim::TutorialSystem) and the trial
// mode with its dummy targets (Sim::ExperienceSystem). Their per-tick work and signal handlers
// come with each mode's rules.
#include <cstdint>
#include <string>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Signals.h"

namespace Sim {

// The four-part train of battle royales round the map's closed railway (points i and i + 1, the
// last wrapping to the first, bound segment i). Start-up: without a valid railway (at least six
// points, every Length above 0, a point among the first count - 5 whose NextDistance exceeds
// 1.25 x the braking distance) or the "Train_" Config keys the system switches itself off with an
// error line; else state Wait for 1.0 s, a refill time drawn from the match stream in
// ["Train_ContainerRefill_Min", "Train_ContainerRefill_Max"], the start segment drawn from a
// stream seeded with the match seed, and the head (layer 12) and three cars (layer 13) placed.
// Each tick: the refill countdown (a car filled with a container of a weighted TrainTable row when
// it runs out and fewer than "Train_ContainerAmount" are filled), the wait then the cruise at
// "Train_Speed" (the train never stops), the parts placed (the head warns the bots in its box on
// its scheduled ticks), and above speed 0.5 the collision pass: characters in a part's box are
// moved 2 units away at once and, without IgnoreTrain, hurt, knocked back and given IgnoreTrain
// for 0.5 s.
class TrainSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy {
public:
    static constexpr lockstep::FP spacing = lockstep::FP::FromRaw(-786360);  // about -11.9989
    static constexpr lockstep::FP bodySize = lockstep::FP(9);
    static constexpr lockstep::FP knockbackPower = lockstep::FP(70);
    static constexpr lockstep::FP acceleration = lockstep::FP(3);
    static constexpr lockstep::FP BoxWidth = lockstep::FP::FromRaw(117954);   // about 1.7998
    static constexpr lockstep::FP BoxHeight = lockstep::FP::FromRaw(425945);  // about 6.4994
    // The head restarts at segment 0 whenever its x is beyond this.
    static constexpr lockstep::FP WrapX = lockstep::FP(140);
    static constexpr lockstep::FP WaitTimeAtStart = lockstep::FP(1);
    static constexpr lockstep::FP IgnoreTrainTime = lockstep::FP::FromRaw(32768);  // 0.5 s
    static constexpr lockstep::FP PushDistance = lockstep::FP(2);
    static constexpr lockstep::FP CollisionSpeed = lockstep::FP::FromRaw(32768);  // 0.5
    static constexpr std::int32_t HitLayerMask = 10551552;                      // layers 8, 16, 21, 23
    static constexpr std::int32_t LookOutLayerMask = 1 << 8;
    static constexpr std::int32_t HeadLayer = 12, EmptyCarLayer = 13, FilledCarLayer = 16;

    TrainSystem() : SystemBase("Sim.TrainSystem") {}

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    // A destroyed container: its car goes back to layer 13 without an appearance.
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;

    // The match map's railway; null when the map has none.
    static const RailwayPositionSpec* Railway(Frame& f);
    // Empty when the railway can carry the train, else why not.
    static std::string CheckRailway(const RailwayPositionSpec& railway, lockstep::FP speed);
    // The point at offset o along the rail from (index, delta) (o > 0 ahead, o < 0 behind).
    static lockstep::FPVector2 GetRailPosition(const RailwayPositionSpec& railway, std::int32_t index, lockstep::FP delta,
                                               lockstep::FP o);
    // Moves the train d along the rail (the globals' index and delta).
    static void Advance(Frame& f, const RailwayPositionSpec& railway, lockstep::FP d);
    // Places every part by its offset; the head warns the bots in front on its scheduled ticks.
    static void PlaceParts(Frame& f, const RailwayPositionSpec& railway);
    // Pushes and hurts the characters in each part's box.
    static void CollisionPass(Frame& f);
    // Fills the free car of lowest priority (2, 3, then 1) with a container.
    static void RefillContainer(Frame& f);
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

// The trial mode's sandbox: 99 heal kits for every player at start and at every respawn, four
// shield items (levels 1-4 at (-42, 2) ... (-30, 2)) that come back on the tick one is taken, and
// dead players and NPCs back after 2.0 s (a fresh player entity from the same configuration
// record; NPCs revived in place of their CenterPosition, at most 300 times per match). The count
// of revivals left is frame state: it lives on the system's ledger entity (a Sim::SubValue
// tagged LedgerTag, IntValue_1), so snapshots, rollbacks and the checksum carry it.
class ExperienceSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy, public ISignalOnItemGained {
public:
    static constexpr std::int32_t NPCRespawnCount = 300;
    static constexpr std::int32_t HealKitsPerSpawn = 99;
    static constexpr lockstep::FP RespawnTime = lockstep::FP(2);
    static constexpr lockstep::FPVector2 PlayerRespawnPosition = lockstep::FPVector2(lockstep::FP(0), lockstep::FP(-12));
    static constexpr lockstep::FP RevivedRotation = lockstep::FP::FromRaw(205887);  // pi
    static constexpr std::int32_t PatrolNPCId = 9004;
    static constexpr lockstep::FPVector2 PatrolStretch = lockstep::FPVector2(lockstep::FP(17), lockstep::FP(0));
    static constexpr std::int64_t LedgerTag = 0x5452494C4C454447;  // the ledger's SubValue.LongValue_1

    ExperienceSystem() : SystemBase("Sim.ExperienceSystem") {}

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    void OnItemGained(Frame& f, lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel) override;

    // The spot of the shield of level 1-4; false for other levels.
    static bool ShieldSpot(std::int32_t level, lockstep::FPVector2& spot);
    // NPC revivals left (0 without the ledger).
    static std::int32_t RemainNPCRespawn(Frame& f);
    // A dummy NPC of id at position and rotation, from the NPC system's stock or made new; false
    // and no entity when the match has no NPC system or the NPC cannot be made.
    static bool CreateDummyNPC(Frame& f, std::int32_t id, std::int32_t level, lockstep::FPVector2 position, lockstep::FP rotation,
                               lockstep::EntityRef& npc);
};

}  // namespace Sim
