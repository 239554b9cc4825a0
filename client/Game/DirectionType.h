#pragma once
// The four directions the UI speaks of (speech bubbles, the spectating panel's arrows).
#include <cstdint>

enum class DirectionType : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };
