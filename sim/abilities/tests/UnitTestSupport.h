#pragma once
// Small helpers the unit tests share.
#include <cstdint>

#include "tables/Real.h"

namespace unittest {

// A table number from its raw fixed-point value.
inline Real R(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

}  // namespace unittest
