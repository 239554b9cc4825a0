// The map tool: turns the content pack's map sources (SRC/Maps/*.json) and shared asset files
// (SRC/Assets/*.json, already in the asset document's form) into one asset document (DBJson).
//
//   maptool SRC OUT      writes OUT only when every source is sound; errors name file and element
//
// Per map "Name" it writes the assets "Resources/DB/Map/Name" (static colliders, grid, entities),
// "..._NavMesh" (built here: walkable = bounds minus walls and obstacles grown by the player
// radius), "..._SpawnPosition" and, with a railway, "..._RailwayPosition" (lengths and station
// links computed). Numbers are written as raw fixed-point values; the output depends on the
// sources only (files in name order, members in name order), so two runs give the same bytes.
// The document is loaded once with the game's asset kinds before it is written.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/model/SimAssets.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

__extension__ typedef __int128 i128;  // exact products of raw values

// The raw value of 1.0: raw numbers carry 16 fraction bits, so 1.5 is stored as 98304.
constexpr std::int64_t kOne = 65536;
// About 0.7496 world units. BuildMesh grows each obstacle by this much, so the mesh describes
// where a player's centre may be.
constexpr std::int64_t kPlayerRadiusRaw = 49125;  // PlayerRadius
constexpr int kCircleSides = 16;

// A fault in the sources. main catches it per file and goes on with the next one, so a single run
// reports the faults of several files; within a file the first fault ends the work.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A position inside a source file, for error messages: "Maps/Tutorial.json: shapes[3].box".
struct At {
    std::string file;
    std::string where;
    // Sub and Index return a new position and leave this one as it is, so a parent can be used
    // again for each of its children.
    At Sub(const std::string& key) const { return {file, where.empty() ? key : where + "." + key}; }
    At Index(std::size_t i) const { return {file, where + "[" + std::to_string(i) + "]"}; }
    // Does not return, so code after a failed check may rely on what was checked.
    [[noreturn]] void Fail(const std::string& what) const { throw SourceError(file + ": " + (where.empty() ? "" : where + ": ") + what); }
};

double Number(const json& v, const At& at) {
    if (!v.is_number()) at.Fail("expected a number");
    const double d = v.get<double>();
    // Written as a negated comparison so that a NaN fails as well. The limit keeps raw values far
    // inside 64 bits: 100000 becomes 6553600000, which would not fit into 32.
    if (!(std::fabs(d) <= 100000)) at.Fail("beyond +-100000");
    return d;
}
// Rounds to the nearest raw unit, halves away from zero: 0.75 gives 49152 and -0.75 gives -49152.
std::int64_t Raw(double v) { return static_cast<std::int64_t>(std::llround(v * static_cast<double>(kOne))); }
json RawJson(std::int64_t raw) { return json{{"raw", raw}}; }
json RawNumber(const json& v, const At& at) { return RawJson(Raw(Number(v, at))); }

// World units as doubles. Values become raw only when they are written or handed to Clipper, so
// rounding happens once per value.
struct Point {
    double x = 0, y = 0;
};
Point ReadPoint(const json& v, const At& at) {
    if (!v.is_array() || v.size() != 2) at.Fail("expected a point [x, y]");
    return {Number(v[0], at.Index(0)), Number(v[1], at.Index(1))};
}
json PointJson(Point p) { return json::array({RawJson(Raw(p.x)), RawJson(Raw(p.y))}); }
json PointJsonRaw(const ClipperLib::IntPoint& p) { return json::array({RawJson(p.X), RawJson(p.Y)}); }

// The test must come before the lookup, since operator[] on a const object has no defined result
// for an absent key. The result refers into obj, which has to outlive it.
const json& Member(const json& obj, const char* key, const At& at) {
    if (!obj.is_object() || !obj.contains(key)) at.Fail(std::string("missing member \"") + key + "\"");
    return obj[key];
}
// Makes a misspelt member an error instead of a setting that is silently ignored. A new member has
// to be added to the caller's list as well as to the code that reads it.
void OnlyKeys(const json& obj, std::initializer_list<const char*> keys, const At& at) {
    if (!obj.is_object()) at.Fail("expected an object");
    for (const auto& item : obj.items()) {
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return item.key() == k; })) at.Fail("unknown member \"" + item.key() + "\"");
    }
}

// ---- shapes ---------------------------------------------------------------------------------

