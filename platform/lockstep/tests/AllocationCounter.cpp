// The test binary's operator new: malloc with a per-thread count (AllocationCounter.h).
#include "platform/lockstep/tests/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// The count is per thread, so work on other threads does not disturb a measurement. It only rises:
// deletes leave it alone, so a difference between two readings is allocations made, not blocks
// still held.
thread_local std::int64_t gAllocations = 0;

void* Allocate(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would look like exhaustion and throw, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++gAllocations;
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become (20 +
    // 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::int64_t kittest::ThreadAllocations() { return gAllocations; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Does not go through Allocate, because its bad_alloc would end the program on leaving a noexcept
// function; failure is the null from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Every form of delete can be a plain free, since malloc and aligned_alloc blocks are both
// released that way.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
