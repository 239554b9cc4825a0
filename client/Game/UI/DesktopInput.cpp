/*
 * Plays the HUD's thumbsticks from keyboard and mouse by sending them the pointer events a finger
 * would cause. Each frame OnUpdate turns held keys and buttons into Press and DragTo on a slot's
 * stick, and into Release once they are let go. Two records have to agree: fingers_ says whether a
 * key has made its press, while the stick's tracked pointer id says whether it still follows that
 * finger, and drags and lifts are sent only when it does. Heal kit and level-up keys skip the
 * sticks and call the buttons' click handlers.
 */
#include "client/Game/UI/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Sim::FireState FireStateOf(DesktopInput::Slot slot) {
    switch (slot) {
        case DesktopInput::Robot1: return Sim::FireState::RobotSkill1;
        case DesktopInput::Robot2: return Sim::FireState::RobotSkill2;
        case DesktopInput::Pilot1: return Sim::FireState::PilotSkill1;
        case DesktopInput::Pilot2: return Sim::FireState::PilotSkill2;
        default: return Sim::FireState::None;
    }
}

engine::PointerEventData Pointer(int id, engine::Vector2 screen, engine::Vector2 pressedAt) {
    engine::PointerEventData e;
    e.pointerId = id;
    e.position = screen;
    e.pressPosition = pressedAt;
    e.pressed = true;
    // With no drag threshold asked for, even a small first move can count as a drag.
    e.useDragThreshold = false;
    return e;
}

}  // namespace

Thumbstick* DesktopInput::StickOf(Slot slot) const {
    LocalInput* in = Input.Get();
    if (!in) return nullptr;
    switch (slot) {
        case Move: return in->MoveThumbstick.Get();
        case Robot1: return in->RobotSkill1_Thumbstick.Get();
        case Robot2: return in->RobotSkill2_Thumbstick.Get();
        case Pilot1: return in->PilotSkill1_Thumbstick.Get();
        case Pilot2: return in->PilotSkill2_Thumbstick.Get();
        default: return nullptr;
    }
}

// True when some other pointer, such as a real touch or the mouse itself, has the stick; the keys
// then leave it alone.
bool DesktopInput::HeldByAnother(Thumbstick& stick, Slot slot) const {
    return stick.IsHolding() && stick.TrackedPointerId() != VirtualPointerId(slot);
}

bool DesktopInput::Tracks(Thumbstick& stick, Slot slot) const {
    return stick.IsHolding() && stick.TrackedPointerId() == VirtualPointerId(slot);
}

void DesktopInput::Press(Slot slot) {
    Thumbstick* stick = StickOf(slot);
    Finger& finger = fingers_[slot];
    if (!stick) return;
    if (finger.down) {
        // Held, but the stick let go of the finger (it was disabled, or a disabled stick refused
        // the press): pressed again as soon as the stick would take it.
        if (Tracks(*stick, slot) || !stick->IsEnabled()) return;
        finger.down = false;
    }
    // A refusal here leaves the finger up, so a key that stays held tries again on the next frame.
    if (!stick->IsActiveAndEnabled() || HeldByAnother(*stick, slot)) return;
    // The press lands on the rest point and so carries no direction; the DragTo that follows
    // supplies it.
    const engine::Vector2 at = stick->StickSpaceToScreen(stick->OriginPosition());
    engine::PointerEventData e = Pointer(VirtualPointerId(slot), at, at);
    stick->OnPointerDown(e);
    // A refused press (a disabled stick) still counts as the key's one press, so that the stick
    // reports it once; the finger is re-pressed once the stick is enabled again.
    finger.down = true;
}

void DesktopInput::DragTo(Slot slot, engine::Vector2 offset) {
    Thumbstick* stick = StickOf(slot);
    if (!stick || !fingers_[slot].down || !stick->IsDraggable() || !Tracks(*stick, slot)) return;
    auto* bg = stick->BackgroundImage.Get();
    const auto* rt = bg ? dynamic_cast<const engine::RectTransform*>(&bg->GetTransform()) : nullptr;
    // The offset counts from where the background stands now, which may differ from the rest
    // point: a background at (200, 150) and an offset of (60, 0) give (260, 150) in stick space.
    // The rest point serves only when there is no background rectangle.
    const engine::Vector2 base = rt ? rt->AnchoredPosition() : stick->OriginPosition();
    const engine::Vector2 pressedAt = stick->StickSpaceToScreen(stick->OriginPosition());
    engine::PointerEventData e = Pointer(VirtualPointerId(slot), stick->StickSpaceToScreen(base + offset), pressedAt);
    stick->OnDrag(e);
}

