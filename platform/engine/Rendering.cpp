/*
 * Keeps the data that drawing reads: tables of shaders and sorting layers, materials, meshes,
 * sprite corners, line and trail points, and particles. The two tables are process-wide and used
 * under their mutexes, while shader globals belong to the current engine. Material colours, floats
 * and vectors are looked up in the material first, then in its shader's declared defaults, and end
 * in a fixed fallback. Asking a renderer for its materials replaces its shared ones by copies of
 * its own. A playing particle system ages and moves its particles each update, removes the expired
 * ones and then emits new ones.
 */
#include "platform/engine/Rendering.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

// Guards the table, not the shaders: those are const once registered, so they are read without the
// lock.
std::mutex gShadersMutex;

// The built-in shaders share one property list, so HasProperty and the defaults answer alike for
// each of them; only name, style and queue differ.
Shader Builtin(std::string name, DrawStyle style, int queue) {
    using K = ShaderProperty::Kind;
    Shader s{std::move(name), style, queue, {}};
    // A getter reads just the field that fits the property's kind, so the white in the float,
    // texture and vector rows is filler.
    s.properties = {
        {"_Color", K::Color, Color::White(), 0, {}},
        {"_MainTex", K::Texture, Color::White(), 0, {}},
        {"_Main_Texture", K::Texture, Color::White(), 0, {}},
        {"_Flash", K::Color, Color::Clear(), 0, {}},
        {"_Arc1", K::Float, Color::White(), 0, {}},
        {"_Hot", K::Float, Color::White(), 0, {}},
        {"_HotColor", K::Color, Color{1, 0.45f, 0.1f, 1}, 0, {}},
        {"_SpriteData", K::Vector, Color::White(), 0, {}},
    };
    return s;
}

// Filled on first use. Callers hold gShadersMutex, as the returned map is the live one.
std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& ShaderTable() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> table = [] {
        std::map<std::string, std::shared_ptr<const Shader>, std::less<>> t;
        for (auto s : {Builtin("Standard", DrawStyle::Transparent, 2000), Builtin("Sprites/Default", DrawStyle::Transparent, 3000),
                       Builtin("UI/Default", DrawStyle::Transparent, 3000),
                       Builtin("Unlit/Transparent", DrawStyle::Transparent, 3000),
                       Builtin("Unlit/Additive", DrawStyle::Additive, 3000),
                       Builtin("Unlit/Greyscale", DrawStyle::Greyscale, 3000)})
        {
            // The key is copied before the shader is moved from; in an assignment the right side
            // runs first, so s.name would be empty by the time it was used as the key.
            std::string key = s.name;
            t[std::move(key)] = std::make_shared<const Shader>(std::move(s));
        }
        return t;
    }();
    return table;
}

std::mutex gLayersMutex;
// The transparent comparison lets a string_view be looked up without building a string. Callers
// hold gLayersMutex.
std::map<std::string, int, std::less<>>& LayerTable() {
    static std::map<std::string, int, std::less<>> t{{"Default", 0}};
    return t;
}

