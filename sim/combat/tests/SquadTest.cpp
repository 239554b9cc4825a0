// The squad rules over the scripted match harness: knockdown, revive, the knockdown drain,
// the fall of a whole team, and deaths without squads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SquadSystem.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "tests/support/match/MatchHarness.h"

namespace squad_test {
namespace {

using harness::MatchHarness;
using harness::MatchSpec;
using harness::PlayerSpec;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using State = Sim::PlayerBattleState;
using combattest::V;

// Team 1: players 0 and 1 (and 2 when three); team 2: the last player, far away.
MatchSpec Squad(std::int32_t members = 2, std::int32_t ruleSet = harness::kSquadRuleSet) {
    MatchSpec spec;
    spec.RuleSetID = ruleSet;
    // Team members stand one unit apart along y, within revival reach of each other, so a test
    // that needs a distance has to move them. The enemy is pushed last, which makes its player
    // index equal to members: 2 for the default squad, 3 with three members.
    for (std::int32_t i = 0; i < members; ++i) spec.Players.push_back(PlayerSpec{100 + i, 1, V(0, i)});
    spec.Players.push_back(PlayerSpec{200, 2, V(-15, -15)});
    return spec;
}

// Deals damage straight through the combat code, outside a tick. Its immediate effects can
// therefore be checked right after the call. The victim must still have its character, since the
// pointer is dereferenced.
void Hit(MatchHarness& m, std::int32_t victim, std::int32_t source, std::int32_t value) {
    Sim::OnDamaged(m.Frame(), *m.Character(victim), m.Entity(source), value, Sim::SkillType::Unknown);
}

// Knocks player 0 down and runs the pre-knockdown second out; returns the tick of the knockdown.
void KnockDown(MatchHarness& m) {
    // The fatal gtest macros used here return without a value, so this helper has to stay void.
    ASSERT_TRUE(m.Tick());
    Hit(m, 0, static_cast<std::int32_t>(m.Config().Players.size()) - 1, 5000);
    ASSERT_EQ(m.Player(0)->BattleData.State, State::PreKnockdown);
    EXPECT_TRUE(Sim::IsBuffExists(m.Frame(), *m.Character(0), Sim::CharacterBuffType::Invincible));
    EXPECT_TRUE(Sim::IsBuffExists(m.Frame(), *m.Character(0), Sim::CharacterBuffType::CanNotSkill));
    // The loop stops at the tick that changes the state, so callers count their own ticks from the
    // very start of the knockdown. The bound is 31 and not 30 because 30 steps add up to slightly
    // less than a second.
    for (int t = 0; t < 31 && m.Player(0)->BattleData.State == State::PreKnockdown; ++t) ASSERT_TRUE(m.Tick());
    ASSERT_EQ(m.Player(0)->BattleData.State, State::Knockdown);
    EXPECT_EQ(m.Health(0)->Current, harness::kKhpDefault);
    EXPECT_FALSE(Sim::IsBuffExists(m.Frame(), *m.Character(0), Sim::CharacterBuffType::Invincible));
}

// Each row runs a knockdown to its end, by revival or by death, and checks the exact tick counts
// on the way.
TEST(Squad, KnockedDownMemberIsRevivedNearAndDrainedFar) {
    struct Case {
        std::int64_t DistanceRaw;
        std::int32_t Revivers;
        bool Revived;
    };
    // 3.74 and 3.76 units; the reach is strictly below raw 245733 (about 3.7496).
    const Case cases[] = {{245105, 1, true}, {245760 + 1311, 1, false}, {245105, 2, true}, {245732, 1, true}, {245733, 1, false}};
    // Filled by the first row with one reviver and compared in the row with two, so a one-reviver
    // row that succeeds must stay ahead of it in the table.
    std::int32_t oneReviverTicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DistanceRaw);
        SCOPED_TRACE(c.Revivers);
        MatchHarness m(Squad(1 + c.Revivers));
        KnockDown(m);
        // The first reviver is placed along x and the second along y, both at the row's distance,
        // so with two of them both are in reach from different sides.
        for (std::int32_t r = 1; r <= c.Revivers; ++r)
            m.SetPosition(r, m.Position(0) + FPVector2(r == 1 ? FP::FromRaw(c.DistanceRaw) : FP::Zero, r == 1 ? FP::Zero : FP::FromRaw(c.DistanceRaw)));
        // Grades the revival takes one from.
        m.Player(0)->RobotSkill1.Grade = 3;
        m.Player(0)->PilotSkill2.Grade = 2;
        std::int32_t ticks = 0;
        std::vector<std::int32_t> drains;
        std::int32_t hp = m.Health(0)->Current;
        // 400 ticks leave room for either ending: a revival takes 151 and the drain kills at 31 x
        // 10 = 310.
        while (ticks < 400 && m.Player(0)->BattleData.State == State::Knockdown) {
            ASSERT_TRUE(m.Tick());
            ++ticks;
            // The tick just run may have ended the knockdown, and the slow speed and the locks
            // hold only while it lasts.
            if (m.Player(0)->BattleData.State == State::Knockdown) {
                EXPECT_EQ(m.Character(0)->MoveSpeed, FP(2));
                EXPECT_TRUE(m.Character(0)->HealKitLock && m.Character(0)->LootingLock);
            }
            // Death takes the health component away (no round system).
            const std::int32_t now = m.Health(0) ? m.Health(0)->Current : 0;
            if (now != hp) {
                drains.push_back(ticks);
                hp = now;
            }
        }
        if (c.Revived) {
            EXPECT_EQ(m.Player(0)->BattleData.State, State::Normal);
            // The step is a little under 1/30 s, so 150 ticks leave the gauge just short of 100
            // and one more is needed.
            EXPECT_EQ(ticks, 151);  // 5 s: 100 / (20 x dt) ticks, rounded up
            if (c.Revivers == 1 && oneReviverTicks == 0) oneReviverTicks = ticks;
            if (c.Revivers == 2) {
                EXPECT_EQ(ticks, oneReviverTicks);  // no faster
            }
            EXPECT_EQ(m.Health(0)->Current, 300);
            EXPECT_EQ(m.Player(0)->RobotSkill1.Grade, 2);
            EXPECT_EQ(m.Player(0)->PilotSkill1.Grade, 1);
            EXPECT_EQ(m.Player(0)->PilotSkill2.Grade, 1);
            EXPECT_FALSE(Sim::IsBuffExists(m.Frame(), *m.Character(0), Sim::CharacterBuffType::CanNotSkill));
            EXPECT_FALSE(m.Character(0)->HealKitLock);
            EXPECT_EQ(m.Character(0)->MoveSpeed, FP(harness::kRobotMoveSpeed));
            EXPECT_EQ(m.Player(0)->BattleData.ResurrectionValue, FP::Zero);
        } else {
            // 10 of 100 hit points at each full second (the excess of SubTime dropped: 31 ticks
            // apart), dead after the tenth.
            EXPECT_EQ(m.Player(0)->BattleData.State, State::Dead);
            EXPECT_TRUE(m.Character(0)->IsDead);
            ASSERT_EQ(drains.size(), 10u);
            // The expected ticks are 31, 62 and so on up to 310. The tenth is recorded through the
            // missing health component, which reads as 0 after 10.
            for (std::size_t i = 0; i < drains.size(); ++i) EXPECT_EQ(drains[i], static_cast<std::int32_t>(31 * (i + 1))) << i;
        }
    }
}

