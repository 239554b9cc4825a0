#pragma once
// A benchmark program that links bench/CountingAllocator.cpp counts its heap allocations: every
// operator new (plain, array, aligned) adds one. Read the count before and after the measured
// work; the difference is what that work allocated (other threads of the program included).
//
// Where they happen: with RK_ALLOCATION_TRACE naming a file, every allocation made while
// tracing is on (SetTracing) writes its call stack there, one frame a line ("object(+offset)"),
// each stack ended by a blank line; `addr2line -f -C -i -e object offset` names the frames.
#include <cstdint>

namespace rk::bench {
std::int64_t Allocations();
// Traces the allocations from now on (or no longer); does nothing without RK_ALLOCATION_TRACE.
// The first stretch traced in a run starts the file; later ones are appended to it.
void SetTracing(bool on);
// Writes "frame N" to the trace (while tracing), so that stacks can be told by frame.
void TraceFrame(int frame);
}  // namespace rk::bench
