// Drawing of the world: cameras in order (render-texture cameras first, then by depth), each
// clearing its part of its target by its clear flags and drawing its renderers in the engine's
// draw order (Camera::RenderersInDrawOrder) as triangles through SDL_RenderGeometry, then the
// world-space canvases it shows. Styles by the material's shader (Rendering.h DrawStyle):
//   Transparent  texture x "_Color" x vertex colour ("_Main_Texture" scale x: opacity; "_Hot":
//                blend toward "_HotColor"), alpha blended; then "_Flash" rgb added by a white
//                silhouette of the same triangles
//   Additive     the same, added
//   Greyscale    the same from grey pictures and grey colours (r = g = b)
//   Hidden       nothing
// "_Arc1" (degrees left empty, from the top clockwise) cuts a sprite to the fan of the rest.
// A mesh with an index out of range, indices not in triples or a vertex that is not a number is
// skipped and logged once; an unknown shader draws as Unlit/Transparent, logged once.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/window/Internal.h"

namespace engine::window {

namespace {

constexpr float kWorldPi = 3.14159265358979f;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// What a material asks of one draw. Outside the anonymous namespace, since the pass below (a
// member of a class of the library's header) holds one.
struct WorldLook {
    DrawStyle style = DrawStyle::Transparent;
    Color tint = Color::White();
    Color flash = Color::Clear();
    float arc = 0;  // degrees left empty
    std::shared_ptr<const Sprite> texture;
};

struct CanvasDrawer::WorldPass {
    CanvasDrawer& d;
    const Camera& cam;
    float targetH;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    // Triangles of consecutive draws with the same picture and style go to SDL in one call.
    WorldLook pendingLook;
    std::shared_ptr<const Sprite> pendingSprite;
    float targetW = 0;  // of the target, which triangles are cut to

    static bool SameBatch(const WorldLook& a, const std::shared_ptr<const Sprite>& sa, const WorldLook& b,
                          const std::shared_ptr<const Sprite>& sb) {
        auto sheet = [](const std::shared_ptr<const Sprite>& s) -> const Sprite* {
            return s ? (s->sheet ? s->sheet.get() : s.get()) : nullptr;
        };
        return sheet(sa) == sheet(sb) && a.style == b.style && a.flash == b.flash;
    }
    void Begin(const WorldLook& look, const std::shared_ptr<const Sprite>& sprite) {
        if (!verts.empty() && !SameBatch(pendingLook, pendingSprite, look, sprite)) Flush(pendingLook, pendingSprite);
        pendingLook = look;
        pendingSprite = sprite;
    }
    void End() {
        if (!verts.empty()) Flush(pendingLook, pendingSprite);
        pendingSprite.reset();
    }

    // World point to SDL pixels of the target; false behind the camera.
    bool Project(Vector3 world, SDL_FPoint& out) const {
        const Vector3 s = cam.WorldToScreenPoint(world);
        out = {s.x, targetH - s.y};
        return s.z > 0 && std::isfinite(s.x) && std::isfinite(s.y);
    }

    WorldLook LookOf(const Material* m) {
        WorldLook look;
        if (!m) return look;
        const Shader* shader = m->ShaderInfo();
        if (!shader) {
            LogOnce("shader:" + m->ShaderName(),
                    "shader '" + m->ShaderName() + "' is not registered; drawn as " + Shaders::Default().name);
            shader = &Shaders::Default();
        }
        look.style = shader->style;
        look.tint = m->GetColor("_Color");
        look.tint = {look.tint.r * shader->drawTint.r, look.tint.g * shader->drawTint.g, look.tint.b * shader->drawTint.b,
                     look.tint.a * shader->drawTint.a};
        const float hot = std::clamp(m->GetFloat("_Hot"), 0.0f, 1.0f);
        if (hot > 0) look.tint = Lerp(look.tint, m->GetColor("_HotColor"), hot);
        if (m->HasProperty("_Main_Texture")) look.tint.a *= std::clamp(m->GetTextureScale("_Main_Texture").x, 0.0f, 1.0f);
        look.flash = m->HasProperty("_Flash") ? m->GetColor("_Flash") : Color::Clear();
        look.arc = m->GetFloat("_Arc1");
        look.texture = m->MainTexture();
        return look;
    }

