/*
 * Keeps lists, sets and dictionaries in one byte arena, where they are reached through handles
 * made of a slot and a generation instead of pointers. A record per slot holds the collection's
 * shape and the offset of its block, so blocks can move while handles stay valid. Allocation takes
 * a power-of-two block from a free list or from the arena's end, and compacts when the end would
 * pass the limit. Any call that allocates may therefore move data, and code must look up records
 * and pointers again afterwards. Since all links are offsets or indices, CopyFrom can duplicate
 * the whole heap as bytes.
 */
#include "platform/lockstep/Heap.h"

#include <algorithm>
#include <bit>

#include "platform/base/Log.h"

namespace lockstep {

// 32-bit FNV-1a over the raw bytes, relying on unsigned wrap-around. Padding inside a key counts
// too, so equal keys need equal padding bytes.
std::uint32_t HashKeyBytes(const void* key, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(key);
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

namespace {
std::int32_t AlignUp(std::int32_t v, std::int32_t a) { return (v + a - 1) / a * a; }
}  // namespace

// Returns false in every case, so that callers can log and fail in one statement. The figure
// logged is live bytes, not the arena's used length.
bool FrameHeap::Fail(const char* what) const {
    rk::Log::Error("{}frame heap full ({} of {} bytes): {}", rk::Log::Prefix("FrameHeap", "Allocate"), liveBytes_, maxBytes_, what);
    return false;
}

// Picks the lowest free slot before adding a new one, and returns -1 when the slot limit is
// reached. The slot is not claimed here: it stays free until the caller sets Kind and raises
// liveCount_, so a failed block allocation needs no undo.
std::int32_t FrameHeap::NewRecord() {
    if (static_cast<std::size_t>(liveCount_) < records_.size()) {
        for (std::size_t s = 0; s < records_.size(); ++s)
            if (records_[s].Kind == CollectionKind::None) return static_cast<std::int32_t>(s);
    }
    if (records_.size() >= static_cast<std::size_t>(kMaxSlots)) return -1;
    records_.push_back(CollectionRecord{});
    records_.back().Generation = 1;
    return static_cast<std::int32_t>(records_.size() - 1);
}

// Rounds up to a power of two of at least 16 bytes and returns the block's offset, or -1 if it
// does not fit. A request for 100 bytes gives bit_width(99) = 7, hence a 128-byte block, while
// exactly 64 gives bit_width(63) = 6 and stays at 64.
std::int32_t FrameHeap::AllocBlock(std::int32_t bytes, std::uint8_t& sizeClass) {
    const std::uint32_t need = static_cast<std::uint32_t>(std::max<std::int32_t>(bytes, 16));
    const int cls = std::bit_width(need - 1);
    if (cls >= 31) return -1;
    sizeClass = static_cast<std::uint8_t>(cls);
    const std::size_t size = std::size_t{1} << cls;
    // The budget: live blocks only, whatever the arena looks like.
    const std::size_t limit = std::min(maxBytes_, static_cast<std::size_t>(INT32_MAX));
    if (liveBytes_ + size > limit) return -1;
    // Free blocks of one class form a linked list whose next offset sits in the first four bytes
    // of each block; -1 ends it.
    std::int32_t off = freeBlocks_[cls];
    if (off >= 0) {
        std::memcpy(&freeBlocks_[cls], arena_.data() + off, 4);
    } else {
        if (used_ + size > limit) Compact();  // afterwards used_ == liveBytes_, so the block fits
        off = static_cast<std::int32_t>(used_);
        used_ += size;
        // Doubles the arena to keep resizes rare, but does not let the doubling go past the limit.
        if (arena_.size() < used_) arena_.resize(std::max(used_, std::min(limit, arena_.size() * 2)));
    }
    liveBytes_ += size;
    // A reused block still holds old data and a free-list link. Zeroing it also makes a valid
    // empty hash table, because a bucket value of 0 means empty.
    std::memset(arena_.data() + off, 0, size);
    return off;
}

// Overwrites the block's first four bytes with the list link, so its contents must have been
// copied out before this call.
void FrameHeap::FreeBlock(std::int32_t offset, std::uint8_t sizeClass) {
    if (offset < 0) return;
    std::memcpy(arena_.data() + offset, &freeBlocks_[sizeClass], 4);
    freeBlocks_[sizeClass] = offset;
    liveBytes_ -= std::size_t{1} << sizeClass;
}

// Slides the live blocks down to the start of the arena and updates their records. Only blocks
// that a record refers to survive, so a new block must be stored in its record before the next
// allocation.
void FrameHeap::Compact() {
    std::vector<std::int32_t> live;
    live.reserve(static_cast<std::size_t>(liveCount_));
    for (std::size_t s = 0; s < records_.size(); ++s)
        if (records_[s].Kind != CollectionKind::None) live.push_back(static_cast<std::int32_t>(s));
    // Going in ascending offset order means each block moves down or stays, and never lands on one
    // that is still to be moved.
    std::sort(live.begin(), live.end(), [&](std::int32_t a, std::int32_t b) {
        return records_[static_cast<std::size_t>(a)].Offset < records_[static_cast<std::size_t>(b)].Offset;
    });
    std::size_t at = 0;
    for (std::int32_t s : live) {
        CollectionRecord& r = records_[static_cast<std::size_t>(s)];
        const std::size_t size = std::size_t{1} << r.SizeClass;
        if (static_cast<std::size_t>(r.Offset) != at) std::memmove(arena_.data() + at, arena_.data() + r.Offset, size);
        r.Offset = static_cast<std::int32_t>(at);
        at += size;
    }
    used_ = at;
    // The freed blocks now lie under moved data or past used_, so their lists must be dropped.
    std::fill(std::begin(freeBlocks_), std::end(freeBlocks_), -1);
}

// The alignment is not needed: block sizes are powers of two from 16 up, so each offset is a
// multiple of 16. Returns 0 when no slot or block is left.
std::int32_t FrameHeap::AllocateList(std::int16_t elemType, std::int32_t elemSize, std::int32_t elemAlign, std::int32_t capacity) {
    (void)elemAlign;
    if (elemSize <= 0 || elemSize > 4096) throw std::invalid_argument("frame heap: element size out of range");
    capacity = std::clamp(capacity, 1, 1 << 24);
    const std::int32_t slot = NewRecord();
    if (slot < 0) {
        Fail("no collection slot left");
        return 0;
    }
    std::uint8_t cls = 0;
    const std::int32_t off = AllocBlock(elemSize * capacity, cls);
    if (off < 0) {
        Fail("list block");
        return 0;
    }
    CollectionRecord& r = records_[static_cast<std::size_t>(slot)];
    const std::int32_t gen = r.Generation;
    r = CollectionRecord{};
    r.Generation = gen;
    r.Kind = CollectionKind::List;
    r.SizeClass = cls;
    r.KeyType = elemType;
    r.KeySize = static_cast<std::int16_t>(elemSize);
    r.Offset = off;
    // The capacity uses the whole rounded block: 8 elements of 12 bytes need 96, get 128, and so
    // leave room for 10.
    r.Capacity = static_cast<std::int32_t>((std::size_t{1} << cls) / static_cast<std::size_t>(elemSize));
    ++liveCount_;
    return MakeHandle(slot, gen);
}

// Lays out a block as a bucket array of 32-bit values, padded to 16 bytes, followed by the
// entries. Each entry holds the next index at byte 0, the hash at byte 4, then the key and the
// value at their alignments. A 4-byte key with an 8-byte value aligned to 8 puts the key at 8 and
// the value at 16, for 24 bytes per entry. With 8 entries that is 32 + 192 = 224 bytes, in a
// 256-byte block.
std::int32_t FrameHeap::AllocateHash(CollectionKind kind, std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int16_t valueType,
                                     std::int32_t valueSize, std::int32_t valueAlign, std::int32_t capacity) {
    if (keySize <= 0 || keySize > 1024 || valueSize < 0 || valueSize > 4096) throw std::invalid_argument("frame heap: key or value size out of range");
    capacity = std::clamp(capacity, 4, 1 << 22);
    // A power of two lets the bucket be picked with a mask of capacity - 1.
    capacity = static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(capacity)));
    const std::int32_t align = std::max({keyAlign, valueAlign > 0 ? valueAlign : 1, 4});
    const std::int32_t keyOff = AlignUp(8, keyAlign);
    const std::int32_t valOff = valueSize > 0 ? AlignUp(keyOff + keySize, valueAlign) : keyOff + keySize;
    const std::int32_t entry = AlignUp(valOff + valueSize, align);
    const std::int32_t slot = NewRecord();
    if (slot < 0) {
        Fail("no collection slot left");
        return 0;
    }
    std::uint8_t cls = 0;
    const std::int32_t bytes = AlignUp(capacity * 4, 16) + capacity * entry;
    const std::int32_t off = AllocBlock(bytes, cls);
    if (off < 0) {
        Fail("hash block");
        return 0;
    }
    CollectionRecord& r = records_[static_cast<std::size_t>(slot)];
    const std::int32_t gen = r.Generation;
    r = CollectionRecord{};
    r.Generation = gen;
    r.Kind = kind;
    r.SizeClass = cls;
    r.KeyType = keyType;
    r.ValueType = valueType;
    r.KeySize = static_cast<std::int16_t>(keySize);
    r.ValueSize = static_cast<std::int16_t>(valueSize);
    r.EntrySize = static_cast<std::int16_t>(entry);
    r.KeyOffset = static_cast<std::int16_t>(keyOff);
    r.ValueOffset = static_cast<std::int16_t>(valOff);
    r.Offset = off;
    r.Capacity = capacity;
    ++liveCount_;
    return MakeHandle(slot, gen);
}

