#pragma once
// Button feedback, guide and speech bubbles and a UI element that follows a world object.
#include <optional>
#include <string>
#include <vector>

#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"

// Shrinks its target while pressed. A control that is not interactable does not shrink, but its
// target's animations are still paused, rewound and restarted.
class ButtonAnimation : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<engine::GameObject> target;
    float scaleFactor = 0.95f;

    void ChangeTagetOriginScale(engine::Vector3 scale) { targetOriginScale_ = scale; }
    engine::Vector3 TargetOriginScale() const { return targetOriginScale_; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    bool CanShrink() const;

private:
    engine::Ref<engine::Transform> targetRect_;
    engine::Ref<engine::Selectable> selectable_;
    engine::Vector3 targetOriginScale_ = engine::Vector3::One();
};

// A button animation with a check mark that follows the ToggleExt on the same object.
class ButtonAnimationToggle : public ButtonAnimation {
public:
    engine::Ref<engine::GameObject> CheckImage;

protected:
    void OnCreate() override;
};

// A help bubble of which only one is open at a time; it closes at a release of the pointer
// (outside it, when IsInsideInteractable) or while the back key is held.
class GuideBubble : public engine::Component {
public:
    bool IsInsideInteractable = false;
    engine::Ref<engine::GameObject> parentTransform;
    using BubbleChanged = rk::Event<bool>;
    static BubbleChanged& OnBubbleChanged();

    void SetBubble(engine::GameObject* targetTransform);
    void SetWithoutNotify(engine::GameObject* t) { parentTransform = t; }
    bool IsMatch(const engine::GameObject* t) const { return parentTransform.Get() == t; }
    virtual bool IsUnfocused() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    rk::EventToken token_ = 0;
};

enum class DirectionType { Top = 0, Bottom = 1, Left = 2, Right = 3 };

class SpeechBubble : public engine::Component {
public:
    struct DirectionObejct {
        ::DirectionType DirectionType = ::DirectionType::Bottom;
        engine::Ref<engine::GameObject> DirectionObject;
    };
    engine::Ref<engine::Text> Text;
    std::vector<DirectionObejct> DirectionObejcts;

    void SetDirection(DirectionType direction);
    void SetText(const std::string& text);
};

// Keeps its element over a world object (as the main camera sees it), easing in at 15 per second.
class UIFollowToWorldObject : public engine::Component {
public:
    engine::Ref<engine::Transform> FollowTarget;
    engine::Vector3 Offset;
    void SetFollow(engine::Transform* followTarget, std::optional<engine::Vector3> offset = std::nullopt);

protected:
    void OnUpdate() override;
};
