#include <gtest/gtest.h>

#include "platform/lockstep/NavMesh.h"

using namespace lockstep;

namespace {
// A 3 x 3 grid of 10-unit squares with the centre square missing; the right-middle square is
// region 1, the rest region 0.
NavMesh Ring() {
    std::vector<FPVector2> v;
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 3; ++x) v.push_back({FP(x * 10), FP(y * 10)});
    std::vector<NavMeshTriangle> t;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1) continue;
            const int a = y * 4 + x, b = a + 1, c = a + 5, d = a + 4;
            const int region = (x == 2 && y == 1) ? 1 : 0;
            t.push_back({a, b, c, region});
            t.push_back({a, d, c, region});  // clockwise on purpose: the mesh fixes the winding
        }
    return NavMesh(std::move(v), std::move(t));
}
bool SegmentOnMesh(const NavMesh& m, FPVector2 a, FPVector2 b) {
    for (int i = 0; i <= 64; ++i)
        if (!m.Contains(a + (b - a) * FP::FromRaw(i * 1024))) {
            FPVector2 q;
            m.ClosestPoint(a + (b - a) * FP::FromRaw(i * 1024), q);
            if ((q - (a + (b - a) * FP::FromRaw(i * 1024))).SqrMagnitude() > FP::FromRaw(64)) return false;
        }
    return true;
}
}  // namespace

TEST(NavMesh, ContainsWithRegionsAndMovingIntoTheMesh) {
    const NavMesh m = Ring();
    EXPECT_TRUE(m.Contains({FP(5), FP(5)}));
    EXPECT_FALSE(m.Contains({FP(15), FP(15)}));  // the hole
    EXPECT_FALSE(m.Contains({FP(-1), FP(5)}));
    EXPECT_TRUE(m.Contains({FP(25), FP(15)}));
    EXPECT_FALSE(m.Contains({FP(25), FP(15)}, ~std::uint64_t{2}));  // region 1 masked out
    EXPECT_TRUE(m.Contains({FP(10), FP(5)}));  // on a shared edge
    FPVector2 out;
    ASSERT_TRUE(m.MoveIntoMesh({FP(15), FP(15)}, {FP(15), FP(35)}, out));  // toward the target: first point inside
    EXPECT_TRUE(m.Contains(out));
    EXPECT_GE(out.Y, FP(20));
    ASSERT_TRUE(m.ClosestPoint({FP(-5), FP(5)}, out));
    EXPECT_TRUE(m.Contains(out));
    EXPECT_NEAR(out.X.RawValue, 0, 1024);
    EXPECT_NEAR(out.Y.RawValue, FP(5).RawValue, 1024);
    EXPECT_THROW(NavMesh({{FP(0), FP(0)}}, {{0, 1, 2, 0}}), std::invalid_argument);
    EXPECT_THROW(NavMesh({{FP(0), FP(0)}, {FP(1), FP(1)}, {FP(2), FP(2)}}, {{0, 1, 2, 0}}), std::invalid_argument);  // degenerate
}

TEST(NavMesh, RandomPointsAreOnTheMeshAndRepeat) {
    const NavMesh m = Ring();
    RNGSession a(5), b(5);
    for (int i = 0; i < 50; ++i) {
        FPVector2 p, q;
        const bool okA = m.RandomPoint(a, {FP(15), FP(15)}, FP(12), p);
        const bool okB = m.RandomPoint(b, {FP(15), FP(15)}, FP(12), q);
        ASSERT_EQ(okA, okB);
        if (!okA) continue;
        EXPECT_EQ(p, q);
        EXPECT_TRUE(m.Contains(p));
        EXPECT_LE((p - FPVector2{FP(15), FP(15)}).Magnitude(), FP(12));
    }
    FPVector2 untouched{FP(7), FP(7)};
    RNGSession r(1);
    EXPECT_FALSE(m.RandomPoint(r, {FP(100), FP(100)}, FP(1), untouched));
    EXPECT_EQ(untouched, (FPVector2{FP(7), FP(7)}));
}

TEST(NavMesh, PathsGoAroundHolesAndAreStraight) {
    const NavMesh m = Ring();
    std::vector<FPVector2> path;
    const FPVector2 from{FP(5), FP(5)}, to{FP(25), FP(25)};
    ASSERT_TRUE(m.FindPath(from, to, path));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    ASSERT_EQ(path.size(), 2u);  // one corner of the hole, then the end
    EXPECT_TRUE((path[0] == FPVector2{FP(20), FP(10)}) || (path[0] == FPVector2{FP(10), FP(20)}));
    FPVector2 prev = from;
    for (const auto& p : path) {
        EXPECT_TRUE(SegmentOnMesh(m, prev, p));
        prev = p;
    }
    // Same triangle: straight to the end. Straight line across open squares: no corner.
    ASSERT_TRUE(m.FindPath({FP(1), FP(1)}, {FP(2), FP(1)}, path));
    EXPECT_EQ(path.size(), 1u);
    ASSERT_TRUE(m.FindPath({FP(5), FP(5)}, {FP(25), FP(5)}, path));
    EXPECT_EQ(path.size(), 1u);
    // With region 1 closed the way through the right side is longer but still found.
    ASSERT_TRUE(m.FindPath({FP(25), FP(5)}, {FP(25), FP(25)}, path, ~std::uint64_t{2}));
    EXPECT_GE(path.size(), 3u);
    // The path-finder component follows the waypoints.
    NavMeshPathfinder pf;
    ASSERT_TRUE(pf.SetTarget(m, from, to));
    EXPECT_TRUE(pf.IsActive());
    EXPECT_FALSE(pf.Advance(from, FP(1)));
    EXPECT_FALSE(pf.Advance(pf.CurrentTarget(), FP(1)));
    EXPECT_TRUE(pf.Advance(to, FP(1)));
    EXPECT_FALSE(pf.IsActive());
}

