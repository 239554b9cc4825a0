/*
 * Runs small UI behaviours: press feedback on buttons, bubbles that open and close, and an element
 * that trails a world object. The button code keeps one resting scale, shrinks from it on a press
 * and returns to it on release. Guide bubbles share one static event, which an opening bubble
 * raises to close the others; while open, a bubble watches the input every frame to decide when to
 * close.
 */
#include "client/RakmoorsContentUI/Bubbles.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/tween/EngineTweens.h"

// ---- ButtonAnimation ---------------------------------------------------------------------------

void ButtonAnimation::OnCreate() {
    engine::GameObject* t = target.Get();
    if (!t) {
        t = &GetGameObject();
        target = t;
    }
    targetRect_ = &t->GetTransform();
    selectable_ = t->GetComponent<engine::Selectable>();
    // Resting scale, read once. Code that resizes the target later must call
    // ChangeTagetOriginScale, or the next press jumps back to the old size.
    targetOriginScale_ = t->GetTransform().LocalScale();
}

bool ButtonAnimation::CanShrink() const {
    // The control's own setting, not the effect of enclosing groups.
    const engine::Selectable* s = selectable_.Get();
    return s == nullptr || s->Interactable();
}

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
    engine::Transform* t = targetRect_.Get();
    if (!t) return;
    tween::Manager::Global().Pause(t);
    // Rewinding comes before the scale is set, as a rewound scale tween would overwrite the
    // shrink. The scale is computed from the resting value, so quick presses do not compound: 1
    // gives 0.95 each time.
    tween::Manager::Global().Rewind(t, true);
    if (CanShrink()) t->SetLocalScale(targetOriginScale_ * scaleFactor);
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
    engine::Transform* t = targetRect_.Get();
    if (!t) return;
    tween::Manager::Global().Restart(t, true);
    if (CanShrink()) t->SetLocalScale(targetOriginScale_);
}

// A button switched off while held may get no release, so the scale is restored here, interactable
// or not.
void ButtonAnimation::OnDisable() {
    if (engine::Transform* t = targetRect_.Get()) t->SetLocalScale(targetOriginScale_);
}

void ButtonAnimationToggle::OnCreate() {
    ButtonAnimation::OnCreate();
    auto* toggle = GetGameObject().GetComponent<ToggleExt>();
    if (!toggle) return;
    engine::Subscribe(toggle->onValueChanged, *this, [this](bool on) {
        if (engine::GameObject* c = CheckImage.Get()) c->SetActive(on);
    });
}

// ---- GuideBubble -------------------------------------------------------------------------------

GuideBubble::BubbleChanged& GuideBubble::OnBubbleChanged() {
    static BubbleChanged event;
    return event;
}

void GuideBubble::OnEnable() {
    token_ = engine::Subscribe(OnBubbleChanged(), *this, [this](bool isOn) {
        if (isOn) GetGameObject().SetActive(false);
    });
}

void GuideBubble::OnDisable() {
    OnBubbleChanged().Unsubscribe(token_);
    token_ = 0;
    // When a parent was switched off, the bubble's own flag is still on; clearing it keeps the
    // bubble from opening again with the parent.
    GetGameObject().SetActive(false);
}

// With A open, a call on B raises true, A hides itself, then B is shown. A call on an open bubble
// raises false, which listening bubbles ignore.
void GuideBubble::SetBubble(engine::GameObject* targetTransform) {
    const bool newState = !GetGameObject().ActiveSelf();
    // The opening bubble is not listening yet, so it closes every other one and not itself.
    OnBubbleChanged().Invoke(newState);
    GetGameObject().SetActive(newState);
    parentTransform = targetTransform;
}

bool GuideBubble::IsUnfocused() const {
    return GetEngine().GetInput().GetMouseButtonUp(0) && GetGameObject().ActiveInHierarchy();
}

void GuideBubble::OnUpdate() {
    engine::Input& input = GetEngine().GetInput();
    if (!IsUnfocused() && !input.GetKey(engine::KeyCode::Escape)) return;
    if (IsInsideInteractable) {
        const engine::GameObject* parent = parentTransform.Get();
        for (const engine::RaycastResult& hit : input.RaycastAll(input.MousePosition())) {
            const engine::GameObject* go = hit.gameObject.Get();
            if (!go) continue;
            if (go == &GetGameObject() || go->IsChildOf(GetGameObject())) return;
            // A release on parentTransform leaves the bubble open. If the same release leads to
            // SetBubble, that call then finds it open and closes it rather than opening it anew.
            if (parent && (go == parent || go->IsChildOf(*parent))) return;
        }
    }
    GetGameObject().SetActive(false);
}

// ---- SpeechBubble ------------------------------------------------------------------------------

void SpeechBubble::SetDirection(DirectionType direction) {
    for (auto& d : DirectionObejcts)
        if (engine::GameObject* g = d.DirectionObject.Get()) g->SetActive(d.DirectionType == direction);
}

void SpeechBubble::SetText(const std::string& text) {
    if (engine::Text* t = Text.Get()) t->SetText(text);
}

// ---- UIFollowToWorldObject ---------------------------------------------------------------------

void UIFollowToWorldObject::SetFollow(engine::Transform* followTarget, std::optional<engine::Vector3> offset) {
    FollowTarget = followTarget;
    if (offset) Offset = *offset;
}

void UIFollowToWorldObject::OnUpdate() {
    engine::Transform* target = FollowTarget.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!target || !camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->Position() + Offset);
    const engine::Vector3 goal{screen.x, screen.y, 0};
    // Share of the remaining way covered this frame: 0.25 at 60 frames per second. The upper limit
    // matters on long frames: 0.2 s would give 3 and overshoot the goal.
    const float f = std::clamp(static_cast<float>(GetEngine().DeltaTime()) * 15.0f, 0.0f, 1.0f);
    const engine::Vector3 now = GetTransform().Position();
    GetTransform().SetPosition(now + (goal - now) * f);
}
