/*
 * Shows the grimoire phase in the world through two views: a ground marker whose arc follows the
 * progress toward the drop, and a transfer zone whose ground sector fills with the transfer. Both
 * read the phase afresh from the frame their entity view holds, and their per-frame work waits
 * until the match is playing. The marker is shown and hidden by the state-change event, while the
 * zone polls the state late in the frame and switches its object groups to match.
 */
#include "client/Game/Views/GrimoireViews.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/Game/HudInterfaces.h"
#include "client/Game/MatchViewHub.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/PhaseProgress.h"
#include "sim/model/Frame.h"

namespace {

const lockstepview::EventOptions kAlways{.Once = false, .OnlyIfActiveAndEnabled = false, .Filter = {}};


// Null without a frame, so a non-null phase also proves the frame. The pointer leads into the
// frame's own globals; callers fetch it anew each time and don't keep it.
const Sim::GrimoirePhase* Phase(const Sim::Frame* frame) { return frame ? &frame->Global()->GrimoirePhase : nullptr; }

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

// ---- spawn indicator ----------------------------------------------------------------------------

void GrimoireSpawnIndicator::OnCloned(const engine::CloneMap& map) {
    SpawnIndicatorMarker.Root = map.Remap(SpawnIndicatorMarker.Root);
    SpawnIndicatorMarker.Outline = map.Remap(SpawnIndicatorMarker.Outline);
    SpawnIndicatorMarker.Icon = map.Remap(SpawnIndicatorMarker.Icon);
    GaugeRenderer = map.Remap(GaugeRenderer);
}

void GrimoireSpawnIndicator::OnCreate() {
    // The handler holds a bare this, so OnDestroy has to dispose the subscription before the
    // component is gone.
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventGrimoireStateChanged>(
        *this,
        std::function<void(const Sim::EventGrimoireStateChanged&)>([this](const Sim::EventGrimoireStateChanged& e) { OnGrimoireStateChanged(e); }),
        kAlways));
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    if (engine::SpriteRenderer* outline = SpawnIndicatorMarker.Outline.Get()) material_ = outline->GetMaterial();
    if (engine::SpriteRenderer* gauge = GaugeRenderer.Get()) MarkerAnimations::PopulateAtlasInfo(*gauge);
}

void GrimoireSpawnIndicator::OnDestroy() {
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
    if (engine::GameObject* root = SpawnIndicatorMarker.Root.Get()) tween::DOKill(root->GetTransform());
}

const Sim::Frame* GrimoireSpawnIndicator::ViewFrame() const {
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void GrimoireSpawnIndicator::OnStart() {
    // A view that starts in any state but BeforeDeployment hides itself at once; without a frame
    // it stays visible.
    if (const Sim::GrimoirePhase* phase = Phase(ViewFrame()); phase != nullptr && phase->TransferZone.State != Sim::TransferZoneState::BeforeDeployment)
        GetGameObject().SetActive(false);
}

void GrimoireSpawnIndicator::OnUpdate() {
    if (!MatchViewHub::Current().IsIngamePlaying()) return;
    const Sim::Frame* frame = ViewFrame();
    const Sim::GrimoirePhase* phase = Phase(frame);
    if (phase == nullptr || phase->TransferZone.State != Sim::TransferZoneState::BeforeDeployment || !material_) return;
    material_->SetFloat("_Arc1", MarkerAnimations::Arc(Sim::Utilities::GetGrimoireDropProgressValue(*frame)));
}

void GrimoireSpawnIndicator::OnGrimoireStateChanged(const Sim::EventGrimoireStateChanged& e) {
    if (e.State == Sim::TransferZoneState::BeforeDeployment) {
        // The object is activated before its animation starts, since OnStart may have switched it
        // off. States other than these two leave the marker as it is.
        GetGameObject().SetActive(true);
        rk::Log::Info("SpawnIndicator Activated");
        ShowMarkerAnimationSequence(0.5f);
    } else if (e.State == Sim::TransferZoneState::ReadyToProcess) {
        HideMarkerAnimationSequence(0.5f);
    }
}

// ---- transfer zone ------------------------------------------------------------------------------

GrimoireTransferZone::GrimoireTransferZone(const GrimoireTransferZone& other)
    : engine::Component(other), MainObject(other.MainObject), IndicatorObjectGroup(other.IndicatorObjectGroup),
      EffectGroup(other.EffectGroup), AppearEffect(other.AppearEffect), SendEffect(other.SendEffect),
      DisappearEffect(other.DisappearEffect), MaximumRange(other.MaximumRange), MeshFilter(other.MeshFilter),
      Animator(other.Animator), FillAmount(other.FillAmount) {}

void GrimoireTransferZone::OnCloned(const engine::CloneMap& map) {
    // The copy constructor took over the original's references, which are remapped here for the
    // clone. It doesn't copy the mesh or the last drawn fill, so each clone makes its own.
    for (engine::Ref<engine::GameObject>* r : {&MainObject, &IndicatorObjectGroup, &EffectGroup, &AppearEffect, &SendEffect, &DisappearEffect, &MaximumRange})
        *r = map.Remap(*r);
    MeshFilter = map.Remap(MeshFilter);
    Animator = map.Remap(Animator);
}

void GrimoireTransferZone::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "GrimoireTransferZoneFill";
    mesh_->MarkDynamic();
    if (engine::MeshFilter* filter = MeshFilter.Get()) filter->mesh = mesh_;
}