// Returns a pointer into the map, or null for a missing name, so a stored zero can be told from no
// value. The pointer survives insertions, as map nodes do not move.
template <typename M>
auto Lookup(const M& m, std::string_view n) -> const typename M::mapped_type* {
    auto it = m.find(n);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

const ShaderProperty* Shader::Property(std::string_view n) const {
    for (const auto& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

// The raw pointer may be used after the lock is released, because Register keeps replaced
// declarations alive.
const Shader* Shaders::Find(std::string_view name) {
    std::lock_guard lock(gShadersMutex);
    auto& t = ShaderTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

void Shaders::Register(Shader shader) {
    std::lock_guard lock(gShadersMutex);
    // Earlier declarations stay alive: materials may hold pointers to them.
    static std::vector<std::shared_ptr<const Shader>> replaced;
    // The key is a fresh copy of the name, so the shader can still be moved below. For a new name
    // the slot is null and nothing has to be kept.
    auto& slot = ShaderTable()[std::string(shader.name)];
    if (slot) replaced.push_back(slot);
    auto made = std::make_shared<const Shader>(std::move(shader));
    slot = std::move(made);
}

// Looked up once and kept, so registering another shader under this name later does not change the
// default. The name is present from the table's first use and entries are not erased, so the
// pointer is not null.
const Shader& Shaders::Default() {
    static const Shader* s = Find("Unlit/Transparent");
    return *s;
}

// Adding a name again overwrites its value.
void SortingLayers::Add(std::string name, int value) {
    std::lock_guard lock(gLayersMutex);
    LayerTable()[std::move(name)] = value;
}

// An unknown name gets 0, the value "Default" starts with, so a misspelt layer sorts there without
// an error.
int SortingLayers::ValueOf(std::string_view name) {
    std::lock_guard lock(gLayersMutex);
    const int* v = Lookup(LayerTable(), name);
    return v ? *v : 0;
}

// True for a value set on the material, even if its shader does not declare the name, and for a
// declared property that was not set.
bool Material::HasProperty(std::string_view n) const {
    if (colors_.count(n) || floats_.count(n) || vectors_.count(n) || textures_.count(n)) return true;
    const engine::Shader* s = ShaderInfo();
    return s && s->Property(n);
}
// Equal names give the same string, so a material can hold the reference without owning a copy.
// The set grows by one entry per distinct name and does not shrink.
const std::string& Material::KeptShaderName(std::string_view shader) {
    static std::mutex guard;
    // Nodes never move, so their strings stay put; never freed, so a material destroyed at exit
    // still names a live string.
    static auto* const names = new std::set<std::string, std::less<>>();
    const std::lock_guard<std::mutex> lock(guard);
    auto it = names->find(shader);
    if (it == names->end()) it = names->emplace(shader).first;
    return *it;
}

// A declared property of another kind does not count: reading "_Arc1", a float, as a colour gives
// white unless the material has a colour stored under that name.
Color Material::GetColor(std::string_view n) const {
    if (const Color* c = Lookup(colors_, n)) return *c;
    const engine::Shader* s = ShaderInfo();
    const ShaderProperty* p = s ? s->Property(n) : nullptr;
    return p && p->kind == ShaderProperty::Kind::Color ? p->color : Color::White();
}
float Material::GetFloat(std::string_view n) const {
    if (const float* f = Lookup(floats_, n)) return *f;
    const engine::Shader* s = ShaderInfo();
    const ShaderProperty* p = s ? s->Property(n) : nullptr;
    return p && p->kind == ShaderProperty::Kind::Float ? p->value : 0.0f;
}
Vector4 Material::GetVector(std::string_view n) const {
    if (const Vector4* v = Lookup(vectors_, n)) return *v;
    const engine::Shader* s = ShaderInfo();
    const ShaderProperty* p = s ? s->Property(n) : nullptr;
    return p && p->kind == ShaderProperty::Kind::Vector ? p->vector : Vector4{};
}
// Only textures set on the material are found; a texture property declared by the shader has no
// default image, so the result is null.
std::shared_ptr<Sprite> Material::GetTexture(std::string_view n) const {
    const auto* t = Lookup(textures_, n);
    return t ? *t : nullptr;
}
Vector2 Material::GetTextureScale(std::string_view n) const {
    const Vector2* v = Lookup(scales_, n);
    return v ? *v : Vector2{1, 1};
}
Vector2 Material::GetTextureOffset(std::string_view n) const {
    const Vector2* v = Lookup(offsets_, n);
    return v ? *v : Vector2{0, 0};
}
// A negative renderQueue means "take the shader's"; 0 is a real queue. A material without a shader
// uses the default shader's queue.
int Material::RenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    const engine::Shader* s = ShaderInfo();
    return s ? s->renderQueue : Shaders::Default().renderQueue;
}
namespace {
// Sets a value by name, making the key only for a new name (the globals are set every frame).
template <typename M, typename V>
void Assign(M& m, std::string_view n, V v) {
    if (auto it = m.find(n); it != m.end())
        it->second = v;
    else
        m.emplace(std::string(n), v);
}
}  // namespace

// The globals belong to Engine::Current(), so a value set under one engine is not seen under
// another.
void Material::SetGlobalFloat(std::string_view n, float v) { Assign(Engine::Current().GetShaderGlobals().floats, n, v); }
float Material::GetGlobalFloat(std::string_view n) {
    const float* f = Lookup(Engine::Current().GetShaderGlobals().floats, n);
    return f ? *f : 0.0f;
}
void Material::SetGlobalVector(std::string_view n, Vector4 v) { Assign(Engine::Current().GetShaderGlobals().vectors, n, v); }
Vector4 Material::GetGlobalVector(std::string_view n) {
    const Vector4* v = Lookup(Engine::Current().GetShaderGlobals().vectors, n);
    return v ? *v : Vector4{};
}

// Sub-mesh 0 lives in `triangles`, so the list holds one fewer: a count of 3 gives 2 extra lists.
// Counts below 1 are taken as 1, and shrinking drops the indices of the lists cut off.
void Mesh::SetSubMeshCount(int n) { moreSubMeshes_.resize(static_cast<std::size_t>(std::max(1, n) - 1)); }

// The sub-mesh has to exist already: call SetSubMeshCount first, as this throws rather than grow
// the list.
void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) throw std::out_of_range("subMesh");
    if (subMesh == 0)
        triangles = std::move(indices);
    else
        moreSubMeshes_[static_cast<std::size_t>(subMesh - 1)] = std::move(indices);
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) throw std::out_of_range("subMesh");
    return subMesh == 0 ? triangles : moreSubMeshes_[static_cast<std::size_t>(subMesh - 1)];
}

