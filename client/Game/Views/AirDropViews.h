#pragma once
// The air-drop views and the marker animations they share with the grimoire spawn indicator.
//
// AirDropBox (beside the entity view and a Character view): a ground marker with a shrinking
// progress arc ("_Arc1" = 360 - 360 x progress) while the drop is pending, the box model with
// its sound when the box lands, and the opening when it is destroyed. Sounds only while the match
// is in a playing state; state events only while the view is active and enabled.
// AirDropBoxMarker: the minimap marker whose outline fill the minimap sets.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class Character;

// A ground marker: its root, and the outline and icon pictures that fade.
struct GroundMarker {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::SpriteRenderer> Outline;
    engine::Ref<engine::SpriteRenderer> Icon;
    // The root's own scale, taken the first time the marker animates: every show returns to it
    // and every hide grows from it, so repeated show/hide cycles keep the marker's size.
    std::optional<engine::Vector3> BaseScale;
};

namespace MarkerAnimations {
// Activates the root, scales it from zero to its base scale (out-quad) and fades icon and
// outline to alpha 1, over duration.
void Show(GroundMarker& marker, float duration);
// Scales the root to 1.3 x its base scale and fades icon and outline to alpha 0 over duration,
// then deactivates the root.
void Hide(GroundMarker& marker, float duration);
// Writes the sprite's rectangle in its texture, as fractions (x, y, width, height), to the
// vector "_SpriteData" of the renderer's material.
void PopulateAtlasInfo(engine::SpriteRenderer& gauge);
// 360 - progress x 360.
inline float Arc(float progress) { return 360.0f - progress * 360.0f; }
}  // namespace MarkerAnimations

class AirDropBox : public engine::Component {
public:
    static constexpr const char* kBoxPath = "Prefabs/AirDrop/AirDrop.prefab";

    using Marker = GroundMarker;
    Marker AirDropBoxMarker;
    engine::Ref<engine::GameObject> AirDropWaitingEffect;
    engine::Ref<engine::SpriteRenderer> GaugeRenderer;

    AirDropBox() = default;
    AirDropBox(const AirDropBox& other)
        : engine::Component(other), AirDropBoxMarker(other.AirDropBoxMarker), AirDropWaitingEffect(other.AirDropWaitingEffect),
          GaugeRenderer(other.GaugeRenderer) {}

    void OnAirDropBoxChangedState(const Sim::EventAirDropBoxChangedState& e);
    void ShowMarkerAnimationSequence(float duration) { MarkerAnimations::Show(AirDropBoxMarker, duration); }
    void HideMarkerAnimationSequence(float duration) { MarkerAnimations::Hide(AirDropBoxMarker, duration); }
    void EnterWithDropAnimation();
    void DropBoxDestroy();
    void CleanupObjects();

    engine::GameObject* BoxObject() const { return boxObject_.Get(); }
    const std::shared_ptr<engine::Material>& OutlineMaterial() const { return material_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const Sim::Frame* ViewFrame() const;
    void PlayAttached(const char* path);

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<Character> character_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::GameObject> boxObject_;
    std::shared_ptr<engine::Material> material_;
    rk::EventToken destroyed_ = 0;
    std::vector<lockstepview::Subscription> subscriptions_;
};

class AirDropBoxMarker : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> OutLine;
    void SetFillOutline(float amount);

protected:
    void OnCloned(const engine::CloneMap& map) override {
        Icon = map.Remap(Icon);
        OutLine = map.Remap(OutLine);
    }
};
