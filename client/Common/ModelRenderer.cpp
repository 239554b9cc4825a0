/*
 * Shows a model inside the user interface by letting a camera draw it into a texture that up to
 * two images display. Initialize claims a slot in a process-wide table, builds a root with a
 * holder for the model and hangs the camera under that root; Release undoes this. The texture has
 * a separate life: enabling or resizing builds it through UpdateImage, and disabling drops it.
 * Touch movement turns the holder, not the camera.
 */
#include "client/Common/ModelRenderer.h"

#include <bit>

#include "client/System/Utilities/UtilitiesView.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace {
// The slot index fixes where a root stands in the world, so slots are emptied and reused but not
// erased.
std::vector<engine::Ref<engine::GameObject>>& Roots() {
    static std::vector<engine::Ref<engine::GameObject>> roots(5);
    return roots;
}
bool SlotFree(const engine::Ref<engine::GameObject>& slot, const engine::Engine& eng) {
    const engine::GameObject* root = slot.Get();
    // The table is static and can outlive an engine, so a root of another engine does not block
    // its slot.
    return root == nullptr || &root->GetEngine() != &eng || root->IsPendingDestroy();
}
}  // namespace

std::size_t ModelRenderer::RootSlotCount() { return Roots().size(); }
void ModelRenderer::ResetRootSlots() { Roots().assign(5, nullptr); }

// The index alone is not proof: ResetRootSlots may have emptied the slot and another renderer may
// have taken it since. The slot must still refer to this renderer's own root.
bool ModelRenderer::HoldsRoot() const {
    const auto& roots = Roots();
    return rootIndex_ >= 0 && static_cast<std::size_t>(rootIndex_) < roots.size() && root_ &&
           roots[static_cast<std::size_t>(rootIndex_)] == root_.Get();
}

void ModelRenderer::OnCreate() {
    if (TouchPad* pad = touchArea.Get()) {
        pad->onTouchMove.Clear();
        // The handler captures a raw this; the Ref lets the second lambda report whether the
        // renderer still exists.
        const engine::Ref<engine::Object> self(this);
        pad->onTouchMove.Subscribe([this](TouchPad& p) { OnTouchMove(p); }, [self] { return !self.IsGone(); });
    }
}

void ModelRenderer::Initialize(bool immediateActive) {
    // A renderer that still holds its root keeps it, along with its slot and camera placement;
    // only the holder's rotation and the active state are set again.
    if (!HoldsRoot()) {
        engine::Engine& eng = GetEngine();
        engine::GameObject& root = eng.CreateObject("ModelRendererRoot");
        engine::GameObject& holder = root.CreateChild("Model");
        eng.DontDestroyOnLoad(root);
        auto& roots = Roots();
        std::size_t slot = roots.size();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (SlotFree(roots[i], eng)) {
                slot = i;
                break;
            }
        // Reached with no free slot. Doubling five slots gives ten, and slot 5, the first new one,
        // is taken; existing indices and positions stay as they are.
        if (slot == roots.size()) roots.resize(roots.size() * 2);
        roots[slot] = &root;
        root_ = &root;
        modelTransform_ = &holder.GetTransform();
        rootIndex_ = static_cast<int>(slot);
        if (engine::Camera* cam = renderCamera.Get()) {
            // The holder sits on the first layer the camera draws: the layer callers give their model.
            if (cam->cullingMask != 0) {
                // The lowest set bit is the layer: a mask of 40 (binary 101000) gives 3. A zero
                // mask has no such bit, hence the check above.
                const int layer = std::countr_zero(cam->cullingMask);
                root.SetLayer(layer);
                holder.SetLayer(layer);
            }
            cam->GetGameObject().SetParent(&root, false);
        }
        // Moving the root carries the holder and camera along. Slot 2 stands at rootOrigin plus
        // twice rootSpacing, which keeps models in different slots apart.
        root.GetTransform().SetPosition(rootOrigin + rootSpacing * static_cast<float>(slot));
    }
    // Also done for a reused root, so a turn made by touch does not carry over to the next
    // showing.
    if (engine::Transform* holder = modelTransform_.Get()) holder->SetLocalRotation(engine::Quaternion::Identity());
    GetGameObject().SetActive(immediateActive);
}

void ModelRenderer::Release() {
    if (HoldsRoot()) {
        // The camera survives the root's destruction, unless the renderer goes with it (a
        // renderer released while its own object is destroyed keeps nothing).
        if (engine::Camera* cam = renderCamera.Get(); cam != nullptr && !GetGameObject().IsBeingDestroyed() &&
                                                      !cam->GetGameObject().IsBeingDestroyed())
            cam->GetGameObject().SetParent(&GetGameObject(), false);
        GetEngine().Destroy(root_.Get());
        // The slot is emptied while rootIndex_ is still valid; the fields are cleared afterwards,
        // even when no root was held, so a repeated Release is harmless.
        Roots()[static_cast<std::size_t>(rootIndex_)] = nullptr;
    }
    root_ = nullptr;
    modelTransform_ = nullptr;
    rootIndex_ = -1;
    GetGameObject().SetActive(false);
}

