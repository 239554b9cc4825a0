/*
 * Checks that registration connects each pilot, robot, skill and sub-object number listed here to
 * an object of exactly the expected class, and that numbers without a class get the documented
 * answer: a neutral base for pilots and robots, null for sub-objects. It also pins some tuning
 * values to their raw form. The second fixture adds a match with bare characters and tests what
 * pilots and robots do by default on a skill hit and for the passive's cooldown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "platform/lockstep/Events.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/Skill30002.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Events.h"
#include "sim/model/PilotRobotBehaviours.h"

namespace registry_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;

// Registration runs once before each suite. Unit derives from this fixture and is a suite of its
// own, so in a full run it happens again there and must bear being repeated.
struct Registered : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
};

// Compares the object's dynamic type, which works through a base reference because the classes are
// polymorphic. The match is exact: a derived class does not pass as its base, so the checks for
// the neutral base really exclude the special classes.
template <typename T>
bool Is(const auto& object) {
    return typeid(object) == typeid(T);
}

TEST_F(Registered, EveryPilotTypeHasItsClass) {
    using P = Sim::PilotType;
    namespace Pi = Sim::Pilots;
    struct Case {
        P Type;
        // A plain function pointer is enough, since the lambdas in the cases capture nothing.
        bool (*Check)(const Pi::Base&);
    };
// One name serves as both the enumerator and the class, so a row can be written only if the two
// are spelled alike.
#define RK_PILOT_CASE(Name) Case{P::Name, [](const Pi::Base& b) { return Is<Pi::Name>(b); }}
    const Case cases[] = {
        RK_PILOT_CASE(Medusa),   RK_PILOT_CASE(Frank),     RK_PILOT_CASE(Zazivurov), RK_PILOT_CASE(Vampire),  RK_PILOT_CASE(Werewolf),
        RK_PILOT_CASE(Succubus), RK_PILOT_CASE(Hook),      RK_PILOT_CASE(Mummy),     RK_PILOT_CASE(Seth),     RK_PILOT_CASE(Minotaur),
        RK_PILOT_CASE(Reaper),   RK_PILOT_CASE(Gangsi),    RK_PILOT_CASE(Mafia),     RK_PILOT_CASE(Witch),    RK_PILOT_CASE(Kumiho),
        RK_PILOT_CASE(Saja),     RK_PILOT_CASE(Ninja),     RK_PILOT_CASE(Kunoichi),  RK_PILOT_CASE(Humanoid), RK_PILOT_CASE(Dragonian),
        RK_PILOT_CASE(RockStar), RK_PILOT_CASE(SnowQueen), RK_PILOT_CASE(Siren),     RK_PILOT_CASE(Dryad),    RK_PILOT_CASE(DarkElf),
        RK_PILOT_CASE(MadDoc),   RK_PILOT_CASE(Goth),      RK_PILOT_CASE(Dokkaebi),  RK_PILOT_CASE(BlackKnight), RK_PILOT_CASE(Radozozi),
    };
#undef RK_PILOT_CASE
    std::set<const Pi::Base*> distinct;
    // The rows must follow the numbers without a gap: Medusa is 101, Frank 102, and the thirtieth
    // row 130. A row added out of order fails here even if its class is right.
    std::int32_t expected = 101;
    for (const Case& k : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(k.Type), expected++);
        const Pi::Base& b = Pi::Get(k.Type);
        EXPECT_TRUE(k.Check(b)) << static_cast<std::int32_t>(k.Type) << " is " << typeid(b).name();
        // Looked up twice to show that Get hands out the same object and does not build a new one
        // for each call.
        EXPECT_EQ(&Pi::Get(k.Type), &b);  // one shared object
        distinct.insert(&b);
    }
    // Were two types to share one object, the set would be smaller than the number of rows.
    EXPECT_EQ(distinct.size(), 30u);
    // A type the server might send that has no class: the neutral base.
    for (std::int32_t stray : {0, 100, 131, -1})
        EXPECT_TRUE(Is<Pi::Base>(Pi::Get(static_cast<P>(stray)))) << stray;
}

TEST_F(Registered, EveryRobotTypeHasItsClassAnd210IsNeutral) {
    using R = Sim::RobotType;
    namespace Ro = Sim::Robots;
    struct Case {
        std::int32_t Type;
        bool (*Check)(const Ro::Base&);
    };
#define RK_ROBOT_CASE(N, Name) Case{N, [](const Ro::Base& b) { return Is<Ro::Name>(b); }}
    // Written as numbers so that the gap shows: 201 to 211 without 210 makes ten classes. The
    // strays below add the numbers just outside the range.
    const Case cases[] = {
        RK_ROBOT_CASE(201, RapidFire), RK_ROBOT_CASE(202, Cannoneer), RK_ROBOT_CASE(203, Guardian), RK_ROBOT_CASE(204, Speedster),
        RK_ROBOT_CASE(205, Marine),    RK_ROBOT_CASE(206, Sharpshooter), RK_ROBOT_CASE(207, Defender), RK_ROBOT_CASE(208, Stealth),
        RK_ROBOT_CASE(209, Medic),     RK_ROBOT_CASE(211, J3FF),
    };
#undef RK_ROBOT_CASE
    std::set<const Ro::Base*> distinct;
    for (const Case& k : cases) {
        const Ro::Base& b = Ro::Get(static_cast<R>(k.Type));
        EXPECT_TRUE(k.Check(b)) << k.Type;
        distinct.insert(&b);
    }
    EXPECT_EQ(distinct.size(), 10u);
    for (std::int32_t stray : {210, 200, 212, 0}) EXPECT_TRUE(Is<Ro::Base>(Ro::Get(static_cast<R>(stray)))) << stray;
}

TEST_F(Registered, TuningValuesAndTheCleanseScript) {
    using Z = Sim::Pilots::Zazivurov;
    // Compared in raw units because a rounded decimal is a different number: raw 117954 is about
    // 1.79985, while 1.8 would be 117964. Even such a small change alters what a deterministic
    // simulation computes.
    EXPECT_EQ(Z::ClusterBombRange.RawValue, 117954);
    EXPECT_EQ(Z::ClusterBombSetupTime.RawValue, 39318);
    EXPECT_EQ(Z::ClusterBombActiveTime.RawValue, 13107);
    EXPECT_EQ(Z::TrapBombRange.RawValue, 117954);
    EXPECT_EQ(Z::TrapSetupTime.RawValue, 19659);
    EXPECT_EQ(Z::TrapActiveTime.RawValue, 13107);
    EXPECT_EQ(Z::TrapLifeTime, FP(1000));
    EXPECT_EQ(Sim::Pilots::Hook::WDelayTime.RawValue, 52424);
    const Sim::Skill* cleanse = Sim::Skill::Get(30002);
    // Stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(cleanse, nullptr);
    EXPECT_TRUE(Is<Sim::Skill30002>(*cleanse));
}

TEST_F(Registered, SharedSubObjectKindsResolveByNumber) {
    struct Case {
        std::int32_t Id;
        bool (*Check)(const Sim::SubObjects&);
    };
    const Case cases[] = {
        {8, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects8>(s); }},
        {10, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects10>(s); }},
        {11, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects11>(s); }},
        {12, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects12>(s); }},
        {13, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects13>(s); }},
        {100, [](const Sim::SubObjects& s) { return Is<Sim::SubObjects100>(s); }},
    };
    for (const Case& k : cases) {
        const Sim::SubObjects* s = Sim::SubObjects::Get(k.Id);
        ASSERT_NE(s, nullptr) << k.Id;
        EXPECT_TRUE(k.Check(*s)) << k.Id;
        // The lookup by number and the one by enumerator must lead to the same object.
        EXPECT_EQ(Sim::SubObjects::Get(static_cast<Sim::SubObjectType>(k.Id)), s);
    }
    for (std::int32_t none : {9, 0, 7, 14}) EXPECT_EQ(Sim::SubObjects::Get(none), nullptr) << none;
}

// ---- the bases' shared operations ----

struct Unit : Registered {
    combattest::Match m;
    EntityRef Spawn() {
        const EntityRef e = m.f().Create();
        Sim::Character c;
        c.EntityRef = e;
        m.f().Add(e, c);
        return e;
    }
    // Takes the events out of the frame, so each call sees only what was raised since the last.
    // Events of other kinds fail the cast and are dropped with the rest.
    std::vector<std::int32_t> TakeHitSources() {
        std::vector<std::int32_t> sources;
        for (auto& event : m.f().TakeEvents())
            if (auto* hit = dynamic_cast<Sim::EventPlayerHitSuccessEvent*>(event.get())) sources.push_back(hit->Source.Index);
        return sources;
    }
};

TEST_F(Unit, DefaultOnSkillAffectedTellsHitsOnOthers) {
    m.f().SetVerified(true);
    const EntityRef self = Spawn(), other = Spawn();
    Sim::Character& c = *m.f().Get<Sim::Character>(self);
    Sim::Player p;
    struct Case {
        const char* Name;
        bool OnSelf;
        std::int32_t SkillId;
        Sim::SkillEventType Type;
        bool Told;
    };
    // The event names the attacker, and a hit on oneself raises none. For skill 11402 only an
    // attack is told, while the ordinary skill 10101 tells a heal as well.
    const Case cases[] = {
        {"an attack on another", false, 10101, Sim::SkillEventType::Attack, true},
        {"a heal on another", false, 10101, Sim::SkillEventType::Heal, true},
        {"an attack on itself", true, 10101, Sim::SkillEventType::Attack, false},
        {"skill 11402: an attack", false, 11402, Sim::SkillEventType::Attack, true},
        {"skill 11402: not an attack", false, 11402, Sim::SkillEventType::Heal, false},
    };
    const Sim::Pilots::Base& pilot = Sim::Pilots::Get(Sim::PilotType::Medusa);
    for (const Case& k : cases) {
        Sim::SkillAction action;
        action.SkillID = k.SkillId;
        action.EventType = k.Type;
        FP value = FP(3);
        // Empties the queue before the call, so that what is read afterwards belongs to this case
        // alone.
        TakeHitSources();
        pilot.OnSkillAffected(m.f(), c, p, k.OnSelf ? self : other, action, value);
        EXPECT_EQ(TakeHitSources(), k.Told ? std::vector<std::int32_t>{self.Index} : std::vector<std::int32_t>{}) << k.Name;
        // The value is passed by reference and a pilot could change it; the default must leave it
        // at 3.
        EXPECT_EQ(value, FP(3)) << k.Name;
    }
    // Robots tell nothing.
    Sim::SkillAction action;
    action.EventType = Sim::SkillEventType::Attack;
    FP value;
    // The same kind of hit that makes a pilot raise an event, an attack on another, raises none
    // here.
    Sim::Robots::Get(Sim::RobotType::Medic).OnSkillAffected(m.f(), c, p, other, action, value);
    EXPECT_TRUE(TakeHitSources().empty());
}

TEST_F(Unit, PassiveCooldownIsTheSlotsFullLength) {
    // Only the first gets a Player component. For the other, and for no entity at all, the answer
    // must be zero and not a failed lookup.
    const EntityRef player = Spawn(), npc = Spawn();
    Sim::Player p;
    p.PilotPassive.CooldownTime = FP(12);
    p.PilotPassive.Cooldown = FP::_0_5;  // the time left does not count
    p.RobotPassive.CooldownTime = FP(7);
    m.f().Add(player, p);
    const auto& pilot = Sim::Pilots::Get(Sim::PilotType::Saja);
    const auto& robot = Sim::Robots::Get(Sim::RobotType::Marine);
    // Pilot and robot read different slots of the same player, 12 from the pilot's passive and 7
    // from the robot's, so a mix-up of the two would show.
    EXPECT_EQ(pilot.GetPassiveCooldown(m.f(), player), FP(12));
    EXPECT_EQ(robot.GetPassiveCooldown(m.f(), player), FP(7));
    EXPECT_EQ(pilot.GetPassiveCooldown(m.f(), npc), FP::Zero);
    EXPECT_EQ(robot.GetPassiveCooldown(m.f(), npc), FP::Zero);
    EXPECT_EQ(pilot.GetPassiveCooldown(m.f(), EntityRef::None), FP::Zero);
}

}  // namespace

}  // namespace registry_test
