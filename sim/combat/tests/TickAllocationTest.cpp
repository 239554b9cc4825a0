// A real game tick allocates nothing in steady state: the kit's local session steps a small game
// frame whose inputs go through the game's input codec and whose probe system runs the
// simulation's physics queries (frame helpers, enemy searches, aiming, skill overlaps) every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "platform/lockstep/tests/AllocationCounter.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/FrameInput.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace tick_allocation_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

// Units 0 to 2 also become players; units 3 to 5 are characters with no Player component.
constexpr int kUnits = 6;

// Moves every character by its player's input and asks the physics queries of the rules; the
// answers go into frame fields, so they are part of the state.
class ProbeSystem : public lockstep::SystemBase {
public:
    ProbeSystem() : SystemBase("Test.ProbeSystem") {}

    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        const FP step = f.DeltaTime();
        std::int32_t k = 0;
        f.Filter<lockstep::Transform2D, Sim::Character>().Each([&](EntityRef, lockstep::Transform2D* t, Sim::Character*) {
            // k counts characters in filter order, so with six units it picks inputs 0, 1, 2, 0,
            // 1, 2 and each input drives two characters. Moving everyone in a pass of its own
            // means the queries below start from positions that are final for this tick.
            t->Position = t->Position + Sim::GetPlayerInput(f, k % 3)->MovementVector() * step;
            ++k;
        });
        f.Filter<Sim::Character>().Each([&](EntityRef e, Sim::Character* c) {
            const FPVector2 p = std::as_const(f).Get<lockstep::Transform2D>(e)->Position;
            FPVector2 land, enemy;
            // The || short-circuits: the land search runs only for a point that is not in water.
            // Just the yes or no is stored; the position in land is dropped.
            c->InBattle = f.IsInWater(p) || f.FindLandPosition(p, FP::Zero, land);
            c->LootingLock = Sim::Utilities::GetNearestEnemyPosition(f, *c, FP(10)).has_value();
            c->HealKitLock = Sim::Utilities::TryGetNearestEnemyPositionWithWall(f, *std::as_const(f).Get<lockstep::Transform2D>(e), *c,
                                                                                 FP(10), FP::One, enemy);
            // Covers the overload that fills a caller's vector; the call after it covers the one
            // that hands hits to a callback.
            Sim::Utilities::SkillOverlapShape(f, p, FP::Zero, lockstep::Shape2D::Circle(FP(3)), -1, lockstep::HitAll, hits_);
            std::int32_t visited = 0;
            Sim::Utilities::SkillOverlapShape(f, p, FP::Zero, lockstep::Shape2D::Circle(FP(2)), -1, lockstep::HitAll,
                                              [&](const lockstep::Hit2D&) { ++visited; });
            // MoveSpeed only carries the two hit counts out to the test's last check. The movement
            // pass above doesn't read it, so the value does not change how far a unit moves.
            c->MoveSpeed = FP(static_cast<std::int32_t>(hits_.size()) + visited);
            if (Sim::Player* player = f.TryGet<Sim::Player>(e)) {
                player->AimingDistance = Sim::GetAimingDistance(f, player->PilotSkill1, p, FP::PiQuarter, FP(8));
            }
        });
    }

private:
    // A vector local to Update would allocate again on ticks with hits; as a member it reuses the
    // capacity grown during warm-up.
    std::vector<lockstep::Hit2D> hits_;  // kept from tick to tick
};

// Publishes a table with a single row through a static slot that outlives this function. Its
// SkillID 501 is the one the players' PilotSkill1 is set to, so the two must change together.
void InstallSkillTable() {
    SkillTableRow r;
    r.SkillID = 501;
    r.Grade = 1;
    r.SkillGradeID = 5011;
    r.Count = 1;
    r.RaycastType = ::RaycastType::Box;
    r.MarkerSize.RawFP = 2 << 16;
    r.MarkerWallType = static_cast<decltype(r.MarkerWallType)>(0);
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{r});
}

TEST(TickAllocation, SteadyStateGameTickAllocatesNothing) {
    InstallSkillTable();
    std::vector<std::unique_ptr<lockstep::SystemBase>> extra;
    extra.push_back(std::make_unique<ProbeSystem>());
    combattest::Match m(std::move(extra));
    const lockstep::AssetRef mesh = m.db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;

    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.Input = Sim::GameInputCodec();
    // Captures mesh by reference, so this callback may run only while the test body is still
    // active.
    callbacks.InitFrame = [&](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->NavMeshRef = mesh;
        for (int i = 0; i < kUnits; ++i) {
            const EntityRef e = f.Create();
            // Gives (-5,-1), (-3,0), (-1,1), (1,-1), (3,0), (5,1). The position check at the end
            // repeats the first of these.
            f.Add(e, lockstep::Transform2D{V(i * 2 - 5, i % 3 - 1), FP::Zero});
            lockstep::PhysicsCollider2D c;
            c.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            c.Layer = 8;
            f.Add(e, c);
            Sim::Character ch;
            ch.EntityRef = e;
            // Teams alternate 1, 2, 1, 2, so at the start each unit has an enemy about 2.2 away,
            // well inside the search range of 10.
            ch.Team = static_cast<std::int16_t>(i % 2 + 1);
            f.Add(e, ch);
            if (i < 3) {
                f.Add(e, Sim::Player{});
                Sim::Set(f, f.Get<Sim::Player>(e)->PilotSkill1, Sim::SkillType::Unknown, 501, 1, 1);
            }
        }
    };
    lockstep::SessionSettings settings;
    // Must agree with the k % 3 in ProbeSystem, the i < 3 above and the p < 3 loop below.
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*m.ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.Start();

    const auto tick = [&](int t) {
        for (int p = 0; p < 3; ++p) {
            Sim::Input in;
            // Stays within 1 to 180, which fits the byte, and shifts by 7 each tick so that the
            // inputs keep changing.
            in.EncodedMovementDirection = static_cast<std::uint8_t>((t * 7 + p * 40) % 180 + 1);
            const auto bytes = Sim::Input::ToBytes(in);
            ASSERT_TRUE(session.SetInput(p, bytes));
        }
        ASSERT_TRUE(session.Tick());
    };
    for (int t = 1; t <= 30; ++t) tick(t);  // warm-up: buffers reach their sizes
    // Created between the loops so that only ticks 31 to 90 are measured. The input encoding
    // inside the tick lambda falls in that window too, so it must not allocate either.
    const AllocationCount count;
    for (int t = 31; t <= 90; ++t) tick(t);
    EXPECT_EQ(count.Allocations(), 0);

    // The ticks did what they are meant to: inputs decoded into the slots, bodies moved, queries
    // answered.
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    EXPECT_EQ(f.Number(), 90);
    // For tick 90 and player 2: 630 + 80 = 710, 710 % 180 = 170, plus 1 is 171.
    EXPECT_EQ(Sim::GetPlayerInput(f, 2)->EncodedMovementDirection, (90 * 7 + 80) % 180 + 1);
    EXPECT_NE(std::as_const(f).Get<lockstep::Transform2D>(f.EntityAt(0))->Position, V(-5, -1));
    EXPECT_GT(std::as_const(f).Get<Sim::Character>(f.EntityAt(0))->MoveSpeed, FP::Zero);
    Tables::Clear();
}

}  // namespace

}  // namespace tick_allocation_test
