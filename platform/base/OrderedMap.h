/*
 * Stores the entries in a vector, which gives the order, and a hash index from each key to its
 * position there, which gives the lookup. Every change must keep the two in step: one index record
 * per entry, holding its current position. Pointers, references and iterators point into the
 * vector, so an insertion or erasure can invalidate them.
 */
#pragma once
// A map that iterates in insertion order. Lookups are hashed; erasing keeps the order of the
// remaining entries. Used wherever iteration order is observable (wire order of protocol
// maps, display order of keyed data).
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rk {

template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    // The first of two equal keys wins: {{a, 1}, {a, 2}} leaves a at 1.
    OrderedMap(std::initializer_list<value_type> init) {
        for (auto& kv : init) Insert(kv.first, kv.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    // The key is writable through this iterator but must not be changed, because index_ keeps its
    // own copy.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool Contains(const K& key) const { return index_.count(key) != 0; }

    // Inserts when absent; returns false (and leaves the value) when the key exists.
    bool Insert(const K& key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    // Inserts or replaces; a replaced key keeps its position.
    void Set(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        Insert(key, std::move(value));
    }

    // An absent key is added with V{} at the end, so reading through this can grow the map; Find
    // does not.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        Insert(key, V{});
        return entries_.back().second;
    }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V& At(const K& key) const {
        const V* v = Find(key);
        if (!v) throw std::out_of_range("key");
        return *v;
    }

    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        // Entries behind the gap moved down one place, so their positions follow. Erasing b from
        // a, b, c turns c's 2 into 1 and leaves a at 0. This visits the whole index, so the cost
        // grows with the map's size.
        for (auto& [k, i] : index_)
            if (i > pos) --i;
        return true;
    }

    const value_type& At(std::size_t position) const { return entries_.at(position); }

    // Order counts: the same pairs inserted in a different order compare unequal.
    bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, Hash, Eq> index_;
};

}  // namespace rk
