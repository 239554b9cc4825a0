#pragma once
// Stretches a line renderer between two transforms of an effect (a tether from caster to
// target) and keeps extra objects at either end; runs after each frame's updates, once the
// effect's heading lock has run.
#include <cstdint>
#include <vector>

#include "client/Game/Effect/Effect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class LineRendererLinker : public engine::Component {
public:
    enum class FollowTarget : std::int32_t { From = 0, To = 1 };
    struct AdditionalObject {
        engine::Ref<engine::GameObject> Object;
        FollowTarget Follow = FollowTarget::From;
    };

    engine::Ref<engine::LineRenderer> LineRenderer;
    engine::Ref<engine::Transform> From, To;
    engine::Vector3 FromOffset, ToOffset;
    std::vector<AdditionalObject> AdditionalObjects;
    engine::Vector3 LastFromPosition, LastToPosition;

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<Effect> effect_;
    bool first_ = true;
};
