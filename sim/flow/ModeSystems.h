#pragma once
// The systems of the match modes: the train (Sim::TrainSystem, battle royale), rounds and arenas
// of round battles (Sim::RoundSystem), the tutorial steps (Sim::TutorialSystem) and the trial
// mode with its dummy targets (Sim::ExperienceSystem). Their per-tick work and signal handlers
// come with each mode's rules.
#include <cstdint>
#include <string>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/System.h"
#include "sim/model/Signals.h"
#include "sim/model/SimAssets.h"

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

class RoundSystem : public lockstep::SystemBase {
public:
    RoundSystem() : SystemBase("Sim.RoundSystem") {}
};

class TutorialSystem : public lockstep::SystemBase {
public:
    TutorialSystem() : SystemBase("Sim.TutorialSystem") {}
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