struct Shape {
    int layer = 0;
    int tag = 0;
    // A trigger keeps its collider but cuts nothing out of the navigation mesh, whatever its
    // layer.
    bool trigger = false;
    // Used for the navigation mesh only. A circle is a 16-sided polygon here, while its collider
    // keeps the true radius.
    std::vector<Point> outline;  // in world coordinates, counter-clockwise
    json collider;               // the static collider's JSON
};

// Sine and cosine from basic arithmetic only (correctly rounded on every IEEE machine), so the
// output does not depend on the maths library the tool was linked with.
double Sin(double x) {
    constexpr double kPi = 3.14159265358979323846;
    // Brings the angle into about -pi to pi, where the series settles quickly; 370 degrees is
    // worked out as 10.
    x -= 2 * kPi * std::nearbyint(x / (2 * kPi));
    double term = x, sum = x;
    for (int n = 1; n < 30; ++n) {
        // Each term comes from the one before, which avoids large powers and factorials: the first
        // step turns x into -x^3/6. At pi the last term is far below the precision of a double.
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
double Cos(double x) { return Sin(x + 3.14159265358979323846 / 2); }

std::vector<Point> Circle(Point c, double r) {
    // Circumscribed, so the polygon covers the circle.
    const double R = r / Cos(M_PI / kCircleSides);
    std::vector<Point> out;
    for (int i = 0; i < kCircleSides; ++i) {
        const double a = 2 * M_PI * i / kCircleSides;
        out.push_back({c.x + R * Cos(a), c.y + R * Sin(a)});
    }
    return out;
}

// Checks one shape and builds two forms of it: the collider JSON for the map asset and the outline
// from which BuildMesh cuts the walkable area. Both come from the same numbers, so a new kind of
// shape must fill in both.
Shape ReadShape(const json& v, const At& at) {
    OnlyKeys(v, {"layer", "tag", "trigger", "box", "circle", "polygon", "rotation"}, at);
    Shape s;
    const json& layer = Member(v, "layer", at);
    if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) at.Sub("layer").Fail("layers are 0 to 31");
    s.layer = layer.get<int>();
    if (v.contains("tag")) {
        if (!v["tag"].is_number_integer()) at.Sub("tag").Fail("expected an integer");
        s.tag = v["tag"].get<int>();
    }
    if (v.contains("trigger")) {
        if (!v["trigger"].is_boolean()) at.Sub("trigger").Fail("expected true or false");
        s.trigger = v["trigger"].get<bool>();
    }
    const double rotation = v.contains("rotation") ? Number(v["rotation"], at.Sub("rotation")) : 0.0;  // degrees
    const int kinds = int(v.contains("box")) + int(v.contains("circle")) + int(v.contains("polygon"));
    // Exactly one kind must be present, because the branches below take the first they find and
    // would drop a second without a word.
    if (kinds != 1) at.Fail("a shape is exactly one of box, circle, polygon");
    if (v.contains("rotation") && !v.contains("box")) at.Sub("rotation").Fail("only a box is rotated");
    json shape;
    Point pos;
    if (v.contains("box")) {
        const json& b = v["box"];
        const At bat = at.Sub("box");
        if (!b.is_array() || b.size() != 4) bat.Fail("expected [centre x, centre y, half width, half height]");
        pos = {Number(b[0], bat.Index(0)), Number(b[1], bat.Index(1))};
        const double hx = Number(b[2], bat.Index(2)), hy = Number(b[3], bat.Index(3));
        if (hx <= 0 || hy <= 0) bat.Fail("half sizes must be positive");
        const double a = rotation * M_PI / 180, ca = Cos(a), sa = Sin(a);
        // Turns the four corners about the centre; they start counter-clockwise and a rotation
        // keeps that order. With half sizes 2 and 1 at 90 degrees, the corner (-2, -1) lands at
        // (1, -2) from the centre.
        for (const auto& [dx, dy] : {std::pair{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}) s.outline.push_back({pos.x + dx * ca - dy * sa, pos.y + dx * sa + dy * ca});
        shape = {{"Type", "Box"}, {"Extents", PointJson({hx, hy})}};
        // The source gives degrees, the asset holds radians: 90 degrees is written as raw 102944.
        // An unrotated box has no such member.
        if (rotation != 0) shape["Rotation"] = RawJson(Raw(a));
    } else if (v.contains("circle")) {
        const json& c = v["circle"];
        const At cat = at.Sub("circle");
        if (!c.is_array() || c.size() != 3) cat.Fail("expected [centre x, centre y, radius]");
        pos = {Number(c[0], cat.Index(0)), Number(c[1], cat.Index(1))};
        const double r = Number(c[2], cat.Index(2));
        if (r <= 0) cat.Fail("the radius must be positive");
        s.outline = Circle(pos, r);
        shape = {{"Type", "Circle"}, {"Radius", RawJson(Raw(r))}};
    } else {
        const json& p = v["polygon"];
        const At pat = at.Sub("polygon");
        if (!p.is_array() || p.size() < 3) pat.Fail("expected at least 3 points");
        json verts = json::array();
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The outline and the collider's vertices are filled side by side; the collider's stay
            // in source order even if the outline is reversed below.
            s.outline.push_back(ReadPoint(p[i], pat.Index(i)));
            verts.push_back(PointJson(s.outline.back()));
        }
        // Twice the signed area, positive for counter-clockwise points. (0,0), (4,0), (0,3) gives
        // 12, an area of 6; the same points backwards give -12 and the outline is turned round.
        double area2 = 0;
        for (std::size_t i = 0; i < s.outline.size(); ++i) {
            const Point a = s.outline[i], b = s.outline[(i + 1) % s.outline.size()];
            area2 += a.x * b.y - b.x * a.y;
        }
        if (area2 == 0) pat.Fail("the polygon has no area");
        if (area2 < 0) std::reverse(s.outline.begin(), s.outline.end());
        shape = {{"Type", "Polygon"}, {"Vertices", verts}};
    }
    s.collider = {{"Shape", shape}, {"Layer", s.layer}};
    // A polygon has no Position, since its vertices are already world coordinates.
    if (v.contains("box") || v.contains("circle")) s.collider["Position"] = PointJson(pos);
    if (s.tag != 0) s.collider["Tag"] = s.tag;
    if (s.trigger) s.collider["IsTrigger"] = true;
    return s;
}

// The layers whose shapes cut holes into the navigation mesh. Shapes on other layers still become
// static colliders, but the mesh runs straight through them.
bool BlocksWalking(int layer) { return layer == 11 || layer == 12 || layer == 13 || layer == 16; }

// ---- navigation mesh ------------------------------------------------------------------------

using ClipperLib::cInt;
using ClipperLib::IntPoint;

struct Mesh {
    // Raw positions, each stored once; triangles refer to them by index, counter-clockwise.
    std::vector<IntPoint> vertices;
    std::vector<std::array<std::int32_t, 3>> triangles;
    // The area before triangulation, as outlines with holes. Walkable tests points against it, and
    // BuildMap compares its area with that of the triangles.
    ClipperLib::Paths walkable;
};

// y of the edge a-b (a.X < b.X) at x, rounded to the nearest raw unit (halves up).
cInt EdgeY(const IntPoint& a, const IntPoint& b, cInt x) {
    // Needs a.X < b.X, so that den is positive. At either end of the edge the result is exactly
    // that end's y, and neighbouring slabs asking for the same edge and x get the same answer, so
    // their corners meet.
    const i128 num = static_cast<i128>(b.Y - a.Y) * (x - a.X);
    const i128 den = b.X - a.X;
    i128 q = num / den, r = num % den;
    // Integer division cuts towards zero, so a negative remainder is moved to the floor first. For
    // -7/2, q = -3 and r = -1 become -4 and 1; the half then rounds up to -3.
    if (r < 0) {
        r += den;
        q -= 1;
    }
    if (2 * r >= den) q += 1;
    return a.Y + static_cast<cInt>(q);
}

// Walkable area as polygons, cut into vertical slabs at every vertex x; each slab piece between
// two edges is a trapezoid, fanned around its centre. Points of neighbouring pieces on a slab
// line are inserted into both sides, so pieces share whole edges (vertex indices).
Mesh BuildMesh(const json& bounds, const std::vector<Shape>& shapes) {
    Mesh m;
    // Read without checks: BuildMap has already made sure that there are four numbers and that the
    // minimum is below the maximum.
    const cInt x0 = Raw(bounds[0].get<double>()), y0 = Raw(bounds[1].get<double>()), x1 = Raw(bounds[2].get<double>()), y1 = Raw(bounds[3].get<double>());
    ClipperLib::Paths blocked;
    for (const Shape& s : shapes) {
        if (!BlocksWalking(s.layer) || s.trigger) continue;
        ClipperLib::Path p;
        for (const Point& q : s.outline) p.push_back({Raw(q.x), Raw(q.y)});
        // The mitre limit, in multiples of the offset. A right angle needs about 1.41, so a box
        // grows into a larger box with sharp corners; only very pointed corners are cut off.
        ClipperLib::ClipperOffset off(4.0);
        off.AddPath(p, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths grown;
        off.Execute(grown, static_cast<double>(kPlayerRadiusRaw));
        blocked.insert(blocked.end(), grown.begin(), grown.end());
    }
    ClipperLib::Clipper c;
    c.AddPath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, ClipperLib::ptSubject, true);
    c.AddPaths(blocked, ClipperLib::ptClip, true);
    // Grown shapes may overlap. Non-zero filling treats the overlap as blocked, where even-odd
    // filling would make it walkable again.
    c.Execute(ClipperLib::ctDifference, m.walkable, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Drops vertices that nearly coincide or lie almost on a line, which would otherwise add very
    // narrow slabs. A path left without area becomes empty, and the loops below pass over it.
    ClipperLib::CleanPolygons(m.walkable);

    struct Edge {
        IntPoint a, b;  // a.X < b.X
    };
    std::vector<Edge> edges;
    std::set<cInt> xs;
    for (const auto& path : m.walkable) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            IntPoint a = path[i], b = path[(i + 1) % path.size()];
            // Done before the swap and before vertical edges are skipped, so that the x of each
            // vertex becomes a cut.
            xs.insert(a.X);
            // A vertical edge lies on a slab line and bounds no piece from above or below; EdgeY
            // would also divide by zero on it.
            if (a.X == b.X) continue;
            if (a.X > b.X) std::swap(a, b);
            edges.push_back({a, b});
        }
    }
    const std::vector<cInt> cuts(xs.begin(), xs.end());
    struct Trap {
        cInt xl, xr, bl, br, tl, tr;  // bottom and top y at the left and right lines
    };
    std::vector<Trap> traps;
    std::map<cInt, std::set<cInt>> onLine;  // slab line x -> the y of every corner on it
    // There is no vertex strictly between two neighbouring cuts, so an edge either crosses the
    // whole slab or stays out of it. Writing s + 1 on the left keeps the test right when there are
    // no cuts.
    for (std::size_t s = 0; s + 1 < cuts.size(); ++s) {
        const cInt xl = cuts[s], xr = cuts[s + 1];
        struct Cross {
            cInt yl, yr;
        };
        std::vector<Cross> cross;
        for (const Edge& e : edges)
            if (e.a.X <= xl && e.b.X >= xr) cross.push_back({EdgeY(e.a, e.b, xl), EdgeY(e.a, e.b, xr)});
        // Orders the edges by their height in the middle of the slab. Two edges may start from one
        // corner on a slab line, so one end alone would not tell which is lower: 0 to 0 and 0 to
        // 10 tie on the left, but their sums are 0 and 10.
        std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.yl + a.yr < b.yl + b.yr || (a.yl + a.yr == b.yl + b.yr && a.yl < b.yl); });
        // From the bottom up, the edges enter and leave the walkable area in turn. Heights 0, 3,
        // 5, 10 give the pieces 0 to 3 and 5 to 10; the gap from 3 to 5 is a hole.
        for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
            const Trap t{xl, xr, cross[k].yl, cross[k].yr, cross[k + 1].yl, cross[k + 1].yr};
            // Skips pieces without height and those whose edges changed places through rounding. A
            // piece closed on one side only is a triangle and stays.
            if (t.tl < t.bl || t.tr < t.br || (t.tl == t.bl && t.tr == t.br)) continue;
            traps.push_back(t);
            // The corners of all pieces must be known before any outline is built, as a piece also
            // needs the corners of the neighbour to its right. That is why the triangles are made
            // in a second loop.
            for (cInt y : {t.bl, t.tl}) onLine[xl].insert(y);
            for (cInt y : {t.br, t.tr}) onLine[xr].insert(y);
        }
    }
    std::map<std::pair<cInt, cInt>, std::int32_t> index;
    // Gives one index per position, so triangles that touch share vertices. The numbering follows
    // first use, which makes it the same on each run.
    auto vertex = [&](cInt x, cInt y) {
        auto [it, added] = index.emplace(std::pair{x, y}, static_cast<std::int32_t>(m.vertices.size()));
        if (added) m.vertices.push_back({x, y});
        return it->second;
    };
    for (const Trap& t : traps) {
        // Counter-clockwise outline: bottom edge, right side upward, top edge, left side downward.
        std::vector<std::pair<cInt, cInt>> ring;
        ring.push_back({t.xl, t.bl});
        ring.push_back({t.xr, t.br});
        // Adds the neighbour's corners that lie inside this side. If the side runs from 0 to 10
        // and the neighbours meet it at 3 and 5, it is split into 0-3, 3-5 and 5-10, so no
        // triangle edge ends in the middle of another.
        for (cInt y : onLine[t.xr])
            if (y > t.br && y < t.tr) ring.push_back({t.xr, y});
        // When the right side is a single point, the bottom corner already stands for it; a second
        // copy would make an edge of length 0.
        if (t.tr != t.br) ring.push_back({t.xr, t.tr});
        ring.push_back({t.xl, t.tl});
        // The set is sorted upwards and the outline runs down this side, hence the reverse walk.
        const auto& left = onLine[t.xl];
        for (auto it = left.rbegin(); it != left.rend(); ++it)
            if (*it < t.tl && *it > t.bl) ring.push_back({t.xl, *it});
        if (t.tl == t.bl) ring.pop_back();  // the left corner is the first point already
        const int corners = t.tl == t.bl || t.tr == t.br ? 3 : 4;
        // The mean of the distinct corners, which lies inside a convex piece. A triangle with its
        // tip on the left has one corner at xl and two at xr: 0 and 30 give 20. The division drops
        // fractions, so in a very thin piece the centre can land on or past an edge.
        const cInt cx = corners == 3 ? (t.tl == t.bl ? (t.xl + 2 * t.xr) / 3 : (2 * t.xl + t.xr) / 3) : (t.xl + t.xr) / 2;
        const cInt cy = corners == 3 ? (t.tl == t.bl ? (t.bl + t.br + t.tr) / 3 : (t.bl + t.tl + t.br) / 3) : (t.bl + t.br + t.tl + t.tr) / 4;
        const std::int32_t centre = vertex(cx, cy);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const auto p = ring[i], q = ring[(i + 1) % ring.size()];
            // Twice the triangle's signed area, exact in 128 bits. Only positive ones are kept, so
            // the triangles are all counter-clockwise.
            const i128 cross = static_cast<i128>(p.first - cx) * (q.second - cy) - static_cast<i128>(p.second - cy) * (q.first - cx);
            if (cross <= 0) continue;  // a sliver too thin for its centre: nothing to walk on
            m.triangles.push_back({centre, vertex(p.first, p.second), vertex(q.first, q.second)});
        }
    }
    return m;
}