// Has to be called again after the vertices change; nothing updates the bounds by itself.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Stored as centre and full size, not half extents: x from -1 to 3 gives centre 1 and size 4.
    bounds = {(lo + hi) * 0.5f, hi - lo};
}

// Describes the first fault found, or returns an empty string if there is none. It looks at vertex
// positions and indices only, not at normals or texture coordinates.
std::string Mesh::Problem() const {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not a number";
    }
    for (int s = 0; s < SubMeshCount(); ++s) {
        const auto& t = GetTriangles(s);
        // A triangle list must divide by three: 7 indices would leave one over.
        if (t.size() % 3 != 0) return "sub-mesh " + std::to_string(s) + " has " + std::to_string(t.size()) + " indices, not triples";
        for (int i : t)
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
                return "index " + std::to_string(i) + " out of range (" + std::to_string(vertices.size()) + " vertices)";
    }
    return {};
}

// Corners run bottom-left, top-left, top-right, bottom-right, and the texture coordinates follow
// the same order. Both triangles share the diagonal from corner 0 to corner 2, and the normals
// point to -Z.
std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float x = w / 2, y = h / 2;
    m->vertices = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

// A flat ring in the XZ plane with normals up. Each step adds an inner vertex at an even index and
// its outer partner right after it. Fewer than three segments are raised to three.
std::shared_ptr<Mesh> Mesh::Ring(int segments, float inner, float outer) {
    auto m = std::make_shared<Mesh>();
    m->name = "Ring";
    const int n = std::max(3, segments);
    constexpr float kTwoPi = 6.28318530717958647692f;
    for (int i = 0; i < n; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
        const float c = std::cos(a), s = std::sin(a);
        m->vertices.push_back({c * inner, 0, s * inner});
        m->vertices.push_back({c * outer, 0, s * outer});
        const float u = static_cast<float>(i) / static_cast<float>(n);
        m->uv.push_back({u, 0});
        m->uv.push_back({u, 1});
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: with n = 3 the last step has a = 4 and b = 0, giving
        // triangles 4, 5, 1 and 4, 1, 0.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        m->triangles.insert(m->triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    m->normals.assign(m->vertices.size(), {0, 1, 0});
    m->RecalculateBounds();
    return m;
}

// Replaces the first slot only; further materials stay. The next call of Materials makes a copy of
// the new one.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

// Gives this renderer copies it can change without touching other users of the shared materials.
// Repeated calls return the same copies until a slot of sharedMaterials is swapped.
const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    // Copy each shared material once; a shared material swapped since gets a new copy.
    instanced_.resize(sharedMaterials.size());
    instancedFrom_.resize(sharedMaterials.size(), nullptr);
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        const auto& shared = sharedMaterials[i];
        if (!shared) {
            // Dropping the copy here makes a later material in this slot get a fresh one.
            instanced_[i] = nullptr;
            continue;
        }
        if (shared.get() == instanced_[i].get()) continue;  // already this renderer's own
        if (!instanced_[i] || instancedFrom_[i] != shared.get()) {
            instanced_[i] = std::make_shared<Material>(*shared);
            instanced_[i]->name = shared->name + " (Instance)";
            instancedFrom_[i] = shared.get();
        }
        // The copy is written back, so whatever reads sharedMaterials sees the changes made to it.
        // `shared` refers to this very slot, so from here on it names the copy and no longer the
        // original.
        sharedMaterials[i] = instanced_[i];
        instancedFrom_[i] = instanced_[i].get();
    }
    return instanced_;
}