    // The texture of a look's picture in its style; the white pixel without one.
    SDL_Texture* TextureFor(const std::shared_ptr<const Sprite>& sprite, DrawStyle style, bool silhouette) {
        if (!sprite) return d.white_;  // white is its own grey and silhouette
        if (auto rt = std::dynamic_pointer_cast<const RenderTexture>(sprite)) return silhouette ? d.white_ : d.TargetOf(rt);
        const std::shared_ptr<const Sprite> sheet = sprite->sheet ? sprite->sheet : sprite;
        if (silhouette) return d.VariantOf(sheet, Variant::Silhouette);
        if (style == DrawStyle::Greyscale) return d.VariantOf(sheet, Variant::Grey);
        const Tex* t = d.TextureOf(sheet);
        return t ? t->texture : nullptr;
    }

    // Hands the collected triangles to SDL in the look's style (and its flash pass).
    void Flush(const WorldLook& look, const std::shared_ptr<const Sprite>& sprite) {
        if (verts.empty() || idx.empty() || look.style == DrawStyle::Hidden) {
            verts.clear();
            idx.clear();
            return;
        }
        SDL_Texture* tex = TextureFor(sprite, look.style, false);
        if (tex) {
            if (look.style == DrawStyle::Greyscale)
                for (auto& v : verts) {
                    const Uint8 g = static_cast<Uint8>(std::lround(0.299 * v.color.r + 0.587 * v.color.g + 0.114 * v.color.b));
                    v.color.r = v.color.g = v.color.b = g;
                }
            Submit(tex, look.style == DrawStyle::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        }
        if (look.flash.r > 0 || look.flash.g > 0 || look.flash.b > 0) {
            if (SDL_Texture* white = TextureFor(sprite, look.style, true)) {
                const SDL_Color c{Byte(look.flash.r), Byte(look.flash.g), Byte(look.flash.b), 255};
                for (auto& v : verts) v.color = {c.r, c.g, c.b, v.color.a};
                Submit(white, SDL_BLENDMODE_ADD);
            }
        }
        verts.clear();
        idx.clear();
    }

    // Every draw sets its blend mode (the textures are shared with the canvases and with the
    // other passes); plain colours go untextured, in the draw blend mode, put back afterwards.
    void Submit(SDL_Texture* tex, SDL_BlendMode mode) {
        d.stats.triangles += static_cast<int>(idx.size() / 3);
        if (tex == d.white_) {
            SDL_SetRenderDrawBlendMode(d.renderer_, mode);
            tex = nullptr;
        } else {
            SDL_SetTextureBlendMode(tex, mode);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        if (RenderGeometry(d.renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                               static_cast<int>(idx.size())) != 0)
            LogSdlError("SDL_RenderGeometry");
        if (!tex) SDL_SetRenderDrawBlendMode(d.renderer_, SDL_BLENDMODE_BLEND);
    }

    // Appends triangles whose corners are all in front of the camera. A triangle reaching past the
    // target (a map floor or a zone tint seen up close) is first cut to the target: SDL's software
    // renderer reads and writes outside its surface for such triangles.
    void AddTriangles(const std::vector<SDL_Vertex>& v, const std::vector<bool>& front, const std::vector<int>& tris) {
        const int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), v.begin(), v.end());
        const float w = targetW > 0 ? targetW : targetH, h = targetH;
        const float minX = 0, maxX = w, minY = 0, maxY = h;
        auto inside = [&](const SDL_Vertex& p) {
            return p.position.x >= minX && p.position.x <= maxX && p.position.y >= minY && p.position.y <= maxY;
        };
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (!front[static_cast<std::size_t>(a)] || !front[static_cast<std::size_t>(b)] || !front[static_cast<std::size_t>(c)])
                continue;
            const auto& va = v[static_cast<std::size_t>(a)];
            const auto& vb = v[static_cast<std::size_t>(b)];
            const auto& vc = v[static_cast<std::size_t>(c)];
            if (h <= 0 || (inside(va) && inside(vb) && inside(vc))) {
                idx.insert(idx.end(), {base + a, base + b, base + c});
                continue;
            }
            const std::vector<SDL_Vertex> cut = ClipToBand({va, vb, vc}, minX, maxX, minY, maxY);
            const int first = static_cast<int>(verts.size());
            verts.insert(verts.end(), cut.begin(), cut.end());
            for (int k = 1; k + 1 < static_cast<int>(cut.size()); ++k) idx.insert(idx.end(), {first, first + k, first + k + 1});
        }
    }

