#pragma once
// One component through which view code tints, fades and re-shades a whole model, and puts it
// all back afterwards. It collects the own material instances of every renderer below its object
// (inactive ones included, particle renderers left out) once, changes a named colour property or
// the shader on all of them at once, remembers each material's colour per property from before
// the first change and its shader from when it was collected, and restores them on request and
// when it is destroyed.
//
//   auto& mc = model.GetOrAddComponent<MaterialController>();
//   mc.SetAlpha("_Color", 0.5f);                     // fade
//   mc.SetRGB("_Flash", {1, 0, 0});                   // hit flash
//   mc.SetShader(MaterialController::FindShaderFromShaderCache("Shader Graphs/IngameUnlitFreeze"));
//   mc.Restore();                                     // colours and shaders as collected
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

// A colour without alpha.
struct RGBColor {
    float r = 0, g = 0, b = 0;
    constexpr RGBColor() = default;
    constexpr RGBColor(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // Drops the alpha.
    constexpr explicit RGBColor(engine::Color c) : r(c.r), g(c.g), b(c.b) {}
    // Alpha 1.
    constexpr engine::Color ToColor() const { return {r, g, b, 1}; }
    constexpr bool operator==(const RGBColor&) const = default;
    // "RGB(r, g, b)".
    std::string ToString() const;

    static const RGBColor Black;
    static const RGBColor White;
    static const RGBColor HideColor;
};
inline constexpr RGBColor RGBColor::Black{0, 0, 0};
inline constexpr RGBColor RGBColor::White{1, 1, 1};
inline constexpr RGBColor RGBColor::HideColor{0.355f, 0.355f, 0.355f};

class MaterialController : public engine::Component {
public:
    MaterialController() = default;
    // A copy keeps nothing of the source's collection: it collects its own copy's materials.
    MaterialController(const MaterialController& other);

    const std::vector<engine::Renderer*>& Renderers() const { return renderers_; }
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials_; }

    // Red, green and blue of a colour property on every material that has it (alpha kept).
    void SetRGB(std::string_view propertyName, RGBColor value);
    // Alpha of a colour property on every material that has it (red, green, blue kept).
    void SetAlpha(std::string_view propertyName, float value);
    // The whole colour on every material that has the property.
    void SetColor(std::string_view propertyName, engine::Color value);
    // Every material that is not an outline material gets the shader; null: its default shader.
    void SetShader(const engine::Shader* shader);
    const engine::Shader* CurrentShader() const { return currentShader_; }

    // Writes every stored default colour back and forgets what was set.
    void ResetColor();
    // Every material, outline ones too, gets the shader it had when collected.
    void ResetShader();
    void Restore() {
        ResetColor();
        ResetShader();
    }
    // Restore, then collect the renderers and materials again.
    void Initialize();

    // The registered shader of that path, looked up once per path and shared by every controller
    // (a path that finds nothing is remembered as null).
    static const engine::Shader* FindShaderFromShaderCache(std::string_view shaderPath);
    // How many distinct paths the cache has looked up (diagnostics for tests).
    static std::size_t ShaderCacheLookups();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // What the controller knows of one colour property. A reset forgets the values and keeps the
    // record, so a model that goes back to its pool and comes out again (a train's cargo) sets
    // its colours again without new storage.
    struct PropertyColors {
        std::string name;
        bool hasLatest = false;
        engine::Color latest;  // the last colour asked for (SetRGB: alpha as last set)
        // Per material index: the colour before the first change of this property, if changed.
        std::vector<engine::Color> defaults;
        std::vector<bool> hasDefault;
    };

    void Collect();
    // The property's record, made the first time.
    PropertyColors& Property(std::string_view name);
    const PropertyColors* FindLatest(std::string_view name) const;
    static void KeepDefault(PropertyColors& property, std::size_t material, engine::Color current);

    std::vector<engine::Renderer*> renderers_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
    std::vector<bool> materialIsOutline_;
    std::vector<std::string> defaultShaders_;
    std::vector<PropertyColors> properties_;
    const engine::Shader* currentShader_ = nullptr;
};

// Animates a renderer's material by cycling its main texture, one texture per Delay seconds of
// game time.
class MaterialTextureSequencer : public engine::Component {
public:
    engine::Renderer* renderer = nullptr;  // set in the scene
    std::vector<std::shared_ptr<engine::Sprite>> Textures;
    float Delay = 0.1f;
    int Frame() const { return frame_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { renderer = map.Remap(renderer); }

private:
    int frame_ = 0;
    float time_ = 0;
};
