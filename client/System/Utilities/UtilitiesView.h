#pragma once
// View helpers: voice clips by key, renderer visibility, forced layout, pixel rectangles of UI
// graphics and pixel-perfect render textures.
#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

// The one player of voice lines by key (VoiceController.cpp). A line of a speaker type (MC 1,
// Pilot 2, NPC 3) keeps every other line of that type back until it has played (start delay plus
// clip length); a situation (Idle 1, Kill 2, Hurt 3, SkillShot_1 4, SkillShot_2 5, Knockdown 6)
// waits for its cool-down or its clip, whichever is longer, and idle lines wait 25 s after any
// other situation. Times are the engine's scaled game time; the state lives for the whole run,
// so cool-downs carry over between matches. Type and subtype 0 are never held back.
struct VoiceController {
    static constexpr float IdleRepeatTime = 25.0f;

    // Plays the key's line when its type and subtype allow it; its source, or null.
    static engine::AudioSource* PlayVoice(std::string_view key);
    // Plays without the cool-down test, recording the cool-downs.
    static engine::AudioSource* PlayVoiceForce(std::string_view key);
    static bool CanPlayVoice(std::int32_t type, std::int32_t subType);
    static void SetCooltime(std::int32_t type, std::int32_t subType, float time, float subTime);
    // Fixes the key's file for the match (one of its files at random); the file, or empty when
    // the key has no row or no file.
    static std::string PrimeRandomResource(std::string_view key);
    static void ClearPrimedResources() { PrimedResourceFromSourcePool().clear(); }
    // Voice key to the file chosen for the current match.
    static std::map<std::string, std::string, std::less<>>& PrimedResourceFromSourcePool();
    // Forgets every cool-down (tests: each engine starts its game time at 0).
    static void ResetCooltimes();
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