// Counts the paths around the point, odd meaning walkable: inside the outline gives 1, inside a
// hole as well gives 2. PointInPolygon returns -1 on a border, which counts as inside, so the
// outer border is walkable and the rim of a hole is not.
bool Walkable(const Mesh& m, Point p) {
    const IntPoint q{Raw(p.x), Raw(p.y)};
    int inside = 0;
    for (const auto& path : m.walkable) {
        const int r = ClipperLib::PointInPolygon(q, path);
        if (r != 0) inside ^= 1;
    }
    return inside != 0;
}

// ---- spawn positions and railway ------------------------------------------------------------

// A spawn member in asset form: points become raw vectors, "Rotation" a raw number, integers stay.
json SpawnValue(const json& v, const std::string& key, const At& at, const Mesh& mesh, const json& bounds) {
    // Two numbers are taken as a point whatever the member is called, so a plain list of two
    // integers cannot be written here. The point must be inside the bounds and on the walkable
    // area.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        const Point p = ReadPoint(v, at);
        if (p.x < bounds[0].get<double>() || p.x > bounds[2].get<double>() || p.y < bounds[1].get<double>() || p.y > bounds[3].get<double>())
            at.Fail("point outside the map's bounds");
        if (!Walkable(mesh, p)) at.Fail("point (" + v[0].dump() + ", " + v[1].dump() + ") is not walkable");
        return PointJson(p);
    }
    if (v.is_array()) {
        json out = json::array();
        // The elements keep the key of their array, so single numbers in an array called
        // "Rotation" are converted to raw as well.
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(SpawnValue(v[i], key, at.Index(i), mesh, bounds));
        return out;
    }
    if (v.is_object()) {
        json out = json::object();
        for (const auto& item : v.items()) out[item.key()] = SpawnValue(item.value(), item.key(), at.Sub(item.key()), mesh, bounds);
        return out;
    }
    // Rotation is the one single number that may have a fraction. Under any other key 3.5 is an
    // error, as are texts and true or false.
    if (key == "Rotation") return RawNumber(v, at);
    if (!v.is_number_integer()) at.Fail("expected an integer or a point");
    return v;
}