TEST(Squad, WithoutAStandingTeammateADropIsDeath) {
    struct Case {
        const char* Name;
        std::int32_t RuleSet;
        std::int32_t Members;
        bool TeammateDead;
    };
    const Case cases[] = {
        {"solo rules", harness::kSoloRuleSet, 1, false},
        {"solo rules, a teammate configured", harness::kSoloRuleSet, 2, false},
        {"squad whose other member is dead", harness::kSquadRuleSet, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MatchHarness m(Squad(c.Members, c.RuleSet));
        ASSERT_TRUE(m.Tick());
        const std::int32_t enemy = c.Members;
        // The teammate is marked dead by hand, in both the character flag and the battle state, so
        // no damage or kill is involved.
        if (c.TeammateDead) {
            m.Character(1)->IsDead = true;
            m.Player(1)->BattleData.State = State::Dead;
        }
        (void)m.Frame().TakeEvents();
        // No tick follows: the death and its events must come out of this call itself. Events
        // queued by the first tick were dropped just before.
        Hit(m, 0, enemy, 5000);
        EXPECT_TRUE(m.Character(0)->IsDead);
        EXPECT_EQ(m.Player(0)->BattleData.State, State::Dead);
        // The player system logs the kill as a kill and tells the view the player is gone.
        bool killLog = false, destroyed = false;
        for (auto& e : m.Frame().TakeEvents()) {
            // The Id tells the concrete event type, so it has to be compared before the cast. The
            // flags accumulate, so a later event for another target can't reset them.
            if (e->Id == Sim::EventKillLogEvent::ID) {
                const auto& k = static_cast<const Sim::EventKillLogEvent&>(*e);
                killLog = killLog || (k.Target == m.Entity(0) && k.LogType == Sim::KillLogType::Kill);
            }
            if (e->Id == Sim::EventPlayerDestroyEvent::ID) destroyed = destroyed || static_cast<const Sim::EventPlayerDestroyEvent&>(*e).Target == m.Entity(0);
        }
        EXPECT_TRUE(killLog);
        EXPECT_TRUE(destroyed);
    }
}

TEST(Squad, WhenTheLastStandingMemberFallsTheWholeTeamDies) {
    MatchHarness m(Squad(2));
    KnockDown(m);
    Hit(m, 1, 2, 5000);  // the other member is knocked down too: nobody stands
    ASSERT_EQ(m.Player(1)->BattleData.State, State::PreKnockdown);
    // The second member is only in its pre-knockdown when hit; the team's fall is settled by the
    // next tick. A single tick also rules out the drain as the cause of player 0's death.
    ASSERT_TRUE(m.Tick());
    EXPECT_EQ(m.Player(0)->BattleData.State, State::Dead);
    EXPECT_EQ(m.Player(1)->BattleData.State, State::Dead);
    EXPECT_TRUE(m.Character(0)->IsDead && m.Character(1)->IsDead);
}

TEST(Squad, TheGaugeStaysWithinItsBounds) {
    MatchHarness m(Squad(2));
    KnockDown(m);
    Sim::Player& p = *m.Player(0);
    bool success = true;
    // One step adds 20 x dt, about 0.67, so 99.5 would pass 100 and has to be cut to it. The
    // function is called directly to get exactly one step.
    p.BattleData.ResurrectionValue = FP(99) + FP::_0_5;
    m.SetPosition(1, m.Position(0) + FPVector2(FP::One, FP::Zero));
    EXPECT_TRUE(Sim::SquadSystem::IsResurrecting(m.Frame(), *m.Character(0), p, p.BattleData, success));
    EXPECT_EQ(p.BattleData.ResurrectionValue, FP(100));
    EXPECT_TRUE(success);
    m.SetPosition(1, m.Position(0) + FPVector2(FP(10), FP::Zero));
    // Raw 100 is about 0.0015, less than a step out of reach takes away, so the gauge must stop at
    // zero. The variable success still holds true from the first call, so the false below has to
    // be written by this one.
    p.BattleData.ResurrectionValue = FP::FromRaw(100);
    EXPECT_FALSE(Sim::SquadSystem::IsResurrecting(m.Frame(), *m.Character(0), p, p.BattleData, success));
    EXPECT_EQ(p.BattleData.ResurrectionValue, FP::Zero);
    EXPECT_FALSE(success);
}

}  // namespace