std::int32_t FrameHeap::AllocateSet(std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int32_t capacity) {
    return AllocateHash(CollectionKind::HashSet, keyType, keySize, keyAlign, -1, 0, 1, capacity);
}

std::int32_t FrameHeap::AllocateDictionary(std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int16_t valueType,
                                           std::int32_t valueSize, std::int32_t valueAlign, std::int32_t capacity) {
    return AllocateHash(CollectionKind::Dictionary, keyType, keySize, keyAlign, valueType, valueSize, valueAlign, capacity);
}

bool FrameHeap::Free(std::int32_t handle) {
    CollectionRecord* r = Find(handle);
    if (!r) return false;
    FreeBlock(r->Offset, r->SizeClass);
    // The new generation makes old handles to this slot stale. It runs from 1 to 2047 and skips 0
    // when it wraps.
    std::int32_t gen = (r->Generation + 1) & 0x7FF;
    if (gen == 0) gen = 1;
    *r = CollectionRecord{};
    r->Generation = gen;
    --liveCount_;
    return true;
}

bool FrameHeap::GrowList(std::int32_t handle) {
    CollectionRecord* r = Find(handle);
    const std::int32_t newBytes = static_cast<std::int32_t>(std::size_t{1} << (r->SizeClass + 1));
    if (r->SizeClass + 1 >= 31) return Fail("list too large");
    std::uint8_t cls = 0;
    const std::int32_t off = AllocBlock(newBytes, cls);  // may move the arena
    if (off < 0) return Fail("growing a list");
    // Allocating may have compacted the arena, so the old block's offset is read only now.
    r = Find(handle);
    std::memcpy(arena_.data() + off, arena_.data() + r->Offset, static_cast<std::size_t>(r->Count) * static_cast<std::size_t>(r->KeySize));
    // Freed after the copy, because freeing writes a link into the old block.
    FreeBlock(r->Offset, r->SizeClass);
    r->Offset = off;
    r->SizeClass = cls;
    r->Capacity = newBytes / r->KeySize;
    return true;
}

