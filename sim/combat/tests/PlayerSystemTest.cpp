// The player system over the scripted match harness: players made from configuration bytes,
// set-up errors, the tick's input handling, bot takeover and the binding of player data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/combat/tests/CombatFixture.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"
#include "tests/support/match/MatchHarness.h"

namespace player_system_test {
namespace {

using harness::MatchHarness;
using harness::MatchSpec;
using harness::PlayerSpec;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using combattest::V;

// Packs a direction into one byte in steps of two degrees, shifted by one so that 0 is left out: 0
// gives 1, 90 gives 46 and 359 gives 180. Odd degrees round down to the even one below. Callers
// keep the angle within 0 to 359, which fits the byte.
Sim::Input Stick(std::int32_t degrees) {
    Sim::Input in;
    in.EncodedMovementDirection = static_cast<std::uint8_t>(degrees / 2 + 1);
    return in;
}

// Three humans (teams 1, 1, 2) and a bot of team 2.
MatchSpec FourPlayers(std::int32_t ruleSet = harness::kSquadRuleSet) {
    MatchSpec spec;
    spec.RuleSetID = ruleSet;
    // After UID, team and start position come the bot flag and the leader flag. Player 0 leads
    // team 1 and record 3 is the bot; team 2 has no leader, which the follower checks rely on. The
    // binding test relies on the UIDs 11 to 14.
    spec.Players = {PlayerSpec{11, 1, V(0, 0), false, true}, PlayerSpec{12, 1, V(2, 0)}, PlayerSpec{13, 2, V(-5, -5)},
                    PlayerSpec{14, 2, V(-6, -5), true}};
    return spec;
}

TEST(RuntimePlayer, EightBytesLittleEndian) {
    struct Case {
        std::int64_t UID;
        std::vector<std::uint8_t> Bytes;
    };
    // The second value has eight different bytes, so any wrong order shows; -2 checks that the
    // sign survives the round trip.
    const Case cases[] = {
        {1, {1, 0, 0, 0, 0, 0, 0, 0}},
        {0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const auto bytes = Sim::RuntimePlayer::ToBytes({c.UID});
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.Bytes);
        ASSERT_TRUE(Sim::RuntimePlayer::TryFromBytes(c.Bytes).has_value());
        EXPECT_EQ(Sim::RuntimePlayer::TryFromBytes(c.Bytes)->UID, c.UID);
    }
    // The length must be exactly eight. The bytes are all 1, so the refusal can come from nothing
    // but the size.
    for (std::size_t n : {0u, 7u, 9u}) EXPECT_FALSE(Sim::RuntimePlayer::TryFromBytes(std::vector<std::uint8_t>(n, 1)).has_value()) << n;
}

TEST(PlayerSystem, CreatesEachPlayerFromTheConfigurationBytes) {
    struct Case {
        std::int32_t RuleSet;
        std::int32_t Shield, ShieldLevel;
    };
    // The rule sets are expected to differ in the starting shield alone; every other check in the
    // loop must hold for both.
    for (const Case c : {Case{harness::kSquadRuleSet, 100, 1}, Case{harness::kTutorialRuleSet, 0, 0}}) {
        SCOPED_TRACE(c.RuleSet);
        MatchHarness m(FourPlayers(c.RuleSet));
        Sim::Frame& f = m.Frame();
        for (std::int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Sim::Player* p = m.Player(i);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->EntityRef, m.Entity(i));
            EXPECT_EQ(m.Health(i)->Max, harness::kPilotHP);
            EXPECT_EQ(m.Health(i)->Current, harness::kPilotHP);
            EXPECT_TRUE(m.Health(i)->ShowOverHeadUi);
            EXPECT_EQ(p->Shield, c.Shield);
            EXPECT_EQ(p->ShieldLevel, c.ShieldLevel);
            EXPECT_EQ(m.Character(i)->MoveSpeed, FP(harness::kRobotMoveSpeed));
            EXPECT_EQ(p->HealKitCooldownTime, FP(5));
            // Read before the first tick, so the position is still the one from the configuration
            // record.
            EXPECT_EQ(m.Position(i), m.Config().Players[static_cast<std::size_t>(i)].StartPosition);
            EXPECT_TRUE(f.Has<Sim::Sight>(m.Entity(i)));
            EXPECT_TRUE(f.IsCullable(m.Entity(i)));
            EXPECT_FALSE(Sim::HasPlayerRef(*p));  // until the player data arrive
            // Slots: (id, grade, level).
            struct Slot {
                const Sim::CharacterSkill& S;
                std::int32_t Id, Grade, Level;
            };
            // Grade 0 does not mean an empty slot: robot skill 2 and the passives start at grade 0
            // yet already have their id, level 1 and cooldown time.
            for (const Slot& s : {Slot{p->RobotPassive, 20100, 0, 1}, Slot{p->RobotSkill1, 20101, 1, 1}, Slot{p->RobotSkill2, 20102, 0, 1},
                                  Slot{p->PilotPassive, 10100, 0, 1}, Slot{p->PilotSkill1, harness::kTestSkill1, 1, 1}, Slot{p->PilotSkill2, harness::kTestSkill2, 1, 1}}) {
                EXPECT_EQ(s.S.ID, s.Id);
                EXPECT_EQ(s.S.Grade, s.Grade);
                EXPECT_EQ(s.S.Level, s.Level);
                EXPECT_EQ(s.S.CooldownTime, FP::One);
            }
        }
        // Leaders and followers; the bot is bot-driven from the start.
        EXPECT_TRUE(f.Has<Sim::Leader>(m.Entity(0)));
        // Player 1 follows the leader of its team. Player 2 shares a team with the bot, neither is
        // flagged as leader, and so its leader stays None.
        EXPECT_EQ(m.Player(1)->BotData.TeamLeaderEntity, m.Entity(0));
        EXPECT_EQ(m.Player(2)->BotData.TeamLeaderEntity, EntityRef::None);
        // Having both Aggro and BehaviorAI is how these tests recognise a player driven as a bot;
        // later checks for takeover look for the same pair.
        EXPECT_TRUE(f.Has<Sim::Aggro>(m.Entity(3)) && f.Has<Sim::BehaviorAI>(m.Entity(3)));
        EXPECT_EQ(m.Player(3)->BotData.LongestSkillDistance, FP(7));
        EXPECT_FALSE(f.Has<Sim::Aggro>(m.Entity(0)));
        Sim::Team* team = nullptr;
        ASSERT_TRUE(Sim::TryGetTeam(f, *m.Character(1), team));
        EXPECT_EQ(f.ResolveList(team->EntitiesPtr).Count(), 2);
        EXPECT_EQ(team->Rank, 2);

        // Tick 1: Playing, and each human bound to its slot.
        ASSERT_TRUE(m.Tick());
        EXPECT_EQ(m.Frame().Global()->GameState, Sim::GameState::Playing);
        for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(m.Player(i)->PlayerRef, lockstep::PlayerRef(i));
        // The bot still has no reference after the tick that binds the humans, so its slot number
        // stays free; the binding test uses that.
        EXPECT_FALSE(Sim::HasPlayerRef(*m.Player(3)));
    }
}

TEST(PlayerSystem, MissingSetUpDataIsAnErrorNamingThePlayerAndNoPlayerIsMade) {
    struct Case {
        const char* Name;
        void (*Break)(combattest::Match&);
        const char* Text;
    };
    // Each case removes one source. The prototype case skips loading the asset, two cases install
    // an empty table, and the last points the configuration at a rule set id without a row.
    const Case cases[] = {
        {"prototype", [](combattest::Match&) {}, "no prototype Resources/DB/Player|EntityPrototype"},
        {"pilot", [](combattest::Match&) { rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{}); },
         "no Pilot row 101"},
        {"robot", [](combattest::Match&) { rk::tables::TableSlot<RobotTable>::value = std::make_shared<const RobotTable>(std::vector<RobotTableRow>{}); },
         "no Robot row 201"},
        {"rule set", [](combattest::Match& m) { m.config.RuleSetID = 77; }, "no RuleSet row 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The plain combat match is used instead of the harness so that CreateBasePlayer can be
        // called alone on a broken set-up.
        combattest::Match m;
        harness::InstallTables();
        if (std::string(c.Name) != "prototype") {
            m.db.LoadJson(R"({"assets": [{"kind": "EntityPrototype", "path": "Resources/DB/Player|EntityPrototype",
                                "components": [{"type": "Transform2D"}]}]})");
        }
        // Comes after the tables and the prototype are in place, so what it breaks is the single
        // thing missing and the log text names it.
        c.Break(m);
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        // Counted before the call so that a half-built entity left behind by a failed creation
        // would show.
        const std::int32_t before = m.f().EntityCount();
        rk::LogCapture log;
        EXPECT_EQ(Sim::PlayerSystem::CreateBasePlayer(m.f(), 1), nullptr);
        EXPECT_EQ(m.f().EntityCount(), before);
        EXPECT_TRUE(log.Contains("player 1 (UID 1001) not created")) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_TRUE(log.Contains(c.Text));
        // With every row and the prototype the same call makes the player.
        if (std::string(c.Name) == "rule set") {
            // This case is mended by one assignment, because its tables and prototype are intact.
            m.config.RuleSetID = harness::kSquadRuleSet;
            EXPECT_NE(Sim::PlayerSystem::CreateBasePlayer(m.f(), 1), nullptr);
        }
        // The next case installs its tables afresh, so a table emptied here cannot leak into it.
        Tables::Clear();
    }
}

