/*
 * Rasterises shapes and masks into an RGBA byte buffer using integer arithmetic. Shape picks a
 * geometry by name and hands it to Cover, Disc, Rect or Polygon, which count the covered samples
 * of each pixel. All of them, and Mask too, end in Blend, the one place where a colour is composed
 * over the buffer and where clipping to the canvas is guaranteed. Since drawing composes over what
 * is already there, the order of calls decides what ends up on top.
 */
#include "apps/arttool/Draw.h"

#include <algorithm>
#include <cstdlib>

namespace art {

namespace {

// Must agree with the branches of Canvas::Shape: a name listed here without a branch passes the
// source checks but draws nothing.
constexpr const char* kShapes[] = {"disc", "ring", "square", "roundrect", "diamond", "triangle", "cross", "bolt", "frame", "fill"};

std::int64_t Sq(std::int64_t v) { return v * v; }

// Twice the signed area of (a, b, p): which side of a -> b the point lies on.
std::int64_t Side(Point a, Point b, std::int64_t x, std::int64_t y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

}  // namespace

// `name` is a std::string, so == compares the text and not the pointers. The match is
// case-sensitive.
bool IsShapeName(const std::string& name) {
    return std::any_of(std::begin(kShapes), std::end(kShapes), [&](const char* s) { return name == s; });
}

// Starts as transparent black, four bytes a pixel, row by row from the top. The casts come before
// the multiplication so the product is formed in size_t; width and height must not be negative.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

// Overwrites the pixels, alpha included, instead of composing, so anything drawn earlier is lost.
void Canvas::Fill(Color c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

// Clips to the canvas, so callers may pass pixels outside it. coverage16 runs from 0 to 16.
void Canvas::Blend(int x, int y, std::uint8_t coverage16, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage16 == 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // Rounded to nearest: alpha 255 at coverage 8 gives (2040 + 8) / 16 = 128, and at coverage 16
    // it gives 255 again.
    const std::uint32_t sa = (static_cast<std::uint32_t>(c.a) * coverage16 + 8) / 16;
    // Also guards the division below: with sa at least 1, oa255 cannot be zero.
    if (sa == 0) return;
    const std::uint32_t da = p[3] * (255 - sa);  // destination alpha x 255
    // Keeping both alphas multiplied by 255 delays rounding to the end. With sa 128 over an opaque
    // pixel, da is 255 * 127 = 32385 and oa255 is 65025, so the result is opaque; a channel of 200
    // over 100 becomes 150. The largest sums still fit in 32 bits.
    const std::uint32_t oa255 = sa * 255 + da;   // result alpha x 255
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>((s * sa * 255 + d * da + oa255 / 2) / oa255);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>((oa255 + 127) / 255);
}

template <typename Inside>
void Canvas::Cover(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY, Color c, Inside inside) {
    // The box is in eighths, and division truncates towards zero, so the range is widened on both
    // sides. From 20 to 40 it visits pixels 1 to 6. The spare pixels count no samples and Blend
    // skips them; a range too narrow would cut the shape.
    const int x0 = static_cast<int>(std::clamp<std::int64_t>(minX / 8 - 1, 0, width_));
    const int y0 = static_cast<int>(std::clamp<std::int64_t>(minY / 8 - 1, 0, height_));
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(maxX / 8 + 2, 0, width_));
    const int y1 = static_cast<int>(std::clamp<std::int64_t>(maxY / 8 + 2, 0, height_));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (inside(std::int64_t{8} * x + 2 * i + 1, std::int64_t{8} * y + 2 * j + 1)) ++n;
            Blend(x, y, static_cast<std::uint8_t>(n), c);
        }
}

// Compares squared distances, so no root is needed. The edge itself counts as inside.
void Canvas::Disc(std::int64_t cx, std::int64_t cy, std::int64_t r, Color c) {
    if (r <= 0) return;
    Cover(cx - r, cy - r, cx + r, cy + r, c, [&](std::int64_t x, std::int64_t y) { return Sq(x - cx) + Sq(y - cy) <= Sq(r); });
}

void Canvas::Rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Color c) {
    if (x1 < x0 || y1 < y0) return;
    // Samples of pixel p along one axis sit at 8p + 1, 3, 5, 7.
    auto count = [](std::int64_t p, std::int64_t lo, std::int64_t hi) {
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            const std::int64_t v = 8 * p + 2 * i + 1;
            if (v >= lo && v <= hi) ++n;
        }
        return n;
    };
    // The same widened and clamped pixel range as in Cover.
    const int px0 = static_cast<int>(std::clamp<std::int64_t>(x0 / 8 - 1, 0, width_));
    const int py0 = static_cast<int>(std::clamp<std::int64_t>(y0 / 8 - 1, 0, height_));
    const int px1 = static_cast<int>(std::clamp<std::int64_t>(x1 / 8 + 2, 0, width_));
    const int py1 = static_cast<int>(std::clamp<std::int64_t>(y1 / 8 + 2, 0, height_));
    for (int y = py0; y < py1; ++y) {
        // A rectangle's samples form a grid, so the covered number is rows times columns. With x
        // from 0 to 4, pixel 0 has samples 1 and 3 inside; on a fully covered row of pixels that
        // makes 4 * 2 = 8 of 16.
        const int ny = count(y, y0, y1);
        if (ny == 0) continue;
        for (int x = px0; x < px1; ++x) Blend(x, y, static_cast<std::uint8_t>(ny * count(x, x0, x1)), c);
    }
}

