#pragma once
// Small behaviours placed on scene objects: the row and section of a list item, an animator
// trigger on enable, the touch-drag threshold, the frame-time display, the visibility exclusion
// marker and two spinners.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

// The section and row of a list item.
class IndexPath final : public engine::Component {
public:
    int Section = 0;
    int Row = 0;

    // The object's IndexPath, added when missing; null for null.
    static IndexPath* Require(engine::GameObject* object);
    static IndexPath* Require(engine::Component* component) {
        return component != nullptr ? Require(&component->GetGameObject()) : nullptr;
    }
    IndexPath& Set(int section, int row) {
        Section = section;
        Row = row;
        return *this;
    }
    IndexPath& SetRow(int row) {
        Row = row;
        return *this;
    }
    IndexPath& SetSection(int section) {
        Section = section;
        return *this;
    }
};

// Fires an animator trigger each time the object becomes enabled (its object carries the
// animator).
class AnimationTriggerOnEnable final : public engine::Component {
public:
    std::string TriggerName;

protected:
    void OnEnable() override;
};

// Sets the UI drag threshold to half a centimetre of the screen, once at start.
class DragThresholdSetter final : public engine::Component {
public:
    static constexpr float dragThresholdCM = 0.5f;
    static constexpr float inchToCm = 2.54f;
    // Pixels for a screen of that density (truncated).
    static int ThresholdPixels(float dpi) { return static_cast<int>(dpi * dragThresholdCM / inchToCm); }

protected:
    void OnStart() override;
};

// A smoothed frame time and the text the developer overlay draws at the top left in yellow.
class FPSDisplay final : public engine::Component {
public:
    float deltaTime = 0;
    static constexpr engine::Color TextColor{1, 1, 0, 1};

    // Font size and rectangle height for a screen height in pixels.
    static int FontSize(int screenHeight) { return screenHeight * 2 / 75; }
    static int RectHeight(int screenHeight) { return screenHeight * 2 / 100; }
    // "{0:0.0} ms ({1:0.} fps)"
    std::string Text() const;

protected:
    void OnUpdate() override;
};

// Marks a renderer's object that switching the renderers below an object on or off leaves alone.
class IgnoreSetVisible final : public engine::Component {};

// Spins about the forward (z) axis at Speed degrees per second of fixed steps.
class Rotater final : public engine::Component {
public:
    float Speed = 5;

protected:
    void OnFixedUpdate() override;
};

// Spins by Euler * Speed degrees per second of fixed steps (per axis).
class Rotater2 final : public engine::Component {
public:
    float Speed = 5;
    engine::Vector3 Euler{};

protected:
    void OnFixedUpdate() override;
};
