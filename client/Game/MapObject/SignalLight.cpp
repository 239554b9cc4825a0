/*
 * Subscribes to the object's ground trigger on creation and switches the animator and sound as
 * matching objects enter and leave. The subscription tokens are kept so that OnDestroy can undo
 * both.
 */
#include "client/Game/MapObject/SignalLight.h"

#include "platform/engine/GameObject.h"

namespace {
bool IsHead(const engine::GameObject& o) { return o.Name().find("Head") != std::string::npos; }
}  // namespace

void SignalLight::OnCreate() {
    engine::GroundTrigger& trigger = GetGameObject().GetOrAddComponent<engine::GroundTrigger>();
    trigger_ = &trigger;
    // The handlers capture this, so they must not outlive the component.
    enter_ = trigger.OnTriggerEnter.Subscribe([this](engine::GameObject& o) { OnTriggerEnter(o); });
    exit_ = trigger.OnTriggerExit.Subscribe([this](engine::GameObject& o) { OnTriggerExit(o); });
}

void SignalLight::OnDestroy() {
    // The trigger may already be gone, in which case there is nothing to unsubscribe from.
    if (engine::GroundTrigger* trigger = trigger_.Get()) {
        trigger->OnTriggerEnter.Unsubscribe(enter_);
        trigger->OnTriggerExit.Unsubscribe(exit_);
    }
}

void SignalLight::OnTriggerEnter(engine::GameObject& other) {
    if (!IsHead(other)) return;
    if (engine::Animator* a = Animator.Get()) a->SetBool("On", true);
    if (engine::AudioSource* s = AudioSource.Get()) s->Play();
}

void SignalLight::OnTriggerExit(engine::GameObject& other) {
    if (!IsHead(other)) return;
    if (engine::Animator* a = Animator.Get()) a->SetBool("On", false);
    if (engine::AudioSource* s = AudioSource.Get()) s->Stop();
}
