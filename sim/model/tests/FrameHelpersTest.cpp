#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Consts.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"
#include "sim/model/tests/SimModelFixture.h"

namespace {

using lockstep::AssetRef;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::RNGSession;

constexpr const char* kMapPath = "Resources/DB/Map/Helpers";
constexpr const char* kMeshPath = "Resources/DB/Map/Helpers_NavMesh";

FPVector2 V(int x, int y) { return {FP(x), FP(y)}; }
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

struct Grid {
    int X = 100, Y = 80, Node = 1;  // half-extents 50 x 40
};

// The document of a map with its grid, static colliders (a JSON list) and a square navigation
// mesh of the given half-size around the origin, split at x = 0 into region 0 (left) and 1
// (right).
std::string MapDoc(Grid grid = {}, const std::string& staticColliders = "[]", int meshHalf = 100) {
    const std::string h = std::to_string(meshHalf), m = "-" + h;
    return std::string(R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "NavMesh", "path": ")") +
           kMeshPath + R"(", "vertices": [[)" + m + ", " + m + "], [0, " + m + "], [" + h + ", " + m + "], [" + h + ", " + h + "], [0, " + h +
           "], [" + m + ", " + h + R"(]],
   "triangles": [[0, 1, 4, 0], [0, 4, 5, 0], [1, 2, 3, 1], [1, 3, 4, 1]]},
  {"kind": "Map", "path": ")" + kMapPath + R"(", "worldSize": 100, "gridSizeX": )" + std::to_string(grid.X) +
           R"(, "gridSizeY": )" + std::to_string(grid.Y) + R"(, "gridNodeSize": )" + std::to_string(grid.Node) + R"(,
   "navMeshes": [")" + kMeshPath + R"("], "staticColliders": )" + staticColliders + R"(}
]})";
}

// A static water disc (layer 4) as a map collider entry.
std::string Water(int x, int y, int radius, bool trigger = false) {
    return R"({"Shape": {"Type": "Circle", "Radius": )" + std::to_string(radius) + R"(}, "Position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "Layer": 4, "IsTrigger": )" + (trigger ? "true" : "false") + "}";
}

// One frame of a match on the map of the document, with the map's navigation mesh in use.
struct HelperMatch {
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;

