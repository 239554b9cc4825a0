#pragma once
// Keyboard and mouse bindings of the match HUD. Keys and mouse buttons drive the sticks through
// their own press, drag and release handlers with virtual pointers (ids from -1000 down, one per
// stick, never a finger's, the mouse's or ForceRelease's), so LocalInput builds the input
// exactly as it does for fingers. A virtual finger is pressed at the stick's rest point and its
// drag targets are measured from where the background sits after that press.
//
//   W A S D, arrows   move (the move stick dragged to the key direction x InputRadius)
//   left button       robot skill 1: held aims at the cursor, up fires (a press on a HUD control
//                     stays that control's)
//   right button      robot skill 2, the same
//   Q, E              pilot skills 1 and 2, held aims at the cursor, up fires
//   Space             robot skill 1 as a tap (auto-aim)
//   R                 the heal-kit button's click
//   1, 2              the level-up buttons while they are shown
//
// The aim: the direction from the followed character's screen point to the cursor, and the
// cursor's ground distance d mapped to f = clamp01((d - DistanceMin) / (DistanceMax -
// DistanceMin)) of the skill (1 for a zero range, at least 0.05); the finger is dragged to
// direction x (dead zone + f x (1 - dead zone)) x InputRadius, so the stick's Magnitude is f.
#include <array>
#include <optional>

#include "client/Game/UI/LocalInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

class DesktopInput : public engine::Component {
public:
    // Virtual pointer ids: move, robot 1, robot 2, pilot 1, pilot 2.
    static constexpr int FirstVirtualPointerId = -1000;
    enum Slot { Move = 0, Robot1 = 1, Robot2 = 2, Pilot1 = 3, Pilot2 = 4, SlotCount = 5 };
    static constexpr int VirtualPointerId(Slot slot) { return FirstVirtualPointerId - static_cast<int>(slot); }
    static constexpr float MinimumAimFraction = 0.05f;

    engine::Ref<LocalInput> Input;

    // Runs before the simulation runner polls the input, so keys pressed in a frame reach the
    // tick of that frame.
    int UpdateOrder() const override { return -1100; }
    void OnUpdate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override { Input = map.Remap(Input); }

    // Whether this frame's press of the left button landed on a visible HUD control (a button,
    // toggle, stick part or panel; a stick's clear touch area does not count).
    static bool PressLandedOnHudControl(const engine::Input& in);
    // The stick-space drag offset that aims a stick at the cursor (exposed for tests).
    engine::Vector2 AimOffset(Thumbstick& stick, Slot slot, engine::Vector2 cursor);

private:
    struct Finger {
        bool down = false;
        engine::Vector2 lastDirection{0, 1};
    };
    Thumbstick* StickOf(Slot slot) const;
    void Press(Slot slot);
    void DragTo(Slot slot, engine::Vector2 offset);
    void Release(Slot slot);
    bool HeldByAnother(Thumbstick& stick, Slot slot) const;
    // Whether the stick tracks this slot's virtual finger.
    bool Tracks(Thumbstick& stick, Slot slot) const;
    void UpdateMove(engine::Input& in);
    void UpdateAimed(engine::Input& in, Slot slot, bool held, engine::Vector2 cursor);
    // The followed character's ground position (x, z) and screen point, when known.
    bool FollowedPoint(engine::Vector3& world, engine::Vector2& screen) const;
    // The skill's range (DistanceMin, DistanceMax) in world units; (0, 0) when unknown.
    std::pair<float, float> SkillRange(Slot slot) const;

    std::array<Finger, SlotCount> fingers_{};
    bool leftOnControl_ = false;
    bool leftAiming_ = false;
};
