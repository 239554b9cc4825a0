/*
 * Checks the bot system, from the choice of its difficulty row through movement, attack, healing
 * and evasion to a whole fight. Most tests build a BotMatch, which installs the tables and starts
 * the match, then set up bots by hand, run Tick or one rule directly, and read the input or the
 * timers the bot was left with. Tick runs the bot system alone, so inputs are decided but nobody
 * is moved by them. The last test builds its own match and runs it in a sync test session. The
 * tables are global and have to be cleared after each match.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/lockstep/KitSystems.h"
#include "platform/lockstep/NavMesh.h"
#include "sim/abilities/Projectiles.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/flow/BotSystems.h"
#include "sim/combat/MatchServices.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/SimAssets.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"

namespace ai_player_system_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using Sim::AIPlayerSystem;
using Sim::FireState;
using Sim::SkillType;

// Builds a table number from its raw fixed-point value, where 65536 is 1.0 and 32768 is 0.5, so
// that tests can name exact limits.
Real RealRaw(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

AiDifficultyTableRow Difficulty(std::int32_t id, std::int32_t evasion = 0) {
    AiDifficultyTableRow r;
    r.Id = id;
    r.AimingTime = RealRaw(65536);
    r.IntervalMin = RealRaw(32768);   // 0.5
    r.IntervalMax = RealRaw(98304);   // 1.5
    r.EvasionProb = evasion;
    r.HealHP = RealRaw(19661);        // 0.3
    r.HealCooltime = 10;
    return r;
}

// A skill row of grade 1: reach [min, max], no charging, the wall type given.
SkillTableRow Skill(std::int32_t id, std::int64_t distanceMin, std::int64_t distanceMax, ::MarkerWallType wall = ::MarkerWallType::None) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    // The key under which the row is looked up later: skill 10101 at grade 1 becomes 101011.
    r.SkillGradeID = id * 10 + 1;
    // The reach is given in whole units and shifted to raw: 10 becomes 655360.
    r.DistanceMin = RealRaw(distanceMin << 16);
    r.DistanceMax = RealRaw(distanceMax << 16);
    r.MarkerWallType = wall;
    return r;
}

// The model tests' map with its grid (so that the map has an inside): 40 x 40, a navigation mesh
// of +-20, a wall box on layer 11 at (5, 5).
constexpr const char* kBotMapJson = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 40, "gridSizeX": 10, "gridSizeY": 10, "gridNodeSize": 4,
   "navMeshes": ["Resources/DB/Map/Test_NavMesh"],
   "staticColliders": [{"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [5, 5], "Layer": 11}]}
]})";

// Bots on that map, with the bot system after the model's systems.
struct BotMatch {
    // Not owned: the match owns the system, so the pointer holds as long as m does.
    AIPlayerSystem* system = nullptr;
    std::unique_ptr<combattest::Match> m;

    explicit BotMatch(std::vector<AiDifficultyTableRow> rows = {Difficulty(1)}, std::int32_t difficulty = 1,
                      std::vector<SkillTableRow> skills = {}) {
        // The tables go in before the systems start, because start-up picks the difficulty row and
        // publishes its evasion.
        flowtest::Install<AiDifficultyTable>(std::move(rows));
        flowtest::Install<SkillTable>(std::move(skills));
        std::vector<std::unique_ptr<lockstep::SystemBase>> extra;
        auto s = std::make_unique<AIPlayerSystem>();
        // Taken before the move below, which leaves s empty.
        system = s.get();
        extra.push_back(std::move(s));
        m = std::make_unique<combattest::Match>(kBotMapJson, std::move(extra));
        m->config.AIDifficulty = difficulty;
        // Config index 1 is a bot and index 0 stays human; the test on sparing humans relies on
        // this.
        m->config.Players[1].IsBot = true;
        // Set before the systems start, as is the difficulty above, so that start-up already sees
        // both.
        f().Global()->NavMeshRef = m->db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;
        f().InitializeSystems();
    }
    // Without this the rows of one test would still be there in the next.
    ~BotMatch() { Tables::Clear(); }
    Sim::Frame& f() { return m->f(); }

    // A body with 1000 health, speed 5 and a team, but without BehaviorAI: a target that the bot
    // system does not steer. Bot adds the parts that make it one.
    EntityRef Fighter(FPVector2 at, std::int32_t team, std::int32_t configIndex = 0) {
        const EntityRef e = m->Body(at);
        lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
        // The first fighter makes the team dictionary; later ones find it. It has to be there
        // before SetTeam.
        if (!f().TryResolveDictionary(f().Global()->Teams(), teams)) f().Global()->SetTeams(f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        Sim::Character c;
        c.EntityRef = e;
        c.MoveSpeed = FP(5);
        Sim::SetTeam(f(), c, team);
        f().Add(e, c);
        Sim::Health h;
        h.Base = h.Current = h.Max = 1000;
        f().Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        p.ConfigIndex = configIndex;
        f().Add(e, p);
        return e;
    }
    EntityRef Bot(FPVector2 at, std::int32_t team = 1, std::int32_t configIndex = 2) {
        const EntityRef e = Fighter(at, team, configIndex);
        f().Add(e, Sim::Aggro{});
        f().Add(e, Sim::BehaviorAI{});
        f().Add(e, lockstep::NavMeshPathfinder{});
        return e;
    }
    // The entity must have the component, as the pointer is used without a test; the same holds
    // for AI and Aim.
    Sim::Player& P(EntityRef e) { return *f().TryGet<Sim::Player>(e); }
    Sim::BehaviorAI& AI(EntityRef e) { return *f().TryGet<Sim::BehaviorAI>(e); }
    void Aim(EntityRef bot, EntityRef target) { f().TryGet<Sim::Aggro>(bot)->Target = target; }
    // The frame number goes up first because some requests are held back until a later frame than
    // the one they were made in. Positions stay as the test set them.
    void Tick() {
        f().SetNumber(f().Number() + 1);
        system->Update(f());
    }
};

TEST(BotDifficulty, ClampedToTheRowsAndItsEvasionPublished) {
    struct Case {
        std::int32_t difficulty, row, evasion;
    };
    // Values below the first row use row 1 and values above the last use row 3, so -4 gives
    // evasion 10 and 9 gives evasion 100.
    for (const Case c : std::vector<Case>{{-4, 1, 10}, {0, 1, 10}, {1, 1, 10}, {2, 2, 20}, {3, 3, 100}, {9, 3, 100}}) {
        BotMatch m({Difficulty(1, 10), Difficulty(2, 20), Difficulty(3, 100)}, c.difficulty);
        EXPECT_EQ(m.f().Global()->AIDifficultyRow, c.row) << c.difficulty;
        EXPECT_EQ(m.f().Global()->AIEvasionProb, c.evasion) << c.difficulty;
    }
    // With no rows at all the result is 0, which is no row.
    EXPECT_EQ(AIPlayerSystem::ClampDifficulty(5, 0), 0);
}

TEST(BotDifficulty, WithoutItsRowTheSystemIdles) {
    // Ids 1 and 7: difficulty 2 clamps to 2, which no row has.
    BotMatch m({Difficulty(1), Difficulty(7)}, 2);
    EXPECT_EQ(m.f().Global()->AIDifficultyRow, 2);
    const EntityRef bot = m.Bot(V(0, 0));
    // A patrol goal ten units away gives the bot a reason to move, so an unchanged input shows
    // that the system did nothing, not that there was nothing to do.
    m.AI(bot).PatrolIndex = 1;
    m.AI(bot).PatrolPosition1 = Sim::NullableFPVector2(V(10, 0));
    // An input that is not empty, so that a system which cleared it would be noticed too.
    Sim::Input before;
    before.SetHealKit(true);
    m.P(bot).BotData.Input = before;
    m.Tick();
    EXPECT_EQ(m.P(bot).BotData.Input, before);
}

TEST(BotMovement, ExactlyTheStoppingDistanceCountsAsArrived) {
    struct Case {
        std::int64_t raw;
        std::int16_t patrolAfter;
        bool moves;
    };
    // The stopping distance is raw 49152, which is 0.75. At exactly that distance the patrol moves
    // on to point 2 without a step; one raw unit more and the bot still walks to point 1.
    for (const Case c : std::vector<Case>{{49152, 2, false}, {49153, 1, true}}) {
        BotMatch m;
        const EntityRef bot = m.Bot(V(0, 0));
        m.AI(bot).PatrolIndex = 1;
        m.AI(bot).PatrolPosition1 = Sim::NullableFPVector2(FPVector2(FP::FromRaw(c.raw), FP::Zero));
        m.Tick();
        EXPECT_EQ(m.AI(bot).PatrolIndex, c.patrolAfter) << c.raw;
        EXPECT_EQ(m.P(bot).BotData.Input.EncodedMovementDirection != 0, c.moves) << c.raw;
    }
}

TEST(BotMovement, WalksTheWayToItsItemAndStopsInReach) {
    BotMatch m;
    const EntityRef bot = m.Bot(V(0, 0));
    const EntityRef item = m.m->Body(V(6, 0), 14);
    Sim::Item it;
    it.Type = Sim::ItemType::SpeedUp;  // always wanted
    it.LootingDuration = FP(1);
    m.f().Add(item, it);
    // Set by hand, so the test does not depend on the scan that finds items.
    m.AI(bot).NearestItem = item;
    m.Tick();  // the new item becomes the destination
    EXPECT_EQ(m.AI(bot).TargetPosition, V(6, 0));
    m.Tick();  // and is walked to: east
    // Raw -102943 is about -1.5708, a quarter turn clockwise from up, which is east.
    EXPECT_EQ(m.P(bot).BotData.Input.EncodedMovementDirection, Sim::EncodeDirectionAngle(FP::FromRaw(-102943)));
    // Nothing moves the bot in this match, so it is put at x 5.25, exactly 0.75 short of the item,
    // where it has to stop.
    m.f().TryGet<lockstep::Transform2D>(bot)->Position = FPVector2(FP(6) - AIPlayerSystem::stoppingDistance, FP::Zero);
    m.Tick();
    EXPECT_EQ(m.P(bot).BotData.Input.EncodedMovementDirection, 0);
}

TEST(BotAttack, RangedShotsHoldUntilAimedAndReleaseBetweenShots) {
    BotMatch m({Difficulty(1)}, 1, {Skill(10101, 2, 10)});
    const EntityRef bot = m.Bot(V(0, 0));
    const EntityRef enemy = m.Fighter(V(0, 5), 2, 1);
    m.P(bot).PilotSkill1.ID = 10101;
    m.P(bot).PilotSkill1.Grade = 1;
    m.Aim(bot, enemy);
    // Copied out of the table under grade ID 101011, since Attack is called directly and takes the
    // row as an argument.
    const SkillTableRow row = *(*Tables::Skill())[101011];
    const AiDifficultyTableRow difficulty = Difficulty(1);
    // Required aiming: (11 x 5/25 x 1.0 + 4) x 0.09999 = 0.61993 s.
    struct Step {
        const char* name;
        std::int64_t aimingRaw;
        bool fire, holding;
        FireState state;
        bool coolTime;
    };
    // The required 0.61993 s is about raw 40628, so 40000 is just short and 42000 is enough. The
    // last two steps have the same aiming time; what differs is the input of the tick before.
    const std::vector<Step> steps = {
        {"not aimed yet: hold", 0, false, true, FireState::PilotSkill1, false},
        {"still short", 40000, false, true, FireState::PilotSkill1, false},
        {"aimed: fire", 42000, true, false, FireState::PilotSkill1, true},
        {"the tick after a shot releases", 42000, false, false, FireState::None, false},
    };
    for (const Step& s : steps) {
        // Aiming time and cool time are set anew for each step, so that the pause drawn by the
        // shot does not hold back the step after it.
        m.P(bot).AimingTime = FP::FromRaw(s.aimingRaw);
        m.P(bot).BotData.GlobalCoolTime = FP::Zero;
        Sim::Input input;
        AIPlayerSystem::Attack(m.f(), bot, SkillType::PilotSkill1, row, difficulty, input);
        EXPECT_EQ(input.Fire(), s.fire) << s.name;
        EXPECT_EQ(input.IsHolding(), s.holding) << s.name;
        EXPECT_EQ(input.FireState, s.state) << s.name;
        const FP cool = m.P(bot).BotData.GlobalCoolTime;
        EXPECT_EQ(cool > FP::Zero, s.coolTime) << s.name;
        // The pause is drawn at random between the row's 0.5 and 1.5, so the limits are checked
        // and not one value.
        if (s.coolTime) {
            EXPECT_GE(cool, FP::FromRaw(32768));
            EXPECT_LE(cool, FP::FromRaw(98304));
            EXPECT_EQ(input.FireAngle(), FP::Zero) << "straight up";
            // The target is 5 away and the reach runs from 2 to 10: (5 - 2) / (10 - 2) is 3/8, raw
            // 24576.
            EXPECT_EQ(input.FireMagnitude().RawValue, 24576) << "3/8 of the reach";
        }
        // Carries the shot over to the next step, which releases because the last input fired.
        m.P(bot).BotData.Input = input;
    }
}

TEST(BotAttack, ChanceNeedsTheSlotAClearLineAndTheReach) {
    struct Case {
        const char* name;
        FPVector2 bot, target;
        ::MarkerWallType wall;
        std::int64_t min, max;
        FireState aiming;
        bool moving;  // the bot walks toward the target
        bool chance;
    };
    const FPVector2 nine = FPVector2(FP::Zero, FP::FromRaw(589770));  // exactly 0.89992 x 10
    // Each case changes what decides it and keeps the rest good. The wall cases are 6 apart, well
    // in reach, with the wall box at (5, 5) between them, so the line of sight alone decides; the
    // pair at distance 10 differs only in the bot's velocity.
    const std::vector<Case> cases = {
        {"exactly at the reach", V(-10, 0), V(-10, 0) + nine, ::MarkerWallType::None, 2, 10, FireState::None, false, true},
        {"just out of reach", V(-10, 0), V(-10, 10), ::MarkerWallType::None, 2, 10, FireState::None, false, false},
        {"out of reach but closing in: the lead", V(-10, 0), V(-10, 10), ::MarkerWallType::None, 2, 10, FireState::None, true, true},
        {"a high wall between", V(5, 2), V(5, 8), ::MarkerWallType::Low, 2, 10, FireState::None, false, false},
        {"a middle skill sees over it", V(5, 2), V(5, 8), ::MarkerWallType::Middle, 2, 10, FireState::None, false, true},
        {"aiming another slot", V(-10, 0), V(-10, 3), ::MarkerWallType::None, 2, 10, FireState::RobotSkill1, false, false},
        {"aiming this slot", V(-10, 0), V(-10, 3), ::MarkerWallType::None, 2, 10, FireState::PilotSkill1, false, true},
        {"melee: the default marker of 3.0", V(-10, 0), V(-10, 3), ::MarkerWallType::None, 0, 0, FireState::None, false, true},
        {"melee beyond it", V(-10, 0), V(-10, 4), ::MarkerWallType::None, 0, 0, FireState::None, false, false},
    };
    for (const Case& c : cases) {
        BotMatch m({Difficulty(1)}, 1, {Skill(10101, c.min, c.max, c.wall)});
        const EntityRef bot = m.Bot(c.bot);
        const EntityRef enemy = m.Fighter(c.target, 2, 1);
        m.P(bot).PilotSkill1.ID = 10101;
        m.P(bot).PilotSkill1.Grade = 1;
        // Aiming with no slot or with the asked slot allows the attack; another slot already being
        // aimed refuses it.
        m.P(bot).AimingFireState = c.aiming;
        // Only the velocity is set: the bot still stands at distance 10, and the chance comes from
        // where it is heading.
        if (c.moving) m.f().TryGet<Sim::Character>(bot)->Velocity = V(0, 5);
        m.Aim(bot, enemy);
        Sim::CharacterSkill* slot = nullptr;
        const SkillTableRow* row = nullptr;
        EXPECT_EQ(AIPlayerSystem::HasAttackChance(m.f(), bot, SkillType::PilotSkill1, slot, row), c.chance) << c.name;
    }
}

TEST(BotAttack, HumansLowOnHealthAreSparedAndATargetWithoutHealthRepeatsTheInput) {
    struct Case {
        const char* name;
        std::int32_t configIndex;  // 0 human, 1 bot
        std::int32_t hp;
        bool notAttackHP;
        bool fires;
    };
    // With 1000 health, 499 is a share of 0.499, under the limit of 0.49995, and 500 is just over
    // it. The bot with 499 shows that the limit protects humans, and the last case that
    // NotAttackHP has to be set for it.
    for (const Case c : std::vector<Case>{{"human at 0.49995 is spared", 0, 499, true, false},
                                          {"human above it is fought", 0, 500, true, true},
                                          {"bot at the same health is fought", 1, 499, true, true},
                                          {"a difficulty that attacks everyone", 0, 100, false, true}}) {
        AiDifficultyTableRow row = Difficulty(1);
        row.NotAttackHP = c.notAttackHP;
        // A skill with reach 0 to 0 is melee and uses the default marker of 3.0, so the target at
        // distance 2 is in reach, and the shot is expected on the first tick.
        BotMatch m({row}, 1, {Skill(10101, 0, 0)});
        const EntityRef bot = m.Bot(V(0, 0));
        const EntityRef enemy = m.Fighter(V(0, 2), 2, c.configIndex);
        m.f().TryGet<Sim::Health>(enemy)->Current = c.hp;
        m.P(bot).PilotSkill1.ID = 10101;
        m.P(bot).PilotSkill1.Grade = 1;
        m.Aim(bot, enemy);
        // Runs the whole system and not Attack alone, so the choice to spare the target is part of
        // what is tested.
        m.Tick();
        EXPECT_EQ(m.P(bot).BotData.Input.Fire(), c.fires) << c.name;
    }
    // The target lost its health: the bot's input stays what it was.
    BotMatch m({Difficulty(1)}, 1, {Skill(10101, 0, 0)});
    const EntityRef bot = m.Bot(V(0, 0));
    const EntityRef enemy = m.Fighter(V(0, 2), 2, 0);
    // The target stays in the frame as an entity and a player; the health alone is gone.
    m.f().Remove<Sim::Health>(enemy);
    m.Aim(bot, enemy);
    Sim::Input last;
    // Movement and fire are both set, so an input that was emptied or decided anew would differ.
    last.SetMovementVector(V(1, 0));
    last.SetFire(true);
    m.P(bot).BotData.Input = last;
    m.Tick();
    EXPECT_EQ(m.P(bot).BotData.Input, last);
}

TEST(BotHealKit, UsedAtTheDifficultysHealthShareThenHeldForItsCoolTime) {
    struct Case {
        const char* name;
        std::int32_t hp;
        std::int16_t kits;
        bool wantsKitItem;
        bool heals;
    };
    // HealHP 0.3 of 1000: at most 300 (raw factor 19661: 299.99...).
    for (const Case c : std::vector<Case>{{"low", 299, 1, false, true},
                                          {"above the share", 301, 1, false, false},
                                          {"no kit", 100, 0, false, false},
                                          {"full hands and a kit to pick up", 900, 2, true, true},
                                          {"full hands, nothing to pick up", 900, 2, false, false}}) {
        BotMatch m;
        const EntityRef bot = m.Bot(V(0, 0));
        m.f().TryGet<Sim::Health>(bot)->Current = c.hp;
        m.P(bot).HealKitCount = c.kits;
        // At 900 health the bot is far above the share and heals just to make room: two kits in
        // hand and another one wanted on the ground.
        if (c.wantsKitItem) {
            const EntityRef item = m.m->Body(V(8, 0), 14);
            Sim::Item it;
            it.Type = Sim::ItemType::HealKit;
            m.f().Add(item, it);
            m.AI(bot).NearestItem = item;
        }
        m.Tick();
        EXPECT_EQ(m.P(bot).BotData.Input.HealKit(), c.heals) << c.name;
        if (!c.heals) continue;
        // The cool time is the HealCooltime of the difficulty row.
        EXPECT_EQ(m.P(bot).BotData.OverriddenHealKitTime, FP(10)) << c.name;
        // Nothing restores the health here, so the low case would heal again at once if the cool
        // time did not hold it.
        m.Tick();
        EXPECT_FALSE(m.P(bot).BotData.Input.HealKit()) << c.name << ": held";
    }
}

TEST(BotTrain, ACarBesideTheBotSendsItBackAlongTheCarsHeading) {
    BotMatch m;
    const EntityRef bot = m.Bot(V(0, 0));
    const EntityRef item = m.m->Body(V(3, 0), 14);
    // The item, the teammate and the blocked time are filled in so that the checks below can see
    // them cleared or replaced by the evasion.
    m.AI(bot).NearestItem = item;
    m.AI(bot).NearestTargetTeammate = m.Bot(V(0, 3));
    m.AI(bot).UntransitionableTime = FP(1);
    // A car heading up (rotation 0): the bot goes BoxHeight down, 6.4994 / 5 seconds of walking.
    Sim::Behavior::OnCollisionWithTrainSideExpected(m.f(), bot, V(2, 0), FP::Zero);
    const Sim::BehaviorAI& ai = m.AI(bot);
    ASSERT_TRUE(Sim::Behavior::HasTarget(ai));
    // The target may lie up to 2 units from the exact spot, which is BoxHeight straight down from
    // the bot.
    EXPECT_LE(FPVector2::Distance(ai.TargetPosition, FPVector2(FP::Zero, -Sim::Behavior::TrainBoxHeight)), FP(2));
    const FP t = ai.TrainEvasionTime;
    // 6.4994 / 5 is about 1.2999 s; 4 raw units allow for fixed-point rounding.
    EXPECT_LE(lockstep::FPMath::Abs(t - Sim::Behavior::TrainBoxHeight / FP(5)).RawValue, 4);
    EXPECT_EQ(ai.UnscheduledTime, t);
    EXPECT_EQ(ai.UntransitionableTime, t);
    // Chasing stays blocked half a second longer than the evasion itself.
    EXPECT_EQ(ai.ChaseBlockTime, t + FP::FromRaw(32768));
    EXPECT_FALSE(ai.NearestItem.IsValid());
    EXPECT_FALSE(ai.NearestTargetTeammate.IsValid());
}

TEST(BotSignals, BotsNearADeathRescanOnTheNextTick) {
    BotMatch m;
    // The two bots stand 4 and 5 units from the death, on either side of the limit. The killer is
    // 15 away and is still asked to rescan.
    const EntityRef near = m.Bot(V(4, 0));
    const EntityRef far = m.Bot(V(5, 0));
    const EntityRef killer = m.Bot(V(-15, 0));
    const EntityRef victim = m.Fighter(V(0, 0), 2, 1);
    // A number other than 0, because 0 in the request field means that nothing was requested.
    m.f().SetNumber(30);
    m.system->OnCharacterDestroy(m.f(), killer, victim);
    EXPECT_EQ(m.P(near).BotData.ForceScanRequestedFrame, 30);
    EXPECT_EQ(m.P(killer).BotData.ForceScanRequestedFrame, 30);
    EXPECT_EQ(m.P(far).BotData.ForceScanRequestedFrame, 0);
    // A request waits for a later frame than its own, so an update at frame 30 leaves it and the
    // one at 31 takes it.
    m.system->Update(m.f());  // the same tick: not yet
    EXPECT_EQ(m.P(near).BotData.ForceScanRequestedFrame, 30);
    m.Tick();
    EXPECT_EQ(m.P(near).BotData.ForceScanRequestedFrame, 0);
}

TEST(BotSignals, PhaseChangeRequestsReroutesThatRunAfterEachBotsDelay) {
    BotMatch m;
    Sim::DangerZone zone;
    zone.Phase = 1;
    zone.LastPhase = 6;
    zone.RadiusStart = FP(12);
    zone.RadiusEnd = FP(6);
    zone.Radius = FP(12);
    const EntityRef z = m.f().Create();
    m.f().Add(z, zone);
    // Inside both radii: no draw at all.
    const EntityRef inside = m.Bot(V(3, 0), 1, 0);
    // A copy of the generator state: if it is equal afterwards, the random stream was not used,
    // and later draws of the match are the same with or without this bot.
    const auto before = m.f().Global()->RngSession;
    m.system->OnDangerZonePhaseChanged(m.f(), zone);
    EXPECT_EQ(m.f().Global()->RngSession.State, before.State);
    EXPECT_EQ(m.AI(inside).RerouteToSafeZoneRequestedFrame, 0);

    // Outside the end circle: requested when the draw in [0, 1] is at least 0.75.
    const EntityRef outside = m.Bot(V(9, 0), 1, 5);
    // A draw succeeds one time in four, so the signal is repeated. Forty misses in a row have odds
    // of about 1 in 100000, and the assertion after the loop would report them.
    for (int attempt = 0; attempt < 40 && m.AI(outside).RerouteToSafeZoneRequestedFrame == 0; ++attempt) {
        m.f().SetNumber(100 + attempt);
        // Drawing from a copy foretells the next value without using it up. This works because the
        // bot inside draws nothing, which leaves the first draw to the one outside.
        auto rng = m.f().Global()->RngSession;
        const bool expected = rng.NextInclusive(FP::Zero, FP::One) >= FP::FromRaw(49152);
        m.system->OnDangerZonePhaseChanged(m.f(), zone);
        EXPECT_EQ(m.AI(outside).RerouteToSafeZoneRequestedFrame != 0, expected);
    }
    const std::int32_t requested = m.AI(outside).RerouteToSafeZoneRequestedFrame;
    // The later checks count from this frame and would mean nothing if no request had been made.
    ASSERT_NE(requested, 0);
    EXPECT_EQ(m.AI(inside).RerouteToSafeZoneRequestedFrame, 0);
    // ConfigIndex 5: 15 ticks later, not one before.
    m.f().SetNumber(requested + 14);
    Sim::Behavior::CheckForceRerouteToSafeZone(m.f(), outside);
    EXPECT_EQ(m.AI(outside).RerouteToSafeZoneRequestedFrame, requested);
    m.f().SetNumber(requested + 15);
    Sim::Behavior::CheckForceRerouteToSafeZone(m.f(), outside);
    EXPECT_EQ(m.AI(outside).RerouteToSafeZoneRequestedFrame, 0);
    ASSERT_TRUE(Sim::Behavior::HasTarget(m.AI(outside)));
    // The new goal has to lie within the end radius of 6, with one unit of tolerance, and not
    // merely within the present radius of 12.
    EXPECT_LE(lockstep::FPVector2::Distance(m.AI(outside).TargetPosition, zone.Position), FP(6) + FP::One);
}

TEST(BotSignals, ZoneHitSendsTheBotToTheCentre) {
    BotMatch m;
    Sim::DangerZone zone;
    zone.Phase = 1;
    zone.LastPhase = 6;
    zone.RadiusStart = zone.Radius = FP(4);
    zone.RadiusEnd = FP(2);
    zone.Position = V(-10, -10);
    const EntityRef z = m.f().Create();
    m.f().Add(z, zone);
    // Far outside the zone, which has radius 4 around (-10, -10), and beside an item it wants: the
    // hit has to win over the item and over the blocked time set below.
    const EntityRef bot = m.Bot(V(10, 10));
    const EntityRef item = m.m->Body(V(11, 10), 14);
    Sim::Item it;
    it.Type = Sim::ItemType::PilotSkillPoint;
    m.f().Add(item, it);
    m.AI(bot).NearestItem = item;
    m.AI(bot).UntransitionableTime = FP(1);
    m.system->OnHitByDangerZone(m.f(), bot);
    EXPECT_FALSE(m.AI(bot).NearestItem.IsValid());
    EXPECT_EQ(m.AI(bot).UnscheduledTime, FP::One);
    ASSERT_TRUE(Sim::Behavior::HasTarget(m.AI(bot)));
    // The exact centre, unlike the reroute on a phase change, which may choose another point in
    // the circle.
    EXPECT_EQ(m.AI(bot).TargetPosition, zone.Position);
}

TEST(BotDodge, EvasionOfTheDifficultyMakesBotsDodgeWithHalfTheirTimeBlocked) {
    // The services are global. They are set before the shot is made, so that its creation reaches
    // the bots, and the default ones are put back at the end for the tests that follow.
    Sim::RegisterMatchFlowServices();
    // Evasion 100 takes chance out of whether the bot dodges; how long it dodges is still drawn.
    BotMatch m({Difficulty(1, 100)}, 1);
    ASSERT_EQ(m.f().Global()->AIEvasionProb, 100);
    const EntityRef bot = m.Bot(V(0, 4));
    const EntityRef shot = m.f().Create();
    lockstep::Transform2D t{V(0, 0), FP::Zero};
    Sim::Projectile projectile;
    const Sim::Projectiles::Base base;
    // The shot starts at the origin with rotation 0, which is up, and the bot stands at (0, 4) in
    // its way.
    base.OnCreate(m.f(), shot, projectile, t, FP::Zero, FP(6), FP::Zero);
    const Sim::BehaviorAI& ai = m.AI(bot);
    const FP h = ai.UnscheduledTime;
    // The time is drawn between 0.75 and 1.25. The other timers follow from it: for 1.0, dodging
    // is blocked for 0.5 and chasing for 1.0.
    EXPECT_GE(h, FP::FromRaw(49152));
    EXPECT_LE(h, FP::FromRaw(81920));
    EXPECT_EQ(ai.DodgeBlockTime, h / FP(2));
    EXPECT_EQ(ai.ChaseBlockTime, h);
    EXPECT_TRUE(Sim::Behavior::HasTarget(ai));
    Sim::SetMatchServices(Sim::DefaultMatchServices());
}

// Handed to the navigation system, which asks it for the mesh of a frame. The reference is read
// from that frame's globals; an asset that is not found gives null.
const lockstep::NavMesh* MatchMesh(lockstep::Frame& frame) {
    const auto& f = static_cast<Sim::Frame&>(frame);
    const auto* asset = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    return asset ? &asset->Mesh : nullptr;
}

// Two bots of two teams, out of reach of each other and aimed at each other: they close in, aim
// and fire through the player system's rules, under the sync test (every tick rolled back and
// simulated again).
TEST(BotFight, TwoBotsCloseInAndFireUnderTheSyncTest) {
    flowtest::Install<AiDifficultyTable>({Difficulty(1)});
    // The reach ends at 7, so the bots, which start 18 apart, have to walk before either can fire.
    flowtest::Install<SkillTable>({Skill(10101, 2, 7)});
    // Navigation and physics are in the early list and the two player systems in the other one.
    // Unlike in BotMatch, movement is simulated here.
    std::vector<std::unique_ptr<lockstep::SystemBase>> early, extra;
    early.push_back(std::make_unique<lockstep::NavigationSystem>(&MatchMesh));
    early.push_back(std::make_unique<Sim::SimplifiedPhysicsSystem>());
    extra.push_back(std::make_unique<Sim::PlayerSystem>());
    extra.push_back(std::make_unique<AIPlayerSystem>());
    combattest::Match m(kBotMapJson, std::move(early), std::move(extra));
    const lockstep::AssetRef mesh = m.db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    // The start state is built in this callback and not on the match's own frame, because the
    // session makes its frames through it. The mesh reference is captured by value, as the
    // callback runs later.
    callbacks.InitFrame = [mesh](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->NavMeshRef = mesh;
        f.Global()->GameState = Sim::GameState::Playing;
        f.Global()->AIDifficultyRow = 1;
        EntityRef bots[2];
        const FPVector2 places[] = {V(-9, -6), V(9, -6)};
        for (int i = 0; i < 2; ++i) {
            const EntityRef e = f.Create();
            bots[i] = e;
            f.Add(e, lockstep::Transform2D{places[i], FP::Zero});
            lockstep::PhysicsCollider2D collider;
            collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            collider.Layer = 8;
            f.Add(e, collider);
            Sim::Character c;
            c.EntityRef = e;
            c.Team = static_cast<std::int16_t>(i + 1);
            c.MoveSpeed = FP(5);
            f.Add(e, c);
            Sim::Health h;
            h.Base = h.Current = h.Max = 1000;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.PlayerRef = Sim::kNoPlayerRef;
            p.PilotSkill1.ID = 10101;
            p.PilotSkill1.Grade = 1;
            p.PilotSkill1.Type = SkillType::PilotSkill1;
            // Written by hand, to agree with the reach of the one skill the bot has.
            p.BotData.LongestSkillDistance = FP(7);
            f.Add(e, p);
            f.Add(e, Sim::BehaviorAI{});
            f.Add(e, lockstep::NavMeshPathfinder{});
        }
        // A second loop, because each bot aims at the other and both entities have to exist first.
        for (int i = 0; i < 2; ++i) {
            Sim::Aggro aggro;
            aggro.Target = bots[1 - i];
            f.Add(bots[i], aggro);
        }
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    const auto positions = [&] {
        std::vector<FPVector2> out;
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        f.FilterWithoutCulling<Sim::BehaviorAI, lockstep::Transform2D>().Each(
            [&](EntityRef, Sim::BehaviorAI*, lockstep::Transform2D* t) { out.push_back(t->Position); });
        return out;
    };
    bool aimed = false, fired = false;
    // Starts at the distance between the two places, (-9, -6) and (9, -6).
    FP closest = FP(18);
    for (int t = 0; t < 240; ++t) {
        // Every player slot gets an empty input on each tick, so what the bots do comes from the
        // bot system.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick()) << "tick " << t;
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        f.FilterWithoutCulling<Sim::Player, Sim::Character>().Each([&](EntityRef, Sim::Player* p, Sim::Character* c) {
            // Gathered over all ticks, since aiming and the current skill may last for a few ticks
            // and be over by the end.
            aimed = aimed || p->IsAiming;
            fired = fired || c->CurrentSkillID == 10101;
        });
        const std::vector<FPVector2> at = positions();
        // Skipped unless both bots are in the frame, which keeps the two indexes valid.
        if (at.size() == 2) closest = lockstep::FPMath::Min(closest, FPVector2::Distance(at[0], at[1]));
    }
    // The failure text is read only when the check fails, so the empty optional of a good run is
    // not dereferenced.
    EXPECT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    // The bots must have come within the skill's reach, which shows that they walked and did not
    // merely turn.
    EXPECT_LT(closest, FP(7));
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(fired);
    // Done by hand, as there is no BotMatch whose destructor would clear the tables.
    Tables::Clear();
}

}  // namespace

}  // namespace ai_player_system_test
