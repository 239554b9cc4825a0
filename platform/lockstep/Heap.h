#pragma once
// The frame heap: lists, hash sets and dictionaries of plain values, held by signed 32-bit
// handles (0 = no collection).
//
// All collection memory lives in one arena owned by the heap, addressed by offsets, so copying a
// heap is copying its arena and its record table. Handles carry a generation: a freed handle (or
// one from another heap) resolves to nothing instead of to a later collection in the same slot.
//
// Orders, identical on every peer:
//  - list: index order.
//  - hash set and dictionary: entry order. Entries are appended in insertion order; removing an
//    entry frees its place, and the next insertion reuses the most recently freed place (so with
//    no removals, iteration is insertion order). Growing keeps the entry order.
// Keys are compared and hashed by their bytes (FNV-1a), so key types must have no padding.
//
// A full heap makes Allocate return 0 and a growing Add return false; both log an error. Full
// means that the blocks of the live collections (a power of two of bytes each, fixed by the
// collection's kind, element sizes and capacity) would exceed the byte limit: a budget counted
// from frame state only, never from the arena's layout or its free lists, so a peer that restored
// a snapshot (a compact arena) and one that kept running (free lists) agree on every failure.
// When the arena itself runs out of room for a block the budget allows, it is compacted first.
// Indexing outside a list throws std::out_of_range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace lockstep {

class FrameSerializer;

enum class CollectionKind : std::uint8_t { None = 0, List = 1, HashSet = 2, Dictionary = 3 };

// Typed handles as stored in components and globals (4 bytes each, 0 = none).
template <typename T>
struct ListPtr {
    std::int32_t Ptr = 0;
    constexpr explicit operator bool() const { return Ptr != 0; }
    friend constexpr bool operator==(ListPtr a, ListPtr b) = default;
};
template <typename T>
struct HashSetPtr {
    std::int32_t Ptr = 0;
    constexpr explicit operator bool() const { return Ptr != 0; }
    friend constexpr bool operator==(HashSetPtr a, HashSetPtr b) = default;
};
template <typename K, typename V>
struct DictionaryPtr {
    std::int32_t Ptr = 0;
    constexpr explicit operator bool() const { return Ptr != 0; }
    friend constexpr bool operator==(DictionaryPtr a, DictionaryPtr b) = default;
};

// Element type ids come from the element registry (ElementTypes.h); the heap only keeps them.
struct CollectionRecord {
    std::int32_t Generation = 0;  // bumped on free; live records have an odd... any value >= 1
    CollectionKind Kind = CollectionKind::None;
    std::uint8_t SizeClass = 0;    // block size is 1 << SizeClass bytes
    std::int16_t KeyType = -1;     // element type of list/set elements and dictionary keys
    std::int16_t ValueType = -1;   // dictionary values
    std::int16_t KeySize = 0;
    std::int16_t ValueSize = 0;
    std::int16_t EntrySize = 0;    // set/dictionary entry stride
    std::int16_t KeyOffset = 0;    // within an entry
    std::int16_t ValueOffset = 0;  // within an entry
    std::int32_t Offset = -1;      // block offset in the arena
    std::int32_t Capacity = 0;
    std::int32_t Count = 0;      // list: elements; set/dict: entries used (live + free)
    std::int32_t FreeList = -1;  // set/dict: most recently freed entry
    std::int32_t FreeCount = 0;
};

class FrameHeap {
public:
    static constexpr int kSlotBits = 20;
    static constexpr std::int32_t kMaxSlots = (1 << kSlotBits) - 1;

    explicit FrameHeap(std::size_t maxBytes = 64u << 20) : maxBytes_(maxBytes) {}

    // Creates a collection. elem/key/value: registry type ids and sizes. Returns the handle or 0
    // when the heap is full.
    std::int32_t AllocateList(std::int16_t elemType, std::int32_t elemSize, std::int32_t elemAlign, std::int32_t capacity);
    std::int32_t AllocateSet(std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int32_t capacity);
    std::int32_t AllocateDictionary(std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int16_t valueType,
                                    std::int32_t valueSize, std::int32_t valueAlign, std::int32_t capacity);
    // Frees the collection; false (and nothing changes) when the handle resolves to nothing.
    bool Free(std::int32_t handle);
    // The live record of a handle, or null.
    // The live record of handle, or null for a 0, stale or out-of-range handle. Inline: every
    // collection access of a tick starts here.
    CollectionRecord* Find(std::int32_t handle) { return const_cast<CollectionRecord*>(static_cast<const FrameHeap*>(this)->Find(handle)); }
    const CollectionRecord* Find(std::int32_t handle) const {
        if (handle <= 0) return nullptr;
        const std::int32_t slot = SlotOf(handle);
        if (slot < 0 || static_cast<std::size_t>(slot) >= records_.size()) return nullptr;
        const CollectionRecord& r = records_[static_cast<std::size_t>(slot)];
        if (r.Kind == CollectionKind::None || (r.Generation & 0x7FF) != (handle >> kSlotBits)) return nullptr;
        return &r;
    }
    bool IsValid(std::int32_t handle) const { return Find(handle) != nullptr; }
    // Record slot of a handle (for accessors that must re-find after growth).
    static std::int32_t SlotOf(std::int32_t handle) { return (handle & kMaxSlots) - 1; }

