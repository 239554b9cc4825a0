#pragma once
// The common base of every table: the rows in file order, the key indexes its constructor
// builds, searching, and random picks. A table is complete and immutable once constructed.
//
// Lookups follow one pattern: a unique index gives the first row in file order of a key (or
// nullptr), a grouped index gives all rows of a key in file order (or nullptr, never an empty
// group). No lookup throws on an absent key. String keys compare by exact bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/RowArray.h"
#include "tables/TableRandom.h"
#include "tables/TableString.h"

namespace rk::tables {

namespace index_detail {

// Keys as an index looks them up: string keys as views (the index keeps views of the rows' own
// strings, which never move or change once the table is built), other keys as they are. The
// hash is spread into the high bits, which pick the slot.
template <typename K>
struct KeyOf {
    using Lookup = K;
    static std::uint64_t Hash(K key) noexcept {
        // Fibonacci hashing spreads sequential ids over the table.
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(key)) * 0x9E3779B97F4A7C15ULL;
    }
};
// A string column's key is looked up as text.
template <typename K>
struct IndexKey {
    using Type = K;
};
template <>
struct IndexKey<TableString> {
    using Type = std::string;
};

template <>
struct KeyOf<std::string> {
    using Lookup = std::string_view;
    static std::uint64_t Hash(std::string_view key) noexcept {
        const char* p = key.data();
        std::size_t n = key.size();
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        h = (h ^ w) * 0x94D049BB133111EBULL;
        h ^= h >> 32;
        return h * 0x9E3779B97F4A7C15ULL;
    }
};

// One slot of an index's hash table: a key and 1 + the number of the entry it leads to (0 marks
// an empty slot). A string key is held as the address and size of the row's string.
template <typename K>
struct Slot {
    K key{};
    std::uint32_t ref = 0;
    static Slot Make(K k, std::uint32_t r) { return Slot{k, r}; }
    bool Holds(K k) const { return key == k; }
};
template <>
struct Slot<std::string> {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t ref = 0;
    static Slot Make(std::string_view k, std::uint32_t r) {
        if (k.size() > UINT32_MAX) throw std::length_error("index key longer than 4 GiB");
        return Slot{k.data(), static_cast<std::uint32_t>(k.size()), r};
    }
    bool Holds(std::string_view k) const { return k.size() == size && (size == 0 || std::memcmp(k.data(), data, size) == 0); }
};

// An open-addressing hash table from keys to entry numbers, filled once when an index is built
// and never changed after: one allocation, compact slots, lookups without allocation.
template <typename K>
class SlotTable {
public:
    using Lookup = typename KeyOf<K>::Lookup;

    // The number of slots for n keys: a power of two, at most three quarters full (probes stay
    // short: eight slots of a 32-bit key share a cache line).
    static std::size_t CapacityFor(std::size_t n) {
        std::size_t cap = 8;
        while (cap < n + n / 3 + 1) cap <<= 1;
        return cap;
    }
    // Empties the table and makes room for n keys.
    void Reserve(std::size_t n) {
        const std::size_t cap = CapacityFor(n);
        slots_.assign(cap, Slot<K>{});
        mask_ = cap - 1;
        shift_ = 64 - std::countr_zero(cap);
    }
    std::size_t Capacity() const { return slots_.size(); }
    // The entry of the key; when absent, the key is added with entry `ref` (never 0).
    std::uint32_t FindOrAdd(Lookup key, std::uint32_t ref) { return FindOrAddAt(key, Home(key), ref); }
    // FindOrAdd for the keys of items 0 … n-1 in order: keyAt(i) is the key of item i, itemAt(i)
    // the address of item i, newRef() the entry its key gets when it is new, and found(i, entry)
    // receives the entry of item i. Both the items and the table are larger than the cache: the
    // items a few dozen ahead and the slots of the next few keys are fetched ahead.
    template <typename KeyAt, typename ItemAt, typename NewRef, typename Found>
    void AddAll(std::size_t n, KeyAt&& keyAt, ItemAt&& itemAt, NewRef&& newRef, Found&& found) {
        constexpr std::size_t kAhead = 8;
        constexpr std::size_t kItemsAhead = 4 * kAhead;
        std::size_t home[kAhead];
        const auto fetch = [&](std::size_t i) {
            home[i % kAhead] = Home(keyAt(i));
            __builtin_prefetch(&slots_[home[i % kAhead]]);
        };
        for (std::size_t i = 0; i < n && i < kItemsAhead; ++i) __builtin_prefetch(itemAt(i));
        for (std::size_t i = 0; i < n && i < kAhead; ++i) fetch(i);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = home[i % kAhead];
            if (i + kItemsAhead < n) __builtin_prefetch(itemAt(i + kItemsAhead));
            // A string key's text lies apart from its item: fetched once the item is near.
            if constexpr (std::is_same_v<K, std::string>)
                if (i + 2 * kAhead < n) __builtin_prefetch(keyAt(i + 2 * kAhead).data());
            if (i + kAhead < n) fetch(i + kAhead);
            found(i, FindOrAddAt(keyAt(i), at, newRef()));
        }
    }
    // The entry of the key, or 0.
    std::uint32_t Find(Lookup key) const {
        if (slots_.empty()) return 0;
        std::size_t i = Home(key);
        while (slots_[i].ref != 0) {
            if (slots_[i].Holds(key)) return slots_[i].ref;
            i = (i + 1) & mask_;
        }
        return 0;
    }

private:
    std::size_t Home(Lookup key) const { return static_cast<std::size_t>(KeyOf<K>::Hash(key) >> shift_); }
    std::uint32_t FindOrAddAt(Lookup key, std::size_t i, std::uint32_t ref) {
        while (slots_[i].ref != 0) {
            if (slots_[i].Holds(key)) return slots_[i].ref;
            i = (i + 1) & mask_;
        }
        slots_[i] = Slot<K>::Make(key, ref);
        return ref;
    }

