#pragma once
// Counts heap allocations of the calling thread (the test binary replaces operator new).
#include <cstdint>

namespace kittest {

std::int64_t ThreadAllocations();

// Allocations made on this thread since construction.
class AllocationCount {
public:
    AllocationCount() : start_(ThreadAllocations()) {}
    std::int64_t Allocations() const { return ThreadAllocations() - start_; }

private:
    std::int64_t start_;
};

}  // namespace kittest

using kittest::AllocationCount;
