/*
 * Checks the rules that act on a match as a whole: which named systems a game state change
 * switches on or off, how round winners and aggro are recorded, and how a replaced service table
 * is completed with defaults. It also covers the lookup of pilot and robot behaviours and the
 * creation of sub-objects. System switching is watched through empty systems that start disabled.
 * The tables and the service table are shared by the whole process, so the fixture clears the
 * former after each test and the test that replaces the latter restores it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/combat/SubObjectCreate.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace match_services_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
namespace Names = Sim::SystemNames;

// A system that only carries a name and starts disabled.
struct Named : lockstep::SystemBase {
    explicit Named(std::string_view name) : SystemBase(std::string(name)) {}
    // Since nothing is on at the start, an enabled system must have been switched on by the state
    // change.
    bool StartEnabled() const override { return false; }
};

void InstallRuleSet(::BaseRuleType rule) {
    RuleSetTableRow row;
    row.RuleSetID = 1;  // the fixture configuration's
    row.BaseRule = rule;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{row});
}

// Serves both to create the systems and to check them. A name added here is expected to stay
// disabled until it is also listed in the cases of the base rules that enable it.
const std::vector<std::string_view> kSwitched = {Names::NPC,     Names::Projectile, Names::SubObject, Names::MoveSub, Names::Train,
                                                 Names::DangerZone, Names::AirDrop, Names::Bot,       Names::Killmarker};

struct ServicesMatch : combattest::Match {
    ServicesMatch() : Match(Systems()) { frame->InitializeSystems(); }
    // Static because it runs as an argument to the base constructor, before this object's base
    // exists.
    static std::vector<std::unique_ptr<lockstep::SystemBase>> Systems() {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        for (std::string_view n : kSwitched) s.push_back(std::make_unique<Named>(n));
        return s;
    }
    bool Enabled(std::string_view name) { return frame->SystemIsEnabledSelf(ctx->Systems().IndexOfName(name)); }
};

class MatchServices : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so no rule set is carried into the next test.
    void TearDown() override { Tables::Clear(); }
};

TEST_F(MatchServices, PlayingEnablesTheMatchSystemsOfTheBaseRuleAndFinishStopsZoneAndBots) {
    struct Case {
        ::BaseRuleType Rule;
        std::vector<std::string_view> Enabled;
    };
    // These four are switched on under every base rule in the cases. RoundBattle differs from
    // BattleRoyale only in leaving Train off.
    const std::vector<std::string_view> always = {Names::NPC, Names::Projectile, Names::SubObject, Names::MoveSub};
    const Case cases[] = {
        {::BaseRuleType::None, always},
        {::BaseRuleType::Experience, always},
        {::BaseRuleType::BattleRoyale, {Names::NPC, Names::Projectile, Names::SubObject, Names::MoveSub, Names::Train, Names::DangerZone,
                                        Names::AirDrop, Names::Bot, Names::Killmarker}},
        {::BaseRuleType::RoundBattle, {Names::NPC, Names::Projectile, Names::SubObject, Names::MoveSub, Names::DangerZone, Names::AirDrop,
                                       Names::Bot, Names::Killmarker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Rule));
        // The rule set is installed before the match is built, and each case replaces the row of
        // the one before.
        InstallRuleSet(c.Rule);
        ServicesMatch m;
        // Set to a value other than zero so that the reset by the state change can be seen.
        m.f().Global()->GameStateTime = FP(3);
        Sim::Utilities::GameStateChange(m.f(), Sim::GameState::Playing);
        EXPECT_EQ(m.f().Global()->GameState, Sim::GameState::Playing);
        EXPECT_EQ(m.f().Global()->GameStateTime, FP::Zero);
        for (std::string_view n : kSwitched) {
            const bool expected = std::find(c.Enabled.begin(), c.Enabled.end(), n) != c.Enabled.end();
            EXPECT_EQ(m.Enabled(n), expected) << n;
        }
        auto events = m.f().TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        // Must stop the case on a wrong id, because the cast below is valid only for this event
        // type.
        ASSERT_EQ(events[0]->Id, Sim::EventGameStateChangedEvent::ID);
        EXPECT_EQ(static_cast<Sim::EventGameStateChangedEvent&>(*events[0]).gameState, Sim::GameState::Playing);

        // Finish stops the danger zone and the bots but leaves NPC running. Under None and
        // Experience the first two were never on, so they simply stay off.
        Sim::Utilities::GameStateChange(m.f(), Sim::GameState::Finish);
        EXPECT_FALSE(m.Enabled(Names::DangerZone));
        EXPECT_FALSE(m.Enabled(Names::Bot));
        EXPECT_TRUE(m.Enabled(Names::NPC));
    }
}

TEST_F(MatchServices, AMatchWithoutTheSystemsChangesOnlyTheState) {
    InstallRuleSet(::BaseRuleType::BattleRoyale);
    combattest::Match m;
    m.f().InitializeSystems();
    // A copy of the system states, compared after both changes: switching names that are not in
    // the match must not touch any other system.
    const auto before = m.f().Systems();
    rk::LogCapture log;
    Sim::Utilities::GameStateChange(m.f(), Sim::GameState::Playing);
    Sim::Utilities::GameStateChange(m.f(), Sim::GameState::Finish);
    EXPECT_EQ(m.f().Systems(), before);
    EXPECT_EQ(m.f().Global()->GameState, Sim::GameState::Finish);
    EXPECT_FALSE(Sim::HasSystem(m.f(), Names::Round));
}

TEST_F(MatchServices, DangerZoneEntityAndRoundResults) {
    combattest::Match m;
    m.f().InitializeSystems();
    const EntityRef other = m.f().Create();
    EXPECT_FALSE(Sim::GetMatchServices().IsDangerZoneEntityRef(m.f(), other));
    // The empty reference is asked about before any zone exists, when it must not pass for one.
    EXPECT_FALSE(Sim::GetMatchServices().IsDangerZoneEntityRef(m.f(), EntityRef{}));
    const EntityRef zoneEntity = m.f().Create();
    Sim::DangerZone zone;
    zone.EntityRef = zoneEntity;
    m.f().Add(zoneEntity, zone);
    EXPECT_TRUE(Sim::GetMatchServices().IsDangerZoneEntityRef(m.f(), zoneEntity));
    EXPECT_FALSE(Sim::GetMatchServices().IsDangerZoneEntityRef(m.f(), other));

    Sim::GetMatchServices().RecordRoundResult(m.f(), 3);  // no round data: nothing
    const EntityRef roundEntity = m.f().Create();
    Sim::RoundData round;
    // The round number shows up in the log line, while the winners are appended to the list in the
    // order of the calls.
    round.CurrentRound = 2;
    round.WinnerRecordsPtr = m.f().AllocateList<std::int32_t>(4);
    m.f().Add(roundEntity, round);
    rk::LogCapture log;
    Sim::GetMatchServices().RecordRoundResult(m.f(), 3);
    Sim::GetMatchServices().RecordRoundResult(m.f(), 1);
    const auto winners = m.f().ResolveList(m.f().TryGetSingleton<Sim::RoundData>()->WinnerRecordsPtr);
    ASSERT_EQ(winners.Count(), 2);
    EXPECT_EQ(winners[0], 3);
    EXPECT_EQ(winners[1], 1);
    EXPECT_TRUE(log.Contains("Winner of Round# 2 :: Team 3"));
}

TEST_F(MatchServices, AggroAddsTakesAFreeEntryOrReplacesTheFewest) {
    combattest::Match m;
    // One entity more than the three entries used below, so that d has to compete for a place.
    const EntityRef a = m.f().Create(), b = m.f().Create(), c = m.f().Create(), d = m.f().Create();
    Sim::Aggro aggro;
    const auto add = Sim::GetMatchServices().AddAggro;
    add(m.f(), aggro, a, 200);
    add(m.f(), aggro, a, 100);  // capped at 255
    add(m.f(), aggro, b, 10);
    add(m.f(), aggro, c, 20);
    EXPECT_EQ(aggro.Data[0].Point, 255);
    EXPECT_EQ(aggro.Data[1].EntityRef, b);
    EXPECT_EQ(aggro.Data[2].EntityRef, c);
    add(m.f(), aggro, d, 10);  // not more than the fewest (10): nothing
    EXPECT_EQ(aggro.Data[1].EntityRef, b);
    add(m.f(), aggro, d, 11);  // replaces b
    EXPECT_EQ(aggro.Data[1].EntityRef, d);
    // The new entry starts from its own 11 points and does not inherit the 10 of the entry it
    // replaced.
    EXPECT_EQ(aggro.Data[1].Point, 11);
}

TEST_F(MatchServices, ReplacedServicesKeepTheDefaultsOfMissingMembers) {
    static int calls = 0;
    Sim::MatchServices replaced{};
    // Only this member is set. The others are left empty and must come back as the defaults, as
    // the comparison of AddAggro shows.
    replaced.RecordRoundResult = [](Sim::Frame&, std::int32_t) { ++calls; };
    Sim::SetMatchServices(replaced);
    combattest::Match m;
    Sim::GetMatchServices().RecordRoundResult(m.f(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Sim::GetMatchServices().AddAggro, Sim::DefaultMatchServices().AddAggro);
    // The service table outlives the test, so the defaults are put back for those that follow.
    Sim::SetMatchServices(Sim::DefaultMatchServices());
    EXPECT_EQ(Sim::GetMatchServices().RecordRoundResult, Sim::DefaultMatchServices().RecordRoundResult);
}

// ---- pilot and robot behaviours ----

class Pilot101 : public Sim::Pilots::Base {
public:
    void OnDamaged(Sim::Frame&, Sim::Character&, Sim::Player&, std::int32_t) const override {}
};
// Registers at namespace scope, so no test has to do it, and it holds for the whole test program.
RK_REGISTER_PILOT(Pilot101, Sim::PilotType::Medusa);

TEST(PilotRobotBehaviours, UnregisteredTypesGetTheNeutralBase) {
    const Sim::Pilots::Base& medusa = Sim::Pilots::Get(Sim::PilotType::Medusa);
    EXPECT_NE(dynamic_cast<const Pilot101*>(&medusa), nullptr);
    // Compares addresses: a valid but unregistered type and a value outside the enum get the very
    // same object.
    EXPECT_EQ(&Sim::Pilots::Get(Sim::PilotType::Frank), &Sim::Pilots::Get(static_cast<Sim::PilotType>(-5)));
    EXPECT_EQ(dynamic_cast<const Pilot101*>(&Sim::Pilots::Get(Sim::PilotType::Frank)), nullptr);
    EXPECT_EQ(&Sim::Robots::Get(static_cast<Sim::RobotType>(201)), &Sim::Robots::Get(static_cast<Sim::RobotType>(999)));
}

TEST(SubObjects, TheStandInNumbersAndPlacesTheSubObject) {
    combattest::Match m;
    const EntityRef source = m.f().Create();
    // One action more than the record can hold. The ids are 10 to 13, so the last one kept, at
    // index 2, is 12.
    Sim::SkillAction actions[4];
    for (int i = 0; i < 4; ++i) actions[i].SkillID = 10 + i;
    // The counter is raised before use, so 6 gives the first sub-object id 7 and the next one 8.
    m.f().Global()->IncrementSubObjectId = 6;
    Sim::SubObject* sub = Sim::CreateSubObject(m.f(), source, actions, static_cast<Sim::SubObjectType>(3), combattest::V(2, 5), FP(1), FP(2));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Id, 7);
    EXPECT_EQ(m.f().Global()->IncrementSubObjectId, 7);
    EXPECT_EQ(sub->Source, source);
    // The angle is the last argument, 2, and not the 1 before it.
    EXPECT_EQ(sub->Angle, FP(2));
    EXPECT_EQ(sub->Actions[2].SkillID, 12);  // the record holds three
    const auto* t = m.f().TryGet<lockstep::Transform2D>(sub->EntityRef);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Position, combattest::V(2, 5));
    // An empty action list is accepted and still uses up an id.
    EXPECT_EQ(Sim::CreateSubObject(m.f(), source, {}, static_cast<Sim::SubObjectType>(3), combattest::V(0, 0), FP(0), FP(0))->Id, 8);
}

}  // namespace

}  // namespace match_services_test
