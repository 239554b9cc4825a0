#pragma once
// The prefab builders' shared pieces and the registration of the unit pages' prefabs.
#include <string>

#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

namespace unitselect {

// Anchors a box's centre on its parent's vertical position anchorY (0 bottom, 1 top).
engine::GameObject& Anchored(engine::GameObject& go, float anchorY);
// A flat mark with an optional caption, hidden.
engine::GameObject& Mark(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, engine::Color color,
                         const std::string& text);
// A frame of four thin bars filling the parent, hidden.
engine::GameObject& Frame(engine::GameObject& parent, const std::string& name, engine::Vector2 size, engine::Color color, float width);
// A horizontal fill gauge over a dark back ("<name>Back"); the fill is returned.
engine::Image& Gauge(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size);

void RegisterUnitListPrefabs();
void RegisterUnitInfoPrefabs();

}  // namespace unitselect

// Registers the unit list and the unit info pages with their cells and panels.
void RegisterUnitSelectScreens();
