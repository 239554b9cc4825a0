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
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/TableRandom.h"

namespace rk::tables {

template <typename K>
struct IndexKey {
    using Lookup = K;
    using Hash = std::hash<K>;
};
template <>
struct IndexKey<std::string> {
    using Lookup = std::string_view;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
};

template <typename K, typename Row>
class UniqueIndex {
public:
    using Lookup = typename IndexKey<K>::Lookup;

    const Row* Get(Lookup key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }
    bool TryGet(Lookup key, const Row*& row) const {
        row = Get(key);
        return row != nullptr;
    }
    std::size_t Size() const { return map_.size(); }

    // First row wins: a later row with the same key is skipped.
    template <typename KeyOf>
    static UniqueIndex Build(const std::vector<Row>& rows, KeyOf keyOf) {
        UniqueIndex index;
        index.map_.reserve(rows.size());
        for (const Row& row : rows) index.map_.try_emplace(std::invoke(keyOf, row), &row);
        return index;
    }

private:
    std::unordered_map<K, const Row*, typename IndexKey<K>::Hash, std::equal_to<>> map_;
};

template <typename Row>
using RowGroup = std::vector<const Row*>;

template <typename K, typename Row>
class GroupedIndex {
public:
    using Lookup = typename IndexKey<K>::Lookup;

    // The rows of the key in file order, or nullptr when no row has it.
    const RowGroup<Row>* Get(Lookup key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    bool TryGet(Lookup key, const RowGroup<Row>*& rows) const {
        rows = Get(key);
        return rows != nullptr;
    }
    std::size_t Size() const { return map_.size(); }

    template <typename KeyOf>
    static GroupedIndex Build(const std::vector<Row>& rows, KeyOf keyOf) {
        GroupedIndex index;
        for (const Row& row : rows) index.map_[std::invoke(keyOf, row)].push_back(&row);
        return index;
    }

private:
    std::unordered_map<K, RowGroup<Row>, typename IndexKey<K>::Hash, std::equal_to<>> map_;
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