void GrimoireTransferZone::OnDestroy() {
    if (engine::MeshFilter* filter = MeshFilter.Get()) filter->mesh.reset();
    mesh_.reset();
}

const Sim::Frame* GrimoireTransferZone::ViewFrame() const {
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void GrimoireTransferZone::OnStart() {
    if (engine::GameObject* range = MaximumRange.Get())
        if (IAimingCircleMesh* circle = HudRegistry::FindOn<IAimingCircleMesh>(*range)) {
            circle->SetScale(radius);
            circle->SetColor(circle->OutlineColor());
        }
    // Hidden first, so that the zone stays hidden when there is no frame to tell its state.
    SetActive(MainObject, false);
    const Sim::GrimoirePhase* phase = Phase(ViewFrame());
    if (phase == nullptr) return;
    using S = Sim::TransferZoneState;
    const S state = phase->TransferZone.State;
    SetActive(MainObject, state == S::ReadyToProcess || state == S::InProcess || state == S::Paused);
    SetActive(EffectGroup, state != S::Complete);
}

void GrimoireTransferZone::OnLateUpdate() {
    if (!MatchViewHub::Current().IsIngamePlaying()) return;
    const Sim::GrimoirePhase* phase = Phase(ViewFrame());
    if (phase == nullptr) return;
    using S = Sim::TransferZoneState;
    const S state = phase->TransferZone.State;
    // Compares raw fixed-point integers: below 0x30001 means up to and including 0x30000. There is
    // no lower bound, so the effect stays on when the difference turns negative.
    SetActive(AppearEffect, (phase->DropTime - phase->PhaseRateTick).RawValue < 0x30001);
    SetActive(DisappearEffect, state == S::Complete);
    if (state == S::ReadyToProcess || state == S::InProcess || state == S::Paused) {
        SetActive(MainObject, true);
        SetActive(IndicatorObjectGroup, true);
        // Progress is a percentage: 25 gives a fill of 0.25. The division is done in fixed point
        // and its result becomes a float.
        FillAmount = lockstepview::ToDisplayFloat(phase->TransferZone.Progress / lockstep::FP::FromInt64(100));
        SetActive(SendEffect, state == S::InProcess);
        // The remembered fill starts empty, which differs from any number, so the first pass
        // builds the mesh even at a fill of 0.
        if (previousFillAmount_ != FillAmount) UpdateMesh();
    } else if (state == S::Complete) {
        SetActive(IndicatorObjectGroup, false);
        SetActive(SendEffect, false);
        engine::Animator* animator = Animator.Get();
        // The animator's own flag marks completion as handled; this branch runs again each frame
        // and would otherwise start another routine every time.
        if (animator != nullptr && !animator->GetBool("IsTransferComplete")) {
            animator->SetBool("IsTransferComplete", true);
            StartRoutine(FinishAfterComplete(), "GrimoireTransferZone.Complete");
        }
    }
}

engine::Routine GrimoireTransferZone::FinishAfterComplete() {
    co_await engine::WaitForSeconds(1.0);
    SetActive(MainObject, false);
    SetActive(EffectGroup, false);
}

void GrimoireTransferZone::BuildSector(engine::Mesh& mesh, float fillAmount) {
    mesh.Clear();
    // Written as a negation so that NaN also ends here, with the mesh left empty.
    if (!(fillAmount > 0)) return;
    std::vector<engine::Vector3> vertices{{0, 0, 0}};
    std::vector<int> triangles;
    // Rim points lie 1/32 of a circle apart and the last is clamped to the fill. At 0.26, points 0
    // to 8 reach 0.25, point 9 (0.28125) is pulled back to 0.26 and the loop ends: 10 rim points,
    // 9 triangles. A fill of 1 or more runs through all 33 points and closes the circle.
    for (int i = 0; i <= precision; ++i) {
        const float c = static_cast<float>(i) / static_cast<float>(precision);
        const float angle = std::min(c, fillAmount) * 2.0f * std::numbers::pi_v<float>;
        vertices.push_back({radius * std::cos(angle), kSectorHeight, radius * std::sin(angle)});
        if (i >= 1) {
            const int newest = static_cast<int>(vertices.size()) - 1;
            triangles.insert(triangles.end(), {0, newest, newest - 1});
        }
        if (c > fillAmount) break;
    }
    // The colours are sized before the vertices are moved out, as the vector's size can't be
    // relied on afterwards.
    mesh.colors.assign(vertices.size(), kSectorColor);
    mesh.vertices = std::move(vertices);
    mesh.triangles = std::move(triangles);
    mesh.RecalculateBounds();
}

void GrimoireTransferZone::UpdateMesh() {
    if (!mesh_) return;
    BuildSector(*mesh_, FillAmount);
    previousFillAmount_ = FillAmount;
    ++meshBuilds_;
}
