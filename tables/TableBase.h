#pragma once
// The common base of every table: the rows in file order, the key indexes its constructor
// builds, searching, and random picks. A table is complete and immutable once constructed.
//
// Lookups follow one pattern: a unique index gives the first row in file order of a key (or
// nullptr), a grouped index gives all rows of a key in file order (or nullptr, never an empty
// group). No lookup throws on an absent key. String keys compare by exact bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/TableRandom.h"

namespace rk::tables {

namespace index_detail {

// Keys as the index stores them: string keys as views of the rows' own strings (rows never
// move or change once the table is built), other keys as they are.
template <typename K>
struct KeyOf {
    using Stored = K;
    using Lookup = K;
    static std::size_t Hash(K key) noexcept {
        // Fibonacci hashing spreads sequential ids over the table.
        return static_cast<std::size_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(key)) *
                                        0x9E3779B97F4A7C15ULL >> 16);
    }
};
template <>
struct KeyOf<std::string> {
    using Stored = std::string_view;
    using Lookup = std::string_view;
    static std::size_t Hash(std::string_view key) noexcept { return std::hash<std::string_view>{}(key); }
};

// An open-addressing hash map built once from all its entries and never changed: one
// allocation, lookups without allocation.
template <typename K, typename V>
class FrozenMap {
public:
    using Stored = typename KeyOf<K>::Stored;
    using Lookup = typename KeyOf<K>::Lookup;

    void Reserve(std::size_t n) {
        std::size_t cap = 8;
        while (cap < n + n / 2 + 1) cap <<= 1;
        slots_.assign(cap, Slot{});
        mask_ = cap - 1;
    }
    // Inserts when absent; returns the value of the key either way.
    V& TryEmplace(Stored key, const V& value, bool& inserted) {
        std::size_t i = KeyOf<K>::Hash(key) & mask_;
        while (slots_[i].used) {
            if (slots_[i].key == key) {
                inserted = false;
                return slots_[i].value;
            }
            i = (i + 1) & mask_;
        }
        slots_[i] = Slot{key, value, true};
        ++size_;
        inserted = true;
        return slots_[i].value;
    }
    const V* Find(Lookup key) const {
        if (size_ == 0) return nullptr;
        std::size_t i = KeyOf<K>::Hash(key) & mask_;
        while (slots_[i].used) {
            if (slots_[i].key == key) return &slots_[i].value;
            i = (i + 1) & mask_;
        }
        return nullptr;
    }
    std::size_t Size() const { return size_; }
private:
    struct Slot {
        Stored key{};
        V value{};
        bool used = false;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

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
        const Row* const* row = map_.Find(key);
        return row ? *row : nullptr;
    }
    bool TryGet(Lookup key, const Row*& row) const {
        row = Get(key);
        return row != nullptr;
    }
    std::size_t Size() const { return map_.Size(); }

    // First row wins: a later row with the same key is skipped.
    template <typename KeyFn>
    static UniqueIndex Build(const std::vector<Row>& rows, KeyFn keyOf) {
        static_assert(index_detail::KeyLivesInRow<K, KeyFn, Row>(), "a string key must be a column of the row");
        UniqueIndex index;
        index.map_.Reserve(rows.size());
        bool inserted;
        for (const Row& row : rows) index.map_.TryEmplace(std::invoke(keyOf, row), &row, inserted);
        return index;
    }

private:
    index_detail::FrozenMap<K, const Row*> map_;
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
    const RowGroup<Row>* Get(Lookup key) const { return map_.Find(key); }
    bool TryGet(Lookup key, const RowGroup<Row>*& rows) const {
        rows = Get(key);
        return rows != nullptr;
    }
    std::size_t Size() const { return map_.Size(); }

    template <typename KeyFn>
    static GroupedIndex Build(const std::vector<Row>& rows, KeyFn keyOf) {
        static_assert(index_detail::KeyLivesInRow<K, KeyFn, Row>(), "a string key must be a column of the row");
        // Number the keys in order of first appearance and count their rows; lay the groups
        // out back to back in one array; fill each in file order.
        index_detail::FrozenMap<K, std::size_t> number;
        number.Reserve(rows.size());
        std::vector<std::size_t> groupOf(rows.size());
        std::vector<std::size_t> count;
        bool inserted;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            groupOf[i] = number.TryEmplace(std::invoke(keyOf, rows[i]), count.size(), inserted);
            if (inserted) count.push_back(0);
            ++count[groupOf[i]];
        }
        std::vector<std::size_t> start(count.size());
        for (std::size_t g = 1; g < count.size(); ++g) start[g] = start[g - 1] + count[g - 1];
        GroupedIndex index;
        index.rows_.resize(rows.size());
        std::vector<std::size_t> next = start;
        for (std::size_t i = 0; i < rows.size(); ++i) index.rows_[next[groupOf[i]]++] = &rows[i];
        index.map_.Reserve(count.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::size_t g = groupOf[i];
            index.map_.TryEmplace(std::invoke(keyOf, rows[i]), RowGroup<Row>(index.rows_.data() + start[g], count[g]),
                                  inserted);
        }
        return index;
    }

private:
    index_detail::FrozenMap<K, RowGroup<Row>> map_;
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
// enumeration starts): taking k rows costs k draws, and every enumeration starts over with a
// fresh copy and fresh draws.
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
            Draw();
        }
        reference operator*() const { return *state_->pool[state_->j]; }
        pointer operator->() const { return state_->pool[state_->j]; }
        iterator& operator++() {
            State& s = *state_;
            s.pool[s.j] = s.pool[s.i];  // the produced row leaves the pool
            ++s.i;
            Draw();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, sentinel) { return !it.state_ || it.state_->i >= it.state_->pool.size(); }

    private:
        struct State {
            std::vector<const Row*> pool;
            std::size_t i = 0;
            std::size_t j = 0;
        };
        void Draw() {
            State& s = *state_;
            if (s.i < s.pool.size())
                s.j = static_cast<std::size_t>(SharedTableRandom().Next(static_cast<std::int32_t>(s.i),
                                                                        static_cast<std::int32_t>(s.pool.size())));
        }
        std::shared_ptr<State> state_;
    };

    iterator begin() const { return iterator(rows_); }
    sentinel end() const { return {}; }
    // Takes up to n rows from a fresh enumeration.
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

    explicit TableBase(std::vector<Row> rows) : rows_(std::move(rows)) {}
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;
    virtual ~TableBase() = default;

    // All rows in file order.
    const std::vector<Row>& Rows() const { return rows_; }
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
        using K = std::remove_cvref_t<std::invoke_result_t<KeyOf, const Row&>>;
        return UniqueIndex<K, Row>::Build(rows_, keyOf);
    }
    // A grouped index: key -> all rows of that key in file order.
    template <typename KeyOf>
    auto MakeArrayDictionary(KeyOf keyOf) const {
        using K = std::remove_cvref_t<std::invoke_result_t<KeyOf, const Row&>>;
        return GroupedIndex<K, Row>::Build(rows_, keyOf);
    }

private:
    std::vector<Row> rows_;
};

}  // namespace rk::tables
