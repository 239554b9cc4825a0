#include "platform/engine/Rendering.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
std::mutex gGlobalsMutex;
std::map<std::string, float, std::less<>>& Globals() {
    static std::map<std::string, float, std::less<>> globals;
    return globals;
}
}  // namespace

bool Material::HasProperty(std::string_view n) const {
    return colors_.count(n) || floats_.count(n) || vectors_.count(n) || textures_.count(n);
}
Color Material::GetColor(std::string_view n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::White() : it->second;
}
float Material::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
Vector3 Material::GetVector(std::string_view n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vector3{} : it->second;
}
std::shared_ptr<Sprite> Material::GetTexture(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetGlobalFloat(std::string_view n, float v) {
    std::lock_guard lock(gGlobalsMutex);
    Globals()[std::string(n)] = v;
}
float Material::GetGlobalFloat(std::string_view n) {
    std::lock_guard lock(gGlobalsMutex);
    auto it = Globals().find(n);
    return it == Globals().end() ? 0.0f : it->second;
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float x = w / 2, y = h / 2;
    m->vertices = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    // Copy each shared material once; a shared material swapped since gets a new copy.
    instanced_.resize(sharedMaterials.size());
    instancedFrom_.resize(sharedMaterials.size(), nullptr);
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        const auto& shared = sharedMaterials[i];
        if (!shared) {
            instanced_[i] = nullptr;
            continue;
        }
        if (shared.get() == instanced_[i].get()) continue;  // already this renderer's own
        if (!instanced_[i] || instancedFrom_[i] != shared.get()) {
            instanced_[i] = std::make_shared<Material>(*shared);
            instanced_[i]->name = shared->name + " (Instance)";
            instancedFrom_[i] = shared.get();
        }
        sharedMaterials[i] = instanced_[i];
        instancedFrom_[i] = instanced_[i].get();
    }
    return instanced_;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    const auto& m = Materials();
    return m.empty() ? nullptr : m[0];
}

std::vector<Vector3> TrailRenderer::Points() const {
    std::vector<Vector3> out;
    for (auto& p : points_) out.push_back(p.p);
    return out;
}

void TrailRenderer::OnLateUpdate() {
    const double now = GetEngine().GetClock().time;
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.t > time; }), points_.end());
    if (!emitting) return;
    const Vector3 pos = GetTransform().Position();
    if (points_.empty() || !(points_.back().p == pos)) points_.push_back({pos, now});
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play(false);
}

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
        ++p.plays_;
    });
}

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

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.batches_.clear();
        p.particleCount_ = 0;
    });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    batches_.push_back({static_cast<float>(count), 0});
    particleCount_ += static_cast<float>(count);
}

void ParticleSystem::OnUpdate() {
    if (paused_ || !playing_) return;
    const Clock& c = GetEngine().GetClock();
    const float dt = static_cast<float>(useUnscaledTime ? c.unscaledDeltaTime : c.deltaTime) * simulationSpeed;
    if (dt <= 0) return;
    for (auto& b : batches_) b.age += dt;
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.age >= startLifetime; }),
                   batches_.end());
    if (emitting_) {
        const float before = time_;
        time_ += dt;
        for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
            if (bursts[nextBurst_].time >= before) Emit(bursts[nextBurst_].count);
        emitAccumulator_ += emissionRate * dt;
        const int whole = static_cast<int>(emitAccumulator_);
        if (whole > 0) {
            emitAccumulator_ -= static_cast<float>(whole);
            batches_.push_back({static_cast<float>(whole), 0});
        }
        if (time_ >= duration) {
            if (looping) {
                time_ -= duration;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    particleCount_ = 0;
    for (auto& b : batches_) particleCount_ += b.count;
    if (!emitting_ && particleCount_ <= 0) playing_ = false;
}

}  // namespace engine
