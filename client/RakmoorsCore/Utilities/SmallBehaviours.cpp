/*
 * Holds the hooks of small independent components, which share no state and act on their own
 * object or on the engine's input settings.
 */
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"

#include "platform/base/Format.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

IndexPath* IndexPath::Require(engine::GameObject* object) {
    if (object == nullptr) return nullptr;
    return &object->GetOrAddComponent<IndexPath>();
}

void AnimationTriggerOnEnable::OnEnable() {
    if (TriggerName.empty()) return;
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->SetTrigger(TriggerName);
}

void DragThresholdSetter::OnStart() {
    engine::Engine& eng = GetEngine();
    // At 480 dpi this is 480 * 0.5 / 2.54 = 94.49, truncated to 94 pixels.
    eng.GetInput().dragThreshold = static_cast<float>(ThresholdPixels(eng.GetDevice().Dpi()));
}

std::string FPSDisplay::Text() const {
    const double ms = static_cast<double>(deltaTime) * 1000.0;
    // Before the first update deltaTime is 0, and the check avoids dividing by it.
    const double fps = deltaTime > 0 ? 1.0 / static_cast<double>(deltaTime) : 0.0;
    return rk::net::Format("{0:0.0} ms ({1:0.} fps)", ms, fps);
}

void FPSDisplay::OnUpdate() {
    const float unscaled = static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
    // Closes a tenth of the gap per frame: from 0 with frames of 0.02 s it goes to 0.002, then
    // 0.0038.
    deltaTime += (unscaled - deltaTime) * 0.1f;
}

void Rotater::OnFixedUpdate() {
    const float step = static_cast<float>(GetEngine().DeltaTime());
    GetTransform().Rotate({0, 0, Speed * step});
}

void Rotater2::OnFixedUpdate() {
    const float k = static_cast<float>(GetEngine().DeltaTime()) * Speed;
    GetTransform().Rotate({Euler.x * k, Euler.y * k, Euler.z * k});
}
