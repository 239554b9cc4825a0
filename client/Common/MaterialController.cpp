/*
 * Tints and re-shades the materials below an object and can undo both, and also cycles textures on
 * a single renderer. Collect fills parallel lists, so one index names the same material, outline
 * flag and default shader, and the per-property colour records use that index too. A colour setter
 * compares the request with the latest one, saves each material's colour before the first change
 * and then writes. The resets write the saved values back and clear the latest request. Shader
 * lookups go through one map shared by the whole process.
 */
#include "client/Common/MaterialController.h"

#include "platform/base/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

std::string RGBColor::ToString() const { return rk::net::Format("RGB({0}, {1}, {2})", r, g, b); }

namespace {

struct ShaderCache {
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, const engine::Shader*, std::less<>> byPath;
};

ShaderCache& Cache() {
    static ShaderCache cache;
    return cache;
}

}  // namespace

// Only the base is copied. The material lists hold shared pointers, so copying them would make the
// clone tint the source's materials.
MaterialController::MaterialController(const MaterialController& other) : engine::Component(other) {}

void MaterialController::OnCreate() { Collect(); }

// The materials are shared and may outlive this component, so they must not keep its tint or
// shader.
void MaterialController::OnDestroy() {
    ResetColor();
    ResetShader();
}

void MaterialController::Collect() {
    renderers_.clear();
    materials_.clear();
    materialIsOutline_.clear();
    defaultShaders_.clear();
    for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        if (dynamic_cast<engine::ParticleSystemRenderer*>(renderer) != nullptr) continue;
        renderers_.push_back(renderer);
        for (const auto& material : renderer->Materials()) {
            // Empty material slots are skipped, so an index into materials_ does not tell the
            // renderer or its slot.
            if (!material) continue;
            materials_.push_back(material);
            // True for names that begin with the word: "OutlineBody" matches, "BodyOutline" does
            // not.
            materialIsOutline_.push_back(material->name.rfind("Outline", 0) == 0);
            defaultShaders_.push_back(material->ShaderName());
        }
    }
}

MaterialController::PropertyColors& MaterialController::Property(std::string_view name) {
    for (PropertyColors& p : properties_)
        if (p.name == name) return p;
    // Adding a record may move the others, so a reference or pointer obtained earlier must not be
    // used after a new name is added.
    PropertyColors& p = properties_.emplace_back();
    p.name.assign(name);
    return p;
}

// A record that was reset still exists but has no latest value; it is passed over so that the next
// setter writes again.
const MaterialController::PropertyColors* MaterialController::FindLatest(std::string_view name) const {
    for (const PropertyColors& p : properties_)
        if (p.hasLatest && p.name == name) return &p;
    return nullptr;
}

void MaterialController::KeepDefault(PropertyColors& property, std::size_t material, engine::Color current) {
    if (property.defaults.size() <= material) {
        property.defaults.resize(material + 1);
        property.hasDefault.resize(material + 1, false);
    }
    // The first colour since the last reset wins. Fading alpha from 1 to 0.5 and then to 0.2 keeps
    // 1 as the default.
    if (property.hasDefault[material]) return;
    property.hasDefault[material] = true;
    property.defaults[material] = current;
}

void MaterialController::SetRGB(std::string_view propertyName, RGBColor value) {
    const PropertyColors* latest = FindLatest(propertyName);
    if (latest != nullptr && latest->latest.r == value.r && latest->latest.g == value.g && latest->latest.b == value.b) return;
    const float previousAlpha = latest != nullptr ? latest->latest.a : 0.0f;
    PropertyColors& property = Property(propertyName);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        engine::Material& m = *materials_[i];
        if (!m.HasProperty(propertyName)) continue;
        const engine::Color current = m.GetColor(propertyName);
        // The default has to be saved before the write below replaces it.
        KeepDefault(property, i, current);
        m.SetColor(propertyName, {value.r, value.g, value.b, current.a});
    }
    property.hasLatest = true;
    property.latest = {value.r, value.g, value.b, previousAlpha};
}

void MaterialController::SetAlpha(std::string_view propertyName, float value) {
    const PropertyColors* latest = FindLatest(propertyName);
    if (latest != nullptr && latest->latest.a == value) return;
    engine::Color record{0, 0, 0, value};
    if (latest != nullptr) record = {latest->latest.r, latest->latest.g, latest->latest.b, value};
    PropertyColors& property = Property(propertyName);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        engine::Material& m = *materials_[i];
        if (!m.HasProperty(propertyName)) continue;
        const engine::Color current = m.GetColor(propertyName);
        KeepDefault(property, i, current);
        m.SetColor(propertyName, {current.r, current.g, current.b, value});
    }
    property.hasLatest = true;
    property.latest = record;
}

