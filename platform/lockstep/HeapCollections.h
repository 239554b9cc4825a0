#pragma once
// Typed views of frame-heap collections. A view holds the heap and the handle and looks the
// collection up on every call, so it stays valid while the collection grows. Element pointers
// and references (operator[], iteration) are valid only until the next frame-heap allocation of
// any kind: allocating or growing any collection, this one or another, may grow or compact the
// heap's arena and so move every collection (freeing this collection ends them too). Take them
// again after any call that may allocate.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "platform/lockstep/Heap.h"

namespace lockstep {

template <typename T>
class HeapList {
public:
    HeapList() = default;
    HeapList(FrameHeap* heap, std::int32_t handle) : heap_(heap), handle_(handle) {}

    std::int32_t Handle() const { return handle_; }
    bool IsValid() const { return heap_ && heap_->IsValid(handle_); }
    std::int32_t Count() const { return Rec().Count; }
    std::int32_t Capacity() const { return Rec().Capacity; }
    T* Data() { return reinterpret_cast<T*>(heap_->Block(Rec())); }
    const T* Data() const { return reinterpret_cast<const T*>(const_cast<FrameHeap*>(heap_)->Block(Rec())); }

    // Bounds-checked: an index outside 0 .. Count-1 throws std::out_of_range("index").
    T& operator[](std::int32_t i) {
        if (i < 0 || i >= Count()) throw std::out_of_range("index");
        return Data()[i];
    }
    const T& operator[](std::int32_t i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("index");
        return Data()[i];
    }
    // Pointer to element i, or null when out of range.
    T* GetPointer(std::int32_t i) { return i >= 0 && i < Count() ? Data() + i : nullptr; }

    // Appends; false when the heap is full (the list is unchanged).
    bool Add(const T& value) {
        const T copy = value;  // value may live in this list, which growing moves
        std::byte* p = heap_->ListAppend(handle_);
        if (!p) return false;
        std::memcpy(p, &copy, sizeof(T));
        return true;
    }
    bool Insert(std::int32_t index, const T& value) {
        const T copy = value;
        std::byte* p = heap_->ListInsert(handle_, index);
        if (!p) return false;
        std::memcpy(p, &copy, sizeof(T));
        return true;
    }
    // Removes element i keeping the order of the rest; out of range throws std::out_of_range.
    void RemoveAt(std::int32_t i) { heap_->ListRemoveAt(Rec(), i); }
    // Removes the first element equal to value; false when none.
    bool Remove(const T& value) {
        const std::int32_t i = IndexOf(value);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    std::int32_t IndexOf(const T& value) const {
        const T* d = Data();
        const std::int32_t n = Count();
        for (std::int32_t i = 0; i < n; ++i)
            if (d[i] == value) return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    void Clear() { heap_->Clear(Rec()); }

    T* begin() { return Data(); }
    T* end() { return Data() + Count(); }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + Count(); }

private:
    CollectionRecord& Rec() const {
        CollectionRecord* r = heap_ ? heap_->Find(handle_) : nullptr;
        if (!r) throw std::out_of_range("list handle resolves to nothing");
        return *r;
    }
    FrameHeap* heap_ = nullptr;
    std::int32_t handle_ = 0;
};

// Entry iteration shared by sets and dictionaries.
template <typename Derived>
class HeapHashBase {
public:
    HeapHashBase() = default;
    HeapHashBase(FrameHeap* heap, std::int32_t handle) : heap_(heap), handle_(handle) {}
    std::int32_t Handle() const { return handle_; }
    bool IsValid() const { return heap_ && heap_->IsValid(handle_); }
    std::int32_t Count() const { return heap_->LiveCount(Rec()); }
    void Clear() { heap_->Clear(Rec()); }

protected:
    CollectionRecord& Rec() const {
        CollectionRecord* r = heap_ ? heap_->Find(handle_) : nullptr;
        if (!r) throw std::out_of_range("collection handle resolves to nothing");
        return *r;
    }
    FrameHeap* heap_ = nullptr;
    std::int32_t handle_ = 0;
};

template <typename T>
class HeapHashSet : public HeapHashBase<HeapHashSet<T>> {
    using Base = HeapHashBase<HeapHashSet<T>>;

public:
    using Base::Base;
    static_assert(std::has_unique_object_representations_v<T>, "set elements are compared by their bytes: no padding");

    // false when already present or when the heap is full.
    bool Add(const T& value) {
        bool added = false;
        const T copy = value;
        return this->heap_->HashInsert(this->handle_, &copy, added) >= 0 && added;
    }
    bool Remove(const T& value) { return this->heap_->HashRemove(this->Rec(), &value); }
    bool Contains(const T& value) const { return this->heap_->HashFind(this->Rec(), &value) >= 0; }

