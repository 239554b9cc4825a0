#pragma once
// A render pipeline feature: the opaque renderers of chosen layers are drawn after the rest of
// the opaque geometry, then a full-screen dither pass is laid over the image. Kept as state:
// each frame the feature queues its pass on every active camera (the camera's lateLayerMask, so
// the window draws those layers last) and records what the pass would submit; the dither blit
// itself is a shader of the graphics card, which the 2D window does not draw.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

// When in the frame a pass runs (the values order the events).
enum class RenderPassEvent : std::int32_t {
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// What a pass draws: renderers of a render-queue range on the layers of a mask.
struct FilteringSettings {
    int renderQueueMin = 0;
    int renderQueueMax = 2500;  // the opaque range
    std::uint32_t layerMask = 0;
    std::uint32_t renderingLayerMask = 0xFFFFFFFFu;
};

// One recorded command buffer: its name and the draws it held.
struct CommandBufferRecord {
    std::string name;
    struct Draw {
        std::string mesh;  // "FullscreenMesh"
        std::array<float, 16> matrix{};  // row-major
        std::shared_ptr<engine::Material> material;
    };
    std::vector<Draw> draws;
};

class DitherableRenderPass {
public:
    static constexpr const char* kShaderTags[] = {"UniversalForward", "LightweightForward", "SRPDefaultUnlit"};
    static constexpr const char* kBlitShader = "Custom/DitherableRenderFeatureBlitDither";
    static constexpr const char* kCommandBufferName = "DitherableRenderFeature";

    DitherableRenderPass(RenderPassEvent passEvent, std::uint32_t layerMask);
    RenderPassEvent Event() const { return event_; }
    const FilteringSettings& Filtering() const { return filtering_; }

    // The renderers the pass draws for the camera, in the camera's order, and the blit command
    // buffer it then executes (recorded in LastCommandBuffer).
    std::vector<engine::Renderer*> Execute(const engine::Camera& camera);
    const CommandBufferRecord& LastCommandBuffer() const { return lastCommandBuffer_; }
    // The blit material, made on first use and kept.
    const std::shared_ptr<engine::Material>& BlitMaterial();

private:
    RenderPassEvent event_;
    FilteringSettings filtering_;
    std::shared_ptr<engine::Material> blitMaterial_;
    CommandBufferRecord lastCommandBuffer_;
};

class DitherableRenderFeature : public engine::Component {
public:
    RenderPassEvent PassEvent = RenderPassEvent::AfterRenderingOpaques;
    std::uint32_t DitherableLayerMask = 0;

    // Makes the pass from PassEvent and DitherableLayerMask (also done when created).
    void Create();
    DitherableRenderPass* Pass() const { return pass_.get(); }
    // The cameras the pass was queued on this frame.
    const std::vector<engine::Camera*>& QueuedCameras() const { return queued_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void QueueOnCameras();
    std::unique_ptr<DitherableRenderPass> pass_;
    std::vector<engine::Camera*> queued_;
    rk::EventToken beforeRender_;
};
