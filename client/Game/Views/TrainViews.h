#pragma once
// The train's views.
//
// Train (on a car's view): the car model ("Prefabs/Trains/Train_01" for the locomotive,
// "TrainContainerVehicle_01" for flat cars; unpooled), the locomotive's running loop (never
// culled), the map's car material by scene name, and the container: loaded on CreateContainer
// (pooled "Prefabs/Trains/TrainContainer_0{grade}"), blown up on DestroyContainer (luggage
// explosion, container back to the pool, the car's effects cleared one frame later). Motion comes
// entirely from the entity view. A flat car's view, when it starts, fills the container pools of
// the train table's grades with as many prepared containers as its place in the train (car n
// makes sure of n), so that loading the cars mid-match copies no prefab.
// TrainContainer (on the container model): a 0.05 s flash on each hit and the health display
// above the container (height 150) while the model is active.
#include <memory>
#include <string>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

namespace Sim {
struct Train;
}

class MaterialController;

class Train : public engine::Component {
public:
    static constexpr const char* kRunningLoop = "Audios/Game/sfx_train_1.ogg";
    static constexpr const char* kExplosion = "Prefabs/Effects/fx_common_explosion_luggage_begin";

    std::shared_ptr<engine::Material> HellywoodMaterial;
    std::shared_ptr<engine::Material> WildWasteMaterial;

    Train() = default;
    Train(const Train& other)
        : engine::Component(other), HellywoodMaterial(other.HellywoodMaterial), WildWasteMaterial(other.WildWasteMaterial) {}

    // "Prefabs/Trains/" + (Train_01 | TrainContainerVehicle_01) + ".prefab".
    static std::string ModelPath(bool head);
    // "Prefabs/Trains/TrainContainer_0{objectType}.prefab".
    static std::string ContainerPath(std::int32_t objectType);
    // The map's material for a scene name (null: keep the model's own).
    std::shared_ptr<engine::Material> MaterialForScene(const std::string& sceneName) const;

    void Init(const Sim::Frame& frame);
    void SetMaterials(engine::GameObject& model);
    void OnCharacterEvent(const Sim::EventCharacterEvent& e);
    void CleanupEffects();

    engine::GameObject* Model() const { return model_.Get(); }
    engine::GameObject* Container() const { return container_.Get(); }
    engine::Animator* GetAnimator() const { return animator_.Get(); }

    // The match's map id (tests replace it; the running match answers from the match manager).
    static std::function<std::int32_t()>& MapId();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    const Sim::Frame* ViewFrame() const;
    void Fire(const char* trigger);
    engine::Routine DelayedCleanUpEffect();
    // ContainerPath in a buffer kept between calls.
    const std::string& KeptContainerPath(std::int32_t objectType);
    // A pooled container of the grade under the car, prepared as a loaded one (null: missing).
    engine::GameObject* FetchContainer(std::int32_t objectType);
    void WarmContainers(const Sim::Train& train);

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::GameObject> model_;
    engine::Ref<engine::GameObject> container_;
    rk::EventToken instantiated_ = 0, destroyed_ = 0;
    std::vector<lockstepview::Subscription> subscriptions_;
    std::string containerPath_;
};

class TrainContainer : public engine::Component {
public:
    static constexpr float kFlashSeconds = 0.05f;
    static constexpr float kOverheadHeight = 150.0f;

    TrainContainer() = default;
    TrainContainer(const TrainContainer& other) : engine::Component(other) {}

    void Initialize(lockstepview::EntityView& entityView);
    void OnCharacterDamaged(const Sim::EventCharacterDamaged& e);
    void CleanupObjects();

    float Flashing() const { return flashing_; }
    IOverHeadUI* OverHead() const { return overHeadUi_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { CleanupObjects(); }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<MaterialController> materialController_;
    HudDisplay<IOverHeadUI> overHeadUi_;
    float flashing_ = 0;
    std::vector<lockstepview::Subscription> subscriptions_;
};
