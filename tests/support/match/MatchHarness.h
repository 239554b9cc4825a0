#pragma once
// The scripted match harness: a headless match of a few players run from configuration bytes
// and scripted inputs, for the simulation's tests.
//
// The match is built as the client builds one: the runtime configuration is encoded with
// ToByteArray and read back with TryFromByteArray; the asset database is a JSON document built
// in code (AssetDatabaseJson: a flat 40 x 40 map with a ground navigation mesh, water on layer
// 4, bushes on layer 10 tagged 3 and 4, high, middle and low walls on layers 11 to 13, the
// player and kill-marker prototypes); the systems stand in the match's relative order, a
// stand-in for the game-progress system entering Playing on the first tick through
// Utilities::GameStateChange; a LocalSession is fed each player's scripted input every tick
// (none for a dropped player) and, at tick 1, each human's Sim::RuntimePlayer.
//
// The harness's tables (InstallTables) are installed in the process-wide holder for the life of
// a MatchHarness: rule sets 1 (battle royale, squads of 2), 2 (battle royale, solo), 3 (battle
// royale, squads of 3) and 9000 (tutorial), pilot 101 and robot 201 with their skills, the
// configuration keys the combat rules read.
//
// Pilot 101's two active skills are the harness's test skills (kTestSkill1, kTestSkill2), played
// by the harness's own skill script (registered under those ids, so it never meets a unit's
// script): at 0 ms it applies the actions of the skill's first event row to every living enemy
// character within the row's DistanceMax of the caster, in entity order; at kTestSkillEndMs the
// skill ends. Robot 201's skills have rows but no script.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Runner.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"
#include "sim/model/RuntimeConfig.h"

namespace harness {

inline constexpr std::int32_t kSquadRuleSet = 1;     // BattleRoyale, 2 players per team
inline constexpr std::int32_t kSoloRuleSet = 2;      // BattleRoyale, 1 player per team
inline constexpr std::int32_t kTrioRuleSet = 3;      // BattleRoyale, 3 players per team
inline constexpr std::int32_t kTutorialRuleSet = 9000;

// Unit numbers of the harness's one pilot and robot, and their skills.
inline constexpr std::int32_t kPilot = 101;
inline constexpr std::int32_t kRobot = 201;

// The test skills of pilot 101 (PilotSkill1, PilotSkill2) and what their event rows do: an
// Attack of kTestSkill1Damage and of kTestSkill2Damage at every level.
inline constexpr std::int32_t kTestSkill1 = 99001;
inline constexpr std::int32_t kTestSkill2 = 99002;
inline constexpr std::int32_t kTestSkill1Damage = 300;
inline constexpr std::int32_t kTestSkill2Damage = 1500;
inline constexpr std::int32_t kTestSkillEndMs = 500;  // the skill plays for 15 ticks at 30 per second

// Table values the tests measure against.
inline constexpr std::int32_t kPilotHP = 1000;            // HP_Lv 0: 1000 at every level
inline constexpr std::int32_t kRobotMoveSpeed = 5;
inline constexpr std::int64_t kShieldGrade1Raw = 6553;    // just under 0.1: 100 of 1000 hit points
inline constexpr std::int64_t kKhpDefault = 100, kKhpLvRaw = 32768;  // 100 x 1.5^(level - 1)
inline constexpr std::int64_t kKhpDamageRaw = 6553;       // just under 0.1: 10 of 100 knockdown hit points a second
inline constexpr std::int64_t kKhpReviveHpRaw = 19661;    // 0.3 of Max on revival

struct PlayerSpec {
    std::int64_t UID = 0;
    std::int32_t Team = 1;
    lockstep::FPVector2 Start;
    bool IsBot = false;
    bool IsLeader = false;
    std::int32_t PilotLevel = 1;
    std::vector<std::int32_t> PowerStones = {0, 0, 0};
    std::int32_t Killmarker = 0;
};

struct MatchSpec {
    std::int32_t RuleSetID = kSquadRuleSet;
    std::vector<PlayerSpec> Players;
    std::int32_t Seed = 7;
    // Roll back and re-simulate this many ticks after every tick (0: off).
    std::int32_t SyncTestTicks = 0;
    // Systems the test adds after the harness's own (in list order).
    std::function<void(std::vector<std::unique_ptr<lockstep::SystemBase>>&)> ExtraSystems;
};

void InstallTables();
void ClearTables();
// The asset database document.
std::string AssetDatabaseJson();

class MatchHarness {
public:
    explicit MatchHarness(MatchSpec spec);
    ~MatchHarness();
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    // The input a player sends from the next tick on (kept until changed).
    void SetInput(std::int32_t player, const Sim::Input& input);
    // From the next tick on the player's slot sends nothing (a dropped connection) or again.
    void Drop(std::int32_t player);
    void Reconnect(std::int32_t player);
    // Player data sent with the next tick on a slot (bytes as they are).
    void SendPlayerData(std::int32_t slot, std::vector<std::uint8_t> bytes);
    // One tick; false once the sync test failed. Run: ticks in a row, stopping at a failure.
    bool Tick();
    bool Run(std::int32_t ticks);

    Sim::Frame& Frame();
    lockstep::LocalSession& Session() { return *session_; }
    const Sim::RuntimeConfig& Config() const { return config_; }
    const lockstep::AssetDatabase& Assets() const { return db_; }
    // The entity created for the configuration's record index (none when it was not created).
    lockstep::EntityRef Entity(std::int32_t index);
    Sim::Player* Player(std::int32_t index);
    Sim::Character* Character(std::int32_t index);
    Sim::Health* Health(std::int32_t index);
    lockstep::FPVector2 Position(std::int32_t index);
    void SetPosition(std::int32_t index, lockstep::FPVector2 position);
    // The frame checksum after each tick so far (tick 1 first).
    const std::vector<std::uint64_t>& Checksums() const { return checksums_; }

private:
    MatchSpec spec_;
    lockstep::AssetDatabase db_;
    Sim::RuntimeConfig config_;
    std::unique_ptr<lockstep::FrameContext> ctx_;
    std::unique_ptr<lockstep::Simulator> sim_;
    std::unique_ptr<lockstep::LocalSession> session_;
    lockstep::TickInputs next_;
    std::vector<bool> dropped_;
    std::vector<std::uint64_t> checksums_;
};

}  // namespace harness
