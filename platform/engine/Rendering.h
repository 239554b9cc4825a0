#pragma once
// Rendering state the backend draws: shaders and materials with named properties, renderers
// (mesh, skinned mesh, sprite, line, trail, particles), meshes built in code, render textures and
// sorting layers. Headless code sets and reads all of it; the window backend only draws it
// (docs/engine.md, "World rendering").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace engine {

class Camera;

// How the backend draws a material's shader.
enum class DrawStyle {
    Transparent,  // texture x "_Color" x vertex colour, alpha blended; "_Flash" rgb added on top
    Additive,     // the same, added to what is below
    Greyscale,    // as Transparent, then grey (r = g = b)
    Hidden,       // draws nothing (passes that only matter to a graphics card, such as a dither)
};

// A property a shader declares, with its default value.
struct ShaderProperty {
    enum class Kind { Color, Float, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    Color color = Color::White();
    float value = 0;
    Vector4 vector;
};

struct Shader {
    std::string name;
    DrawStyle style = DrawStyle::Transparent;
    int renderQueue = 2000;
    std::vector<ShaderProperty> properties;
    // Multiplied into the material's tint when the 2D window draws it (how a stand-in shows a
    // shader whose own look lives on a graphics card).
    Color drawTint = Color::White();
    const ShaderProperty* Property(std::string_view propertyName) const;
};

// The registry of shaders by name (process-wide declarations, like the shader files of a build).
// Built in: "Standard", "Sprites/Default", "UI/Default", "Unlit/Transparent", "Unlit/Additive",
// "Unlit/Greyscale", each declaring "_Color" (white), "_MainTex", "_Flash" (clear), "_Arc1" (0),
// "_Hot" (0), "_HotColor", "_Main_Texture" and "_SpriteData".
namespace Shaders {
// Null when no shader has that name.
const Shader* Find(std::string_view name);
// Adds or replaces a shader.
void Register(Shader shader);
// What an unknown shader draws as.
const Shader& Default();
}  // namespace Shaders

// Values every material of one engine sees ("_DangerZoneEnabled", ...).
struct ShaderGlobals {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
};

// A material names its shader through the one stored copy of that name (names are kept for the
// program's life, one per distinct name): copying a material or switching it between shaders
// never copies a name.
class Material {
public:
    explicit Material(std::string_view shader = "Standard") : shader_(&KeptShaderName(shader)) {}
    std::string name;
    const std::string& ShaderName() const { return *shader_; }
    const std::string& Shader() const { return *shader_; }
    void SetShader(std::string_view shader) {
        if (*shader_ != shader) shader_ = &KeptShaderName(shader);
    }
    // The shader's declaration, null when the name is not registered.
    const engine::Shader* ShaderInfo() const { return Shaders::Find(*shader_); }
    // The stored copy of a shader name (made the first time the name is seen; thread-safe).
    static const std::string& KeptShaderName(std::string_view shader);

    // True when the property was set or the shader declares it.
    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, Color c) { colors_[std::string(name)] = c; }
    // The colour set, else the shader's default, else white.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { floats_[std::string(name)] = static_cast<float>(v); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, Vector4 v) { vectors_[std::string(name)] = v; }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Sprite> t) { textures_[std::string(name)] = std::move(t); }
    std::shared_ptr<Sprite> GetTexture(std::string_view name) const;
    // Scale and offset of a texture's coordinates (default (1, 1) and (0, 0)).
    void SetTextureScale(std::string_view name, Vector2 s) { scales_[std::string(name)] = s; }
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 o) { offsets_[std::string(name)] = o; }
    Vector2 GetTextureOffset(std::string_view name) const;
    // "_MainTex".
    std::shared_ptr<Sprite> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Sprite> t) { SetTexture("_MainTex", std::move(t)); }
    Color GetMainColor() const { return GetColor("_Color"); }

    // -1: the shader's queue.
    int renderQueue = -1;
    int RenderQueue() const;

    // Shader-wide values of the current engine (each engine has its own).
    static void SetGlobalFloat(std::string_view name, float v);
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalInt(std::string_view name, int v) { SetGlobalFloat(name, static_cast<float>(v)); }
    static int GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }
    static void SetGlobalVector(std::string_view name, Vector4 v);
    static Vector4 GetGlobalVector(std::string_view name);

private:
    const std::string* shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> scales_, offsets_;
};

struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

// A mesh built in code. Every vertex and index is kept as given (degenerate triangles and
// repeated vertices too); `triangles` is sub-mesh 0.
struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    Bounds bounds;
    bool dynamic = false;

    // Empty as a new mesh of the same name; the lists keep their storage, so a mesh rebuilt
    // every frame (a shrinking ring) allocates nothing once they have grown.
    void Clear() {
        vertices.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
        bounds = Bounds{};
        dynamic = false;
        moreSubMeshes_.clear();
    }
    int SubMeshCount() const { return 1 + static_cast<int>(moreSubMeshes_.size()); }
    void SetSubMeshCount(int n);
    void SetTriangles(std::vector<int> indices, int subMesh);
    const std::vector<int>& GetTriangles(int subMesh) const;
    void RecalculateBounds();
    // Marks a mesh rewritten often (a hint only).
    void MarkDynamic() { dynamic = true; }
    // Why the mesh cannot be drawn (an index out of range, indices not in triples, a vertex that
    // is not a number), or empty when it can.
    std::string Problem() const;

    // A quad of that size in the XY plane, centred on the origin.
    static std::shared_ptr<Mesh> Quad(float width, float height);
    // A flat ring in the XZ plane around the origin: `segments` inner and outer vertex pairs
    // (uv x along the ring, y 0 inside and 1 outside), two triangles per segment.
    static std::shared_ptr<Mesh> Ring(int segments, float innerRadius, float outerRadius);

