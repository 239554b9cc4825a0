/*
 * Turns one finger's events into stick input. OnPointerDown claims a pointer in tracked_ and
 * trackedId_, raises OnPress and runs the first Drag; Drag tells a tap from a drag and passes
 * direction and magnitude to InputStep; Release raises the closing events and returns the stick to
 * rest. OnUpdate adds what needs time: the long press and the background that follows the finger.
 * OnCreate and OnEnable must run before input, as they record the resting alphas, the rest
 * position and the dead zone.
 */
#include "client/Game/UI/Thumbstick.h"

#include <algorithm>
#include <cmath>

#include "client/System/GameSettings.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Null when the image is missing or its transform is not a rectangle; the position setters then do
// nothing and BackgroundPosition gives (0, 0).
engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
    engine::Image* i = image.Get();
    return i ? dynamic_cast<engine::RectTransform*>(&i->GetTransform()) : nullptr;
}

void SetGraphicAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (engine::Image* i = image.Get()) i->SetAlpha(alpha);
}

}  // namespace

// ---- properties ---------------------------------------------------------------------------------

void Thumbstick::SetIsDraggable(bool value) {
    isDraggable_ = value;
    if (!value) {
        // originPosition_ is (0, 0) until OnEnable records it, so pass false only after the first
        // enable.
        SetBackgroundPosition(originPosition_);
        SetHandlePosition({0, 0});
    }
}

void Thumbstick::SetIsEnabled(bool value) {
    if (isEnabled_ == value) return;
    isEnabled_ = value;
    UpdateEnabled();
}

void Thumbstick::SetIsAvailable(bool value) {
    isAvailable_ = value;
    SetActive(NotAvailableImage, !value);
}

void Thumbstick::SetIsEffectable(bool value) {
    isEffectable_ = value;
    if (engine::Image* handle = MovableHandle.Get()) {
        // Only the tint changes; the handle keeps its alpha, which UpdateEnabled controls.
        const float v = value ? 1.0f : 0.5f;
        handle->SetColor({v, v, v, handle->Alpha()});
    }
}

// Rescales the range outside the dead zone to 0..1, so input grows from 0 at its edge instead of
// jumping. With a dead zone of 0.175, a raw 0.5 gives 0.325 / 0.825, about 0.39.
float Thumbstick::Magnitude() const {
    // A dead zone of 1 would divide by zero below.
    if (deadZone_ == 1.0f) return 0;
    return Clamp01((rawMagnitude_ - deadZone_) / (1 - deadZone_));
}

void Thumbstick::SetCooldown(float value) {
    // Clamped before the comparison, so repeated out-of-range values count as unchanged.
    value = Clamp01(value);
    if (value == cooldown_) return;
    cooldown_ = value;
    SetActive(CooldownBase, value > 0);
    if (engine::Image* image = CooldownImage.Get()) image->SetFillAmount(value);
    RefreshCooldownText();
}

void Thumbstick::SetCooldownTime(float value) {
    if (value == cooldownTime_) return;
    cooldownTime_ = value;
    RefreshCooldownText();
}

void Thumbstick::RefreshCooldownText() {
    // cooldown_ is the fraction left and cooldownTime_ the full length: 0.25 of 8 seconds shows 2
    // seconds.
    if (engine::Text* text = CooldownTimeText.Get()) text->SetText(Utilities::GetCooldownString(cooldown_ * cooldownTime_));
}

void Thumbstick::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    // A null sprite keeps the current icon.
    if (IsFixedSprite || !sprite) return;
    if (engine::Image* i = CooldownImage.Get()) i->SetSprite(sprite);
    if (engine::Image* i = BackgroundImage.Get()) i->SetSprite(sprite);
    if (IsMovethumbstick)
        if (engine::Image* i = MovableHandle.Get()) i->SetSprite(sprite);
    if (engine::Image* i = HandleOrigin.Get()) i->SetSprite(sprite);
}

void Thumbstick::ForceRelease() {
    engine::PointerEventData e;
    e.pointerId = ForceReleasePointerId;
    OnPointerUp(e);
}

// ---- positions ----------------------------------------------------------------------------------

engine::Vector2 Thumbstick::ScreenToStickSpace(engine::Vector2 screen) const {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&GetTransform());
    if (!rt) return {0, 0};
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen, engine::RectTransformUtility::EventCamera(*rt),
                                                                         local))
        return {0, 0};
    const engine::Vector2 size = rt->Size();
    // Moves the zero point from the rectangle's pivot to the anchor's: with a width of 400 and a
    // minimum anchor of 0.5, a local x of -50 becomes 150.
    return {local.x + size.x * rt->AnchorMin().x, local.y + size.y * rt->AnchorMin().y};
}

