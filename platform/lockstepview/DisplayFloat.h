#pragma once
// Fixed point to floating point, for display only: views, the HUD, cameras and input guides read
// simulation values through these. Nothing converted here goes back into the simulation.
//
// A raw value is rounded once to the float's precision and then scaled by 2^-16, which is exact;
// converting through double first gives the same float for every raw value below 2^53.
#include <cstdint>

#include "platform/lockstep/FP.h"

namespace lockstepview {

inline float ToDisplayFloat(std::int64_t raw) { return static_cast<float>(raw) / 65536.0f; }
inline float ToDisplayFloat(lockstep::FP v) { return ToDisplayFloat(v.RawValue); }

inline double ToDisplayDouble(std::int64_t raw) { return static_cast<double>(raw) / 65536.0; }
inline double ToDisplayDouble(lockstep::FP v) { return ToDisplayDouble(v.RawValue); }

}  // namespace lockstepview