// Copies the materials of all slots, not just the first, since it goes through Materials. Null
// when the renderer has no slots.
std::shared_ptr<Material> Renderer::GetMaterial() {
    const auto& m = Materials();
    return m.empty() ? nullptr : m[0];
}

// A mesh set on the renderer itself wins over the one in the object's mesh filter.
std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    if (mesh) return mesh;
    const MeshFilter* f = GetGameObject().GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

// Falls back to the renderer's own transform when no root bone is set or the bone is gone.
const Transform& SkinnedMeshRenderer::SpaceTransform() const {
    if (GameObject* bone = rootBone.Get()) return bone->GetTransform();
    return GetTransform();
}

// The cut-out counts only if there is a sheet and the cut-out has an area; otherwise the sprite is
// its whole image.
Rect SpriteRenderer::SpriteRect() const {
    if (!sprite) return {};
    if (sprite->sheet && sprite->rect.width > 0 && sprite->rect.height > 0) return sprite->rect;
    return {0, 0, static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

// The size of the image that SpriteRect is measured in: the sheet if there is one, else the sprite
// itself.
Vector2 SpriteRenderer::SheetSize() const {
    if (!sprite) return {};
    const Sprite& sheet = sprite->sheet ? *sprite->sheet : *sprite;
    return {static_cast<float>(sheet.width), static_cast<float>(sheet.height)};
}

// Gives four corners even without a sprite, so callers need not check the count.
std::vector<Vector3> SpriteRenderer::LocalCorners() const {
    if (!sprite) return std::vector<Vector3>(4);
    const Rect r = SpriteRect();
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    // The pivot is in pixels from the sprite's lower-left corner. A 200x100 sprite at 100 pixels
    // per unit with pivot (100, 50) spans -1 to 1 and -0.5 to 0.5.
    float x0 = -sprite->pivot.x / ppu, y0 = -sprite->pivot.y / ppu;
    float x1 = x0 + r.width / ppu, y1 = y0 + r.height / ppu;
    // Mirrors about the pivot, not the middle: with the pivot at the left edge, 0 to 2 becomes 0
    // to -2. A single flip also reverses the winding of the corners.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    return {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
}

// Replaces an existing point only; the list has to be sized beforehand.
void LineRenderer::SetPosition(std::size_t index, Vector3 p) {
    if (index >= positions.size()) throw std::out_of_range("index");
    positions[index] = p;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

std::vector<Vector3> TrailRenderer::Points() const {
    std::vector<Vector3> out;
    for (auto& p : points_) out.push_back(p.p);
    return out;
}

void TrailRenderer::OnLateUpdate() {
    const double now = GetEngine().GetClock().time;
    // `time` is the trail's own member, how long a point lasts, not the clock. This runs before
    // the emitting check, so a trail that stopped emitting still fades out.
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.t > time; }), points_.end());
    if (!emitting) return;
    const Vector3 pos = GetTransform().Position();
    // A point is added only after a move, so an object at rest does not pile up equal points.
    if (points_.empty() || !(points_.back().p == pos)) points_.push_back({pos, now});
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    GetGameObject().ForEachComponentInChildren<ParticleSystem>(f, true);
}

