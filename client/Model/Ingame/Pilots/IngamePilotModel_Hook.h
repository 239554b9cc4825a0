#pragma once
// Hook (107): the parrot companion, a free object chasing the model, shown while the character
// view is visible and the parrot is idle; hidden while it dashes or attacks.
#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class MaterialController;

class IngamePilotModel_Hook : public IngamePilotModel {
public:
    // Set on the template: the parrot's template object.
    engine::Ref<engine::GameObject> ParrotObject;

    void Initialize(lockstepview::EntityView* view) override;
    void OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) override;
    void OnParrotStateChanged(const Sim::EventParrotEvent& e);
    engine::GameObject* Parrot() const { return parrot.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void DestroyParrot();
    bool isParrotIdle = true;
    engine::Ref<engine::GameObject> parrot;
    engine::Ref<MaterialController> parrotMaterialController;
    lockstepview::Subscription parrotEvents;
};
