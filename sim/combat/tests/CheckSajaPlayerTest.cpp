#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sim/combat/CheckSajaPlayer.h"
#include "sim/combat/tests/CombatFixture.h"

namespace check_saja_player_test {
namespace {

using lockstep::EntityRef;

// Stands in for the Saja soul system of the pilot abilities: starts disabled, counts enables.
struct SoulStandIn : lockstep::SystemBase {
    SoulStandIn() : SystemBase(std::string(Sim::Utilities::kSajaSoulSystemName)) {}
    bool StartEnabled() const override { return false; }
    void OnEnabled(lockstep::Frame&) override { ++enabled; }
    int enabled = 0;
};

struct SajaMatch : combattest::Match {
    SoulStandIn* soul;
    std::int32_t soulIndex;
    SajaMatch() : Match(Systems()) {
        soulIndex = ctx->Systems().IndexOfName(Sim::Utilities::kSajaSoulSystemName);
        soul = static_cast<SoulStandIn*>(ctx->Systems().At(soulIndex));
        frame->InitializeSystems();
    }
    // Static because it runs as an argument to the base constructor, before any member of
    // SajaMatch exists.
    static std::vector<std::unique_ptr<lockstep::SystemBase>> Systems() {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        s.push_back(std::make_unique<SoulStandIn>());
        return s;
    }
    EntityRef AddPlayer(Sim::PilotType pilot) {
        const EntityRef e = frame->Create();
        Sim::Player p;
        p.PilotType = pilot;
        frame->Add(e, p);
        return e;
    }
};

TEST(CheckSajaPlayer, EnablesTheSoulSystemOnlyWhenASajaPlays) {
    SajaMatch m;
    ASSERT_GE(m.soulIndex, 0);
    m.AddPlayer(Sim::PilotType::Medusa);
    m.AddPlayer(Sim::PilotType::Ninja);
    Sim::Utilities::CheckSajaPlayer(m.f());
    EXPECT_FALSE(m.f().SystemIsEnabledSelf(m.soulIndex));
    EXPECT_EQ(m.soul->enabled, 0);

    m.AddPlayer(Sim::PilotType::Saja);
    m.AddPlayer(Sim::PilotType::Saja);  // found once: the walk stops at the first
    Sim::Utilities::CheckSajaPlayer(m.f());
    EXPECT_TRUE(m.f().SystemIsEnabledSelf(m.soulIndex));
    EXPECT_EQ(m.soul->enabled, 1);
}

TEST(CheckSajaPlayer, AMatchWithoutTheSoulSystemIsLeftAsItIs) {
    combattest::Match m;
    m.f().InitializeSystems();
    const EntityRef e = m.f().Create();
    Sim::Player p;
    p.PilotType = Sim::PilotType::Saja;
    m.f().Add(e, p);
    const auto before = m.f().Systems();
    rk::LogCapture log;
    Sim::Utilities::CheckSajaPlayer(m.f());
    EXPECT_EQ(m.f().Systems(), before);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

}  // namespace check_saja_player_test