json Railway(const json& src, const At& at, const Mesh& mesh, const json& bounds) {
    if (!src.is_array() || src.size() < 2) at.Fail("a railway needs at least 2 points");
    struct P {
        Point pos;
        bool station;
    };
    std::vector<P> pts;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const At pat = at.Index(i);
        OnlyKeys(src[i], {"position", "station"}, pat);
        P p{ReadPoint(Member(src[i], "position", pat), pat.Sub("position")), src[i].value("station", false)};
        (void)SpawnValue(src[i]["position"], "position", pat.Sub("position"), mesh, bounds);  // on the mesh
        // Compares direct neighbours only; the track may pass the same place again later, and its
        // last point may stand on the first.
        if (!pts.empty() && pts.back().pos.x == p.pos.x && pts.back().pos.y == p.pos.y) pat.Fail("a point repeats the one before it (length 0)");
        pts.push_back(p);
    }
    const std::size_t n = pts.size();
    // Raw, to the next point; the railway is a closed loop, so the last point's length runs back
    // to the first (0 only when it stands on the first).
    std::vector<std::int64_t> length(n, 0);
    for (std::size_t i = 0; i < n && n > 1; ++i) {
        const std::size_t k = (i + 1) % n;
        const double dx = pts[k].pos.x - pts[i].pos.x, dy = pts[k].pos.y - pts[i].pos.y;
        // Measured on the source's doubles and rounded once: from (0,0) to (3,4) is 5, raw 327680.
        length[i] = Raw(std::sqrt(dx * dx + dy * dy));
    }
    json out = json::array();
    for (std::size_t i = 0; i < n; ++i) {
        // Station links along the track: the next station after i and the last one before it.
        std::int32_t next = -1, prev = -1;
        std::int64_t nextDist = 0, prevDist = 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            // length[j - 1] is the stretch that ends at j. With lengths 10, 20, 30 and stations at
            // 0 and 3, point 1 gets 20 + 30 = 50 to the next station and 10 to the previous one.
            nextDist += length[j - 1];
            if (pts[j].station) {
                next = static_cast<std::int32_t>(j);
                break;
            }
        }
        // The sum has run on to the last point without meeting a station, so it says nothing and
        // is cleared.
        if (next < 0) nextDist = 0;
        // Compares, then counts down, so the body sees i - 1 to 0 and the unsigned index is not
        // used after it wraps.
        for (std::size_t j = i; j-- > 0;) {
            prevDist += length[j];
            if (pts[j].station) {
                prev = static_cast<std::int32_t>(j);
                break;
            }
        }
        if (prev < 0) prevDist = 0;
        out.push_back({{"Type", pts[i].station ? 1 : 0},
                       {"Position", PointJson(pts[i].pos)},
                       {"Length", RawJson(length[i])},
                       {"NextIndex", next},
                       {"NextDistance", RawJson(nextDist)},
                       {"PreviousIndex", prev},
                       {"PreviousDistance", RawJson(prevDist)}});
    }
    return out;
}

