// Drawing of the canvases: root canvases in sorting order (camera canvases like overlay ones, the
// reverse of the hit-test order), each tree depth first with later siblings on top, rect masks
// clipping their subtree (nested masks intersect).
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/window/Internal.h"

namespace engine::window {

namespace {

constexpr float kPi = 3.14159265358979f;

// A placement in the canvas: a point is scaled, then rotated, then moved. With s = (2, 2, 1), no
// rotation and t = (100, 50, 0), the local point (10, 0, 0) lands on (120, 50, 0).
struct Affine {
    Quaternion r;
    Vector3 s{1, 1, 1};
    Vector3 t;
    Vector3 Apply(Vector3 p) const { return t + r * Vector3::Scale(s, p); }
    // Placement of a child inside this one. Scales are multiplied per axis and kept apart from the
    // rotation, so a turned child of an unevenly scaled parent is not sheared. The rotation is
    // normalised at each level so that rounding does not build up in deep trees.
    Affine Then(Vector3 localPos, Quaternion localRot, Vector3 localScale) const {
        return {(r * localRot).Normalized(), Vector3::Scale(s, localScale), Apply(localPos)};
    }
};

// The clamp comes before the cast because a value outside 0..255 would not survive the conversion
// to a byte. Rounding is to nearest: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A rich-text colour ("#RRGGBB", "#RRGGBBAA" or a common name); false when not understood.
bool ParseColor(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
        std::uint8_t b[4] = {0, 0, 0, 255};
        // Two digits per turn: three turns for "#RRGGBB", which leaves alpha at the preset 255,
        // and four for "#RRGGBBAA". "#d03020" becomes 208, 48, 32, 255. One bad digit rejects the
        // whole string before `out` is touched.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            b[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        out = Color::FromBytes(b[0], b[1], b[2], b[3]);
        return true;
    }
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},   {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},  {"yellow", {1, 1, 0, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
    };
    // Names match in any letter case. A '#' string of another length also ends up here, matches
    // nothing and gives false, on which the text drawing keeps its base colour.
    const std::string lower = rk::text::ToLowerAscii(s);
    for (const auto& [name, c] : names)
        if (lower == name) {
            out = c;
            return true;
        }
    return false;
}

}  // namespace

// One canvas tree.
struct CanvasDrawer::Walk {
    // A Walk lives for one DrawCanvasTree call and borrows the drawer's renderer, textures, fonts
    // and counters. That call fills the first five fields by position, so d, screenH, clips,
    // camera and polys must keep this order.
    CanvasDrawer& d;
    // Height of the target in pixels, needed to turn the canvas's upward y into SDL's downward y.
    float screenH;
    // Clip rectangles of the masks above, innermost last. Each is cut with the one below it when
    // pushed, so the last alone is the whole clip. Whoever pushes or pops must call SetClip
    // afterwards, as SDL knows nothing of this stack.
    std::vector<SDL_Rect> clips;
    const Camera* camera = nullptr;  // a world-space canvas: its points go through this camera
    // Ellipse masks above: convex polygons (SDL pixels) every drawn triangle is cut to.
    std::vector<std::vector<SDL_FPoint>> polys;
    // Unmask holes (SDL pixels) cut out of what is drawn: of the parent's graphics, and of a
    // parent mask's subtree except the unmask's own (switched off while that is drawn).
    struct Hole {
        // The unmask's own object, compared by address when the children are walked to find which
        // holes to switch off.
        const GameObject* owner;
        SDL_FRect r;
        bool on;
    };
    std::vector<Hole> holes;
    // True when triangles must be cut on the CPU. Holes that are switched off do not count, so an
    // unmask's own subtree can still take the direct path when nothing else cuts it.
    bool Cutting() const {
        if (!polys.empty()) return true;
        for (const Hole& h : holes)
            if (h.on) return true;
        return false;
    }

