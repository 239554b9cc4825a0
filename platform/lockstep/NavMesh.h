#pragma once
// Navigation mesh in FP: triangles with regions, point containment with a region mask, moving a
// point into the mesh, random points within a radius (drawn from a given generator), and paths
// over the triangle graph (A* between triangle centres, then straightened with a funnel).
//
// Regions: a triangle of region r (0 .. 63) is usable when bit r of the mask is set; the default
// mask ~0 makes every triangle usable.
#include <cstdint>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Random.h"
#include "platform/lockstep/Refs.h"

namespace lockstep {

struct NavMeshTriangle {
    std::int32_t A = 0, B = 0, C = 0;
    std::int32_t Region = 0;
};

class NavMesh {
public:
    static constexpr std::uint64_t AllRegions = ~std::uint64_t{0};

    NavMesh() = default;
    // Throws std::invalid_argument for vertex indices out of range, a region outside 0 .. 63 or a
    // degenerate triangle. Triangles may be given in either winding.
    NavMesh(std::vector<FPVector2> vertices, std::vector<NavMeshTriangle> triangles, FP cellSize = FP(4));

    const std::vector<FPVector2>& Vertices() const { return vertices_; }
    const std::vector<NavMeshTriangle>& Triangles() const { return triangles_; }

    // The usable triangle holding p (lowest index when on a shared edge), or -1.
    std::int32_t FindTriangle(FPVector2 p, std::uint64_t regionMask = AllRegions) const;
    bool Contains(FPVector2 p, std::uint64_t regionMask = AllRegions) const { return FindTriangle(p, regionMask) >= 0; }
    // p when it is on the mesh; otherwise the point of the mesh nearest to p (false when the mesh
    // has no usable triangle).
    bool ClosestPoint(FPVector2 p, FPVector2& out, std::uint64_t regionMask = AllRegions) const;
    // Moves p into the mesh: p when inside; else the first point of the segment p -> target that
    // is on the mesh (in 16 steps), else the nearest point of the mesh to p.
    bool MoveIntoMesh(FPVector2 p, FPVector2 target, FPVector2& out, std::uint64_t regionMask = AllRegions) const;
    // A point on the mesh within radius of center: up to `tries` draws, each two FP draws (angle in
    // [0, 2pi), distance factor in [0, 1]) from rng. False (out untouched) when every try misses.
    bool RandomPoint(RNGSession& rng, FPVector2 center, FP radius, FPVector2& out, std::uint64_t regionMask = AllRegions, int tries = 10) const;
    // Straightened path from `from` to `to` (both moved into the mesh first), including the end
    // point and excluding the start. False when no path exists.
    bool FindPath(FPVector2 from, FPVector2 to, std::vector<FPVector2>& waypoints, std::uint64_t regionMask = AllRegions) const;

private:
    bool Usable(std::int32_t t, std::uint64_t mask) const { return ((mask >> triangles_[static_cast<std::size_t>(t)].Region) & 1u) != 0; }
    FPVector2 Centroid(std::int32_t t) const;
    std::vector<FPVector2> vertices_;
    std::vector<NavMeshTriangle> triangles_;  // counter-clockwise after construction
    std::vector<std::int32_t> neighbours_;    // 3 per triangle: across edge AB, BC, CA (-1 none)
    FPVector2 origin_;
    FP cell_ = FP(4);
    std::int32_t cols_ = 0, rows_ = 0;
    std::vector<std::int32_t> cellStart_, cellItems_;
};

// Path-finder component of the kit: a target and the straightened waypoints toward it.
struct NavMeshPathfinder {
    static constexpr int kMaxWaypoints = 16;
    FPVector2 Target;
    Bool32 HasTarget;
    std::int32_t WaypointCount = 0;
    std::int32_t CurrentWaypoint = 0;
    std::int32_t Reserved = 0;
    // The path had more waypoints than are kept: once the kept ones are walked, the path is
    // found again from there (Advance with the mesh) or the target is walked to directly.
    Bool32 PathTruncated;
    std::int32_t Reserved2 = 0;
    // The regions this entity may walk (bit r for region r); 0 means every region.
    std::uint64_t RegionMask = 0;
    FPVector2 Waypoints[kMaxWaypoints];

    static void Serialize(NavMeshPathfinder* p, FrameSerializer& s);
    // RegionMask as a mask for the mesh queries (0 gives NavMesh::AllRegions).
    std::uint64_t Regions() const { return RegionMask == 0 ? NavMesh::AllRegions : RegionMask; }
    // Finds the path from position to target now; a path longer than kMaxWaypoints keeps its first
    // kMaxWaypoints waypoints and sets PathTruncated. False (and no target) when there is no path.
    // Without a mask the path keeps to the pathfinder's own regions.
    bool SetTarget(const NavMesh& mesh, FPVector2 position, FPVector2 target) { return SetTarget(mesh, position, target, Regions()); }
    bool SetTarget(const NavMesh& mesh, FPVector2 position, FPVector2 target, std::uint64_t regionMask);
    void Stop();
    bool IsActive() const { return HasTarget && (CurrentWaypoint < WaypointCount || PathTruncated); }
    // The waypoint being walked to (the target when none is left).
    FPVector2 CurrentTarget() const;
    // Moves to the next waypoint when position is within reach of the current one; true when the
    // end of the path was reached (the path-finder stops then). A truncated path whose kept
    // waypoints are walked continues straight to the target.
    bool Advance(FPVector2 position, FP reach);
    // The same, but a truncated path is found again from the position once its kept waypoints
    // are walked (in the pathfinder's own regions without a mask).
    bool Advance(const NavMesh& mesh, FPVector2 position, FP reach) { return Advance(mesh, position, reach, Regions()); }
    bool Advance(const NavMesh& mesh, FPVector2 position, FP reach, std::uint64_t regionMask);
};

// Registers NavMeshPathfinder (after the physics components).
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace lockstep