// ---- a map source ---------------------------------------------------------------------------

void BuildMap(const json& src, const At& at, json& assets) {
    OnlyKeys(src, {"name", "bounds", "gridNodeSize", "shapes", "spawn", "railway", "entities"}, at);
    const json& nameJ = Member(src, "name", at);
    if (!nameJ.is_string() || nameJ.get<std::string>().empty()) at.Sub("name").Fail("expected a map name");
    const std::string name = nameJ.get<std::string>();
    const json& bounds = Member(src, "bounds", at);
    const At bat = at.Sub("bounds");
    if (!bounds.is_array() || bounds.size() != 4) bat.Fail("expected [min x, min y, max x, max y]");
    // Called for its checks alone. BuildMesh and SpawnValue later read the bounds as numbers
    // without testing them again.
    for (std::size_t i = 0; i < 4; ++i) (void)Number(bounds[i], bat.Index(i));
    const double minX = bounds[0].get<double>(), minY = bounds[1].get<double>(), maxX = bounds[2].get<double>(), maxY = bounds[3].get<double>();
    if (minX >= maxX || minY >= maxY) bat.Fail("empty bounds");
    if (std::max({-minX, -minY, maxX, maxY}) > 5000) bat.Fail("maps stay well inside the parking points (+-10000)");
    const json& node = Member(src, "gridNodeSize", at);
    if (!node.is_number_integer() || node.get<int>() <= 0) at.Sub("gridNodeSize").Fail("expected a positive integer");
    const int nodeSize = node.get<int>();
    // The grid is centred on the origin and covers the bounds.
    const double half = std::max({-minX, -minY, maxX, maxY});
    // Rounded up so that the last, partly used node is included: x from -30 to 40 with nodes of 3
    // gives 80 / 3, so 27 nodes.
    const int gx = static_cast<int>(std::ceil(2 * std::max(-minX, maxX) / nodeSize));
    const int gy = static_cast<int>(std::ceil(2 * std::max(-minY, maxY) / nodeSize));

    std::vector<Shape> shapes;
    json colliders = json::array();
    if (src.contains("shapes")) {
        const At sat = at.Sub("shapes");
        if (!src["shapes"].is_array()) sat.Fail("expected an array");
        for (std::size_t i = 0; i < src["shapes"].size(); ++i) {
            shapes.push_back(ReadShape(src["shapes"][i], sat.Index(i)));
            colliders.push_back(shapes.back().collider);
        }
    }
    // Needs the complete list of shapes, and must come before spawn points, railway and entities,
    // which are checked against this mesh.
    const Mesh mesh = BuildMesh(bounds, shapes);
    if (mesh.triangles.empty()) at.Fail("nothing of the map is walkable");
    // The triangles cover the walkable area once: their areas add up to it (up to the slivers
    // too thin to walk), and no edge has more than two sides.
    {
        double walkable = 0, covered = 0;
        // Clipper gives holes the opposite direction and so a negative area, which makes the sum
        // the net walkable area.
        for (const auto& path : mesh.walkable) walkable += ClipperLib::Area(path);
        std::map<std::pair<std::int32_t, std::int32_t>, int> sides;
        for (const auto& t : mesh.triangles) {
            const IntPoint &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
            covered += 0.5 * (static_cast<double>(b.X - a.X) * static_cast<double>(c.Y - a.Y) - static_cast<double>(b.Y - a.Y) * static_cast<double>(c.X - a.X));
            for (int k = 0; k < 3; ++k) {
                // Neighbours run along their common edge in opposite directions. Sorting the two
                // indices counts 4-7 and 7-4 as the same edge.
                const std::int32_t u = t[k], v = t[(k + 1) % 3];
                if (++sides[{std::min(u, v), std::max(u, v)}] > 2) at.Fail("internal: the navigation mesh has an edge with three triangles");
            }
        }
        // Areas are in raw units squared, where one square unit is about 4.29e9. The slack is a
        // millionth of the area plus roughly 0.0002 square units, which leaves room for rounding
        // and dropped slivers.
        if (std::fabs(covered - walkable) > 1e-6 * walkable + 1e6)
            at.Fail("internal: the navigation mesh covers " + std::to_string(covered / kOne / kOne) + " square units of " + std::to_string(walkable / kOne / kOne));
    }

    // The base of the map's asset paths. The other assets add a suffix to it, and the map refers
    // to its mesh by that path.
    const std::string path = Sim::Paths::Map(name);
    json map = {{"kind", "Map"},
                {"path", path},
                {"worldSize", RawJson(Raw(2 * half))},
                {"gridSizeX", gx},
                {"gridSizeY", gy},
                {"gridNodeSize", nodeSize},
                {"staticColliders", colliders},
                {"navMeshes", json::array({path + "_NavMesh"})}};
    if (src.contains("entities")) {
        if (!src["entities"].is_array()) at.Sub("entities").Fail("expected an array");
        // Entities stand where players can reach them.
        const At eat = at.Sub("entities");
        for (std::size_t i = 0; i < src["entities"].size(); ++i) {
            const json& e = src["entities"][i];
            if (!e.is_object() || !e.contains("components") || !e["components"].is_array()) eat.Index(i).Fail("expected {\"components\": [...]}");
            for (std::size_t k = 0; k < e["components"].size(); ++k) {
                const json& c = e["components"][k];
                // Only positions written as two plain numbers are tested here. The result is
                // thrown away, since the call serves as a check and the entity is passed on
                // unconverted.
                if (c.is_object() && c.value("type", "") == "Transform2D" && c.contains("Position") && c["Position"].is_array() &&
                    c["Position"].size() == 2 && c["Position"][0].is_number() && c["Position"][1].is_number())
                    (void)SpawnValue(c["Position"], "Position", eat.Index(i).Sub("components").Index(k).Sub("Position"), mesh, bounds);
            }
        }
        // Copied as written; the trial load in main is what tests the components.
        map["entities"] = src["entities"];
    }
    json verts = json::array(), tris = json::array();
    for (const auto& v : mesh.vertices) verts.push_back(PointJsonRaw(v));
    for (const auto& t : mesh.triangles) tris.push_back(json::array({t[0], t[1], t[2], 0}));
    assets.push_back(map);
    assets.push_back({{"kind", "NavMesh"}, {"path", path + "_NavMesh"}, {"vertices", verts}, {"triangles", tris}});

    // Written for each map, even without a "spawn" member; it then holds just its kind and path.
    // The railway asset below exists only if the source has one.
    json spawn = {{"kind", std::string(Sim::SpawnPositionSpec::Kind)}, {"path", path + std::string(Sim::Paths::SpawnPositionSuffix)}};
    if (src.contains("spawn")) {
        const At sat = at.Sub("spawn");
        if (!src["spawn"].is_object()) sat.Fail("expected an object");
        for (const auto& item : src["spawn"].items()) spawn[item.key()] = SpawnValue(item.value(), item.key(), sat.Sub(item.key()), mesh, bounds);
    }
    assets.push_back(spawn);
    if (src.contains("railway"))
        assets.push_back({{"kind", std::string(Sim::RailwayPositionSpec::Kind)},
                          {"path", path + std::string(Sim::Paths::RailwayPositionSuffix)},
                          {"PositionDatas", Railway(src["railway"], at.Sub("railway"), mesh, bounds)}});
}