TEST(PlayerSystem, InputIsReadOnlyInPlayingAndFinish) {
    struct Case {
        Sim::GameState State;
        bool Moves;
    };
    for (const Case c : {Case{Sim::GameState::Playing, true}, Case{Sim::GameState::Finish, true}, Case{Sim::GameState::RoundFinish, false},
                         Case{Sim::GameState::Result, false}, Case{Sim::GameState::Ready_2, false}}) {
        SCOPED_TRACE(static_cast<int>(c.State));
        MatchHarness m(FourPlayers());
        // The first tick enters Playing and binds player 0 to slot 0. Without it the player would
        // have no reference and would read its bot input instead of the stick.
        ASSERT_TRUE(m.Tick());
        // Overwrites the state only after the binding tick, so the second tick is the one that
        // runs under the state being tested.
        m.Frame().Global()->GameState = c.State;
        // A second sign besides movement: where input is read, the cooldown also counts down from
        // 1, and in the other states it must stand still.
        m.Player(0)->PilotSkill1.Cooldown = FP::One;
        m.SetInput(0, Stick(0));  // up
        ASSERT_TRUE(m.Tick());
        const FPVector2 v = m.Character(0)->Velocity;
        EXPECT_EQ(v == FPVector2(FP::Zero, FP(harness::kRobotMoveSpeed)), c.Moves) << v.X.RawValue << "," << v.Y.RawValue;
        EXPECT_EQ(m.Player(0)->PilotSkill1.Cooldown < FP::One, c.Moves);
    }
}

