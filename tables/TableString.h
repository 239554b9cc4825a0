/*
 * Both column types are a pointer, a 32-bit size and a flag telling whether the value owns what it
 * points to. Constructors that take content, copies included, go through Own, which allocates;
 * ViewOf only stores the pointer, and moves hand over pointer and flag unchanged. Assignments from
 * other content build a temporary first and then move it in, so the old content is released last.
 * Free, run by move assignment and the destructor, releases only owned memory.
 */
#pragma once
// The string and array column types of table rows.
//
// A loaded table keeps the text and the array items of all its rows in one arena
// (TableArena.h), which lives as long as the table: its TableString and TableArray<T> values
// are views of that arena, so loading a table costs a handful of allocations instead of one
// per string or array. A copy always owns its bytes: a row copied out of a table outlives the
// table (and any reload), and a row built in code (tests, the content tool, the JSON reader)
// owns what it was given.
//
// A TableString reads as a std::string_view (NUL-terminated, so c_str() works) and converts
// implicitly to std::string; it compares with strings, views and literals, formats with fmt
// and hashes like its text. A TableArray<T> reads as a std::span<const T>, converts implicitly
// to std::vector<U> for any U made from a T, and compares with vectors.
#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rk::tables {

// The flag owned_ is true only when data_ came from new char[] in Own. Default-made, cleared and
// moved-from strings point at kEmpty, so they have a readable NUL without an allocation. The text
// cannot be changed in place; each modifying call replaces the whole value.
class TableString {
public:
    using value_type = char;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = const char*;
    using iterator = const char*;
    using traits_type = std::char_traits<char>;
    static constexpr size_type npos = std::string_view::npos;

    constexpr TableString() noexcept = default;
    TableString(std::string_view s) { Own(s); }
    // The pointer must be non-null and NUL-terminated, since string_view measures it.
    TableString(const char* s) { Own(std::string_view(s)); }
    TableString(const std::string& s) { Own(s); }
    TableString(const TableString& o) { Own(o.view()); }
    // Moving keeps the kind: a moved view is still a view and still depends on the arena. The
    // source becomes an empty, non-owning string, so the bytes are freed once.
    TableString(TableString&& o) noexcept
        : data_(std::exchange(o.data_, kEmpty)), size_(std::exchange(o.size_, 0)), owned_(std::exchange(o.owned_, false)) {}
    TableString& operator=(const TableString& o) {
        // The copy is made before anything is released, so a failed allocation leaves this string
        // as it was.
        if (this != &o) *this = TableString(o);
        return *this;
    }
    TableString& operator=(TableString&& o) noexcept {
        // Without this check a self-move would free the bytes and then store the same dangling
        // pointer back.
        if (this != &o) {
            Free();
            data_ = std::exchange(o.data_, kEmpty);
            size_ = std::exchange(o.size_, 0);
            owned_ = std::exchange(o.owned_, false);
        }
        return *this;
    }
    // The argument may point into this string's own text, because the temporary has copied it
    // before the old bytes are freed.
    TableString& operator=(std::string_view s) { return *this = TableString(s); }
    TableString& operator=(const char* s) { return *this = TableString(s); }
    TableString& operator=(const std::string& s) { return *this = TableString(s); }
    ~TableString() { Free(); }

    // A view of n bytes at `text`, which are followed by a NUL and outlive the value (the
    // loader's arena). Copies of it own their bytes.
    static TableString ViewOf(const char* text, std::size_t n) noexcept {
        // Starts from the non-owning default and leaves owned_ false, so the destructor never
        // touches the arena. The size is stored in 32 bits, so n must fit them.
        TableString s;
        s.data_ = text;
        s.size_ = static_cast<std::uint32_t>(n);
        return s;
    }

