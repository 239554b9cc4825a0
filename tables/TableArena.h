#pragma once
// The memory a loaded table's string and array columns live in: one bump arena per table,
// kept by the table for its whole life (see TableString.h). Blocks of 2 MiB or more that an
// arena releases go into a bounded process-wide cache, from which the next load (a reload
// after a language change) takes its big blocks and its big row arrays again.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace rk::tables {

namespace arena_cache {

// Blocks at least this large are cached when released.
inline constexpr std::size_t kMinCachedBlock = std::size_t{2} << 20;
// The cache holds at most this many bytes and blocks; a block that would exceed either is freed.
inline constexpr std::size_t kMaxCachedBytes = std::size_t{128} << 20;
inline constexpr std::size_t kMaxCachedBlocks = 64;

// A block of at least `bytes` (aligned to 64 bytes): a cached one when one is large enough,
// else a new one. `got` receives the block's real size. Blocks of kMinCachedBlock or more are
// marked for 2 MiB pages.
void* Acquire(std::size_t bytes, std::size_t& got);
// Gives a block back: cached when large enough and the cache has room, else freed.
void Give(void* block, std::size_t size) noexcept;
// Frees every cached block.
void Release() noexcept;
std::size_t CachedBytes() noexcept;
std::size_t CachedBlocks() noexcept;

}  // namespace arena_cache

class TableArena {
public:
    TableArena() = default;
    // `expected` is the bytes the first block is sized for (the table file's size is a good
    // guess); nothing is allocated before the first Allocate.
    explicit TableArena(std::size_t expected) noexcept : nextBlock_(expected) {}
    TableArena(const TableArena&) = delete;
    TableArena& operator=(const TableArena&) = delete;
    TableArena(TableArena&& o) noexcept
        : last_(std::exchange(o.last_, nullptr)),
          cur_(std::exchange(o.cur_, nullptr)),
          end_(std::exchange(o.end_, nullptr)),
          nextBlock_(o.nextBlock_) {}
    TableArena& operator=(TableArena&& o) noexcept {
        if (this != &o) {
            FreeAll();
            last_ = std::exchange(o.last_, nullptr);
            cur_ = std::exchange(o.cur_, nullptr);
            end_ = std::exchange(o.end_, nullptr);
            nextBlock_ = o.nextBlock_;
        }
        return *this;
    }
    ~TableArena() { FreeAll(); }

    // `bytes` bytes aligned to `align` (a power of two, at most 16), kept until the arena dies.
    void* Allocate(std::size_t bytes, std::size_t align) {
        std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(cur_) + (align - 1)) & ~(std::uintptr_t{align} - 1);
        if (!cur_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) [[unlikely]]
            return AllocateSlow(bytes, align);
        cur_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }
    // A copy of n bytes of text followed by a NUL.
    const char* CopyText(const char* text, std::size_t n) {
        char* to = static_cast<char*>(Allocate(n + 1, 1));
        if (n > 0) __builtin_memcpy(to, text, n);
        to[n] = '\0';
        return to;
    }
    // The bytes of blocks the arena holds (for tests and reports).
    std::size_t BlockBytes() const noexcept;

private:
    struct BlockHeader {
        BlockHeader* prev;
        std::size_t size;  // the whole block, header included
    };
    void* AllocateSlow(std::size_t bytes, std::size_t align);
    void FreeAll() noexcept;

    BlockHeader* last_ = nullptr;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlock_ = 4096;
};

}  // namespace rk::tables