TEST(PlayerSystem, LevelUpsAndAimingEvents) {
    MatchHarness m(FourPlayers());
    ASSERT_TRUE(m.Tick());
    // One point, both level-ups in one tick: only pilot skill 1.
    m.Player(0)->SkillPoints = 1;
    Sim::Input up;
    up.SetSkill1LevelUp(true);
    up.SetSkill2LevelUp(true);
    m.SetInput(0, up);
    ASSERT_TRUE(m.Tick());
    // Skill 1 is served first and takes the single point, going from grade 1 to 2. Skill 2 then
    // finds no point, so its grade stays 1 and the points stop at 0 instead of -1.
    EXPECT_EQ(m.Player(0)->PilotSkill1.Grade, 2);
    EXPECT_EQ(m.Player(0)->PilotSkill2.Grade, 1);
    EXPECT_EQ(m.Player(0)->SkillPoints, 0);

    // Holding the aim: begin, then aiming; releasing ends it once.
    Sim::Input aim;
    // Naming a slot and holding together make an aim; the magnitude of one half sets how far it
    // reaches.
    aim.FireState = Sim::FireState::PilotSkill2;
    aim.SetIsHolding(true);
    aim.SetFireMagnitude(FP::_0_5);
    m.SetInput(0, aim);
    ASSERT_TRUE(m.Tick());
    EXPECT_TRUE(m.Player(0)->IsAiming);
    EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::AimingBegin);
    EXPECT_EQ(m.Player(0)->AimingFireState, Sim::FireState::PilotSkill2);
    // Linear between the row's shortest and longest distance: 2 + (7 - 2) * 0.5 = 4.5.
    EXPECT_EQ(m.Player(0)->AimingDistance, FP(2) + (FP(7) - FP(2)) * FP::_0_5);
    ASSERT_TRUE(m.Tick());
    EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::Aiming);
    // A default input clears the holding flag and the fire state together, which counts as
    // releasing the aim.
    m.SetInput(0, Sim::Input{});
    ASSERT_TRUE(m.Tick());
    EXPECT_FALSE(m.Player(0)->IsAiming);
    EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::AimingEnd);
    // A byte that names no fireable slot aims nothing.
    Sim::Input passive = aim;
    // Copied from the working aim, still held at half magnitude, so the fire state is the only
    // reason for it to be ignored.
    passive.FireState = Sim::FireState::PilotPassive;
    m.SetInput(0, passive);
    ASSERT_TRUE(m.Tick());
    EXPECT_FALSE(m.Player(0)->IsAiming);
    EXPECT_EQ(m.Player(0)->AimingFireState, Sim::FireState::None);
}