// Returns the new zeroed element, or null for a bad handle, a collection that is not a list, or
// failed growth. The pointer holds only until the next allocation.
std::byte* FrameHeap::ListAppend(std::int32_t handle) {
    CollectionRecord* r = Find(handle);
    if (!r || r->Kind != CollectionKind::List) return nullptr;
    if (r->Count == r->Capacity) {
        if (!GrowList(handle)) return nullptr;
        r = Find(handle);
    }
    std::byte* p = Block(*r) + static_cast<std::ptrdiff_t>(r->Count) * r->KeySize;
    std::memset(p, 0, static_cast<std::size_t>(r->KeySize));
    ++r->Count;
    return p;
}

// Inserts before index, where index equal to Count appends. The append makes room at the end
// first, then the tail shifts up: inserting at 1 in a list of 3 raises Count to 4 and moves 4 - 1
// - 1 = 2 elements.
std::byte* FrameHeap::ListInsert(std::int32_t handle, std::int32_t index) {
    CollectionRecord* r = Find(handle);
    if (!r || r->Kind != CollectionKind::List) return nullptr;
    if (index < 0 || index > r->Count) throw std::out_of_range("index");
    if (!ListAppend(handle)) return nullptr;
    r = Find(handle);
    std::byte* base = Block(*r);
    const std::size_t es = static_cast<std::size_t>(r->KeySize);
    std::memmove(base + (static_cast<std::size_t>(index) + 1) * es, base + static_cast<std::size_t>(index) * es,
                 static_cast<std::size_t>(r->Count - 1 - index) * es);
    std::memset(base + static_cast<std::size_t>(index) * es, 0, es);
    return base + static_cast<std::size_t>(index) * es;
}