    std::vector<Slot<K>> slots_;
    std::size_t mask_ = 0;
    int shift_ = 63;
};

// Entry numbers are 32-bit: a table file holds at most 2^31 - 1 rows.
inline void CheckIndexSize(std::size_t rows) {
    if (rows >= UINT32_MAX) throw std::length_error("too many rows for an index");
}

// A string key is stored as a view of the row's own string, so a key function must return a
// reference into the row, never a computed string.
template <typename K, typename KeyFn, typename Row>
constexpr bool KeyLivesInRow() {
    return !std::is_same_v<K, std::string> || std::is_lvalue_reference_v<std::invoke_result_t<KeyFn, const Row&>>;
}

}  // namespace index_detail

template <typename K, typename Row>
class UniqueIndex {
public:
    using Lookup = typename index_detail::KeyOf<K>::Lookup;

    const Row* Get(Lookup key) const {
        const std::uint32_t ref = table_.Find(key);
        return ref ? rows_ + (ref - 1) : nullptr;
    }
    bool TryGet(Lookup key, const Row*& row) const {
        row = Get(key);
        return row != nullptr;
    }
    std::size_t Size() const { return size_; }

    // First row wins: a later row with the same key is skipped.
    template <typename KeyFn>
    static UniqueIndex Build(const std::vector<Row>& rows, KeyFn keyOf) {
        static_assert(index_detail::KeyLivesInRow<K, KeyFn, Row>(), "a string key must be a column of the row");
        index_detail::CheckIndexSize(rows.size());
        UniqueIndex index;
        index.rows_ = rows.data();
        index.table_.Reserve(rows.size());
        std::uint32_t next = 1;
        index.table_.AddAll(
            rows.size(), [&](std::size_t i) -> Lookup { return std::invoke(keyOf, rows[i]); },
            [&](std::size_t i) { return &rows[i]; }, [&] { return next; },
            [&](std::size_t, std::uint32_t ref) {
                if (ref == next) ++index.size_;
                ++next;
            });
        return index;
    }

private:
    index_detail::SlotTable<K> table_;  // key -> 1 + row number
    const Row* rows_ = nullptr;
    std::size_t size_ = 0;
};

// The rows of one key of a grouped index, in file order; never empty.
template <typename Row>
class RowGroup {
public:
    RowGroup() = default;
    RowGroup(const Row* const* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Row* operator[](std::size_t i) const { return data_[i]; }
    const Row* at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("RowGroup::at");
        return data_[i];
    }
    const Row* front() const { return data_[0]; }
    const Row* back() const { return data_[size_ - 1]; }
    const Row* const* begin() const { return data_; }
    const Row* const* end() const { return data_ + size_; }

private:
    const Row* const* data_ = nullptr;
    std::size_t size_ = 0;
};

