#include <gtest/gtest.h>

#include "sim/combat/PhaseProgress.h"
#include "sim/combat/tests/CombatFixture.h"

namespace phase_progress_test {
namespace {

using lockstep::FP;

TEST(PhaseProgress, FractionOfTheWayFromNoticeToDrop) {
    combattest::Match m;
    auto& air = m.f().Global()->AirDropPhase;
    auto& grimoire = m.f().Global()->GrimoirePhase;
    EXPECT_EQ(Sim::Utilities::GetAirDropBoxProgressValue(m.f()), 0.0f);  // not set up: 0, not NaN
    air.NoticeTime = FP(10);
    air.DropTime = FP(30);
    air.PhaseRateTick = FP(15);
    grimoire.NoticeTime = FP(0);
    grimoire.DropTime = FP(8);
    grimoire.PhaseRateTick = FP::FromRaw(65536 * 6 + 32768);  // 6.5
    EXPECT_FLOAT_EQ(Sim::Utilities::GetAirDropBoxProgressValue(m.f()), 0.25f);
    EXPECT_FLOAT_EQ(Sim::Utilities::GetGrimoireDropProgressValue(m.f()), 0.8125f);
    // Before the notice and after the drop the value leaves [0, 1]; the view clamps it.
    air.PhaseRateTick = FP(5);
    EXPECT_FLOAT_EQ(Sim::Utilities::GetAirDropBoxProgressValue(m.f()), -0.25f);
    air.PhaseRateTick = FP(40);
    EXPECT_FLOAT_EQ(Sim::Utilities::GetAirDropBoxProgressValue(m.f()), 1.5f);
    // Each value is converted on its own (raw x 2^-16): one raw unit is seen.
    air.PhaseRateTick = FP(10) + FP::FromRaw(1);
    EXPECT_FLOAT_EQ(Sim::Utilities::GetAirDropBoxProgressValue(m.f()), (1.0f / 65536.0f) / 20.0f);
}

}  // namespace

}  // namespace phase_progress_test
