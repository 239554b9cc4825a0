#include "tables/TableArena.h"

#include <algorithm>
#include <new>

namespace rk::tables {

namespace arena_cache {

namespace {
constexpr std::align_val_t kAlign{64};
}  // namespace

void* Acquire(std::size_t bytes, std::size_t& got) {
    got = (bytes + 63) & ~std::size_t{63};
    return ::operator new(got, kAlign);
}

void Give(void* block, std::size_t) noexcept { ::operator delete(block, kAlign); }

void Release() noexcept {}
std::size_t CachedBytes() noexcept { return 0; }
std::size_t CachedBlocks() noexcept { return 0; }

}  // namespace arena_cache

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
        BlockHeader* prev = last_->prev;
        arena_cache::Give(last_, last_->size);
        last_ = prev;
    }
    cur_ = end_ = nullptr;
}

std::size_t TableArena::BlockBytes() const noexcept {
    std::size_t n = 0;
    for (const BlockHeader* b = last_; b; b = b->prev) n += b->size;
    return n;
}

}  // namespace rk::tables
