/*
 * Answers overlap, line and shape-cast queries in fixed-point arithmetic against a fixed map and a
 * frame's entities, and turns trigger overlaps into enter, stay and exit signals. A query shape is
 * placed in the world, its bounds go to ForCandidates, and that function hands map colliders and
 * then entities to a visitor, which does the exact test. Map colliders come from a grid built
 * once; entities come from a grid that Refresh updates from the frame's moved set, from a snapshot
 * made by IndexEntities, or from a plain scan. These sources give candidates in ascending index
 * order, so results don't depend on how cells are laid out. PhysicsSystem2D::Update runs one
 * overlap per active trigger and compares the contacts with the list kept in the frame.
 */
#include "platform/lockstep/Physics2D.h"

#include "platform/base/Scratch.h"

#include <functional>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/base/Log.h"

namespace lockstep {
namespace {

// Bit count of one word, inline: without a hardware count in the target's flags the builtin is a
// library call, and the grid's refresh counts every word of the moved set before each query.
inline std::int32_t CountBits(std::uint64_t w) {
    // Each step adds neighbouring counts inside one word: first pairs of bits, then groups of
    // four, then bytes. For 0b1011, the pairs become 0b0110 (one and two bits set), and the next
    // step adds them to 3.
    w = w - ((w >> 1) & 0x5555555555555555ull);
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    // The multiplication sums all eight byte counts into the top byte. The largest sum is 64, so
    // it can't overflow that byte.
    return static_cast<std::int32_t>((w * 0x0101010101010101ull) >> 56);
}

}  // namespace

// ---- shapes ----

Shape2D Shape2D::Circle(FP radius, FPVector2 offset) {
    Shape2D s;
    s.Type = ShapeType2D::Circle;
    s.Radius = radius;
    s.Offset = offset;
    return s;
}
Shape2D Shape2D::Box(FPVector2 extents, FPVector2 offset, FP rotation) {
    Shape2D s;
    s.Type = ShapeType2D::Box;
    s.Extents = extents;
    s.Offset = offset;
    s.RotationOffset = rotation;
    return s;
}
Shape2D Shape2D::Edge(FP halfLength, FPVector2 offset, FP rotation) {
    Shape2D s;
    s.Type = ShapeType2D::Edge;
    // An edge keeps its half length in Extents.X and runs along the local x axis from -X to +X,
    // which is how ToWorldImpl and BoundingRadius read it.
    s.Extents = {halfLength, FP::Zero};
    s.Offset = offset;
    s.RotationOffset = rotation;
    return s;
}
Shape2D Shape2D::Polygon(std::span<const FPVector2> vertices, FPVector2 offset, FP rotation) {
    if (vertices.size() < 3 || vertices.size() > kMaxVertices) throw std::invalid_argument("a polygon has 3 to 8 vertices");
    Shape2D s;
    s.Type = ShapeType2D::Polygon;
    // A nonzero VertexCount makes the inline vertices win: BoundingRadius and ToWorldImpl turn to
    // PolygonAsset just when the count is 0.
    s.VertexCount = static_cast<std::int32_t>(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) s.Vertices[i] = vertices[i];
    s.Offset = offset;
    s.RotationOffset = rotation;
    return s;
}
Shape2D Shape2D::PolygonRef(AssetRef polygon, FPVector2 offset, FP rotation) {
    Shape2D s;
    s.Type = ShapeType2D::Polygon;
    // VertexCount keeps its default here. The vertices are looked up in the frame each time the
    // shape is placed or measured, so without a frame the asset contributes none.
    s.PolygonAsset = polygon;
    s.Offset = offset;
    s.RotationOffset = rotation;
    return s;
}

// One routine serves both reading and writing, so the order of these calls is the stored layout.
// Moving, adding or dropping a line changes the format.
void Shape2D::Serialize(Shape2D* p, FrameSerializer& s) {
    s.Serialize(p->Type);
    s.Serialize(p->Radius);
    s.Serialize(p->Extents);
    s.Serialize(p->Offset);
    s.Serialize(p->RotationOffset);
    s.Serialize(p->VertexCount);
    // The count has to be checked before the loop, which uses it to index the fixed Vertices
    // array. On writing, the count is taken as it is.
    if (s.Reading() && (p->VertexCount < 0 || p->VertexCount > kMaxVertices)) throw FrameFormatError("bad polygon vertex count");
    // Just the vertices in use are stored; on reading, slots past the count keep what they held
    // before.
    for (std::int32_t i = 0; i < p->VertexCount; ++i) s.Serialize(p->Vertices[i]);
    s.Serialize(p->PolygonAsset);
}

// The local y axis turned by Rotation: angle 0 gives (0, 1) and a quarter turn gives (-1, 0).
FPVector2 Transform2D::Up() const {
    FP sn, cs;
    FPMath::SinCos(Rotation, sn, cs);
    return {-sn, cs};
}

// The two components marked spatial are the ones EntityBounds reads, so a change to either can
// shift an entity's place in the grid.
void RegisterPhysicsComponents(ComponentRegistry& r) {
    r.SetSpatial(r.Register<Transform2D>("Transform2D"));
    r.Register<Transform2DVertical>("Transform2DVertical");
    r.Register<PhysicsBody2D>("PhysicsBody2D");
    r.SetSpatial(r.Register<PhysicsCollider2D>("PhysicsCollider2D"));
}

void RegisterPhysicsElements(ElementTypeRegistry& r) { r.Register<TriggerContact2D>("TriggerContact2D", &SerializeElement<TriggerContact2D>, true); }

// ---- geometry ----

namespace geometry {

// Projects p onto the line through a and b, clamps the result to the segment and measures from
// there. With a = (0, 0), b = (4, 0) and p = (6, 3), t is 24 / 16 = 1.5, clamped to 1, so the
// nearest point is b and the result is 4 + 9 = 13.
FP SegmentDistanceSquared(FPVector2 p, FPVector2 a, FPVector2 b) {
    const FPVector2 ab = b - a;
    const FP len2 = FPVector2::Dot(ab, ab);
    // A segment of no length would divide by zero below, so it is treated as the point a.
    if (len2.RawValue == 0) return (p - a).SqrMagnitude();
    const FP t = FPMath::Clamp01(FPVector2::Dot(p - a, ab) / len2);
    return (p - (a + ab * t)).SqrMagnitude();
}

namespace {
// Returns 1 when c lies to the left of the direction from a to b, -1 to the right and 0 on the
// line. For a = (0, 0), b = (1, 0) and c = (0, 1) it returns 1.
int Orient(FPVector2 a, FPVector2 b, FPVector2 c) {
    // Exact sign of the cross product using 128-bit raw arithmetic.
    const Int128 v = static_cast<Int128>((b - a).X.RawValue) * (c - a).Y.RawValue - static_cast<Int128>((b - a).Y.RawValue) * (c - a).X.RawValue;
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
// This checks the bounding box of the segment and nothing more, so it means "on the segment" just
// for a point that Orient has already found to be collinear.
bool OnSegment(FPVector2 a, FPVector2 b, FPVector2 p) {
    return FPMath::Min(a.X, b.X) <= p.X && p.X <= FPMath::Max(a.X, b.X) && FPMath::Min(a.Y, b.Y) <= p.Y && p.Y <= FPMath::Max(a.Y, b.Y);
}
}  // namespace

// Touching counts as intersecting, at an endpoint as well as along a shared stretch.
bool SegmentsIntersect(FPVector2 a, FPVector2 b, FPVector2 c, FPVector2 d) {
    const int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    // Each segment's endpoints lie on different sides of the other's line, which is the ordinary
    // crossing.
    if (o1 != o2 && o3 != o4) return true;
    // What remains are collinear cases. For (0, 0)-(2, 0) and (1, 0)-(3, 0) all four signs are 0,
    // so the test above fails, and this line finds c = (1, 0) within the first segment.
    if (o1 == 0 && OnSegment(a, b, c)) return true;
    if (o2 == 0 && OnSegment(a, b, d)) return true;
    if (o3 == 0 && OnSegment(c, d, a)) return true;
    if (o4 == 0 && OnSegment(c, d, b)) return true;
    return false;
}

// Solves p + t*d = a + u*(b - a) with cross products. The result is a fraction of d, not a
// distance. For p = (0, 0), d = (10, 0), a = (4, -1) and b = (4, 1), the denominator is 20, t = 8
// / 20 = 0.4 and u = 10 / 20 = 0.5, a hit 4 units along.
std::optional<FP> RaySegment(FPVector2 p, FPVector2 d, FPVector2 a, FPVector2 b) {
    const FPVector2 s = b - a;
    const FP denom = FPVector2::Cross(d, s);
    const FPVector2 ap = a - p;
    if (denom.RawValue == 0) {
        // Parallel: a hit only when collinear; the nearer endpoint ahead on the ray.
        if (FPVector2::Cross(ap, d).RawValue != 0) return std::nullopt;
        const FP dd = FPVector2::Dot(d, d);
        // A ray of no length also arrives here with a zero denominator, and it must leave before
        // the divisions by dd.
        if (dd.RawValue == 0) return std::nullopt;
        // The endpoints are expressed as fractions along the ray and put in order, so the segment
        // becomes an interval to compare with [0, 1].
        FP ta = FPVector2::Dot(ap, d) / dd, tb = FPVector2::Dot(b - p, d) / dd;
        if (tb < ta) std::swap(ta, tb);
        if (tb < FP::Zero || ta > FP::One) return std::nullopt;
        // When the ray starts within the segment, the lower end is negative, for example -0.5 to
        // 0.3, and the hit is at the start, t = 0.
        return FPMath::Max(ta, FP::Zero);
    }
    const FP t = FPVector2::Cross(ap, s) / denom;
    const FP u = FPVector2::Cross(ap, d) / denom;
    if (t < FP::Zero || t > FP::One || u < FP::Zero || u > FP::One) return std::nullopt;
    return t;
}

// Puts the ray into the circle equation, giving a*t*t + 2*b*t + c = 0, and takes the smaller root.
// For p = (0, 0), d = (10, 0), centre (5, 0) and radius 1: a = 100, b = -50, c = 24, the
// discriminant is 100 and t = (50 - 10) / 100 = 0.4.
std::optional<FP> RayCircle(FPVector2 p, FPVector2 d, FPVector2 center, FP radius) {
    const FPVector2 m = p - center;
    const FP c = FPVector2::Dot(m, m) - radius * radius;
    // A start inside or on the circle is a hit at once, even for a ray of no length, so this has
    // to precede the check of a.
    if (c <= FP::Zero) return FP::Zero;
    const FP a = FPVector2::Dot(d, d);
    if (a.RawValue == 0) return std::nullopt;
    const FP b = FPVector2::Dot(m, d);
    if (b > FP::Zero) return std::nullopt;  // moving away
    const FP disc = b * b - a * c;
    if (disc < FP::Zero) return std::nullopt;
    const FP t = (-b - FPMath::Sqrt(disc)) / a;
    if (t < FP::Zero || t > FP::One) return std::nullopt;
    return t;
}

}  // namespace geometry

// ---- world shapes ----

namespace {

using WorldShape = detail::WorldShape2D;

}  // namespace

// Gives a radius around the transform position, not around the shape's own centre, that holds for
// any rotation. ForCandidates and the entity indexes rely on it being no smaller than the shape's
// reach when they reject by box.
FP detail::BoundingRadius(const Shape2D& s, Frame* frame) {
    FP r;
    switch (s.Type) {
        case ShapeType2D::Circle: r = FPMath::Abs(s.Radius); break;
        case ShapeType2D::Box: r = FPVector2{FPMath::Abs(s.Extents.X), FPMath::Abs(s.Extents.Y)}.Magnitude(); break;
        case ShapeType2D::Edge: r = FPMath::Abs(s.Extents.X); break;
        case ShapeType2D::Polygon:
            // VertexCount is plain component data, so it is clamped before it indexes the array.
            for (std::int32_t i = 0; i < std::clamp(s.VertexCount, 0, Shape2D::kMaxVertices); ++i) r = FPMath::Max(r, s.Vertices[i].Magnitude());
            if (s.VertexCount == 0 && frame && s.PolygonAsset.IsValid()) {
                FPVector2 vs[Frame::kMaxDynamicPolygonVertices];
                const std::int32_t n = frame->GetDynamicPolygon(s.PolygonAsset, vs);
                for (std::int32_t i = 0; i < n; ++i) r = FPMath::Max(r, vs[i].Magnitude());
            }
            break;
        case ShapeType2D::None: break;
    }
    // The offset swings around the transform position as the entity turns, so its whole length is
    // added. Centred shapes skip the square root.
    if (s.Offset.X.RawValue != 0 || s.Offset.Y.RawValue != 0) r += s.Offset.Magnitude();
    // Two raw units pad the radius against rounding in the roots and in the rotation of the
    // vertices.
    return r + FP::FromRaw(2);
}

namespace {

// Places a shape in two turns: the offset turns with the entity's rotation and gives the centre,
// then the vertices turn around that centre by rotation plus RotationOffset. The result is either
// a circle or N vertices, with Min and Max fitted to it.
WorldShape ToWorldImpl(const Shape2D& s, FPVector2 position, FP rotation, Frame* frame) {
    WorldShape w;
    // A zero offset turns to zero at any angle: the common centred shape takes no sine.
    if (s.Offset.X.RawValue != 0 || s.Offset.Y.RawValue != 0) {
        FP sn, cs;
        FPMath::SinCos(rotation, sn, cs);
        w.Center = position + FPVector2::Rotate(s.Offset, sn, cs);
    } else {
        w.Center = position;
    }
    FP ts, tc;
    // Circles and empty shapes leave ts and tc unset, so place must not be called in their branch.
    if (s.Type != ShapeType2D::Circle && s.Type != ShapeType2D::None) FPMath::SinCos(rotation + s.RotationOffset, ts, tc);
    auto place = [&](FPVector2 local) { return w.Center + FPVector2::Rotate(local, ts, tc); };
    switch (s.Type) {
        case ShapeType2D::Circle:
        case ShapeType2D::None:
            w.IsCircle = true;
            // An empty shape becomes a circle of radius zero, a point at the centre, which still
            // takes part in the overlap tests.
            w.Radius = s.Type == ShapeType2D::Circle ? FPMath::Abs(s.Radius) : FP::Zero;
            w.Min = w.Center - FPVector2{w.Radius, w.Radius};
            w.Max = w.Center + FPVector2{w.Radius, w.Radius};
            return w;
        case ShapeType2D::Box: {
            // Extents are half sizes, and their sign is dropped so the corners keep one winding.
            const FP x = FPMath::Abs(s.Extents.X), y = FPMath::Abs(s.Extents.Y);
            w.N = 4;
            w.V[0] = place({-x, -y});
            w.V[1] = place({x, -y});
            w.V[2] = place({x, y});
            w.V[3] = place({-x, y});
            break;
        }
        case ShapeType2D::Edge:
            w.N = 2;
            w.V[0] = place({-s.Extents.X, FP::Zero});
            w.V[1] = place({s.Extents.X, FP::Zero});
            break;
        case ShapeType2D::Polygon:
            w.N = std::clamp(s.VertexCount, 0, Shape2D::kMaxVertices);
            for (std::int32_t i = 0; i < w.N; ++i) w.V[i] = place(s.Vertices[i]);
            if (w.N == 0 && frame && s.PolygonAsset.IsValid()) {
                static_assert(Frame::kMaxDynamicPolygonVertices <= WorldShape::kMaxVertices);
                FPVector2 vs[Frame::kMaxDynamicPolygonVertices];
                const std::int32_t n = frame->GetDynamicPolygon(s.PolygonAsset, vs);
                if (n > 0) {
                    w.N = n;
                    for (std::int32_t i = 0; i < w.N; ++i) w.V[i] = place(vs[i]);
                }
            }
            break;
    }
    // A polygon that yields no vertices, such as one whose asset gives none, falls back to a point
    // at its centre. Later code may thus count on a shape being a circle or having at least one
    // vertex.
    if (w.N == 0) {
        w.IsCircle = true;
        w.Min = w.Max = w.Center;
        return w;
    }
    w.Min = w.Max = w.V[0];
    for (std::int32_t i = 1; i < w.N; ++i) {
        w.Min = FPVector2::Min(w.Min, w.V[i]);
        w.Max = FPVector2::Max(w.Max, w.V[i]);
    }
    return w;
}

}  // namespace

detail::WorldShape2D detail::ToWorld(const Shape2D& s, FPVector2 position, FP rotation, Frame* frame) {
    return ToWorldImpl(s, position, rotation, frame);
}

namespace {
using detail::ToWorld;

// The comparisons are inclusive, so boxes that share just an edge or a corner pass on to the exact
// test.
bool BoundsTouch(FPVector2 amin, FPVector2 amax, FPVector2 bmin, FPVector2 bmax) {
    return amin.X <= bmax.X && bmin.X <= amax.X && amin.Y <= bmax.Y && bmin.Y <= amax.Y;
}

// The point is inside when it lies on the same side of every edge, whichever way the vertices
// wind. The signs use wide integers, so no fixed-point rounding can flip a result close to an
// edge.
bool PointInConvex(FPVector2 p, const WorldShape& s) {
    // Points and segments enclose no area; their contacts are found by the distance and edge tests
    // of the callers.
    if (s.N < 3) return false;
    int sign = 0;
    for (std::int32_t i = 0; i < s.N; ++i) {
        const FPVector2 a = s.V[i], b = s.V[(i + 1) % s.N];
        const Int128 c = static_cast<Int128>((b - a).X.RawValue) * (p - a).Y.RawValue - static_cast<Int128>((b - a).Y.RawValue) * (p - a).X.RawValue;
        const int cs = c > 0 ? 1 : (c < 0 ? -1 : 0);
        // A point exactly on an edge's line takes no side. The other edges decide, so a point on
        // the outline counts as inside.
        if (cs == 0) continue;
        if (sign == 0) sign = cs;
        if (cs != sign) return false;
    }
    return true;
}

bool CirclePoly(FPVector2 c, FP r, const WorldShape& s) {
    // A circle wholly within the polygon may be further than r from each edge, so the centre is
    // tested first.
    if (PointInConvex(c, s)) return true;
    const FP r2 = r * r;
    // With two vertices, the wrap-around would visit the same segment again from the other end.
    // Closed shapes need it: three vertices give edges 0-1, 1-2 and 2-0.
    const std::int32_t edges = s.N == 2 ? 1 : s.N;
    for (std::int32_t i = 0; i < edges; ++i)
        if (geometry::SegmentDistanceSquared(c, s.V[i], s.V[(i + 1) % s.N]) <= r2) return true;
    return false;
}

// Vertices inside the other shape catch containment, where no edges cross. The edge pairs catch
// the reverse, such as two long boxes laid as a cross with no corner inside either.
bool PolyPoly(const WorldShape& a, const WorldShape& b) {
    for (std::int32_t i = 0; i < a.N; ++i)
        if (PointInConvex(a.V[i], b)) return true;
    for (std::int32_t i = 0; i < b.N; ++i)
        if (PointInConvex(b.V[i], a)) return true;
    const std::int32_t ea = a.N == 2 ? 1 : a.N, eb = b.N == 2 ? 1 : b.N;
    for (std::int32_t i = 0; i < ea; ++i)
        for (std::int32_t j = 0; j < eb; ++j)
            if (geometry::SegmentsIntersect(a.V[i], a.V[(i + 1) % a.N], b.V[j], b.V[(j + 1) % b.N])) return true;
    return false;
}

// Dispatches on the two kinds of shape after a box test. Min and Max must therefore be filled in
// even for a shape built by hand, as EdgeCast does.
bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (!BoundsTouch(a.Min, a.Max, b.Min, b.Max)) return false;
    if (a.IsCircle && b.IsCircle) {
        const FP r = a.Radius + b.Radius;
        return (a.Center - b.Center).SqrMagnitude() <= r * r;
    }
    if (a.IsCircle) return CirclePoly(a.Center, a.Radius, b);
    if (b.IsCircle) return CirclePoly(b.Center, b.Radius, a);
    return PolyPoly(a, b);
}

FPVector2 Perp(FPVector2 v) { return {-v.Y, v.X}; }

// Ray p + t*d against a shape: smallest t in [0, 1] and the surface normal.
std::optional<FP> RayShape(FPVector2 p, FPVector2 d, const WorldShape& s, FPVector2& normal) {
    if (s.IsCircle) {
        auto t = geometry::RayCircle(p, d, s.Center, s.Radius);
        // The normal points from the centre to the hit. If the ray starts inside, t is 0 and it
        // points from the centre to the start.
        if (t) normal = (p + d * *t - s.Center).Normalized();
        return t;
    }
    // A start inside a polygon has no surface to report, so the hit is at t = 0 with a normal that
    // faces back along the ray.
    if (PointInConvex(p, s)) {
        normal = (-d).Normalized();
        return FP::Zero;
    }
    std::optional<FP> best;
    const std::int32_t edges = s.N == 2 ? 1 : s.N;
    for (std::int32_t i = 0; i < edges; ++i) {
        const FPVector2 a = s.V[i], b = s.V[(i + 1) % s.N];
        auto t = geometry::RaySegment(p, d, a, b);
        // The strict comparison keeps the first edge when two share the smallest t, as at a
        // corner, so the normal is settled by vertex order.
        if (t && (!best || *t < *best)) {
            best = t;
            FPVector2 n = Perp(b - a).Normalized();
            // The perpendicular may point either way, because the winding isn't fixed and an edge
            // shape has two sides. It is turned to face against the ray.
            if (FPVector2::Dot(n, d) > FP::Zero) n = -n;
            normal = n;
        }
    }
    return best;
}

std::optional<FP> Min(std::optional<FP> a, std::optional<FP> b) {
    // An empty value means no hit, so it loses to any fraction.
    if (!a) return b;
    if (!b) return a;
    return FPMath::Min(*a, *b);
}

// A circle (center c, radius r) moved by t*d against a shape.
std::optional<FP> CircleCast(FPVector2 c, FP r, FPVector2 d, const WorldShape& s) {
    // A moving circle against a fixed one is the same as a moving point against a circle with the
    // two radii added.
    if (s.IsCircle) return geometry::RayCircle(c, d, s.Center, s.Radius + r);
    // An overlap at the start is settled here, so what follows deals with a circle that begins
    // outside the shape.
    if (CirclePoly(c, r, s)) return FP::Zero;
    std::optional<FP> best;
    const std::int32_t edges = s.N == 2 ? 1 : s.N;
    // The shape grown by r is bounded by a circle around each vertex and each edge moved out by r.
    // Casting the centre against these parts gives the first contact; this line covers the
    // corners.
    for (std::int32_t i = 0; i < s.N; ++i) best = Min(best, geometry::RayCircle(c, d, s.V[i], r));
    for (std::int32_t i = 0; i < edges; ++i) {
        const FPVector2 a = s.V[i], b = s.V[(i + 1) % s.N];
        // Both sides of the edge are tried, since the outer one isn't known, and the nearer hit
        // wins. For an edge at x = 4, radius 1 and a move of (10, 0) from the origin, the lines at
        // x = 3 and x = 5 give 0.3 and 0.5, so contact is at 0.3.
        const FPVector2 n = Perp(b - a).Normalized() * r;
        best = Min(best, geometry::RaySegment(c, d, a + n, b + n));
        best = Min(best, geometry::RaySegment(c, d, a - n, b - n));
    }
    return best;
}

// A segment e0-e1 moved by t*d against a shape.
std::optional<FP> EdgeCast(FPVector2 e0, FPVector2 e1, FPVector2 d, const WorldShape& s) {
    WorldShape edge;
    edge.N = 2;
    edge.V[0] = e0;
    edge.V[1] = e1;
    // Overlaps rejects by bounds before anything else, so this hand-made edge needs them set.
    edge.Min = FPVector2::Min(e0, e1);
    edge.Max = FPVector2::Max(e0, e1);
    if (Overlaps(edge, s)) return FP::Zero;
    std::optional<FP> best;
    if (s.IsCircle) {
        // The ends of the edge are cast as points against the circle. The stretch between them is
        // covered by the two casts below.
        best = Min(geometry::RayCircle(e0, d, s.Center, s.Radius), geometry::RayCircle(e1, d, s.Center, s.Radius));
        const FPVector2 n = Perp(e1 - e0).Normalized() * s.Radius;
        // Seen from the edge, the circle's centre moves by -d. It touches the edge's inside when
        // it reaches the segment shifted by the radius to either side.
        best = Min(best, geometry::RaySegment(s.Center, -d, e0 + n, e1 + n));
        best = Min(best, geometry::RaySegment(s.Center, -d, e0 - n, e1 - n));
        return best;
    }
    const std::int32_t edges = s.N == 2 ? 1 : s.N;
    for (std::int32_t i = 0; i < edges; ++i) {
        const FPVector2 a = s.V[i], b = s.V[(i + 1) % s.N];
        // First contact between straight outlines involves an endpoint of one of them. These two
        // casts take the moving edge's ends against the shape's edges.
        best = Min(best, geometry::RaySegment(e0, d, a, b));
        best = Min(best, geometry::RaySegment(e1, d, a, b));
    }
    // The other half: the shape's vertices move by -d against the edge at rest, which finds a
    // corner struck by the middle of the edge.
    for (std::int32_t i = 0; i < s.N; ++i) best = Min(best, geometry::RaySegment(s.V[i], -d, e0, e1));
    return best;
}

}  // namespace

// ---- static map ----

PhysicsMap2D::PhysicsMap2D(std::vector<StaticCollider2D> colliders, FP cellSize) : colliders_(std::move(colliders)), cell_(cellSize) {
    // The cell size divides every coordinate, so zero and negative values are replaced by 4.
    if (cell_ <= FP::Zero) cell_ = FP(4);
    const std::size_t n = colliders_.size();
    boundsMin_.resize(n);
    boundsMax_.resize(n);
    world_.resize(n);
    stamp_.assign(n, 0);
    // With no colliders the grid stays unbuilt, and Candidates leaves early on the same condition.
    if (n == 0) return;
    FPVector2 lo, hi;
    for (std::size_t i = 0; i < n; ++i) {
        // Shapes are placed once and kept, so queries pay for no rotation of map colliders.
        // Nothing here recomputes them afterwards.
        const WorldShape w = ToWorld(colliders_[i].Shape, colliders_[i].Position, colliders_[i].Rotation);
        world_[i] = w;
        boundsMin_[i] = w.Min;
        boundsMax_[i] = w.Max;
        lo = i == 0 ? w.Min : FPVector2::Min(lo, w.Min);
        hi = i == 0 ? w.Max : FPVector2::Max(hi, w.Max);
    }
    origin_ = lo_ = lo;
    hi_ = hi;
    // A width of 10 with cells of 4 gives 2 + 1 = 3 columns. Beyond 4096 cells a side, the count
    // stops and the range clamp puts the rest into the last column or row.
    cols_ = std::clamp(((hi.X - lo.X) / cell_).AsInt() + 1, 1, 4096);
    rows_ = std::clamp(((hi.Y - lo.Y) / cell_).AsInt() + 1, 1, 4096);
    const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
    std::vector<std::int32_t> counts(cells + 1, 0);
    auto range = [&](FPVector2 mn, FPVector2 mx, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) {
        x0 = std::clamp(((mn.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
        y0 = std::clamp(((mn.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
        x1 = std::clamp(((mx.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
        y1 = std::clamp(((mx.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
    };
    // The first pass counts the entries of each cell, and the second writes them into one flat
    // array. Both must walk the same ranges, or the entries would spill into a neighbouring cell's
    // share.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            cellStart_.assign(cells + 1, 0);
            // Running totals give each cell its start: counts of 2, 0 and 3 become starts 0, 2, 2
            // and 5, so the third cell owns entries 2 to 4.
            for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + counts[c];
            cellItems_.assign(static_cast<std::size_t>(cellStart_[cells]), 0);
            // The counts are cleared to serve again, now as the number of entries already written
            // to each cell.
            std::fill(counts.begin(), counts.end(), 0);
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::int32_t x0, y0, x1, y1;
            range(boundsMin_[i], boundsMax_[i], x0, y0, x1, y1);
            // A collider is entered in each cell that its bounds cover, which is why Candidates
            // has to drop duplicates.
            for (std::int32_t y = y0; y <= y1; ++y)
                for (std::int32_t x = x0; x <= x1; ++x) {
                    const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
                    if (pass == 1) cellItems_[static_cast<std::size_t>(cellStart_[c] + counts[c])] = static_cast<std::int32_t>(i);
                    ++counts[c];
                }
        }
    }
}

// Collects the map indices whose bounds touch the box, each of them once and in ascending order.
// Although const, it advances the stamps that the callers of this map share.
void PhysicsMap2D::Candidates(FPVector2 mn, FPVector2 mx, std::vector<std::int32_t>& out) const {
    out.clear();
    if (colliders_.empty()) return;
    // A collider counts as seen when its stamp equals the current number, so nothing needs
    // clearing between queries. After the counter wraps to 0, old stamps could match again, so
    // they are wiped and counting restarts at 1.
    if (++stampNow_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampNow_ = 1;
    }
    const std::int32_t x0 = std::clamp(((mn.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
    const std::int32_t y0 = std::clamp(((mn.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
    const std::int32_t x1 = std::clamp(((mx.X - origin_.X) / cell_).AsInt(), 0, cols_ - 1);
    const std::int32_t y1 = std::clamp(((mx.Y - origin_.Y) / cell_).AsInt(), 0, rows_ - 1);
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
            for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const std::int32_t i = cellItems_[static_cast<std::size_t>(k)];
                if (stamp_[static_cast<std::size_t>(i)] == stampNow_) continue;
                stamp_[static_cast<std::size_t>(i)] = stampNow_;
                // Sharing a cell says little about contact, so the stored bounds are compared
                // before the index is passed on.
                if (BoundsTouch(mn, mx, boundsMin_[static_cast<std::size_t>(i)], boundsMax_[static_cast<std::size_t>(i)])) out.push_back(i);
            }
        }
    // Cell order depends on the grid's layout; sorting restores map order, which breaks ties
    // between equal hits.
    std::sort(out.begin(), out.end());
}

// ---- queries ----

namespace {
// A radius around the transform position that holds the shape, cheap for the common shapes:
// |x| + |y| is never below the length of (x, y).
inline FP QuickBoundingRadius(const Shape2D& s, Frame& frame) {
    const FP offset = FPMath::Abs(s.Offset.X) + FPMath::Abs(s.Offset.Y);
    switch (s.Type) {
        case ShapeType2D::Circle: return FPMath::Abs(s.Radius) + offset + FP::FromRaw(2);
        // Extents of (3, 4) give 7 plus the offset and the pad, where the true reach is 5. The
        // looser box costs a few more candidates, which the placed bounds filter out in
        // ForCandidates.
        case ShapeType2D::Box: return FPMath::Abs(s.Extents.X) + FPMath::Abs(s.Extents.Y) + offset + FP::FromRaw(2);
        case ShapeType2D::Edge: return FPMath::Abs(s.Extents.X) + offset + FP::FromRaw(2);
        // Polygons need their vertices measured, so they take the exact path, as empty shapes do.
        default: return detail::BoundingRadius(s, &frame);
    }
}
}  // namespace


namespace {
// Order of results among equal cast fractions: statics in map order, then entities by index.
std::int64_t OrderKey(const Hit2D& h) { return h.IsStatic ? h.StaticIndex : (std::int64_t{1} << 32) + h.Entity.Index; }
}  // namespace

// Calls visit for each collider whose placed bounds touch the box and which passes the layer,
// trigger and kind options; the exact shape test is the visitor's. Map colliders come first, then
// entities by index. Returns false when the visitor stopped the walk by returning false, and true
// otherwise.
template <typename Visit>
bool Physics2D::ForCandidates(FPVector2 mn, FPVector2 mx, std::int32_t layerMask, std::int32_t options, Visit&& visit) {
    // Buffers per nesting depth: a visitor may run another query on this world.
    struct Depth {
        Physics2D& p;
        explicit Depth(Physics2D& w) : p(w) { ++p.depth_; }
        ~Depth() { --p.depth_; }
    } depth(*this);
    // The depth rises by one at a time, so a single new entry is enough. The buffers sit behind
    // pointers, so an outer query's reference survives when a nested query makes the vector grow.
    if (buffers_.size() < static_cast<std::size_t>(depth_)) buffers_.push_back(std::make_unique<Buffers>());
    Buffers& buf = *buffers_[static_cast<std::size_t>(depth_ - 1)];
    // The range check comes before the shift, because shifting by a negative amount or by 32 and
    // more is undefined. Layers outside 0 to 31 match no mask.
    auto layerOk = [&](std::int32_t layer) { return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0; };
    if ((options & HitStatics) && map_) {
        map_->Candidates(mn, mx, buf.Statics);
        for (std::int32_t i : buf.Statics) {
            const StaticCollider2D& c = map_->Colliders()[static_cast<std::size_t>(i)];
            if (!layerOk(c.Layer) || (c.IsTrigger && !(options & HitTriggers))) continue;
            Hit2D h;
            h.StaticIndex = i;
            h.IsStatic = true;
            h.IsTrigger = c.IsTrigger;
            h.Layer = c.Layer;
            h.Tag = c.Tag;
            if (!visit(h, map_->World(i))) return false;
        }
    }
    if (!(options & (HitKinematics | HitDynamics))) return true;
    const ComponentRegistry& reg = frame_.Context().Components();
    // If either component isn't registered, no entity can hold a collider and a position, and the
    // store lookups below would get a negative index.
    if (reg.IndexOf<PhysicsCollider2D>() < 0 || reg.IndexOf<Transform2D>() < 0) return true;
    // The grid must take in the frame's changes before it is asked, or entities that moved since
    // the last query would be looked up in their old cells.
    if (tracked_) Refresh();
    const std::int32_t bodyType = reg.IndexOf<PhysicsBody2D>();
    const ComponentStore& transforms = frame_.Store(reg.IndexOf<Transform2D>());
    const ComponentStore& colliders = frame_.Store(reg.IndexOf<PhysicsCollider2D>());
    const ComponentStore* bodies = bodyType >= 0 ? &frame_.Store(bodyType) : nullptr;
    // The test of one entity; the bounding box of its collider (from a conservative radius)
    // rejects most before the shape is placed. The position and the shape's head are read first:
    // the flags sit on another cache line.
    auto test = [&](std::int32_t index, const Transform2D* t, const PhysicsCollider2D* c) -> bool {
        const FP br = QuickBoundingRadius(c->Shape, frame_);
        if (!BoundsTouch(mn, mx, t->Position - FPVector2{br, br}, t->Position + FPVector2{br, br})) return true;
        if (c->Disabled || !layerOk(c->Layer) || (c->IsTrigger && !(options & HitTriggers))) return true;
        const auto* body = bodies && bodies->Has(index) ? reinterpret_cast<const PhysicsBody2D*>(bodies->Get(index)) : nullptr;
        const bool dynamic = body && !body->IsKinematic;
        // An entity without a body counts as kinematic, so HitDynamics alone doesn't return it.
        if (!(options & (dynamic ? HitDynamics : HitKinematics))) return true;
        const WorldShape w = ToWorld(c->Shape, t->Position, t->Rotation, &frame_);
        // The first box was loose. This one fits the turned shape, so visitors aren't called for
        // near misses.
        if (!BoundsTouch(mn, mx, w.Min, w.Max)) return true;
        Hit2D h;
        h.Entity = frame_.EntityAt(index);
        h.IsTrigger = c->IsTrigger;
        h.Layer = c->Layer;
        return visit(h, w);
    };
    const auto& tp = transforms.Present();
    const auto& cp = colliders.Present();
    if (tracked_ || index_.Built) {
        // Entities of the cells the query touches (and the large ones), in index order; each is
        // tested as it is now, if it still holds both components.
        if (tracked_) {
            grid_.Candidates(mn, mx, buf.Entities);
#ifndef NDEBUG
            CheckCandidates(mn, mx);
#endif
        } else
            index_.Candidates(mn, mx, buf.Entities);
        for (std::int32_t index : buf.Entities) {
            const auto wd = static_cast<std::size_t>(index) >> 6;
            // Candidates were gathered ahead of the visits, and a snapshot may be older still, so
            // the entity has to be checked again. Index 70, for example, is bit 6 of word 1.
            if (wd >= tp.size() || !((frame_.FilterWord(wd, false) & tp[wd] & cp[wd]) >> (index & 63) & 1u)) continue;
            if (!test(index, reinterpret_cast<const Transform2D*>(transforms.Get(index)), reinterpret_cast<const PhysicsCollider2D*>(colliders.Get(index))))
                return false;
        }
        return true;
    }
    // A tight pass over the entities holding a transform and a collider, in index order.
    const std::size_t words = frame_.FilterWords();
    for (std::size_t wd = 0; wd < words; ++wd) {
        std::uint64_t bits = frame_.FilterWord(wd, false) & tp[wd] & cp[wd];
        if (!bits) continue;
        const auto first = static_cast<std::int32_t>(wd * 64);
        const std::int32_t* tPage = transforms.PageOf(first);  // 64 entities share one page
        const std::int32_t* cPage = colliders.PageOf(first);
        while (bits) {
            const auto index = static_cast<std::int32_t>(wd * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            // Clears the lowest set bit, the one just handled, so the loop runs once per entity
            // and ends at zero, for which counting trailing zeros is undefined.
            bits &= bits - 1;
            if (!test(index, reinterpret_cast<const Transform2D*>(transforms.SlotData(tPage[index & ComponentStore::PageMask])),
                      reinterpret_cast<const PhysicsCollider2D*>(colliders.SlotData(cPage[index & ComponentStore::PageMask]))))
                return false;
        }
    }
    return true;
}

// Takes a snapshot of entity bounds for a world that isn't tracked. ForCandidates reads positions
// afresh but gets its candidates from here, so after entities move or appear, this has to be
// called again for them to be offered.
void Physics2D::IndexEntities(FP cellSize) {
    if (tracked_) return;  // the frame's world keeps its own index
    index_ = {};
    const ComponentRegistry& reg = frame_.Context().Components();
    if (reg.IndexOf<PhysicsCollider2D>() < 0 || reg.IndexOf<Transform2D>() < 0) {
        index_.Built = true;
        return;
    }
    struct Item {
        std::int32_t Index;
        FPVector2 Min, Max;
    };
    std::vector<Item> items;
    // The stores are read directly: a filter would hand out writable pointers and so mark every
    // entity as moved for the frame's own world.
    for (std::int32_t i = 0; i < frame_.EntityCapacity(); ++i) {
        const auto wd = static_cast<std::size_t>(i) >> 6;
        if (!((frame_.FilterWord(wd, false) >> (i & 63)) & 1u)) continue;
        FPVector2 mn, mx;
        if (EntityBounds(i, mn, mx)) items.push_back({i, mn, mx});
    }
    index_.Build(items.size(), [&](std::size_t i, std::int32_t& index, FPVector2& mn, FPVector2& mx) {
        index = items[i].Index;
        mn = items[i].Min;
        mx = items[i].Max;
    }, cellSize);
}

// Builds the same flat layout of starts and entries as the map's grid, keyed by entity index. The
// receiver has to be empty, since Large is appended to; IndexEntities resets it first.
void Physics2D::EntityIndex::Build(std::size_t n, const std::function<void(std::size_t, std::int32_t&, FPVector2&, FPVector2&)>& item, FP cellSize) {
    Built = true;
    if (n == 0) return;
    std::vector<std::int32_t> ids(n);
    std::vector<FPVector2> mins(n), maxs(n);
    FPVector2 lo, hi;
    for (std::size_t i = 0; i < n; ++i) {
        item(i, ids[i], mins[i], maxs[i]);
        lo = i == 0 ? mins[i] : FPVector2::Min(lo, mins[i]);
        hi = i == 0 ? maxs[i] : FPVector2::Max(hi, maxs[i]);
    }
    Cell = cellSize > FP::Zero ? cellSize : FP(8);
    // At most 256 cells a side: a wider spread gets larger cells.
    const FP span = FPMath::Max(hi.X - lo.X, hi.Y - lo.Y);
    // For a spread of 2550 and cells of 8, the ratio 318.75 is over 255, so the cell becomes 2550
    // / 255 + 1 = 11 and the side needs 232 cells.
    if (span / Cell > FP(255)) Cell = span / FP(255) + FP::One;
    Origin = lo;
    Cols = (hi.X - lo.X) / Cell + FP::One > FP(256) ? 256 : ((hi.X - lo.X) / Cell).AsInt() + 1;
    Rows = (hi.Y - lo.Y) / Cell + FP::One > FP(256) ? 256 : ((hi.Y - lo.Y) / Cell).AsInt() + 1;
    auto range = [&](FPVector2 mn, FPVector2 mx, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) {
        x0 = CellOf(mn.X, Origin.X, Cols);
        y0 = CellOf(mn.Y, Origin.Y, Rows);
        x1 = CellOf(mx.X, Origin.X, Cols);
        y1 = CellOf(mx.Y, Origin.Y, Rows);
    };
    // A scaled reciprocal of the cell size, used by CellOf. It has to be set before the first call
    // of range below.
    Inverse = (std::int64_t{1} << 40) / std::max<std::int64_t>(Cell.RawValue, 1);
    CellStart.assign(static_cast<std::size_t>(Cols * Rows + 1), 0);
    std::vector<std::int32_t> counts(static_cast<std::size_t>(Cols * Rows), 0);
    std::int32_t maxIndex = 0;
    for (std::size_t i = 0; i < n; ++i) {
        maxIndex = std::max(maxIndex, ids[i]);
        std::int32_t x0, y0, x1, y1;
        range(mins[i], maxs[i], x0, y0, x1, y1);
        // A box over more than 16 cells goes to a list that is offered to each query instead of
        // filling many cells. Four by four cells still go into the grid; five by four don't.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 16) {
            Large.push_back(ids[i]);
            continue;
        }
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(y * Cols + x)];
    }
    for (std::size_t c = 0; c < counts.size(); ++c) CellStart[c + 1] = CellStart[c] + counts[c];
    Items.assign(static_cast<std::size_t>(CellStart.back()), 0);
    // Each cell gets a write position that begins at its start and moves on with each entry,
    // leaving CellStart intact for queries.
    std::vector<std::int32_t> fill(CellStart.begin(), CellStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t x0, y0, x1, y1;
        range(mins[i], maxs[i], x0, y0, x1, y1);
        // This must be the same test as in the counting pass. An entity that wasn't counted has no
        // room reserved in Items.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 16) continue;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) Items[static_cast<std::size_t>(fill[static_cast<std::size_t>(y * Cols + x)]++)] = ids[i];
    }
    // Stamps are looked up by entity index, not by position in the build, so the array reaches up
    // to the largest index.
    Stamp.assign(static_cast<std::size_t>(maxIndex) + 1, 0);
}

std::int32_t Physics2D::EntityIndex::CellOf(FP v, FP origin, std::int32_t count) const {
    // Monotonic in v, which is all that the build and the queries need to agree on: a box that
    // overlaps another covers a cell range that meets the other's. A multiply instead of a
    // division per coordinate.
    const Int128 d = static_cast<Int128>(v.RawValue) - origin.RawValue;
    if (d <= 0) return 0;
    // Handling the far side here keeps the product below in range and puts anything beyond the
    // grid into the last cell.
    if (d >= static_cast<Int128>(count) * Cell.RawValue) return count - 1;
    // The reciprocal is rounded down, so a value right on a border can land one cell lower than
    // exact division would say. With a raw cell size of 3 and d = 3, the result is 0, not 1. Boxes
    // and queries go through the same formula, so they still meet.
    const auto cell = static_cast<std::int64_t>((static_cast<UInt128>(d) * static_cast<UInt128>(Inverse)) >> 40);
    return static_cast<std::int32_t>(std::min<std::int64_t>(cell, count - 1));
}

void Physics2D::EntityIndex::Candidates(FPVector2 mn, FPVector2 mx, std::vector<std::int32_t>& out) {
    out.clear();
    if (Cols == 0) return;
    if (++StampNow == 0) {
        std::fill(Stamp.begin(), Stamp.end(), 0);
        StampNow = 1;
    }
    const FP far = FP(1 << 20);
    // The grid spans the bounds of everything indexed, so a box wholly outside it skips the cells.
    // The list of large entities is still added below.
    if (mx.X >= Origin.X && mx.Y >= Origin.Y && mn.X <= Origin.X + Cell * FP(Cols) && mn.Y <= Origin.Y + Cell * FP(Rows) && (mx.X - mn.X) < far) {
        const std::int32_t x0 = CellOf(mn.X, Origin.X, Cols);
        const std::int32_t y0 = CellOf(mn.Y, Origin.Y, Rows);
        const std::int32_t x1 = CellOf(mx.X, Origin.X, Cols);
        const std::int32_t y1 = CellOf(mx.Y, Origin.Y, Rows);
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                const auto c = static_cast<std::size_t>(y * Cols + x);
                for (std::int32_t k = CellStart[c]; k < CellStart[c + 1]; ++k) {
                    const std::int32_t id = Items[static_cast<std::size_t>(k)];
                    if (Stamp[static_cast<std::size_t>(id)] == StampNow) continue;
                    Stamp[static_cast<std::size_t>(id)] = StampNow;
                    out.push_back(id);
                }
            }
    } else if ((mx.X - mn.X) >= far) {
        // A huge query: every indexed entity.
        for (std::int32_t id : Items)
            if (Stamp[static_cast<std::size_t>(id)] != StampNow) {
                Stamp[static_cast<std::size_t>(id)] = StampNow;
                out.push_back(id);
            }
    }
    for (std::int32_t id : Large)
        if (Stamp[static_cast<std::size_t>(id)] != StampNow) {
            Stamp[static_cast<std::size_t>(id)] = StampNow;
            out.push_back(id);
        }
    // Cells and the large list come in no useful order; sorting gives the same visiting order as
    // the plain scan.
    std::sort(out.begin(), out.end());
}


// ---- the frame world's entity index ----

bool Physics2D::EntityBounds(std::int32_t index, FPVector2& mn, FPVector2& mx) {
    // Both component types must be registered, which the callers check before they come here. A
    // false result means the entity has no place in an index, and Refresh then removes it.
    const ComponentRegistry& reg = frame_.Context().Components();
    const ComponentStore& transforms = frame_.Store(reg.IndexOf<Transform2D>());
    const ComponentStore& colliders = frame_.Store(reg.IndexOf<PhysicsCollider2D>());
    if (!frame_.EntityAt(index).IsValid() || !transforms.Has(index) || !colliders.Has(index)) return false;
    const auto* t = reinterpret_cast<const Transform2D*>(transforms.Get(index));
    const auto* c = reinterpret_cast<const PhysicsCollider2D*>(colliders.Get(index));
    const FP br = QuickBoundingRadius(c->Shape, frame_);
    mn = t->Position - FPVector2{br, br};
    mx = t->Position + FPVector2{br, br};
    return true;
}

void Physics2D::RebuildGrid() {
    EntityGrid& g = grid_;
    const auto capacity = static_cast<std::size_t>(frame_.EntityCapacity());
    g.First.assign(capacity, -1);
    g.Placed.assign(capacity, {});
    // The stamps keep their old values, and StampNow isn't reset either. The next query advances
    // the number first, so none of them can count as seen by mistake.
    g.Stamp.resize(capacity, 0);
    g.Nodes.clear();
    g.FreeNode = -1;
    g.Large.clear();
    // All links between entities, nodes and cells are dropped together here, so Insert starts with
    // every entity unplaced.
    g.Count = g.OutsideCount = 0;
    g.Built = true;
    const ComponentRegistry& reg = frame_.Context().Components();
    if (reg.IndexOf<PhysicsCollider2D>() < 0 || reg.IndexOf<Transform2D>() < 0) return;
    // The colliders as they are: one pass over the entities holding both components.
    const ComponentStore& transforms = frame_.Store(reg.IndexOf<Transform2D>());
    const ComponentStore& colliders = frame_.Store(reg.IndexOf<PhysicsCollider2D>());
    const auto& tp = transforms.Present();
    const auto& cp = colliders.Present();
    auto& items = rebuildItems_;
    items.clear();
    for (std::size_t wd = 0; wd < frame_.FilterWords(); ++wd) {
        // Alive entities, pending destruction or not (queries skip the pending ones).
        std::uint64_t bits = tp[wd] & cp[wd];
        while (bits) {
            const auto index = static_cast<std::int32_t>(wd * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            bits &= bits - 1;
            const auto* t = reinterpret_cast<const Transform2D*>(transforms.Get(index));
            const auto* c = reinterpret_cast<const PhysicsCollider2D*>(colliders.Get(index));
            const FP br = QuickBoundingRadius(c->Shape, frame_);
            items.push_back({index, t->Position - FPVector2{br, br}, t->Position + FPVector2{br, br}});
        }
    }
    // The grid covers them with a margin of a quarter of the spread (at least two cells) for
    // those that move out; at most 128 cells a side. Over a map it covers the map and the
    // colliders within one map width of it: what a match parks far off the field (out-of-play
    // items and boxes) stays in the border cells rather than stretching every cell over the
    // gap between.
    FPVector2 lo, hi, fitMin, fitMax;
    bool any = false, fit = false;
    if (map_ != nullptr && map_->Bounds(lo, hi)) {
        // A map of 100 by 60 gives a reach of 100 on each side. The least reach is 8, so that even
        // a tiny map leaves some room around it.
        const FP reach = FPMath::Max(FPMath::Max(hi.X - lo.X, hi.Y - lo.Y), FP(8));
        fitMin = lo - FPVector2{reach, reach};
        fitMax = hi + FPVector2{reach, reach};
        any = fit = true;
    }
    for (const auto& item : items) {
        // Colliders skipped here merely don't stretch the grid. They are still inserted below,
        // where CellOf clamps them into the border cells.
        if (fit && !BoundsTouch(item.Min, item.Max, fitMin, fitMax)) continue;
        lo = any ? FPVector2::Min(lo, item.Min) : item.Min;
        hi = any ? FPVector2::Max(hi, item.Max) : item.Max;
        any = true;
    }
    g.Cell = FP(8);
    const FP spread = FPMath::Max(hi.X - lo.X, hi.Y - lo.Y);
    // A spread of 100 gets a margin of 25 on each side, so the grid is 150 wide and has 18 + 1 =
    // 19 columns of 8.
    const FP margin = FPMath::Max(FP::FromRaw(spread.RawValue / 4), g.Cell * FP(2));
    lo = lo - FPVector2{margin, margin};
    hi = hi + FPVector2{margin, margin};
    const FP span = FPMath::Max(hi.X - lo.X, hi.Y - lo.Y);
    // For a span of 3000, the cell grows to 3000 / 127 + 1, about 24.6, which makes 122 columns.
    if (span / g.Cell > FP(127)) g.Cell = span / FP(127) + FP::One;
    g.Origin = lo;
    g.Cols = std::clamp(((hi.X - lo.X) / g.Cell).AsInt() + 1, 1, 128);
    g.Rows = std::clamp(((hi.Y - lo.Y) / g.Cell).AsInt() + 1, 1, 128);
    g.Inverse = (std::int64_t{1} << 40) / std::max<std::int64_t>(g.Cell.RawValue, 1);
    g.Head.assign(static_cast<std::size_t>(g.Cols * g.Rows), -1);
    for (const auto& item : items) g.Insert(item.Index, item.Min, item.Max);
    // Remembers how many lie outside right after fitting, so Refresh can tell later strays from
    // those left out here.
    g.OutsideAtFit = g.OutsideCount;
}

void Physics2D::CheckCandidates(FPVector2 mn, FPVector2 mx) {
    // Debug builds: an entity whose collider reaches the query but that the grid did not offer
    // was changed behind the frame's back (a pointer written after a query). Reported, not
    // mended, so debug and release builds give the same results.
    const ComponentRegistry& reg = frame_.Context().Components();
    const ComponentStore& transforms = frame_.Store(reg.IndexOf<Transform2D>());
    const ComponentStore& colliders = frame_.Store(reg.IndexOf<PhysicsCollider2D>());
    for (std::size_t wd = 0; wd < frame_.FilterWords(); ++wd) {
        std::uint64_t bits = frame_.FilterWord(wd, false) & transforms.Present()[wd] & colliders.Present()[wd];
        while (bits) {
            const auto index = static_cast<std::int32_t>(wd * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            bits &= bits - 1;
            // Entities the grid offered carry the current stamp, so this check has to run straight
            // after the query it examines.
            if (grid_.Stamp[static_cast<std::size_t>(index)] == grid_.StampNow) continue;
            const auto* t = reinterpret_cast<const Transform2D*>(transforms.Get(index));
            const auto* c = reinterpret_cast<const PhysicsCollider2D*>(colliders.Get(index));
            const FP br = QuickBoundingRadius(c->Shape, frame_);
            if (BoundsTouch(mn, mx, t->Position - FPVector2{br, br}, t->Position + FPVector2{br, br}))
                rk::Log::Error("{}entity {} moved without the frame seeing it (a Transform2D or PhysicsCollider2D pointer written after a "
                               "query?): take the pointer again or call Frame::MarkMoved",
                               rk::Log::Prefix("Physics2D", "Query"), frame_.EntityAt(index).ToString());
        }
    }
}

void Physics2D::Refresh() {
    bool all = false;
    // TakeMoved is called first on purpose of the order in the condition: the moved set is fetched
    // even if the grid has yet to be built. With nothing moved and a grid in place, there is
    // nothing to do.
    if (!frame_.TakeMoved(moved_, all) && grid_.Built) return;
    if (all || !grid_.Built) return RebuildGrid();
    // One pass over the moved set counts the marks and notes the words that hold any (few, in
    // ascending order), so the update below visits only those.
    std::array<std::int32_t, 128> words;
    // The word list holds 128 entries, enough for marks spread over 128 * 64 = 8192 entity slots
    // when they are all in use. If more words hold marks, the overflow flag makes the update walk
    // the whole set.
    std::size_t noted = 0;
    bool overflow = false;
    std::int32_t marked = 0;
    for (std::size_t wd = 0; wd < moved_.size(); ++wd) {
        const std::uint64_t w = moved_[wd];
        if (!w) continue;
        marked += CountBits(w);
        if (noted < words.size())
            words[noted++] = static_cast<std::int32_t>(wd);
        else
            overflow = true;
    }
    // Many marks (a mover system's pass): building anew costs about the same and re-fits the grid.
    if (marked > 64 && marked * 2 > grid_.Count) return RebuildGrid();
    auto update = [&](std::size_t wd) {
        std::uint64_t bits = moved_[wd];
        while (bits) {
            const auto index = static_cast<std::int32_t>(wd * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            bits &= bits - 1;
            FPVector2 mn, mx;
            // A mark says that something may have changed, not what. An entity with bounds is
            // placed again, while one that was destroyed or lost a component is taken out.
            if (EntityBounds(index, mn, mx))
                grid_.Insert(index, mn, mx);  // takes it out of its old cells first when they differ
            else
                grid_.Remove(index);
        }
    };
    if (overflow) {
        for (std::size_t wd = 0; wd < moved_.size(); ++wd) update(wd);
    } else {
        for (std::size_t k = 0; k < noted; ++k) update(static_cast<std::size_t>(words[k]));
    }
    // Many colliders have strayed beyond the grid since it was fitted and crowd its border cells:
    // fit it to them again. (Those it left outside on purpose do not count.)
    const std::int32_t strayed = grid_.OutsideCount - grid_.OutsideAtFit;
    // Both limits must be passed: more than 32 strays, and more than a quarter of the colliders.
    // With 100 colliders, 33 strays are enough, since 33 * 4 = 132.
    if (strayed > 32 && strayed * 4 > grid_.Count) RebuildGrid();
}

std::int32_t Physics2D::EntityGrid::CellOf(FP v, FP origin, std::int32_t count) const {
    // Monotonic in v (clamped to the border cells), which is all that placing and querying need
    // to agree on: two boxes that overlap cover cell ranges that meet.
    const Int128 d = static_cast<Int128>(v.RawValue) - origin.RawValue;
    if (d <= 0) return 0;
    if (d >= static_cast<Int128>(count) * Cell.RawValue) return count - 1;
    const auto cell = static_cast<std::int64_t>((static_cast<UInt128>(d) * static_cast<UInt128>(Inverse)) >> 40);
    return static_cast<std::int32_t>(std::min<std::int64_t>(cell, count - 1));
}

// Unlinks an entity from each cell it occupies and returns its nodes to the free list. An entity
// that isn't placed is left alone, so repeated calls do no harm.
void Physics2D::EntityGrid::Remove(std::int32_t entity) {
    Placement& p = Placed[static_cast<std::size_t>(entity)];
    // An empty column range without the Large flag is the mark of an unplaced entity, the state a
    // fresh Placement has.
    if (p.X1 < p.X0 && !p.Large) return;
    if (p.Large) {
        // Order within Large doesn't matter, as Candidates sorts its output.
        Large.erase(std::find(Large.begin(), Large.end(), entity));
    } else {
        for (std::int32_t n = First[static_cast<std::size_t>(entity)]; n >= 0;) {
            Node& node = Nodes[static_cast<std::size_t>(n)];
            // A node without a predecessor is the head of its cell's list, so the cell itself has
            // to be pointed at the next node.
            if (node.Prev >= 0)
                Nodes[static_cast<std::size_t>(node.Prev)].Next = node.Next;
            else
                Head[static_cast<std::size_t>(node.Cell)] = node.Next;
            if (node.Next >= 0) Nodes[static_cast<std::size_t>(node.Next)].Prev = node.Prev;
            // The link to the entity's next node is read before the field is reused to chain the
            // free list; the other way round, the walk would wander off into free nodes.
            const std::int32_t next = node.NextOfEntity;
            node.NextOfEntity = FreeNode;
            FreeNode = n;
            n = next;
        }
    }
    First[static_cast<std::size_t>(entity)] = -1;
    if (p.Outside) --OutsideCount;
    p = Placement{};
    --Count;
}

// Places an entity or moves it to new cells. The grid stores cell ranges and not the bounds,
// because ForCandidates computes those from the current components.
void Physics2D::EntityGrid::Insert(std::int32_t entity, FPVector2 mn, FPVector2 mx) {
    const std::int32_t x0 = CellOf(mn.X, Origin.X, Cols), y0 = CellOf(mn.Y, Origin.Y, Rows);
    const std::int32_t x1 = CellOf(mx.X, Origin.X, Cols), y1 = CellOf(mx.Y, Origin.Y, Rows);
    const bool large = (x1 - x0 + 1) * (y1 - y0 + 1) > 16;
    const FPVector2 gridMax = Origin + FPVector2{Cell * FP(Cols), Cell * FP(Rows)};
    // This is judged on the real coordinates, because CellOf has already clamped strays into the
    // border cells and their range no longer shows it.
    const bool outside = mn.X < Origin.X || mn.Y < Origin.Y || mx.X > gridMax.X || mx.Y > gridMax.Y;
    Placement& p = Placed[static_cast<std::size_t>(entity)];
    const bool placed = p.Large || p.X1 >= p.X0;
    // A small move that stays within the same cells ends here without touching a link. A large
    // entity has no cells to update, so just its flags are compared.
    if (placed && p.Large == large && p.Outside == outside && (large || (p.X0 == x0 && p.Y0 == y0 && p.X1 == x1 && p.Y1 == y1))) return;
    // Remove resets the placement in place, so p still refers to the right entry and now holds the
    // unplaced state.
    if (placed) Remove(entity);
    ++Count;
    if (outside) ++OutsideCount;
    p.Outside = outside;
    if (large) {
        p.Large = true;
        Large.push_back(entity);
        return;
    }
    // The narrow type is wide enough, since RebuildGrid allows at most 128 cells a side.
    p.X0 = static_cast<std::int16_t>(x0);
    p.Y0 = static_cast<std::int16_t>(y0);
    p.X1 = static_cast<std::int16_t>(x1);
    p.Y1 = static_cast<std::int16_t>(y1);
    std::int32_t previous = -1;  // the entity's nodes are chained in cell order
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x) {
            const std::int32_t cell = y * Cols + x;
            // Freed nodes are used again before the array grows, so steady movement doesn't keep
            // adding nodes.
            std::int32_t n = FreeNode;
            if (n >= 0) {
                FreeNode = Nodes[static_cast<std::size_t>(n)].NextOfEntity;
            } else {
                n = static_cast<std::int32_t>(Nodes.size());
                Nodes.push_back({});
            }
            // The reference is taken after any growth of Nodes, which may move the array. For the
            // same reason, the links are indices and not pointers.
            Node& node = Nodes[static_cast<std::size_t>(n)];
            node.Entity = entity;
            node.Cell = cell;
            node.Prev = -1;
            // The node goes in at the head of the cell's list, which takes constant time; the old
            // head gets its back link below.
            node.Next = Head[static_cast<std::size_t>(cell)];
            node.NextOfEntity = -1;
            if (node.Next >= 0) Nodes[static_cast<std::size_t>(node.Next)].Prev = n;
            Head[static_cast<std::size_t>(cell)] = n;
            if (previous < 0)
                First[static_cast<std::size_t>(entity)] = n;
            else
                Nodes[static_cast<std::size_t>(previous)].NextOfEntity = n;
            previous = n;
        }
}

// Collects the entities of the cells under the box plus the large ones, each once and sorted.
// These are rough candidates: nobody has compared bounds yet.
void Physics2D::EntityGrid::Candidates(FPVector2 mn, FPVector2 mx, std::vector<std::int32_t>& out) {
    out.clear();
    if (!Built || Cols == 0) return;
    if (++StampNow == 0) {
        std::fill(Stamp.begin(), Stamp.end(), 0);
        StampNow = 1;
    }
    // A box beyond the grid still has to look at the border cells, because strays are filed there
    // by the same clamping.
    const std::int32_t x0 = CellOf(mn.X, Origin.X, Cols), y0 = CellOf(mn.Y, Origin.Y, Rows);
    const std::int32_t x1 = CellOf(mx.X, Origin.X, Cols), y1 = CellOf(mx.Y, Origin.Y, Rows);
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::int32_t n = Head[static_cast<std::size_t>(y * Cols + x)]; n >= 0;) {
                const Node& node = Nodes[static_cast<std::size_t>(n)];
                if (Stamp[static_cast<std::size_t>(node.Entity)] != StampNow) {
                    Stamp[static_cast<std::size_t>(node.Entity)] = StampNow;
                    out.push_back(node.Entity);
                }
                n = node.Next;
            }
    for (std::int32_t id : Large)
        if (Stamp[static_cast<std::size_t>(id)] != StampNow) {
            Stamp[static_cast<std::size_t>(id)] = StampNow;
            out.push_back(id);
        }
    std::sort(out.begin(), out.end());
}

// ---- queries ----

std::vector<Hit2D> Physics2D::Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options) {
    std::vector<Hit2D> hits;
    Overlap(shape, position, rotation, layerMask, options, hits);
    return hits;
}

void Physics2D::Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out) {
    out.clear();
    const WorldShape q = ToWorld(shape, position, rotation, &frame_);
    ForCandidates(q.Min, q.Max, layerMask, options, [&](Hit2D& h, const WorldShape& w) {
        if (Overlaps(q, w)) out.push_back(h);
        return true;
    });
}

// Hands each overlapping collider to visit as it is found, without collecting them. Returns false
// when visit asked to stop, and true when the walk went through.
bool Physics2D::Overlap(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options, HitVisitor visit) {
    const WorldShape q = ToWorld(shape, position, rotation, &frame_);
    return ForCandidates(q.Min, q.Max, layerMask, options, [&](Hit2D& h, const WorldShape& w) { return !Overlaps(q, w) || visit(h); });
}

bool Physics2D::OverlapAny(const Shape2D& shape, FPVector2 position, FP rotation, std::int32_t layerMask, std::int32_t options) {
    // The visitor stops at the first hit, which makes Overlap return false, so the negated result
    // means that something was hit.
    return !Overlap(shape, position, rotation, layerMask, options, [](const Hit2D&) { return false; });
}

void Physics2D::SortCastHits(std::vector<Hit2D>& hits) {
    // Nearest first; ties in visiting order (a total order, so no stable sort and no buffer).
    std::sort(hits.begin(), hits.end(), [](const Hit2D& a, const Hit2D& b) {
        if (a.Fraction != b.Fraction) return a.Fraction < b.Fraction;
        return OrderKey(a) < OrderKey(b);
    });
}

// Fractions are measured along the whole way from start to end. The box around the segment picks
// the candidates, and RayShape decides.
void Physics2D::LinecastAll(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out) {
    out.clear();
    const FPVector2 d = end - start;
    ForCandidates(FPVector2::Min(start, end), FPVector2::Max(start, end), layerMask, options, [&](Hit2D& h, const WorldShape& w) {
        FPVector2 normal;
        if (auto t = RayShape(start, d, w, normal)) {
            h.Fraction = *t;
            h.Point = start + d * *t;
            h.Normal = normal;
            out.push_back(h);
        }
        return true;
    });
    // Candidates arrive by index, not by distance, so the nearest-first order has to be made at
    // the end.
    SortCastHits(out);
}

std::vector<Hit2D> Physics2D::LinecastAll(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options) {
    std::vector<Hit2D> hits;
    LinecastAll(start, end, layerMask, options, hits);
    return hits;
}

std::optional<Hit2D> Physics2D::Linecast(FPVector2 start, FPVector2 end, std::int32_t layerMask, std::int32_t options) {
    // The first of LinecastAll: the smallest fraction, the first visited among equal ones.
    std::optional<Hit2D> best;
    const FPVector2 d = end - start;
    ForCandidates(FPVector2::Min(start, end), FPVector2::Max(start, end), layerMask, options, [&](Hit2D& h, const WorldShape& w) {
        FPVector2 normal;
        if (auto t = RayShape(start, d, w, normal)) {
            // The walk goes on after a hit because a later candidate may be nearer. The strict
            // comparison keeps the first one visited among equals.
            if (best && !(*t < best->Fraction)) return true;
            h.Fraction = *t;
            h.Point = start + d * *t;
            h.Normal = normal;
            best = h;
        }
        return true;
    });
    return best;
}

std::vector<Hit2D> Physics2D::RaycastAll(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options) {
    // The direction's length is dropped, so just distance sets the reach. A fraction of 0.25 with
    // a distance of 20 means a hit 5 units away.
    return LinecastAll(origin, origin + direction.Normalized() * distance, layerMask, options);
}

void Physics2D::RaycastAll(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options, std::vector<Hit2D>& out) {
    LinecastAll(origin, origin + direction.Normalized() * distance, layerMask, options, out);
}

std::optional<Hit2D> Physics2D::Raycast(FPVector2 origin, FPVector2 direction, FP distance, std::int32_t layerMask, std::int32_t options) {
    return Linecast(origin, origin + direction.Normalized() * distance, layerMask, options);
}

// Moves a circle or an edge by translation, without turning it, and returns the earliest contact.
// Candidates come from the box swept between the start and end positions.
std::optional<Hit2D> Physics2D::ShapeCast(const Shape2D& shape, FPVector2 position, FP rotation, FPVector2 translation, std::int32_t layerMask,
                                          std::int32_t options) {
    if (shape.Type != ShapeType2D::Circle && shape.Type != ShapeType2D::Edge) throw std::invalid_argument("shape casts take a circle or an edge");
    const WorldShape q = ToWorld(shape, position, rotation, &frame_);
    const FPVector2 mn = FPVector2::Min(q.Min, q.Min + translation), mx = FPVector2::Max(q.Max, q.Max + translation);
    std::optional<Hit2D> best;
    ForCandidates(mn, mx, layerMask, options, [&](Hit2D& h, const WorldShape& w) {
        const auto t = q.IsCircle ? CircleCast(q.Center, q.Radius, translation, w) : EdgeCast(q.V[0], q.V[1], translation, w);
        if (!t || (best && !(*t < best->Fraction))) return true;
        h.Fraction = *t;
        // Point is where the shape's transform position is at contact, not the spot where the
        // surfaces meet. The normal isn't filled in.
        h.Point = position + translation * *t;
        best = h;
        return true;
    });
    return best;
}

// ---- triggers ----

PhysicsSystem2D::PhysicsSystem2D(const PhysicsMap2D* map, PhysicsState2D* (*state)(Frame&), const LayerCollisionMatrix2D* matrix)
    : SystemBase("PhysicsSystem2D"), map_(map), state_(state) {
    // The matrix is copied, so later changes to the caller's object have no effect here. A null
    // pointer keeps the default matrix.
    if (matrix) matrix_ = *matrix;
}

PhysicsSystem2D::PhysicsSystem2D(const PhysicsMap2D* (*map)(Frame&), PhysicsState2D* (*state)(Frame&), const LayerCollisionMatrix2D* matrix)
    : SystemBase("PhysicsSystem2D"), mapOf_(map), state_(state) {
    if (matrix) matrix_ = *matrix;
}

// Writes both directions so that the matrix stays symmetric. Layers outside 0 to 31 are ignored.
void LayerCollisionMatrix2D::Set(std::int32_t a, std::int32_t b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        Masks[a] |= 1u << b;
        Masks[b] |= 1u << a;
    } else {
        Masks[a] &= ~(1u << b);
        Masks[b] &= ~(1u << a);
    }
}

// Reports the first pair of layers whose two entries disagree. If Masks[2] holds bit 5 but
// Masks[5] lacks bit 2, it gives a = 2 and b = 5. With no such pair, it returns false and leaves a
// and b as they were.
bool LayerCollisionMatrix2D::FindAsymmetry(std::int32_t& a, std::int32_t& b) const {
    for (std::int32_t i = 0; i < 32; ++i)
        for (std::int32_t j = i + 1; j < 32; ++j)
            if (((Masks[i] >> j) & 1u) != ((Masks[j] >> i) & 1u)) {
                a = i;
                b = j;
                return true;
            }
    return false;
}

namespace {

// Tells fn, for each contact of `of` in order, whether `in` holds it. The pass lists contacts
// trigger by trigger in index order, so a contact can only match within its trigger's run of the
// other list: one walk over both. Lists out of that order are searched through.
template <typename F>
void ForMembership(const std::vector<TriggerContact2D>& of, const std::vector<TriggerContact2D>& in, F&& fn) {
    auto byTrigger = [](const TriggerContact2D& a, const TriggerContact2D& b) { return a.Entity.Index < b.Entity.Index; };
    if (!std::is_sorted(of.begin(), of.end(), byTrigger) || !std::is_sorted(in.begin(), in.end(), byTrigger)) {
        for (const auto& c : of) fn(c, std::find(in.begin(), in.end(), c) != in.end());
        return;
    }
    // The start of the run just moves forward. For triggers 3, 3, 7 against 1, 3, 7 it skips the
    // 1, stays at position 1 for both contacts of trigger 3 and goes to position 2 for trigger 7.
    std::size_t run = 0;
    for (const auto& c : of) {
        while (run < in.size() && in[run].Entity.Index < c.Entity.Index) ++run;
        bool found = false;
        for (std::size_t k = run; k < in.size() && in[k].Entity.Index == c.Entity.Index && !found; ++k) found = in[k] == c;
        fn(c, found);
    }
}

}  // namespace

// Forgets the contacts in which the entity is the trigger. If it still touches something at the
// next Update, that is reported as an enter, and contacts dropped here get no exit. Contacts where
// the entity is the other side stay.
void PhysicsSystem2D::ResetContacts(Frame& f, PhysicsState2D& state, EntityRef entity) {
    HeapList<TriggerContact2D> list;
    if (!f.TryResolveList(ListPtr<TriggerContact2D>{state.TriggerContacts}, list)) return;
    // Going from the back keeps the positions still to be checked unaffected by a removal.
    for (std::int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i].Entity == entity) list.RemoveAt(i);
}

// Works in two stages: it first gathers the current contacts with overlap queries and stores them
// in the frame, and then sends the signals. Handlers thus run after the pass over the colliders
// has ended, and the stored list is already the new one.
void PhysicsSystem2D::Update(Frame& f) {
    PhysicsState2D* state = state_(f);
    if (!state) return;
    HeapList<TriggerContact2D> previous;
    // The contact list lives in the frame's own heap and is created on first use. If it can't be
    // resolved even then, this update is skipped.
    if (!f.TryResolveList(ListPtr<TriggerContact2D>{state->TriggerContacts}, previous)) {
        state->TriggerContacts = f.AllocateList<TriggerContact2D>(16).Ptr;
        if (!f.TryResolveList(ListPtr<TriggerContact2D>{state->TriggerContacts}, previous)) return;
    }
    auto currentLease = rk::ThreadScratch<TriggerContact2D>().Borrow();
    auto infosLease = rk::ThreadScratch<TriggerInfo2D>().Borrow();
    auto hitsLease = rk::ThreadScratch<Hit2D>().Borrow();
    auto beforeLease = rk::ThreadScratch<TriggerContact2D>().Borrow();
    std::vector<TriggerContact2D>& current = *currentLease;
    std::vector<TriggerInfo2D>& infos = *infosLease;
    std::vector<Hit2D>& hits = *hitsLease;
    std::vector<TriggerContact2D>& before = *beforeLease;
    // the frame's world: indexed, and exact whatever moved
    Physics2D& physics = f.Physics(mapOf_ ? mapOf_(f) : map_);
    // The pass only reads positions and shapes: through the const frame, so nothing is marked as
    // moved and the index is not refreshed for every collider of the frame.
    const Frame& cf = f;
    cf.FilterWithoutCulling<Transform2D, PhysicsCollider2D>().Each([&](EntityRef e, const Transform2D* t, const PhysicsCollider2D* c) {
        if (!c->IsTrigger || c->Disabled) return;
        const std::int32_t mask = matrix_.MaskOf(c->Layer);
        // A layer that collides with nothing needs no query.
        if (mask == 0) return;
        physics.Overlap(c->Shape, t->Position, t->Rotation, mask, HitSolids, hits);
        for (const Hit2D& h : hits) {
            if (h.Entity == e) continue;
            // The contact says who touches whom: an entity, or a map collider by its index, with
            // -1 for entities. ForMembership compares these records between updates, while the
            // details for the handlers go into infos at the same position.
            current.push_back({e, h.Entity, h.IsStatic ? h.StaticIndex : -1, 0});
            TriggerInfo2D info;
            info.Entity = e;
            info.Other = h.Entity;
            info.IsStatic = h.IsStatic;
            info.StaticIndex = h.StaticIndex;
            info.StaticTag = h.Tag;
            info.StaticLayer = h.Layer;
            infos.push_back(info);
        }
    });
    // The old contacts are copied out before the list is overwritten, since both comparisons below
    // still need them.
    before.assign(previous.begin(), previous.end());
    previous.Clear();
    for (const auto& c : current) previous.Add(c);
    // ForMembership calls back once per contact in the order of current, on both of its paths, so
    // this counter picks the matching entry of infos.
    std::size_t i = 0;
    ForMembership(current, before, [&](const TriggerContact2D&, bool known) {
        if (known)
            f.Signal(&ISignalOnTriggerStay2D::OnTriggerStay2D, infos[i]);
        else
            f.Signal(&ISignalOnTriggerEnter2D::OnTriggerEnter2D, infos[i]);
        ++i;
    });
    // With the roles swapped, the contacts that were there before and are now gone get their exit,
    // after all the enters and stays have been sent.
    ForMembership(before, current, [&](const TriggerContact2D& b, bool present) {
        if (!present) f.Signal(&ISignalOnTriggerExit2D::OnTriggerExit2D, b.Entity, b.Other);
    });
}

}  // namespace lockstep
