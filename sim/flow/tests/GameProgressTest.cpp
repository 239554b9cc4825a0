/*
 * Checks the course of a match from Ready_1 to Result: on which tick each state begins and which
 * systems are switched off in it. RunMatch plays a match of a given rule set in a local session
 * under the sync test and returns a Timeline, which the first test compares with a table of
 * expected changes. The second test needs no session: it sends signals to a single frame and looks
 * at the state and the log. The last one pins the session parameters that the tick counts here are
 * based on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/flow/DeterministicConfig.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Input.h"

namespace game_progress_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BR = ::BaseRuleType;
using GS = Sim::GameState;

// At tick KillTick, a lethal hit on every character of team 2 (the last enemy team).
struct Eliminator : lockstep::SystemBase {
    std::int32_t KillTick;
    explicit Eliminator(std::int32_t tick) : SystemBase("test.Eliminator"), KillTick(tick) {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // Compares the frame number and keeps no counter of its own, so when the sync test
        // simulates this tick again the same hit is dealt again and the frames agree.
        if (f.Number() != KillTick) return;
        f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
            if (c->Team != 1) Sim::OnDamaged(f, *c, EntityRef{}, 1000000, Sim::SkillType::Unknown);
        });
    }
};

// Systems that a battle royale keeps off until Playing. The order is free, as both lists are
// sorted before they are compared.
const std::vector<std::string_view> kWaitForPlaying = {"Sim.NPCSystem",      "Sim.ProjectileSystem", "Sim.TrainSystem",
                                                       "Sim.SubObjectSystem", "Sim.DangerZoneSystem", "Sim.MoveSubSystem",
                                                       "Sim.AirDropSystem",   "Sim.AIPlayerSystem",   "Sim.KillmarkerSystem",
                                                       "Sim.SajaSoulSystem"};

struct Snapshot {
    GS State;
    std::vector<std::string> Off;  // systems of the list that are disabled
};

// A whole match of the rule set under the sync test (check distance 15): the state after each
// tick, and the disabled systems at each state change.
struct Timeline {
    std::map<std::int32_t, Snapshot> Changes;  // tick -> state entered (0: start-up)
    // Match time at the end of the run, used to check that the full number of ticks was played.
    FP Elapsed;
    // Empty when the re-simulated frames agreed.
    std::optional<std::string> SyncFailure;
};

// The result is returned by value because the context, the simulator and the session live only as
// long as this call. Without a killTick no Eliminator is added and both teams survive.
Timeline RunMatch(std::int32_t ruleSet, std::int32_t ticks, std::optional<std::int32_t> killTick, Sim::PilotType pilot = Sim::PilotType::Medusa) {
    flowtest::MatchAssets assets;
    Sim::RuntimeConfig config = assets.Config(ruleSet);
    // Two teams: players 0 and 1 in team 1, player 2 in team 2.
    config.Players[1].Team = 1;
    config.Players[2].Team = 2;
    config.Players[0].PilotType = pilot;
    auto systems = Sim::SystemSetup::CreateSystems(config, assets.db.Get<lockstep::SimulationConfigAsset>(config.SimulationConfig));
    // Has to be added before CreateFrameContext, which takes over the list.
    if (killTick) systems.push_back(std::make_unique<Eliminator>(*killTick));
    auto ctx = Sim::CreateFrameContext(std::move(systems), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    // Captures config by reference, so config must outlive the session; here both are locals and
    // config is declared first.
    callbacks.InitFrame = [&config](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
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
            p.PilotType = config.Players[static_cast<std::size_t>(i)].PilotType;
            f.Add(e, p);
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
    session.EnableSyncTest(15);
    session.Start();
    Timeline out;
    // Stores the state and the disabled systems under the frame's own tick number, which is the
    // key the expected table uses.
    auto snap = [&](Sim::Frame& f) {
        Snapshot s{f.Global()->GameState, {}};
        for (lockstep::SystemBase* sys : ctx->Systems().All())
            if (!f.SystemIsEnabledSelf(sys->RuntimeIndex())) s.Off.push_back(sys->Name());
        out.Changes[f.Number()] = s;
    };
    // The start-up state is recorded before the first tick, as entry 0. A tutorial has no other
    // entry, because it starts in Playing.
    snap(static_cast<Sim::Frame&>(session.Verified()));
    std::optional<GS> last = static_cast<Sim::Frame&>(session.Verified()).Global()->GameState;
    for (std::int32_t t = 0; t < ticks; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        // An early stop is not reported here; it shows up in the caller, where Elapsed no longer
        // matches the requested ticks.
        if (!session.Tick()) break;
        auto& f = static_cast<Sim::Frame&>(session.Verified());
        // States are compared once per tick, so a state entered and left within the same tick
        // would not appear.
        if (f.Global()->GameState != *last) snap(f);
        last = f.Global()->GameState;
    }
    out.Elapsed = static_cast<Sim::Frame&>(session.Verified()).Global()->ElapsedTime;
    out.SyncFailure = session.SyncFailure();
    return out;
}

std::vector<std::string> Strings(std::vector<std::string_view> v) { return {v.begin(), v.end()}; }

class GameProgress : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace flowtest;
        // Rule sets 2 and 3 leave their group ids at 0, which matches none of the installed phase
        // rows, so only rule set 1 has zone and air-drop phases.
        InstallRuleSets({{1, BR::BattleRoyale, 1, kHellfire, kAirDrop, 0}, {2, BR::Experience}, {3, BR::Tutorial}});
        InstallUnitAndConfigRows();
    }
    void TearDown() override {
        Tables::Clear();
        Sim::SetMatchServices(Sim::DefaultMatchServices());
    }
};

TEST_F(GameProgress, TimelineOfEachRuleSetUnderTheSyncTest) {
    std::vector<std::string> finishOff = {"Sim.DangerZoneSystem", "Sim.AIPlayerSystem"};
    // This system is still off in Playing with the default pilot; the case with PilotType::Saja
    // expects it to be on.
    std::vector<std::string> playingOff = {"Sim.SajaSoulSystem"};
    struct Case {
        const char* Name;
        std::int32_t RuleSet;
        std::int32_t Ticks;
        std::optional<std::int32_t> Kill;
        Sim::PilotType Pilot;
        std::map<std::int32_t, Snapshot> Expected;
    };
    // The tick numbers follow from the short tick of 2184 raw. Ninety ticks give 196560, just
    // under 3 s (196608), so a wait of that length ends on tick 91; 15 ticks give 32760, just
    // under half a second, so the next change comes 16 ticks later, on 107. Finish falls on the
    // kill tick itself, and Result 91 ticks after it (150 + 91 = 241).
    const Case cases[] = {
        {"battle royale", 1, 250, 150, Sim::PilotType::Medusa,
         {{0, {GS::Ready_1, Strings(kWaitForPlaying)}},
          {91, {GS::Ready_2, Strings(kWaitForPlaying)}},
          {107, {GS::Playing, playingOff}},
          // The fixture's one air-drop phase (all times 0) is noticed on tick 107 and lands on
          // tick 108; the system then switches itself off.
          {150, {GS::Finish, {"Sim.DangerZoneSystem", "Sim.AIPlayerSystem", "Sim.SajaSoulSystem", "Sim.AirDropSystem"}}},
          {241, {GS::Result, {"Sim.DangerZoneSystem", "Sim.AIPlayerSystem", "Sim.SajaSoulSystem", "Sim.AirDropSystem"}}}}},
        {"battle royale with pilot 116", 1, 120, std::nullopt, Sim::PilotType::Saja,
         {{0, {GS::Ready_1, Strings(kWaitForPlaying)}}, {91, {GS::Ready_2, Strings(kWaitForPlaying)}}, {107, {GS::Playing, {}}}}},
        {"trial mode", 2, 200, std::nullopt, Sim::PilotType::Medusa,
         {{0, {GS::Ready_1, {}}}, {91, {GS::Ready_2, {}}}, {107, {GS::Playing, {}}}}},
        {"tutorial", 3, 200, std::nullopt, Sim::PilotType::Medusa, {{0, {GS::Playing, {}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Timeline t = RunMatch(c.RuleSet, c.Ticks, c.Kill, c.Pilot);
        EXPECT_FALSE(t.SyncFailure.has_value()) << *t.SyncFailure;
        // The equal count catches changes nobody expected, while the loop below catches missing or
        // shifted ones.
        ASSERT_EQ(t.Changes.size(), c.Expected.size());
        for (const auto& [tick, expected] : c.Expected) {
            SCOPED_TRACE(tick);
            // Must stop the test here, since at() below throws for a missing tick.
            ASSERT_TRUE(t.Changes.count(tick));
            EXPECT_EQ(t.Changes.at(tick).State, expected.State);
            std::vector<std::string> off = t.Changes.at(tick).Off, want = expected.Off;
            // Off is in system-list order and the expected names are in the order they were
            // written, so both are sorted first.
            std::sort(off.begin(), off.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(off, want);
        }
        // ElapsedTime grows in every state, Finish and Result included.
        EXPECT_EQ(t.Elapsed, FP::FromRaw(2184) * FP(c.Ticks));
    }
}

TEST_F(GameProgress, StateChangesRestartTheClockAndRoundSignalsChangeState) {
    flowtest::MatchAssets assets;
    const Sim::RuntimeConfig config = assets.Config(1);
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    Sim::Frame f(*ctx, &config);
    f.InitializeSystems();
    EXPECT_EQ(f.Global()->NavMeshRef, assets.db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref);
    // Set to a non-zero value so that the restart by the signal can be seen.
    f.Global()->GameStateTime = FP(2);
    f.Signals().OnNewRoundBegin();  // the first round's signal arrives in Ready_1 and restarts its clock
    EXPECT_EQ(f.Global()->GameState, GS::Ready_1);
    EXPECT_EQ(f.Global()->GameStateTime, FP::Zero);
    // The signal leads straight from Ready_1 to Finish, without passing through Playing.
    f.Signals().OnFinalRoundEnd();
    EXPECT_EQ(f.Global()->GameState, GS::Finish);
    EXPECT_FALSE(f.SystemIsEnabledSelf(ctx->Systems().IndexOfName("Sim.AIPlayerSystem")));
    // A change naming a system the match lacks costs only the kit's error line.
    rk::LogCapture log;
    // GameStateChange accepts any order of states, here from Finish back to Playing.
    Sim::Utilities::GameStateChange(f, GS::Playing);
    EXPECT_EQ(f.Global()->GameState, GS::Playing);
    EXPECT_FALSE(log.Contains("Sim.NPCSystem"));  // enabled silently, and present
    // A battle royale has no round system, so the lookup by name fails; the call logs the line
    // below and returns normally.
    Sim::GameProgress::EnableSystem(f, "Sim.RoundSystem");
    EXPECT_TRUE(log.Contains("System 'Sim.RoundSystem' not found, did you forget to add it to SystemSetup.CreateSystems ?"));
}

TEST(DeterministicConfig, SessionParameters) {
    // The 30 ticks per second are the source of the 2184 raw tick share (65536 / 30 = 2184.5,
    // cut), and the window of 15 equals the check distance RunMatch uses.
    const Sim::DeterministicConfig c = Sim::DeterministicConfig::Get();
    EXPECT_EQ(c.UpdateFPS, 30);
    EXPECT_EQ(c.RollbackWindow, 15);
    EXPECT_TRUE(c.InputFixedSize);
    EXPECT_EQ(c.TimeCorrectionRate, 2);
    EXPECT_EQ(c.MinInputDelay, 1);
    EXPECT_EQ(c.MaxInputDelay, 15);
    EXPECT_EQ(c.InputRedundancy, 2);
    // The player count is the one value supplied by the caller; the others checked below come from
    // the configuration.
    const lockstep::SessionSettings s = c.ToSessionSettings(4);
    EXPECT_EQ(s.TicksPerSecond, 30);
    EXPECT_EQ(s.RollbackWindow, 15);
    EXPECT_EQ(s.InputRedundancy, 2);
    EXPECT_EQ(s.PlayerCount, 4);
}

}  // namespace

}  // namespace game_progress_test