void MaterialController::SetColor(std::string_view propertyName, engine::Color value) {
    if (const PropertyColors* latest = FindLatest(propertyName)) {
        const engine::Color& o = latest->latest;
        const float d = (o.r - value.r) * (o.r - value.r) + (o.g - value.g) * (o.g - value.g) + (o.b - value.b) * (o.b - value.b) +
                        (o.a - value.a) * (o.a - value.a);
        // This is a squared distance, so colours less than 0.00001 apart count as equal, while a
        // single step of 1/255 in one channel (about 0.000015 squared) still gets through.
        if (d < 1e-10f) return;
    }
    PropertyColors& property = Property(propertyName);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        engine::Material& m = *materials_[i];
        if (!m.HasProperty(propertyName)) continue;
        KeepDefault(property, i, m.GetColor(propertyName));
        m.SetColor(propertyName, value);
    }
    property.hasLatest = true;
    property.latest = value;
}

void MaterialController::SetShader(const engine::Shader* shader) {
    if (shader == currentShader_) return;
    currentShader_ = shader;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materialIsOutline_[i]) continue;
        // With null each material goes back to its own default, which can differ from one material
        // to the next.
        const std::string& wanted = shader != nullptr ? shader->name : defaultShaders_[i];
        if (materials_[i]->ShaderName() != wanted) materials_[i]->SetShader(wanted);
    }
}

void MaterialController::ResetColor() {
    // Material by material in each property: no two entries name the same material and property.
    for (PropertyColors& p : properties_) {
        // The flags reach only as far as the highest material index changed, so they may be
        // shorter than the material list.
        for (std::size_t i = 0; i < p.hasDefault.size(); ++i) {
            if (!p.hasDefault[i]) continue;
            p.hasDefault[i] = false;
            if (i < materials_.size()) materials_[i]->SetColor(p.name, p.defaults[i]);
        }
        // Without this, setting the same colour again after a reset would be taken for a repeat
        // and skipped.
        p.hasLatest = false;
    }
}

void MaterialController::ResetShader() {
    // Forgotten for the same reason: SetShader returns early when asked for the current shader.
    currentShader_ = nullptr;
    for (std::size_t i = 0; i < materials_.size(); ++i) materials_[i]->SetShader(defaultShaders_[i]);
}

void MaterialController::Initialize() {
    // Must come before Collect, which stores the shaders it finds as defaults; a temporary shader
    // still in place would become permanent. The saved colours also go by the old indices.
    Restore();
    Collect();
}

const engine::Shader* MaterialController::FindShaderFromShaderCache(std::string_view shaderPath) {
    auto& cache = Cache().byPath;
    if (const auto it = cache.find(shaderPath); it != cache.end()) return it->second;
    const engine::Shader* shader = engine::Shaders::Find(shaderPath);
    // A null result is stored too and entries are not replaced, so a shader must be registered
    // before its path is first asked for.
    cache.emplace(std::string(shaderPath), shader);
    return shader;
}

std::size_t MaterialController::ShaderCacheLookups() { return Cache().byPath.size(); }

// ---- MaterialTextureSequencer --------------------------------------------------------------------

void MaterialTextureSequencer::OnStart() {
    if (Textures.empty() || renderer == nullptr) return;
    if (auto m = renderer->GetMaterial()) m->SetMainTexture(Textures.front());
}

void MaterialTextureSequencer::OnUpdate() {
    if (Textures.empty()) return;
    time_ += static_cast<float>(engine::Time::DeltaTime());
    // Catches up after a long frame: with Delay 0.25 and 0.6 seconds gathered it advances two
    // textures and keeps 0.1. A Delay of zero or less would never end the loop, so it holds the
    // current texture.
    while (Delay > 0 && time_ >= Delay) {
        frame_ = (frame_ + 1) % static_cast<int>(Textures.size());
        time_ -= Delay;
    }
    if (renderer == nullptr) return;
    if (auto m = renderer->GetMaterial()) m->SetMainTexture(Textures[static_cast<std::size_t>(frame_)]);
}