template <typename K, typename Row>
class GroupedIndex {
public:
    using Lookup = typename index_detail::KeyOf<K>::Lookup;

    GroupedIndex() = default;
    GroupedIndex(const GroupedIndex&) = delete;  // groups point into rows_
    GroupedIndex& operator=(const GroupedIndex&) = delete;
    GroupedIndex(GroupedIndex&&) noexcept = default;
    GroupedIndex& operator=(GroupedIndex&&) noexcept = default;

    // The rows of the key in file order, or nullptr when no row has it.
    const RowGroup<Row>* Get(Lookup key) const {
        const std::uint32_t ref = table_.Find(key);
        return ref ? &groups_[ref - 1] : nullptr;
    }
    bool TryGet(Lookup key, const RowGroup<Row>*& rows) const {
        rows = Get(key);
        return rows != nullptr;
    }
    std::size_t Size() const { return groups_.size(); }

    template <typename KeyFn>
    static GroupedIndex Build(const std::vector<Row>& rows, KeyFn keyOf) {
        static_assert(index_detail::KeyLivesInRow<K, KeyFn, Row>(), "a string key must be a column of the row");
        index_detail::CheckIndexSize(rows.size());
        // Number the keys in order of first appearance and count their rows; lay the groups
        // out back to back in one array; fill each in file order.
        GroupedIndex index;
        index.table_.Reserve(rows.size());
        std::vector<std::uint32_t> groupOf(rows.size());
        std::vector<std::uint32_t> count;
        count.reserve(rows.size());
        index.table_.AddAll(
            rows.size(), [&](std::size_t i) -> Lookup { return std::invoke(keyOf, rows[i]); },
            [&](std::size_t i) { return &rows[i]; }, [&] { return static_cast<std::uint32_t>(count.size() + 1); },
            [&](std::size_t i, std::uint32_t ref) {
                const std::uint32_t g = ref - 1;
                if (g == count.size()) count.push_back(0);
                ++count[g];
                groupOf[i] = g;
            });
        index.rows_.resize(rows.size());
        index.groups_.reserve(count.size());
        std::uint32_t start = 0;
        for (std::uint32_t& c : count) {
            index.groups_.emplace_back(index.rows_.data() + start, c);
            const std::uint32_t size = c;
            c = start;  // from here on: where the group's next row goes
            start += size;
        }
        for (std::size_t i = 0; i < rows.size(); ++i) index.rows_[count[groupOf[i]]++] = &rows[i];
        // With many rows per key, a table sized for the rows is mostly empty: size it anew.
        if (index_detail::SlotTable<K>::CapacityFor(count.size()) < index.table_.Capacity()) {
            index_detail::SlotTable<K> fitted;
            fitted.Reserve(count.size());
            for (std::size_t g = 0; g < index.groups_.size(); ++g)
                fitted.FindOrAdd(std::invoke(keyOf, *index.groups_[g].front()), static_cast<std::uint32_t>(g + 1));
            index.table_ = std::move(fitted);
        }
        return index;
    }

private:
    index_detail::SlotTable<K> table_;  // key -> 1 + group number
    std::vector<RowGroup<Row>> groups_;
    std::vector<const Row*> rows_;  // every group, back to back
};

// The rows, in file order, for which a predicate holds; evaluated anew on every enumeration.
template <typename Row, typename Pred>
class FilteredRows {
public:
    FilteredRows(const std::vector<Row>* rows, Pred pred) : rows_(rows), pred_(std::move(pred)) {}

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;
        iterator() = default;
        iterator(const FilteredRows* owner, std::size_t i) : owner_(owner), i_(i) { Skip(); }
        reference operator*() const { return (*owner_->rows_)[i_]; }
        pointer operator->() const { return &(*owner_->rows_)[i_]; }
        iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator t = *this;
            ++*this;
            return t;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }

    private:
        void Skip() {
            while (i_ < owner_->rows_->size() && !owner_->pred_((*owner_->rows_)[i_])) ++i_;
        }
        const FilteredRows* owner_ = nullptr;
        std::size_t i_ = 0;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, rows_->size()); }
    std::vector<const Row*> ToVector() const {
        std::vector<const Row*> out;
        for (const Row& r : *this) out.push_back(&r);
        return out;
    }

private:
    const std::vector<Row>* rows_;
    Pred pred_;
};

