// Scheduled ticks, the leader system calling its bots back, leadership passing on a leader's
// death, and the kill markers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/KillmarkerSystem.h"
#include "sim/combat/LeaderSystem.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/tests/CombatFixture.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace leader_killmarker_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using State = Sim::PlayerBattleState;

// Raw fixed-point values count in steps of 1/65536, so 517734 is about 7.9.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// The asset path is the one the kill marker system asks for; the last test finds the same path in
// the error line when this prototype is not loaded.
constexpr const char* kKillmarkerPrototype = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Killmarker|EntityPrototype",
   "components": [{"type": "Transform2D"}, {"type": "Sim.Killmarker"}]}]})";

// Installs a single battle royale rule set with id 1, the id the fixture configuration refers to.
void InstallRuleSet() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
}

// Builds the two systems under test; ownership passes to the match that receives the vector.
std::vector<std::unique_ptr<lockstep::SystemBase>> LeaderAndKillmarkers() {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    s.push_back(std::make_unique<Sim::LeaderSystem>());
    s.push_back(std::make_unique<Sim::KillmarkerSystem>());
    return s;
}

// One recorded call of the destination hook. The defaulted comparison lets a test compare the
// whole list of calls at once, including their order.
struct Called {
    EntityRef Entity;
    FPVector2 Target;
    FP MinRadius, MaxRadius;
    bool IsRoaming;
    bool operator==(const Called&) const = default;
};
// The hook lambda captures nothing, so it records into this namespace-scope list. Each TeamMatch
// empties it on construction.
std::vector<Called> gCalled;

// A match with the leader and kill marker systems, rule set, team dictionary and Playing state
// ready for use. The hook and the tables are static, so the destructor resets both; otherwise they
// would leak into the next test.
struct TeamMatch : combattest::Match {
    explicit TeamMatch(bool withPrototype = true) : combattest::Match(LeaderAndKillmarkers()) {
        // Left out on request, so that a test can see what happens when the prototype cannot be
        // found.
        if (withPrototype) db.LoadJson(kKillmarkerPrototype);
        InstallRuleSet();
        frame->InitializeSystems();
        frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
        frame->Global()->GameState = Sim::GameState::Playing;
        gCalled.clear();
        Sim::LeaderSystem::SetSetDestinationHook([](Sim::Frame&, EntityRef e, FPVector2 target, FP minR, FP maxR, bool roaming) {
            gCalled.push_back({e, target, minR, maxR, roaming});
        });
    }
    ~TeamMatch() {
        Sim::LeaderSystem::SetSetDestinationHook(nullptr);
        Tables::Clear();
    }

