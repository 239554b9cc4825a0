/*
 * Builds the pass from the component's public fields and, while the component is enabled, marks
 * the pass's layers as late on the active cameras before each render. Disabling takes the marks
 * off again. Execute stands apart from this: it selects the renderers for one camera and records
 * the blit, but submits nothing itself.
 */
#include "client/Graphics/Rendering/DitherableRenderFeature.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

DitherableRenderPass::DitherableRenderPass(RenderPassEvent passEvent, std::uint32_t layerMask) : event_(passEvent) {
    filtering_.layerMask = layerMask;
}

const std::shared_ptr<engine::Material>& DitherableRenderPass::BlitMaterial() {
    if (!blitMaterial_) blitMaterial_ = std::make_shared<engine::Material>(kBlitShader);
    return blitMaterial_;
}

std::vector<engine::Renderer*> DitherableRenderPass::Execute(const engine::Camera& camera) {
    std::vector<engine::Renderer*> drawn;
    for (engine::Renderer* r : camera.RenderersInDrawOrder()) {
        const int layer = r->GetGameObject().Layer();
        // Bit n of the mask stands for layer n: with mask 0x200, layer 9 passes and layer 0 does
        // not.
        if (((filtering_.layerMask >> layer) & 1u) == 0) continue;
        const engine::Material* m = r->SharedMaterial().get();
        // A renderer without a material counts as queue 2000 and so falls within the default range
        // of 0 to 2500; one at 3000 is skipped.
        const int queue = m ? m->RenderQueue() : 2000;
        if (queue < filtering_.renderQueueMin || queue > filtering_.renderQueueMax) continue;
        drawn.push_back(r);
    }
    CommandBufferRecord buffer;
    buffer.name = kCommandBufferName;
    CommandBufferRecord::Draw draw;
    draw.mesh = "FullscreenMesh";
    draw.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    draw.material = BlitMaterial();
    buffer.draws.push_back(std::move(draw));
    lastCommandBuffer_ = std::move(buffer);
    return drawn;
}

// The fields are read only here, so a later change to them needs another call. That call replaces
// the pass and invalidates pointers obtained from Pass().
void DitherableRenderFeature::Create() { pass_ = std::make_unique<DitherableRenderPass>(PassEvent, DitherableLayerMask); }

void DitherableRenderFeature::OnCreate() { Create(); }

void DitherableRenderFeature::OnEnable() {
    // The callback captures this, so the token is kept for OnDisable to end the subscription.
    beforeRender_ = GetEngine().beforeRender.Subscribe([this] { QueueOnCameras(); });
}

void DitherableRenderFeature::OnDisable() {
    GetEngine().beforeRender.Unsubscribe(beforeRender_);
    // Only this pass's bits are cleared; other bits in lateLayerMask stay.
    for (engine::Camera* camera : GetEngine().ActiveCameras())
        if (camera != nullptr && pass_) camera->lateLayerMask &= ~pass_->Filtering().layerMask;
    queued_.clear();
}

void DitherableRenderFeature::QueueOnCameras() {
    // Cleared before the pass check, so that without a pass the list is empty and not left from an
    // earlier frame.
    queued_.clear();
    if (!pass_) return;
    for (engine::Camera* camera : GetEngine().ActiveCameras()) {
        if (camera == nullptr) continue;
        camera->lateLayerMask |= pass_->Filtering().layerMask;
        queued_.push_back(camera);
    }
}
