#pragma once
// Keeps its object parallel to the main camera's view plane: it looks at its own position plus
// the camera's forward, with the camera's up as up, every frame.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

class Billboard final : public engine::Component {
public:
    void OnEnable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap&) override { cameraTransform_.Reset(); }

private:
    engine::Ref<engine::Transform> cameraTransform_;
};