void DesktopInput::Release(Slot slot) {
    Finger& finger = fingers_[slot];
    if (!finger.down) return;
    // Cleared before the stick is looked at, so a stick that is gone or has dropped the finger
    // cannot leave the key marked as down.
    finger.down = false;
    Thumbstick* stick = StickOf(slot);
    if (!stick || !Tracks(*stick, slot)) return;  // nothing of this finger to lift
    const engine::Vector2 at = stick->StickSpaceToScreen(stick->OriginPosition());
    engine::PointerEventData e = Pointer(VirtualPointerId(slot), at, at);
    e.pressed = false;
    stick->OnPointerUp(e);
}

void DesktopInput::OnDisable() {
    // Keys are not polled while this component is disabled, so a stick held now would otherwise
    // miss its lift.
    for (int s = 0; s < SlotCount; ++s) Release(static_cast<Slot>(s));
    leftAiming_ = leftOnControl_ = false;
}

bool DesktopInput::PressLandedOnHudControl(const engine::Input& in) {
    // What the press hit before any stick moved under it.
    const engine::PointerEventData* mouse = in.GetPointer(0);
    engine::GameObject* hit = mouse ? mouse->rawPointerPress.Get() : nullptr;
    if (!hit) return false;
    const engine::Graphic* graphic = hit->GetComponent<engine::Graphic>();
    // A fully transparent graphic, such as a stick's touch area, does not count as a control, and
    // neither does an object without a graphic.
    return graphic && graphic->Alpha() > 0;
}

// Both outputs are written only when the result is true; on false the caller has to use its own
// origin.
bool DesktopInput::FollowedPoint(engine::Vector3& world, engine::Vector2& screen) const {
    LocalInput* in = Input.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!in || !in->Match || !camera) return false;
    Sim::Frame* f = in->Match->PredictedFrame();
    const lockstep::EntityRef followed = in->Match->CurrentReference();
    const auto* t = f && followed.IsValid() ? f->TryGet<lockstep::Transform2D>(followed) : nullptr;
    if (!t) return false;
    // The simulation's flat X and Y become the world's x and z, with the ground at height 0.
    world = {lockstepview::ToDisplayFloat(t->Position.X), 0, lockstepview::ToDisplayFloat(t->Position.Y)};
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    screen = {s.x, s.y};
    return true;
}

std::pair<float, float> DesktopInput::SkillRange(Slot slot) const {
    LocalInput* in = Input.Get();
    if (!in || !in->Match) return {0, 0};
    Sim::Frame* f = in->Match->PredictedFrame();
    const lockstep::EntityRef followed = in->Match->CurrentReference();
    Sim::Player* player = f && followed.IsValid() ? f->TryGet<Sim::Player>(followed) : nullptr;
    const Sim::CharacterSkill* skill = player ? Sim::GetCharacterSkill(*player, FireStateOf(slot)) : nullptr;
    const ::SkillTableRow* row = skill ? Sim::GetRow(*skill) : nullptr;
    // An empty range stands for "unknown" as well as for a skill without a spread; AimOffset
    // answers both with full deflection.
    if (!row) return {0, 0};
    return {lockstepview::ToDisplayFloat(row->DistanceMin.RawFP), lockstepview::ToDisplayFloat(row->DistanceMax.RawFP)};
}

// Direction and strength come from different spaces: the direction is the cursor's on the screen
// seen from the character, the strength is the cursor's distance on the ground within the skill's
// range.
engine::Vector2 DesktopInput::AimOffset(Thumbstick& stick, Slot slot, engine::Vector2 cursor) {
    Finger& finger = fingers_[slot];
    engine::Vector3 world;
    engine::Vector2 origin;
    float f = 1;
    if (FollowedPoint(world, origin)) {
        const auto [min, max] = SkillRange(slot);
        // Stays 0 when the cursor's ray misses the ground, which counts as aiming at the
        // character's own position.
        float d = 0;
        if (engine::Camera* camera = engine::Camera::Main()) {
            const engine::Ray ray = camera->ScreenPointToRay({cursor.x, cursor.y, 0});
            float enter = 0;
            if (engine::Plane({0, 1, 0}, engine::Vector3{0, 0, 0}).Raycast(ray, enter)) {
                const engine::Vector3 ground = ray.GetPoint(enter);
                d = std::hypot(ground.x - world.x, ground.z - world.z);
            }
        }
        // For a range of 2 to 10, a cursor 6 units away gives 0.5; nearer than 2 gives 0 and
        // beyond 10 gives 1.
        f = max - min == 0 ? 1.0f : Clamp01((d - min) / (max - min));
    } else {
        const engine::Device& device = GetEngine().GetDevice();
        origin = {device.ScreenWidth() / 2.0f, device.ScreenHeight() / 2.0f};
    }
    f = std::max(f, MinimumAimFraction);
    const engine::Vector2 toCursor = cursor - origin;
    const float length = toCursor.Magnitude();
    // With the cursor on the origin there is no direction to take and the division would be by
    // zero, so the previous one is kept.
    if (length > 1e-3f) finger.lastDirection = toCursor / length;
    const float deadZone = stick.DeadZone();
    // The strength is spread over the part of the stick outside the dead zone: f = 0.5, a dead
    // zone of 0.2 and a radius of 100 give (0.2 + 0.5 * 0.8) * 100 = 60.
    return finger.lastDirection * ((deadZone + f * (1 - deadZone)) * static_cast<float>(stick.InputRadius));
}

