#pragma once
// The grimoire phase's views.
//
// GrimoireSpawnIndicator: a ground marker with a shrinking progress arc while the zone is before
// deployment; its state handler runs also while the indicator is inactive, so a later
// BeforeDeployment reactivates it.
// GrimoireTransferZone: the zone's outline, a fill sector (radius 10, 32 steps a full circle,
// rebuilt only when the fill changed) and its effects; on completion the animator's
// "IsTransferComplete" is set once and 1 s later the main visuals and effects go.
// GrimoireDropMarker: the minimap marker whose outline fill the minimap sets.
#include <memory>
#include <optional>
#include <vector>

#include "client/Game/Views/AirDropViews.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class GrimoireSpawnIndicator : public engine::Component {
public:
    using Marker = GroundMarker;
    Marker SpawnIndicatorMarker;
    engine::Ref<engine::SpriteRenderer> GaugeRenderer;

    GrimoireSpawnIndicator() = default;
    GrimoireSpawnIndicator(const GrimoireSpawnIndicator& other)
        : engine::Component(other), SpawnIndicatorMarker(other.SpawnIndicatorMarker), GaugeRenderer(other.GaugeRenderer) {}

    void OnGrimoireStateChanged(const Sim::EventGrimoireStateChanged& e);
    void ShowMarkerAnimationSequence(float duration) { MarkerAnimations::Show(SpawnIndicatorMarker, duration); }
    void HideMarkerAnimationSequence(float duration) { MarkerAnimations::Hide(SpawnIndicatorMarker, duration); }
    const std::shared_ptr<engine::Material>& OutlineMaterial() const { return material_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const Sim::Frame* ViewFrame() const;
    engine::Ref<lockstepview::EntityView> entityView_;
    std::shared_ptr<engine::Material> material_;
    std::vector<lockstepview::Subscription> subscriptions_;
};

class GrimoireTransferZone : public engine::Component {
public:
    static constexpr int precision = 32;
    static constexpr float radius = 10.0f;
    static constexpr float kSectorHeight = 0.025f;
    static constexpr engine::Color kSectorColor{1, 1, 1, 0.7f};

    engine::Ref<engine::GameObject> MainObject;
    engine::Ref<engine::GameObject> IndicatorObjectGroup;
    engine::Ref<engine::GameObject> EffectGroup;
    engine::Ref<engine::GameObject> AppearEffect;
    engine::Ref<engine::GameObject> SendEffect;
    engine::Ref<engine::GameObject> DisappearEffect;
    // The object carrying the zone's outline circle (an AimingCircleMesh of the HUD library).
    engine::Ref<engine::GameObject> MaximumRange;
    engine::Ref<engine::MeshFilter> MeshFilter;
    engine::Ref<engine::Animator> Animator;
    float FillAmount = 0;

    GrimoireTransferZone() = default;
    GrimoireTransferZone(const GrimoireTransferZone& other);

    // The fill sector of a fill fraction, written into mesh (cleared first; empty at 0).
    static void BuildSector(engine::Mesh& mesh, float fillAmount);
    void UpdateMesh();

    const std::shared_ptr<engine::Mesh>& SectorMesh() const { return mesh_; }
    int MeshBuilds() const { return meshBuilds_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const Sim::Frame* ViewFrame() const;
    engine::Routine FinishAfterComplete();

    engine::Ref<lockstepview::EntityView> entityView_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::optional<float> previousFillAmount_;
    int meshBuilds_ = 0;
};

class GrimoireDropMarker : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> OutLine;
    void SetFillOutline(float amount) {
        if (engine::Image* outline = OutLine.Get()) outline->SetFillAmount(amount);
    }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        Icon = map.Remap(Icon);
        OutLine = map.Remap(OutLine);
    }
};
