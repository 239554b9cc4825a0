/*
 * Finds voice clips, switches renderers, forces layout and measures UI graphics in pixels for the
 * views. GetVoiceClip reads the file choices stored by VoiceController, so a primed key gives the
 * same file until it is primed again or cleared. The texture helpers form a chain: a graphic's
 * rectangle is measured, its edges are rounded, and a texture of that size is made.
 */
#include "client/System/Utilities/UtilitiesView.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "platform/base/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"

// Handed out as a mutable reference: priming and clearing change the same map that GetVoiceClip
// reads.
std::map<std::string, std::string, std::less<>>& VoiceController::PrimedResourceFromSourcePool() {
    static std::map<std::string, std::string, std::less<>> primed;
    return primed;
}

namespace Utilities {

// volume is 0 on every null return and is set only once the clip has loaded. A row Volume of 80
// gives 0.8. The row is needed even for a primed key, because the volume comes from it.
std::shared_ptr<engine::AudioClip> GetVoiceClip(const std::string& key, float& volume) {
    volume = 0;
    const auto& voices = Tables::Voice();
    const VoiceTableRow* row = nullptr;
    if (!voices || !voices->TryGetByKey(key, row) || row == nullptr) return nullptr;
    std::string_view file;
    const auto& primed = VoiceController::PrimedResourceFromSourcePool();
    if (const auto it = primed.find(key); it != primed.end())
        file = it->second;
    else if (!row->FileNames.empty())
        file = row->FileNames[ChooseIndex(row->FileNames.size() - 1)].view();
    else
        return nullptr;
    // Built in a kept buffer: voices play with banners throughout a match.
    static std::string path;
    // With language code "en" and file "a" this builds "Audios/Voices/en/a.ogg".
    path.assign("Audios/Voices/").append(GameSettings::VoiceLanguageCode()).append("/").append(file).append(".ogg");
    auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path);
    if (!clip) return nullptr;
    volume = static_cast<float>(row->Volume) * 0.01f;
    return clip;
}

namespace {
// Every renderer of the tree, inactive objects included, except on objects that ignore it. A walk
// rather than a list of the renderers: the views call this every frame. An object that ignores
// it still has its children reached.
void SetRenderersEnabled(const engine::GameObject& object, bool enabled) {
    object.ForEachComponentInChildren<engine::Renderer>(
        [enabled](engine::Renderer& renderer) {
            if (renderer.GetGameObject().GetComponent<IgnoreSetVisible>() == nullptr) renderer.enabled = enabled;
        },
        true);
}
}  // namespace

// The dependency is asked only when showing, and its answer then replaces the request. Hiding does
// not ask it.
void SetVisible(engine::GameObject* object, bool visible) {
    if (object == nullptr) return;
    bool effective = visible;
    if (visible)
        if (const auto* dependency = object->GetComponent<IVisibleDependency>()) effective = dependency->GetVisibleDependency();
    SetRenderersEnabled(*object, effective);
}

// Children are finished first because a parent's size can depend on theirs. On each axis the
// fitters run before the groups, so a group lays out its children within the size just fitted.
void ForceRecalculateLayout(engine::Transform* transform) {
    if (transform == nullptr) return;
    engine::GameObject& object = transform->GetGameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) ForceRecalculateLayout(&object.GetChild(i)->GetTransform());
    for (engine::ContentSizeFitter* fitter : object.GetComponents<engine::ContentSizeFitter>()) fitter->Apply(1);
    for (engine::LayoutGroup* group : object.GetComponents<engine::LayoutGroup>()) group->SetLayout(1);
    for (engine::ContentSizeFitter* fitter : object.GetComponents<engine::ContentSizeFitter>()) fitter->Apply(0);
    for (engine::LayoutGroup* group : object.GetComponents<engine::LayoutGroup>()) group->SetLayout(0);
}

// Corners 0 and 2 are used as opposite corners of the rectangle. A graphic without a RectTransform
// gives an empty one.
engine::Rect GetWorldPointRectFromGraphic(const engine::Graphic& target) {
    const engine::RectTransform* rt = target.GetGameObject().GetRectTransform();
    if (rt == nullptr) return {};
    std::array<engine::Vector3, 4> corners = rt->GetWorldCorners();
    const engine::Camera* camera = nullptr;
    if (const engine::Canvas* canvas = target.GetGameObject().GetComponentInParent<engine::Canvas>(true)) {
        if (canvas->renderMode == engine::Canvas::RenderMode::WorldSpace)
            camera = engine::Camera::Main();
        else if (canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceCamera)
            camera = canvas->worldCamera.Get();
    }
    // With no camera the corners stay in world units; this covers an overlay canvas and also a
    // graphic under no canvas.
    if (camera != nullptr)
        for (engine::Vector3& corner : corners) {
            const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
            corner = {screen.x, screen.y, 0};
        }
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::Vector2 PixelPerfectSize(engine::Rect rect) {
    const auto round = [](float v) { return rk::net::RoundHalfEven(static_cast<double>(v)); };
    return {static_cast<float>(round(rect.x + rect.width) - round(rect.x)),
            static_cast<float>(round(rect.y + rect.height) - round(rect.y))};
}

std::shared_ptr<engine::RenderTexture> CreatePixelPerfectRenderTexture(const engine::Graphic& graphic) {
    const engine::Vector2 size = PixelPerfectSize(GetWorldPointRectFromGraphic(graphic));
    // A graphic thinner than a pixel can round to 0, so callers must expect null.
    if (size.x <= 0 || size.y <= 0) return nullptr;
    auto texture = std::make_shared<engine::RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    texture->depth = 0;
    return texture;
}

}  // namespace Utilities
