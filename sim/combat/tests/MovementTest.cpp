/*
 * Drives characters over a small walled map and checks both the timed moves that MoveToPosition
 * starts and MoveSubSystem carries on, and the stepping by velocity in SimplifiedPhysicsSystem.
 * MoveMatch builds the match, and its Tick raises the frame number before it runs the systems. The
 * physics step comes first and spends the velocity left by the tick before, so a velocity set in
 * one tick shows in the position only after the next. Stick and Recorder are test systems that
 * exchange data with the tests through the globals gStickHeld and gRecord, which the MoveMatch
 * constructor resets, so two live matches would share them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveSubSystem.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Signals.h"

namespace movement_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

// The mesh is the square -20..20 with a high wall (layer 11) beyond its east edge and a box of
// high wall at (5, 5); water (layer 4) at (-10, -10); a low wall (layer 12) at (0, 10).
constexpr const char* kMoveMapJson = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 40,
   "navMeshes": ["Resources/DB/Map/Test_NavMesh"],
   "staticColliders": [
     {"Shape": {"Type": "Box", "Extents": [1, 1]}, "Position": [5, 5], "Layer": 11},
     {"Shape": {"Type": "Box", "Extents": [1, 20]}, "Position": [21, 0], "Layer": 11},
     {"Shape": {"Type": "Box", "Extents": [3, 3]}, "Position": [-10, -10], "Layer": 4},
     {"Shape": {"Type": "Box", "Extents": [2, 1]}, "Position": [0, 10], "Layer": 12}]}
]})";

// Stand-in for the player system's stick: MoveSpeed times the multiplier, along +x, for the
// characters a test holds the stick of.
std::vector<EntityRef> gStickHeld;

// Writes a velocity only for the characters listed in gStickHeld and leaves the others as they
// are. It is listed ahead of MoveSubSystem, so a sub-movement running on the same character sets
// its velocity after the stick did.
class Stick : public lockstep::SystemBase {
public:
    Stick() : SystemBase("Test.Stick") {}
    void Update(lockstep::Frame& frame) override {
        Sim::Frame& f = static_cast<Sim::Frame&>(frame);
        f.Filter<Sim::Character>().Each([&](EntityRef e, Sim::Character* c) {
            if (std::find(gStickHeld.begin(), gStickHeld.end(), e) == gStickHeld.end()) return;
            // The transform is used without a null check, so an entity put in gStickHeld must have
            // one; those made by MoveMatch::Unit do.
            const auto* t = static_cast<const Sim::Frame&>(f).TryGet<lockstep::Transform2D>(e);
            // The water flag is refreshed from the current position before the multiplier is
            // computed from the same character, so the speed belongs to the ground it stands on in
            // this tick.
            c->InWater = f.IsInWater(t->Position);
            c->Velocity = FPVector2(c->MoveSpeed * Sim::GetMoveSpeedMultiplier(f, *c), FP::Zero);
        });
    }
};

struct Record {
    int Moves = 0, Arrivals = 0;
    std::vector<std::int32_t> LayersAtArrival;
};
// The systems are handed over to the match as owned pointers, so the counts live outside the
// Recorder, where a test can read them.
Record gRecord;

class Recorder : public lockstep::SystemBase, public Sim::ISignalOnMoveToTarget, public Sim::ISignalOnArriveAtTarget {
public:
    Recorder() : SystemBase("Test.Recorder") {}
    void OnMoveToTarget(Sim::Frame&, Sim::MovementProcess*) override { ++gRecord.Moves; }
    void OnArriveAtTarget(Sim::Frame& f, Sim::MovementProcess* p) override {
        ++gRecord.Arrivals;
        // The layer is read while the signal is being handled, not after the tick. This is what
        // lets a test tell whether the layer was restored before or after the arrival was
        // announced. The source must still have its collider here.
        gRecord.LayersAtArrival.push_back(f.Get<lockstep::PhysicsCollider2D>(p->Source)->Layer);
    }
};

// A match's order: the simplified physics moves by the velocity of the tick before, then the
// character system resets it, then the stick and the sub-movements set it again.
std::vector<std::unique_ptr<lockstep::SystemBase>> EarlySystems() {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    s.push_back(std::make_unique<Sim::SimplifiedPhysicsSystem>());
    return s;
}

// The Recorder is a system only so that the frame's signals reach it; it has no per-tick work of
// its own.
std::vector<std::unique_ptr<lockstep::SystemBase>> MoveSystems() {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    s.push_back(std::make_unique<Stick>());
    s.push_back(std::make_unique<Sim::MoveSubSystem>());
    s.push_back(std::make_unique<Recorder>());
    return s;
}

// A match on the walled map with the physics step early and the stick, the sub-movements and the
// recorder later in the tick. The mesh reference is set before the systems are initialized.
struct MoveMatch : combattest::Match {
    MoveMatch() : Match(kMoveMapJson, EarlySystems(), MoveSystems()) {
        Sim::Diagnostics::ResetLogOnce();
        frame->Global()->NavMeshRef = db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;
        frame->InitializeSystems();
        frame->SetVerified(true);
        // Both globals outlive a match. A reference left in gStickHeld could equal that of an
        // entity in the next match and push it along.
        gRecord = {};
        gStickHeld.clear();
    }
    // Makes a body with a character of move speed 6, which is 0.2 units a tick at 30 ticks per
    // second. The collider starts on layer 8, the value the tests expect to be given back.
    EntityRef Unit(FPVector2 position) {
        const EntityRef e = Body(position);
        frame->Add(e, Sim::Character{});
        C(e).MoveSpeed = FP(6);
        return e;
    }
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    FPVector2 P(EntityRef e) { return frame->Get<lockstep::Transform2D>(e)->Position; }
    std::int32_t Layer(EntityRef e) { return frame->Get<lockstep::PhysicsCollider2D>(e)->Layer; }
    void Tick() {
        frame->SetNumber(frame->Number() + 1);
        frame->UpdateSystems();
    }
};

// Follows one move from start to arrival: 6 units at 30 units per second last 0.2 s, which is
// 13107.2 in raw units and is cut to 13107.
TEST(MoveToPosition, SixUnitsAtThirty) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(-6, 0));
    const Sim::MovementProcess p = Sim::MoveToPosition(m.f(), e, V(0, 0), FP(30), 20, false, false);
    EXPECT_EQ(p.MoveTime.RawValue, 13107);  // 0.2 s
    EXPECT_EQ(p.RestoredLayer, 8);
    EXPECT_EQ(m.Layer(e), 20);
    // Angle 0 faces +Y and positive angles turn toward -X, so a move along +X has the angle of
    // minus a quarter turn. That is why the X difference enters with its sign reversed.
    EXPECT_EQ(p.MoveAngle, lockstep::FPMath::Atan2(FP(-6), FP::Zero));
    EXPECT_EQ(p.MoveTo, Sim::MoveTo::Position);
    EXPECT_EQ(p.Target, EntityRef{});
    EXPECT_TRUE(m.f().Has<Sim::MovementProcess>(e));

    // MoveTick 0, 1, ..., 6 ticks are within 0.2 s: seven ticks of 30 units per second.
    for (int tick = 1; tick <= 7; ++tick) {
        // One tick is raw 2184, so 6 ticks are 13104 and still within 13107, while 7 ticks are
        // 15288 and past it. The eighth call therefore ends the move instead of setting the
        // velocity.
        m.Tick();
        EXPECT_EQ(m.C(e).Velocity, FPVector2(FP(30), FP::Zero)) << tick;
        EXPECT_EQ(m.Layer(e), 20) << tick;
    }
    EXPECT_EQ(gRecord.Moves, 7);
    EXPECT_EQ(gRecord.Arrivals, 0);
    m.Tick();
    EXPECT_EQ(gRecord.Arrivals, 1);
    EXPECT_EQ(gRecord.LayersAtArrival, std::vector<std::int32_t>{8});  // given back before the signal
    EXPECT_EQ(m.Layer(e), 8);
    EXPECT_FALSE(m.f().Has<Sim::MovementProcess>(e));
    EXPECT_EQ(m.C(e).Velocity, FPVector2::Zero);
    m.Tick();
    EXPECT_EQ(gRecord.Arrivals, 1);
}

// While a move runs, a new request is dropped and the running process is returned, whatever
// target, speed, layer or flags were asked for.
TEST(MoveToPosition, ASecondMoveWhileMovingChangesNothing) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(-6, 0));
    Sim::MoveToPosition(m.f(), e, V(0, 0), FP(30), 20, false, false);
    m.Tick();
    const Sim::MovementProcess running = *m.f().Get<Sim::MovementProcess>(e);
    const Sim::MovementProcess second = Sim::MoveToPosition(m.f(), e, V(0, 10), FP(10), 25, true, true);
    EXPECT_EQ(second.TargetPosition, running.TargetPosition);
    // The saved layer must stay 8. Had the second call saved the layer of the moment, it would
    // have stored 20, and the character would have kept the moving layer after its arrival.
    EXPECT_EQ(second.RestoredLayer, 8);
    EXPECT_EQ(m.Layer(e), 20);
    EXPECT_EQ(m.f().Get<Sim::MovementProcess>(e)->Speed, FP(30));
    // Ten more ticks are enough for the rest of the first move. A single arrival shows that the
    // second request was not queued behind it.
    for (int tick = 0; tick < 10; ++tick) m.Tick();
    EXPECT_EQ(gRecord.Arrivals, 1);
    EXPECT_EQ(m.Layer(e), 8);
}

TEST(MoveToPosition, LayerAndTransformCases) {
    struct Case {
        const char* Name;
        std::optional<std::int32_t> Layer;
        bool WithCollider;
        std::int32_t LayerDuring, Restored;
    };
    // A requested layer is clamped to 0..31, so 40 becomes 31 and -3 becomes 0. Without a
    // requested layer or without a collider nothing is saved, and kNoRestoredLayer marks that
    // there is nothing to give back. The -1 in the last case is not compared.
    const std::vector<Case> cases = {
        {"no layer", std::nullopt, true, 8, Sim::kNoRestoredLayer},
        {"above 31", 40, true, 31, 8},
        {"below 0", -3, true, 0, 8},
        {"no collider", 20, false, -1, Sim::kNoRestoredLayer},
    };
    for (const Case& c : cases) {
        MoveMatch m;
        const EntityRef e = m.Unit(V(0, 0));
        if (!c.WithCollider) m.f().Remove<lockstep::PhysicsCollider2D>(e);
        const Sim::MovementProcess p = Sim::MoveToPosition(m.f(), e, V(3, 4), FP(10), c.Layer, false, false);
        EXPECT_EQ(p.RestoredLayer, c.Restored) << c.Name;
        if (c.WithCollider) {
            EXPECT_EQ(m.Layer(e), c.LayerDuring) << c.Name;
        }
        // The way from (0, 0) to (3, 4) is 5 units long, and at speed 10 it takes half a second.
        EXPECT_EQ(p.MoveTime, FP::FromFraction(1, 2)) << c.Name;
    }
    MoveMatch m;
    const EntityRef bare = m.f().Create();
    // Without a transform the process comes back with zero positions, although (3, 4) was asked
    // for, and the speed of zero gives a move time of zero instead of a division by it.
    const Sim::MovementProcess p = Sim::MoveToPosition(m.f(), bare, V(3, 4), FP::Zero, std::nullopt, false, false);
    EXPECT_EQ(p.SourcePosition, FPVector2::Zero);
    EXPECT_EQ(p.TargetPosition, FPVector2::Zero);
    EXPECT_EQ(p.MoveTime, FP::Zero);
    EXPECT_EQ(p.MoveAngle, FP::Zero);
}

// A move that may not start still goes through its ending: the arrival is signalled in the first
// tick, the velocity stays zero and the layer is given back. The shortest distance that moves lies
// between raw 2621 (just under 0.04 units) and raw 3277 (just over 0.05).
TEST(MoveSubSystem, EndsAtOnceWhenShortOrHeld) {
    struct Case {
        const char* Name;
        FPVector2 Target;
        bool Stunned, IgnoreIsMoveable;
        bool Moves;
    };
    const std::vector<Case> cases = {
        {"0.04 units", FPVector2(FP::FromRaw(2621), FP::Zero), false, false, false},
        {"0.05 units", FPVector2(FP::FromRaw(3277), FP::Zero), false, false, true},
        {"stunned", V(3, 0), true, false, false},
        {"stunned, ignoring it", V(3, 0), true, true, true},
    };
    for (const Case& c : cases) {
        MoveMatch m;
        const EntityRef e = m.Unit(V(0, 0));
        if (c.Stunned) Sim::AddBuff(m.f(), m.C(e), BT::Stun, e, Sim::NullableFP(), FP::Zero, 1, 0, 0);
        Sim::MoveToPosition(m.f(), e, c.Target, FP(30), 20, c.IgnoreIsMoveable, false);
        m.Tick();
        EXPECT_EQ(gRecord.Moves, c.Moves ? 1 : 0) << c.Name;
        EXPECT_EQ(gRecord.Arrivals, c.Moves ? 0 : 1) << c.Name;
        EXPECT_EQ(m.C(e).Velocity == FPVector2::Zero, !c.Moves) << c.Name;
        EXPECT_EQ(m.Layer(e), c.Moves ? 20 : 8) << c.Name;  // given back also when it ends early
    }
}

// With the last argument true the final step is shortened to fit. Seven whole steps of raw 65520
// would cover almost 7 units where only 6 are wanted, ending near x = 1.
TEST(MoveSubSystem, FixedDistanceNeverOvershoots) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(-6, 0));
    Sim::MoveToPosition(m.f(), e, V(0, 0), FP(30), std::nullopt, false, true);
    // The bound of 20 ticks keeps the test finite if the process is never removed; the check after
    // the loop then fails.
    for (int tick = 0; tick < 20 && m.f().Has<Sim::MovementProcess>(e); ++tick) {
        m.Tick();
        EXPECT_LE(m.P(e).X, FP::Zero) << tick;
    }
    EXPECT_FALSE(m.f().Has<Sim::MovementProcess>(e));
    EXPECT_GT(m.P(e).X, FP::FromRaw(-100));  // landed on the target, within the last step's rounding
}

TEST(MoveSubSystem, DeadCharactersAreMovedToo) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(-6, 0));
    m.C(e).IsDead = true;
    Sim::MoveToPosition(m.f(), e, V(0, 0), FP(30), std::nullopt, false, false);
    // Two ticks are needed: the first sets the velocity and the second moves the body by it.
    m.Tick();
    m.Tick();
    EXPECT_GT(m.P(e).X, FP(-6));
}

// The stick's velocity of one tick moves the character at the next.
TEST(SimplifiedPhysics, StickMovesAtTheNextTick) {
    struct Case {
        const char* Name;
        FPVector2 Start;
        FP Multiplier;
    };
    // The water multiplier is raw 65536 - 13107 = 52429, about 0.8, so a step there is about 0.16
    // units instead of 0.2 and the character is still in the water after it.
    const std::vector<Case> cases = {
        {"land", V(0, -15), FP::One},
        {"water", V(-11, -10), FP::One + FP::FromRaw(-13107)},
    };
    for (const Case& c : cases) {
        MoveMatch m;
        const EntityRef e = m.Unit(c.Start);
        gStickHeld.push_back(e);
        m.Tick();  // the stick sets the velocity
        EXPECT_EQ(m.P(e), c.Start) << c.Name;
        m.Tick();
        // The factors are multiplied in this order because fixed-point products round after each
        // multiplication, and the position is compared exactly.
        const FP step = m.C(e).MoveSpeed * c.Multiplier * m.f().DeltaTime();
        EXPECT_EQ(m.P(e), FPVector2(c.Start.X + step, c.Start.Y)) << c.Name;
    }
}

TEST(SimplifiedPhysics, StopsAtTheMeshEdgeByAWall) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(17, 0));
    gStickHeld.push_back(e);
    m.C(e).MoveSpeed = FP(30);  // about one unit a tick, toward the east edge (x 20) and its wall
    std::vector<FP> xs;
    for (int tick = 0; tick < 8; ++tick) {
        m.Tick();
        xs.push_back(m.P(e).X);
    }
    const FP step = FP(30) * m.f().DeltaTime();
    // The first tick only sets the velocity, so entry 3 holds three steps, not four. Each step is
    // raw 65520, which gives 17 + 2.9993 = 19.9993; a fourth would pass 20 and is refused whole
    // rather than cut to the edge.
    EXPECT_EQ(xs[3], FP(17) + step + step + step);  // three whole steps fit
    for (std::size_t i = 4; i < xs.size(); ++i) EXPECT_EQ(xs[i], xs[3]) << i;  // then it stays, on the mesh
    EXPECT_LE(xs.back(), FP(20));
    EXPECT_GT(xs.back() + step, FP(20));
    EXPECT_EQ(m.P(e).Y, FP::Zero);
}

TEST(SimplifiedPhysics, StillAndJumping) {
    struct Case {
        const char* Name;
        FPVector2 Start, Velocity;
        bool Jumping;
        FPVector2 End;
        bool StillJumping;
    };
    // The expected positions are built before a match exists, so the tick length is taken from the
    // rate of 30 instead of from a frame.
    const FP dt = lockstep::TickDuration(30);
    // A jump may cross a low wall or leave the mesh: the third case goes from -19 to about
    // -20.9995, past the edge at -20. Only the high wall ends the jump, and the character keeps
    // the full step that took it there.
    const std::vector<Case> cases = {
        {"no velocity", V(1, 1), FPVector2::Zero, false, V(1, 1), false},
        {"over a low wall", V(0, 9), V(0, 30), true, FPVector2(FP::Zero, FP(9) + FP(30) * dt), true},
        {"off the mesh in a jump", V(-19, -19), V(-60, 0), true, FPVector2(FP(-19) + FP(-60) * dt, FP(-19)), true},
        {"landing on a high wall ends the jump", V(3, 5), V(30, 0), true, FPVector2(FP(3) + FP(30) * dt, FP(5)), false},
    };
    for (const Case& c : cases) {
        MoveMatch m;
        const EntityRef e = m.Unit(c.Start);
        m.C(e).IsJumping = c.Jumping;
        m.C(e).Velocity = c.Velocity;  // as set during the tick before
        m.Tick();
        EXPECT_EQ(m.P(e), c.End) << c.Name;
        EXPECT_EQ(static_cast<bool>(m.C(e).IsJumping), c.StillJumping) << c.Name;
        // The start-position flag lasts as long as the jump. Its position is still readable after
        // the jump has ended, as the high wall case shows.
        EXPECT_EQ(static_cast<bool>(m.C(e).IsJumpStartPositionSet), c.StillJumping) << c.Name;
        if (c.Jumping) {
            EXPECT_EQ(m.C(e).JumpStartPosition, c.Start) << c.Name;
        }
    }
}

// The state is a jump that is over, with IsJumping false but the start position still marked as
// set. The character goes to the mesh point nearest to where it is, (20, 0), and not back to the
// jump's start at (15, 0); the mark is then cleared.
TEST(SimplifiedPhysics, AJumpEndedElsewhereIsPutBackOnTheMesh) {
    MoveMatch m;
    const EntityRef e = m.Unit(V(25, 0));  // off the mesh, where a jump left it
    m.C(e).IsJumpStartPositionSet = true;
    m.C(e).JumpStartPosition = V(15, 0);
    m.Tick();
    EXPECT_EQ(m.P(e), V(20, 0));
    EXPECT_FALSE(m.C(e).IsJumpStartPositionSet);
}

TEST(SimplifiedPhysics, WithoutTheMeshNothingMoves) {
    MoveMatch m;
    m.f().Global()->NavMeshRef = lockstep::AssetRef();
    const EntityRef e = m.Unit(V(0, 0));
    gStickHeld.push_back(e);
    m.Tick();
    // The second tick is the one that would move the character, since the first would leave it in
    // place even with a mesh.
    m.Tick();
    EXPECT_EQ(m.P(e), V(0, 0));
}

}  // namespace

}  // namespace movement_test