void FrameHeap::ListRemoveAt(CollectionRecord& r, std::int32_t index) {
    if (index < 0 || index >= r.Count) throw std::out_of_range("index");
    std::byte* base = Block(r);
    const std::size_t es = static_cast<std::size_t>(r.KeySize);
    std::memmove(base + static_cast<std::size_t>(index) * es, base + (static_cast<std::size_t>(index) + 1) * es,
                 static_cast<std::size_t>(r.Count - 1 - index) * es);
    --r.Count;
    // Keeps the bytes past Count zero, so removed values do not linger in the block.
    std::memset(base + static_cast<std::size_t>(r.Count) * es, 0, es);
}

// Returns the entry's index or -1. The hash is cut to 31 bits so that a stored hash is never
// negative, which leaves -1 free to mark removed entries.
std::int32_t FrameHeap::HashFind(const CollectionRecord& r, const void* key) const {
    const std::uint32_t h = HashKeyBytes(key, static_cast<std::size_t>(r.KeySize)) & 0x7FFFFFFFu;
    const std::byte* block = Block(r);
    std::int32_t i;
    std::memcpy(&i, block + (h & static_cast<std::uint32_t>(r.Capacity - 1)) * 4, 4);
    // Buckets store index + 1, so an empty bucket becomes -1 here and the loop is skipped.
    --i;
    const std::int32_t entries = EntriesOffset(r);
    int guard = 0;
    // The guard ends the walk after at most Capacity + 1 steps, even if the chain loops back on
    // itself.
    while (i >= 0 && guard++ <= r.Capacity) {
        const std::byte* e = block + entries + i * r.EntrySize;
        std::int32_t eh;
        std::memcpy(&eh, e + 4, 4);
        if (static_cast<std::uint32_t>(eh) == h && std::memcmp(e + r.KeyOffset, key, static_cast<std::size_t>(r.KeySize)) == 0) return i;
        std::memcpy(&i, e, 4);
    }
    return -1;
}

// Links the entries again from their stored hashes, without reading the keys. Doubling the
// capacity can change the bucket: hash 45 falls in 5 of 8 buckets, but in 13 of 16.
void FrameHeap::RebuildBuckets(CollectionRecord& r) {
    std::int32_t* b = Buckets(r);
    std::memset(b, 0, static_cast<std::size_t>(r.Capacity) * 4);
    for (std::int32_t i = 0; i < r.Count; ++i) {
        const std::int32_t h = EntryHash(r, i);
        // A removed entry uses its next field for the free list, so it must stay out of the
        // chains.
        if (h < 0) continue;
        const std::uint32_t bucket = static_cast<std::uint32_t>(h) & static_cast<std::uint32_t>(r.Capacity - 1);
        EntryNext(r, i) = b[bucket] - 1;
        b[bucket] = i + 1;
    }
}

