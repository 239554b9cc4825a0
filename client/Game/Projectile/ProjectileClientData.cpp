#include "client/Game/Projectile/ProjectileClientData.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

void ProjectileClientData::PlayEnableEffect(lockstepview::EntityView& view) {
    (void)view;
    TrailClear();
}

void ProjectileClientData::TrailClear() {
    engine::GameObject& self = GetGameObject();
    self.ForEachComponentInChildren<engine::TrailRenderer>([](engine::TrailRenderer& trail) { trail.Clear(); }, true);
    // Restarts each particle object below this one by switching it off and on (the walk takes
    // the hooks this runs in its stride).
    self.ForEachComponentInChildren<engine::ParticleSystem>(
        [&self](engine::ParticleSystem& ps) {
            engine::GameObject& go = ps.GetGameObject();
            if (!go.ActiveInHierarchy() || &go == &self) return;
            go.SetActive(false);
            go.SetActive(true);
        },
        true);
}
