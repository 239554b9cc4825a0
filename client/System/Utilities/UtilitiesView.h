#pragma once
// View helpers: voice clips by key, renderer visibility, forced layout, pixel rectangles of UI
// graphics and pixel-perfect render textures.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

// The voice player's primed files: voice key to file name (filled by the voice player).
struct VoiceController {
    static std::map<std::string, std::string, std::less<>>& PrimedResourceFromSourcePool();
};

// A component whose object's visibility also depends on its own state (an effect view): when an
// object is made visible its renderers follow GetVisibleDependency().
struct IVisibleDependency {
    virtual ~IVisibleDependency() = default;
    virtual bool GetVisibleDependency() const = 0;
};

namespace Utilities {

// The clip of a voice key: the primed file, else one of the row's files at random, from
// "Audios/Voices/" + voice language code + "/" + file + ".ogg"; volume is the row's percentage
// times 0.01. No row, no file or no clip: null and volume 0.
std::shared_ptr<engine::AudioClip> GetVoiceClip(const std::string& key, float& volume);
// Enables or disables every renderer of the object and its descendants (inactive ones too),
// except those on objects carrying IgnoreSetVisible.
void SetVisible(engine::GameObject* object, bool visible);
// Children first, then the object's layout groups and size fitters, vertical before horizontal.
void ForceRecalculateLayout(engine::Transform* transform);
// The graphic's rectangle in screen pixels (world units for an overlay canvas, which are pixels).
engine::Rect GetWorldPointRectFromGraphic(const engine::Graphic& target);
// A render texture of the graphic's pixel size (edges rounded half to even); null when either
// side is 0 or less.
std::shared_ptr<engine::RenderTexture> CreatePixelPerfectRenderTexture(const engine::Graphic& graphic);
// The size CreatePixelPerfectRenderTexture gives for a rectangle.
engine::Vector2 PixelPerfectSize(engine::Rect rect);

}  // namespace Utilities
