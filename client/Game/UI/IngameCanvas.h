#pragma once
// The match HUD canvas, built in code as the prefab "Prefabs/UI/IngameCanvas": the move stick,
// the four skill sticks, the heal-kit button and the level-up buttons, wired to LocalInput.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class Thumbstick;
class HealKitButton;

namespace ingamecanvas {

// Where a stick sits: its rectangle is anchored at `anchor` of the parent (the pivot too, so
// the stick's UI space is measured from the rectangle's lower-left corner), `areaSize` big, and
// its background rests at `rest` inside it.
struct StickLayout {
    std::string name;
    engine::Vector2 anchor{0, 0};
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 areaSize{400, 400};
    engine::Vector2 rest{200, 200};
    int inputRadius = 200;
    int handleRadius = 100;
    bool move = false;
};

// A stick with its background, handle, rest image, cooldown overlay, charge display, sub-timer
// ring and marks under `parent`; the rectangle takes every press inside it.
Thumbstick& BuildThumbstick(engine::GameObject& parent, const StickLayout& layout);

// The heal-kit button centred at `position` from the parent's point `anchor`: its use button,
// kit image, count, lock, cooldown overlay, low-health hint and the guide's arrow.
HealKitButton& BuildHealKitButton(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 anchor = {0, 0});

// The canvas's top-level children: five canvas groups (every group stretches over the canvas) and
// three centre banners (inactive). "Controls" is the input group: the sticks and buttons.
inline constexpr const char* ProgressGroupName = "GameProgressPanel";
inline constexpr const char* InputGroupName = "Controls";
inline constexpr const char* InfoAndAlertGroupName = "InfoAndAlertGroup";
inline constexpr const char* MiniMapGroupName = "MiniMap";
inline constexpr const char* ExperienceGroupName = "ExperiencePanel";
inline constexpr const char* HalfLeftBannerName = "HalfLeft";
inline constexpr const char* ShowDownBannerName = "ShowDown";
inline constexpr const char* RoundFinishBannerName = "RoundFinish";

// The HUD canvas prefab's path and its registration (RegisterGameUI registers it with the rest).
inline constexpr const char* IngameCanvasPath = "Prefabs/UI/IngameCanvas";
void RegisterIngameCanvas();

// Further HUD panels: every part added runs, in the order added, at the end of each build of the
// canvas with its root object (after the controls, so a part may look them up by name). Adding a
// part twice under one name replaces it, so a registration may run more than once.
using CanvasPart = std::function<void(engine::GameObject& canvasRoot)>;
void AddCanvasPart(const std::string& name, CanvasPart part);

// Builds the whole canvas (controls and parts) into root, as the prefab's builder does.
void BuildIngameCanvasInto(engine::GameObject& root);

}  // namespace ingamecanvas
