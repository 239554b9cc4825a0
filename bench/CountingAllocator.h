#pragma once
// A benchmark program that links bench/CountingAllocator.cpp counts its heap allocations: every
// operator new (plain, array, aligned) adds one. Read the count before and after the measured
// work; the difference is what that work allocated (other threads of the program included).
#include <cstdint>

namespace rk::bench {
std::int64_t Allocations();
}  // namespace rk::bench
