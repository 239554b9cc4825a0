#pragma once
// The virtual touch stick of the match screen: one move stick and four skill sticks. A stick
// turns one finger's pointer events into a unit direction, an angle and a magnitude, raises
// press, tap, release, long-press and disabled-press events, and shows a skill's cooldown,
// charges and availability. It knows nothing of the simulation; LocalInput reads it once per tick.
//
// Positions are in the stick's own UI space: the event's screen point in the stick rectangle's
// local space, offset by the rectangle's size times its minimum anchor, the space in which the
// background's anchored position is expressed ((0, 0) when the conversion fails).
//
// The pointer handlers are public so that other input sources (the desktop bindings) can drive a
// stick exactly as a finger does, with pointer records of their own.
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/UIEffects.h"

namespace engine {
class RectTransform;
}

class Thumbstick : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler,
                   public engine::IInitializePotentialDragHandler {
public:
    enum class PositionType { Float = 0, Fixed = 1, Dynamic = 2 };
    enum class InputType { Stick = 0, Button = 1 };

    static constexpr float DeadZoneRadius = 35.0f;
    static constexpr float TapDistance = 16.0f;        // a press that moved no farther is a tap
    static constexpr double ClickTime = 1.0;           // unscaled seconds a tap may last to be a click
    static constexpr double LongPressTime = 1.0;       // scaled seconds
    static constexpr float LongPressSlop = 15.0f;      // movement that cancels a long press

    // ---- configuration (set where the stick is built) -------------------------------------------
    InputType Input = InputType::Stick;
    PositionType Position = PositionType::Float;
    bool IsThumbstickFollowing = false;
    bool IsMovethumbstick = false;
    bool ShouldVibrate = true;
    bool IsFixedSprite = false;
    int InputRadius = 200;
    int HandleRadius = 100;
    bool IsTappable = true;
    engine::Ref<engine::GameObject> ControllerAreaImage;
    engine::Ref<engine::GameObject> SkillCancelAreaImage;
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Image> MovableHandle;
    engine::Ref<engine::Image> HandleOrigin;
    engine::Ref<engine::UIEffect> HandleImageEffect;
    engine::Ref<engine::GameObject> CooldownBase;
    engine::Ref<engine::Image> CooldownImage;
    engine::Ref<engine::Text> CooldownTimeText;
    engine::Ref<engine::GameObject> AutoChargeBase;
    engine::Ref<engine::Image> AutoChargeFillImage;
    engine::Ref<engine::Text> AutoChargeText;
    engine::Ref<engine::Image> SubTimer;  // secondary timer ring (radial fill), hidden unless refreshed
    engine::Ref<engine::GameObject> PowerUpMark;
    engine::Ref<engine::GameObject> NotAvailableImage;

    // ---- events --------------------------------------------------------------------------------
    rk::UncopiedEvent<Thumbstick&> OnUpdateEvent;
    rk::UncopiedEvent<Thumbstick&> OnClick;
    rk::UncopiedEvent<Thumbstick&> OnPress;
    rk::UncopiedEvent<Thumbstick&, bool> OnRelease;  // (stick, isClick)
    rk::UncopiedEvent<Thumbstick&> OnDisablePress;
    rk::UncopiedEvent<Thumbstick&, engine::Vector2> OnLongPress;  // (stick, press position on screen)
    rk::UncopiedEvent<Thumbstick&> OnLongPressCancel;

    // ---- state ---------------------------------------------------------------------------------
    bool IsDraggable() const { return isDraggable_; }
    void SetIsDraggable(bool value);
    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool value);
    bool IsAvailable() const { return isAvailable_; }
    void SetIsAvailable(bool value);
    bool IsEffectable() const { return isEffectable_; }
    void SetIsEffectable(bool value);

    engine::Vector2 Vector() const { return vector_; }
    float Angle() const { return angle_; }
    float RawMagnitude() const { return rawMagnitude_; }
    float Magnitude() const;
    float DeadZone() const { return deadZone_; }
    bool IsHolding() const { return tracked_; }
    int TrackedPointerId() const { return trackedId_; }
    bool IsDragging() const { return rawMagnitude_ >= deadZone_; }
    // The background's rest position (the stick's UI space).
    engine::Vector2 OriginPosition() const { return originPosition_; }

    float Cooldown() const { return cooldown_; }
    void SetCooldown(float value);
    float CooldownTime() const { return cooldownTime_; }
    void SetCooldownTime(float value);

    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void ForceSetMoveStickAlphaModifier(float alpha) { movestickAlphaModifier_ = alpha; }
    // Releases the tracked finger with a pointer record no pointer uses; the long-press cancel
    // runs in every case.
    void ForceRelease();
    // The pointer id ForceRelease uses: never a finger's, the mouse's or a virtual one's.
    static constexpr int ForceReleasePointerId = -1;

    // Converts a screen point into the stick's UI space ((0, 0) when the conversion fails).
    engine::Vector2 ScreenToStickSpace(engine::Vector2 screen) const;
    // The screen point of a position in the stick's UI space (the inverse of the conversion).
    engine::Vector2 StickSpaceToScreen(engine::Vector2 local) const;

    // ---- pointer handlers ----------------------------------------------------------------------
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void InputStep(engine::Vector2 direction, float magnitude);
    void Drag(engine::PointerEventData& e, bool tracked);
    void Release(engine::PointerEventData& e);
    void LongPressCancel();
    void UpdateEnabled();
    void RefreshCooldownText();
    void SetBackgroundPosition(engine::Vector2 p);
    engine::Vector2 BackgroundPosition() const;
    void SetHandlePosition(engine::Vector2 p);
    void SetActive(const engine::Ref<engine::GameObject>& o, bool active);

    bool isDraggable_ = true;
    engine::Vector2 vector_{};
    float angle_ = 0;
    float rawMagnitude_ = 0;
    engine::Vector2 originPosition_{};
    bool tracked_ = false;
    int trackedId_ = 0;
    double touchTime_ = 0;
    engine::Vector2 touchStartPosition_{};
    bool touchIsClick_ = false;
    bool isEnabled_ = true;
    bool isAvailable_ = true;
    bool isEffectable_ = true;
    float cooldown_ = 0;
    float cooldownTime_ = 1;
    float backgroundAlpha_ = 1;
    float cooldownImageAlpha_ = 1;
    float movestickAlphaModifier_ = 0.5f;
    float deadZone_ = DeadZoneRadius / 200.0f;
    float sensitivity_ = 8;
    bool isPointerDown_ = false;
    bool longPressTriggered_ = false;
    double timePressStarted_ = 0;
    engine::Vector2 pressPosition_{};
    engine::Vector2 targetPosition_{};
    engine::Vector2 displacement_{};
    bool shouldDeadzoneVibrate_ = false;
    bool latestOutOfDeadZone_ = false;
};