    // The part of a convex polygon where nx * x + ny * y + c >= 0.
    static std::vector<SDL_Vertex> HalfPlane(const std::vector<SDL_Vertex>& poly, float nx, float ny, float c) {
        // Walks the edges once: corners on the kept side are copied, and where an edge changes
        // side a new corner is put on the line. With p 3 inside and q 1 outside, the cut is at 3 /
        // (3 + 1) = 0.75 of the way from p to q. An empty polygon stays empty.
        std::vector<SDL_Vertex> next;
        auto side = [&](const SDL_Vertex& p) { return nx * p.position.x + ny * p.position.y + c; };
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& p = poly[i];
            const SDL_Vertex& q = poly[(i + 1) % poly.size()];
            const float sp = side(p), sq = side(q);
            if (sp >= 0) next.push_back(p);
            if ((sp >= 0) != (sq >= 0)) next.push_back(Mix(p, q, sp / (sp - sq)));
        }
        return next;
    }

    // A convex polygon less the holes, as convex pieces: outside a rectangle is left of it,
    // right of it, and above or below it between its sides.
    void CutHoles(std::vector<SDL_Vertex> poly, std::vector<std::vector<SDL_Vertex>>& out) const {
        // Each hole cuts the pieces left by the holes before it, and one piece may become four. A
        // square 0..100 with a hole 40..60 gives the strips x 0..40 and x 60..100, and between
        // them y 0..40 and y 60..100. The pieces share edges but do not overlap, which matters for
        // translucent colours: an overlap would be blended twice.
        std::vector<std::vector<SDL_Vertex>> pieces{std::move(poly)};
        for (const Hole& h : holes) {
            if (!h.on) continue;
            const float x0 = h.r.x, y0 = h.r.y, x1 = h.r.x + h.r.w, y1 = h.r.y + h.r.h;
            std::vector<std::vector<SDL_Vertex>> next;
            for (const auto& p : pieces) {
                auto keep = [&](std::vector<SDL_Vertex> q) {
                    if (q.size() >= 3) next.push_back(std::move(q));
                };
                keep(HalfPlane(p, -1, 0, x0));  // x <= x0
                keep(HalfPlane(p, 1, 0, -x1));  // x >= x1
                const auto mid = HalfPlane(HalfPlane(p, 1, 0, -x0), -1, 0, x1);
                // Nothing of this piece lies between the hole's sides, so there is nothing above
                // or below it to keep.
                if (mid.size() < 3) continue;
                keep(HalfPlane(mid, 0, -1, y0));  // y <= y0
                keep(HalfPlane(mid, 0, 1, -y1));  // y >= y1
            }
            pieces = std::move(next);
        }
        for (auto& p : pieces) out.push_back(std::move(p));
    }

    // Blends position, colour and texture coordinate by the same t, so that the picture and its
    // shading stay in place when a triangle is cut.
    static SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);  // a cut point lies between its ends (rounding aside)
        auto lerp = [t](float x, float y) { return x + (y - x) * t; };
        auto lerpByte = [t](Uint8 x, Uint8 y) {
            return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
        };
        SDL_Vertex v;
        v.position = {lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)};
        v.color = {lerpByte(a.color.r, b.color.r), lerpByte(a.color.g, b.color.g), lerpByte(a.color.b, b.color.b),
                   lerpByte(a.color.a, b.color.a)};
        v.tex_coord = {lerp(a.tex_coord.x, b.tex_coord.x), lerp(a.tex_coord.y, b.tex_coord.y)};
        return v;
    }

    // Triangles to SDL, cut to the ellipse masks first (each triangle clipped against each convex
    // polygon, the rest drawn as a fan).
    void Geometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni) {
        // Without ellipses or active holes the triangles go to SDL as they are; the clip rectangle
        // set by SetClip is enough.
        if (!Cutting()) {
            if (RenderGeometry(d.renderer_, tex, v, n, idx, ni) != 0) LogSdlError("SDL_RenderGeometry");
            return;
        }
        std::vector<SDL_Vertex> out;
        std::vector<int> outIdx;
        for (int t = 0; t + 2 < ni; t += 3) {
            std::vector<SDL_Vertex> poly{v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
            for (const auto& clip : polys) {
                // Twice the signed area, whose sign tells which way round the polygon runs. The
                // flip of y or a negative scale can reverse it, and without the sign below the
                // clip would then keep the outside.
                float area = 0;
                for (std::size_t i = 0; i < clip.size(); ++i) {
                    const SDL_FPoint& a = clip[i];
                    const SDL_FPoint& b = clip[(i + 1) % clip.size()];
                    area += a.x * b.y - b.x * a.y;
                }
                const float sign = area >= 0 ? 1.0f : -1.0f;
                for (std::size_t e = 0; e < clip.size() && !poly.empty(); ++e) {
                    const SDL_FPoint& a = clip[e];
                    const SDL_FPoint& b = clip[(e + 1) % clip.size()];
                    // Cross product of the clip edge with the vector to the point, positive inside
                    // after the sign. It is not a true distance, but the edge's length cancels out
                    // in sp / (sp - sq).
                    auto side = [&](const SDL_Vertex& p) {
                        return sign * ((b.x - a.x) * (p.position.y - a.y) - (b.y - a.y) * (p.position.x - a.x));
                    };
                    std::vector<SDL_Vertex> next;
                    for (std::size_t i = 0; i < poly.size(); ++i) {
                        const SDL_Vertex& p = poly[i];
                        const SDL_Vertex& q = poly[(i + 1) % poly.size()];
                        const float sp = side(p), sq = side(q);
                        if (sp >= 0) next.push_back(p);
                        if ((sp >= 0) != (sq >= 0)) next.push_back(Mix(p, q, sp / (sp - sq)));
                    }
                    poly = std::move(next);
                }
            }
            // Fewer than three corners means the triangle lies outside the masks.
            if (poly.size() < 3) continue;
            std::vector<std::vector<SDL_Vertex>> pieces;
            CutHoles(std::move(poly), pieces);
            for (const auto& piece : pieces) {
                // Indices start at the vertices already collected. A piece of n corners becomes n
                // - 2 triangles around its first one, for example five corners give three; this
                // holds because the pieces are convex.
                const int base = static_cast<int>(out.size());
                out.insert(out.end(), piece.begin(), piece.end());
                for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i)
                    outIdx.insert(outIdx.end(), {base, base + i, base + i + 1});
            }
        }
        if (outIdx.empty()) return;
        if (RenderGeometry(d.renderer_, tex, out.data(), static_cast<int>(out.size()), outIdx.data(),
                               static_cast<int>(outIdx.size())) != 0)
            LogSdlError("SDL_RenderGeometry");
    }

    // Canvas y grows upward and SDL's grows downward: in a target 600 high, y = 100 becomes 500.
    // Every position drawn by the walk goes through here, so masks, holes and pictures agree on
    // the flip and on the camera.
    SDL_FPoint ToSdl(Vector3 p) const {
        if (camera) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            return {s.x, screenH - s.y};
        }
        return {p.x, screenH - p.y};
    }

    // Corners of a local rectangle on screen: bottom-left, top-left, top-right, bottom-right.
    struct Quad {
        SDL_FPoint p[4];
    };
    // Places the four corners one by one, so a rotated rectangle gives a rotated quad. DrawQuad
    // pairs texture corners with this order and reads the screen edges from it, so the order must
    // not change.
    Quad Corners(const Affine& w, float x0, float y0, float x1, float y1) const {
        return {{ToSdl(w.Apply({x0, y0, 0})), ToSdl(w.Apply({x0, y1, 0})), ToSdl(w.Apply({x1, y1, 0})),
                 ToSdl(w.Apply({x1, y0, 0}))}};
    }

    // Hands the top of `clips` to SDL, or switches clipping off when the stack is empty.
    void SetClip() {
        if (clips.empty()) {
            SDL_RenderSetClipRect(d.renderer_, nullptr);
            return;
        }
        const SDL_Rect& c = clips.back();
        if (c.w <= 0 || c.h <= 0) {
            // Nothing may draw: an empty rectangle would mean "no clipping" to SDL.
            const SDL_Rect none{-10, -10, 1, 1};
            SDL_RenderSetClipRect(d.renderer_, &none);
        } else if (SDL_RenderSetClipRect(d.renderer_, &c) != 0) {
            LogSdlError("SDL_RenderSetClipRect");
        }
    }

    // What the UI effect and material of the graphic being drawn ask: grey pictures and colours,
    // a blend mode, and a second pass of the picture's silhouette in `over` (colour modes).
    struct Fx {
        // Node resets these for each graphic, so the defaults mean "no effect" and must agree with
        // the test for a plain quad in DrawQuad.
        bool grey = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        // The alpha doubles as the switch: 0 means no second pass.
        SDL_Color over{0, 0, 0, 0};
        SDL_BlendMode overBlend = SDL_BLENDMODE_ADD;
        bool multiply = false;
        SDL_Color mul{255, 255, 255, 255};
        int blur = 0;  // box blur radius in picture pixels
    } fx;

    static SDL_Color Grey(SDL_Color c) {
        // Brightness weighted per channel, with alpha kept: pure red 255 gives 0.299 * 255,
        // rounded to 76.
        const Uint8 g = static_cast<Uint8>(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        return {g, g, g, c.a};
    }
    // Multiplies first and greys afterwards, so the grey also reflects the multiplied colour. Only
    // vertex colours are treated here; the picture itself is swapped for a variant in GeometryFx.
    SDL_Color Shade(SDL_Color c) const {
        if (fx.multiply)
            c = {static_cast<Uint8>(c.r * fx.mul.r / 255), static_cast<Uint8>(c.g * fx.mul.g / 255),
                 static_cast<Uint8>(c.b * fx.mul.b / 255), c.a};
        return fx.grey ? Grey(c) : c;
    }

    // Triangles with the graphic's effects applied.
    void GeometryFx(SDL_Texture* tex, SDL_Vertex* v, int n, const int* idx, int ni) {
        // Grey needs both halves: the grey variant of the texture here and grey vertex colours
        // below. Either one alone would let colour through, since the two are multiplied.
        SDL_Texture* use = d.VariantOfTexture(tex, fx.grey ? Variant::Grey : Variant::Plain, fx.blur);
        std::vector<SDL_Vertex> shaded(v, v + n);
        for (auto& x : shaded) x.color = Shade(x.color);
        SDL_SetTextureBlendMode(use, fx.blend);
        Geometry(use, shaded.data(), n, idx, ni);
        // The blend mode belongs to the texture, which other draws use too, so it is put back
        // after the pass.
        SDL_SetTextureBlendMode(use, SDL_BLENDMODE_BLEND);
        if (fx.over.a == 0) return;
        SDL_Texture* sil = d.VariantOfTexture(tex, Variant::Silhouette, fx.blur);
        // The second pass paints the same shape in the effect's colour. Its alpha is scaled by the
        // graphic's own, so a half faded picture gets a half faded overlay: 128 * 128 / 255 = 64.
        // The first pass is already drawn, so `shaded` can be overwritten.
        for (auto& x : shaded) x.color = {fx.over.r, fx.over.g, fx.over.b, static_cast<Uint8>(x.color.a * fx.over.a / 255)};
        SDL_SetTextureBlendMode(sil, fx.overBlend);
        Geometry(sil, shaded.data(), n, idx, ni);
        SDL_SetTextureBlendMode(sil, SDL_BLENDMODE_BLEND);
    }

    // A textured quad: uv (u0, v0) top-left to (u1, v1) bottom-right of the texture.
    void DrawQuad(SDL_Texture* tex, float u0, float v0, float u1, float v1, const Quad& q, SDL_Color c) {
        ++d.stats.quads;
        // Two triangles with the colour in the vertices, through the effect passes or straight.
        const auto geometry = [&](bool withEffects) {
            SDL_Vertex v[4];
            const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
            for (int i = 0; i < 4; ++i) v[i] = {q.p[i], c, {uv[i][0], uv[i][1]}};
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            if (withEffects)
                GeometryFx(tex, v, 4, idx, 6);
            else
                Geometry(tex, v, 4, idx, 6);
        };
        // With no effect asked, the quad skips the texture variants and may take the cheaper copy
        // below. A new field in Fx that changes the picture must be tested here as well, or it
        // would be ignored for quads without other effects.
        const bool plain = !fx.grey && !fx.multiply && fx.blend == SDL_BLENDMODE_BLEND && fx.over.a == 0 && fx.blur == 0;
        if (!plain) return geometry(true);
        // Textures are shared with the world pass and the effect passes, which draw them in other
        // modes: every draw sets the mode it needs.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // A plain copy can show only an upright, unmirrored rectangle that nothing cuts. The left
        // edge must be vertical and the top edge level to within 0.01 pixel, with right not left
        // of left and bottom not above top; the rest goes through triangles.
        const bool axisAligned = !Cutting() && std::fabs(q.p[0].x - q.p[1].x) < 0.01f && std::fabs(q.p[1].y - q.p[2].y) < 0.01f &&
                                 q.p[2].x >= q.p[1].x && q.p[0].y >= q.p[1].y;
        int tw = 1, th = 1;
        // The copy takes its source in whole texture pixels. In a texture 64 wide, u from 0.25 to
        // 0.75 becomes x = 16 and width 32.
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (axisAligned) {
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            // The white pixel stands for a plain colour: any part of it is all of it.
            const SDL_Rect src = tex == d.white_ ? SDL_Rect{0, 0, 1, 1}
                                                 : SDL_Rect{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                                                            static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                                                            static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                                                            static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
            const SDL_FRect dst{q.p[1].x, q.p[1].y, q.p[2].x - q.p[1].x, q.p[0].y - q.p[1].y};
            // A source part that rounds to no pixels at all is skipped.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
            if (RenderCopyF(d.renderer_, tex, &src, &dst) != 0) LogSdlError("SDL_RenderCopyF");
            return;
        }
        geometry(false);
    }

    // A quad given by a local rectangle and the texture rectangle it shows.
    void DrawLocal(SDL_Texture* tex, const Affine& w, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                   float v1, SDL_Color c) {
        // Empty and inverted rectangles stop here, so callers such as DrawSliced and DrawTiled
        // need not check their parts.
        if (x1 <= x0 || y1 <= y0) return;
        DrawQuad(tex, u0, v0, u1, v1, Corners(w, x0, y0, x1, y1), c);
    }

    // Draws one object and then its subtree. The object's own mask is pushed first, so its
    // graphics are clipped by it too; holes come next, then graphics, particles and children. On
    // the way out clips, polys and holes are brought back to the length they had on entry, which
    // the siblings drawn next rely on. `rect` is in the object's local space, and `world` takes it
    // to the canvas.
    void Node(GameObject& go, const Affine& world, const Rect& rect, float canvasScaleRef) {
        const Mask* mask = go.GetComponent<Mask>();
        if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
        // SDL clips to upright rectangles only, so an ellipse becomes a polygon that triangles are
        // cut to, while a mask of another shape shares the clip rectangle path with RectMask.
        const bool ellipse = mask && mask->shape == Mask::Shape::Ellipse;
        if (ellipse) {
            std::vector<SDL_FPoint> poly;
            const float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
            for (int i = 0; i < 64; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / 64;
                poly.push_back(ToSdl(world.Apply({cx + std::cos(a) * rect.width / 2, cy + std::sin(a) * rect.height / 2, 0})));
            }
            polys.push_back(std::move(poly));
        }
        const bool masked = go.GetComponent<RectMask>() != nullptr || (mask && !ellipse);
        if (masked) {
            const Quad q = Corners(world, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
            // The upright box around the four corners: a rotated mask clips to its bounding box,
            // which is larger than the mask itself.
            float minx = q.p[0].x, maxx = q.p[0].x, miny = q.p[0].y, maxy = q.p[0].y;
            for (const auto& p : q.p) {
                minx = std::min(minx, p.x);
                maxx = std::max(maxx, p.x);
                miny = std::min(miny, p.y);
                maxy = std::max(maxy, p.y);
            }
            // Both edges are rounded and the size taken from the difference, so neighbouring masks
            // meet without a gap. Edges at 10.4 and 20.6 give x = 10 and width 11.
            SDL_Rect r{static_cast<int>(std::lround(minx)), static_cast<int>(std::lround(miny)), 0, 0};
            r.w = static_cast<int>(std::lround(maxx)) - r.x;
            r.h = static_cast<int>(std::lround(maxy)) - r.y;
            if (!clips.empty()) {
                SDL_Rect out{};
                // Masks that do not meet leave an empty rectangle, which SetClip turns into "draw
                // nothing" for the whole subtree.
                if (!SDL_IntersectRect(&clips.back(), &r, &out)) out = {0, 0, 0, 0};
                r = out;
            }
            clips.push_back(r);
            SetClip();
        }
        // Holes of the unmasks just below.
        const std::size_t holesBefore = holes.size();
        // The children are searched before anything is drawn, because their holes have to be
        // missing from this object's own graphics. Inactive children and disabled unmasks cut
        // nothing.
        for (GameObject* child : go.Children()) {
            if (!child->ActiveInHierarchy()) continue;
            const Unmask* u = child->GetComponent<Unmask>();
            if (!u || !u->IsActiveAndEnabled()) continue;
            // The hole takes the shape of the fit target when there is one, otherwise of the
            // unmask's own rectangle; without either there is no hole.
            const RectTransform* target = u->fitTarget.Get();
            if (!target) target = child->GetRectTransform();
            if (!target) continue;
            const auto corners = target->GetWorldCorners();
            // As with rectangle masks, the hole is the upright box around the corners. The first
            // corner sets all four bounds, and a box without width or height adds no hole.
            float minx = 0, maxx = 0, miny = 0, maxy = 0;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const SDL_FPoint p = ToSdl(corners[i]);
                minx = i == 0 ? p.x : std::min(minx, p.x);
                maxx = i == 0 ? p.x : std::max(maxx, p.x);
                miny = i == 0 ? p.y : std::min(miny, p.y);
                maxy = i == 0 ? p.y : std::max(maxy, p.y);
            }
            if (maxx > minx && maxy > miny) holes.push_back({child, {minx, miny, maxx - minx, maxy - miny}, true});
        }
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (!g->IsActiveAndEnabled()) continue;
            // A mask may hide its picture and still mask: the clip or polygon was pushed above and
            // does not depend on this.
            if (mask && !mask->showMaskGraphic) continue;
            Color col = g->GetColor();
            float alpha = g->EffectiveAlpha();
            // Each graphic starts without effects. The `continue`s below may leave some set, which
            // is why they are cleared once more after the loop.
            fx = {};
            if (const Material* m = g->material.get()) {
                const Shader* shader = m->ShaderInfo();
                // A material without a known shader is drawn in the default shader's style. The
                // material's colour then multiplies the graphic's, with its alpha going into
                // `alpha` and not into `col`.
                const DrawStyle style = shader ? shader->style : Shaders::Default().style;
                if (style == DrawStyle::Hidden) continue;
                fx.blend = style == DrawStyle::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
                fx.grey = style == DrawStyle::Greyscale;
                const Color mc = m->GetColor("_Color");
                col = {col.r * mc.r, col.g * mc.g, col.b * mc.b, col.a};
                alpha *= mc.a;
            }
            // Comes after the material, so it adds to what that asked for: grey is switched on
            // here but not off, and the alphas multiply. From alpha 1, a dissolve of 0.25 and a
            // fading transition of 0.5 leave 0.75 and then 0.375.
            if (const UIEffect* e = go.GetComponent<UIEffect>(); e && e->IsActiveAndEnabled()) {
                // Grey from a factor of one half on (the pictures have no partial grey); dissolve
                // fades; blur box-blurs the picture (a plain colour stays sharp); the transition
                // fades or cuts.
                if (e->GrayscaleFactor() >= 0.5f) fx.grey = true;
                alpha *= 1 - e->DissolveFactor();
                fx.blur = static_cast<int>(std::lround(e->BlurFactor() * static_cast<float>(UIEffect::kMaxBlurRadius)));
                if (e->GetTransitionMode() == UIEffect::TransitionMode::Cut)
                    alpha = e->TransitionFactor() >= 0.5f ? 0.0f : alpha;
                else
                    alpha *= 1 - e->TransitionFactor();
                const Color ec = e->GetEffectColor();
                const float k = e->ColorFactor();
                // Add and Fill need a second pass over the picture, with the colour factor as its
                // alpha. Multiply and Subtract are folded into the vertex colours and cost no
                // extra draw.
                switch (e->GetColorMode()) {
                    case UIEffect::ColorMode::Add:
                        fx.over = {ToByte(ec.r), ToByte(ec.g), ToByte(ec.b), ToByte(k)};
                        fx.overBlend = SDL_BLENDMODE_ADD;
                        break;
                    case UIEffect::ColorMode::Fill:
                        fx.over = {ToByte(ec.r), ToByte(ec.g), ToByte(ec.b), ToByte(k)};
                        fx.overBlend = SDL_BLENDMODE_BLEND;
                        break;
                    case UIEffect::ColorMode::Multiply:
                        fx.multiply = true;
                        // The factor blends from white, which changes nothing, to the effect
                        // colour: a channel of 0.2 at factor 0.5 gives 1 - 0.8 * 0.5 = 0.6, stored
                        // as 153.
                        fx.mul = {ToByte(1 + (ec.r - 1) * k), ToByte(1 + (ec.g - 1) * k), ToByte(1 + (ec.b - 1) * k), 255};
                        break;
                    case UIEffect::ColorMode::Subtract:
                        fx.multiply = true;  // drawn as darkening by the colour
                        fx.mul = {ToByte(1 - ec.r * k), ToByte(1 - ec.g * k), ToByte(1 - ec.b * k), 255};
                        break;
                    case UIEffect::ColorMode::None: break;
                }
            }
            if (alpha <= 0) continue;
            const SDL_Color c{ToByte(col.r), ToByte(col.g), ToByte(col.b), ToByte(alpha)};
            if (auto* image = dynamic_cast<Image*>(g))
                DrawImage(*image, world, rect, c, canvasScaleRef);
            else if (auto* raw = dynamic_cast<RawImage*>(g))
                DrawRaw(*raw, world, rect, c);
            else if (auto* text = dynamic_cast<Text*>(g)) {
                // Text gets the colour and alpha apart and unrounded, since a colour tag may
                // replace the colour of a run while the alpha still has to apply. The returned end
                // is where the caret goes, right after the text it belongs to.
                const TextEnd end = DrawText(*text, world, rect, col, alpha);
                if (editing && editing->textComponent.Get() == text && editing->CaretVisible())
                    DrawCaret(end, world, editing->caretWidth, CaretColour(*editing, col, alpha));
            }
        }
        fx = {};
        const InputField* field = go.GetComponent<InputField>();
        if (field && !field->IsActiveAndEnabled()) field = nullptr;
        // The field's own text is drawn after its graphics, so it lies on top of the background
        // image.
        if (field && !field->textComponent.Get()) DrawFieldText(*field, world, rect, CanvasGroup::EffectiveAlpha(go));
        const InputField* editingBefore = editing;
        // Set for the walk through the children, where the text component is recognised by address
        // and gets the caret. A field without a text component leaves an outer field in place.
        if (field && field->textComponent.Get()) editing = field;
        // Puts the outer field back when this object is done, whichever way the function is left.
        struct RestoreEditing {
            const InputField*& slot;
            const InputField* value;
            ~RestoreEditing() { slot = value; }
        } restoreEditing{editing, editingBefore};
        // Only a mask's holes reach into its subtree.
        if (!mask && go.GetComponent<RectMask>() == nullptr) holes.resize(holesBefore);
        if (const UIParticle* up = go.GetComponent<UIParticle>(); up && up->IsActiveAndEnabled()) DrawUiParticles(go, *up);
        for (GameObject* child : go.Children()) {
            if (!child->ActiveInHierarchy()) continue;
            // The unmask's own subtree draws inside its hole.
            std::vector<std::size_t> off;
            // Only holes opened by this object's children are looked at; one opened further up
            // goes on cutting the unmask's subtree.
            for (std::size_t i = holesBefore; i < holes.size(); ++i)
                if (holes[i].owner == child && holes[i].on) {
                    holes[i].on = false;
                    off.push_back(i);
                }
            // Holds indices and not pointers, because the recursive Node call pushes holes of its
            // own and may move the vector's storage. It is declared after `off`, so it is
            // destroyed first and can still read the list.
            struct Restore {
                std::vector<Hole>& hs;
                const std::vector<std::size_t>& idx;
                ~Restore() {
                    for (std::size_t i : idx) hs[i].on = true;
                }
            } restore{holes, off};
            const Transform& t = child->GetTransform();
            // A child with a rect is laid out inside this object's rect. One with a plain
            // transform is placed by its position alone and hands a default Rect down, so rects
            // below it have no parent area to stretch to.
            if (const RectTransform* rt = child->GetRectTransform())
                Node(*child, world.Then(rt->LocalPositionIn(rect), t.LocalRotation(), t.LocalScale()), rt->GetRectIn(rect),
                     canvasScaleRef);
            else
                Node(*child, world.Then(t.LocalPosition(), t.LocalRotation(), t.LocalScale()), Rect{}, canvasScaleRef);
        }
        if (masked) {
            clips.pop_back();
            SetClip();
        }
        if (ellipse) polys.pop_back();
        holes.resize(holesBefore);
    }

    // Texture and the texture rectangle (uv, top-down) of a sprite; the white pixel without one.
    bool Source(const std::shared_ptr<Sprite>& sprite, SDL_Texture*& tex, float uv[4], float& pw, float& ph) {
        uv[0] = 0;
        uv[1] = 0;
        uv[2] = 1;
        uv[3] = 1;
        // A picture size of 0 tells the callers that there is no picture: aspect keeping is then
        // skipped, and DrawSliced draws nothing.
        if (!sprite) {
            tex = d.white_;
            pw = ph = 0;
            return true;
        }
        // Tested before the sheet, because a render texture is a Sprite too but its pixels come
        // from a target and not from decoded bytes.
        if (auto rt = std::dynamic_pointer_cast<const RenderTexture>(sprite)) {
            tex = d.TargetOf(rt);
            pw = static_cast<float>(rt->width);
            ph = static_cast<float>(rt->height);
            return tex != nullptr;
        }
        // A sprite cut from a sheet uses the sheet's texture, so all sprites of one sheet share a
        // single upload.
        const bool atlas = sprite->sheet != nullptr;
        const Tex* t = d.TextureOf(atlas ? sprite->sheet : std::shared_ptr<const Sprite>(sprite));
        if (!t) return false;  // missing or damaged: drawn as nothing
        tex = t->texture;
        pw = static_cast<float>(t->width);
        ph = static_cast<float>(t->height);
        if (atlas && sprite->rect.width > 0 && sprite->rect.height > 0) {
            const float W = static_cast<float>(t->width), H = static_cast<float>(t->height);
            // The sprite's rectangle is measured from the sheet's bottom-left, while texture
            // coordinates run from the top. In a sheet 256 high, a sprite at y = 192 with height
            // 64 is the top quarter: v from 0 to 0.25.
            uv[0] = sprite->rect.x / W;
            uv[2] = (sprite->rect.x + sprite->rect.width) / W;
            uv[1] = (H - sprite->rect.y - sprite->rect.height) / H;
            uv[3] = (H - sprite->rect.y) / H;
            pw = sprite->rect.width;
            ph = sprite->rect.height;
        }
        return true;
    }

    void DrawImage(Image& img, const Affine& w, const Rect& r, SDL_Color c, float canvasPpu) {
        SDL_Texture* tex = nullptr;
        float uv[4];
        float pw = 0, ph = 0;
        const auto& sprite = img.GetSprite();
        if (!Source(sprite, tex, uv, pw, ph)) return;
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        // Sprite pixels per canvas unit.
        const float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit / canvasPpu : 1.0f;
        // Without a sprite, Sliced and Tiled turn into Simple, since they read the border or need
        // a picture size. Filled remains, as a plain colour can be filled partly too.
        switch (sprite ? img.GetType() : (img.GetType() == Image::Type::Filled ? Image::Type::Filled : Image::Type::Simple)) {
            case Image::Type::Simple: {
                if (img.PreserveAspect() && pw > 0 && ph > 0 && r.width > 0 && r.height > 0) {
                    const float aspect = pw / ph;
                    // The picture is fitted inside and centred. A square sprite in a rectangle of
                    // 200 by 100 becomes 100 wide and starts 50 from the left; in a rectangle too
                    // tall for it the height shrinks instead.
                    if (r.width / r.height > aspect) {
                        const float nw = r.height * aspect;
                        x0 = r.x + (r.width - nw) * 0.5f;
                        x1 = x0 + nw;
                    } else {
                        const float nh = r.width / aspect;
                        y0 = r.y + (r.height - nh) * 0.5f;
                        y1 = y0 + nh;
                    }
                }
                DrawLocal(tex, w, x0, y0, x1, y1, uv[0], uv[1], uv[2], uv[3], c);
                return;
            }
            case Image::Type::Sliced: DrawSliced(tex, uv, pw, ph, sprite->border, ppu, w, r, c); return;
            case Image::Type::Tiled: DrawTiled(tex, uv, pw, ph, ppu, w, r, c); return;
            case Image::Type::Filled: DrawFilled(img, tex, uv, w, r, c); return;
        }
    }

    void DrawSliced(SDL_Texture* tex, const float uv[4], float pw, float ph, const Sprite::Border& b, float ppu, const Affine& w,
                    const Rect& r, SDL_Color c) {
        if (pw <= 0 || ph <= 0) return;
        // Border widths in canvas units, shrunk together when the rectangle is smaller.
        float l = b.left / ppu, rr = b.right / ppu, bo = b.bottom / ppu, t = b.top / ppu;
        // Opposite borders that do not fit shrink by one factor and keep their proportion. Two
        // borders of 8 in a width of 12 give k = 0.75 and 6 each; the middle is then 0 wide and
        // DrawLocal drops it.
        if (l + rr > r.width && l + rr > 0) {
            const float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (bo + t > r.height && bo + t > 0) {
            const float k = r.height / (bo + t);
            bo *= k;
            t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
        const float ys[4] = {r.y, r.y + bo, r.y + r.height - t, r.y + r.height};
        const float du = uv[2] - uv[0], dv = uv[3] - uv[1];
        // Texture cuts use the full border in pixels, not the shrunk width, so a squeezed corner
        // shows the whole corner picture scaled down and not a part of it.
        const float us[4] = {uv[0], uv[0] + du * b.left / pw, uv[2] - du * b.right / pw, uv[2]};
        // v grows downward in the texture: the bottom border is at the end.
        const float vs[4] = {uv[3], uv[3] - dv * b.bottom / ph, uv[1] + dv * b.top / ph, uv[1]};
        // Nine parts, bottom row first. The corners keep their size, the edges stretch along one
        // axis and the centre along both. The upper v of a part is vs[iy + 1], because ys rises
        // while vs falls.
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                DrawLocal(tex, w, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy + 1], us[ix + 1], vs[iy], c);
    }

    void DrawTiled(SDL_Texture* tex, const float uv[4], float pw, float ph, float ppu, const Affine& w, const Rect& r,
                   SDL_Color c) {
        // Size of one tile in canvas units. Its part in the test below also keeps the loops from
        // running with a step of 0.
        const float tw = pw / ppu, th = ph / ppu;
        if (tw <= 0 || th <= 0 || (r.width / tw) * (r.height / th) > 4096) {
            DrawLocal(tex, w, r.x, r.y, r.x + r.width, r.y + r.height, uv[0], uv[1], uv[2], uv[3], c);  // too many tiles: stretched
            return;
        }
        // The small tolerance stops the repeated adding of `th` from leaving a sliver of a tile at
        // the far edge.
        for (float y = r.y; y < r.y + r.height - 0.001f; y += th) {
            const float y1 = std::min(y + th, r.y + r.height);
            const float fy = (y1 - y) / th;
            for (float x = r.x; x < r.x + r.width - 0.001f; x += tw) {
                const float x1 = std::min(x + tw, r.x + r.width);
                // Share of the tile that fits. Tiles of 40 in a width of 100 are drawn 40, 40 and
                // 20 wide, and the last shows half its picture. The texture part is cut by the
                // same share, so the picture is cropped and not squeezed.
                const float fx = (x1 - x) / tw;
                // Tiles start at the bottom-left corner; cut tiles keep their bottom-left part.
                DrawLocal(tex, w, x, y, x1, y1, uv[0], uv[3] - (uv[3] - uv[1]) * fy, uv[0] + (uv[2] - uv[0]) * fx, uv[3], c);
            }
        }
    }

    // The rectangle and the texture part are cut by the same amount, so a growing fill uncovers
    // the picture in place without stretching it.
    void DrawFilled(const Image& img, SDL_Texture* tex, const float uv[4], const Affine& w, const Rect& r, SDL_Color c) {
        const float a = img.FillAmount();
        if (a <= 0) return;
        const float du = uv[2] - uv[0], dv = uv[3] - uv[1];
        switch (img.GetFillMethod()) {
            case Image::FillMethod::Horizontal: {
                const bool fromRight = img.FillOrigin() == 1;
                // Origin 1 fills from the right. For a width of 200 and an amount of 0.25 that
                // leaves the last 50 units, from r.x + 150, with u starting a quarter of the way
                // back from the right end.
                const float x0 = fromRight ? r.x + r.width * (1 - a) : r.x, x1 = fromRight ? r.x + r.width : r.x + r.width * a;
                const float u0 = fromRight ? uv[2] - du * a : uv[0], u1 = fromRight ? uv[2] : uv[0] + du * a;
                DrawLocal(tex, w, x0, r.y, x1, r.y + r.height, u0, uv[1], u1, uv[3], c);
                return;
            }
            case Image::FillMethod::Vertical: {
                const bool fromTop = img.FillOrigin() == 1;
                const float y0 = fromTop ? r.y + r.height * (1 - a) : r.y, y1 = fromTop ? r.y + r.height : r.y + r.height * a;
                // Filling from the top keeps the start of v and filling from the bottom keeps its
                // end, as v runs downward while y runs upward.
                const float v0 = fromTop ? uv[1] : uv[3] - dv * a, v1 = fromTop ? uv[1] + dv * a : uv[3];
                DrawLocal(tex, w, r.x, y0, r.x + r.width, y1, uv[0], v0, uv[2], v1, c);
                return;
            }
            default: DrawRadial(img, tex, uv, w, r, c); return;
        }
    }

    // A radial fill as a fan of triangles from its centre over the part of the rectangle swept.
    void DrawRadial(const Image& img, SDL_Texture* tex, const float uv[4], const Affine& w, const Rect& r, SDL_Color c) {
        if (r.width <= 0 || r.height <= 0) return;
        // Brings any origin into 0..3 so that it can index the tables below; the second step is
        // for negative values, where % gives a negative rest: -1 becomes 3.
        const int o = ((img.FillOrigin() % 4) + 4) % 4;
        Vector2 centre;
        float lo = 0, range = 360;  // the swept interval [lo, lo + range], degrees, counter-clockwise
        const float X0 = r.x, Y0 = r.y, X1 = r.x + r.width, Y1 = r.y + r.height;
        switch (img.GetFillMethod()) {
            case Image::FillMethod::Radial90: {
                // Corners run bottom-left, top-left, top-right, bottom-right, and `los` holds
                // where the quarter facing into the rectangle begins. From the top-left that is
                // -90 to 0, from straight down to the right.
                const Vector2 corners[4] = {{X0, Y0}, {X0, Y1}, {X1, Y1}, {X1, Y0}};
                const float los[4] = {0, -90, 180, 90};
                centre = corners[o];
                lo = los[o];
                range = 90;
                break;
            }
            case Image::FillMethod::Radial180: {
                // Middles of the bottom, left, top and right edges, each with the half circle
                // facing into the rectangle; from the bottom edge that is 0 to 180.
                const Vector2 mids[4] = {{(X0 + X1) / 2, Y0}, {X0, (Y0 + Y1) / 2}, {(X0 + X1) / 2, Y1}, {X1, (Y0 + Y1) / 2}};
                const float los[4] = {0, -90, 180, 90};
                centre = mids[o];
                lo = los[o];
                range = 180;
                break;
            }
            default: {
                const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
                centre = {(X0 + X1) / 2, (Y0 + Y1) / 2};
                lo = starts[o];
                range = 360;
                break;
            }
        }
        const float sweep = range * img.FillAmount();
        const bool cw = img.FillClockwise();
        // Angles from the start in the sweep's direction: start, end and every corner between.
        const float start = (cw && range < 360) ? lo + range : lo;
        std::vector<float> steps{0, sweep};
        const Vector2 rectCorners[4] = {{X0, Y0}, {X0, Y1}, {X1, Y1}, {X1, Y0}};
        for (const Vector2& k : rectCorners) {
            const float dx = k.x - centre.x, dy = k.y - centre.y;
            // A corner that is the centre itself has no direction from it.
            if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) continue;
            float ang = std::atan2(dy, dx) * 180 / kPi;
            float rel = cw ? start - ang : ang - start;
            // Wraps the angle into 0 to 360 from the start. Corners strictly inside the sweep
            // become steps of the fan; without them a triangle would cut straight across the
            // rectangle's corner.
            rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
            if (rel > 0 && rel < sweep) steps.push_back(rel);
        }
        std::sort(steps.begin(), steps.end());
        // Follows a ray from the centre to the nearest side it heads for. The thresholds matter
        // when the centre lies on an edge: the cosine of 90 degrees comes out a hair off 0, and
        // dividing by it would pick the side the centre is on and pull the point back to the
        // centre.
        auto boundary = [&](float rel) {
            const float ang = (cw ? start - rel : start + rel) * kPi / 180;
            const float dx = std::cos(ang), dy = std::sin(ang);
            float t = 1e9f;
            if (dx > 1e-6f) t = std::min(t, (X1 - centre.x) / dx);
            if (dx < -1e-6f) t = std::min(t, (X0 - centre.x) / dx);
            if (dy > 1e-6f) t = std::min(t, (Y1 - centre.y) / dy);
            if (dy < -1e-6f) t = std::min(t, (Y0 - centre.y) / dy);
            if (t > 1e8f) t = 0;
            return Vector2{centre.x + dx * t, centre.y + dy * t};
        };
        auto vertex = [&](Vector2 p) {
            // The boundary points lie on the rectangle; rounding may put them a hair outside it,
            // and SDL refuses a whole draw for a texture coordinate outside 0..1.
            const float fx = std::clamp((p.x - X0) / r.width, 0.0f, 1.0f), fy = std::clamp((p.y - Y0) / r.height, 0.0f, 1.0f);
            SDL_Vertex v;
            v.position = ToSdl(w.Apply({p.x, p.y, 0}));
            v.color = c;
            v.tex_coord = {uv[0] + (uv[2] - uv[0]) * fx, uv[3] - (uv[3] - uv[1]) * fy};
            return v;
        };
        std::vector<SDL_Vertex> verts;
        // Vertex 0 is the centre, and each triangle joins it with two neighbouring boundary
        // points. That is why the steps had to be sorted.
        verts.push_back(vertex(centre));
        for (float s : steps) verts.push_back(vertex(boundary(s)));
        std::vector<int> idx;
        for (std::size_t i = 1; i + 1 < verts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        if (idx.empty()) return;
        ++d.stats.quads;
        // Goes past DrawQuad, so the quad is counted by hand above and the effects are applied
        // here whether or not there are some.
        GeometryFx(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
    }

    void DrawRaw(const RawImage& raw, const Affine& w, const Rect& r, SDL_Color c) {
        SDL_Texture* tex = nullptr;
        float uv[4];
        float pw = 0, ph = 0;
        if (!Source(raw.Texture(), tex, uv, pw, ph)) return;
        const Rect u = raw.UvRect();
        // The uv rectangle has its origin at the bottom-left; SDL cannot repeat, so it is clamped.
        const float u0 = std::clamp(u.x, 0.0f, 1.0f), u1 = std::clamp(u.x + u.width, 0.0f, 1.0f);
        // Turns the upward y into the downward v: y = 0.5 with height 0.5 is the upper half, v
        // from 0 to 0.5. The result is then mapped into the sprite's own part of its sheet by the
        // du and dv below.
        const float v0 = std::clamp(1 - (u.y + u.height), 0.0f, 1.0f), v1 = std::clamp(1 - u.y, 0.0f, 1.0f);
        const float du = uv[2] - uv[0], dv = uv[3] - uv[1];
        DrawLocal(tex, w, r.x, r.y, r.x + r.width, r.y + r.height, uv[0] + du * u0, uv[1] + dv * v0, uv[0] + du * u1,
                  uv[1] + dv * v1, c);
    }

    // What a text draws: the string and its look; `mesh` hands back moved character quads.
    struct TextLook {
        // The strings are views and not copies, so their owner must live until the text is drawn.
        std::string_view str;
        std::string_view fontName;
        float size = 14;
        float lineSpacing = 1;
        bool rich = false;
        Text::Anchor alignment = Text::Anchor::UpperLeft;
        // Null for an input field's own text, which has no mesh to move its characters.
        const Text* mesh = nullptr;
    };
    // Where the text ends, local to its rectangle's space: the pen after the last character and
    // the last line's bottom and top (a caret's place).
    struct TextEnd {
        float x = 0, bottom = 0, top = 0;
    };
    TextEnd DrawText(Text& text, const Affine& w, const Rect& r, Color base, float alpha);
    TextEnd DrawTextLook(const TextLook& look, const Affine& w, const Rect& r, Color base, float alpha);
    // A caret at a text's end, `width` canvas units wide.
    void DrawCaret(const TextEnd& end, const Affine& w, float width, Color c) {
        const SDL_Color sc{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (sc.a == 0) return;
        // The caret is drawn without the graphic's effects, and what was set is put back for the
        // code that follows. A width below 0.5 units is raised so that the caret does not vanish.
        const Fx saved = fx;
        fx = {};
        DrawLocal(d.white_, w, end.x, end.bottom, end.x + std::max(width, 0.5f), end.top, 0, 0, 1, 1, sc);
        fx = saved;
    }
    // An input field without a text component: its text drawn by the field's own look, clipped
    // to its rectangle, and its caret.
    void DrawFieldText(const InputField& field, const Affine& w, const Rect& r, float alpha) {
        const Quad q = Corners(w, r.x, r.y, r.x + r.width, r.y + r.height);
        float minx = q.p[0].x, maxx = q.p[0].x, miny = q.p[0].y, maxy = q.p[0].y;
        for (const auto& p : q.p) {
            minx = std::min(minx, p.x);
            maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y);
            maxy = std::max(maxy, p.y);
        }
        // The same rounding and cutting as for a mask in Node, so text longer than the field does
        // not run out of it or out of an outer mask. The clip stays until the caret is drawn as
        // well.
        SDL_Rect clip{static_cast<int>(std::lround(minx)), static_cast<int>(std::lround(miny)), 0, 0};
        clip.w = static_cast<int>(std::lround(maxx)) - clip.x;
        clip.h = static_cast<int>(std::lround(maxy)) - clip.y;
        if (!clips.empty()) {
            SDL_Rect out{};
            if (!SDL_IntersectRect(&clips.back(), &clip, &out)) out = {0, 0, 0, 0};
            clip = out;
        }
        clips.push_back(clip);
        SetClip();
        // At most half the width, so the inner rectangle cannot get a negative width from a large
        // padding.
        const float pad = std::clamp(field.textPadding, 0.0f, r.width / 2);
        const Rect inner{r.x + pad, r.y, r.width - 2 * pad, r.height};
        TextLook look;
        look.str = field.GetText();
        // Without a font size of its own the field uses half its height but at least 8: a field 40
        // high gets 20.
        look.size = field.fontSize > 0 ? field.fontSize : std::max(8.0f, r.height * 0.5f);
        look.alignment = Text::Anchor::MiddleLeft;
        const Color base = field.textColor;
        // The text colour's alpha goes into the last argument, because DrawTextLook takes only
        // red, green and blue from the base colour.
        const TextEnd end = DrawTextLook(look, w, inner, base, alpha * base.a);
        if (field.CaretVisible()) DrawCaret(end, w, field.caretWidth, CaretColour(field, base, alpha * base.a));
        clips.pop_back();
        SetClip();
    }
    // A caret colour with alpha 0 counts as not set, and the caret then takes the text's colour.
    // Both ways the fading of the text applies to it.
    static Color CaretColour(const InputField& field, Color text, float alpha) {
        if (field.caretColor.a > 0) return {field.caretColor.r, field.caretColor.g, field.caretColor.b, field.caretColor.a * alpha};
        return {text.r, text.g, text.b, alpha};
    }
    // The focused input field whose text component is being walked (its caret follows the text).
    const InputField* editing = nullptr;

    // The particle systems under a UIParticle, drawn in the canvas: positions from the
    // UIParticle's object and sizes times its scale.
    void DrawUiParticles(GameObject& go, const UIParticle& up) {
        const Vector3 origin = go.GetTransform().Position();
        const Vector3 lossy = go.GetTransform().LossyScale();
        // Only the size of a scale along x is used, so a mirrored object does not turn its
        // particles over; a scale of 0 counts as 1.
        const float unit = std::fabs(lossy.x) > 0 ? std::fabs(lossy.x) : 1.0f;
        for (ParticleSystem* ps : go.GetComponentsInChildren<ParticleSystem>()) {
            if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
            const ParticleSystemRenderer* pr = ps->GetGameObject().GetComponent<ParticleSystemRenderer>();
            if (pr && !pr->IsVisible()) continue;
            const Material* m = pr ? pr->SharedMaterial().get() : nullptr;
            SDL_Texture* tex = d.white_;
            if (m && m->MainTexture()) {
                const auto sprite = m->MainTexture();
                const Tex* t = d.TextureOf(sprite->sheet ? sprite->sheet : std::shared_ptr<const Sprite>(sprite));
                if (!t) continue;
                tex = t->texture;
            }
            const Shader* shader = m ? m->ShaderInfo() : nullptr;
            const DrawStyle style = shader ? shader->style : DrawStyle::Transparent;
            if (style == DrawStyle::Hidden) continue;
            // Each system sets its own effects from its material, and they are cleared after it so
            // that the children drawn next start without any.
            fx = {};
            fx.blend = style == DrawStyle::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            fx.grey = style == DrawStyle::Greyscale;
            const Color tint = m ? m->GetColor("_Color") : Color::White();
            std::vector<SDL_Vertex> v;
            std::vector<int> idx;
            for (const auto& p : ps->Particles()) {
                // Distances from the object are multiplied by the scale: with the origin at 100
                // and scale 2, a particle at 110 is drawn at 120.
                const Vector3 at = origin + (ps->WorldPosition(p) - origin) * up.scale;
                const float half = p.size * up.scale * unit * 0.5f;
                const Color c = ps->CurrentColor(p);
                const SDL_Color sc{ToByte(c.r * tint.r), ToByte(c.g * tint.g), ToByte(c.b * tint.b), ToByte(c.a * tint.a)};
                // All particles of a system go into one draw, each with four vertices of its own,
                // and the system counts as one quad. The squares lie along the x and y axes and do
                // not turn with the object.
                const int base = static_cast<int>(v.size());
                const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
                for (int k = 0; k < 4; ++k)
                    v.push_back({ToSdl({at.x + corner[k][0] * half, at.y + corner[k][1] * half, at.z}), sc, {uv[k][0], uv[k][1]}});
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            ++d.stats.quads;
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            GeometryFx(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
            fx = {};
        }
    }
};

CanvasDrawer::Walk::TextEnd CanvasDrawer::Walk::DrawText(Text& text, const Affine& w, const Rect& r, Color base, float alpha) {
    // Only gathers the component's settings, so that a Text and an input field's own text share
    // one layout and drawing path.
    TextLook look;
    look.str = text.GetText();
    look.fontName = text.FontName();
    look.size = text.FontSize();
    look.lineSpacing = text.LineSpacing();
    look.rich = text.RichTextEnabled();
    look.alignment = text.Alignment();
    look.mesh = &text;
    return DrawTextLook(look, w, r, base, alpha);
}

CanvasDrawer::Walk::TextEnd CanvasDrawer::Walk::DrawTextLook(const TextLook& text, const Affine& w, const Rect& r, Color base,
                                                              float alpha) {
    // Anchors are numbered row by row with three columns, so 5 gives column 2 and row 1: right and
    // middle. Half of each number is the share of the free space left before the text, here 1
    // across and 0.5 down.
    const int ax = static_cast<int>(text.alignment) % 3, ay = static_cast<int>(text.alignment) / 3;
    const float lineH = text.size * text.lineSpacing;
    TextEnd end;
    {
        // An empty text ends where its first character would start (one line, as drawn below).
        const float top = r.y + r.height - (r.height - lineH) * (ay * 0.5f);
        // The baseline lies 0.8 of the font size below the line's top. For size 20, spacing 1 and
        // a middle anchor in a rectangle 100 high from y = 0, the top is 60, the baseline 44, and
        // the caret reaches from 40 to 60.
        const float baseline = top - 0.8f * text.size;
        end = {r.x + r.width * (ax * 0.5f), baseline - 0.2f * text.size, baseline + 0.8f * text.size};
    }
    if (text.str.empty()) return end;
    ++d.stats.texts;
    // Pixels per canvas unit on screen (the canvas scale, lossy for rotated texts).
    const SDL_FPoint e0 = ToSdl(w.Apply({0, 0, 0})), e1 = ToSdl(w.Apply({1, 0, 0}));
    // Glyphs are rasterised at screen size and measured back into canvas units by this factor, so
    // text stays sharp on a scaled canvas: size 16 at scale 2 uses a 32-pixel font. The lower
    // limit keeps the divisions below away from 0.
    const float scale = std::max(0.01f, std::hypot(e1.x - e0.x, e1.y - e0.y));
    const std::string whole(text.str);
    const auto runs = text.rich ? RichText::Parse(whole) : std::vector<RichText::Run>{{whole}};

    // A stretch of one line with a single font and colour. It views into the text of `runs`, which
    // must therefore live until the last glyph is drawn.
    struct Piece {
        TTF_Font* font;
        std::string_view s;
        SDL_Color color;
    };
    std::vector<std::vector<Piece>> lines(1);
    for (const auto& run : runs) {
        const float size = run.size > 0 ? run.size : text.size;
        Color col = base;
        float runAlpha = alpha;
        if (!run.color.empty()) {
            Color parsed;
            // A colour that is not understood leaves the run in the base colour. A parsed one
            // replaces it, and its alpha multiplies the text's.
            if (ParseColor(run.color, parsed)) {
                col = parsed;
                runAlpha = alpha * parsed.a;
            }
        }
        const SDL_Color sc{ToByte(col.r), ToByte(col.g), ToByte(col.b), ToByte(runAlpha)};
        const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
        TTF_Font* font = d.fonts_.Get(text.fontName, px, run.bold, run.italic);
        if (!font) return end;  // no font at all: logged once, drawn as nothing
        std::string_view rest(run.text);
        // Cuts the run at line breaks; a later run continues the line the last one ended on. A
        // break at the very end opens an empty line, which still counts for the height and takes
        // the caret.
        while (true) {
            const auto nl = rest.find('\n');
            lines.back().push_back({font, rest.substr(0, nl), sc});
            if (nl == std::string_view::npos) break;
            lines.emplace_back();
            rest = rest.substr(nl + 1);
        }
    }
    // Handed-back vertices (arched text) draw glyph by glyph where the mesh puts them.
    static const std::vector<Vector3> none;
    const std::vector<Vector3>& shown = text.mesh ? text.mesh->DisplayedVertices() : none;
    // The mesh's vertices are used only if they differ from the generated ones and match them in
    // number; otherwise the layout below places the glyphs.
    const bool moved = text.mesh && !shown.empty() && shown.size() == text.mesh->GetTextInfo().vertices.size() &&
                       shown != text.mesh->GetTextInfo().vertices;

    const float totalH = static_cast<float>(lines.size()) * lineH;
    const float top = r.y + r.height - (r.height - totalH) * (ay * 0.5f);  // local y of the first line's top
    int visibleIndex = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // The line is measured before it is drawn, since centred and right-aligned lines need the
        // width to find their start. DecodeUtf8 moves `i` on by itself, so the loops have no step
        // of their own.
        float lineW = 0;
        for (const auto& p : lines[li])
            for (std::size_t i = 0; i < p.s.size();)
                if (const FontCache::Glyph* g = d.fonts_.GetGlyph(p.font, rk::text::DecodeUtf8(p.s, i)))
                    lineW += static_cast<float>(g->advance) / scale;
        float x = r.x + (r.width - lineW) * (ax * 0.5f);
        const float baseline = top - static_cast<float>(li) * lineH - 0.8f * text.size;
        for (const auto& p : lines[li]) {
            const int ascent = TTF_FontAscent(p.font);
            for (std::size_t i = 0; i < p.s.size();) {
                const char32_t cp = rk::text::DecodeUtf8(p.s, i);
                const FontCache::Glyph* g = d.fonts_.GetGlyph(p.font, cp);
                const float adv = g ? static_cast<float>(g->advance) / scale : 0;
                // Spaces and control characters have no quad in the mesh, so they must not advance
                // visibleIndex; counting one would shift every later glyph onto its neighbour's
                // quad.
                const bool visible = cp > 0x20 && cp != 0x7F && cp != 0xA0 && cp != 0x3000;
                if (g && g->texture) {
                    ++d.stats.glyphs;
                    const float gw = static_cast<float>(g->width) / scale, gh = static_cast<float>(g->height) / scale;
                    const float gtop = baseline + static_cast<float>(ascent) / scale;
                    // The glyph's picture hangs from the font's ascent above the baseline,
                    // converted from pixels to canvas units.
                    Quad q = Corners(w, x, gtop - gh, x + gw, gtop);
                    if (moved && visible && static_cast<std::size_t>(visibleIndex * 4 + 3) < shown.size()) {
                        // The mesh's quad for this character, local to the rectangle's top-left.
                        const Vector3* v = &shown[static_cast<std::size_t>(visibleIndex) * 4];
                        // Visible character 2 takes vertices 8 to 11, in the corner order of Quad.
                        // Their y is counted from the rectangle's top, hence the added height.
                        for (int k = 0; k < 4; ++k) q.p[k] = ToSdl(w.Apply({r.x + v[k].x, r.y + r.height + v[k].y, 0}));
                    }
                    SDL_SetTextureColorMod(g->texture, p.color.r, p.color.g, p.color.b);
                    SDL_SetTextureAlphaMod(g->texture, p.color.a);
                    DrawQuad(g->texture, 0, 0, 1, 1, q, p.color);
                    // DrawQuad counted a quad; glyphs have their own counter, so that is taken
                    // back.
                    --d.stats.quads;
                }
                if (visible) ++visibleIndex;
                x += adv;
            }
        }
        // The line's box around its baseline: 0.8 of the size above it, 0.2 below.
        end = {x, baseline - 0.2f * text.size, baseline + 0.8f * text.size};
    }
    return end;
}

CanvasDrawer::CanvasDrawer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {
    // One white pixel stands in for missing pictures: tinted by the draw colour it gives plain
    // rectangles, carets and particles. All bits are set, so the byte order of the pixel does not
    // matter.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white_) {
        LogSdlError("SDL_CreateTexture");
        return;
    }
    const Uint32 px = 0xFFFFFFFFu;
    if (SDL_UpdateTexture(white_, nullptr, &px, 4) != 0) LogSdlError("SDL_UpdateTexture");
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

CanvasDrawer::~CanvasDrawer() {
    // SDL textures belong to their renderer, so the drawer has to be destroyed before it. The
    // glyph textures are not released here, as the font cache is only borrowed.
    for (auto& [k, v] : textures_)
        if (v.second.texture) SDL_DestroyTexture(v.second.texture);
    for (auto& [k, v] : variants_)
        if (v.second) SDL_DestroyTexture(v.second);
    for (auto& [k, v] : targets_)
        if (v.second) SDL_DestroyTexture(v.second);
    if (white_) SDL_DestroyTexture(white_);
}

const CanvasDrawer::Tex* CanvasDrawer::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
    // Cached by address, with a weak reference to tell whether the sprite is still the same one. A
    // failed picture is cached too, without a texture, so it is not decoded again at every draw.
    auto it = textures_.find(sprite.get());
    if (it != textures_.end()) {
        if (!it->second.first.expired()) return it->second.second.texture ? &it->second.second : nullptr;
        if (it->second.second.texture) SDL_DestroyTexture(it->second.second.texture);  // a new sprite at a reused address
        textures_.erase(it);
    }
    Tex tex;
    const std::string label = !sprite->Path().empty() ? sprite->Path() : (sprite->name.empty() ? "(unnamed sprite)" : sprite->name);
    if (sprite->bytes.empty()) {
        LogOnce("image:" + label, "sprite '" + label + "' has no picture; drawn as nothing");
    } else {
        // Reads straight from the sprite's bytes without copying them; the 1 makes IMG_Load_RW
        // close the stream, also when decoding fails.
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            LogOnce("image:" + label, "sprite '" + label + "' could not be decoded (" + SDL_GetError() + "); drawn as nothing");
        } else {
            tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            tex.width = surface->w;
            tex.height = surface->h;
            SDL_FreeSurface(surface);
            if (!tex.texture)
                LogSdlError("SDL_CreateTextureFromSurface");
            else
                SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (tex.texture) owners_[tex.texture] = sprite;
    auto& slot = textures_[sprite.get()];
    slot = {sprite, tex};
    // The pointer leads into the cache and holds until the entry is erased, here on a reused
    // address or in the sweep in Draw.
    return slot.second.texture ? &slot.second : nullptr;
}

void CanvasDrawer::Draw(Engine& engine) {
    // Now and then the textures of sprites that are gone are released.
    if (++frames_ % 600 == 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.first.expired()) {
                if (it->second.second.texture) SDL_DestroyTexture(it->second.second.texture);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<Canvas*> roots;
    // Nested canvases are left out because Node reaches them as children of their root.
    // World-space canvases are not drawn by this loop either, as they need a camera.
    for (Canvas* c : engine.ActiveCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->renderMode != Canvas::RenderMode::WorldSpace) roots.push_back(c);
    // Lowest first: the hit test's order reversed (ties keep the order of enabling).
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrderForHits() < b->SortingOrderForHits(); });
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) LogSdlError("SDL_GetRendererOutputSize");
    for (Canvas* canvas : roots) DrawCanvasTree(*canvas, nullptr, static_cast<float>(h));
    // Leaves the renderer without a clip for whatever draws next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void CanvasDrawer::DrawCanvasTree(Canvas& canvas, const Camera* camera, float targetHeight) {
    GameObject& go = canvas.GetGameObject();
    RectTransform* rt = go.GetRectTransform();
    // Without a rect the canvas has no area to lay its children out in, so nothing is drawn.
    if (!rt) return;
    const Transform& t = go.GetTransform();
    Walk walk{*this, targetHeight, {}, camera, {}};
    const float ppu = canvas.referencePixelsPerUnit > 0 ? canvas.referencePixelsPerUnit : 100;
    // The root starts from its world placement and the children add their local ones to it. A
    // world-space canvas therefore gives world points, which ToSdl sends through the camera; a
    // null camera means they are screen pixels already.
    walk.Node(go, Affine{t.Rotation(), t.LossyScale(), t.Position()}, rt->GetRect(), ppu);
}

}  // namespace engine::window