bool FrameHeap::GrowHash(std::int32_t handle) {
    CollectionRecord* r = Find(handle);
    const std::int32_t newCap = r->Capacity * 2;
    if (newCap > (1 << 24)) return Fail("hash collection too large");
    std::uint8_t cls = 0;
    const std::int32_t bytes = AlignUp(newCap * 4, 16) + newCap * r->EntrySize;
    const std::int32_t off = AllocBlock(bytes, cls);
    if (off < 0) return Fail("growing a hash collection");
    r = Find(handle);
    // Taken after the allocation, which may have moved the old block, and before the fields
    // change, because the old capacity is needed to find the old entries.
    CollectionRecord old = *r;
    r->Offset = off;
    r->SizeClass = cls;
    r->Capacity = newCap;
    // The entries keep their indices. Only their start moves, since the bucket array in front of
    // them has grown.
    std::memcpy(Block(*r) + EntriesOffset(*r), arena_.data() + old.Offset + EntriesOffset(old),
                static_cast<std::size_t>(old.Count) * static_cast<std::size_t>(old.EntrySize));
    FreeBlock(old.Offset, old.SizeClass);
    RebuildBuckets(*r);
    return true;
}

// Returns the index of the entry for key, with added telling whether it is new. An existing entry
// is left as it is, and a new one has its value zeroed. Returns -1 for a bad handle, a list or
// failed growth.
std::int32_t FrameHeap::HashInsert(std::int32_t handle, const void* key, bool& added) {
    added = false;
    CollectionRecord* r = Find(handle);
    if (!r || r->Kind == CollectionKind::List) return -1;
    const std::int32_t found = HashFind(*r, key);
    if (found >= 0) return found;
    // Growth waits until removed entries are used up, and afterwards there is room, so the call
    // below repeats only once.
    if (r->FreeCount == 0 && r->Count == r->Capacity) {
        // Copy the key: it may point into the arena that growing moves.
        std::byte keyCopy[1024];
        std::memcpy(keyCopy, key, static_cast<std::size_t>(r->KeySize));
        if (!GrowHash(handle)) return -1;
        r = Find(handle);
        return HashInsert(handle, keyCopy, added);
    }
    std::int32_t i;
    if (r->FreeCount > 0) {
        i = r->FreeList;
        r->FreeList = EntryNext(*r, i);
        --r->FreeCount;
    } else {
        // Count is the number of entries ever used, including removed ones; the live number is
        // Count - FreeCount.
        i = r->Count++;
    }
    const std::uint32_t h = HashKeyBytes(key, static_cast<std::size_t>(r->KeySize)) & 0x7FFFFFFFu;
    std::byte* e = Block(*r) + EntriesOffset(*r) + i * r->EntrySize;
    std::memset(e, 0, static_cast<std::size_t>(r->EntrySize));
    std::memcpy(e + r->KeyOffset, key, static_cast<std::size_t>(r->KeySize));
    SetEntryHash(*r, i, static_cast<std::int32_t>(h));
    std::int32_t* b = Buckets(*r);
    const std::uint32_t bucket = h & static_cast<std::uint32_t>(r->Capacity - 1);
    // The new entry becomes the head of its chain, and the former head, or -1 for an empty bucket,
    // becomes its next.
    EntryNext(*r, i) = b[bucket] - 1;
    b[bucket] = i + 1;
    added = true;
    return i;
}

// Unlinks the entry and puts it on the free list without moving others, so their indices stay
// valid. Returns false if the key is absent.
bool FrameHeap::HashRemove(CollectionRecord& r, const void* key) {
    const std::uint32_t h = HashKeyBytes(key, static_cast<std::size_t>(r.KeySize)) & 0x7FFFFFFFu;
    std::int32_t* b = Buckets(r);
    const std::uint32_t bucket = h & static_cast<std::uint32_t>(r.Capacity - 1);
    std::int32_t prev = -1;
    for (std::int32_t i = b[bucket] - 1; i >= 0; i = EntryNext(r, i)) {
        std::byte* e = Block(r) + EntriesOffset(r) + i * r.EntrySize;
        if (static_cast<std::uint32_t>(EntryHash(r, i)) == h && std::memcmp(e + r.KeyOffset, key, static_cast<std::size_t>(r.KeySize)) == 0) {
            // Read before the entry is zeroed, which would wipe the link.
            const std::int32_t next = EntryNext(r, i);
            if (prev < 0)
                b[bucket] = next + 1;
            else
                EntryNext(r, prev) = next;
            std::memset(e, 0, static_cast<std::size_t>(r.EntrySize));
            SetEntryHash(r, i, -1);
            EntryNext(r, i) = r.FreeList;
            r.FreeList = i;
            ++r.FreeCount;
            return true;
        }
        prev = i;
    }
    return false;
}