void DesktopInput::UpdateMove(engine::Input& in) {
    using K = engine::KeyCode;
    engine::Vector2 dir{0, 0};
    if (in.GetKey(K::W) || in.GetKey(K::UpArrow)) dir.y += 1;
    if (in.GetKey(K::S) || in.GetKey(K::DownArrow)) dir.y -= 1;
    if (in.GetKey(K::D) || in.GetKey(K::RightArrow)) dir.x += 1;
    if (in.GetKey(K::A) || in.GetKey(K::LeftArrow)) dir.x -= 1;
    Thumbstick* stick = StickOf(Move);
    if (!stick) return;
    // Opposite keys cancel out, so W with S alone lifts the stick just as no key does.
    if (dir.Magnitude() == 0) {
        Release(Move);
        return;
    }
    Press(Move);
    // Normalised so that a diagonal is no stronger than a straight push: W with D gives about 0.71
    // of the radius on each axis.
    DragTo(Move, dir / dir.Magnitude() * static_cast<float>(stick->InputRadius));
}

void DesktopInput::UpdateAimed(engine::Input&, Slot slot, bool held, engine::Vector2 cursor) {
    Thumbstick* stick = StickOf(slot);
    if (!stick) return;
    if (!held) {
        Release(slot);
        return;
    }
    Press(slot);
    // Press may have been refused, and then neither the stick nor the remembered direction may
    // change.
    if (fingers_[slot].down) DragTo(slot, AimOffset(*stick, slot, cursor));
}

void DesktopInput::OnUpdate() {
    LocalInput* local = Input.Get();
    if (!local || !local->IsActiveAndEnabled()) return;
    engine::Input& in = GetEngine().GetInput();
    using K = engine::KeyCode;
    const engine::Vector2 cursor = in.MousePosition();

    UpdateMove(in);

    // The left button: a press on a HUD control belongs to that control; elsewhere it aims
    // robot skill 1, and the mouse's press on a stick's clear touch area is taken back.
    if (in.GetMouseButtonDown(0)) {
        // Decided once, at the press: an aim goes on when the cursor crosses a control, and a
        // press begun on a control does not turn into an aim when it slides off.
        leftOnControl_ = PressLandedOnHudControl(in);
        leftAiming_ = !leftOnControl_;
        if (leftAiming_)
            for (int s = 0; s < SlotCount; ++s)
                if (Thumbstick* stick = StickOf(static_cast<Slot>(s)); stick && stick->IsHolding() && stick->TrackedPointerId() == 0) {
                    // A stick still tracking the mouse would count as held by another, and the
                    // Press for robot skill 1 would pass it over.
                    engine::PointerEventData e = Pointer(0, cursor, cursor);
                    stick->OnPointerUp(e);
                }
    }
    // The frame of the button's release already counts as not held, so the lift is sent in that
    // same frame.
    const bool leftHeld = leftAiming_ && in.GetMouseButton(0) && !in.GetMouseButtonUp(0);
    if (!in.GetMouseButton(0) || in.GetMouseButtonUp(0)) leftAiming_ = false;

    if (in.GetKeyDown(K::Space)) {
        // A tap: pressed and lifted at the rest point at once.
        if (!fingers_[Robot1].down) {
            Press(Robot1);
            Release(Robot1);
        }
    } else {
        // Skipped in the frame of a tap; a mouse release falling in that frame is sent on the next
        // one, as leftHeld is then false.
        UpdateAimed(in, Robot1, leftHeld, cursor);
    }
    UpdateAimed(in, Robot2, in.GetMouseButton(1) && !in.GetMouseButtonUp(1), cursor);
    UpdateAimed(in, Pilot1, in.GetKey(K::Q) && !in.GetKeyUp(K::Q), cursor);
    UpdateAimed(in, Pilot2, in.GetKey(K::E) && !in.GetKeyUp(K::E), cursor);

    // Calling onClick directly bypasses the pointer path, so whether the button is active and
    // enabled has to be checked here, as for the level-up buttons below.
    if (in.GetKeyDown(K::R))
        if (HealKitButton* kit = local->HealKitButton.Get())
            if (engine::Button* use = kit->UseButton.Get(); use && use->IsActiveAndEnabled()) use->onClick();
    const std::pair<K, engine::Button*> levelUps[] = {{K::Alpha1, local->Skill1LevelUpButton.Get()},
                                                      {K::Alpha2, local->Skill2LevelUpButton.Get()}};
    for (const auto& [key, button] : levelUps)
        if (button && in.GetKeyDown(key) && button->IsActiveAndEnabled()) button->onClick();
}