    // The polygon left of a triangle inside the rectangle (Sutherland-Hodgman), its colours and
    // texture coordinates interpolated along the cut edges.
    static std::vector<SDL_Vertex> ClipToBand(std::vector<SDL_Vertex> poly, float minX, float maxX, float minY, float maxY) {
        auto lerp = [](const SDL_Vertex& p, const SDL_Vertex& q, float t) {
            auto mix = [t](float x, float y) { return x + (y - x) * t; };
            auto mixByte = [t](Uint8 x, Uint8 y) {
                return static_cast<Uint8>(std::lround(std::clamp(static_cast<float>(x) + (static_cast<float>(y) - x) * t, 0.0f, 255.0f)));
            };
            SDL_Vertex r;
            r.position = {mix(p.position.x, q.position.x), mix(p.position.y, q.position.y)};
            r.tex_coord = {mix(p.tex_coord.x, q.tex_coord.x), mix(p.tex_coord.y, q.tex_coord.y)};
            r.color = {mixByte(p.color.r, q.color.r), mixByte(p.color.g, q.color.g), mixByte(p.color.b, q.color.b),
                       mixByte(p.color.a, q.color.a)};
            return r;
        };
        // One side at a time: the signed distance inside that side (>= 0 keeps the point).
        const std::function<float(const SDL_Vertex&)> sides[] = {
            [minX](const SDL_Vertex& p) { return p.position.x - minX; }, [maxX](const SDL_Vertex& p) { return maxX - p.position.x; },
            [minY](const SDL_Vertex& p) { return p.position.y - minY; }, [maxY](const SDL_Vertex& p) { return maxY - p.position.y; }};
        for (const auto& distance : sides) {
            if (poly.empty()) break;
            std::vector<SDL_Vertex> out;
            out.reserve(poly.size() + 2);
            for (std::size_t k = 0; k < poly.size(); ++k) {
                const SDL_Vertex& p = poly[k];
                const SDL_Vertex& q = poly[(k + 1) % poly.size()];
                const float dp = distance(p), dq = distance(q);
                if (dp >= 0) out.push_back(p);
                if ((dp >= 0) != (dq >= 0)) out.push_back(lerp(p, q, dp / (dp - dq)));
            }
            poly = std::move(out);
        }
        return poly;
    }

    static SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

