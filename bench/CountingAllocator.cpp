/*
 * Replaces the global operator new and delete so that allocations pass through Allocate or
 * AllocateAligned, which count, optionally trace, and then take the memory from the C heap.
 * SetTracing opens or closes the trace file and publishes its descriptor in gTraceFile, where -1
 * means tracing is off. Trace and TraceFrame read that descriptor and write straight to it, so
 * stacks and frame marks land in one file in the order they were written.
 */
#include "bench/CountingAllocator.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::int64_t> gAllocations{0};
std::atomic<int> gTraceFile{-1};
// Stops recursion: if backtrace itself allocates, the nested call is counted but returns from
// Trace at once. Being per thread, it does not silence other threads.
thread_local bool tInTrace = false;

void Trace() {
    const int fd = gTraceFile.load(std::memory_order_relaxed);
    if (fd < 0 || tInTrace) return;
    tInTrace = true;
    void* frames[28];
    const int n = backtrace(frames, 28);
    // The first two frames are this function and the allocation function.
    if (n > 2) backtrace_symbols_fd(frames + 2, n - 2, fd);
    (void)!write(fd, "\n", 1);
    tInTrace = false;
}
void* Allocate(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const auto align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: n = 20 with
    // align = 32 gives 51 / 32 * 32 = 32.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::int64_t rk::bench::Allocations() { return gAllocations.load(); }

void rk::bench::SetTracing(bool on) {
    const char* path = std::getenv("RK_ALLOCATION_TRACE");
    if (path == nullptr || *path == '\0') return;
    static bool opened = false;  // the first stretch traced starts the file, later ones append
    if (on && gTraceFile.load() < 0) {
        void* warm[1];
        (void)backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
        // A failed open stores -1, which leaves tracing off.
        gTraceFile.store(::open(path, O_WRONLY | O_CREAT | (opened ? O_APPEND : O_TRUNC) | O_CLOEXEC, 0644));
        opened = true;
    } else if (!on) {
        const int fd = gTraceFile.exchange(-1);
        if (fd >= 0) ::close(fd);
    }
}

void rk::bench::TraceFrame(int frame) {
    const int fd = gTraceFile.load();
    if (fd < 0) return;
    char line[32];
    int n = 0;
    char digits[16];
    int d = 0;
    unsigned value = frame < 0 ? 0u : static_cast<unsigned>(frame);
    // Digits come out lowest first (305 gives 5, 0, 3) and are written back reversed below; the do
    // loop gives 0 its one digit.
    do digits[d++] = static_cast<char>('0' + value % 10); while ((value /= 10) != 0 && d < 16);
    for (const char c : {'f', 'r', 'a', 'm', 'e', ' '}) line[n++] = c;
    while (d > 0) line[n++] = digits[--d];
    line[n++] = '\n';
    (void)!write(fd, line, static_cast<std::size_t>(n));
}

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
