#pragma once
// Rendering state the backend draws: materials with named properties, renderers (mesh, sprite,
// line, trail), meshes built in code and particle systems. Headless code sets and reads it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace engine {

// A shader is known by name; the backend maps names to programs.
class Material {
public:
    explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}
    std::string name;
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, Color c) { colors_[std::string(name)] = c; }
    // The colour, or white when the material has no such property.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { floats_[std::string(name)] = static_cast<float>(v); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, Vector3 v) { vectors_[std::string(name)] = v; }
    Vector3 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Sprite> t) { textures_[std::string(name)] = std::move(t); }
    std::shared_ptr<Sprite> GetTexture(std::string_view name) const;
    int renderQueue = 2000;

    // Shader-wide values ("_DangerZoneEnabled", ...), process-wide.
    static void SetGlobalFloat(std::string_view name, float v);
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalInt(std::string_view name, int v) { SetGlobalFloat(name, static_cast<float>(v)); }
    static int GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }

private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector3, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> textures_;
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    void Clear() { *this = Mesh{name}; }
    // A quad of that size in the XY plane, centred on the origin.
    static std::shared_ptr<Mesh> Quad(float width, float height);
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

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
};

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    std::size_t PositionCount() const { return positions.size(); }
};

// Leaves a trail of the object's past positions for `time` seconds.
class TrailRenderer : public Renderer {
public:
    float time = 1;
    float startWidth = 1, endWidth = 0;
    bool emitting = true;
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

// A particle system as state: playing, emission and a particle count that follows the emission
// rate and lifetime (no simulation of single particles).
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
    struct Burst {
        float time;
        int count;
    };
    std::vector<Burst> bursts;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsEmitting() const { return emitting_; }
    bool IsPaused() const { return paused_; }
    // Alive (playing, or stopped with particles left).
    bool IsAlive() const { return IsPlaying() || particleCount_ > 0; }
    int ParticleCount() const { return static_cast<int>(particleCount_); }
    float Time() const { return time_; }
    int PlayCount() const { return plays_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    bool playing_ = false, emitting_ = false, paused_ = false;
    float time_ = 0;
    float particleCount_ = 0;
    float emitAccumulator_ = 0;
    std::size_t nextBurst_ = 0;
    int plays_ = 0;
    struct Batch {
        float count;
        float age;
    };
    std::vector<Batch> batches_;
};

}  // namespace engine