    void DrawRenderer(Renderer& r) {
        ++d.stats.renderers;
        if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) return DrawSprite(*s);
        if (auto* m = dynamic_cast<MeshRenderer*>(&r)) {
            const auto mesh = m->DrawnMesh();
            return DrawMesh(r, mesh.get(), r.GetTransform());
        }
        if (auto* k = dynamic_cast<SkinnedMeshRenderer*>(&r)) return DrawMesh(r, k->sharedMesh.get(), k->SpaceTransform());
        if (auto* l = dynamic_cast<LineRenderer*>(&r)) {
            const float wm = l->widthMultiplier;
            return DrawStrip(r, l->WorldPositions(), l->startWidth * wm, l->endWidth * wm, l->startColor, l->endColor, l->loop,
                             l->alignment == LineRenderer::Alignment::TransformZ);
        }
        if (auto* t = dynamic_cast<TrailRenderer*>(&r)) {
            // The head (newest point) takes the start width and colour.
            std::vector<Vector3> pts = t->Points();
            std::reverse(pts.begin(), pts.end());
            return DrawStrip(r, pts, t->startWidth, t->endWidth, t->startColor, t->endColor, false, false);
        }
        if (auto* p = dynamic_cast<ParticleSystemRenderer*>(&r)) {
            if (p->GetGameObject().GetComponentInParent<UIParticle>()) {
                --d.stats.renderers;  // drawn by its canvas
                return;
            }
            return DrawParticles(*p);
        }
        --d.stats.renderers;
    }

    void DrawSprite(SpriteRenderer& sr) {
        if (!sr.sprite) return;
        WorldLook look = LookOf(sr.SharedMaterial().get());
        look.tint = Mul(look.tint, sr.color);
        const std::vector<Vector3> corners = sr.LocalCorners();
        const Rect rect = sr.SpriteRect();
        const Vector2 sheet = sr.SheetSize();
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // top-down texture coordinates
        if (sheet.x > 0 && sheet.y > 0 && sr.sprite->sheet) {
            u0 = rect.x / sheet.x;
            u1 = (rect.x + rect.width) / sheet.x;
            v0 = (sheet.y - rect.y - rect.height) / sheet.y;
            v1 = (sheet.y - rect.y) / sheet.y;
        }
        const Transform& t = sr.GetTransform();
        const SDL_Color c = ToSdl(look.tint);
        auto vertexAt = [&](float fx, float fy, SDL_Vertex& out) {
            // (fx, fy) in 0..1 over the quad from its bottom-left corner.
            const Vector3 local = corners[0] + (corners[3] - corners[0]) * fx + (corners[1] - corners[0]) * fy;
            out.color = c;
            out.tex_coord = {u0 + (u1 - u0) * fx, v1 - (v1 - v0) * fy};
            return Project(t.TransformPoint(local), out.position);
        };
        std::vector<SDL_Vertex> v;
        std::vector<bool> front;
        std::vector<int> tris;
        const float arc = std::clamp(look.arc, 0.0f, 360.0f);
        if (arc <= 0) {
            const float f[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& p : f) {
                SDL_Vertex x;
                front.push_back(vertexAt(p[0], p[1], x));
                v.push_back(x);
            }
            tris = {0, 1, 2, 0, 2, 3};
        } else if (arc < 360) {
            // A fan from the centre over the angles kept: from `arc` degrees clockwise of the top
            // round to the top again, each ray meeting the quad's edge.
            SDL_Vertex centre;
            front.push_back(vertexAt(0.5f, 0.5f, centre));
            v.push_back(centre);
            const int steps = std::max(2, static_cast<int>(std::ceil((360 - arc) / 6)));
            for (int i = 0; i <= steps; ++i) {
                const float deg = arc + (360 - arc) * static_cast<float>(i) / static_cast<float>(steps);
                const float a = deg * kWorldPi / 180;
                const float dx = std::sin(a), dy = std::cos(a);
                const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                SDL_Vertex x;
                front.push_back(vertexAt(0.5f + dx * k, 0.5f + dy * k, x));
                v.push_back(x);
                if (i > 0) tris.insert(tris.end(), {0, i, i + 1});
            }
        }
        Begin(look, sr.sprite);
        AddTriangles(v, front, tris);
    }