// EmitOne and OnCloned call this only while the list has no capacity, so the settings should be
// final before the first emission.
void ParticleSystem::ReserveExpected() {
    // Room for what the settings keep alive at once (the rate over a lifetime, and the bursts),
    // so that the list does not grow step by step while the system warms up.
    double expected = std::ceil(std::max(0.0f, emissionRate) * std::max(0.0f, startLifetime));
    for (const Burst& b : bursts) expected += std::max(0, b.count);
    // A rate of 20 over 1.5 seconds plus a burst of 30 reserves 60. The inner max keeps the upper
    // bound at 1 or more, as std::clamp needs ordered bounds, and the lower bound of 1 leaves a
    // capacity that is not zero, so the estimate is not repeated.
    particles_.reserve(static_cast<std::size_t>(std::clamp(expected, 1.0, static_cast<double>(std::max(1, maxParticles)))));
}

void ParticleSystem::OnCloned(const CloneMap& map) {
    Component::OnCloned(map);
    // A copy (a pool's, made while the match loads) takes its room now, not in the frame of its
    // first emission.
    if (particles_.capacity() == 0) ReserveExpected();
}

// Starts this system alone; whether a child system starts is decided by its own playOnAwake.
void ParticleSystem::OnCreate() {
    if (playOnAwake) Play(false);
}

// A paused system goes on where it was, and one still emitting is left alone. Otherwise it starts
// from time zero, and particles still alive from the last run stay.
void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_ && p.emitting_) return;
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0;
        p.nextBurst_ = 0;
        p.emitAccumulator_ = 0;
        // Each start reseeds the generator, so runs with the same settings and steps draw the same
        // numbers.
        p.rng_ = p.randomSeed;
        ++p.plays_;
    });
}

// Ends emission only. Clearing the pause lets the living particles age out, and OnUpdate ends the
// playing state after the last of them.
void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.emitting_ = false;
        p.paused_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

// Removes the living particles but does not stop emission, so a playing system fills up again.
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::Random01() {
    // splitmix64: a seed gives the same sequence on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// The order of the random draws is part of the result: adding, removing or swapping one changes
// what a given seed produces.
void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not put off until there is room.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    if (particles_.capacity() == 0) ReserveExpected();
    constexpr float kTwoPi = 6.28318530717958647692f;
    constexpr float kDeg = 3.14159265358979323846f / 180.0f;
    Vector3 pos, dir{0, 0, 1};
    if (shape.enabled) {
        switch (shape.type) {
            case Shape::Type::Sphere: {
                // An evenly drawn height with an even angle spreads directions evenly over the
                // sphere. The max keeps rounding from handing the square root a negative number.
                const float zz = Random01() * 2 - 1, a = Random01() * kTwoPi, r = std::sqrt(std::max(0.0f, 1 - zz * zz));
                dir = {r * std::cos(a), r * std::sin(a), zz};
                // The cube root evens out the volume: a draw of 0.125 lands at half the radius,
                // which encloses an eighth of the ball.
                pos = dir * (shape.radius * std::cbrt(Random01()));
                break;
            }
            // The square root evens out the area: a draw of 0.25 lands at half the radius, which
            // encloses a quarter of the disc.
            case Shape::Type::Circle: {
                // In the local XY plane, moving outward.
                const float a = Random01() * kTwoPi, r = shape.radius * std::sqrt(Random01());
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * r;
                break;
            }
            case Shape::Type::Cone: {
                const float a = Random01() * kTwoPi, r = std::sqrt(Random01());
                // The same r sets the start point and the tilt, so particles at the rim lean
                // outward most and the middle one goes straight ahead. At 30 degrees the sideways
                // part is 0.5 at the rim against 1 forward.
                const float spread = std::sin(shape.angle * kDeg) * r;
                pos = Vector3{std::cos(a), std::sin(a), 0} * (shape.radius * r);
                dir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.Normalized();
                break;
            }
            case Shape::Type::Box:
                // The direction stays the local +Z set above. The draws inside the braces run left
                // to right, so x, y and z take theirs in a fixed order.
                pos = {(Random01() - 0.5f) * shape.boxSize.x, (Random01() - 0.5f) * shape.boxSize.y,
                       (Random01() - 0.5f) * shape.boxSize.z};
                break;
        }
    }
    Particle p;
    p.velocity = dir * startSpeed;
    p.position = pos;
    // In world space the particle is placed once, at birth, and does not follow the object
    // afterwards. The velocity is only rotated, so the object's scale does not change the speed.
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.Rotation() * p.velocity;
    }
    p.size = startSize;
    p.color = startColor;
    p.lifetime = startLifetime;
    // Drawn once per particle and kept for its life.
    p.gravity = gravityModifier.At(Random01());
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

