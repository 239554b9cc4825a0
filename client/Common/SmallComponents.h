#pragma once
// One-job components that screens and pooled UI objects carry: a context menu that closes at the
// next release, animation-event helpers, toggle-coloured texts and a marker of objects a blocked
// button shows.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class ContextButtonMenu : public engine::Component {
public:
    // Shows the menu just below the target's screen rectangle; the release that opened it does
    // not close it.
    void ActivateTo(const engine::Graphic& target);
    bool IsActivateDelaying() const { return isActivateDelaying_; }

protected:
    void OnLateUpdate() override;

private:
    bool isActivateDelaying_ = false;
};

// Receives animation events: "SetActive" shows or hides a descendant by name (shown when the int
// is 1), "PlaySound" plays "Audios/" + the string + ".ogg" at its own position on the 3D mixer.
class AnimationEventHelper : public engine::Component, public engine::IAnimationEventReceiver {
public:
    void SetActive(const engine::AnimationEvent& e);
    void PlaySound(const engine::AnimationEvent& e);
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
};

// Colours a graphic by its toggle's state on every change (not before the first).
class ToggleText : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Graphic> text;
    engine::Color onColor = engine::Color::White();
    engine::Color offColor{0.22352941f, 0.7019608f, 1, 1};

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    rk::EventToken token_ = 0;
};

// Colours its text once at start by the toggle above it.
class DropDownOptionTextColorChanger : public engine::Component {
public:
    engine::Color SelectedColor = engine::Color::White();
    engine::Color UnSelectedColor{0.6f, 0.6f, 0.6f, 1};

protected:
    void OnStart() override;
};

// Marks objects that the lobby's match-blocking button shows while it is blocked.
class UIDisabledIndicator : public engine::Component {};