void ModelRenderer::SetCameraValues(float fieldOfView, engine::Vector3 position, engine::Vector3 angles) {
    engine::Camera* cam = renderCamera.Get();
    if (!cam) return;
    cam->fieldOfView = fieldOfView;
    cam->GetTransform().SetLocalPosition(position);
    cam->GetTransform().SetLocalEulerAngles(angles);
}

void ModelRenderer::SetColor(engine::Color c) {
    const float dr = c.r - color_.r, dg = c.g - color_.g, db = c.b - color_.b, da = c.a - color_.a;
    // Nearly equal colours are skipped, using the squared distance over all four channels.
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
    color_ = c;
    ApplyColor();
}

void ModelRenderer::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    ApplyColor();
}

void ModelRenderer::ApplyColor() {
    if (engine::RawImage* add = additiveImage.Get()) add->SetColor(color_);
    // This image stays black and takes just the alpha, so the red, green and blue of the tint go
    // to additiveImage alone.
    if (engine::RawImage* normal = normalImage.Get()) normal->SetColor({0, 0, 0, color_.a});
}

int ModelRenderer::Layer() const {
    const engine::Transform* holder = modelTransform_.Get();
    // Without a holder, before Initialize or after Release, the answer is layer 0.
    return holder ? holder->GetGameObject().Layer() : 0;
}

void ModelRenderer::OnEnable() {
    isEnabled_ = true;
    UpdateImage();
}

void ModelRenderer::OnDisable() {
    ReleaseImage();
    isEnabled_ = false;
}

void ModelRenderer::OnLateUpdate() {
    // The texture is rebuilt only when the element's rectangle changes size.
    const engine::RawImage* normal = normalImage.Get();
    const engine::RectTransform* rt = normal ? normal->GetRectTransform() : nullptr;
    if (!rt || IsPendingDestroy()) return;
    const engine::Rect r = rt->GetRect();
    if (r.width != lastRect_.width || r.height != lastRect_.height) UpdateImage();
}

void ModelRenderer::UpdateImage() {
    if (IsPendingDestroy()) return;
    ReleaseImage();
    engine::RawImage* normal = normalImage.Get();
    // The size is stored before the texture is made, so a failed creation is not retried every
    // frame but at the next size change or enabling.
    if (const engine::RectTransform* rt = normal ? normal->GetRectTransform() : nullptr) lastRect_ = rt->GetRect();
    renderTexture_ = normal ? Utilities::CreatePixelPerfectRenderTexture(*normal) : nullptr;
    const bool has = renderTexture_ != nullptr;
    for (engine::RawImage* image : {normalImage.Get(), additiveImage.Get()})
        if (image) {
            image->SetTexture(renderTexture_);
            // Images and camera are switched together with the texture, so none of them stays on
            // without one.
            image->SetEnabled(has);
        }
    if (engine::Camera* cam = renderCamera.Get()) {
        cam->targetTexture = renderTexture_;
        cam->SetEnabled(has);
    }
}

void ModelRenderer::ReleaseImage() {
    if (!renderTexture_) return;
    // The images and the camera let go of the texture before this component drops its own
    // reference.
    for (engine::RawImage* image : {normalImage.Get(), additiveImage.Get()})
        if (image) {
            image->SetTexture(nullptr);
            image->SetEnabled(false);
        }
    if (engine::Camera* cam = renderCamera.Get()) {
        cam->targetTexture = nullptr;
        cam->SetEnabled(false);
    }
    renderTexture_.reset();
}

void ModelRenderer::OnTouchMove(TouchPad& pad) {
    engine::Transform* holder = modelTransform_.Get();
    if (!isRotatable || !holder) return;
    const engine::Vector3 e = holder->LocalEulerAngles();
    // The movement is scaled by screen height relative to 1080: at height 540 a delta of 20 gives
    // a turn of 10, taking a y angle of 90 to 80.
    const float turn = static_cast<float>(GetEngine().GetDevice().ScreenHeight()) / 1080.0f * pad.DeltaPos().x;
    holder->SetLocalEulerAngles({e.x, e.y - turn, e.z});
}

// Every caller gets the same object, created on the first call, so a changed value is seen by all
// of them.
ModelRendererConfigs* ModelRendererConfigs::Instance() {
    static ModelRendererConfigs configs;
    return &configs;
}

float ModelRendererConfigs::GetResultScenePositionY_ByUnitType(const std::string& unitType) const {
    if (unitType == "A") return ResultScene_TypeA_PostionY;
    if (unitType == "B") return ResultScene_TypeB_PostionY;
    if (unitType == "C") return ResultScene_TypeC_PostionY;
    if (unitType == "D") return ResultScene_TypeD_PostionY;
    // The match is exact, so an empty, lower-case or unknown type gets height 0.
    return 0;
}
