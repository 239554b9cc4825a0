#pragma once
// The Dryad's lobby model carries a turret: fetched hidden when the model becomes active,
// shown by animation event 1 and hidden by 2, returned to the pool with the model.
#include "client/Model/Outgame/OutgameUnitModel.h"

class OutgamePilotModel_Dryad : public OutgamePilotModel {
public:
    std::string TurretPrefabPath;  // set on the template
    void PlayEvent(const engine::AnimationEvent& e);
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    engine::GameObject* Turret() const { return turretObj.Get(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::GameObject> turretObj;
};