engine::Vector2 Thumbstick::StickSpaceToScreen(engine::Vector2 p) const {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&GetTransform());
    if (!rt) return p;
    const engine::Vector2 size = rt->Size();
    const engine::Vector2 local{p.x - size.x * rt->AnchorMin().x, p.y - size.y * rt->AnchorMin().y};
    const engine::Vector3 world = rt->TransformPoint({local.x, local.y, 0});
    return engine::RectTransformUtility::WorldToScreenPoint(engine::RectTransformUtility::EventCamera(*rt), world);
}

engine::Vector2 Thumbstick::BackgroundPosition() const {
    const engine::RectTransform* rt = RectOf(BackgroundImage);
    return rt ? rt->AnchoredPosition() : engine::Vector2{};
}

void Thumbstick::SetBackgroundPosition(engine::Vector2 p) {
    if (engine::RectTransform* rt = RectOf(BackgroundImage)) rt->SetAnchoredPosition(p);
}

void Thumbstick::SetHandlePosition(engine::Vector2 p) {
    if (engine::RectTransform* rt = RectOf(MovableHandle)) rt->SetAnchoredPosition(p);
}

void Thumbstick::SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get(); g && g->ActiveSelf() != active) g->SetActive(active);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Thumbstick::OnCreate() {
    // Read once, at creation. The setting can only turn vibration off, so a stick built without it
    // stays silent.
    if (!GameSettings::VibrationEnabled().Value()) ShouldVibrate = false;
    // Recorded before UpdateEnabled first dims the images; reading them later would compound the
    // dimming.
    if (engine::Image* i = BackgroundImage.Get()) backgroundAlpha_ = i->Alpha();
    if (engine::Image* i = CooldownImage.Get()) cooldownImageAlpha_ = i->Alpha();
}

void Thumbstick::OnEnable() {
    // Release and SetIsDraggable(false) bring the background back to this point.
    originPosition_ = BackgroundPosition();
    // By default 35 / 200 = 0.175, in the same unit as rawMagnitude_. InputRadius must not be 0.
    deadZone_ = DeadZoneRadius / static_cast<float>(InputRadius);
    UpdateEnabled();
}

void Thumbstick::OnDisable() {
    // Drops the finger without raising OnClick or OnRelease.
    tracked_ = false;
    rawMagnitude_ = 0;
}

void Thumbstick::OnCloned(const engine::CloneMap& map) {
    ControllerAreaImage = map.Remap(ControllerAreaImage);
    SkillCancelAreaImage = map.Remap(SkillCancelAreaImage);
    BackgroundImage = map.Remap(BackgroundImage);
    MovableHandle = map.Remap(MovableHandle);
    HandleOrigin = map.Remap(HandleOrigin);
    HandleImageEffect = map.Remap(HandleImageEffect);
    CooldownBase = map.Remap(CooldownBase);
    CooldownImage = map.Remap(CooldownImage);
    CooldownTimeText = map.Remap(CooldownTimeText);
    AutoChargeBase = map.Remap(AutoChargeBase);
    AutoChargeFillImage = map.Remap(AutoChargeFillImage);
    AutoChargeText = map.Remap(AutoChargeText);
    SubTimer = map.Remap(SubTimer);
    PowerUpMark = map.Remap(PowerUpMark);
    NotAvailableImage = map.Remap(NotAvailableImage);
}

void Thumbstick::OnUpdate() {
    OnUpdateEvent(*this);
    // longPressTriggered_ limits this to one event per press, however long the finger stays.
    if (isPointerDown_ && !longPressTriggered_ && engine::Time::GameTime() - timePressStarted_ >= LongPressTime) {
        longPressTriggered_ = true;
        OnLongPress(*this, pressPosition_);
    }
    if (IsMovethumbstick && Position == PositionType::Dynamic && rawMagnitude_ >= deadZone_) {
        // displacement_ is set by Drag and stays constant between drag events, so the background
        // moves at a steady speed: 60 units of overshoot at sensitivity 8 give 480 units per
        // second, or 8 in a frame of 1/60 second.
        const engine::Vector2 step = displacement_ * (sensitivity_ * static_cast<float>(engine::Time::DeltaTime()));
        const engine::Vector2 bg = BackgroundPosition();
        // Lands on the target when the next step would reach or pass it, which prevents
        // overshooting.
        engine::Vector2 next = (targetPosition_ - bg).Magnitude() <= step.Magnitude() ? targetPosition_ : bg + step;
        const float edge = static_cast<float>(InputRadius + HandleRadius);
        next = {std::max(next.x, edge), std::max(next.y, edge)};
        SetBackgroundPosition(next);
    }
}

