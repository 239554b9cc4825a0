/*
 * Turns the object every frame to match the camera's orientation, looking the camera up again on
 * each update until one has been found.
 */
#include "client/Game/UI/WorldSpace/Billboard.h"

#include "platform/engine/GameObject.h"

void Billboard::OnEnable() {
    if (!cameraTransform_)
        if (engine::Camera* cam = engine::Camera::Main()) cameraTransform_ = &cam->GetTransform();
}

void Billboard::OnUpdate() {
    if (!cameraTransform_) OnEnable();
    engine::Transform* cam = cameraTransform_.Get();
    if (cam == nullptr) return;
    engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + cam->Forward(), cam->Up());
}