// Messages use the short name in shown, not the full path. Parse errors are turned into
// SourceError so that main handles them like other faults in a source.
json ReadJsonFile(const fs::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(shown + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::parse_error& e) {
        throw SourceError(shown + ": " + e.what());
    }
}

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    // A missing folder counts as an empty one, so a pack may have maps or shared assets alone.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    // Directory iteration has no fixed order; without the sort the document could differ between
    // machines.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: maptool SRC OUT\n";
        return 2;
    }
    // Silences the library's log; what is wrong reaches the user through the exceptions caught
    // below.
    rk::Log::SetLevel(rk::LogLevel::None);
    const fs::path src = argv[1], out = argv[2];
    json assets = json::array();
    std::vector<std::string> errors;
    for (const fs::path& f : JsonFiles(src / "Assets")) {
        const std::string shown = "Assets/" + f.filename().string();
        try {
            const json doc = ReadJsonFile(f, shown);
            if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) throw SourceError(shown + ": expected {\"assets\": [...]}");
            // Loaded alone first, so a kit error names this file.
            lockstep::AssetDatabase alone;
            Sim::RegisterSimulationAssets(alone);
            try {
                alone.LoadJson(doc.dump());
            } catch (const lockstep::AssetError& e) {
                throw SourceError(shown + ": " + e.what());
            }
            // Reached only after the trial load succeeded, so a file with an error adds nothing to
            // the document.
            for (const auto& a : doc["assets"]) assets.push_back(a);
        } catch (const SourceError& e) {
            errors.push_back(e.what());
        }
    }
    for (const fs::path& f : JsonFiles(src / "Maps")) {
        const std::string shown = "Maps/" + f.filename().string();
        try {
            // Collects the map's assets apart from the rest, so that a failure half way through
            // BuildMap leaves no partial map in the document.
            json mine = json::array();
            BuildMap(ReadJsonFile(f, shown), At{shown, ""}, mine);
            // Loaded alone first, so a kit error (an unknown spawn member, a component) names this file.
            lockstep::AssetDatabase alone;
            Sim::RegisterSimulationAssets(alone);
            try {
                alone.LoadJson(json{{"assets", mine}}.dump());
            } catch (const lockstep::AssetError& e) {
                throw SourceError(shown + ": " + e.what());
            }
            for (auto& a : mine) assets.push_back(std::move(a));
        } catch (const SourceError& e) {
            errors.push_back(e.what());
        }
    }
    const std::string text = json{{"assets", assets}}.dump(1) + "\n";
    // The files have each passed on their own; this load sees them together. It is skipped after
    // an error, because the document then lacks the failed files.
    if (errors.empty()) {
        lockstep::AssetDatabase db;
        Sim::RegisterSimulationAssets(db);
        try {
            db.LoadJson(text);
        } catch (const lockstep::AssetError& e) {
            errors.push_back(std::string("asset document: ") + e.what());
        }
    }
    // Prints the collected errors and stops before OUT is touched, so the previous output stays.
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    std::error_code ec;
    // A bare file name has no parent to create. A failure here is not reported at once; it shows
    // when the temporary file cannot be opened.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    // In the same folder as OUT, so the rename stays within one file system and replaces the old
    // file in one step.
    const fs::path tmp = out.string() + ".tmp";
    {
        // The block ends the stream's life, and with it closes the file, before the rename.
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << text;
        if (!o) {
            std::cerr << out.string() << ": cannot be written\n";
            return 1;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << out.string() << ": cannot be written: " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