// ---- look ---------------------------------------------------------------------------------------

void Thumbstick::UpdateEnabled() {
    const float k = IsMovethumbstick ? movestickAlphaModifier_ : 1.0f;
    // The factors multiply: a disabled move stick at the default modifier has a handle alpha of
    // 0.5 * 0.5 = 0.25.
    const float on = isEnabled_ ? 1.0f : 0.5f;
    SetGraphicAlpha(BackgroundImage, backgroundAlpha_ * on * k);
    if (engine::Image* handle = MovableHandle.Get()) {
        handle->SetAlpha(on * k);
        handle->SetRaycastTarget(isEnabled_);
    }
    if (engine::UIEffect* effect = HandleImageEffect.Get()) effect->SetEnabled(!isEnabled_);
    const float dim = isEnabled_ ? 1.0f : 0.4f;
    if (engine::Text* text = CooldownTimeText.Get()) text->SetAlpha(dim);
    SetGraphicAlpha(CooldownImage, cooldownImageAlpha_ * dim);
    // Disabling a held stick ends the hold as if the finger had lifted. The record carries the
    // tracked id because Release ignores other pointers.
    if (!isEnabled_ && tracked_) {
        engine::PointerEventData e;
        e.pointerId = trackedId_;
        Release(e);
    }
}

// ---- pointer events -----------------------------------------------------------------------------

void Thumbstick::OnInitializePotentialDrag(engine::PointerEventData& e) {
    if (tracked_ && e.pointerId == trackedId_) e.useDragThreshold = false;
}

void Thumbstick::OnPointerDown(engine::PointerEventData& e) {
    if (!isEnabled_) {
        // No finger is claimed here, but the long-press timer below still starts, so a disabled
        // stick can report a long press.
        OnDisablePress(*this);
    } else if (!tracked_) {
        const engine::Vector2 p = ScreenToStickSpace(e.position);
        const float fromOrigin = (p - originPosition_).Magnitude();
        // A skill stick accepts presses only within HandleRadius of its rest position; returning
        // here also skips the long-press timer. A move stick accepts any distance.
        if (!IsMovethumbstick && fromOrigin > static_cast<float>(HandleRadius)) return;  // not this stick
        if (isDraggable_) SetActive(ControllerAreaImage, true);
        touchStartPosition_ = p;
        tracked_ = true;
        trackedId_ = e.pointerId;
        touchIsClick_ = true;
        touchTime_ = engine::Time::UnscaledTime();
        shouldDeadzoneVibrate_ = false;
        latestOutOfDeadZone_ = false;
        if (Input != InputType::Button) {
            if ((Position == PositionType::Float || Position == PositionType::Dynamic) && isDraggable_) {
                // Keeps the whole stick clear of the zero edges: with radii of 200 and 100, a
                // press at (120, 450) puts the centre at (300, 450).
                const float edge = static_cast<float>(InputRadius + HandleRadius);
                SetBackgroundPosition({std::max(p.x, edge), std::max(p.y, edge)});
            } else if (Position == PositionType::Fixed && fromOrigin > static_cast<float>(HandleRadius)) {
                // Only a move stick gets here, since skill sticks returned above. A press this far
                // out steers at once and never counts as a tap.
                touchIsClick_ = false;
            }
            if (IsMovethumbstick) {
                SetGraphicAlpha(BackgroundImage, backgroundAlpha_);
                SetGraphicAlpha(MovableHandle, backgroundAlpha_);
            } else if (engine::Image* handle = MovableHandle.Get()) {
                handle->SetEnabled(true);
            }
        }
        e.useDragThreshold = false;
        // Handlers run before the first Drag, so Vector and Angle still hold the previous drag's
        // values while the magnitude is 0.
        OnPress(*this);
        Drag(e, true);
    }
    timePressStarted_ = engine::Time::GameTime();
    isPointerDown_ = true;
    longPressTriggered_ = false;
    // In screen units, unlike touchStartPosition_, which is in stick space; the long-press slop is
    // measured on the screen.
    pressPosition_ = e.pressPosition;
}

