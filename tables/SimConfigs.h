#pragma once
// The simulation's reader of configuration constants: the raw fixed-point half (RawFP) of a
// Config row's Value, never the Float. The key must exist.
#include <cstdint>
#include <string_view>

namespace Sim {

struct Configs {
    // RawFP of the Config row with this ID (16 fractional bits). Throws std::out_of_range
    // naming the key when the row is absent or no Config table is loaded; the data must hold
    // every key the simulation reads.
    static std::int64_t Get(std::string_view key);
};

}  // namespace Sim