// Fades by the share of life used up. A lifetime of zero or less skips the curve, which avoids
// dividing by zero, and the clamp keeps the curve from raising the alpha above the start colour's.
Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.color;
    if (alphaOverLifetimeEnabled && p.lifetime > 0) c.a *= std::clamp(alphaOverLifetime.Evaluate(p.age / p.lifetime), 0.0f, 1.0f);
    return c;
}

void ParticleSystem::OnUpdate() {
    if (paused_ || !playing_) return;
    const Clock& c = GetEngine().GetClock();
    const float dt = static_cast<float>(useUnscaledTime ? c.unscaledDeltaTime : c.deltaTime) * simulationSpeed;
    // With no time passed, for instance at a simulation speed of 0, nothing ages and nothing is
    // emitted.
    if (dt <= 0) return;
    // Gravity pulls down world Y, in the frame the particles are kept in. The object's world
    // rotation (a walk up its parents) is read only when a particle feels gravity: most systems
    // emit with a gravity modifier of 0.
    if (!particles_.empty()) {
        const bool pulled = std::any_of(particles_.begin(), particles_.end(), [](const Particle& p) { return p.gravity != 0; });
        if (pulled) {
            const Vector3 down = simulationSpace == SimulationSpace::World ? Vector3{0, -1, 0}
                                                                          : GetTransform().Rotation().Inverse() * Vector3{0, -1, 0};
            // The velocity changes before the position, so a step already moves with the new
            // speed. Swapping the two lines would alter every falling path slightly.
            for (auto& p : particles_) {
                p.age += dt;
                p.velocity += down * (9.81f * p.gravity * dt);
                p.position += p.velocity * dt;
            }
        } else {
            for (auto& p : particles_) {
                p.age += dt;
                p.position += p.velocity * dt;
            }
        }
    }
    // Removal comes before emission, so expired particles make room under maxParticles, and new
    // ones start at age 0 without being moved in their first frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        const float before = time_;
        time_ += dt;
        // Stops at the first burst still ahead, so the bursts have to be listed in order of time.
        for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
            if (emissionEnabled && bursts[nextBurst_].time >= before) Emit(bursts[nextBurst_].count);
        if (emissionEnabled) emitAccumulator_ += emissionRate * dt;
        // Whole particles are emitted and the fraction is carried over. At 20 per second and steps
        // of 0.02 the sum goes 0.4, 0.8, 1.2: the third step emits one and keeps 0.2.
        const int whole = static_cast<int>(emitAccumulator_);
        if (whole > 0) {
            emitAccumulator_ -= static_cast<float>(whole);
            Emit(whole);
        }
        if (time_ >= duration) {
            if (looping) {
                time_ -= duration;
                nextBurst_ = 0;
            } else {
                // Only emission ends here; the particles already out live on.
                emitting_ = false;
            }
        }
    }
    // Playing ends only when emission is over and the last particle has gone; until then the
    // updates have to go on, or the remaining particles would freeze.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

ParticleSystem* ParticleSystemRenderer::System() const { return GetGameObject().GetComponent<ParticleSystem>(); }

}  // namespace engine
