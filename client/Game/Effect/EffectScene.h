#pragma once
// What effect objects and their template behaviours ask of the match scene: the predicted
// frame, the followed entity, the effect registry and the camera. The match's effect controller
// installs its answers while it lives (client/Game sits above this library); without one an
// effect finds no frame, no followed entity and no registry, and a shake has no camera.
#include <cstdint>

#include "platform/lockstep/Refs.h"

namespace Sim {
class Frame;
}

class Effect;

class EffectScene {
public:
    virtual ~EffectScene() = default;
    // The predicted frame of the match's runner, or null.
    virtual const Sim::Frame* PredictedFrame() const = 0;
    // Whether the scene has an in-match controller.
    virtual bool HasIngameController() const = 0;
    // The entity the camera follows (the null entity without a controller).
    virtual lockstep::EntityRef CurrentReference() const = 0;
    // Destroys the effect mapped to the key at once; false when the key maps to nothing.
    virtual bool TryRemoveEffect(std::int32_t effectId, std::int32_t effectType) = 0;
    // Takes back an effect that ended and was made for reuse (Effect::SetRecyclable); false when
    // the scene keeps no such effects (the effect is then destroyed).
    virtual bool RecycleEffect(Effect& effect) {
        (void)effect;
        return false;
    }
    // Shakes the match camera (nothing without one).
    virtual void Shake(bool horizontal, bool vertical, bool backAndForth, float duration, float strength, std::int32_t vibrato,
                       std::int32_t randomness, bool fadeOut) = 0;

    // The installed scene, or null.
    static EffectScene* Current();
    // Installs (null removes) the scene's answers.
    static void Install(EffectScene* scene);
};
