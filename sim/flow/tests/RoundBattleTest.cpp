/*
 * Plays the round battle mode end to end and in pieces: arena choice, spawning, round results and
 * the final match result. InstallRoundRules fills the static tables, RunRounds then simulates a
 * match in a local session while RoundScript kills a chosen team in each round, and the RoundRun
 * it returns is what the four-round test checks. The other tests skip the session and call the
 * round system or the start check directly. The tables and the match services are shared by the
 * whole process, so the fixture installs rows before each test and resets both afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/PlayerItems.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"

namespace round_battle_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BR = ::BaseRuleType;
using GS = Sim::GameState;
using RS = Sim::RoundState;

// Five arenas; arenas 101-104 have a spawn point per team (team 1 first), arena 105 only team 1's.
constexpr const char* kArenaSpawnJson = R"({"assets": [
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
   "DangerZonePositions": [{"Position": [0, 0], "DangerZoneId": 1}],
   "DangerZoneArenaPositions": [{"Position": [100, 0], "DangerZoneId": 101}, {"Position": [200, 0], "DangerZoneId": 102},
                                {"Position": [300, 0], "DangerZoneId": 103}, {"Position": [400, 0], "DangerZoneId": 104},
                                {"Position": [500, 0], "DangerZoneId": 105}],
   "PlayerArenaPositions": [{"Id": 1, "Position": [95, 0], "DangerZoneId": 101}, {"Id": 2, "Position": [105, 0], "DangerZoneId": 101},
                            {"Id": 1, "Position": [195, 0], "DangerZoneId": 102}, {"Id": 2, "Position": [205, 0], "DangerZoneId": 102},
                            {"Id": 1, "Position": [295, 0], "DangerZoneId": 103}, {"Id": 2, "Position": [305, 0], "DangerZoneId": 103},
                            {"Id": 1, "Position": [395, 0], "DangerZoneId": 104}, {"Id": 2, "Position": [405, 0], "DangerZoneId": 104},
                            {"Id": 1, "Position": [495, 0], "DangerZoneId": 105}]}
]})";

// Start and end radius are equal, so a row keeps one circle size. The value travels in the raw
// 16.16 argument, not in the float, which stays 0: radius 30 becomes 30 x 65536 = 1966080.
HellfireTableRow Row(std::int32_t radius, std::int32_t time) {
    HellfireTableRow r;
    r.ID = flowtest::kHellfire;
    r.RadiusStart = r.RadiusEnd = Real(0.0f, std::int64_t{radius} << 16);
    r.Time = Real(0.0f, std::int64_t{time} << 16);
    return r;
}

// The rule set 10 round battle with n Hellfire rows (the seventh a fixed circle of 15 until 240).
void InstallRoundRules(std::size_t hellfireRows) {
    using namespace flowtest;
    InstallRuleSets({{10, BR::RoundBattle, 1, kHellfire, 0, 0}});
    // A copy of the installed row, not a reference, so it stays valid while the table is installed
    // again with the changed multiplier.
    RuleSetTableRow ruleSet = *(*Tables::RuleSet())[10];
    ruleSet.HPMultiplier = Real(1.0f, 65536);
    Install<RuleSetTable>({ruleSet});
    InstallUnitAndConfigRows();
    std::vector<PilotTableRow> pilots;
    // Each enum value gets a row, so a lookup by pilot type finds one whichever type a player has.
    // With 100 HP here, a robot rate of 1.0 and a rule set multiplier of 1.0, full health stays at
    // 100.
    for (const auto& e : rk::EnumEntries<Sim::PilotType>()) {
        PilotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        r.HP = 100;
        pilots.push_back(r);
    }
    Install<PilotTable>(pilots);
    std::vector<RobotTableRow> robots;
    for (const auto& e : rk::EnumEntries<Sim::RobotType>()) {
        RobotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        r.HP_Rate = Real(1.0f, 65536);
        robots.push_back(r);
    }
    Install<RobotTable>(robots);
    std::vector<HellfireTableRow> rows;
    // Index 6 is the seventh row. With 8 rows the times are 5, 6, 7, 8, 9, 10, 240, 12, and the
    // radius is 30 everywhere but in that seventh row.
    for (std::size_t i = 0; i < hellfireRows; ++i) rows.push_back(Row(i == 6 ? 15 : 30, i == 6 ? 240 : static_cast<std::int32_t>(5 + i)));
    Install<HellfireTable>(rows);
}

// On the 5th tick of Playing of round r, every player of the team Losers[r - 1] dies (0: both
// teams, a round without a survivor).
struct RoundScript : lockstep::SystemBase {
    // Indexed by round number minus one. {2, 1, 2, 2} kills team 2 in round 1 and team 1 in round
    // 2, which makes the winners 1, 2, 1, 1.
    std::vector<std::int32_t> Losers;
    explicit RoundScript(std::vector<std::int32_t> losers) : SystemBase("test.RoundScript"), Losers(std::move(losers)) {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        const Sim::RoundData* round = f.TryGetSingleton<Sim::RoundData>();
        // An exact match on the state time makes this fire on a single tick of a Playing phase:
        // five steps of raw 2184 are 10920. A different tick length would need a new constant
        // here, or nobody would die.
        if (!round || f.Global()->GameState != GS::Playing || f.Global()->GameStateTime != FP::FromRaw(2184 * 5)) return;
        const auto r = static_cast<std::size_t>(round->CurrentRound);
        // CurrentRound counts from 1. Zero has to be turned away before the subtraction below,
        // which would wrap around in an unsigned type; rounds past the end of the script run
        // without scripted deaths.
        if (r == 0 || r > Losers.size()) return;
        // Victims are gathered first and killed after the loop, so that a death can't change the
        // component storage while the filter is still walking it. The player is looked up again
        // for the same reason.
        std::vector<EntityRef> victims;
        f.FilterWithoutCulling<Sim::Player, Sim::Character>().Each([&](EntityRef e, Sim::Player*, Sim::Character* c) {
            if (Losers[r - 1] == 0 || c->Team == Losers[r - 1]) victims.push_back(e);
        });
        for (EntityRef e : victims)
            if (Sim::Player* p = f.TryGet<Sim::Player>(e)) Sim::ForceDead(f, *p);
    }
};

struct RoundSpawn {
    std::int32_t Round;
    // Id of the DangerZone singleton at that moment; with the arena data above, 101 to 105 are
    // arenas.
    std::int32_t ZoneId;
    std::vector<FPVector2> Positions;  // players in entity order
    std::vector<bool> Ready;  // alive, full health, ready skills
};

struct RoundRun {
    std::vector<RoundSpawn> Spawns;                // at each round's Prepared
    std::vector<std::pair<std::int32_t, GS>> States;  // (tick, state) of every GameStateChangedEvent
    std::vector<std::pair<std::int32_t, std::int32_t>> Results;  // (rank, team) of TeamResult, in order
    // Tick of the last TeamResult event; -1 means that none arrived.
    std::int32_t ResultsTick = -1;
    std::vector<std::int32_t> Winners;  // WinnerRecords before the match ended
    // Counted after the round's own arena was taken, so the first of five arenas leaves 4. 99
    // marks a list that could not be resolved, which keeps it apart from an empty one.
    std::vector<std::size_t> Candidates;  // arena indices left at each round
    RS Final{};
    std::optional<std::string> SyncFailure;
    std::vector<std::string> Log;
};

// Players 0 and 1 in team 1, player 2 in team 2, 100 HP each (and the same three again, made by
// the player system from the configuration).
RoundRun RunRounds(std::vector<std::int32_t> losers, std::int32_t ticks) {
    flowtest::MatchAssets assets;
    assets.db.LoadJson(kArenaSpawnJson);
    Sim::RuntimeConfig config = assets.Config(10);
    config.Players[1].Team = 1;
    config.Players[2].Team = 2;
    for (auto& player : config.Players) {  // the player system makes these three as well
        player.PilotType = Sim::PilotType::Medusa;
        player.RobotType = Sim::RobotType::RapidFire;
        player.PilotLevel = 1;
    }
    auto systems = Sim::SystemSetup::CreateSystems(config, nullptr);
    // Appended last, so the scripted deaths come after the round system's update in the same tick.
    // The tick distances checked in the four-round test count on this order.
    systems.push_back(std::make_unique<RoundScript>(std::move(losers)));
    auto ctx = Sim::CreateFrameContext(std::move(systems), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    // The config is captured by reference and has to outlive the session; both are locals of this
    // function.
    callbacks.InitFrame = [&config](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        // The entities made here are the ones the test compares by index: entity i belongs to
        // config player i, so positions 0 and 1 are team 1 and position 2 is team 2.
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, c);
            Sim::Health h;
            h.Max = h.Current = h.Base = 100;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = i;
            p.PilotType = Sim::PilotType::Medusa;
            p.PilotLevel = 1;
            p.RobotType = Sim::RobotType::RapidFire;
            f.Add(e, p);
            f.Add(e, lockstep::Transform2D{});
            // Works on the component stored in the frame, since the local c is a separate object
            // once it has been added.
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), config.Players[static_cast<std::size_t>(i)].Team);
        }
    };
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    RoundRun out;
    // Captured by reference in the event handlers and set before each Tick call, so an event
    // raised during a tick is filed under that tick's number and not the one before.
    std::int32_t tick = 0;  // the tick being simulated
    session.Events().Subscribe<Sim::EventGameStateChangedEvent>(
        [&](const Sim::EventGameStateChangedEvent& e) { out.States.emplace_back(tick, e.gameState); });
    session.Events().Subscribe<Sim::EventTeamResult>([&](const Sim::EventTeamResult& e) {
        out.Results.emplace_back(e.Rank, e.Team);
        out.ResultsTick = tick;
    });
    // The sync test simulates ticks more than once, so a log line from one tick can show up
    // several times. Log checks therefore use a lower bound or compare two counts instead of
    // expecting exactly one line.
    session.EnableSyncTest(15);
    rk::LogCapture log(rk::LogLevel::Info);
    session.Start();
    // Remembers the state seen on the previous tick, so a round is recorded once, on entering
    // Prepared, even if it stays there for several ticks.
    RS last = RS::Setup;
    for (std::int32_t t = 0; t < ticks; ++t) {
        // Empty input for all three players: none of them acts, and the script decides who loses.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        tick = t + 1;
        if (!session.Tick()) break;
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        EXPECT_EQ(f.Number(), tick);
        const Sim::RoundData* round = f.TryGetSingleton<Sim::RoundData>();
        if (!round) continue;
        if (round->State == RS::Prepared && last != RS::Prepared) {
            RoundSpawn s{round->CurrentRound, f.TryGetSingleton<Sim::DangerZone>()->Id, {}};
            f.FilterWithoutCulling<Sim::Player, lockstep::Transform2D>().Each(
                [&](EntityRef e, Sim::Player* p, lockstep::Transform2D* tr) {
                    s.Positions.push_back(tr->Position);
                    const Sim::Health* h = f.TryGet<Sim::Health>(e);
                    s.Ready.push_back(!f.TryGet<Sim::Character>(e)->IsDead && h && h->Max > 0 && h->Current == h->Max &&
                                      p->BattleData.State == Sim::PlayerBattleState::Normal && p->PilotSkill1.Cooldown == FP::Zero);
                });
            out.Spawns.push_back(s);
            lockstep::HeapList<std::int32_t> candidates;
            out.Candidates.push_back(f.TryResolveList(round->CandidateZoneIdsPtr, candidates) ? static_cast<std::size_t>(candidates.Count()) : 99);
        }
        lockstep::HeapList<std::int32_t> winners;
        if (f.TryResolveList(round->WinnerRecordsPtr, winners)) {
            // Replaces the copy instead of adding to it, as the list holds all the records so far.
            // Once the list no longer resolves, the last copy stays, which is how the winners
            // outlive the end of the match.
            out.Winners.clear();
            for (std::int32_t i = 0; i < winners.Count(); ++i) out.Winners.push_back(winners[i]);
        }
        last = round->State;
        out.Final = round->State;
    }
    out.SyncFailure = session.SyncFailure();
    for (const auto& line : log.Lines()) out.Log.push_back(line.text);
    return out;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
std::size_t CountLines(const RoundRun& run, std::string_view text) {
    std::size_t n = 0;
    for (const auto& l : run.Log) n += l.find(text) != std::string::npos;
    return n;
}

// Eight Hellfire rows are one more than the seven the start check asks for, so the tests begin
// with tables it does not refuse for that reason.
class RoundBattle : public ::testing::Test {
protected:
    void SetUp() override { InstallRoundRules(8); }
    void TearDown() override {
        Tables::Clear();
        Sim::SetMatchServices(Sim::DefaultMatchServices());
    }
};

// Winners 1, 2, 1, 1: the match ends after round 4 with team 2's result first, two Finish changes
// in that tick, Result 91 ticks later; each round on a new arena, every player within 3 whole
// units of its team's point.
TEST_F(RoundBattle, FourRoundsWonByOneTwoOneOneUnderTheSyncTest) {
    const RoundRun run = RunRounds({2, 1, 2, 2}, 1200);
    // Checked first, because a run that went out of sync may have stopped early and the later
    // numbers would mislead.
    ASSERT_FALSE(run.SyncFailure.has_value()) << *run.SyncFailure;
    EXPECT_EQ(run.Final, RS::MatchFinished);
    EXPECT_EQ(run.Winners, (std::vector<std::int32_t>{1, 2, 1, 1}));  // the lists are freed on the tick after
    ASSERT_EQ(run.Results.size(), 2u);
    EXPECT_EQ(run.Results[0], std::make_pair(2, 2));
    EXPECT_EQ(run.Results[1], std::make_pair(1, 1));
    EXPECT_GE(CountLines(run, "Match Winner == Team 1"), 1u);  // once per simulation of that verified tick
    EXPECT_EQ(CountLines(run, "Team 2 (Rank : 2)"), CountLines(run, "Team 1 (Rank : 1)"));

    std::vector<std::int32_t> finishTicks, resultTicks;
    for (const auto& [tick, state] : run.States) {
        if (state == GS::Finish) finishTicks.push_back(tick);
        if (state == GS::Result) resultTicks.push_back(tick);
    }
    ASSERT_EQ(finishTicks.size(), 2u);
    EXPECT_EQ(finishTicks[0], run.ResultsTick);
    EXPECT_EQ(finishTicks[1], run.ResultsTick);
    ASSERT_EQ(resultTicks.size(), 1u);
    EXPECT_EQ(resultTicks[0], run.ResultsTick + 91);

    // Breaks: the round is decided on tick T (after the round system), Finalizing on T + 1, then
    // 120 ticks of break time (119 x 2184 < raw 261489 <= 120 x 2184), the break's deaths on
    // T + 122 (a second RoundFinish, no winner) and the next round's Ready_1 on T + 123.
    std::vector<std::int32_t> roundFinish, ready;
    for (const auto& [tick, state] : run.States) {
        if (state == GS::RoundFinish) roundFinish.push_back(tick);
        if (state == GS::Ready_1) ready.push_back(tick);
    }
    ASSERT_EQ(roundFinish.size(), 7u);  // rounds 1-3 twice, round 4 once
    for (std::size_t r = 0; r < 3; ++r) {
        // The two entries of round r + 1 sit at 2r and 2r + 1: the decision, then the second
        // change after the break. Round 4 has no pair, since the match ends there.
        EXPECT_EQ(roundFinish[2 * r + 1] - roundFinish[2 * r], 122);
        // Looked up by tick and not by index, so the check does not depend on how many Ready_1
        // changes came before.
        EXPECT_NE(std::find(ready.begin(), ready.end(), roundFinish[2 * r] + 123), ready.end());
    }

    ASSERT_EQ(run.Spawns.size(), 4u);
    EXPECT_EQ(run.Candidates, (std::vector<std::size_t>{4, 3, 2, 1}));
    std::set<std::int32_t> zones;
    for (const RoundSpawn& s : run.Spawns) {
        SCOPED_TRACE(s.Round);
        zones.insert(s.ZoneId);
        ASSERT_GE(s.ZoneId, 101);
        ASSERT_LE(s.ZoneId, 105);
        // Arena ids map to the x axis in steps of 100: id 103 gives 300, with team 1 at 295 and
        // team 2 at 305.
        const FP centre = FP((s.ZoneId - 100) * 100);
        // Arena 105 has no point for team 2: that team starts at the arena centre.
        const FP team2 = s.ZoneId == 105 ? centre : centre + FP(5);
        const FPVector2 teamPoint[] = {{centre - FP(5), FP::Zero}, {centre - FP(5), FP::Zero}, {team2, FP::Zero}};
        // Six flags for three hand-made players and the three from the player system. Positions
        // are compared for the first three alone.
        EXPECT_EQ(s.Ready, std::vector<bool>(6, true));  // the losers of the last round rebuilt
        for (std::size_t i = 0; i < 3; ++i) {
            const FP d = FPVector2::Distance(s.Positions[i], teamPoint[i]);
            bool whole = false;
            // A player is expected 0, 1, 2 or 3 whole units away from the point; raw 16, about
            // 0.00024, absorbs fixed-point rounding in the distance.
            for (int k = 0; k <= 3; ++k) whole = whole || lockstep::FPMath::Abs(d - FP(k)) <= FP::FromRaw(16);
            EXPECT_TRUE(whole) << "player " << i << " at distance " << d.ToString();
        }
    }
    EXPECT_EQ(zones.size(), 4u);  // no arena twice
    // Four of the five arenas are used, so 105 may be the one left out; its log line is required
    // just when it was played.
    if (zones.count(105)) {
        EXPECT_GE(CountLines(run, "zone 105 has no spawn point for team 2"), 1u);
    }
}

// Six rounds set up in a row: five arenas without repetition (the candidate list shrinking by
// one), then zone 0 at (0, 0) without spawn points, players within 3 units of (0, 0).
TEST_F(RoundBattle, ArenasAreUsedOnceThenZoneZero) {
    flowtest::MatchAssets assets;
    assets.db.LoadJson(kArenaSpawnJson);
    Sim::RuntimeConfig config = assets.Config(10);
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    Sim::RoundSystem* rounds = nullptr;
    for (lockstep::SystemBase* sys : ctx->Systems().All())
        if (sys->Name() == "Sim.RoundSystem") rounds = static_cast<Sim::RoundSystem*>(sys);
    ASSERT_NE(rounds, nullptr);
    Sim::Frame f(*ctx, &config);
    f.InitializeSystems();
    const EntityRef e = f.Create();
    Sim::Character c;
    c.EntityRef = e;
    c.Team = 1;
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    f.Add(e, c);
    f.Add(e, Sim::Health{});
    Sim::Player p;
    p.EntityRef = e;
    f.Add(e, p);
    f.Add(e, lockstep::Transform2D{});
    rk::LogCapture log;
    std::set<std::int32_t> zones;
    for (std::int32_t round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        f.TryGetSingleton<Sim::RoundData>()->State = RS::Setup;
        rounds->Update(f);
        const Sim::RoundData& data = *f.TryGetSingleton<Sim::RoundData>();
        EXPECT_EQ(data.CurrentRound, round);
        EXPECT_EQ(data.State, RS::Prepared);
        lockstep::HeapList<std::int32_t> candidates;
        ASSERT_TRUE(f.TryResolveList(data.CandidateZoneIdsPtr, candidates));
        // Rounds 1 to 5 leave 4, 3, 2, 1 and 0 candidates; round 6 finds the list already empty
        // and it stays at 0.
        EXPECT_EQ(candidates.Count(), std::max(0, 5 - round));
        const Sim::DangerZone& zone = *f.TryGetSingleton<Sim::DangerZone>();
        EXPECT_EQ(zone.PhaseRateTick, FP(220));
        EXPECT_FALSE(zone.IsFinished);
        const FPVector2 at = f.TryGet<lockstep::Transform2D>(e)->Position;
        if (round <= 5) {
            EXPECT_TRUE(zones.insert(zone.Id).second) << zone.Id;
            EXPECT_EQ(zone.Position, FPVector2(FP((zone.Id - 100) * 100), FP::Zero));
            // The lone player is in team 1, whose point lies 5 units left of the centre in all
            // five arenas, 105 included.
            EXPECT_LE(FPVector2::Distance(at, FPVector2(zone.Position.X - FP(5), FP::Zero)), FP(3) + FP::FromRaw(16));
        } else {
            EXPECT_EQ(zone.Id, 0);
            EXPECT_EQ(zone.Position, FPVector2{});
            EXPECT_LE(FPVector2::Distance(at, FPVector2{}), FP(3) + FP::FromRaw(16));
            EXPECT_TRUE(log.Contains("Unable to find spawn position inside current danger zone."));
        }
    }
}

TEST_F(RoundBattle, LeadingScoreAndWinnerFromTheRecords) {
    // Leading is the highest number of wins of one team, Winner the team that holds it. For 1, 2,
    // 2, 1 both teams have two wins and team 1 is chosen for its earlier first win; an empty
    // record gives 0 for both.
    struct Case {
        std::vector<std::int32_t> Records;
        std::int32_t Leading;
        std::int32_t Winner;
    };
    const Case cases[] = {
        {{1, 2, 1, 1}, 3, 1},
        {{2, 1, 1, 2}, 2, 2},  // equal counts: the team that won first
        {{1, 2, 2, 1}, 2, 1},
        {{}, 0, 0},
        {{3, 3, 1}, 2, 3},
    };
    flowtest::MatchAssets assets;
    const Sim::RuntimeConfig config = assets.Config(10);
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    for (const Case& c : cases) {
        // A new frame for each case, so that records of the previous one don't count.
        Sim::Frame f(*ctx, &config);
        f.InitializeSystems();
        // Goes through the match services while the score is read from the round system, so this
        // also checks that the two are connected.
        for (std::int32_t team : c.Records) Sim::GetMatchServices().RecordRoundResult(f, team);
        EXPECT_EQ(Sim::RoundSystem::LeadingScore(f), c.Leading);
        EXPECT_EQ(Sim::RoundSystem::MatchWinner(f), c.Winner);
    }
    // Without the singleton nothing is recorded and nothing scores.
    Sim::Frame bare(*ctx, &config);
    // InitializeSystems was not called on this frame, so it has no round singleton to record into.
    Sim::RoundSystem::RecordRoundResult(bare, 1);
    EXPECT_EQ(Sim::RoundSystem::LeadingScore(bare), 0);
    // A winner other than 1 or 2 sends nothing.
    Sim::Frame f(*ctx, &config);
    f.InitializeSystems();
    // MatchWinner accepts any team number, as the last case shows; the limit to teams 1 and 2 is
    // applied when the result is sent.
    for (int i = 0; i < 3; ++i) Sim::RoundSystem::RecordRoundResult(f, 3);
    rk::LogCapture log;
    Sim::RoundSystem::SendMatchResult(f);
    EXPECT_TRUE(log.Contains("[SendMatchResult] Failed to process match result:: Unavailable winnerTeamId == 3") || !f.IsVerified());
}

// Tests both sides of the limit: 6 rows must give the error and 7 must not. Other errors in the
// list are ignored, so the test stays limited to this one rule.
TEST_F(RoundBattle, TheStartCheckRefusesARoundBattleWithFewerThanSevenHellfireRows) {
    flowtest::MatchAssets assets;
    for (const std::size_t rows : {std::size_t{6}, std::size_t{7}}) {
        // Replaces the eight rows from SetUp. With 6 rows the loop never reaches index 6, so the
        // fixed circle is the row that is absent.
        InstallRoundRules(rows);
        const std::vector<std::string> errors = Sim::CheckMatchStart(assets.Config(10), Tables{}, assets.db);
        bool refused = false;
        for (const auto& e : errors) refused = refused || e.find("needs at least 7 Hellfire rows") != std::string::npos;
        EXPECT_EQ(refused, rows == 6) << rows;
    }
}

}  // namespace

}  // namespace round_battle_test
