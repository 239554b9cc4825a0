#pragma once
// The element storage of WireMap and OrderedSet: a vector that holds up to N elements inside
// itself and takes larger storage from the block cache (BlockCache.h). Most decoded maps and sets
// are small (a unit's handful of skins, its few stats), so most of them need no block at all.
// N may be 0 (elements too large to keep inline). Iterators are plain pointers.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "protocol/core/BlockCache.h"

namespace rk::proto::wire_detail {

template <typename T, std::size_t N>
class InlineVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    // User-provided, so that value-initialising a map or set does not clear the inline bytes.
    InlineVector() noexcept {}
    InlineVector(const InlineVector& o) { CopyFrom(o); }
    InlineVector(InlineVector&& o) noexcept(std::is_nothrow_move_constructible_v<T>) { StealFrom(o); }
    InlineVector& operator=(const InlineVector& o) {
        if (this != &o) {
            clear();
            CopyFrom(o);
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (this != &o) {
            Release();
            StealFrom(o);
        }
        return *this;
    }
    ~InlineVector() { Release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return cap_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("position");
        return data_[i];
    }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void clear() noexcept {
        std::destroy(data_, data_ + size_);
        size_ = 0;
    }
    void reserve(std::size_t n) {
        if (n > cap_) Grow(n);
    }
    template <typename... A>
    [[gnu::always_inline]] T& emplace_back(A&&... args) {
        if (size_ == cap_) [[unlikely]]
            return GrowAndEmplace(std::forward<A>(args)...);
        T* e = ::new (static_cast<void*>(data_ + size_)) T(std::forward<A>(args)...);
        ++size_;
        return *e;
    }
    // Appends the `n` elements make(0) ... make(n - 1) with one size update (a run of decoded
    // integers); `make` must not throw.
    template <typename Make>
    void AppendMade(std::size_t n, Make&& make) {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        reserve(std::size_t{size_} + n);
        T* out = data_ + size_;
        for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(out + i)) T(make(i));
        size_ += static_cast<std::uint32_t>(n);
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    iterator erase(const_iterator pos) {
        T* p = data_ + (pos - data_);
        std::move(p + 1, data_ + size_, p);
        --size_;
        std::destroy_at(data_ + size_);
        return p;
    }

    friend bool operator==(const InlineVector& a, const InlineVector& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (!(a.data_[i] == b.data_[i])) return false;
        return true;
    }

private:
    static constexpr std::size_t kInline = N;
    T* Inline() { return std::launder(reinterpret_cast<T*>(inline_)); }
    bool OnHeap() const { return cap_ > kInline; }

    void Release() noexcept {
        clear();
        if (OnHeap()) FreeBlockOf(data_, cap_ * sizeof(T));
        data_ = Inline();
        cap_ = kInline;
    }
    // Moves the elements into storage for `n` (> cap_) elements.
    void Grow(std::size_t n) {
        if (n < 2 * std::size_t{cap_}) n = 2 * std::size_t{cap_};
        if (n > std::numeric_limits<std::uint32_t>::max() || n > static_cast<std::size_t>(-1) / 2 / sizeof(T))
            throw std::length_error("InlineVector");
        T* fresh = static_cast<T*>(AllocateBlock(n * sizeof(T)));
        std::size_t moved = 0;
        try {
            for (; moved < size_; ++moved) ::new (static_cast<void*>(fresh + moved)) T(std::move_if_noexcept(data_[moved]));
        } catch (...) {
            std::destroy(fresh, fresh + moved);
            FreeBlockOf(fresh, n * sizeof(T));
            throw;
        }
        std::destroy(data_, data_ + size_);
        if (OnHeap()) FreeBlockOf(data_, cap_ * sizeof(T));
        data_ = fresh;
        cap_ = static_cast<std::uint32_t>(n);
    }
    template <typename... A>
    [[gnu::noinline]] T& GrowAndEmplace(A&&... args) {
        // The new element is built first: an argument may refer to an element being moved.
        const std::size_t n = cap_ == 0 ? 4 : 2 * std::size_t{cap_};
        if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("InlineVector");
        T* fresh = static_cast<T*>(AllocateBlock(n * sizeof(T)));
        std::size_t moved = 0;
        try {
            ::new (static_cast<void*>(fresh + size_)) T(std::forward<A>(args)...);
            try {
                for (; moved < size_; ++moved)
                    ::new (static_cast<void*>(fresh + moved)) T(std::move_if_noexcept(data_[moved]));
            } catch (...) {
                std::destroy(fresh, fresh + moved);
                std::destroy_at(fresh + size_);
                throw;
            }
        } catch (...) {
            FreeBlockOf(fresh, n * sizeof(T));
            throw;
        }
        std::destroy(data_, data_ + size_);
        if (OnHeap()) FreeBlockOf(data_, cap_ * sizeof(T));
        data_ = fresh;
        cap_ = static_cast<std::uint32_t>(n);
        return data_[size_++];
    }
    // Into an empty this (its storage kept).
    void CopyFrom(const InlineVector& o) {
        reserve(o.size_);
        for (std::size_t i = 0; i < o.size_; ++i) emplace_back(o.data_[i]);
    }
    // Into an empty this that holds no block (fresh or released); `o` is left empty.
    void StealFrom(InlineVector& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (o.OnHeap()) {
            data_ = o.data_;
            size_ = o.size_;
            cap_ = o.cap_;
            o.data_ = o.Inline();
            o.size_ = 0;
            o.cap_ = kInline;
            return;
        }
        for (std::size_t i = 0; i < o.size_; ++i) ::new (static_cast<void*>(data_ + i)) T(std::move(o.data_[i]));
        size_ = o.size_;
        o.clear();
    }

    T* data_ = Inline();
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = kInline;
    alignas(T) unsigned char inline_[N == 0 ? 1 : N * sizeof(T)];
};

}  // namespace rk::proto::wire_detail
