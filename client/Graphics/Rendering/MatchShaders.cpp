/*
 * Registers the match's shaders under their names, each with its own draw style and tint on top of
 * the Standard shader's properties.
 */
#include "client/Graphics/Rendering/MatchShaders.h"

#include "platform/engine/Rendering.h"

namespace MatchShaders {

void Register() {
    const engine::Shader* standard = engine::Shaders::Find("Standard");
    auto declare = [&](const char* name, engine::DrawStyle style, engine::Color drawTint) {
        engine::Shader shader;
        shader.name = name;
        shader.style = style;
        // The shaders with the Transparent style also get queue 2000, so by queue alone they count
        // as opaque.
        shader.renderQueue = 2000;
        // Copied so that property lookups such as _Color work on these shaders; without Standard
        // they are declared with no properties.
        if (standard != nullptr) shader.properties = standard->properties;
        shader.drawTint = drawTint;
        engine::Shaders::Register(std::move(shader));
    };
    declare(Petrification, engine::DrawStyle::Greyscale, engine::Color::White());
    declare(Freeze, engine::DrawStyle::Transparent, {0.7f, 0.85f, 1.0f, 1.0f});
    declare(ReaperSkill2, engine::DrawStyle::Transparent, {0.3f, 0.25f, 0.4f, 0.55f});
    declare(DitherBlit, engine::DrawStyle::Hidden, engine::Color::White());
}

}  // namespace MatchShaders
