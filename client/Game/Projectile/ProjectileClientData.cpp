#include "client/Game/Projectile/ProjectileClientData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

void ProjectileClientData::PlayEnableEffect(lockstepview::EntityView& view) {
    (void)view;
    TrailClear();
}

void ProjectileClientData::TrailClear() {
    for (engine::TrailRenderer* trail : GetGameObject().GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
    for (engine::ParticleSystem* ps : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        engine::GameObject& go = ps->GetGameObject();
        if (!go.ActiveInHierarchy() || &go == &GetGameObject()) continue;
        go.SetActive(false);
        go.SetActive(true);
    }
}