// Other pointers pass through Drag too, but cannot steer.
void Thumbstick::OnDrag(engine::PointerEventData& e) { Drag(e, tracked_ && e.pointerId == trackedId_); }

void Thumbstick::Drag(engine::PointerEventData& e, bool tracked) {
    if (tracked) {
        const engine::Vector2 p = ScreenToStickSpace(e.position);
        // One-way for the whole press: moving back to the start does not make it a tap again.
        if (touchIsClick_ && (p - touchStartPosition_).Magnitude() > TapDistance) touchIsClick_ = false;
        // Other sticks wait until the press is no longer a tap; a fixed move stick steers from the
        // first touch.
        if ((!touchIsClick_ && isDraggable_) || (IsMovethumbstick && Position == PositionType::Fixed)) {
            const engine::Vector2 bg = BackgroundPosition();
            const engine::Vector2 d = p - bg;
            const float a = d.Magnitude();
            // A finger on the centre has no direction, and dividing by its distance would give
            // invalid numbers.
            const engine::Vector2 direction = a <= 1e-5f ? engine::Vector2{} : d / a;
            const float radius = static_cast<float>(InputRadius);
            if (Position == PositionType::Dynamic && a >= radius) {
                // How far the finger is past the rim: at 260 with a radius of 200 it is 60, and
                // moving the background by that much puts the finger back on the rim.
                displacement_ = direction * (a - radius);
                targetPosition_ = bg + displacement_;
            }
            InputStep(direction, Clamp01(a / radius));
        }
    }
    // The area images stay unchanged while the press may still be a tap.
    if (!touchIsClick_) {
        const bool out = rawMagnitude_ >= deadZone_;
        SetActive(ControllerAreaImage, out);
        SetActive(SkillCancelAreaImage, out);
    }
    if (isPointerDown_ && (e.position - pressPosition_).Magnitude() > LongPressSlop) {
        isPointerDown_ = false;
        OnLongPressCancel(*this);
    }
}

void Thumbstick::InputStep(engine::Vector2 direction, float magnitude) {
    // A button keeps its vector and magnitude untouched and reports only through its events.
    if (Input == InputType::Button) return;
    vector_ = direction;
    rawMagnitude_ = magnitude;
    // Radians, counter-clockwise from straight up: up is 0, left is +pi/2 and right is -pi/2.
    angle_ = (direction.x == 0 && direction.y == 0) ? 0.0f : std::atan2(-direction.x, direction.y);
    SetHandlePosition(direction * (magnitude * static_cast<float>(InputRadius)));
    if (ShouldVibrate) {
        const bool out = Magnitude() > 0;
        if (out != latestOutOfDeadZone_) {
            // The first crossing of a press only arms the vibration: pushing out is silent, then
            // coming back in and going out again each vibrate.
            if (shouldDeadzoneVibrate_)
                GetEngine().GetDevice().Vibrate();
            else
                shouldDeadzoneVibrate_ = true;
        }
        latestOutOfDeadZone_ = out;
    }
}

void Thumbstick::OnPointerUp(engine::PointerEventData& e) { Release(e); }

void Thumbstick::Release(engine::PointerEventData& e) {
    if (tracked_ && e.pointerId == trackedId_) {
        // A still finger held longer than ClickTime raises no OnClick, yet OnRelease below still
        // reports it as a click.
        if (touchIsClick_ && engine::Time::UnscaledTime() - touchTime_ <= ClickTime) OnClick(*this);
        SetActive(ControllerAreaImage, false);
        SetActive(SkillCancelAreaImage, false);
        OnRelease(*this, touchIsClick_);  // the handlers still read the released drag
        tracked_ = false;
        rawMagnitude_ = 0;
        SetBackgroundPosition(originPosition_);
        SetHandlePosition({0, 0});
        if (IsMovethumbstick) {
            SetGraphicAlpha(BackgroundImage, backgroundAlpha_ * movestickAlphaModifier_);
            SetGraphicAlpha(MovableHandle, backgroundAlpha_ * movestickAlphaModifier_);
        } else if (engine::Image* handle = MovableHandle.Get()) {
            handle->SetEnabled(false);
        }
    }
    // Runs for any lifted pointer and also after a plain tap, so OnLongPressCancel handlers must
    // accept a cancel with no long press before it.
    LongPressCancel();
}

void Thumbstick::LongPressCancel() {
    isPointerDown_ = false;
    OnLongPressCancel(*this);
}