    void DrawMesh(Renderer& r, const Mesh* mesh, const Transform& space) {
        if (!mesh || mesh->vertices.empty()) return;
        const std::string problem = mesh->Problem();
        if (!problem.empty()) {
            LogOnce("mesh:" + std::to_string(reinterpret_cast<std::uintptr_t>(mesh)),
                    "mesh '" + (mesh->name.empty() ? std::string("(unnamed)") : mesh->name) + "' of '" + r.GetGameObject().Name() +
                        "' is not drawn: " + problem);
            return;
        }
        std::vector<SDL_Vertex> v(mesh->vertices.size());
        std::vector<bool> front(mesh->vertices.size());
        for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
            const Material* m = r.sharedMaterials.empty()
                                    ? nullptr
                                    : r.sharedMaterials[std::min<std::size_t>(static_cast<std::size_t>(sub), r.sharedMaterials.size() - 1)].get();
            if (sub > 0 && static_cast<std::size_t>(sub) >= r.sharedMaterials.size()) break;  // no material for it
            const WorldLook look = LookOf(m);
            for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
                front[i] = Project(space.TransformPoint(mesh->vertices[i]), v[i].position);
                const Color vc = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
                v[i].color = ToSdl(Mul(look.tint, vc));
                const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
                v[i].tex_coord = {uv.x, 1 - uv.y};
            }
            Begin(look, look.texture);
            AddTriangles(v, front, mesh->GetTriangles(sub));
        }
    }

    // A strip along points, `w0` wide at the first and `w1` at the last.
    void DrawStrip(Renderer& r, const std::vector<Vector3>& pts, float w0, float w1, Color c0, Color c1, bool loop, bool transformZ) {
        if (pts.size() < 2) return;
        const WorldLook look = LookOf(r.SharedMaterial().get());
        const Vector3 camForward = cam.GetTransform().Forward();
        const Vector3 facing = transformZ ? r.GetTransform().Forward() : camForward;
        std::vector<Vector3> path = pts;
        if (loop) path.push_back(pts.front());
        const std::size_t n = path.size();
        std::vector<SDL_Vertex> v;
        std::vector<bool> front;
        std::vector<int> tris;
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 dir = (path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]).Normalized();
            Vector3 side = Vector3::Cross(dir, facing).Normalized();
            if (!cam.orthographic && !transformZ) side = Vector3::Cross(dir, path[i] - cam.GetTransform().Position()).Normalized();
            const float f = static_cast<float>(i) / static_cast<float>(n - 1);
            const float w = (w0 + (w1 - w0) * f) * 0.5f;
            const SDL_Color c = ToSdl(Mul(look.tint, Lerp(c0, c1, f)));
            for (int s = -1; s <= 1; s += 2) {
                SDL_Vertex x;
                x.color = c;
                x.tex_coord = {f, s < 0 ? 1.0f : 0.0f};
                front.push_back(Project(path[i] + side * (w * static_cast<float>(s)), x.position));
                v.push_back(x);
            }
            if (i > 0) {
                const int a = static_cast<int>(2 * (i - 1)), b = static_cast<int>(2 * i);
                tris.insert(tris.end(), {a, a + 1, b + 1, a, b + 1, b});
            }
        }
        Begin(look, look.texture);
        AddTriangles(v, front, tris);
    }

    void DrawParticles(ParticleSystemRenderer& pr) {
        const ParticleSystem* ps = pr.System();
        if (!ps || ps->Particles().empty()) return;
        const WorldLook look = LookOf(pr.SharedMaterial().get());
        const Transform& ct = cam.GetTransform();
        const Vector3 right = ct.Right(), up = ct.Up();
        std::vector<SDL_Vertex> v;
        std::vector<bool> front;
        std::vector<int> tris;
        for (const auto& p : ps->Particles()) {
            const Vector3 centre = ps->WorldPosition(p);
            const float h = p.size * 0.5f;
            const SDL_Color c = ToSdl(Mul(look.tint, ps->CurrentColor(p)));
            const int base = static_cast<int>(v.size());
            const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex x;
                x.color = c;
                x.tex_coord = {uv[k][0], uv[k][1]};
                front.push_back(Project(centre + right * (corner[k][0] * h) + up * (corner[k][1] * h), x.position));
                v.push_back(x);
            }
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        Begin(look, look.texture);
        AddTriangles(v, front, tris);
    }
};

