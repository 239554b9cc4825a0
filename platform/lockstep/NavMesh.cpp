/*
 * Finds walking paths over a triangle mesh in fixed-point arithmetic and lets an entity's
 * path-finder follow them. The constructor checks the triangles, turns them all counter-clockwise,
 * links neighbours across shared edges and builds a grid that makes point lookup cheap. FindPath
 * first brings both ends into the mesh, then searches from triangle to triangle and pulls the
 * resulting corridor tight into corner waypoints. SetTarget stores as many of those waypoints as
 * fit, and Advance steps through them, searching again from the current position when a path had
 * to be cut short.
 */
#include "platform/lockstep/NavMesh.h"

#include "platform/base/Scratch.h"

#include <algorithm>
#include <map>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace lockstep {

namespace {
// Twice the signed area of o, a, b in raw units, positive when b lies left of o to a. The 128-bit
// products are not rounded, so the sign is reliable even for points very near an edge.
Int128 Cross128(FPVector2 o, FPVector2 a, FPVector2 b) {
    return static_cast<Int128>((a - o).X.RawValue) * (b - o).Y.RawValue - static_cast<Int128>((a - o).Y.RawValue) * (b - o).X.RawValue;
}
FP CrossFP(FPVector2 o, FPVector2 a, FPVector2 b) { return FPVector2::Cross(a - o, b - o); }
// Projects p onto the segment and clamps to its ends. A squared length of zero returns a, which
// avoids dividing by zero.
FPVector2 ClosestOnSegment(FPVector2 p, FPVector2 a, FPVector2 b) {
    const FPVector2 ab = b - a;
    const FP len2 = FPVector2::Dot(ab, ab);
    if (len2.RawValue == 0) return a;
    return a + ab * FPMath::Clamp01(FPVector2::Dot(p - a, ab) / len2);
}
}  // namespace