    // A character of the team at a position; a player (config index) when player >= 0; a bot
    // (with a Sim::BehaviorAI) when bot.
    EntityRef Spawn(int team, FPVector2 at, int player = -1, bool bot = false, std::int32_t hp = 100) {
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        frame->Add(e, lockstep::Transform2D{at, FP::Zero});
        Sim::Health h;
        h.Base = h.Max = h.Current = hp;
        frame->Add(e, h);
        if (player >= 0) {
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = player;
            p.PilotLevel = 1;
            frame->Add(e, p);
        }
        if (bot) {
            Sim::BehaviorAI ai;
            // A value other than zero, so a test can tell a bot whose time was reset to zero from
            // one that was left alone.
            ai.UntransitionableTime = FP(3);
            frame->Add(e, ai);
        }
        // Done last, once the entity has all its components.
        Sim::SetTeam(*frame, C(e), team);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    Sim::Player& P(EntityRef e) { return *frame->Get<Sim::Player>(e); }
    // Deals 100000 damage, far above the default health of 100, through the normal damage path, so
    // that the rules run on death are exercised too. An empty source stands for a death without a
    // killer.
    void Kill(EntityRef victim, EntityRef source) { Sim::OnDamaged(*frame, C(victim), source, 100000, Sim::SkillType::Unknown); }
    template <typename S>
    S& System() {
        // Dereferences the result of the lookup, so S must be one of the two systems this match
        // was built with.
        return *ctx->Systems().Find<S>();
    }
    std::vector<EntityRef> Markers() {
        std::vector<EntityRef> out;
        // Markers are cullable, as a test below checks, so the filter that ignores culling is used
        // to count them all.
        frame->FilterWithoutCulling<Sim::Killmarker>().Each([&](EntityRef e, Sim::Killmarker*) { out.push_back(e); });
        return out;
    }
};

// ---- scheduled ticks ----

TEST(Frame, IsScheduledEveryFifthTickByIndex) {
    struct Case {
        std::int32_t Tick, Index;
        bool Scheduled;
    };
    // An entity is due when the tick and its index leave the same remainder on division by 5. For
    // 68 and 3 both leave 3, so it is scheduled; for 13 and 7 they leave 3 and 2, so it is not.
    const Case cases[] = {
        {0, 0, true}, {5, 0, true}, {4, 0, false}, {7, 2, true}, {7, 3, false},
        {12, 7, true}, {13, 7, false}, {68, 3, true}, {1000001, 66, true}, {1000001, 67, false},
    };
    combattest::Match m;
    for (const Case& c : cases) {
        m.f().SetNumber(c.Tick);
        EXPECT_EQ(m.f().IsScheduled(EntityRef{c.Index, 1}), c.Scheduled) << c.Tick << " / " << c.Index;
    }
}

// ---- the leader system ----

TEST(LeaderSystem, CallsBackOnlyStrayBotsOnScheduledTicks) {
    // The two bots at 7.9 and 8.1 lie on either side of the distance beyond which a bot counts as
    // stray. The others are far away but fail another condition: no AI, dead, or in the other
    // team.
    TeamMatch m;
    const EntityRef leader = m.Spawn(1, V(0, 0), 0);
    const EntityRef near = m.Spawn(1, FPVector2(Raw(517734), FP::Zero), 1, true);  // 7.9
    const EntityRef far = m.Spawn(1, FPVector2(Raw(530842), FP::Zero), 2, true);   // 8.1
    const EntityRef human = m.Spawn(1, V(20, 0), -1, false);
    const EntityRef deadBot = m.Spawn(1, V(0, 20), -1, true);
    const EntityRef enemyBot = m.Spawn(2, V(30, 0), -1, true);
    m.C(deadBot).IsDead = true;
    m.f().Add(leader, Sim::Leader{});
    Sim::LeaderSystem& system = m.System<Sim::LeaderSystem>();

    m.f().SetNumber(leader.Index + 1);  // not the leader's tick: nothing
    system.Update(m.f());
    EXPECT_TRUE(gCalled.empty());
    EXPECT_EQ(m.f().Get<Sim::Leader>(leader)->ElapsedTime, FP::Zero);

    // Five ticks after the leader's index gives the same remainder, so the leader is due again.
    m.f().SetNumber(leader.Index + 5);
    system.Update(m.f());
    // Only the far bot is sent, to the leader's position with radii 5 and 7 and without roaming.
    EXPECT_EQ(gCalled, (std::vector<Called>{{far, V(0, 0), FP(5), FP(7), false}}));
    EXPECT_EQ(m.f().Get<Sim::BehaviorAI>(far)->UntransitionableTime, FP::Zero);
    EXPECT_EQ(m.f().Get<Sim::BehaviorAI>(far)->UnscheduledTime, FP::_0_5);
    for (EntityRef e : {near, deadBot, enemyBot}) {
        EXPECT_EQ(m.f().Get<Sim::BehaviorAI>(e)->UntransitionableTime, FP(3));
        EXPECT_EQ(m.f().Get<Sim::BehaviorAI>(e)->UnscheduledTime, FP::Zero);
    }
    (void)human;
    // The pause: 3 to 10 seconds, counted down on the scheduled ticks only.
    const FP pause = m.f().Get<Sim::Leader>(leader)->ElapsedTime;
    EXPECT_GE(pause, FP(3));
    EXPECT_LE(pause, FP(10));
    gCalled.clear();
    // Covers the ticks from index + 6 to index + 15. Only index + 10 and index + 15 are scheduled,
    // so the pause shrinks by exactly two delta times. The far bot has not moved, so it is the
    // pause that prevents a second call.
    for (int t = 1; t <= 10; ++t) {
        m.f().SetNumber(leader.Index + 5 + t);
        system.Update(m.f());
    }
    EXPECT_EQ(m.f().Get<Sim::Leader>(leader)->ElapsedTime, pause - m.f().DeltaTime() * FP(2));
    EXPECT_TRUE(gCalled.empty());
}

TEST(LeaderSystem, ADeadLeaderOrATeamWithoutOneCallsNobody) {
    struct Case {
        const char* Name;
        bool Leader;
        bool LeaderDead;
    };
    for (const Case& c : {Case{"dead leader", true, true}, Case{"no leader", false, false}}) {
        SCOPED_TRACE(c.Name);
        TeamMatch m;
        const EntityRef leader = m.Spawn(1, V(0, 0), 0);
        // At 15 this bot is well beyond the stray distance, so only the lack of a living leader
        // can explain an empty list.
        m.Spawn(1, V(15, 0), 1, true);
        if (c.Leader) m.f().Add(leader, Sim::Leader{});
        m.C(leader).IsDead = c.LeaderDead;
        // Equal tick and index make this a scheduled tick; otherwise the list would be empty for
        // the wrong reason.
        m.f().SetNumber(leader.Index);
        m.System<Sim::LeaderSystem>().Update(m.f());
        EXPECT_TRUE(gCalled.empty());
    }
}

TEST(LeaderSystem, LeadershipPassesOnDeathToTheFirstOtherDeadMember) {
    struct Case {
        const char* Name;
        State Second, Third, Fourth;
        int NewLeader;  // index among the members; -1 nobody
    };
    // In the first case members 2 and 3 are both Dead, and only the earlier one takes over. In the
    // last case nobody does.
    const Case cases[] = {
        {"first other Dead member", State::Normal, State::Dead, State::Dead, 2},
        {"a knocked member is not Dead", State::Knockdown, State::Normal, State::Dead, 3},
        {"all others live: nobody", State::Normal, State::Normal, State::Normal, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TeamMatch m;
        // The members get config indexes 0 to 3, so the configuration needs four player entries.
        m.config.Players.resize(4, m.config.Players[0]);
        std::vector<EntityRef> members;
        for (int i = 0; i < 4; ++i) members.push_back(m.Spawn(1, V(i, 0), i));
        const EntityRef enemy = m.Spawn(2, V(9, 9));
        // Only the battle state is written; these members do not go through Kill. The choice of
        // the new leader follows this state.
        m.P(members[1]).BattleData.State = c.Second;
        m.P(members[2]).BattleData.State = c.Third;
        m.P(members[3]).BattleData.State = c.Fourth;
        m.f().Add(members[0], Sim::Leader{});
        m.Kill(members[0], enemy);
        ASSERT_TRUE(m.C(members[0]).IsDead.Value);
        // Checks the old leader as well: with NewLeader -1 no index matches, so member 0 must have
        // lost the component even though nobody took it over.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.f().Has<Sim::Leader>(members[i]), i == c.NewLeader) << i;
    }
}

// ---- kill markers ----

TEST(KillmarkerSystem, OnlyAPlayerKillingAPlayerLeavesAMarker) {
    struct Case {
        const char* Name;
        bool KillerIsPlayer, VictimIsPlayer, DangerZone;
        std::size_t Markers;
    };
    const Case cases[] = {
        {"player kills player", true, true, false, 1},
        {"NPC kills player", false, true, false, 0},
        {"player kills NPC", true, false, false, 0},
        {"danger zone (no source) kills player", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TeamMatch m;
        // Entry 1 is the killer's config index, so finding 77 on the marker shows that the id
        // comes from the killer and not from the victim.
        m.config.Players[1].Killmarker = 77;
        m.f().Global()->ElapsedTime = FP(12);
        const EntityRef victim = m.Spawn(1, V(3, -2), c.VictimIsPlayer ? 0 : -1);
        const EntityRef killer = m.Spawn(2, V(9, 9), c.KillerIsPlayer ? 1 : -1);
        m.C(victim).InWater = true;
        m.Kill(victim, c.DangerZone ? EntityRef{} : killer);
        // Makes sure the victim died in every case, so that a count of zero markers means none was
        // made and not that the victim survived.
        ASSERT_TRUE(m.C(victim).IsDead.Value);
        const auto markers = m.Markers();
        ASSERT_EQ(markers.size(), c.Markers);
        if (markers.empty()) continue;
        const EntityRef e = markers[0];
        const Sim::Killmarker& k = *std::as_const(m.f()).Get<Sim::Killmarker>(e);
        EXPECT_EQ(k.Id, 77);
        // The marker keeps the killer as its source, while its position and water flag come from
        // the victim.
        EXPECT_EQ(k.Source, killer);
        EXPECT_FALSE(k.IsInitialized.Value);
        EXPECT_TRUE(k.IsInWater.Value);
        EXPECT_EQ(k.CreatedTime, FP(12));
        EXPECT_EQ(std::as_const(m.f()).Get<lockstep::Transform2D>(e)->Position, V(3, -2));
        EXPECT_TRUE(m.f().IsCullable(e));
    }
}

TEST(KillmarkerSystem, InitialisedAfterTheDelayOnlyWhilePlaying) {
    TeamMatch m;
    const EntityRef victim = m.Spawn(1, V(0, 0), 0);
    const EntityRef killer = m.Spawn(2, V(1, 0), 1);
    m.f().Global()->ElapsedTime = FP(2);
    const EntityRef marker = Sim::KillmarkerSystem::CreateKillmarker(m.f(), killer, victim);
    ASSERT_TRUE(m.f().Exists(marker));
    auto& system = m.System<Sim::KillmarkerSystem>();
    // Looks the marker up again on every call, so it reports the current state after each update.
    const auto initialised = [&] { return std::as_const(m.f()).Get<Sim::Killmarker>(marker)->IsInitialized.Value; };

    // Raw 39317 is just under 0.6, and that is the marker's age here, since it was created at time
    // 2.
    m.f().Global()->ElapsedTime = FP(2) + Raw(39317);  // not more than the delay yet
    system.Update(m.f());
    EXPECT_FALSE(initialised());
    // The age is now 3, well past the delay, so only the RoundFinish state holds the marker back.
    // The last step changes nothing but the state.
    m.f().Global()->ElapsedTime = FP(5);
    m.f().Global()->GameState = Sim::GameState::RoundFinish;
    system.Update(m.f());
    EXPECT_FALSE(initialised());
    m.f().Global()->GameState = Sim::GameState::Playing;
    system.Update(m.f());
    EXPECT_TRUE(initialised());
}

TEST(KillmarkerSystem, ANewRoundClearsEveryMarker) {
    TeamMatch m;
    const EntityRef a = m.Spawn(1, V(0, 0), 0);
    const EntityRef b = m.Spawn(2, V(1, 0), 1);
    Sim::KillmarkerSystem::CreateKillmarker(m.f(), a, b);
    Sim::KillmarkerSystem::CreateKillmarker(m.f(), b, a);
    ASSERT_EQ(m.Markers().size(), 2u);
    m.f().Signals().OnNewRoundBegin();
    // Destruction is deferred, so the markers are gone only after this commit.
    m.f().CommitDestroys();
    EXPECT_TRUE(m.Markers().empty());
    EXPECT_TRUE(m.f().Exists(a));
}

TEST(KillmarkerSystem, WithoutThePrototypeNoMarkerAndOneErrorLine) {
    TeamMatch m(false);
    // Forgets which lines were already logged, because an earlier test in the same process could
    // otherwise have used up the single error line.
    Sim::Diagnostics::ResetLogOnce();
    std::vector<std::string> errors;
    auto previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view text) {
        if (level == rk::LogLevel::Error && text.find("KillmarkerSystem") != std::string_view::npos) errors.emplace_back(text);
    });
    const EntityRef victim = m.Spawn(1, V(0, 0), 0);
    const EntityRef killer = m.Spawn(2, V(1, 0), 1);
    m.Kill(victim, killer);
    // Second attempt, made directly after the one through Kill. Both must fail, yet only one error
    // line may appear.
    EXPECT_FALSE(m.f().Exists(Sim::KillmarkerSystem::CreateKillmarker(m.f(), killer, victim)));
    // Put back before the ASSERT below, which can leave the test early. The sink refers to the
    // local errors list and must not outlive it.
    rk::Log::SetSink(previous);
    EXPECT_TRUE(m.Markers().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Resources/DB/Killmarker|EntityPrototype"), std::string::npos);
}

}  // namespace

}  // namespace leader_killmarker_test