private:
    std::vector<std::vector<int>> moreSubMeshes_;
};

// Sorting layers by name: "Default" is 0; higher values draw later.
namespace SortingLayers {
void Add(std::string name, int value);
// The layer's value; 0 for an unknown name.
int ValueOf(std::string_view name);
}  // namespace SortingLayers

// A texture that a camera draws into (an exact size, point filtered, no depth or mip levels).
// It is a sprite kind, so raw images and materials show it.
class RenderTexture : public Sprite {
public:
    RenderTexture(int w, int h) {
        width = w;
        height = h;
    }
    int depth = 0;
    bool IsCreated() const { return width > 0 && height > 0; }
};

class Renderer : public Component {
public:
    bool enabled = true;  // drawn (independent of the component's own enabled flag)
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    // Shared materials: editing them changes every renderer that shares them.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copies, made on first use (instances per renderer).
    const std::vector<std::shared_ptr<Material>>& Materials();
    std::shared_ptr<Material> GetMaterial();
    bool IsVisible() const { return enabled && IsActiveAndEnabled(); }

private:
    std::vector<std::shared_ptr<Material>> instanced_;
    std::vector<const Material*> instancedFrom_;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    // Its own mesh; when null the object's MeshFilter's is drawn.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> DrawnMesh() const;
};

// A mesh whose vertices are in its root bone's space (its own object's without one); material k
// draws sub-mesh k.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Ref<GameObject> rootBone;
    const Transform& SpaceTransform() const;
};

// A sprite as a quad in the object's local XY plane: its rectangle in pixels over pixelsPerUnit,
// around the pivot.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    // The sprite's rectangle in its sheet (pixels, origin bottom-left; the whole picture when it
    // is not an atlas sprite) and the sheet's size: what "_SpriteData" is made of.
    Rect SpriteRect() const;
    Vector2 SheetSize() const;
    // Local corners: bottom-left, top-left, top-right, bottom-right (flips applied). All zero
    // without a sprite.
    std::vector<Vector3> LocalCorners() const;
};

class LineRenderer : public Renderer {
public:
    enum class Alignment { View, TransformZ };
    std::vector<Vector3> positions;
    float startWidth = 1, endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;
    // View: the strip faces the camera; TransformZ: it lies across the object's local Z.
    Alignment alignment = Alignment::View;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    std::size_t PositionCount() const { return positions.size(); }
    void SetPosition(std::size_t index, Vector3 p);
    // The positions in world space.
    std::vector<Vector3> WorldPositions() const;
};

// Leaves a trail of the object's past positions for `time` seconds.
class TrailRenderer : public Renderer {
public:
    float time = 1;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::White(), endColor = Color{1, 1, 1, 0};
    bool emitting = true;
    // Oldest first.
    std::vector<Vector3> Points() const;
    void Clear() { points_.clear(); }

protected:
    void OnLateUpdate() override;

private:
    struct Point {
        Vector3 p;
        double t;
    };
    std::vector<Point> points_;
};

// A value that is a constant or a random pick between two (for each particle).
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    constexpr float At(float t01) const { return min + (max - min) * t01; }
};

// A particle system: single particles (position, velocity, size, colour, age) emitted by rate
// and bursts from a shape, seeded per system so that one seed gives the same particles.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    float emissionRate = 10;  // particles per second
    // The emission module: off, the system keeps playing and its particles live on, but no new
    // ones are emitted (rate and bursts).
    bool emissionEnabled = true;
    // Multiplies gravity (9.81 down world Y).
    MinMax gravityModifier;
    enum class SimulationSpace { Local, World };
    // Local: particles move with the object; World: once emitted they stay where they are.
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // The random sequence starts again from this seed at each Play.
    std::uint32_t randomSeed = 0;
    struct Burst {
        float time;
        int count;
    };
    std::vector<Burst> bursts;
    struct Shape {
        enum class Type { Sphere, Cone, Box, Circle };
        bool enabled = true;
        Type type = Type::Cone;
        float radius = 1;
        float angle = 25;            // cone: degrees from its axis (+Z)
        Vector3 boxSize{1, 1, 1};    // box
    } shape;
    // Alpha multiplied over the particle's life (0..1); off: constant.
    bool alphaOverLifetimeEnabled = false;
    AnimationCurve alphaOverLifetime;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float size = 1;
        Color color;
        float age = 0;
        float lifetime = 1;
        float gravity = 0;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsEmitting() const { return emitting_; }
    bool IsPaused() const { return paused_; }
    // Alive (playing, or stopped with particles left).
    bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float Time() const { return time_; }
    int PlayCount() const { return plays_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;
    // The colour now, alpha over lifetime applied.
    Color CurrentColor(const Particle& p) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    float Random01();
    void EmitOne();
    void ReserveExpected();
    bool playing_ = false, emitting_ = false, paused_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    std::size_t nextBurst_ = 0;
    int plays_ = 0;
    std::uint64_t rng_ = 0;
    std::vector<Particle> particles_;
};

// Draws the particles of the ParticleSystem on its object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
public:
    std::shared_ptr<Material> trailMaterial;
    ParticleSystem* System() const;
};

}  // namespace engine