namespace {
// A serpentine of 10-unit cells: full rows joined at alternating ends, so a path from the
// bottom-left to the top row turns twice per row.
NavMesh Serpentine(int rows) {
    const int w = 4, h = 2 * rows - 1;
    std::vector<FPVector2> v;
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) v.push_back({FP(x * 10), FP(y * 10)});
    std::vector<NavMeshTriangle> t;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool open = y % 2 == 0 || (y % 4 == 1 ? x == w - 1 : x == 0);
            if (!open) continue;
            const int a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            t.push_back({a, b, c, 0});
            t.push_back({a, c, d, 0});
        }
    return NavMesh(std::move(v), std::move(t));
}
}  // namespace

TEST(NavMesh, LongPathsAreFollowedPastTheKeptWaypoints) {
    const NavMesh m = Serpentine(12);
    const FPVector2 from{FP(5), FP(5)}, to{FP(35), FP(225)};
    std::vector<FPVector2> full;
    ASSERT_TRUE(m.FindPath(from, to, full));
    ASSERT_GT(full.size(), static_cast<std::size_t>(NavMeshPathfinder::kMaxWaypoints));
    // Walking the kept waypoints, then finding the rest again, never leaves the mesh.
    NavMeshPathfinder p;
    ASSERT_TRUE(p.SetTarget(m, from, to));
    EXPECT_TRUE(p.PathTruncated);
    EXPECT_EQ(p.WaypointCount, NavMeshPathfinder::kMaxWaypoints);
    FPVector2 at = from;
    int legs = 0;
    while (p.IsActive() && legs < 100) {
        const FPVector2 next = p.CurrentTarget();
        ASSERT_TRUE(SegmentOnMesh(m, at, next)) << legs << ": " << at.ToString() << " -> " << next.ToString();
        at = next;
        if (p.Advance(m, at, FP::One)) break;
        ++legs;
    }
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(at, full.back());
    EXPECT_GE(legs, static_cast<int>(full.size()) - 1);
    // Without the mesh, the path-finder heads straight for the target after its kept waypoints.
    NavMeshPathfinder q;
    ASSERT_TRUE(q.SetTarget(m, from, to));
    for (int i = 0; i < NavMeshPathfinder::kMaxWaypoints; ++i) EXPECT_FALSE(q.Advance(q.CurrentTarget(), FP::One)) << i;
    EXPECT_TRUE(q.IsActive());
    EXPECT_EQ(q.CurrentTarget(), to);
    EXPECT_TRUE(q.Advance(to, FP::One));
    EXPECT_FALSE(q.IsActive());
}

TEST(NavMesh, PathfinderKeepsToItsOwnRegions) {
    const NavMesh m = Ring();
    const FPVector2 from{FP(25), FP(5)}, to{FP(25), FP(25)};
    std::vector<FPVector2> direct, around;
    ASSERT_TRUE(m.FindPath(from, to, direct));
    ASSERT_TRUE(m.FindPath(from, to, around, 1));  // region 0 only: around the left side
    ASSERT_NE(direct, around);
    const auto waypoints = [](const NavMeshPathfinder& p) { return std::vector<FPVector2>(p.Waypoints, p.Waypoints + p.WaypointCount); };
    // Mask 0 is every region; a set mask is what SetTarget uses without an explicit one.
    NavMeshPathfinder all;
    ASSERT_TRUE(all.SetTarget(m, from, to));
    EXPECT_EQ(waypoints(all), direct);
    NavMeshPathfinder left;
    left.RegionMask = 1;
    ASSERT_TRUE(left.SetTarget(m, from, to));
    EXPECT_EQ(waypoints(left), around);
    EXPECT_EQ(left.RegionMask, 1u);  // kept across the new path
    ASSERT_TRUE(left.SetTarget(m, from, to, NavMesh::AllRegions));  // an explicit mask wins
    EXPECT_EQ(waypoints(left), direct);
    // Only region 1, which holds neither end: both ends are moved into it, and so is every
    // waypoint.
    NavMeshPathfinder right;
    right.RegionMask = 2;
    ASSERT_TRUE(right.SetTarget(m, from, to));
    for (const FPVector2 w : waypoints(right)) EXPECT_TRUE(m.Contains(w, 2)) << w.ToString();
    // The mask travels with the component's serialised form.
    left.RegionMask = (std::uint64_t{1} << 63) | 5u;
    BitStream out;
    FrameSerializer w(out, nullptr);
    NavMeshPathfinder::Serialize(&left, w);
    BitStream in = BitStream::Reader(out.ToArray());
    FrameSerializer r(in, nullptr);
    NavMeshPathfinder back;
    NavMeshPathfinder::Serialize(&back, r);
    EXPECT_EQ(back.RegionMask, left.RegionMask);
    EXPECT_EQ(waypoints(back), waypoints(left));
}

TEST(NavMesh, TruncatedPathIsFoundAgainInThePathfindersRegions) {
    const NavMesh m = Serpentine(12);
    NavMeshPathfinder p;
    p.RegionMask = 1;
    ASSERT_TRUE(p.SetTarget(m, {FP(5), FP(5)}, {FP(35), FP(225)}));
    ASSERT_TRUE(p.PathTruncated);
    FPVector2 at{FP(5), FP(5)};
    for (int legs = 0; legs < 100 && p.IsActive(); ++legs) {
        at = p.CurrentTarget();
        if (p.Advance(m, at, FP::One)) break;
        EXPECT_EQ(p.RegionMask, 1u) << legs;
    }
    EXPECT_EQ(at, (FPVector2{FP(35), FP(225)}));
}
