/*
 * Gives the Dryad's lobby model a pooled turret that the signature's animation events show and
 * hide. OnEnable fetches it once, PlayEvent switches it, and OnDestroy hands it back.
 */
#include "client/Model/Outgame/OutgamePilotModel_Dryad.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"

namespace {
void SetLayerRecursively(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::GameObject* child : go.Children()) SetLayerRecursively(*child, layer);
}
}  // namespace

void OutgamePilotModel_Dryad::OnEnable() {
    OutgamePilotModel::OnEnable();
    // The turret is kept while the model is disabled, so enabling it again must not fetch a second
    // one.
    if (turretObj || TurretPrefabPath.empty()) return;
    turretObj = InstancePool::Fetch(TurretPrefabPath, InstancePool::Category::Outgame, &GetGameObject());
    if (engine::GameObject* turret = turretObj.Get()) {
        SetLayerRecursively(*turret, 0);  // "Default"
        turret->SetActive(false);
    }
}

void OutgamePilotModel_Dryad::PlayEvent(const engine::AnimationEvent& e) {
    engine::GameObject* turret = turretObj.Get();
    if (!turret) return;
    if (e.intParameter == 1) turret->SetActive(true);
    else if (e.intParameter == 2) turret->SetActive(false);
}

void OutgamePilotModel_Dryad::OnAnimationEvent(const engine::AnimationEvent& e) {
    // Other events go on to the base class, or the pilot would lose its sounds and shakes.
    if (e.functionName == "PlayEvent") PlayEvent(e);
    else OutgamePilotModel::OnAnimationEvent(e);
}

void OutgamePilotModel_Dryad::OnDestroy() {
    // The turret goes back to its pool (at the engine's shutdown everything goes at once).
    engine::GameObject* turret = turretObj.Get();
    if (turret && !GetEngine().IsShuttingDown()) InstancePool::ReleaseSafety(turret);
    turretObj = nullptr;
}

void OutgamePilotModel_Dryad::OnCloned(const engine::CloneMap& map) {
    OutgamePilotModel::OnCloned(map);
    // Without the remap a clone would keep pointing at the turret of the model it was copied from.
    turretObj = map.Remap(turretObj);
}