TEST(PlayerSystem, DroppedPlayerIsBotifiedOnVerifiedFramesAndHandedBack) {
    MatchHarness m(FourPlayers());
    ASSERT_TRUE(m.Tick());
    m.Drop(1);
    ASSERT_TRUE(m.Tick());
    Sim::Frame& f = m.Frame();
    // The dropped player gets the same pair of components as a configured bot, and its longest
    // skill distance is filled in at takeover.
    EXPECT_TRUE(f.Has<Sim::Aggro>(m.Entity(1)) && f.Has<Sim::BehaviorAI>(m.Entity(1)));
    EXPECT_EQ(m.Player(1)->BotData.LongestSkillDistance, FP(7));
    EXPECT_FALSE(f.Has<Sim::Aggro>(m.Entity(0)));
    // The bot's own input drives it now.
    m.Player(1)->BotData.Input = Stick(90);
    // Cleared so that a velocity after the tick must come from that tick, not from earlier
    // movement.
    m.Character(1)->Velocity = {};
    ASSERT_TRUE(m.Tick());
    EXPECT_NE(m.Character(1)->Velocity, FPVector2{});
    m.Reconnect(1);
    ASSERT_TRUE(m.Tick());
    // Both components have to go; either one left behind fails the check.
    EXPECT_FALSE(f.Has<Sim::Aggro>(m.Entity(1)) || f.Has<Sim::BehaviorAI>(m.Entity(1)));
    EXPECT_TRUE(f.Has<Sim::Aggro>(m.Entity(3)));  // a configured bot stays one

    // Predicted frames never change who drives a player.
    auto* system = f.Context().Systems().Find<Sim::PlayerSystem>();
    // Update is called directly so that the test can choose the verified flag. Player 2 is flagged
    // absent for both calls: the predicted one must leave it alone, and the verified one must then
    // turn it into a bot.
    f.SetVerified(false);
    f.SetPlayerInputFlags(lockstep::PlayerRef(2), lockstep::Frame::PlayerNotPresent);
    system->Update(f);
    EXPECT_FALSE(f.Has<Sim::Aggro>(m.Entity(2)));
    f.SetVerified(true);
    system->Update(f);
    EXPECT_TRUE(f.Has<Sim::Aggro>(m.Entity(2)));
}