// Empties the collection but keeps its block and capacity. For hash collections the zeroed buckets
// read as empty, and forgetting the free list lets entries be handed out from index 0 again.
void FrameHeap::Clear(CollectionRecord& r) {
    if (r.Kind == CollectionKind::List) {
        std::memset(Block(r), 0, static_cast<std::size_t>(r.Count) * static_cast<std::size_t>(r.KeySize));
        r.Count = 0;
        return;
    }
    std::memset(Block(r), 0, static_cast<std::size_t>(EntriesOffset(r)) + static_cast<std::size_t>(r.Count) * static_cast<std::size_t>(r.EntrySize));
    r.Count = 0;
    r.FreeList = -1;
    r.FreeCount = 0;
}

// Makes an exact copy, free lists and generations included, so handles work in both heaps and the
// same later calls give the same slots and offsets. The arena only grows here, which spares
// repeated copies a new allocation.
void FrameHeap::CopyFrom(const FrameHeap& o) {
    if (this == &o) return;
    records_ = o.records_;
    if (arena_.size() < o.used_) arena_.resize(std::max(o.used_, o.arena_.size()));
    // Bytes past used_ can be left out, since a block is zeroed when it is handed out.
    if (o.used_) std::memcpy(arena_.data(), o.arena_.data(), o.used_);
    used_ = o.used_;
    liveBytes_ = o.liveBytes_;
    maxBytes_ = o.maxBytes_;
    std::memcpy(freeBlocks_, o.freeBlocks_, sizeof(freeBlocks_));
    liveCount_ = o.liveCount_;
}

// Drops all collections but keeps the arena's memory and the byte limit. Generations start again
// at 1, so handles from before the reset must not be used.
void FrameHeap::ResetAll() {
    records_.clear();
    used_ = 0;
    liveBytes_ = 0;
    std::fill(std::begin(freeBlocks_), std::end(freeBlocks_), -1);
    liveCount_ = 0;
}

// Sets up a slot as free but with a given generation, so the next collection placed there gets the
// matching handle. A slot out of range is ignored.
void FrameHeap::RestoreFreeGeneration(std::int32_t slot, std::int32_t generation) {
    if (slot < 0 || slot >= kMaxSlots) return;
    if (records_.size() <= static_cast<std::size_t>(slot)) records_.resize(static_cast<std::size_t>(slot) + 1);
    records_[static_cast<std::size_t>(slot)] = CollectionRecord{};
    records_[static_cast<std::size_t>(slot)].Generation = generation;
}

// Recreates a collection in a given slot from its shape. The counts and capacity come from the
// shape, while the offset and size class come from the new block, whose contents start zeroed.
bool FrameHeap::RestoreRecord(std::int32_t slot, std::int32_t generation, const CollectionRecord& shape) {
    if (slot < 0 || slot >= kMaxSlots) return false;
    if (records_.size() <= static_cast<std::size_t>(slot)) records_.resize(static_cast<std::size_t>(slot) + 1);
    std::uint8_t cls = 0;
    std::int32_t bytes;
    if (shape.Kind == CollectionKind::List)
        bytes = shape.KeySize * shape.Capacity;
    else
        bytes = AlignUp(shape.Capacity * 4, 16) + shape.Capacity * shape.EntrySize;
    const std::int32_t off = AllocBlock(bytes, cls);
    if (off < 0) return Fail("restoring a collection");
    CollectionRecord& r = records_[static_cast<std::size_t>(slot)];
    // Written only after the allocation, because a compaction during it would treat the shape's
    // offset as a live block.
    r = shape;
    r.Generation = generation;
    r.Offset = off;
    r.SizeClass = cls;
    ++liveCount_;
    return true;
}

}  // namespace lockstep