    const char* data() const noexcept { return data_; }
    const char* c_str() const noexcept { return data_; }
    size_type size() const noexcept { return size_; }
    size_type length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const char* begin() const noexcept { return data_; }
    const char* end() const noexcept { return data_ + size_; }
    const char* cbegin() const noexcept { return data_; }
    const char* cend() const noexcept { return data_ + size_; }
    // Unchecked, unlike at(), which throws std::out_of_range. Index size() reads the terminating
    // NUL.
    char operator[](size_type i) const noexcept { return data_[i]; }
    char at(size_type i) const { return view().at(i); }
    char front() const noexcept { return data_[0]; }
    // Needs a non-empty string: with size_ 0 the unsigned subtraction wraps to 4294967295.
    char back() const noexcept { return data_[size_ - 1]; }
    std::string_view view() const noexcept { return {data_, size_}; }
    std::string str() const { return std::string(data_, size_); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    // Returns an owning std::string rather than a view, so the result does not depend on this
    // value or its arena. A pos beyond size() throws std::out_of_range.
    std::string substr(size_type pos = 0, size_type n = npos) const { return std::string(view().substr(pos, n)); }
    // The searches forward to string_view, so the argument can be a character, a C string or
    // something that converts to a view. A failed search returns npos.
    template <typename A>
    size_type find(const A& a, size_type pos = 0) const noexcept {
        return view().find(a, pos);
    }
    template <typename A>
    size_type rfind(const A& a, size_type pos = npos) const noexcept {
        return view().rfind(a, pos);
    }
    template <typename A>
    size_type find_first_of(const A& a, size_type pos = 0) const noexcept {
        return view().find_first_of(a, pos);
    }
    template <typename A>
    size_type find_last_of(const A& a, size_type pos = npos) const noexcept {
        return view().find_last_of(a, pos);
    }
    template <typename A>
    bool starts_with(const A& a) const noexcept {
        return view().starts_with(a);
    }
    template <typename A>
    bool ends_with(const A& a) const noexcept {
        return view().ends_with(a);
    }
    int compare(std::string_view o) const noexcept { return view().compare(o); }
    void clear() noexcept { *this = TableString(); }
    // Copies the whole text for every append, so long texts are better built in a std::string and
    // assigned once.
    TableString& operator+=(std::string_view s) { return *this = TableString(str().append(s)); }

    // Each operand type has its own overload because a std::string or a literal converts equally
    // well to TableString and to string_view, which would make the call ambiguous. C++20 derives
    // the reversed forms, such as "x" == s.
    friend bool operator==(const TableString& a, const TableString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const TableString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TableString& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const TableString& a, const char* b) noexcept { return a.view() == b; }
    // Orders by unsigned byte value, not by locale, so "Z" sorts before "a".
    friend std::strong_ordering operator<=>(const TableString& a, const TableString& b) noexcept { return a.view() <=> b.view(); }
    friend std::strong_ordering operator<=>(const TableString& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const TableString& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const TableString& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }

    friend std::string operator+(const TableString& a, const TableString& b) { return a.str().append(b.view()); }
    friend std::string operator+(const TableString& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(const TableString& a, const std::string& b) { return a.str().append(b); }
    friend std::string operator+(const TableString& a, const char* b) { return a.str().append(b); }
    friend std::string operator+(const TableString& a, char b) { return a.str() + b; }
    friend std::string operator+(std::string_view a, const TableString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const std::string& a, const TableString& b) { return std::string(a).append(b.view()); }
    // Appends in the temporary's own buffer, so a chain such as "a" + s + t extends one string.
    // The move is needed because append returns an lvalue reference, which would otherwise be
    // copied.
    friend std::string operator+(std::string&& a, const TableString& b) { return std::move(a.append(b.view())); }
    friend std::string operator+(const char* a, const TableString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(char a, const TableString& b) { return std::string(1, a).append(b.view()); }

    friend std::ostream& operator<<(std::ostream& os, const TableString& s) { return os << s.view(); }

private:
    static constexpr const char* kEmpty = "";
    // Called only from constructors, on members still at their defaults: it does not release
    // earlier content. Empty input returns at once and stays on kEmpty. For "abc" it allocates 4
    // bytes and stores size 3.
    void Own(std::string_view s) {
        if (s.empty()) return;
        if (s.size() >= UINT32_MAX) throw std::length_error("TableString longer than 4 GiB");
        char* p = new char[s.size() + 1];
        std::memcpy(p, s.data(), s.size());
        p[s.size()] = '\0';
        data_ = p;
        size_ = static_cast<std::uint32_t>(s.size());
        owned_ = true;
    }
    // Leaves the members stale, so the caller must overwrite them at once or be the destructor.
    void Free() noexcept {
        if (owned_) delete[] data_;
    }

    const char* data_ = kEmpty;
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

// The array counterpart of TableString, giving read-only access to its items. An empty array may
// have a null data(), so test size() or iterate rather than read the pointer.
template <typename T>
class TableArray {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
    using pointer = const T*;
    using const_pointer = const T*;
    using iterator = const T*;
    using const_iterator = const T*;

    constexpr TableArray() noexcept = default;
    TableArray(std::initializer_list<T> items) { Own(items.begin(), items.size()); }
    TableArray(std::span<const T> items) { Own(items.data(), items.size()); }
    // Converts item by item, so a vector of std::string can fill a TableArray<TableString>. The
    // constraint removes this overload when T cannot be made from a U.
    template <typename U, typename A>
        requires std::is_constructible_v<T, const U&>
    TableArray(const std::vector<U, A>& items) {
        Own(items.data(), items.size());
    }
    // Runs T's copy constructor on each item, so the copy is deep: TableStrings that viewed the
    // arena become owning strings in the new array.
    TableArray(const TableArray& o) { Own(o.data_, o.size_); }
    TableArray(TableArray&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), owned_(std::exchange(o.owned_, false)) {}
    TableArray& operator=(const TableArray& o) {
        if (this != &o) *this = TableArray(o);
        return *this;
    }
    TableArray& operator=(TableArray&& o) noexcept {
        if (this != &o) {
            Free();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            owned_ = std::exchange(o.owned_, false);
        }
        return *this;
    }
    TableArray& operator=(std::initializer_list<T> items) { return *this = TableArray(items); }
    template <typename U, typename A>
        requires std::is_constructible_v<T, const U&>
    TableArray& operator=(const std::vector<U, A>& items) {
        return *this = TableArray(items);
    }
    ~TableArray() { Free(); }

    // A view of n items at `items`, which outlive the value (the loader's arena) and are never
    // destroyed through it. Copies of it own their items.
    static TableArray ViewOf(const T* items, std::size_t n) noexcept {
        // The items' memory need not come from std::allocator, because owned_ stays false and Free
        // returns before destroying or deallocating.
        TableArray a;
        a.data_ = items;
        a.size_ = static_cast<std::uint32_t>(n);
        return a;
    }

    const T* data() const noexcept { return data_; }
    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    const T* cbegin() const noexcept { return data_; }
    const T* cend() const noexcept { return data_ + size_; }
    const T& operator[](size_type i) const noexcept { return data_[i]; }
    const T& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("TableArray::at");
        return data_[i];
    }
    const T& front() const noexcept { return data_[0]; }
    // Needs a non-empty array, as does front(); only at() checks its index.
    const T& back() const noexcept { return data_[size_ - 1]; }
    std::span<const T> span() const noexcept { return {data_, size_}; }
    operator std::span<const T>() const noexcept { return span(); }
    // Builds each U from a T, for example std::string from TableString, so the vector's strings
    // own their text.
    template <typename U, typename A>
        requires std::is_constructible_v<U, const T&>
    operator std::vector<U, A>() const {
        return std::vector<U, A>(begin(), end());
    }
    std::vector<T> vec() const { return std::vector<T>(begin(), end()); }

    // Building in code (tests, tools): each call makes a new owned copy.
    void push_back(const T& item) {
        // Copies all items into the vector and again into the new array, so filling an array this
        // way takes quadratic time. On a view, the result is an owned array and the arena's items
        // stay unchanged.
        std::vector<T> v = vec();
        v.push_back(item);
        *this = TableArray(v);
    }
    void clear() noexcept { *this = TableArray(); }

    friend bool operator==(const TableArray& a, const TableArray& b) {
        // The sizes are compared first because this form of std::equal takes its length from the
        // first range alone and would read past a shorter second one.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    template <typename U, typename A>
    friend bool operator==(const TableArray& a, const std::vector<U, A>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // Like its string counterpart, expects default members. U may differ from T, in which case
    // each item is converted as it is constructed.
    template <typename U>
    void Own(const U* items, std::size_t n) {
        if (n == 0) return;
        if (n >= UINT32_MAX) throw std::length_error("TableArray longer than 4 Gi items");
        // This is raw storage without objects, so the items below are constructed in place, not
        // assigned.
        T* p = std::allocator<T>().allocate(n);
        std::size_t made = 0;
        try {
            for (; made < n; ++made) std::construct_at(p + made, items[made]);
        } catch (...) {
            // If the third item throws, made is 2: those two are destroyed and the storage is
            // returned here, because the destructor does not run for an object whose constructor
            // threw.
            std::destroy_n(p, made);
            std::allocator<T>().deallocate(p, n);
            throw;
        }
        // Set only after every item exists, so owned_ never covers a partly built array.
        data_ = p;
        size_ = static_cast<std::uint32_t>(n);
        owned_ = true;
    }
    void Free() noexcept {
        if (!owned_) return;
        // The cast is valid because owned storage was allocated as non-const T in Own.
        T* p = const_cast<T*>(data_);
        std::destroy_n(p, size_);
        // deallocate must get the count passed to allocate; size_ equals it because Own rejects
        // counts that 32 bits cannot hold.
        std::allocator<T>().deallocate(p, size_);
    }

    const T* data_ = nullptr;
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

// An 8-byte pointer, a 4-byte size and the flag, padded to 16 bytes; a 64-bit size would make it
// 24.
static_assert(sizeof(TableString) == 16);
static_assert(sizeof(TableArray<std::int32_t>) == 16);

}  // namespace rk::tables

// Hashes the text, not the pointer, so a view and an owned copy that compare equal land in the
// same bucket.
template <>
struct std::hash<rk::tables::TableString> {
    std::size_t operator()(const rk::tables::TableString& s) const noexcept { return std::hash<std::string_view>()(s.view()); }
};

// Inherits parse from the string_view formatter, so width and alignment work: "{:>5}" pads "abc"
// with two spaces on the left.
template <>
struct fmt::formatter<rk::tables::TableString> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const rk::tables::TableString& s, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(s.view(), ctx);
    }
};
