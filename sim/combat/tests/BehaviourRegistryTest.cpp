#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/combat/tests/CombatFixture.h"

namespace combattest {

// A behaviour family of the test: the classes register themselves as a behaviour library would.
struct Probe {
    virtual ~Probe() = default;
    virtual std::string Who() const = 0;
};
struct Probe7 : Probe {
    std::string Who() const override { return "Probe7"; }
};
struct ProbeMiddle : Probe {};  // no number: an intermediate class
struct Probe30 : ProbeMiddle {  // derived indirectly
    std::string Who() const override { return "Probe30"; }
};
struct NamedProbe12Extra : Probe {  // the number need not start or end the name
    std::string Who() const override { return "NamedProbe12Extra"; }
};
struct Probe7Again : Probe {  // the same key as Probe7: its registration is refused
    std::string Who() const override { return "Probe7Again"; }
};
struct ProbeLoose : ProbeMiddle {  // registered, but its name carries no number
    std::string Who() const override { return "ProbeLoose"; }
};

RK_REGISTER_BEHAVIOUR(Probe, Probe7);
RK_REGISTER_BEHAVIOUR(Probe, Probe30);
RK_REGISTER_BEHAVIOUR(combattest::Probe, combattest::NamedProbe12Extra);
RK_REGISTER_BEHAVIOUR(Probe, ProbeLoose);

}  // namespace combattest

namespace {

using Sim::Utilities::BehaviourKey;

TEST(BehaviourRegistry, KeysComeFromTheFirstBaseNameFollowedByDigits) {
    struct Case {
        std::string_view className, baseName;
        std::optional<std::int32_t> key;
    };
    const std::vector<Case> cases{
        {"Buff104", "Buff", 104},
        {"Skill10702", "Skill", 10702},
        {"SubObjects5", "SubObjects", 5},
        {"SkillBaseSkill42", "Skill", 42},        // the first occurrence has no digits: the next
        {"Skill12Skill34", "Skill", 12},          // the first with digits wins
        {"Buff007", "Buff", 7},
        {"Buff104Ex", "Buff", 104},
        {"Buff", "Buff", std::nullopt},           // the base itself
        {"BuffBase", "Buff", std::nullopt},
        {"Debuff3", "Buff", std::nullopt},        // ordinal, case-sensitive
        {"Debuff3", "buff", 3},
        {"Skill2147483647", "Skill", 2147483647},
        {"Skill2147483648", "Skill", std::nullopt},  // beyond 32 bits
        {"Skill99999999999999999999", "Skill", std::nullopt},
        {"Skill1", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BehaviourKey(c.className, c.baseName), c.key) << c.className << " / " << c.baseName;
    static_assert(BehaviourKey("Buff104", "Buff") == 104);  // usable at compile time
}

TEST(BehaviourRegistry, DictionaryHoldsOneFreshInstancePerNumberedClass) {
    const auto d = Sim::Utilities::MakeEventInstanceDictionary<combattest::Probe>();
    ASSERT_EQ(d.size(), 3u);  // 7, 12, 30; ProbeLoose is left out
    EXPECT_EQ(d.at(7)->Who(), "Probe7");
    EXPECT_EQ(d.at(12)->Who(), "NamedProbe12Extra");
    EXPECT_EQ(d.at(30)->Who(), "Probe30");
    // Each call makes its own instances.
    const auto again = Sim::Utilities::MakeEventInstanceDictionary<combattest::Probe>();
    EXPECT_NE(again.at(30).get(), d.at(30).get());
    // A base without registrations gives an empty dictionary.
    struct Lonely {
        virtual ~Lonely() = default;
    };
    EXPECT_TRUE(Sim::Utilities::MakeEventInstanceDictionary<Lonely>().empty());
}

TEST(BehaviourRegistry, ASecondClassUnderATakenNumberIsAnError) {
    // A registration under a key already taken throws (at start-up, where the macros run it),
    // naming both classes; the first class keeps the key. The number may come from the name or
    // be explicit.
    using Table = Sim::Utilities::BehaviourTable<combattest::Probe>;
    const auto make = +[]() -> std::unique_ptr<combattest::Probe> { return std::make_unique<combattest::Probe7Again>(); };
    rk::LogCapture log;
    EXPECT_THROW(Table::Add("combattest::Probe7Again", "Probe", make), std::logic_error);
    EXPECT_TRUE(log.Contains("[BehaviourTable.Add] Probe7 and Probe7Again are both registered under key 7"));
    EXPECT_THROW(Table::AddKey(30, "Probe7Again", make), std::logic_error);
    const auto d = Sim::Utilities::MakeEventInstanceDictionary<combattest::Probe>();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.at(7)->Who(), "Probe7");
    EXPECT_EQ(d.at(30)->Who(), "Probe30");
}

TEST(BehaviourRegistry, DestroyIfDestroysTheFirstMatchOnly) {
    combattest::Match m;
    std::vector<lockstep::EntityRef> e;
    for (int i = 0; i < 5; ++i) {
        e.push_back(m.f().Create());
        Sim::Character c;
        c.Team = static_cast<std::int16_t>(i % 2 == 0 ? 1 : 2);
        m.f().Add(e.back(), c);
    }
    m.f().Create();  // an entity without the component
    const auto team2 = [](const Sim::Character& c) { return c.Team == 2; };
    EXPECT_TRUE(Sim::Utilities::DestroyIf<Sim::Character>(m.f(), team2));
    EXPECT_TRUE(m.f().IsDestroyPending(e[1]));
    EXPECT_FALSE(m.f().IsDestroyPending(e[3]));
    // Entities already marked are skipped: the next call takes the next match.
    EXPECT_TRUE(Sim::Utilities::DestroyIf<Sim::Character>(m.f(), team2));
    EXPECT_TRUE(m.f().IsDestroyPending(e[3]));
    EXPECT_FALSE(Sim::Utilities::DestroyIf<Sim::Character>(m.f(), team2));
    // The predicate sees a copy of each component still standing, never the stored one.
    std::vector<std::int16_t> teams;
    EXPECT_FALSE(Sim::Utilities::DestroyIf<Sim::Character>(m.f(), [&](const Sim::Character& c) {
        teams.push_back(c.Team);
        for (const auto entity : e) EXPECT_NE(&c, m.f().TryGet<Sim::Character>(entity));
        return false;
    }));
    EXPECT_EQ(teams, (std::vector<std::int16_t>{1, 1, 1}));  // e[0], e[2], e[4]
    for (const int i : {0, 2, 4}) EXPECT_FALSE(m.f().IsDestroyPending(e[static_cast<std::size_t>(i)]));
}

}  // namespace
