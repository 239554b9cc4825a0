/*
 * Small components that share no state: each reacts to one engine hook or event and changes its
 * own object, a descendant or a referenced graphic. The menu spans two steps, activation setting a
 * flag that the next late update consumes before releases count. The toggle text subscribes at
 * creation and unsubscribes at destruction.
 */
#include "client/Common/SmallComponents.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

// ---- ContextButtonMenu -------------------------------------------------------------------------

void ContextButtonMenu::ActivateTo(const engine::Graphic& target) {
    GetGameObject().SetActive(true);
    const engine::Rect r = Utilities::GetWorldPointRectFromGraphic(target);
    float width = 0, pivotX = 0.5f;
    if (const engine::RectTransform* rt = GetGameObject().GetRectTransform()) {
        width = rt->GetRect().width;
        pivotX = rt->Pivot().x;
    }
    // With a width of 200 and a pivot of 0.5 the position lands 100 left of the rectangle's x.
    GetTransform().SetPosition({r.x - width * pivotX, r.y - 10, 0});
    isActivateDelaying_ = true;
}

void ContextButtonMenu::OnLateUpdate() {
    if (isActivateDelaying_) {
        // The first late update after activation returns before reading the mouse, so a release in
        // that frame leaves the menu open.
        isActivateDelaying_ = false;
        return;
    }
    if (GetEngine().GetInput().GetMouseButtonUp(0)) GetGameObject().SetActive(false);
}

// ---- AnimationEventHelper ----------------------------------------------------------------------

void AnimationEventHelper::SetActive(const engine::AnimationEvent& e) {
    // An int other than 1 hides the object, and a name that is not found changes nothing.
    if (engine::GameObject* found = GameObjectExtensions::FindByNameRecursively(GetGameObject(), e.stringParameter))
        found->SetActive(e.intParameter == 1);
}

void AnimationEventHelper::PlaySound(const engine::AnimationEvent& e) {
    auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/" + e.stringParameter + ".ogg");
    if (!clip) return;
    SoundObject::PlaySoundAtPosition(clip, GetTransform().Position(), true, MixerType::Sfx3D);
}

void AnimationEventHelper::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "SetActive") SetActive(e);
    else if (e.functionName == "PlaySound") PlaySound(e);
}

// ---- ToggleText --------------------------------------------------------------------------------

void ToggleText::OnCreate() {
    if (!toggle) toggle = GetGameObject().GetComponent<engine::Toggle>();
    engine::Toggle* t = toggle.Get();
    if (!t) return;
    // The callback captures this, so the second lambda reports through a handle whether the
    // component still exists.
    const engine::Ref<engine::Object> self(this);
    token_ = t->onValueChanged.Subscribe(
        [this](bool on) {
            if (engine::Graphic* g = text.Get()) g->SetColor(on ? onColor : offColor);
        },
        [self] { return !self.IsGone(); });
}

void ToggleText::OnDestroy() {
    if (engine::Toggle* t = toggle.Get()) t->onValueChanged.Unsubscribe(token_);
}

// ---- DropDownOptionTextColorChanger ------------------------------------------------------------

void DropDownOptionTextColorChanger::OnStart() {
    // The search starts at the parent, so a toggle on this object itself is not considered.
    // Without a toggle the unselected colour applies.
    engine::GameObject* parent = GetGameObject().Parent();
    const engine::Toggle* toggle = parent ? parent->GetComponentInParent<engine::Toggle>(true) : nullptr;
    engine::Graphic* text = GetGameObject().GetComponent<engine::Text>();
    if (!text) text = GetGameObject().GetComponent<engine::Graphic>();
    if (text) text->SetColor(toggle && toggle->IsOn() ? SelectedColor : UnSelectedColor);
}
