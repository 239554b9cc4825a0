#pragma once
// A timeline of camera shakes that an effect template carries: from each activation the entries
// fire in start-time order, at most one per frame, and shake the match camera only for effects
// caused by the entity the camera follows (always when the scene has no in-match controller).
#include <cstdint>
#include <vector>

#include "client/Game/Effect/Effect.h"
#include "platform/engine/Component.h"

struct ShakeInstance {
    enum ShakeDirection : std::int32_t { Horizontal = 1, Vertical = 2, BackAndForth = 4 };
    float StartTime = 0;
    float ShakeDuration = 0;
    float ShakePower = 0;
    std::int32_t ShakeType = 0;  // bits of ShakeDirection
    bool KeepDuration = false;   // carried, not read
    std::int32_t Vibrato = 50;
    std::int32_t Randomness = 45;
    bool FadeOut = true;
};

class CameraShakeHandler : public engine::Component {
public:
    std::vector<ShakeInstance> ShakeInstanceList;
    int HeaderIndex() const { return headerIndex_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Fire(const ShakeInstance& entry);
    int headerIndex_ = 0;
    float headerTime_ = 0;
    engine::Ref<Effect> effect_;
    bool effectLookedUp_ = false;
};