SDL_Texture* CanvasDrawer::TargetOf(const std::shared_ptr<const RenderTexture>& texture) {
    if (!texture || !texture->IsCreated()) return nullptr;
    auto it = targets_.find(texture.get());
    if (it != targets_.end()) {
        int w = 0, h = 0;
        if (!it->second.first.expired() && it->second.second &&
            SDL_QueryTexture(it->second.second, nullptr, nullptr, &w, &h) == 0 && w == texture->width && h == texture->height)
            return it->second.second;
        if (it->second.second) SDL_DestroyTexture(it->second.second);
        targets_.erase(it);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // point filtered
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture->width, texture->height);
    if (!t) {
        LogSdlError("SDL_CreateTexture(target)");
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    targets_[texture.get()] = {texture, t};
    return t;
}

namespace {

// A box blur of radius r (horizontal, then vertical) over an RGBA32 surface, on premultiplied
// colour; pixels outside the picture count as transparent, so its edges soften too.
void BoxBlur(SDL_Surface* s, int r) {
    const int w = s->w, h = s->h;
    if (r <= 0 || w <= 0 || h <= 0) return;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> a(n * 4), b(n * 4);
    auto at = [w](int x, int y) { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4; };
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * 4;
            const std::size_t i = at(x, y);
            for (int c = 0; c < 3; ++c) a[i + static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(p[c]) * p[3];
            a[i + 3] = static_cast<std::uint32_t>(p[3]) * 255u;
        }
    }
    const std::uint32_t span = static_cast<std::uint32_t>(2 * r + 1);
    // One pass along x (dx = 1) or y: b = the mean of a over [-r, r] around each pixel.
    auto pass = [&](const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out, bool alongX) {
        const int len = alongX ? w : h, lines = alongX ? h : w;
        for (int l = 0; l < lines; ++l)
            for (int c = 0; c < 4; ++c) {
                auto idx = [&](int k) { return (alongX ? at(k, l) : at(l, k)) + static_cast<std::size_t>(c); };
                std::uint64_t sum = 0;
                for (int k = 0; k <= std::min(r, len - 1); ++k) sum += in[idx(k)];
                for (int k = 0; k < len; ++k) {
                    out[idx(k)] = static_cast<std::uint32_t>((sum + span / 2) / span);
                    if (k + r + 1 < len) sum += in[idx(k + r + 1)];
                    if (k - r >= 0) sum -= in[idx(k - r)];
                }
            }
    };
    pass(a, b, true);
    pass(b, a, false);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = row + x * 4;
            const std::size_t i = at(x, y);
            const std::uint32_t alpha = a[i + 3];  // alpha x 255
            for (int c = 0; c < 3; ++c)
                p[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (a[i + static_cast<std::size_t>(c)] * 255u + alpha / 2) / alpha));
            p[3] = static_cast<std::uint8_t>((alpha + 127) / 255);
        }
    }
}

}  // namespace

SDL_Texture* CanvasDrawer::VariantOf(const std::shared_ptr<const Sprite>& sprite, Variant kind, int blur) {
    blur = std::clamp(blur, 0, 64);
    const auto key = std::make_pair(sprite.get(), static_cast<int>(kind) | (blur << 4));
    auto it = variants_.find(key);
    if (it != variants_.end()) {
        if (!it->second.first.expired()) return it->second.second;
        if (it->second.second) SDL_DestroyTexture(it->second.second);
        variants_.erase(it);
    }
    SDL_Texture* out = nullptr;
    if (!sprite->bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
        SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (s) {
            if (kind != Variant::Plain)
                for (int y = 0; y < s->h; ++y) {
                    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
                    for (int x = 0; x < s->w; ++x) {
                        std::uint8_t* p = row + x * 4;
                        const std::uint8_t g = kind == Variant::Silhouette
                                                   ? 255
                                                   : static_cast<std::uint8_t>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
                        p[0] = p[1] = p[2] = g;
                    }
                }
            BoxBlur(s, blur);
            out = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (!out) LogSdlError("SDL_CreateTextureFromSurface");
            ++stats.variants;
        }
    }
    variants_[key] = {sprite, out};
    return out;
}