// Takes ownership of the vertices and triangles and throws on the first bad triangle. A cell size
// of zero or less becomes 4.
NavMesh::NavMesh(std::vector<FPVector2> vertices, std::vector<NavMeshTriangle> triangles, FP cellSize)
    : vertices_(std::move(vertices)), triangles_(std::move(triangles)), cell_(cellSize > FP::Zero ? cellSize : FP(4)) {
    const auto nv = static_cast<std::int32_t>(vertices_.size());
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> edgeOwner;
    neighbours_.assign(triangles_.size() * 3, -1);
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        auto& tri = triangles_[t];
        for (std::int32_t v : {tri.A, tri.B, tri.C})
            if (v < 0 || v >= nv) throw std::invalid_argument("navigation mesh: vertex index out of range in triangle " + std::to_string(t));
        // A region is a bit number in the 64-bit mask, hence the limit of 63.
        if (tri.Region < 0 || tri.Region > 63) throw std::invalid_argument("navigation mesh: region outside 0 .. 63 in triangle " + std::to_string(t));
        const Int128 c = Cross128(vertices_[static_cast<std::size_t>(tri.A)], vertices_[static_cast<std::size_t>(tri.B)], vertices_[static_cast<std::size_t>(tri.C)]);
        if (c == 0) throw std::invalid_argument("navigation mesh: degenerate triangle " + std::to_string(t));
        // Makes the winding counter-clockwise. This must come before the edges are numbered below;
        // FindTriangle's sign tests and the left and right sides of the portals in FindPath depend
        // on it.
        if (c < 0) std::swap(tri.B, tri.C);
        const std::int32_t v[3] = {tri.A, tri.B, tri.C};
        for (int k = 0; k < 3; ++k) {
            // The smaller index goes first, so two triangles that walk an edge in opposite
            // directions get the same key. Edges match by vertex index: vertices at equal
            // positions but with different indices do not join triangles.
            const auto key = std::minmax(v[k], v[(k + 1) % 3]);
            auto [it, inserted] = edgeOwner.emplace(std::pair{key.first, key.second}, static_cast<std::int32_t>(t * 3 + static_cast<std::size_t>(k)));
            if (!inserted && it->second >= 0) {
                // The map stores the slot triangle * 3 + edge. Slot 7 is edge 1 of triangle 2, so
                // 7 / 3 gives the triangle back, and the slot itself is where the first owner's
                // link is written.
                neighbours_[t * 3 + static_cast<std::size_t>(k)] = it->second / 3;
                neighbours_[static_cast<std::size_t>(it->second)] = static_cast<std::int32_t>(t);
                it->second = -1;  // an edge joins at most two triangles
            }
        }
    }
    // An empty mesh has no grid; FindTriangle returns before touching it.
    if (triangles_.empty()) return;
    FPVector2 lo = vertices_[static_cast<std::size_t>(triangles_[0].A)], hi = lo;
    std::vector<std::pair<FPVector2, FPVector2>> bounds(triangles_.size());
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        const auto& tri = triangles_[t];
        FPVector2 mn = vertices_[static_cast<std::size_t>(tri.A)], mx = mn;
        for (std::int32_t v : {tri.B, tri.C}) {
            mn = FPVector2::Min(mn, vertices_[static_cast<std::size_t>(v)]);
            mx = FPVector2::Max(mx, vertices_[static_cast<std::size_t>(v)]);
        }
        bounds[t] = {mn, mx};
        lo = FPVector2::Min(lo, mn);
        hi = FPVector2::Max(hi, mx);
    }
    origin_ = lo;
    // The 1 added covers the last, partly filled column: a width of 10 with cells of 4 gives 2 + 1
    // = 3 columns.
    cols_ = std::clamp(((hi.X - lo.X) / cell_).AsInt() + 1, 1, 4096);
    rows_ = std::clamp(((hi.Y - lo.Y) / cell_).AsInt() + 1, 1, 4096);
    const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
    std::vector<std::int32_t> counts(cells, 0);
    // Pass 0 counts the triangles per cell; pass 1 turns the counts into start offsets and fills
    // one flat array. Counts of 2, 0, 1 give starts 0, 2, 2, 3, so cell c owns the items from
    // cellStart_[c] up to cellStart_[c + 1]. Both passes must visit the same cells.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            cellStart_.assign(cells + 1, 0);
            for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + counts[c];
            cellItems_.assign(static_cast<std::size_t>(cellStart_[cells]), 0);
            std::fill(counts.begin(), counts.end(), 0);
        }
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            const std::int32_t x0 = std::clamp(((bounds[t].first.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
            const std::int32_t y0 = std::clamp(((bounds[t].first.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
            const std::int32_t x1 = std::clamp(((bounds[t].second.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
            const std::int32_t y1 = std::clamp(((bounds[t].second.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
            // A triangle is listed in every cell its bounding box touches, even those it does not
            // cover; FindTriangle does the exact test.
            for (std::int32_t y = y0; y <= y1; ++y)
                for (std::int32_t x = x0; x <= x1; ++x) {
                    const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
                    // In this pass counts is the number already placed in the cell. Triangles go
                    // in by rising index, which FindTriangle's choice on shared edges relies on.
                    if (pass == 1) cellItems_[static_cast<std::size_t>(cellStart_[c] + counts[c])] = static_cast<std::int32_t>(t);
                    ++counts[c];
                }
        }
    }
}

FPVector2 NavMesh::Centroid(std::int32_t t) const {
    const auto& tri = triangles_[static_cast<std::size_t>(t)];
    return (vertices_[static_cast<std::size_t>(tri.A)] + vertices_[static_cast<std::size_t>(tri.B)] + vertices_[static_cast<std::size_t>(tri.C)]) / FP(3);
}

// Looks only at the triangles of the cell holding p. Borders count as inside, and a point on a
// shared edge belongs to the usable triangle with the lowest index. Returns -1 outside the mesh.
std::int32_t NavMesh::FindTriangle(FPVector2 p, std::uint64_t mask) const {
    if (triangles_.empty()) return -1;
    if (p.X < origin_.X || p.Y < origin_.Y) return -1;
    const std::int32_t x = ((p.X - origin_.X) / cell_).AsInt(), y = ((p.Y - origin_.Y) / cell_).AsInt();
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return -1;
    const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
    for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const std::int32_t t = cellItems_[static_cast<std::size_t>(k)];
        if (!Usable(t, mask)) continue;
        const auto& tri = triangles_[static_cast<std::size_t>(t)];
        const FPVector2 a = vertices_[static_cast<std::size_t>(tri.A)], b = vertices_[static_cast<std::size_t>(tri.B)], cc = vertices_[static_cast<std::size_t>(tri.C)];
        if (Cross128(a, b, p) >= 0 && Cross128(b, cc, p) >= 0 && Cross128(cc, a, p) >= 0) return t;
    }
    return -1;
}

// A point already inside is returned unchanged; otherwise every usable triangle's edges are
// scanned, so the cost grows with the mesh. Returns false, leaving out untouched, only when no
// triangle is usable.
bool NavMesh::ClosestPoint(FPVector2 p, FPVector2& out, std::uint64_t mask) const {
    if (Contains(p, mask)) {
        out = p;
        return true;
    }
    bool found = false;
    FP best;
    FPVector2 bestPoint;
    std::int32_t bestTri = -1;
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        if (!Usable(static_cast<std::int32_t>(t), mask)) continue;
        const auto& tri = triangles_[t];
        const std::int32_t v[3] = {tri.A, tri.B, tri.C};
        for (int k = 0; k < 3; ++k) {
            const FPVector2 q = ClosestOnSegment(p, vertices_[static_cast<std::size_t>(v[k])], vertices_[static_cast<std::size_t>(v[(k + 1) % 3])]);
            const FP d = (q - p).SqrMagnitude();
            // The strict comparison keeps the first of equally near points, so the result depends
            // only on triangle order.
            if (!found || d < best) {
                found = true;
                best = d;
                bestPoint = q;
                bestTri = static_cast<std::int32_t>(t);
            }
        }
    }
    if (!found) return false;
    // Step slightly toward the triangle's centre so that the point tests as inside.
    const FPVector2 toCentre = Centroid(bestTri) - bestPoint;
    FPVector2 q = bestPoint;
    // Rounding can leave an edge point just outside. The offsets are raw 16, 32, 64 and so on up
    // to 2048, and the first that tests inside wins, keeping the shift small.
    for (int i = 0; i < 8 && !Contains(q, mask); ++i) q = bestPoint + toCentre.Normalized() * FP::FromRaw(std::int64_t{16} << i);
    // The last resort for a triangle too thin for those steps.
    if (!Contains(q, mask)) q = Centroid(bestTri);
    out = q;
    return true;
}

// Prefers an entry point on the way to the target over the nearest one, which might lie behind the
// walker. It samples 16 points with raw factors 4096 to 65536 and falls back to ClosestPoint.
bool NavMesh::MoveIntoMesh(FPVector2 p, FPVector2 target, FPVector2& out, std::uint64_t mask) const {
    if (Contains(p, mask)) {
        out = p;
        return true;
    }
    for (int i = 1; i <= 16; ++i) {
        const FPVector2 q = p + (target - p) * FP::FromRaw(i * 4096);
        if (Contains(q, mask)) {
            out = q;
            return true;
        }
    }
    return ClosestPoint(p, out, mask);
}

// Draws points in a disc until one is in the mesh. Returns false when all tries miss, leaving out
// unchanged. Each try takes two draws, angle first, so the number of tries used also moves the
// shared random sequence on.
bool NavMesh::RandomPoint(RNGSession& rng, FPVector2 center, FP radius, FPVector2& out, std::uint64_t mask, int tries) const {
    for (int i = 0; i < tries; ++i) {
        const FP angle = rng.Next(FP::Zero, FP::PiTimes2);
        const FP f = rng.NextInclusive(FP::Zero, FP::One);
        FP s, c;
        FPMath::SinCos(angle, s, c);
        // The square root spreads points evenly over the area; a plain factor would crowd them
        // near the centre.
        const FPVector2 q = center + FPVector2{c, s} * (radius * FPMath::Sqrt(f));
        if (Contains(q, mask)) {
            out = q;
            return true;
        }
    }
    return false;
}

// The waypoints leave out the start and finish at the end point, which is the nearest mesh point
// when the goal lies outside. On failure the list is empty.
bool NavMesh::FindPath(FPVector2 from, FPVector2 to, std::vector<FPVector2>& waypoints, std::uint64_t mask) const {
    waypoints.clear();
    FPVector2 start, end;
    if (!MoveIntoMesh(from, to, start, mask) || !ClosestPoint(to, end, mask)) return false;
    const std::int32_t s = FindTriangle(start, mask), e = FindTriangle(end, mask);
    if (s < 0 || e < 0) return false;
    // A triangle is convex, so the straight line stays inside it.
    if (s == e) {
        waypoints.push_back(end);
        return true;
    }
    // A* over triangles; ties broken by triangle index so every peer walks the same way.
    const std::size_t n = triangles_.size();
    // The working vectors keep their capacity between searches (bots search every few ticks).
    auto gLease = rk::ThreadScratch<FP>().Borrow();
    auto parentLease = rk::ThreadScratch<std::int32_t>().Borrow();
    auto closedLease = rk::ThreadScratch<char>().Borrow();
    std::vector<FP>& g = *gLease;
    std::vector<std::int32_t>& parent = *parentLease;
    std::vector<char>& closed = *closedLease;
    // MaxValue marks a triangle not reached yet, so the first cost found replaces it.
    g.assign(n, FP::MaxValue);
    parent.assign(n, -1);
    closed.assign(n, 0);
    using Node = std::tuple<FP, std::int32_t>;
    // A binary heap with the smallest node on top, as a priority queue with std::greater keeps it.
    auto openLease = rk::ThreadScratch<Node>().Borrow();
    std::vector<Node>& open = *openLease;
    const auto push = [&open](FP priority, std::int32_t triangle) {
        open.emplace_back(priority, triangle);
        std::push_heap(open.begin(), open.end(), std::greater<Node>());
    };
    g[static_cast<std::size_t>(s)] = FP::Zero;
    // Priority is the cost so far plus the straight distance to the end, which does not
    // overestimate what remains along the centroids.
    push(FPVector2::Distance(Centroid(s), end), s);
    while (!open.empty()) {
        const auto [f, t] = open.front();
        std::pop_heap(open.begin(), open.end(), std::greater<Node>());
        open.pop_back();
        // A triangle is pushed again whenever a cheaper way to it turns up; its older entries stay
        // in the heap and are skipped here.
        if (closed[static_cast<std::size_t>(t)]) continue;
        closed[static_cast<std::size_t>(t)] = 1;
        if (t == e) break;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t nb = neighbours_[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k)];
            if (nb < 0 || closed[static_cast<std::size_t>(nb)] || !Usable(nb, mask)) continue;
            // Costs run from centroid to centroid, so the corridor is the best by that measure and
            // not necessarily the shortest walk.
            const FP cost = g[static_cast<std::size_t>(t)] + FPVector2::Distance(Centroid(t), Centroid(nb));
            if (cost < g[static_cast<std::size_t>(nb)]) {
                g[static_cast<std::size_t>(nb)] = cost;
                parent[static_cast<std::size_t>(nb)] = t;
                push(cost + FPVector2::Distance(Centroid(nb), end), nb);
            }
        }
    }
    // The end triangle is closed only if the search reached it.
    if (!closed[static_cast<std::size_t>(e)]) return false;
    auto corridorLease = rk::ThreadScratch<std::int32_t>().Borrow();
    std::vector<std::int32_t>& corridor = *corridorLease;
    // Follows the parents back from the end; the start's parent is still -1, which ends the loop.
    // Nothing here clears the vector, so it has to be borrowed empty.
    for (std::int32_t t = e; t >= 0; t = parent[static_cast<std::size_t>(t)]) corridor.push_back(t);
    std::reverse(corridor.begin(), corridor.end());
    // Portals (left, right) as seen walking along the corridor.
    auto portalsLease = rk::ThreadScratch<std::pair<FPVector2, FPVector2>>().Borrow();
    std::vector<std::pair<FPVector2, FPVector2>>& portals = *portalsLease;
    portals.emplace_back(start, start);
    for (std::size_t i = 0; i + 1 < corridor.size(); ++i) {
        const auto& tri = triangles_[static_cast<std::size_t>(corridor[i])];
        const std::int32_t v[3] = {tri.A, tri.B, tri.C};
        for (int k = 0; k < 3; ++k)
            if (neighbours_[static_cast<std::size_t>(corridor[i]) * 3 + static_cast<std::size_t>(k)] == corridor[i + 1]) {
                // Interior is left of a -> b, so walking out b is on the left and a on the right.
                portals.emplace_back(vertices_[static_cast<std::size_t>(v[(k + 1) % 3])], vertices_[static_cast<std::size_t>(v[k])]);
                break;
            }
    }
    // A portal of zero width at the end closes the funnel, so corners that hide the end point are
    // emitted.
    portals.emplace_back(end, end);
    // Funnel.
    FPVector2 apex = portals[0].first, left = portals[0].first, right = portals[0].second;
    std::size_t apexIdx = 0, leftIdx = 0, rightIdx = 0;
    // The funnel is the wedge from apex through left and right. Each portal may only narrow it;
    // when one side crosses the other, the side crossed is a corner of the path and becomes the
    // new apex.
    for (std::size_t i = 1; i < portals.size(); ++i) {
        const FPVector2 L = portals[i].first, R = portals[i].second;
        if (CrossFP(apex, right, R) >= FP::Zero) {
            // While R stays right of the left side the wedge just narrows. The test against apex
            // handles a wedge that has no width yet on this side.
            if (apex == right || CrossFP(apex, left, R) <= FP::Zero) {
                right = R;
                rightIdx = i;
            } else {
                waypoints.push_back(left);
                apex = left;
                apexIdx = leftIdx;
                right = left = apex;
                rightIdx = leftIdx = apexIdx;
                // The scan resumes at the portal after the new apex, because the loop adds one.
                // Later portals are examined again, as they were judged from the old apex.
                i = apexIdx;
                continue;
            }
        }
        // The mirror image for the left side, where crossing the right side makes right the
        // corner.
        if (CrossFP(apex, left, L) <= FP::Zero) {
            if (apex == left || CrossFP(apex, right, L) >= FP::Zero) {
                left = L;
                leftIdx = i;
            } else {
                waypoints.push_back(right);
                apex = right;
                apexIdx = rightIdx;
                right = left = apex;
                rightIdx = leftIdx = apexIdx;
                i = apexIdx;
                continue;
            }
        }
    }
    // The end may already have been added as the last corner; the check avoids a duplicate.
    if (waypoints.empty() || !(waypoints.back() == end)) waypoints.push_back(end);
    return true;
}

// ---- path-finder ----

void NavMeshPathfinder::Serialize(NavMeshPathfinder* p, FrameSerializer& s) {
    s.Serialize(p->Target);
    s.Serialize(p->HasTarget);
    s.Serialize(p->WaypointCount);
    s.Serialize(p->CurrentWaypoint);
    s.Serialize(p->PathTruncated);
    s.Serialize(p->RegionMask);
    // The count must be checked before the loop, since it bounds the writes into the fixed
    // Waypoints array. Only the used slots are stored.
    if (s.Reading() && (p->WaypointCount < 0 || p->WaypointCount > kMaxWaypoints)) throw FrameFormatError("bad waypoint count");
    for (std::int32_t i = 0; i < p->WaypointCount; ++i) s.Serialize(p->Waypoints[i]);
}

// Drops the old path first, so a failed search leaves the path-finder without a target. The mask
// serves this search only and is not saved in RegionMask.
bool NavMeshPathfinder::SetTarget(const NavMesh& mesh, FPVector2 position, FPVector2 target, std::uint64_t mask) {
    auto pathLease = rk::ThreadScratch<FPVector2>().Borrow();
    std::vector<FPVector2>& path = *pathLease;
    Stop();
    if (!mesh.FindPath(position, target, path, mask)) return false;
    // Keeps the first kMaxWaypoints; the flag tells Advance that the last kept one is not the
    // goal.
    if (static_cast<int>(path.size()) > kMaxWaypoints) {
        path.resize(kMaxWaypoints);
        PathTruncated = true;
    }
    for (std::size_t i = 0; i < path.size(); ++i) Waypoints[i] = path[i];
    WaypointCount = static_cast<std::int32_t>(path.size());
    CurrentWaypoint = 0;
    Target = target;
    HasTarget = true;
    return true;
}

void NavMeshPathfinder::Stop() {
    HasTarget = false;
    PathTruncated = false;
    WaypointCount = 0;
    CurrentWaypoint = 0;
    // Clears every slot, so none of a longer, older path remains behind a shorter new one.
    for (auto& w : Waypoints) w = {};
}

// Once a truncated path's waypoints are used up, the index equals the count and the final target
// itself is steered for.
FPVector2 NavMeshPathfinder::CurrentTarget() const {
    if (CurrentWaypoint >= 0 && CurrentWaypoint < WaypointCount) return Waypoints[CurrentWaypoint];
    return Target;
}

// Returns true only when the whole path is finished, which also stops it. A distance exactly equal
// to the reach counts as reached.
bool NavMeshPathfinder::Advance(FPVector2 position, FP reach) {
    if (!IsActive()) return false;
    if ((CurrentTarget() - position).SqrMagnitude() > reach * reach) return false;
    // With 3 waypoints and index 2 reached, the index becomes 3 and the path ends. If it was
    // truncated, the call returns false instead and leaves index 3 as the sign that the rest must
    // be found.
    if (CurrentWaypoint < WaypointCount && (++CurrentWaypoint < WaypointCount || PathTruncated)) return false;
    Stop();
    return true;
}

bool NavMeshPathfinder::Advance(const NavMesh& mesh, FPVector2 position, FP reach, std::uint64_t regionMask) {
    if (!IsActive()) return false;
    // A used-up truncated path skips this step, so that a new search is tried before the target
    // can count as reached. If this step uses up the last kept waypoint, the search follows in the
    // same call.
    if (!(PathTruncated && CurrentWaypoint >= WaypointCount) && Advance(position, reach)) return true;
    if (PathTruncated && CurrentWaypoint >= WaypointCount) {
        // The kept waypoints are walked: find the rest of the path (without one, walk on toward
        // the target).
        NavMeshPathfinder rest;
        rest.RegionMask = RegionMask;
        // Searches in a separate object because SetTarget clears its own first; on failure the old
        // Target is still there to walk toward. RegionMask is copied by hand since SetTarget does
        // not set it.
        if (rest.SetTarget(mesh, position, Target, regionMask)) *this = rest;
        else return Advance(position, reach);
    }
    return false;
}

void RegisterNavigationComponents(ComponentRegistry& registry) { registry.Register<NavMeshPathfinder>("NavMeshPathfinder"); }

}  // namespace lockstep