    explicit HelperMatch(const std::string& doc = MapDoc()) {
        db.LoadJson(doc);
        const auto* map = db.Get<lockstep::MapAsset>(kMapPath);
        config = simtest::ThreePlayerConfig(map->Ref, db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        ctx = Sim::CreateFrameContext(simtest::ReactingSystems(false), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        frame->Global()->NavMeshRef = db.Get<lockstep::NavMeshAsset>(kMeshPath)->Ref;
    }
    Sim::Frame& f() { return *frame; }
    RNGSession& rng() { return frame->Global()->RngSession; }

    EntityRef Walker(std::uint64_t regionMask = 0) {
        const EntityRef e = frame->Create();
        lockstep::NavMeshPathfinder p;
        p.RegionMask = regionMask;
        frame->Add(e, p);
        return e;
    }
    Sim::DangerZone& Zone(FPVector2 centre, FP radius, FP radiusStart, FP radiusEnd, int phase, int lastPhase) {
        Sim::DangerZone z;
        z.Position = centre;
        z.Radius = radius;
        z.RadiusStart = radiusStart;
        z.RadiusEnd = radiusEnd;
        z.Phase = phase;
        z.LastPhase = lastPhase;
        const EntityRef e = frame->Create();
        frame->Add(e, z);
        return *frame->GetSingleton<Sim::DangerZone>();
    }
    enum class Kind { Kinematic, Dynamic, Trigger };
    // A wall entity (a unit box) on one of the wall layers.
    void Wall(FPVector2 at, int layer, Kind kind = Kind::Kinematic) {
        const EntityRef e = frame->Create();
        lockstep::Transform2D t;
        t.Position = at;
        frame->Add(e, t);
        lockstep::PhysicsCollider2D c;
        c.Shape = lockstep::Shape2D::Box({FP::_0_5, FP::_0_5});
        c.Layer = layer;
        c.IsTrigger = kind == Kind::Trigger;
        frame->Add(e, c);
        if (kind == Kind::Dynamic) frame->Add(e, lockstep::PhysicsBody2D{});
    }
};

// Landing candidate k (direction) r (ring) around position, as the rules place it.
FPVector2 Candidate(FPVector2 position, FP startAngle, int k, int r) {
    return position + Sim::Utilities::GetUp(startAngle + FP(k) * FP::PiQuarter) * FP(6 * r);
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

TEST(FrameHelpers, GetUpIsUpRotatedByTheAngle) {
    EXPECT_EQ(Sim::Utilities::GetUp(FP::Zero), V(0, 1));
    for (const FP a : {FP::PiQuarter, FP::PiHalf, FP::Pi, -FP::PiHalf, Raw(-300000), Raw(1000000), Raw(12345)}) {
        const FPVector2 up = Sim::Utilities::GetUp(a);
        EXPECT_EQ(up, (FPVector2{-lockstep::FPMath::Sin(a), lockstep::FPMath::Cos(a)})) << a.ToString();
        // The inverse of the angle convention atan2(-x, y), for angles in (-pi, pi].
        if (a > -FP::Pi && a <= FP::Pi) {
            EXPECT_NEAR(lockstep::FPMath::Atan2(-up.X, up.Y).RawValue, a.RawValue, 8) << a.ToString();
        }
    }
}

TEST(FrameHelpers, ConstantShapesArePointAndUnitCircles) {
    const lockstep::Shape2D kitDot = lockstep::Shape2D::Circle(FP::Zero);
    EXPECT_EQ(Sim::Consts::DotShape.Type, kitDot.Type);
    EXPECT_EQ(Sim::Consts::DotShape.Radius, FP::Zero);
    EXPECT_EQ(Sim::Consts::NormalShape.Type, lockstep::ShapeType2D::Circle);
    EXPECT_EQ(Sim::Consts::NormalShape.Radius, FP::One);
    EXPECT_EQ(Sim::Consts::DotShape.Offset, FPVector2::Zero);
}

TEST(FrameHelpers, DangerZoneQueriesFollowTheZoneAndItsLastPhase) {
    HelperMatch m;
    // Without a zone nothing is in danger and nothing is in the last zone.
    EXPECT_FALSE(Sim::DangerZoneSystem::IsInDangerZone(m.f(), V(500, 0)));
    EXPECT_FALSE(Sim::DangerZoneSystem::IsInLastDangerZone(m.f(), V(0, 0)));

    Sim::DangerZone& z = m.Zone(V(0, 0), FP(10), FP(20), FP(10), 0, 2);
    struct Case {
        const char* what;
        int phase;
        FPVector2 at;
        bool danger, last;
    };
    const Case cases[] = {
        {"centre", 0, V(0, 0), false, false},
        {"on the circle is safe", 0, V(10, 0), false, false},
        {"one raw past the circle", 0, {FP(10) + Raw(1), FP::Zero}, true, false},
        {"before the first phase, everywhere", -1, V(0, 0), true, false},
        {"last phase, inside the starting circle", 2, V(0, 15), true, true},
        {"last phase, on the starting circle is outside", 2, V(20, 0), true, false},
        {"last phase, one raw inside", 2, {FP(20) - Raw(1), FP::Zero}, true, true},
        {"last phase, safe centre", 2, V(0, 0), false, true},
    };
    for (const Case& c : cases) {
        z.Phase = c.phase;
        EXPECT_EQ(Sim::DangerZoneSystem::IsInDangerZone(m.f(), c.at), c.danger) << c.what;
        EXPECT_EQ(Sim::DangerZoneSystem::IsInLastDangerZone(m.f(), c.at), c.last) << c.what;
    }
}

TEST(FrameHelpers, SafetyNavmeshPositionMovesOffMeshPointsBackTowardTheStart) {
    HelperMatch m(MapDoc({}, "[]", 10));
    // On the mesh (its border included): the point itself.
    EXPECT_EQ(Sim::Utilities::GetSafetyNavmeshPosition(m.f(), V(0, 0), V(3, -4)), V(3, -4));
    EXPECT_EQ(Sim::Utilities::GetSafetyNavmeshPosition(m.f(), V(50, 50), V(9, 9)), V(9, 9));
    // Off the mesh: the first point of the way back toward `from` that is on it.
    const FPVector2 moved = Sim::Utilities::GetSafetyNavmeshPosition(m.f(), V(0, 0), V(16, 0));
    EXPECT_EQ(moved, V(10, 0));
    const FPVector2 diagonal = Sim::Utilities::GetSafetyNavmeshPosition(m.f(), V(-8, 0), V(24, 0));
    EXPECT_EQ(diagonal, V(10, 0));
    m.f().Global()->NavMeshRef = AssetRef(12345);
    EXPECT_THROW(Sim::Utilities::GetSafetyNavmeshPosition(m.f(), V(0, 0), V(16, 0)), std::logic_error);
}

// ---------------------------------------------------------------------------------------------
// IsOutOfMap, IsInWater, UpdateTeams

TEST(FrameHelpers, OutOfMapBorderCases) {
    // Three grids with half-extents 50 x 40: the product is halved by integer division.
    const Grid grids[] = {{100, 80, 1}, {25, 20, 4}, {101, 81, 1}};
    struct Case {
        FPVector2 at;
        bool out;
    };
    const FP one = Raw(1);
    const Case cases[] = {
        {V(50, 0), false},
        {{FP(50) + one, FP::Zero}, true},
        {V(0, -40), false},
        {{FP::Zero, FP(-40) - one}, true},
        {V(-50, 40), false},
        {{FP(-50) - one, FP::Zero}, true},
        {{FP::Zero, FP(40) + one}, true},
        {{FP::FromRaw(FP(50).RawValue + FP::_0_5.RawValue), FP::Zero}, true},  // 50.5: the odd grid is 50, not 50.5
        {V(0, 0), false},
        {{FP::MinValue, FP::Zero}, true},  // no wrap of |x| for the most negative value
        {{FP::Zero, FP::MaxValue}, true},
    };
    for (const Grid& g : grids) {
        HelperMatch m(MapDoc(g));
        for (const Case& c : cases) EXPECT_EQ(m.f().IsOutOfMap(c.at), c.out) << g.X << "x" << g.Y << "x" << g.Node << " at " << c.at.ToString();
    }
    HelperMatch m;
    m.f().Global()->Map = AssetRef(777);
    EXPECT_THROW(m.f().IsOutOfMap(V(0, 0)), std::logic_error);
}

// A map without a grid (any of its three numbers 0) is the square of its world size (100 here)
// around the origin; with no world size either, nothing is out. Random points are found there.
TEST(FrameHelpers, OutOfMapWithoutAGrid) {
    const FP one = Raw(1);
    struct Case {
        FPVector2 at;
        bool out;
        bool outWithoutWorldSize;
    };
    const Case cases[] = {
        {V(0, 0), false, false},
        {V(30, -20), false, false},
        {V(50, -50), false, false},  // the border is inside
        {{FP(50) + one, FP::Zero}, true, false},
        {{FP::Zero, FP(-50) - one}, true, false},
        {{FP::MinValue, FP::Zero}, true, false},
        {{FP::Zero, FP::MaxValue}, true, false},
    };
    const Grid gridless[] = {{0, 0, 0}, {100, 80, 0}, {0, 80, 1}, {100, 0, 1}};
    for (const Grid& g : gridless) {
        HelperMatch sized(MapDoc(g));
        std::string doc = MapDoc(g);
        doc.replace(doc.find(R"("worldSize": 100)"), 16, R"("worldSize": 0)");
        HelperMatch unsized(doc);
        for (const Case& c : cases) {
            EXPECT_EQ(sized.f().IsOutOfMap(c.at), c.out) << g.X << "x" << g.Y << "x" << g.Node << " at " << c.at.ToString();
            EXPECT_EQ(unsized.f().IsOutOfMap(c.at), c.outWithoutWorldSize) << g.X << "x" << g.Y << "x" << g.Node << " at " << c.at.ToString();
        }
    }
    HelperMatch m(MapDoc({0, 0, 0}));
    const EntityRef walker = m.Walker();
    for (int i = 0; i < 10; ++i) {
        FPVector2 point;
        ASSERT_TRUE(m.f().FindRandomPoint(walker, V(0, 0), FP(5), FP(20), false, point)) << i;
        EXPECT_FALSE(m.f().IsOutOfMap(point)) << i;
    }
}

TEST(FrameHelpers, WaterIsStaticOrTriggerColliderOfLayerFour) {
    HelperMatch m(MapDoc({}, "[" + Water(10, 10, 2) + ", " + Water(-10, 10, 2, true) +
                                 R"(, {"Shape": {"Type": "Circle", "Radius": 2}, "Position": [10, -10], "Layer": 5}])"));
    EXPECT_TRUE(m.f().IsInWater(V(10, 10)));
    EXPECT_TRUE(m.f().IsInWater(V(11, 11)));
    EXPECT_TRUE(m.f().IsInWater(V(-10, 10)));  // a water trigger
    EXPECT_FALSE(m.f().IsInWater(V(13, 10)));
    EXPECT_FALSE(m.f().IsInWater(V(10, -10)));  // another layer
    // An entity collider on the water layer is not water: only the map's colliders count.
    const EntityRef e = m.f().Create();
    lockstep::Transform2D t;
    t.Position = V(0, 20);
    m.f().Add(e, t);
    lockstep::PhysicsCollider2D c;
    c.Shape = lockstep::Shape2D::Circle(FP(2));
    c.Layer = 4;
    c.IsTrigger = true;
    m.f().Add(e, c);
    EXPECT_FALSE(m.f().IsInWater(V(0, 20)));
}

TEST(FrameHelpers, UpdateTeamsRanksLivingTeamsAndKeepsTheRankOfDeadOnes) {
    HelperMatch m;
    EXPECT_EQ(m.f().UpdateTeams(), 0);  // no team dictionary yet
    auto handle = m.f().AllocateDictionary<std::int32_t, Sim::Team>(8);
    m.f().Global()->SetTeams(handle);
    auto teams = m.f().ResolveDictionary(handle);
    Sim::Team alive, dead;
    dead.IsDead = true;
    dead.Rank = 3;
    teams.Add(1, alive);
    teams.Add(2, dead);
    teams.Add(3, alive);
    EXPECT_EQ(m.f().UpdateTeams(), 2);
    EXPECT_EQ(teams[1].Rank, 2);
    EXPECT_EQ(teams[2].Rank, 3);
    EXPECT_EQ(teams[3].Rank, 2);
    // Team 3 goes out: it keeps its rank 2, its final placement, and team 1 leads.
    teams[3].IsDead = true;
    EXPECT_EQ(m.f().UpdateTeams(), 1);
    EXPECT_EQ(teams[1].Rank, 1);
    EXPECT_EQ(teams[3].Rank, 2);
}

// ---------------------------------------------------------------------------------------------
// RandomBoolean

TEST(FrameHelpers, RandomBooleanDrawsOnceAndComparesTheDraw) {
    HelperMatch m;
    // The coin is one inclusive [0, 1] draw, true on 1; both sides come up.
    int heads = 0;
    for (int i = 0; i < 200; ++i) {
        RNGSession copy = m.rng();
        const bool expected = copy.NextInclusive(0, 1) == 1;
        EXPECT_EQ(m.f().RandomBoolean(), expected) << i;
        EXPECT_EQ(m.rng(), copy) << i;
        heads += expected;
    }
    EXPECT_GT(heads, 50);
    EXPECT_LT(heads, 150);
    // With a chance: true exactly when the [0, 1.0] draw is at least the chance.
    for (int i = 0; i < 200; ++i) {
        RNGSession copy = m.rng();
        const FP draw = copy.NextInclusive(FP::Zero, FP::One);
        const RNGSession before = m.rng();
        EXPECT_TRUE(m.f().RandomBoolean(draw)) << i;
        EXPECT_EQ(m.rng(), copy);
        m.rng() = before;
        EXPECT_FALSE(m.f().RandomBoolean(draw + Raw(1))) << i;
        EXPECT_TRUE(m.f().RandomBoolean(FP::Zero));  // chance 0: always
    }
}

TEST(FrameHelpers, RandomBooleanWithChanceOneIsTrueOnlyOnADrawOfExactlyOne) {
    HelperMatch m;
    // Find, on a copy of the generator, the first draw of exactly 1.0 (raw 65536).
    RNGSession copy = m.rng();
    std::int64_t at = -1;
    for (std::int64_t i = 0; i < 4'000'000 && at < 0; ++i)
        if (copy.NextInclusive(FP::Zero, FP::One) == FP::One) at = i;
    ASSERT_GE(at, 0);
    for (std::int64_t i = 0; i <= at; ++i) ASSERT_EQ(m.f().RandomBoolean(FP::One), i == at) << i;
}

// ---------------------------------------------------------------------------------------------
// FindRandomPoint

TEST(FrameHelpers, FindRandomPointWithoutPathfinderDrawsNothing) {
    HelperMatch m;
    const RNGSession before = m.rng();
    FPVector2 point = V(7, 7);
    const EntityRef plain = m.f().Create();
    EXPECT_FALSE(m.f().FindRandomPoint(plain, V(0, 0), FP(2), FP(6), false, point));
    EXPECT_EQ(point, FPVector2::Zero);
    point = V(7, 7);
    EXPECT_FALSE(m.f().FindRandomPoint(EntityRef{}, V(0, 0), FP(2), FP(6), true, point));
    EXPECT_EQ(point, FPVector2::Zero);
    EXPECT_EQ(m.rng(), before);
    // Without its navigation mesh, an entity that has a pathfinder is a set-up error.
    m.f().Global()->NavMeshRef = AssetRef();
    EXPECT_THROW(m.f().FindRandomPoint(m.Walker(), V(0, 0), FP(2), FP(6), false, point), std::logic_error);
}

TEST(FrameHelpers, FindRandomPointWithEqualRangesLandsOnTheRingCentre) {
    HelperMatch m;
    const EntityRef walker = m.Walker();
    const FPVector2 origin = V(-5, 3);
    for (int i = 0; i < 20; ++i) {
        // One angle draw, then the mesh query's two draws of its first (zero-radius) try.
        RNGSession copy = m.rng();
        const FP angle = copy.Next(FP::Zero, FP::PiTimes2);
        copy.NextUInt32();
        copy.NextUInt32();
        FPVector2 point;
        ASSERT_TRUE(m.f().FindRandomPoint(walker, origin, FP(7), FP(7), false, point));
        EXPECT_EQ(point, origin + Sim::Utilities::GetUp(angle) * FP(7)) << i;
        EXPECT_EQ(m.rng(), copy) << i;
    }
}

TEST(FrameHelpers, FindRandomPointStaysInTheRingAndThePathfinderRegions) {
    HelperMatch m;
    const EntityRef anywhere = m.Walker();
    const EntityRef rightOnly = m.Walker(std::uint64_t{1} << 1);
    int right = 0;
    for (int i = 0; i < 100; ++i) {
        FPVector2 point;
        ASSERT_TRUE(m.f().FindRandomPoint(anywhere, V(0, 0), FP(2), FP(6), false, point)) << i;
        const FP d = FPVector2::Distance(point, V(0, 0));
        EXPECT_GE(d, FP(2) - Raw(64)) << point.ToString();
        EXPECT_LE(d, FP(6) + Raw(64)) << point.ToString();
        if (m.f().FindRandomPoint(rightOnly, V(0, 0), FP(2), FP(6), false, point)) {
            EXPECT_GE(point.X, FP::Zero) << point.ToString();
            ++right;
        }
    }
    EXPECT_GT(right, 50);
    // Odd raw sums are halved toward minus infinity: min -3 raw, max 0 gives mid -2 raw (not -1)
    // and radius 1 raw. A generator state whose next output is 0 draws the angle 0 (straight up),
    // and a 1-raw radius scaled by a square root below 1.0 moves nothing.
    m.rng().State = 0;
    FPVector2 point;
    ASSERT_TRUE(m.f().FindRandomPoint(anywhere, V(1, 1), Raw(-3), FP::Zero, false, point));
    EXPECT_EQ(point, (FPVector2{FP(1), FP(1) + Raw(-2)}));
    // Same seed, same calls, same points.
    HelperMatch a, b;
    const EntityRef wa = a.Walker(), wb = b.Walker();
    for (int i = 0; i < 10; ++i) {
        FPVector2 pa, pb;
        EXPECT_EQ(a.f().FindRandomPoint(wa, V(3, 3), FP(1), FP(9), false, pa), b.f().FindRandomPoint(wb, V(3, 3), FP(1), FP(9), false, pb));
        EXPECT_EQ(pa, pb);
    }
}

TEST(FrameHelpers, FindRandomPointGivesUpAfterFiveTriesOutOfTheMap) {
    // The mesh reaches beyond the map's 50 x 40 rectangle; every point 70 units away is out.
    HelperMatch m;
    const EntityRef walker = m.Walker();
    RNGSession copy = m.rng();
    for (int i = 0; i < 5 * 3; ++i) copy.NextUInt32();  // 5 tries of an angle and one mesh try
    FPVector2 point = V(1, 1);
    EXPECT_FALSE(m.f().FindRandomPoint(walker, V(0, 0), FP(70), FP(70), false, point));
    EXPECT_EQ(point, FPVector2::Zero);
    EXPECT_EQ(m.rng(), copy);
}

TEST(FrameHelpers, FindRandomPointEscapesTheDangerZoneButNotTheLastZone) {
    HelperMatch m;
    const EntityRef walker = m.Walker();
    FPVector2 point;
    // No zone: escaping changes nothing.
    EXPECT_TRUE(m.f().FindRandomPoint(walker, V(0, 0), FP(20), FP(20), true, point));
    // Safe circle of radius 10: every point 20 away is in danger.
    Sim::DangerZone& z = m.Zone(V(0, 0), FP(10), FP(30), FP(10), 0, 3);
    EXPECT_FALSE(m.f().FindRandomPoint(walker, V(0, 0), FP(20), FP(20), true, point));
    EXPECT_EQ(point, FPVector2::Zero);
    EXPECT_TRUE(m.f().FindRandomPoint(walker, V(0, 0), FP(20), FP(20), false, point));
    EXPECT_TRUE(m.f().FindRandomPoint(walker, V(0, 0), FP(5), FP(5), true, point));
    // Before the first phase everything is danger.
    z.Phase = -1;
    EXPECT_FALSE(m.f().FindRandomPoint(walker, V(0, 0), FP(5), FP(5), true, point));
    // In the last phase a point in danger but inside the starting circle (20 < 30) is allowed.
    z.Phase = 3;
    EXPECT_TRUE(m.f().FindRandomPoint(walker, V(0, 0), FP(20), FP(20), true, point));
    EXPECT_NEAR(FPVector2::Distance(point, V(0, 0)).RawValue, FP(20).RawValue, 16);
    z.RadiusStart = FP(15);
    EXPECT_FALSE(m.f().FindRandomPoint(walker, V(0, 0), FP(20), FP(20), true, point));
}

// ---------------------------------------------------------------------------------------------
// FindLandPosition

TEST(FrameHelpers, FindLandPositionTakesTheNearestFreeCandidate) {
    HelperMatch m;
    const FPVector2 at = V(2, -3);
    const FP start = Raw(20000);
    // Walls of every kind and wall layer on all ring-1 candidates but direction 5.
    const HelperMatch::Kind kinds[] = {HelperMatch::Kind::Kinematic, HelperMatch::Kind::Dynamic, HelperMatch::Kind::Trigger};
    for (int k = 0; k < 8; ++k)
        if (k != 5) m.Wall(Candidate(at, start, k, 1), 11 + k % 3, kinds[k % 3]);
    FPVector2 land;
    ASSERT_TRUE(m.f().FindLandPosition(at, start, land));
    EXPECT_EQ(land, Candidate(at, start, 5, 1));
    // Walls on another layer block nothing: an earlier ring-1 candidate wins again.
    HelperMatch other;
    for (int k = 0; k < 8; ++k) other.Wall(Candidate(at, start, k, 1), 10);
    ASSERT_TRUE(other.f().FindLandPosition(at, start, land));
    EXPECT_NEAR(FPVector2::Distance(land, at).RawValue, FP(6).RawValue, 16);
    // Blocking ring 1 leaves ring 2: the nearest of those.
    HelperMatch rings;
    for (int k = 0; k < 8; ++k) rings.Wall(Candidate(at, start, k, 1), 12);
    for (int k = 0; k < 8; ++k)
        if (k != 3 && k != 6) rings.Wall(Candidate(at, start, k, 2), 13);
    ASSERT_TRUE(rings.f().FindLandPosition(at, start, land));
    const FPVector2 c3 = Candidate(at, start, 3, 2), c6 = Candidate(at, start, 6, 2);
    const FP d3 = FPVector2::Distance(at, c3), d6 = FPVector2::Distance(at, c6);
    EXPECT_EQ(land, d6 < d3 ? c6 : c3);
}

TEST(FrameHelpers, FindLandPositionTiesKeepTheEarlierCandidate) {
    const FPVector2 at = V(0, 0);
    // Find two ring-1 candidates at exactly the same distance.
    int first = -1, second = -1;
    for (int i = 0; i < 8 && first < 0; ++i)
        for (int j = i + 1; j < 8 && first < 0; ++j)
            if (FPVector2::Distance(at, Candidate(at, FP::Zero, i, 1)) == FPVector2::Distance(at, Candidate(at, FP::Zero, j, 1))) {
                first = i;
                second = j;
            }
    ASSERT_GE(first, 0);
    HelperMatch m;
    for (int k = 0; k < 8; ++k)
        if (k != first && k != second) m.Wall(Candidate(at, FP::Zero, k, 1), 11);
    FPVector2 land;
    ASSERT_TRUE(m.f().FindLandPosition(at, FP::Zero, land));
    EXPECT_EQ(land, Candidate(at, FP::Zero, first, 1)) << first << " / " << second;
}

TEST(FrameHelpers, FindLandPositionNeverTakesACandidateExactlyEighteenAway) {
    // Only direction 0's ring 3 is free: (0, 18) from start angle 0 is exactly 18.0 away.
    HelperMatch m;
    for (int k = 0; k < 8; ++k)
        for (int r = 1; r <= 3; ++r)
            if (k != 0 || r != 3) m.Wall(Candidate(V(0, 0), FP::Zero, k, r), 11);
    ASSERT_EQ(FPVector2::Distance(V(0, 0), Candidate(V(0, 0), FP::Zero, 0, 3)), FP(18));
    FPVector2 land = V(4, 4);
    EXPECT_FALSE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));
    EXPECT_EQ(land, FPVector2::Zero);
}

TEST(FrameHelpers, FindLandPositionAvoidsWaterOutsideTheLastPhase) {
    // Water under all 24 candidates (and the position).
    HelperMatch m(MapDoc({}, "[" + Water(0, 0, 25) + "]"));
    FPVector2 land = V(4, 4);
    EXPECT_FALSE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));
    EXPECT_EQ(land, FPVector2::Zero);
    // A zone that is not in its last phase changes nothing.
    Sim::DangerZone& z = m.Zone(V(0, 0), FP(10), FP(10), FP(10), 1, 2);
    land = V(4, 4);
    EXPECT_FALSE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));
    EXPECT_EQ(land, FPVector2::Zero);
    // In the last phase water is allowed inside the last zone (ring 1 is 6 < 10 away).
    z.Phase = 2;
    ASSERT_TRUE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));
    EXPECT_TRUE(m.f().IsInWater(land));
    EXPECT_NEAR(FPVector2::Distance(land, V(0, 0)).RawValue, FP(6).RawValue, 16);
    // ... but still not under a wall, and not outside the last zone.
    for (int k = 0; k < 8; ++k) m.Wall(Candidate(V(0, 0), FP::Zero, k, 1), 13);
    EXPECT_FALSE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));  // rings 2 and 3 are outside radius 10
    EXPECT_EQ(land, FPVector2::Zero);
}