namespace {

// The growth compounds per level above 1: level 3 gives 100 x 1.5 x 1.5 = 225. Level 0 counts like
// level 1, and the largest level must end at the int32 maximum instead of wrapping.
TEST(Squad, KnockdownHitPointsGrowWithThePilotLevelAndSaturate) {
    struct Case {
        std::int16_t Level;
        std::int32_t HitPoints;
    };
    // KHP_Default 100, KHP_Lv 0.5.
    for (const Case c : {Case{0, 100}, Case{1, 100}, Case{2, 150}, Case{3, 225}, Case{32767, 2147483647}}) {
        SCOPED_TRACE(c.Level);
        MatchHarness m(Squad(2));
        ASSERT_TRUE(m.Tick());
        // The level is set before the hit, so it is in place when the knockdown hit points are
        // worked out.
        m.Player(0)->PilotLevel = c.Level;
        Hit(m, 0, 2, 5000);
        // KnockDown can't be used here, as it expects the default hit points. The first drain
        // needs 31 ticks of knockdown, so health is still full when it is checked.
        for (int t = 0; t < 31; ++t) ASSERT_TRUE(m.Tick());
        ASSERT_EQ(m.Player(0)->BattleData.State, State::Knockdown);
        EXPECT_EQ(m.Health(0)->Current, c.HitPoints);
    }
}

}  // namespace

}  // namespace squad_test
