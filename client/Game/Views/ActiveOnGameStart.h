#pragma once
// A map-scene sprite that stays invisible until the match's game state first changes: alpha 0
// when created; 1 on its first frame when the verified frame is already Playing, and 1 on every
// game-state change event (delivered while it is active and enabled).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstepview/Subscription.h"

class ActiveOnGameStart : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;

    ActiveOnGameStart() = default;
    ActiveOnGameStart(const ActiveOnGameStart& other) : engine::Component(other), SpriteRenderer(other.SpriteRenderer) {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { SpriteRenderer = map.Remap(SpriteRenderer); }

private:
    void SetAlpha(float alpha);
    std::vector<lockstepview::Subscription> subscriptions_;
};
