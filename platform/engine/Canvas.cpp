/*
 * Works out the scale of a canvas, its place among nested canvases, and the combined effect of the
 * canvas groups above an object. A canvas takes its factor from an enabled scaler on the same
 * object, and otherwise from its own stored value. Changes that can alter the layout drop all kept
 * rectangles, while the scaler remembers its last result because it is asked so often. The group
 * queries keep nothing and walk up the parents on each call.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const GameObject& go = GetGameObject();
    // The lookup is repeated only when the object's component version differs; a missing scaler is
    // remembered as null too. Whether the scaler is enabled is read on each call.
    if (scalerCache_.version != go.ComponentsVersion()) {
        scalerCache_.scaler = go.GetComponent<CanvasScaler>();
        scalerCache_.version = go.ComponentsVersion();
    }
    if (CanvasScaler* scaler = scalerCache_.scaler; scaler && scaler->Enabled()) {
        const Device& d = GetEngine().GetDevice();
        return scaler->ComputeScaleFactor(static_cast<float>(d.ScreenWidth()), static_cast<float>(d.ScreenHeight()), d.Dpi());
    }
    return scaleFactor_;
}

void Canvas::OnEnable() {
    GetEngine().RegisterCanvas(this);
    RectTransform::InvalidateAllRects();  // the root it sits on may be sized to the screen now
}
void Canvas::OnDisable() {
    GetEngine().UnregisterCanvas(this);
    RectTransform::InvalidateAllRects();
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN factors all fail this test and become 1.
    const float v = f > 0 ? f : 1.0f;
    if (v == scaleFactor_) return;
    scaleFactor_ = v;
    RectTransform::InvalidateAllRects();
}

bool Canvas::IsRootCanvas() const {
    GameObject* p = GetGameObject().Parent();
    return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Walks to the very top without stopping at the first canvas, so the last one found is the
    // topmost.
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::SortingOrderForHits() const {
    // Overlay canvases are above everything else at the same sorting order.
    return sortingOrder * 4 + (renderMode == RenderMode::ScreenSpaceOverlay ? 2 : 0);
}

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const {
    Inputs in;
    in.width = w;
    in.height = h;
    in.dpi = dpi;
    in.mode = uiScaleMode;
    in.scaleFactor = scaleFactor;
    in.referenceResolution = referenceResolution;
    in.matchMode = screenMatchMode;
    in.match = matchWidthOrHeight;
    in.referenceDpi = referenceDpi;
    // Compared bit for bit (every member is four bytes: no padding).
    static_assert(sizeof(Inputs) == 10 * sizeof(float));
    // The settings are public fields that change without notice, so they are compared on each
    // call. A new setting read by Compute must also join Inputs, or a stale factor would be
    // returned.
    if (kept_.known && std::memcmp(&in, &kept_.inputs, sizeof(Inputs)) == 0) return kept_.factor;
    kept_.inputs = in;
    kept_.factor = Compute(w, h, dpi);
    kept_.known = true;
    return kept_.factor;
}

float CanvasScaler::Compute(float w, float h, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1.0f;
        case ScaleMode::ConstantPhysicalSize: return dpi > 0 && referenceDpi > 0 ? dpi / referenceDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // Keeps zero and negative ratios away from the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float sw = w / referenceResolution.x, sh = h / referenceResolution.y;
    switch (screenMatchMode) {
        // For 1600x600 against 800x600 the ratios are 2 and 1: Expand takes 1, Shrink takes 2.
        case ScreenMatchMode::Expand: return std::min(sw, sh);
        case ScreenMatchMode::Shrink: return std::max(sw, sh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Interpolate in log space so that doubling and halving weigh alike.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(sw), lh = std::log2(sh);
    // Ratios 2 and 0.5 with m = 0.5 have logs 1 and -1, giving 2^0 = 1, where a plain average
    // would give 1.25.
    return std::pow(2.0f, lw + (lh - lw) * m);
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            // A disabled group neither fades the object nor stops the walk, even if it ignores its
            // parents.
            if (!cg->Enabled()) continue;
            a *= cg->alpha_;
            // Tested after multiplying, so the group's own alpha still counts.
            if (cg->ignoreParentGroups_) return a;
        }
    }
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            // A refusal is tested before ignoreParentGroups_, so a group that ignores its parents
            // can still refuse for itself.
            if (!cg->interactable_) return false;
            if (cg->ignoreParentGroups_) return true;
        }
    }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            if (!cg->blocksRaycasts_) return false;
            if (cg->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace engine
