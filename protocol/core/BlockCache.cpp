#include "protocol/core/BlockCache.h"

namespace rk::proto::wire_detail {
namespace {

// Gives the cached blocks of its thread back to the heap when the thread ends.
struct BlockCacheRelease {
    ~BlockCacheRelease() {
        BlockCacheLists& cache = tBlockCache;
        for (std::size_t c = 0; c < kClassCount; ++c) {
            while (FreeBlock* b = cache.head[c]) {
                cache.head[c] = b->next;
                ::operator delete(b);
            }
            cache.count[c] = 0;
        }
        cache.closed = true;
    }
};

}  // namespace

void ArmBlockCache() {
    thread_local BlockCacheRelease release;
    (void)release;
    tBlockCache.armed = true;
}

}  // namespace rk::proto::wire_detail
