#include "client/Model/Ingame/IngameUnitModel.h"

#include "platform/engine/GameObject.h"

engine::Animator* IngameUnitModel::Animator() {
    if (!animator) animator = GetGameObject().GetComponent<engine::Animator>();
    return animator.Get();
}

void IngameUnitModel::OnEnable() {
    if (engine::Animator* a = Animator()) {
        a->SetEnabled(true);
        a->writeDefaultValuesOnDisable = true;
    }
}

void IngameUnitModel::OnDisable() {
    if (engine::Animator* a = Animator()) a->SetEnabled(false);
    StopAllRoutines();
}

void IngameUnitModel::OnCloned(const engine::CloneMap& map) {
    entityView = map.Remap(entityView);
    animator = map.Remap(animator);
}