TEST(PlayerSystem, PlayerDataBindOnlyWhatTheyMayClaim) {
    // Encodes a UID as the eight bytes a client sends, so that all cases but the short one get
    // past the length check.
    const auto uid = [](std::int64_t v) {
        const auto b = Sim::RuntimePlayer::ToBytes({v});
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    struct Case {
        const char* Name;
        std::int32_t Slot;
        std::vector<std::uint8_t> Data;
        bool DropSlot1;
        lockstep::PlayerRef Player1After;
        const char* Warning;
    };
    // Slot 3 is free because the bot is not bound to it, so it plays the new connection. UID 12 is
    // player 1, on slot 1: its claim from slot 3 succeeds once slot 1 is dropped, but from slot 0
    // it fails, since player 0 holds that slot. A null warning means the log is not checked, not
    // that it must be empty.
    const Case cases[] = {
        {"too short", 3, {1, 2, 3, 4, 5, 6, 7}, false, lockstep::PlayerRef(1), "are not a runtime player"},
        {"uid 0", 3, uid(0), false, lockstep::PlayerRef(1), "names UID 0"},
        {"unknown uid", 3, uid(99), false, lockstep::PlayerRef(1), nullptr},
        {"its slot is present", 3, uid(12), false, lockstep::PlayerRef(1), "stays bound to slot 1"},
        {"reconnect on a new slot", 3, uid(12), true, lockstep::PlayerRef(3), nullptr},
        {"a slot bound to another", 0, uid(12), true, lockstep::PlayerRef(1), "slot 0 is bound to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MatchHarness m(FourPlayers());
        ASSERT_TRUE(m.Tick());
        if (c.DropSlot1) m.Drop(1);
        m.SendPlayerData(c.Slot, c.Data);
        // Opened after the set-up tick, so warnings from the first binding cannot satisfy the
        // check.
        rk::LogCapture log(rk::LogLevel::Warning);
        ASSERT_TRUE(m.Tick());
        EXPECT_EQ(m.Player(1)->PlayerRef, c.Player1After);
        // Player 0 must keep its slot in every case, above all in the last, where the claim for
        // player 1 arrives on slot 0.
        EXPECT_EQ(m.Player(0)->PlayerRef, lockstep::PlayerRef(0));
        if (c.Warning) {
            EXPECT_TRUE(log.Contains(c.Warning));
        }
        // A reconnected player acts on its new slot and is no bot.
        if (c.Player1After == lockstep::PlayerRef(3)) {
            EXPECT_FALSE(m.Frame().Has<Sim::Aggro>(m.Entity(1)));
            // Input goes to slot 3 while the player's record index is 1, so movement shows that
            // input follows the new reference and not the index.
            m.SetInput(3, Stick(0));
            m.Character(1)->Velocity = {};
            ASSERT_TRUE(m.Tick());
            EXPECT_EQ(m.Character(1)->Velocity, FPVector2(FP::Zero, FP(harness::kRobotMoveSpeed)));
        }
    }
}

TEST(PlayerSystem, ChecksumsRepeatAndSurviveTheSyncTest) {
    // Every input depends on the tick number alone, so each run gets the same sequence. The
    // remainders keep stick angles below 360 and the magnitude below 1; the aim is held while t %
    // 20 is under 12 and then released, giving repeated begins and ends.
    const auto script = [](MatchHarness& m, std::int32_t t) {
        m.SetInput(0, Stick((t * 13) % 360));
        Sim::Input aim;
        aim.FireState = Sim::FireState::RobotSkill1;
        aim.SetIsHolding(t % 20 < 12);
        aim.SetFireMagnitude(FP::FromRaw((t * 977) % 65536));
        aim.SetFireAngle(FP::FromRaw(t * 1000));
        aim.SetHealKit(t % 7 == 0);
        m.SetInput(1, aim);
        m.SetInput(2, Stick((t * 29) % 360));
        // Player 2 is absent from tick 20 to tick 45, so takeover by the bot and the hand-back are
        // both part of the compared checksums.
        if (t == 20) m.Drop(2);
        if (t == 45) m.Reconnect(2);
    };
    const auto run = [&](std::int32_t syncTicks) {
        MatchSpec spec = FourPlayers();
        spec.SyncTestTicks = syncTicks;
        MatchHarness m(spec);
        for (std::int32_t t = 1; t <= 60; ++t) {
            script(m, t);
            EXPECT_TRUE(m.Tick()) << t;
        }
        EXPECT_FALSE(m.Session().SyncFailure().has_value()) << m.Session().SyncFailure().value_or("");
        return m.Checksums();
    };
    const auto first = run(0);
    // The first repeat shows that equal input gives equal checksums; the run with 15 sync-test
    // ticks must match them too, so the test mode may not disturb the match.
    EXPECT_EQ(first, run(0));
    EXPECT_EQ(first, run(15));
    // Guards the comparisons above: a checksum that never changed would make them pass without
    // proving anything.
    EXPECT_NE(first.front(), first.back());
}

TEST(PlayerSystem, AimingDistanceAndTurning) {
    SkillTableRow row;
    // Shifting by 16 writes whole numbers on the raw scale, here 2 and 10.
    row.DistanceMin.RawFP = 2 << 16;
    row.DistanceMax.RawFP = 10 << 16;
    Sim::Player p;
    // Half the stick gives 2 + (10 - 2) * 0.5 = 6. A magnitude of 3 is capped at 1, so the next
    // line yields 10 and not 26.
    EXPECT_EQ(Sim::PlayerSystem::CalculateAimingDistance(p, row, FP::_0_5), FP(6));
    EXPECT_EQ(Sim::PlayerSystem::CalculateAimingDistance(p, row, FP(3)), FP(10));
    row.ChargingTime.RawFP = 2 << 16;  // charging: the time held counts, not the stick
    p.AimingTime = FP::One;
    // Held for 1 of 2 charging units, the distance is halfway, 6, although the stick is at zero;
    // the full 2 reach 10.
    EXPECT_EQ(Sim::PlayerSystem::CalculateAimingDistance(p, row, FP::Zero), FP(6));
    p.AimingTime = FP(2);
    EXPECT_EQ(Sim::PlayerSystem::CalculateAimingDistance(p, row, FP::Zero), FP(10));

    struct Turn {
        FP Current, Target, Speed, Result;
    };
    const FP q = FP::PiQuarter;
    // Each step turns by at most Speed and stops at the target: a speed of 1 towards a quarter pi,
    // about 0.785, lands on the target without overshooting. In the last case the angles are 200
    // raw units apart across the seam at pi, so the step goes up by 50, the short way, instead of
    // back through zero.
    for (const Turn t : {Turn{FP::Zero, q, FP::FromRaw(1000), FP::FromRaw(1000)}, Turn{FP::Zero, -q, FP::FromRaw(1000), FP::FromRaw(-1000)},
                         Turn{FP::Zero, q, FP::One, q}, Turn{FP::Pi - FP::FromRaw(100), -FP::Pi + FP::FromRaw(100), FP::FromRaw(50), FP::Pi - FP::FromRaw(50)}})
        EXPECT_EQ(Sim::Utilities::GetNextAngle(t.Current, t.Target, t.Speed), t.Result);
    // Fixes the convention the other angles rest on: zero points along +y.
    EXPECT_EQ(Sim::Utilities::GetAngle(FPVector2(FP::Zero, FP::One)), FP::Zero);
}

}  // namespace

}  // namespace player_system_test
