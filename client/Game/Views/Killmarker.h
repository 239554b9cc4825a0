#pragma once
// The view of a kill marker: the marker model of the killer's chosen cosmetic (kill-marker
// table), the killer's pilot portrait on its "Thumbnail" material, the landing sound and effect
// 0.6 s after the kill (the simulation settles the marker then), and the idle effect. A marker
// whose view is made after it settled shows settled at once ("ForceInit"), silent, idle effect
// only. The model is unpooled under PrefabRoot and goes with the view.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/EntityView.h"

struct KillMarkerTableRow;

class Killmarker : public engine::Component {
public:
    static constexpr double kLandingDelay = 0.6;
    static constexpr float kWaterSink = 0.9f;

    engine::Ref<engine::GameObject> PrefabRoot;

    Killmarker() = default;
    Killmarker(const Killmarker& other) : engine::Component(other), PrefabRoot(other.PrefabRoot) {}

    // The row with that Id, else the table's first row (null without rows).
    static const KillMarkerTableRow* GetRowFromIndexWithFallback(std::int32_t id);
    // "KillMarkers/" + PrefabName ('\' as '/') + ".prefab".
    static std::string MarkerPath(const KillMarkerTableRow& row);

    void Initialize(std::int32_t killMarkerId, const std::string& thumbnailPath, bool forceInit);
    void PlayEffect(engine::GameObject& markerObject, const KillMarkerTableRow& row, bool isBegin);
    void PlaySound(const KillMarkerTableRow& row);

    engine::GameObject* MarkerObject() const { return markerObject_.Get(); }

    // Adds the gravity compensation to a landing effect (the effect library sets it; unset, the
    // effect keeps its particles' gravity).
    static inline std::function<void(engine::GameObject& effect)> AddGravityCompensator;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { PrefabRoot = map.Remap(PrefabRoot); }

private:
    void OnEntityInstantiated(lockstepview::EntityView& view);
    engine::Routine DelayedInitialize(std::int32_t markerId, std::string thumbnailPath);

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<engine::GameObject> markerObject_;
    rk::EventToken instantiated_ = 0;
};
