// One fight over the scripted match harness, as a table of scripted cases: five players (two
// squads of 2 and one solo player) or four solo players, made from configuration bytes and the
// JSON asset database, acting through their inputs and the harness's test skills.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LeaderSystem.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "tests/support/match/MatchHarness.h"

namespace {

using harness::MatchHarness;
using harness::MatchSpec;
using harness::PlayerSpec;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using State = Sim::PlayerBattleState;

// Whole map units, exact in fixed point; Hundredths below takes hundredths of a unit, so
// Hundredths(1450, 1000) is the point (14.5, 10).
FPVector2 V(std::int32_t x, std::int32_t y) { return {FP(x), FP(y)}; }
FPVector2 Hundredths(std::int64_t x, std::int64_t y) { return {FP::FromFraction(x, 100), FP::FromFraction(y, 100)}; }

// Players of the squad fight: 0 and 1 (team 1, 0 leads, 0's kill marker 77), 2 and 3 (team 2,
// 2 leads, 3 a bot), 4 alone on team 3 and carrying power stone 302. Everyone starts out of the
// others' skill reach (7 at grade 1).
MatchSpec SquadFight() {
    // The cases rely on these starting distances: player 0 stands about 8.2 from teammate 1 and
    // about 11.2 from players 2 and 4, so a case must move someone before a skill can hit. Fields
    // left out of an entry keep the PlayerSpec defaults: level 1, no stones, marker 0, neither bot
    // nor leader.
    MatchSpec spec;
    spec.RuleSetID = harness::kSquadRuleSet;
    spec.Players = {
        PlayerSpec{101, 1, V(0, 0), false, true, 1, {0, 0, 0}, 77},
        PlayerSpec{102, 1, V(-2, 8)},
        PlayerSpec{201, 2, V(-10, -5), false, true},
        PlayerSpec{202, 2, V(-12, -5), true},
        PlayerSpec{301, 3, V(10, -5), false, false, 1, {302, 0, 0}},
    };
    return spec;
}

// The same players, each alone on a team, under the solo rules (no squad system).
MatchSpec SoloFight() {
    // Dropping the last entry removes the stone carrier, so only indices 0 to 3 exist here and
    // loops over this spec stop at 4. Teams become index + 1; the bot and leader flags stay as the
    // squad fight set them.
    MatchSpec spec = SquadFight();
    spec.RuleSetID = harness::kSoloRuleSet;
    spec.Players.pop_back();
    for (std::size_t i = 0; i < spec.Players.size(); ++i) spec.Players[i].Team = static_cast<std::int32_t>(i + 1);
    return spec;
}

// One byte holds the heading in steps of 2 degrees, shifted by one so that 0 degrees does not
// encode as zero: 0 gives 1, 90 gives 46, 270 gives 136. An odd angle falls to the even one below
// it. In these cases 0 moves toward +Y, 90 toward -X and 270 toward +X.
Sim::Input Stick(std::int32_t degrees) {
    Sim::Input in;
    in.EncodedMovementDirection = static_cast<std::uint8_t>(degrees / 2 + 1);
    return in;
}

// Sets both the slot and the fire flag. The aiming case sets a slot with the holding flag instead,
// which aims without firing.
Sim::Input Fire(Sim::FireState slot) {
    Sim::Input in;
    in.FireState = slot;
    in.SetFire(true);
    return in;
}

Sim::Input HealKit() {
    Sim::Input in;
    in.SetHealKit(true);
    return in;
}

// Player `who` fires a slot for one tick, then lets go.
void FireOnce(MatchHarness& m, std::int32_t who, Sim::FireState slot) {
    // The harness keeps an input until it is changed, so the empty input after the tick is what
    // makes this a single press. It also replaces whatever the player was sending before, a stick
    // included. The effects of the shot's own tick can be checked as soon as this returns.
    m.SetInput(who, Fire(slot));
    ASSERT_TRUE(m.Tick());
    m.SetInput(who, Sim::Input{});
}

// The viewer must have a character, as the pointer is dereferenced unchecked. The cases run a tick
// between moving a player and asking, so that the answer belongs to the new positions.
bool Sees(MatchHarness& m, std::int32_t viewer, std::int32_t target) { return Sim::IsVisible(m.Frame(), *m.Character(viewer), m.Entity(target)); }

// A player without a Health component reads as 0 hit points, so a comparison against full health
// counts that player as hurt.
std::int32_t Hp(MatchHarness& m, std::int32_t i) { return m.Health(i) ? m.Health(i)->Current : 0; }

std::vector<EntityRef> Markers(MatchHarness& m) {
    std::vector<EntityRef> out;
    m.Frame().FilterWithoutCulling<Sim::Killmarker>().Each([&](EntityRef e, Sim::Killmarker*) { out.push_back(e); });
    return out;
}

// Runs ticks until the player's battle state leaves `state` (at most `limit`); the ticks run.
std::int32_t RunWhile(MatchHarness& m, std::int32_t who, State state, std::int32_t limit) {
    // The state is read before each tick, so a player already out of `state` gives 0. A failed
    // tick gives -1. A result equal to `limit` does not tell whether the state was left on the
    // last tick, so callers check the state afterwards. The player is fetched again each round
    // rather than held across ticks.
    std::int32_t ticks = 0;
    while (ticks < limit && m.Player(who)->BattleData.State == state) {
        if (!m.Tick()) return -1;
        ++ticks;
    }
    return ticks;
}

// What the leader system asks of the bots (the bot rules' SetDestination).
std::vector<EntityRef> gCalled;
// Only records who was called and moves nobody, so a bot stays where a case put it. The list is
// shared by all the cases, so a case that reads it must clear it first.
void RecordDestination(Sim::Frame&, EntityRef entity, FPVector2, FP, FP, bool) { gCalled.push_back(entity); }

// Spec is a function so that each case builds its own fresh MatchSpec. Script receives the harness
// before its first tick, which lets a case check the state as created.
struct FightCase {
    const char* Name;
    std::function<MatchSpec()> Spec;
    std::function<void(MatchHarness&)> Script;
};

const std::vector<FightCase>& FightCases() {
    // Built on the first call and kept for the process. The cases share no match: positions,
    // damage and cooldowns of one never reach the next.
    static const std::vector<FightCase> cases = {
        {"created with HP, shield and slots", SquadFight,
         [](MatchHarness& m) {
             // These values must be there before any tick has run. The shield is the grade 1 share
             // rounded up: 1000 x 6553 / 65536 is 99.99, hence 100.
             for (std::int32_t i = 0; i < 5; ++i) {
                 EXPECT_EQ(m.Health(i)->Max, harness::kPilotHP) << i;
                 EXPECT_EQ(m.Player(i)->Shield, 100) << i;
                 EXPECT_EQ(m.Player(i)->PilotSkill1.ID, harness::kTestSkill1) << i;
                 EXPECT_EQ(m.Player(i)->PilotSkill2.ID, harness::kTestSkill2) << i;
                 EXPECT_EQ(m.Player(i)->RobotSkill1.ID, harness::kRobot * 100 + 1) << i;
             }
             ASSERT_TRUE(m.Tick());
             EXPECT_EQ(m.Frame().Global()->GameState, Sim::GameState::Playing);
         }},
        {"no shield under the tutorial rules",
         [] {
             MatchSpec s = SoloFight();
             s.RuleSetID = harness::kTutorialRuleSet;
             return s;
         },
         [](MatchHarness& m) {
             for (std::int32_t i = 0; i < 4; ++i) {
                 EXPECT_EQ(m.Player(i)->Shield, 0) << i;
                 EXPECT_EQ(m.Player(i)->ShieldLevel, 0) << i;
             }
         }},
        {"a stick moves MoveSpeed x dt at the next tick, x 0.8 in water", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(1, V(-10, 10));  // in the water
             // Copies taken after the move into the water; the steps below are measured from them.
             const FPVector2 land = m.Position(0), water = m.Position(1);
             m.SetInput(0, Stick(0));
             m.SetInput(1, Stick(0));
             ASSERT_TRUE(m.Tick());  // the velocity is set
             EXPECT_EQ(m.Position(0), land);
             ASSERT_TRUE(m.Tick());  // and moves
             const FP step = FP(harness::kRobotMoveSpeed) * m.Frame().DeltaTime();
             EXPECT_EQ(m.Position(0), land + FPVector2(FP::Zero, step));
             // The water factor is written as one minus raw 13107, that is raw 52429, because the
             // positions are compared for exact equality. Writing it as a rounded 0.8, or
             // multiplying in another order, could differ in the last raw unit.
             EXPECT_EQ(m.Position(1), water + FPVector2(FP::Zero, FP(harness::kRobotMoveSpeed) * (FP::One - FP::FromRaw(13107)) * m.Frame().DeltaTime()));
         }},
        {"a stick stops at the mesh edge by the north wall", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(0, V(10, 17));
             m.SetInput(0, Stick(0));
             // The first tick only sets the velocity, so 19 steps of about 0.167 remain, over 3
             // units from a start 1 unit short of the edge. The walk would pass 18 if nothing
             // stopped it.
             ASSERT_TRUE(m.Run(20));
             const FP step = FP(harness::kRobotMoveSpeed) * m.Frame().DeltaTime();
             EXPECT_LE(m.Position(0).Y, FP(18));
             // Together with the line above, this puts the stop within one step of the edge,
             // between about 17.83 and 18. The unchanged X below shows there was no sliding
             // sideways.
             EXPECT_GT(m.Position(0).Y + step, FP(18));
             EXPECT_EQ(m.Position(0).X, FP(10));
         }},
        {"aiming raises AimingEnd once", SquadFight,
         [](MatchHarness& m) {
             Sim::Input aim;
             aim.FireState = Sim::FireState::PilotSkill1;
             aim.SetIsHolding(true);
             m.SetInput(0, aim);
             ASSERT_TRUE(m.Run(3));
             EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::Aiming);
             m.SetInput(0, Sim::Input{});
             ASSERT_TRUE(m.Tick());
             EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::AimingEnd);
             m.Frame().TakeEvents();
             // Further idle ticks leave the type at AimingEnd, so the type alone does not say that
             // an aim is under way; IsAiming does.
             ASSERT_TRUE(m.Run(3));
             EXPECT_EQ(m.Player(0)->AimingEventType, Sim::AimingEventType::AimingEnd);
             EXPECT_FALSE(m.Player(0)->IsAiming);
         }},
        {"fire hits the enemies in reach, not teammates or those beyond", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(1, V(2, 0));   // teammate in reach
             m.SetPosition(2, V(-3, 4));  // enemy at 5
             m.SetPosition(3, Hundredths(0, -710));  // enemy at 7.1
             FireOnce(m, 0, Sim::FireState::PilotSkill1);
             EXPECT_EQ(m.Character(0)->CurrentSkillID, harness::kTestSkill1);
             EXPECT_EQ(m.Player(0)->PilotSkill1.Cooldown, FP::One);
             // 300: the shield's 100 first, then 200 hit points.
             EXPECT_EQ(m.Player(2)->Shield, 0);
             EXPECT_EQ(Hp(m, 2), harness::kPilotHP - 200);
             // One player for each reason to be spared: 1 is a teammate, 3 is just out of reach,
             // and 4 is still at its start about 11.2 away.
             for (std::int32_t untouched : {1, 3, 4}) {
                 EXPECT_EQ(Hp(m, untouched), harness::kPilotHP) << untouched;
                 EXPECT_EQ(m.Player(untouched)->Shield, 100) << untouched;
             }
             // The skill plays its 500 ms, hits nobody again, and ends.
             std::int32_t ticks = 0;
             while (ticks < 30 && Sim::IsSkillPlaying(*m.Character(0))) {
                 ASSERT_TRUE(m.Tick());
                 ++ticks;
             }
             // A thirtieth of a second cut to 16 fractional bits is raw 2184, so 15 ticks add up
             // to 32760, just short of the 32768 of half a second. The sixteenth tick passes it.
             // The bound of 30 in the loop keeps a skill that never ends from hanging the test.
             EXPECT_EQ(ticks, 16);
             EXPECT_EQ(Hp(m, 2), harness::kPilotHP - 200);
         }},
        {"fire is not queued while a skill plays", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             FireOnce(m, 0, Sim::FireState::PilotSkill1);
             ASSERT_TRUE(Sim::IsSkillPlaying(*m.Character(0)));
             // Fire on the other, ready slot while the first skill plays: not used, but aimed.
             m.SetInput(0, Fire(Sim::FireState::PilotSkill2));
             ASSERT_TRUE(m.Run(5));
             EXPECT_EQ(m.Character(0)->CurrentSkillID, harness::kTestSkill1);
             EXPECT_TRUE(m.Player(0)->PilotSkill2.IsReady());
             EXPECT_EQ(m.Player(0)->AimingFireState, Sim::FireState::PilotSkill2);
             // Let go; once the first skill ends nothing fires by itself.
             m.SetInput(0, Sim::Input{});
             // With the 5 ticks above this makes 25, beyond the 16 the skill needs to end, so a
             // queued shot would have had time to go off. The press that follows shows that the
             // slot itself works.
             ASSERT_TRUE(m.Run(20));
             EXPECT_FALSE(Sim::IsSkillPlaying(*m.Character(0)));
             EXPECT_TRUE(m.Player(0)->PilotSkill2.IsReady());
             FireOnce(m, 0, Sim::FireState::PilotSkill2);
             EXPECT_EQ(m.Character(0)->CurrentSkillID, harness::kTestSkill2);
             EXPECT_FALSE(m.Player(0)->PilotSkill2.IsReady());
         }},
        {"a heal kit from stone 302", SquadFight,
         [](MatchHarness& m) {
             EXPECT_EQ(m.Player(4)->HealKitCount, 1);
             EXPECT_EQ(m.Player(4)->SkillPoints, 1);
             EXPECT_EQ(m.Player(1)->HealKitCount, 0);
             ASSERT_TRUE(m.Tick());
             // Two hits of 300 in one tick: shield gone, 500 hit points left.
             m.SetPosition(4, V(3, 0));
             // Puts player 1 at 2 and player 0 at 3 from the target, both within reach.
             m.SetPosition(1, V(5, 0));
             // Set before FireOnce so that both shots fall in the same tick. FireOnce releases
             // only its own player, hence the separate release of player 1 afterwards.
             m.SetInput(1, Fire(Sim::FireState::PilotSkill1));
             FireOnce(m, 0, Sim::FireState::PilotSkill1);
             m.SetInput(1, Sim::Input{});
             ASSERT_EQ(Hp(m, 4), 500);
             m.SetInput(4, HealKit());
             ASSERT_TRUE(m.Tick());
             EXPECT_EQ(Hp(m, 4), 800);  // floor(1000 x HealPack_RecoveryRate 0.3)
             EXPECT_EQ(m.Player(4)->HealKitCount, 0);
             EXPECT_EQ(m.Player(4)->UsedHealkitCount, 1);
             EXPECT_EQ(m.Player(4)->HealKitCooldown, FP(5));
             // The heal button is still held, since the input was never cleared, so this tick is a
             // second request. The cooldown of 5 is running as well.
             ASSERT_TRUE(m.Tick());  // no kit left
             EXPECT_EQ(Hp(m, 4), 800);
         }},
        {"a squad member knocked down is revived from 3.74 in 5 s", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(2, V(3, 0));
             // 1500 exceeds the 1100 of shield and hit points together. Player 2 goes down instead
             // of dying because teammate 3 still stands.
             FireOnce(m, 0, Sim::FireState::PilotSkill2);
             ASSERT_EQ(m.Player(2)->BattleData.State, State::PreKnockdown);
             // Must come after the shot: this place is about 4.8 from the shooter, so a teammate
             // moved here earlier would be hit too. Raw 245105 lies just inside 3.75, which is raw
             // 245760.
             m.SetPosition(3, FPVector2(FP(3), FP::FromRaw(245105)));  // 3.74 from the fallen
             EXPECT_EQ(RunWhile(m, 2, State::PreKnockdown, 40), 30);  // 1 s, the tick of the hit included
             ASSERT_EQ(m.Player(2)->BattleData.State, State::Knockdown);
             // Five seconds are raw 327680 and 150 ticks of 2184 give 327600, so one more tick is
             // needed. The revived player then has 0.3 of 1000 hit points.
             EXPECT_EQ(RunWhile(m, 2, State::Knockdown, 400), 151);
             EXPECT_EQ(m.Player(2)->BattleData.State, State::Normal);
             EXPECT_EQ(Hp(m, 2), 300);
         }},
        {"a squad member knocked down is drained to death from 3.76", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(2, V(3, 0));
             FireOnce(m, 0, Sim::FireState::PilotSkill2);
             // Again placed only after the shot, and this time beyond 3.75, raw 245760, so no
             // revival starts and the drain runs on.
             m.SetPosition(3, FPVector2(FP(3), FP::FromRaw(245760 + 1311)));  // 3.76
             RunWhile(m, 2, State::PreKnockdown, 40);
             ASSERT_EQ(m.Player(2)->BattleData.State, State::Knockdown);
             // A second needs 31 ticks, as 30 x 2184 is 65520, below 65536. Ten drains of 10 empty
             // the 100 knockdown points, which gives 310.
             EXPECT_EQ(RunWhile(m, 2, State::Knockdown, 400), 310);  // 10 of 100 each 31 ticks
             EXPECT_EQ(m.Player(2)->BattleData.State, State::Dead);
             EXPECT_TRUE(m.Character(2)->IsDead);
         }},
        {"a solo player dies at once and leaves the killer's marker; the first kill's two stacks", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             // Player 4 has no teammate, so the same 1500 damage that knocks down a squad member
             // kills in the tick of the hit.
             m.SetPosition(4, V(3, 0));
             FireOnce(m, 0, Sim::FireState::PilotSkill2);
             EXPECT_EQ(m.Player(4)->BattleData.State, State::Dead);
             EXPECT_TRUE(m.Character(4)->IsDead);
             const auto markers = Markers(m);
             // An assertion, not an expectation, because the next line reads the first element.
             // Going through a const frame there selects read-only access to the component.
             ASSERT_EQ(markers.size(), 1u);
             const Sim::Killmarker& k = *std::as_const(m.Frame()).Get<Sim::Killmarker>(markers[0]);
             EXPECT_EQ(k.Id, 77);
             EXPECT_EQ(k.Source, m.Entity(0));
             // Two stacks: the second kill-bonus row, 20 % more hit points; shield scaled with them.
             EXPECT_EQ(m.Player(0)->KillCount, 1);
             EXPECT_EQ(m.Player(0)->KillBonus, 2);
             EXPECT_EQ(m.Health(0)->Max, 1199);  // 1000 + floor(1000 x 20 x raw 655)
             EXPECT_EQ(m.Health(0)->Current, 1199);
             EXPECT_EQ(m.Player(0)->MaxShield, 120);  // ceil(0.0999 x 1199)
             EXPECT_EQ(m.Player(0)->Shield, 120);
         }},
        {"a kill by no player leaves no marker", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             // Damage is applied directly, between ticks and with no source entity; 5000 is well
             // over the 1100 a player can take, so death follows within the call.
             Sim::OnDamaged(m.Frame(), *m.Character(4), EntityRef::None, 5000, Sim::SkillType::Unknown);
             EXPECT_TRUE(m.Character(4)->IsDead);
             EXPECT_TRUE(Markers(m).empty());
         }},
        {"in bush 3: unseen from the open and from bush 4, seen from bush 3 within 7.79", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(0, Hundredths(1450, 1000));  // bush 3 covers x 5..15, y 8..12
             struct Where {
                 FPVector2 Viewer;
                 bool Seen;
             };
             // The first viewer is only about 6 away, inside the 7.79 limit, so it is the bush
             // that hides the target and not the distance. The last two stand in the same bush at
             // 14.5 - 6.71 = 7.79 and 14.5 - 6.69 = 7.81, either side of the limit.
             for (const Where w : {Where{V(10, 6), false}, Where{V(10, -10), false}, Where{Hundredths(671, 1000), true},
                                   Where{Hundredths(669, 1000), false}}) {
                 m.SetPosition(2, w.Viewer);
                 ASSERT_TRUE(m.Tick());
                 EXPECT_EQ(Sees(m, 2, 0), w.Seen) << w.Viewer.X.RawValue << "," << w.Viewer.Y.RawValue;
             }
         }},
        {"the open is seen up to 50", SoloFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             // The two players stand mirrored about the origin on the diagonal, because a 40 x 40
             // map has no straight row of 50. Offsets of 17.64 give a distance of about 49.9, and
             // 17.72 about 50.1.
             for (const auto& [at, seen] : {std::pair{Hundredths(1764, 1764), true}, std::pair{Hundredths(1772, 1772), false}}) {
                 m.SetPosition(0, FPVector2(-at.X, -at.Y));
                 m.SetPosition(1, at);
                 ASSERT_TRUE(m.Tick());
                 EXPECT_EQ(Sees(m, 0, 1), seen) << at.X.RawValue;
             }
         }},
        {"sneak 5 is seen at 4.9, not at 5.1", SoloFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             // Added once and still in force for both distances. Both are far below the 50 of open
             // sight, so only the buff can hide player 1.
             Sim::AddBuff(m.Frame(), *m.Character(1), Sim::CharacterBuffType::Sneak, m.Entity(1), Sim::NullableFP(), FP(5), 1, 0, 0);
             for (const auto& [x, seen] : {std::pair{490, true}, std::pair{510, false}}) {
                 m.SetPosition(0, V(0, 0));
                 m.SetPosition(1, Hundredths(x, 0));
                 ASSERT_TRUE(m.Tick());
                 EXPECT_EQ(Sees(m, 0, 1), seen) << x;
             }
         }},
        {"a hit reveals a player in the bush for 0.5 s", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(2, V(10, 10));  // in bush 3
             m.SetPosition(0, V(10, 5));   // in the open, 5 away
             ASSERT_TRUE(m.Tick());
             // Without this check the count below would prove nothing, as the target might have
             // been visible all along. The skill needs no sight of its target, so the shot lands
             // anyway.
             ASSERT_FALSE(Sees(m, 0, 2));
             FireOnce(m, 0, Sim::FireState::PilotSkill1);
             ASSERT_LT(Hp(m, 2), harness::kPilotHP);
             std::int32_t seenTicks = 0;
             // Counting starts after the tick of the hit. Thirty ticks are twice the reveal time,
             // enough to see it end as well.
             for (std::int32_t t = 0; t < 30; ++t) {
                 ASSERT_TRUE(m.Tick());
                 if (Sees(m, 0, 2)) ++seenTicks;
             }
             EXPECT_EQ(seenTicks, 16);  // 0.5 s is 15 ticks and a little
             EXPECT_FALSE(Sees(m, 0, 2));
         }},
        {"a 6-unit move at 30 arrives in 0.2 s with the layer restored", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             // A plain move runs while MoveTick <= MoveTime: seven steps of a unit, one past the
             // target; a fixed-distance move shortens its last step and lands on it.
             for (const bool fixed : {false, true}) {
                 SCOPED_TRACE(fixed);
                 // Each variant moves a different player, so the second starts from an untouched
                 // position and layer.
                 const std::int32_t who = fixed ? 1 : 0;
                 const FPVector2 from = m.Position(who);
                 const Sim::MovementProcess p = Sim::MoveToPosition(m.Frame(), m.Entity(who), from + V(6, 0), FP(30), 20, false, fixed);
                 // 6 / 30 is 0.2, raw 13107. Six ticks of raw 2184 make 13104, still not above it,
                 // which is why a plain move gets its seventh step.
                 EXPECT_EQ(p.MoveTime.RawValue, 13107);
                 const auto layer = [&] { return m.Frame().Get<lockstep::PhysicsCollider2D>(m.Entity(who))->Layer; };
                 EXPECT_EQ(layer(), 20);
                 std::int32_t ticks = 0;
                 // The component is present for as long as the move is under way; its removal
                 // marks the arrival.
                 while (ticks < 20 && m.Frame().Has<Sim::MovementProcess>(m.Entity(who))) {
                     ASSERT_TRUE(m.Tick());
                     ++ticks;
                 }
                 // Seven ticks at 30, then the arrival; the fixed move adds its short landing steps.
                 if (fixed) {
                     EXPECT_LE(ticks, 10);
                 } else {
                     EXPECT_EQ(ticks, 8);
                 }
                 EXPECT_EQ(layer(), 8);
                 ASSERT_TRUE(m.Tick());  // the last velocity is spent
                 const FP moved = m.Position(who).X - from.X;
                 if (fixed) {
                     EXPECT_LE((moved - FP(6)).RawValue, 8) << moved.RawValue;
                     EXPECT_GE((moved - FP(6)).RawValue, -8) << moved.RawValue;
                 } else {
                     // Built from DeltaTime because a step is slightly under one unit, 30 x 2184 =
                     // 65520 of 65536, so seven steps fall just short of 7. The fixed move above
                     // is allowed 8 raw units, about 0.0001, around its target.
                     EXPECT_EQ(moved, FP(30) * m.Frame().DeltaTime() * FP(7));
                 }
                 EXPECT_EQ(m.Position(who).Y, from.Y);
             }
         }},
        {"a bot farther than 8 from its leader is called back", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             for (const auto& [raw, called] : {std::pair{std::int64_t{517734}, false}, std::pair{std::int64_t{530842}, true}}) {  // 7.9, 8.1
                 gCalled.clear();
                 // Restarting the leader's timer gives both distances the same place in its
                 // schedule, so the five ticks contain its check each time. Eight units are raw
                 // 524288, between the two offsets.
                 m.Frame().Get<Sim::Leader>(m.Entity(2))->ElapsedTime = FP::Zero;
                 m.SetPosition(3, m.Position(2) + FPVector2(FP::FromRaw(raw), FP::Zero));
                 ASSERT_TRUE(m.Run(5));  // one scheduled tick of the leader
                 EXPECT_EQ(!gCalled.empty(), called) << raw;
                 if (called) {
                     EXPECT_EQ(gCalled.front(), m.Entity(3));
                 }
             }
         }},
        {"a fallen leader hands over to the first other Dead member", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             Sim::ForceDead(m.Frame(), *m.Player(1));
             ASSERT_TRUE(m.Character(1)->IsDead);
             // The death of an ordinary member leaves the leader in place.
             EXPECT_TRUE(m.Frame().Has<Sim::Leader>(m.Entity(0)));
             m.SetPosition(0, V(-10, -2));
             FireOnce(m, 2, Sim::FireState::PilotSkill2);
             ASSERT_TRUE(m.Character(0)->IsDead);  // no standing teammate: no knockdown
             EXPECT_FALSE(m.Frame().Has<Sim::Leader>(m.Entity(0)));
             // The role goes to player 1 although that player is already dead.
             EXPECT_TRUE(m.Frame().Has<Sim::Leader>(m.Entity(1)));
         }},
        {"a leader drained to death while its teammate lives hands over to nobody", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.SetPosition(0, V(-10, -2));  // 3 from player 2; the teammate is 12.8 away
             FireOnce(m, 2, Sim::FireState::PilotSkill2);
             ASSERT_EQ(m.Player(0)->BattleData.State, State::PreKnockdown);
             RunWhile(m, 0, State::PreKnockdown, 40);
             RunWhile(m, 0, State::Knockdown, 400);
             ASSERT_TRUE(m.Character(0)->IsDead);
             EXPECT_EQ(m.Player(1)->BattleData.State, State::Normal);
             // Only team 2's leader remains. Team 1 has none, although player 1 is alive, in
             // contrast to the case above where the teammate was dead.
             for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(m.Frame().Has<Sim::Leader>(m.Entity(i)), i == 2) << i;
         }},
        {"a dropped player is botified and handed back", SquadFight,
         [](MatchHarness& m) {
             ASSERT_TRUE(m.Tick());
             m.Drop(1);
             ASSERT_TRUE(m.Tick());
             // The Aggro component is what tells a bot-driven character here: it appears one tick
             // after the drop and is gone one tick after the return.
             EXPECT_TRUE(m.Frame().Has<Sim::Aggro>(m.Entity(1)));
             m.Reconnect(1);
             ASSERT_TRUE(m.Tick());
             EXPECT_FALSE(m.Frame().Has<Sim::Aggro>(m.Entity(1)));
             EXPECT_TRUE(m.Frame().Has<Sim::Aggro>(m.Entity(3)));  // the configured bot stays one
         }},
    };
    return cases;
}

