/*
 * Supplies the blocks that table arenas carve up, and keeps big released ones in a mutex-guarded
 * cache for reuse. An arena out of room acquires a block, writes a header at its start and links
 * it to the previous one; freeing walks that chain and gives each block back. The size reported on
 * acquiring must come back with the block, since the cache's fit test and byte count rest on it.
 */
#include "tables/TableArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RK_ARENA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RK_ARENA_ASAN 1
#endif
#if defined(RK_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace rk::tables {

namespace arena_cache {

namespace {

constexpr std::align_val_t kAlign{64};
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The first `count` entries are live, in no particular order, and `bytes` is the sum of their
// sizes; both change only under the mutex.
struct Cache {
    std::mutex mutex;
    struct Entry {
        void* block;
        std::size_t size;
    };
    std::array<Entry, kMaxCachedBlocks> entries{};
    std::size_t count = 0;
    std::size_t bytes = 0;
};

Cache& TheCache() {
    static Cache* cache = new Cache;  // never destroyed: blocks may be given back during exit
    return *cache;
}

void* NewBlock(std::size_t size) {
    void* block = ::operator new(size, kAlign);
#if defined(MADV_HUGEPAGE)
    // Big blocks are written once from end to end; 2 MiB pages save most of their page faults.
    if (size >= kHugePage) {
        // Only whole 2 MiB pages inside the block are advised: one spanning 1 to 6 MiB gives 2 to
        // 6, one spanning 1 to 3 gives nothing.
        const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
        if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    return block;
}

}  // namespace

void* Acquire(std::size_t bytes, std::size_t& got) {
    bytes = (bytes + 63) & ~std::size_t{63};
    if (bytes >= kMinCachedBlock) {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        // The smallest cached block that is large enough, if it is not more than twice the size.
        std::size_t best = c.count;
        // `best == c.count` means no fit yet. A 3 MiB request accepts blocks of 3 to 6 MiB.
        for (std::size_t i = 0; i < c.count; ++i)
            if (c.entries[i].size >= bytes && c.entries[i].size <= 2 * bytes &&
                (best == c.count || c.entries[i].size < c.entries[best].size))
                best = i;
        if (best != c.count) {
            const Cache::Entry e = c.entries[best];
            // The last entry fills the gap, so the entry had to be copied out first.
            c.entries[best] = c.entries[--c.count];
            c.bytes -= e.size;
            ASAN_UNPOISON_MEMORY_REGION(e.block, e.size);
            got = e.size;
            return e.block;
        }
    }
    got = bytes;
    return NewBlock(bytes);
}

void Give(void* block, std::size_t size) noexcept {
    if (size >= kMinCachedBlock && size <= kMaxCachedBytes) {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        // When either limit would be passed, the block falls through to the delete, which runs
        // after the lock is released.
        if (c.count < kMaxCachedBlocks && c.bytes + size <= kMaxCachedBytes) {
            // A view that outlives its table reads poisoned memory under AddressSanitizer.
            ASAN_POISON_MEMORY_REGION(block, size);
            c.entries[c.count++] = {block, size};
            c.bytes += size;
            return;
        }
    }
    ::operator delete(block, kAlign);
}

void Release() noexcept {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    for (std::size_t i = 0; i < c.count; ++i) {
        ASAN_UNPOISON_MEMORY_REGION(c.entries[i].block, c.entries[i].size);
        ::operator delete(c.entries[i].block, kAlign);
    }
    c.count = 0;
    c.bytes = 0;
}

std::size_t CachedBytes() noexcept {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    return c.bytes;
}

std::size_t CachedBlocks() noexcept {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    return c.count;
}

}  // namespace arena_cache

// Adding `align` and the header to the request covers the worst padding, so the final Allocate
// fits and cannot come back here. With a 16-byte header, 5000 bytes at alignment 8 and nextBlock_
// 4096 want 5024; a new block has 5056, and nextBlock_ becomes 10112.
void* TableArena::AllocateSlow(std::size_t bytes, std::size_t align) {
    // A block for this request and what the arena expects next; later blocks grow, so a table
    // larger than expected still takes few blocks.
    const std::size_t want = std::max(bytes + align + sizeof(BlockHeader), nextBlock_ + sizeof(BlockHeader));
    std::size_t got = 0;
    void* raw = arena_cache::Acquire(want, got);
    auto* header = static_cast<BlockHeader*>(raw);
    header->prev = last_;
    header->size = got;
    last_ = header;
    cur_ = static_cast<char*>(raw) + sizeof(BlockHeader);
    end_ = static_cast<char*>(raw) + got;
    nextBlock_ = std::max<std::size_t>(nextBlock_, got) * 2;
    return Allocate(bytes, align);
}

void TableArena::FreeAll() noexcept {
    while (last_) {
        // Read before Give, which may free or poison the block holding this header.
        BlockHeader* prev = last_->prev;
        arena_cache::Give(last_, last_->size);
        last_ = prev;
    }
    // A null cur_ sends the next Allocate to AllocateSlow.
    cur_ = end_ = nullptr;
}

std::size_t TableArena::BlockBytes() const noexcept {
    std::size_t n = 0;
    for (const BlockHeader* b = last_; b; b = b->prev) n += b->size;
    return n;
}

}  // namespace rk::tables