    // Visits the elements in entry order: fn(const T&).
    template <typename F>
    void ForEach(F&& fn) const {
        const std::int32_t n = this->Rec().Count;
        for (std::int32_t i = 0; i < n; ++i) {
            const CollectionRecord& r = this->Rec();
            if (i >= r.Count) break;
            if (!this->heap_->EntryLive(r, i)) continue;
            T v;
            std::memcpy(&v, this->heap_->EntryKey(r, i), sizeof(T));
            fn(static_cast<const T&>(v));
        }
    }

    class Iterator {
    public:
        Iterator(const HeapHashSet* s, std::int32_t i) : s_(s), i_(i) { Skip(); }
        const T& operator*() const { return *reinterpret_cast<const T*>(s_->heap_->EntryKey(s_->Rec(), i_)); }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        void Skip() {
            const CollectionRecord& r = s_->Rec();
            while (i_ < r.Count && !s_->heap_->EntryLive(r, i_)) ++i_;
        }
        const HeapHashSet* s_;
        std::int32_t i_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, this->Rec().Count); }
};

template <typename K, typename V>
class HeapDictionary : public HeapHashBase<HeapDictionary<K, V>> {
    using Base = HeapHashBase<HeapDictionary<K, V>>;

public:
    using Base::Base;
    static_assert(std::has_unique_object_representations_v<K>, "dictionary keys are compared by their bytes: no padding");

    // Adds a new key; false (nothing changes) when the key is present or the heap is full.
    bool Add(const K& key, const V& value) {
        bool added = false;
        const K k = key;
        const V v = value;
        const std::int32_t i = this->heap_->HashInsert(this->handle_, &k, added);
        if (i < 0 || !added) return false;
        std::memcpy(this->heap_->EntryValue(this->Rec(), i), &v, sizeof(V));
        return true;
    }
    // Adds or replaces; false only when the heap is full.
    bool Set(const K& key, const V& value) {
        bool added = false;
        const K k = key;
        const V v = value;
        const std::int32_t i = this->heap_->HashInsert(this->handle_, &k, added);
        if (i < 0) return false;
        std::memcpy(this->heap_->EntryValue(this->Rec(), i), &v, sizeof(V));
        return true;
    }
    bool Remove(const K& key) { return this->heap_->HashRemove(this->Rec(), &key); }
    bool ContainsKey(const K& key) const { return this->heap_->HashFind(this->Rec(), &key) >= 0; }
    // Pointer to the value of key (writable in place), or null.
    V* GetPointer(const K& key) {
        const std::int32_t i = this->heap_->HashFind(this->Rec(), &key);
        return i < 0 ? nullptr : reinterpret_cast<V*>(this->heap_->EntryValue(this->Rec(), i));
    }
    bool TryGetValue(const K& key, V& out) const {
        const std::int32_t i = this->heap_->HashFind(this->Rec(), &key);
        if (i < 0) return false;
        std::memcpy(&out, this->heap_->EntryValue(this->Rec(), i), sizeof(V));
        return true;
    }
    // The value of key; a missing key throws std::out_of_range("key").
    V& operator[](const K& key) {
        V* p = GetPointer(key);
        if (!p) throw std::out_of_range("key");
        return *p;
    }

    // Visits entries in entry order: fn(const K&, V&).
    template <typename F>
    void ForEach(F&& fn) {
        for (std::int32_t i = 0;; ++i) {
            const CollectionRecord& r = this->Rec();
            if (i >= r.Count) break;
            if (!this->heap_->EntryLive(r, i)) continue;
            fn(*reinterpret_cast<const K*>(this->heap_->EntryKey(r, i)), *reinterpret_cast<V*>(this->heap_->EntryValue(r, i)));
        }
    }

    struct Pair {
        const K& Key;
        V& Value;
    };
    class Iterator {
    public:
        Iterator(HeapDictionary* d, std::int32_t i) : d_(d), i_(i) { Skip(); }
        Pair operator*() const {
            const CollectionRecord& r = d_->Rec();
            return {*reinterpret_cast<const K*>(d_->heap_->EntryKey(r, i_)), *reinterpret_cast<V*>(d_->heap_->EntryValue(r, i_))};
        }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        void Skip() {
            const CollectionRecord& r = d_->Rec();
            while (i_ < r.Count && !d_->heap_->EntryLive(r, i_)) ++i_;
        }
        HeapDictionary* d_;
        std::int32_t i_;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, this->Rec().Count); }
};

}  // namespace lockstep