    std::byte* Block(const CollectionRecord& r) { return arena_.data() + r.Offset; }
    const std::byte* Block(const CollectionRecord& r) const { return arena_.data() + r.Offset; }

    // --- list primitives (elements are raw bytes of ElemSize) ---
    // Appends a zeroed element and returns its address, or null when the heap is full.
    std::byte* ListAppend(std::int32_t handle);
    void ListRemoveAt(CollectionRecord& r, std::int32_t index);  // keeps order
    std::byte* ListInsert(std::int32_t handle, std::int32_t index);

    // --- set/dictionary primitives (keys compared by bytes) ---
    // Index of the entry with this key, or -1.
    std::int32_t HashFind(const CollectionRecord& r, const void* key) const;
    // Inserts the key when absent. Returns the entry index (existing or new) and sets added;
    // -1 when the heap is full.
    std::int32_t HashInsert(std::int32_t handle, const void* key, bool& added);
    bool HashRemove(CollectionRecord& r, const void* key);
    void Clear(CollectionRecord& r);
    // Entry i of a set/dictionary: live?, key and value addresses.
    bool EntryLive(const CollectionRecord& r, std::int32_t i) const { return EntryHash(r, i) >= 0; }
    std::byte* EntryKey(const CollectionRecord& r, std::int32_t i) { return Block(r) + EntriesOffset(r) + i * r.EntrySize + r.KeyOffset; }
    std::byte* EntryValue(const CollectionRecord& r, std::int32_t i) { return Block(r) + EntriesOffset(r) + i * r.EntrySize + r.ValueOffset; }
    std::int32_t LiveCount(const CollectionRecord& r) const { return r.Kind == CollectionKind::List ? r.Count : r.Count - r.FreeCount; }

    // Number of live collections; bytes the arena spans (live and free blocks); bytes of the live
    // blocks (what the limit counts).
    std::int32_t CollectionCount() const { return liveCount_; }
    std::size_t ArenaBytes() const { return used_; }
    std::size_t LiveBytes() const { return liveBytes_; }
    std::size_t MaxBytes() const { return maxBytes_; }
    // Total bytes this heap copies (arena in use + records).
    std::size_t FootprintBytes() const { return used_ + records_.size() * sizeof(CollectionRecord); }

    void CopyFrom(const FrameHeap& other);
    // Visits live collections in slot order.
    template <typename F>
    void ForEachLive(F&& f) const {
        for (std::size_t s = 0; s < records_.size(); ++s)
            if (records_[s].Kind != CollectionKind::None) f(static_cast<std::int32_t>(s), records_[s]);
    }
    std::int32_t HandleOfSlot(std::int32_t slot) const { return MakeHandle(slot, records_[static_cast<std::size_t>(slot)].Generation); }
    std::size_t SlotCount() const { return records_.size(); }

    // Restore support for the frame serializer: drops everything.
    void ResetAll();
    // Re-creates a record at a given slot with generation (restoring a snapshot). Returns false
    // when the heap is full or the slot is invalid.
    bool RestoreRecord(std::int32_t slot, std::int32_t generation, const CollectionRecord& shape);
    void RestoreFreeGeneration(std::int32_t slot, std::int32_t generation);
    void RebuildBuckets(CollectionRecord& r);

    static std::int32_t MakeHandle(std::int32_t slot, std::int32_t generation) { return ((generation & 0x7FF) << kSlotBits) | (slot + 1); }

private:
    std::int32_t NewRecord();
    std::int32_t AllocBlock(std::int32_t bytes, std::uint8_t& sizeClass);
    void FreeBlock(std::int32_t offset, std::uint8_t sizeClass);
    // Moves the live blocks to the start of the arena (in offset order) and drops the free lists.
    void Compact();
    bool GrowList(std::int32_t handle);
    bool GrowHash(std::int32_t handle);
    static std::int32_t EntriesOffset(const CollectionRecord& r) { return (r.Capacity * 4 + 15) & ~15; }
    std::int32_t& EntryNext(const CollectionRecord& r, std::int32_t i) {
        return *reinterpret_cast<std::int32_t*>(Block(r) + EntriesOffset(r) + i * r.EntrySize);
    }
    std::int32_t EntryHash(const CollectionRecord& r, std::int32_t i) const {
        std::int32_t h;
        std::memcpy(&h, Block(r) + EntriesOffset(r) + i * r.EntrySize + 4, 4);
        return h;
    }
    void SetEntryHash(const CollectionRecord& r, std::int32_t i, std::int32_t h) { std::memcpy(Block(r) + EntriesOffset(r) + i * r.EntrySize + 4, &h, 4); }
    std::int32_t* Buckets(const CollectionRecord& r) { return reinterpret_cast<std::int32_t*>(Block(r)); }
    std::int32_t AllocateHash(CollectionKind kind, std::int16_t keyType, std::int32_t keySize, std::int32_t keyAlign, std::int16_t valueType,
                              std::int32_t valueSize, std::int32_t valueAlign, std::int32_t capacity);
    bool Fail(const char* what) const;

    std::vector<CollectionRecord> records_;
    std::vector<std::byte> arena_;
    std::size_t used_ = 0;
    std::size_t liveBytes_ = 0;
    std::size_t maxBytes_;
    std::int32_t freeBlocks_[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t liveCount_ = 0;
};

std::uint32_t HashKeyBytes(const void* key, std::size_t size);

}  // namespace lockstep
