#pragma once
// A 3D model inside a flat UI panel: a camera looks at a private model holder placed far from
// everything else and renders it into a texture of the element's pixel size, shown through a
// normal and an additive raw image. Drags on the touch area turn the model about its vertical
// axis. Root slots are shared by all renderers and hold weak handles: a root destroyed by other
// means, or one of another engine, leaves its slot free.
#include <memory>
#include <string>
#include <vector>

#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Rendering.h"

class ModelRenderer : public engine::Component {
public:
    bool isRotatable = true;
    engine::Ref<engine::RawImage> normalImage;
    engine::Ref<engine::RawImage> additiveImage;
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<TouchPad> touchArea;

    static constexpr engine::Vector3 rootOrigin{-100, 0, 0};
    static constexpr engine::Vector3 rootSpacing{50, 0, 0};
    // The shared slots (5 at start; doubled when every one is taken).
    static std::size_t RootSlotCount();
    // Back to five free slots (a fresh process; tests).
    static void ResetRootSlots();

    void Initialize(bool immediateActive);
    void Release();
    void SetCameraValues(float fieldOfView, engine::Vector3 position, engine::Vector3 angles);

    engine::Color Color() const { return color_; }
    void SetColor(engine::Color c);
    float Alpha() const { return color_.a; }
    void SetAlpha(float a);
    int Layer() const;
    engine::Transform* ModelTransform() const { return modelTransform_.Get(); }
    engine::Camera* RenderCamera() const { return renderCamera.Get(); }
    TouchPad* TouchArea() const { return touchArea.Get(); }
    int RootIndex() const { return rootIndex_; }
    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return renderTexture_; }
    bool IsEnabled() const { return isEnabled_; }

    void OnTouchMove(TouchPad& pad);

protected:
    // A copy (a page instantiated from its prefab) shows through its own images and camera.
    void OnCloned(const engine::CloneMap& map) override {
        normalImage = map.Remap(normalImage);
        additiveImage = map.Remap(additiveImage);
        renderCamera = map.Remap(renderCamera);
        touchArea = map.Remap(touchArea);
    }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    bool HoldsRoot() const;
    void UpdateImage();
    void ReleaseImage();
    void ApplyColor();
    engine::Ref<engine::Transform> modelTransform_;
    engine::Ref<engine::GameObject> root_;
    int rootIndex_ = -1;
    std::shared_ptr<engine::RenderTexture> renderTexture_;
    engine::Color color_ = engine::Color::White();
    bool isEnabled_ = false;
    engine::Rect lastRect_;
};

// The model heights of the result scene, built in.
class ModelRendererConfigs {
public:
    float ResultScene_TypeA_PostionY = 0.0f;
    float ResultScene_TypeB_PostionY = -0.15f;
    float ResultScene_TypeC_PostionY = -0.3f;
    float ResultScene_TypeD_PostionY = -0.45f;

    static ModelRendererConfigs* Instance();
    // "A" to "D" (exactly): the matching height; anything else 0.
    float GetResultScenePositionY_ByUnitType(const std::string& unitType) const;
};