// All rows in a uniformly random order, drawn lazily (Fisher-Yates over a copy made when an
// enumeration starts): a row is drawn when the enumeration reaches it (dereferenced, or stepped
// over), never ahead, so taking k rows costs exactly k draws of the shared generator. Every
// enumeration starts over with a fresh copy and fresh draws.
template <typename Row>
class RandomRows {
public:
    explicit RandomRows(const std::vector<Row>* rows) : rows_(rows) {}

    struct sentinel {};
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;
        iterator() = default;
        explicit iterator(const std::vector<Row>* rows) : state_(std::make_shared<State>()) {
            state_->pool.reserve(rows->size());
            for (const Row& r : *rows) state_->pool.push_back(&r);
        }
        reference operator*() const { return *Current(); }
        pointer operator->() const { return Current(); }
        iterator& operator++() {
            State& s = *state_;
            if (s.i >= s.pool.size()) return *this;
            Current();                  // a row stepped over is drawn all the same
            s.pool[s.j] = s.pool[s.i];  // the produced row leaves the pool
            ++s.i;
            s.drawn = false;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, sentinel) { return !it.state_ || it.state_->i >= it.state_->pool.size(); }

    private:
        struct State {
            std::vector<const Row*> pool;
            std::size_t i = 0;
            std::size_t j = 0;
            bool drawn = false;  // j holds the draw for position i
        };
        const Row* Current() const {
            State& s = *state_;
            if (!s.drawn) {
                s.j = static_cast<std::size_t>(SharedTableRandom().Next(static_cast<std::int32_t>(s.i),
                                                                        static_cast<std::int32_t>(s.pool.size())));
                s.drawn = true;
            }
            return s.pool[s.j];
        }
        std::shared_ptr<State> state_;
    };

    iterator begin() const { return iterator(rows_); }
    sentinel end() const { return {}; }
    // Takes up to n rows from a fresh enumeration: min(n, rows) draws.
    std::vector<const Row*> Take(std::size_t n) const {
        std::vector<const Row*> out;
        for (auto it = begin(); out.size() < n && !(it == end()); ++it) out.push_back(&*it);
        return out;
    }

private:
    const std::vector<Row>* rows_;
};

template <typename RowT>
class TableBase {
public:
    using Row = RowT;

    explicit TableBase(rk::tables::RowArray<Row> rows) : rows_(std::move(rows)) {}
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;
    virtual ~TableBase() = default;

    // All rows in file order.
    const RowArray<Row>& Rows() const { return rows_; }
    std::size_t Count() const { return rows_.size(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    // The first row in file order for which the predicate holds, or nullptr.
    template <typename Pred>
    const Row* Find(Pred&& pred) const {
        for (const Row& row : rows_)
            if (pred(row)) return &row;
        return nullptr;
    }
    // A lazy sequence of the matching rows in file order.
    template <typename Pred>
    FilteredRows<Row, std::decay_t<Pred>> FindAll(Pred&& pred) const {
        return FilteredRows<Row, std::decay_t<Pred>>(&rows_, std::forward<Pred>(pred));
    }
    // One row chosen uniformly; throws std::out_of_range on an empty table.
    const Row& Random() const {
        if (rows_.empty()) throw std::out_of_range("Random: the table has no rows");
        return rows_[static_cast<std::size_t>(SharedTableRandom().Next(0, static_cast<std::int32_t>(rows_.size())))];
    }
    RandomRows<Row> RandomAll() const { return RandomRows<Row>(&rows_); }

protected:
    // A unique index on a column or key selector; the first row of a key wins.
    template <typename KeyOf>
    auto MakeDictionary(KeyOf keyOf) const {
        using K = typename index_detail::IndexKey<std::remove_cvref_t<std::invoke_result_t<KeyOf, const Row&>>>::Type;
        return UniqueIndex<K, Row>::Build(rows_, keyOf);
    }
    // A grouped index: key -> all rows of that key in file order.
    template <typename KeyOf>
    auto MakeArrayDictionary(KeyOf keyOf) const {
        using K = typename index_detail::IndexKey<std::remove_cvref_t<std::invoke_result_t<KeyOf, const Row&>>>::Type;
        return GroupedIndex<K, Row>::Build(rows_, keyOf);
    }

private:
    RowArray<Row> rows_;
};

}  // namespace rk::tables