TEST(FrameHelpers, FindLandPositionInTheLastPhaseCountsOnlyTheZone) {
    // Dry land everywhere; the last zone is a circle of 7 around (0, 12), not closing.
    HelperMatch m;
    m.Zone(V(0, 12), FP(7), FP(7), FP(7), 4, 4);
    m.Wall(Candidate(V(0, 0), FP::Zero, 0, 1), 11);  // (0, 6) is inside the zone: block it
    FPVector2 land;
    ASSERT_TRUE(m.f().FindLandPosition(V(0, 0), FP::Zero, land));
    EXPECT_EQ(land, V(0, 12));  // the other ring-1 spots are dry but outside the zone
}

TEST(FrameHelpers, FindLandPositionTurnsTowardAClosingZone) {
    const FPVector2 at = V(0, 0);
    const FPVector2 centre = V(-20, 10);
    const FP towardZone = lockstep::FPMath::Atan2(FP(20), FP(10));  // atan2(-x, y) of centre - at
    for (const bool closing : {true, false}) {
        HelperMatch m;
        m.Zone(centre, FP(40), FP(40), closing ? FP(20) : FP(40), 0, 3);
        // Walls on the turned ring-1 candidates except the first.
        for (int k = 1; k < 8; ++k) m.Wall(Candidate(at, towardZone, k, 1), 12);
        FPVector2 land;
        ASSERT_TRUE(m.f().FindLandPosition(at, FP::Zero, land));
        if (closing) {
            EXPECT_EQ(land, Candidate(at, towardZone, 0, 1));
        } else {
            // Not closing: the start angle stays, so the spot is one of the unturned candidates.
            bool unturned = false;
            for (int k = 0; k < 8; ++k) unturned = unturned || land == Candidate(at, FP::Zero, k, 1);
            EXPECT_TRUE(unturned) << land.ToString();
        }
    }
}

TEST(FrameHelpers, FindLandPositionMovesTheSpotOntoTheNavigationMesh) {
    // A mesh of half-size 10: from (0, 5) the ring-1 candidate (0, 11) lies off it.
    HelperMatch m(MapDoc({}, "[]", 10));
    for (int k = 1; k < 8; ++k) m.Wall(Candidate(V(0, 5), FP::Zero, k, 1), 11);
    FPVector2 land;
    ASSERT_TRUE(m.f().FindLandPosition(V(0, 5), FP::Zero, land));
    // Back toward the position in sixteenths of the way: 11 - 6 * 3/16 is the first on the mesh.
    EXPECT_EQ(land, (FPVector2{FP::Zero, FP::FromFraction(79, 8)}));
    m.f().Global()->NavMeshRef = AssetRef(99);
    EXPECT_THROW(m.f().FindLandPosition(V(0, 5), FP::Zero, land), std::logic_error);
}

}  // namespace
