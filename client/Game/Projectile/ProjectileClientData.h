#pragma once
// The script on a projectile model template: whether the arcing kinds may pitch the model, and
// how the model restarts its trails and particles when it comes into use. The trails are also
// cleared whenever the model becomes inactive, so a model comes back from the pool clean.
#include "platform/engine/Component.h"
#include "platform/lockstepview/EntityView.h"

class ProjectileClientData : public engine::Component {
public:
    bool UseRotation = true;

    // Runs TrailClear.
    virtual void PlayEnableEffect(lockstepview::EntityView& view);
    // Clears every trail under the model and restarts the particle systems whose objects are
    // active in the hierarchy (deactivated and reactivated).
    void TrailClear();

protected:
    void OnDisable() override { TrailClear(); }
};

// Models of NPC projectiles.
class NPCProjectile : public ProjectileClientData {};

// Models whose geometry ("geo_grp") takes the "Character" layer when the followed entity threw
// them, "Default" otherwise.
class HookSkill_ProjectileClientData : public ProjectileClientData {};