SDL_Texture* CanvasDrawer::VariantOfTexture(SDL_Texture* texture, Variant v, int blur) {
    if (v == Variant::Plain && blur <= 0) return texture;
    if (texture == white_) return white_;
    auto it = owners_.find(texture);
    if (it == owners_.end()) return texture;
    auto sprite = it->second.lock();
    if (!sprite) return texture;
    SDL_Texture* out = VariantOf(sprite, v, blur);
    return out ? out : texture;
}

void CanvasDrawer::DrawWorld(Engine& engine) {
    std::vector<Camera*> cams;
    for (Camera* c : engine.ActiveCameras())
        if (c->IsActiveAndEnabled()) cams.push_back(c);
    if (cams.empty()) return;
    // Cameras with a target first (what they draw is shown by later ones), then by depth.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->ActiveTarget() != nullptr, tb = b->ActiveTarget() != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    int screenW = 0, screenH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &screenW, &screenH) != 0) LogSdlError("SDL_GetRendererOutputSize");
    std::vector<Canvas*> worldCanvases;
    for (Canvas* c : engine.ActiveCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->renderMode == Canvas::RenderMode::WorldSpace) worldCanvases.push_back(c);
    Camera* main = Camera::Main();
    for (Camera* cam : cams) {
        RenderTexture* target = cam->ActiveTarget();
        SDL_Texture* targetTex = nullptr;
        if (target) {
            targetTex = TargetOf(std::static_pointer_cast<const RenderTexture>(cam->targetTexture));
            if (!targetTex || SDL_SetRenderTarget(renderer_, targetTex) != 0) continue;
        }
        const float tw = target ? static_cast<float>(target->width) : static_cast<float>(screenW);
        const float th = target ? static_cast<float>(target->height) : static_cast<float>(screenH);
        const Rect vr = cam->viewportRect;
        SDL_Rect clip{static_cast<int>(std::lround(vr.x * tw)), static_cast<int>(std::lround((1 - vr.y - vr.height) * th)),
                      static_cast<int>(std::lround(vr.width * tw)), static_cast<int>(std::lround(vr.height * th))};
        if (clip.w <= 0 || clip.h <= 0) {
            if (target) SDL_SetRenderTarget(renderer_, nullptr);
            continue;
        }
        ++stats.cameras;
        SDL_RenderSetClipRect(renderer_, &clip);
        if (cam->clearFlags == Camera::ClearFlags::Skybox || cam->clearFlags == Camera::ClearFlags::SolidColor) {
            const Color bg = cam->backgroundColor;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), Byte(bg.a));
            RenderFillRect(renderer_, &clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        WorldPass pass{*this, *cam, th, {}, {}, {}, {}};
        pass.targetW = tw;
        for (Renderer* r : cam->RenderersInDrawOrder()) pass.DrawRenderer(*r);
        pass.End();
        for (Canvas* canvas : worldCanvases) {
            const Camera* shows = canvas->worldCamera.Get() ? canvas->worldCamera.Get() : main;
            if (shows != cam) continue;
            const int layer = canvas->GetGameObject().Layer();
            if (layer >= 0 && layer < 32 && ((cam->cullingMask >> layer) & 1u) == 0) continue;
            DrawCanvasTree(*canvas, cam, th);
            SDL_RenderSetClipRect(renderer_, &clip);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (target) SDL_SetRenderTarget(renderer_, nullptr);
    }
}

}  // namespace engine::window
