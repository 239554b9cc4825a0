#pragma once
// Storage of the decoded maps and sets (WireMap, OrderedSet): a per-thread cache of freed blocks
// in power-of-two size classes, in front of the global heap.
//
// A decoded body holds hundreds of small collections and a few large ones, all freed together
// when the message goes and allocated again by the next body of the same shape. Through the
// heap alone every one of them was a malloc and a free, and freeing the large entry block of a
// big map (tens of KB) made glibc consolidate every small block freed before it, so the small
// allocations of the next body took its slow paths. From this cache a block of a class freed
// earlier on the same thread is taken back in a few instructions and a large block never goes
// back to the heap while the cache has room for it.
//
// Any thread may free a block that another allocated: it joins the freeing thread's cache. Each
// class keeps at most kClassBytes (and at least 4 blocks); blocks above kLargestClass, and
// blocks freed once a thread's cache has been torn down at its exit, go straight to the heap.
// Under AddressSanitizer the cache is off, so freed blocks stay poisoned.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#define RK_BLOCK_CACHE_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_BLOCK_CACHE_OFF 1
#endif
#endif

namespace rk::proto::wire_detail {

inline constexpr std::size_t kSmallestClassShift = 4;  // 16 bytes
inline constexpr std::size_t kLargestClassShift = 18;  // 256 KiB
inline constexpr std::size_t kLargestClass = std::size_t{1} << kLargestClassShift;
inline constexpr std::size_t kClassCount = kLargestClassShift - kSmallestClassShift + 1;
inline constexpr std::size_t kClassBytes = std::size_t{256} << 10;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially constructed and destroyed, so reaching it costs no initialisation guard.
struct BlockCacheLists {
    FreeBlock* head[kClassCount];
    std::uint32_t count[kClassCount];
    bool armed;   // the thread-exit release is registered
    bool closed;  // released at thread exit: frees go to the heap from then on
};
inline constinit thread_local BlockCacheLists tBlockCache{};

// The class of a block of `bytes` (> 0, at most kLargestClass).
inline std::size_t BlockClass(std::size_t bytes) {
    const std::size_t shift = bytes <= (std::size_t{1} << kSmallestClassShift)
                                  ? kSmallestClassShift
                                  : static_cast<std::size_t>(64 - __builtin_clzll(bytes - 1));
    return shift - kSmallestClassShift;
}
inline constexpr std::size_t ClassSize(std::size_t c) { return std::size_t{1} << (c + kSmallestClassShift); }
inline constexpr std::uint32_t ClassLimit(std::size_t c) {
    const std::size_t blocks = kClassBytes >> (c + kSmallestClassShift);
    return static_cast<std::uint32_t>(blocks > 4 ? blocks : 4);
}

// Registers the release of the calling thread's cache at its exit (once per thread).
void ArmBlockCache();

inline void* AllocateBlock(std::size_t bytes) {
#if defined(RK_BLOCK_CACHE_OFF)
    return ::operator new(bytes);
#else
    if (bytes > kLargestClass) return ::operator new(bytes);
    const std::size_t c = BlockClass(bytes);
    BlockCacheLists& cache = tBlockCache;
    if (FreeBlock* b = cache.head[c]) {
        cache.head[c] = b->next;
        --cache.count[c];
        return b;
    }
    return ::operator new(ClassSize(c));
#endif
}

inline void FreeBlockOf(void* p, [[maybe_unused]] std::size_t bytes) {
#if defined(RK_BLOCK_CACHE_OFF)
    ::operator delete(p);
#else
    if (bytes > kLargestClass) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = BlockClass(bytes);
    BlockCacheLists& cache = tBlockCache;
    if (cache.closed || cache.count[c] >= ClassLimit(c)) {
        ::operator delete(p);
        return;
    }
    if (!cache.armed) ArmBlockCache();
    auto* b = static_cast<FreeBlock*>(p);
    b->next = cache.head[c];
    cache.head[c] = b;
    ++cache.count[c];
#endif
}

// The allocator of WireMap and OrderedSet storage (stateless: every instance is equal).
template <typename T>
struct CachedAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "cached blocks have the heap's alignment");
    using value_type = T;
    using is_always_equal = std::true_type;
    CachedAllocator() = default;
    template <typename U>
    CachedAllocator(const CachedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlockOf(p, n * sizeof(T)); }
    template <typename U>
    friend bool operator==(const CachedAllocator&, const CachedAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace rk::proto::wire_detail