TEST(HarnessFight, ScriptedCases) {
    // The hook is static, not part of a match, so it is set once for all cases and cleared at the
    // end. An assertion that fails inside a script leaves only that script, so the loop and the
    // clearing still run.
    Sim::LeaderSystem::SetSetDestinationHook(&RecordDestination);
    for (const FightCase& c : FightCases()) {
        SCOPED_TRACE(c.Name);
        // Declared inside the loop so that each harness is destroyed before the next is built; the
        // tables it installs are process-wide and last only as long as it does.
        MatchHarness m(c.Spec());
        c.Script(m);
    }
    Sim::LeaderSystem::SetSetDestinationHook(nullptr);
}

// The whole fight by inputs only: the same checksums on every run, and no mismatch while each
// tick is rolled back and simulated again 15 ticks deep.
TEST(HarnessFight, ChecksumsRepeatAndSurviveTheSyncTest) {
    // The inputs depend on the tick number alone, which is what makes the runs comparable. Later
    // calls replace earlier ones for the same player: at tick 25 player 0 fires skill 1 in place
    // of the stick, and at tick 50 skill 2. Player 1 is away from tick 80 to 99, so the bot
    // takeover and return are covered too.
    const auto script = [](MatchHarness& m, std::int32_t t) {
        m.SetInput(0, t < 40 ? Stick(180) : Sim::Input{});  // down toward team 2 and the solo player
        m.SetInput(2, t < 40 ? Stick(270) : Sim::Input{});  // east
        m.SetInput(4, t < 40 ? Stick(90) : Sim::Input{});   // west
        if (t % 25 == 0) m.SetInput(0, Fire(t % 50 == 0 ? Sim::FireState::PilotSkill2 : Sim::FireState::PilotSkill1));
        if (t % 30 == 5) m.SetInput(2, Fire(Sim::FireState::PilotSkill1));
        if (t == 70) m.SetInput(4, HealKit());
        if (t == 80) m.Drop(1);
        if (t == 100) m.Reconnect(1);
    };
    const auto run = [&](std::int32_t syncTicks) {
        MatchSpec spec = SquadFight();
        spec.SyncTestTicks = syncTicks;
        MatchHarness m(spec);
        for (std::int32_t t = 1; t <= 150; ++t) {
            script(m, t);
            // An expectation rather than an assertion, since this lambda returns a value and a
            // gtest assertion needs a void function.
            EXPECT_TRUE(m.Tick()) << t;
        }
        EXPECT_FALSE(m.Session().SyncFailure().has_value()) << m.Session().SyncFailure().value_or("");
        // The fight did happen: someone was hit.
        std::int32_t hurt = 0;
        for (std::int32_t i = 0; i < 5; ++i)
            if (Hp(m, i) < harness::kPilotHP || m.Player(i)->Shield < 100) ++hurt;
        // Guards against an empty success: a match in which nothing happened would repeat its
        // checksums just as well.
        EXPECT_GT(hurt, 0);
        // The return type is deduced as a plain vector, so the checksums are copied out before the
        // harness is destroyed.
        return m.Checksums();
    };
    // The reference run without rollback. Whole vectors are compared, one checksum for each of the
    // 150 ticks, so a difference in the middle counts even if the final states agree.
    const auto first = run(0);
    EXPECT_EQ(first, run(0));
    EXPECT_EQ(first, run(15));
}

}  // namespace