void Canvas::Polygon(const std::vector<Point>& pts, Color c) {
    if (pts.size() < 3) return;
    std::int64_t minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Sample points sit at odd eighths; vertices are moved to even eighths so no sample lies on
    // a vertex's row and the crossing count is exact.
    std::vector<Point> even(pts);
    // Clears the lowest bit: 13 becomes 12 and -3 becomes -4. A vertex moves by at most one
    // eighth, which the widened range of Cover absorbs.
    for (auto& p : even) p.y = p.y & ~std::int64_t{1};
    Cover(minX, minY, maxX, maxY, c, [&](std::int64_t x, std::int64_t y) {
        bool in = false;
        // j starts at the last vertex, so the edge that closes the outline is included.
        for (std::size_t i = 0, j = even.size() - 1; i < even.size(); j = i++) {
            const Point a = even[j], b = even[i];
            // Only edges whose ends lie on different sides of the sample's row can cross it, so
            // horizontal edges drop out.
            if ((a.y > y) == (b.y > y)) continue;
            // x of the edge at height y, compared without division: sign by the edge's direction.
            const std::int64_t s = Side(a, b, x, y);
            // Counts the edges to the right of the sample; an odd number means inside. For an edge
            // from (10, 0) to (10, 10) and a sample at x 5, y 5, Side is 50, so the edge counts;
            // at x 15 it is -50 and does not.
            if ((b.y > a.y) ? s > 0 : s < 0) in = !in;
        }
        return in;
    });
}

// A name without a branch below draws nothing, as does a radius of zero or less.
void Canvas::Shape(const std::string& shape, std::int64_t cx, std::int64_t cy, std::int64_t r, Color c) {
    if (r <= 0) return;
    auto box = [&](auto inside) { Cover(cx - r, cy - r, cx + r, cy + r, c, inside); };
    if (shape == "disc") {
        Disc(cx, cy, r, c);
    } else if (shape == "ring") {
        // The hole has seven tenths of the radius: 100 leaves a band from 70 to 100.
        const std::int64_t in = r * 7 / 10;
        box([&](std::int64_t x, std::int64_t y) {
            const std::int64_t d = Sq(x - cx) + Sq(y - cy);
            return d <= Sq(r) && d >= Sq(in);
        });
    } else if (shape == "square" || shape == "fill") {
        Rect(cx - r, cy - r, cx + r, cy + r, c);
    } else if (shape == "roundrect" || shape == "frame") {
        // Inside means within k of a square of half-side h, which rounds the corners. With r 30, k
        // is 10 and h 20: the offset (30, 0) is inside, while (28, 28) leaves 8 and 8, and 128
        // exceeds 100.
        const std::int64_t k = r / 3, h = r - k;
        box([&](std::int64_t x, std::int64_t y) {
            const std::int64_t qx = std::max<std::int64_t>(std::llabs(x - cx) - h, 0);
            const std::int64_t qy = std::max<std::int64_t>(std::llabs(y - cy) - h, 0);
            return Sq(qx) + Sq(qy) <= Sq(k);
        });
    } else if (shape == "diamond") {
        box([&](std::int64_t x, std::int64_t y) { return std::llabs(x - cx) + std::llabs(y - cy) <= r; });
    } else if (shape == "triangle") {
        // Pointing up; 866/1000 is sin 60 degrees to three places.
        const std::int64_t hx = r * 866 / 1000;
        // y grows downwards, so cy - r is the tip and the base lies r / 2 below the centre. The
        // corners are all about r from the centre, which makes the triangle equilateral.
        Polygon({{cx, cy - r}, {cx + hx, cy + r / 2}, {cx - hx, cy + r / 2}}, c);
    } else if (shape == "cross") {
        const std::int64_t t = r / 3;
        box([&](std::int64_t x, std::int64_t y) {
            const std::int64_t ax = std::llabs(x - cx), ay = std::llabs(y - cy);
            return (ax <= t && ay <= r) || (ay <= t && ax <= r);
        });
    } else if (shape == "bolt") {
        // Draws a horizontal bar with round ends: every point within t of a segment of half-length
        // r - t. With r 50, t is 20 and the segment reaches 30 to each side.
        const std::int64_t t = r * 2 / 5;
        box([&](std::int64_t x, std::int64_t y) {
            const std::int64_t qx = std::max<std::int64_t>(std::llabs(x - cx) - (r - t), 0);
            return Sq(qx) + Sq(y - cy) <= Sq(t);
        });
    }
}

void Canvas::OutlinedShape(const std::string& shape, std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t w,
                           Color fill, Color outline) {
    // The outline is the whole shape drawn first, and the smaller fill then covers its middle, so
    // the order matters. If w reaches r, the fill has no radius left and only the outline shows.
    Shape(shape, cx, cy, r, outline);
    Shape(shape, cx, cy, r - w, fill);
}

// `alpha` must hold at least w * h bytes, row by row. The corner may lie outside the canvas,
// because Blend clips.
void Canvas::Mask(const std::vector<std::uint8_t>& alpha, int w, int h, int x, int y, Color c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const std::uint32_t a = alpha[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)];
            if (a == 0) continue;
            Color k = c;
            // Scales the colour's own alpha by the mask, rounded: 200 at mask value 128 gives 100.
            // Coverage is then 16, the whole pixel.
            k.a = static_cast<std::uint8_t>((c.a * a + 127) / 255);
            Blend(x + i, y + j, 16, k);
        }
}

}  // namespace art
