#pragma once
// The storage types of the wire-type words. Inside a declared record or message the words are
// spelled as the catalogue tables spell them (int32, string, list<T>, map<K,V>, a record name…,
// see Declare.h); everywhere else they are these types:
//
//   bool, uint8, int16, int32, int64   bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t
//   float32, float64                   float, double
//   an enumeration                     the enum class itself (any 32-bit value is kept)
//   string                             rk::proto::String = std::optional<rk::proto::WireString>
//   bytes                              rk::proto::Bytes  = std::optional<std::vector<std::uint8_t>>
//   timestamp                          rk::proto::Timestamp
//   list<T>                            std::optional<std::vector<Elem<T>>>
//   set<T>                             std::optional<rk::proto::OrderedSet<Key<T>>>
//   map<K,V>                           std::optional<rk::proto::WireMap<Key<K>, Elem<V>>>
//   tuple<A,B>, tuple<A,B,C>           std::tuple<Elem<A>, Elem<B>…> (never absent)
//   a record R                         std::optional<R>
//
// Elem<T> is the storage of an element: a record element is std::optional<R> (a nil element is
// an absent record), everything else as above. Key<T> is the storage of a map key or set element:
// a string key is a plain std::string (a nil key fails the decode). A string member's text is a
// WireString (WireString.h): a std::basic_string on the block cache that reads like std::string. Absent (nil) and empty are
// always distinct; constructors make every optional present and empty.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "protocol/core/BlockCache.h"
#include "protocol/core/InlineVector.h"
#include "protocol/core/KeyHash.h"
#include "protocol/core/Timestamp.h"
#include "protocol/core/WireString.h"

namespace rk::proto {

// A declared record or message (see Declare.h): it lists its fields.
template <typename T>
concept Record = requires { T::RkFields(); };

using String = std::optional<WireString>;
using Bytes = std::optional<std::vector<std::uint8_t>>;

// Small maps and sets look keys up by a linear scan; once they grow past this many entries
// they build a hash index (KeyHash), kept in step from then on. Maps and sets of integer or
// enumeration keys that arrived in ascending order are searched by halves instead and keep no
// index until a key breaks the order.
inline constexpr std::size_t kLinearLookupLimit = 8;

namespace wire_detail {
// Entries that maps and sets keep inside themselves take up to this many bytes.
inline constexpr std::size_t kInlineBytes = 64;

// An open-addressing table of positions (position + 1; 0 is an empty slot), at most half full.
class PositionIndex {
public:
    bool Built() const { return !slots_.empty(); }
    void Reset() { slots_.clear(); }
    // Finds the position whose key matches; `matches(position)` compares.
    template <typename Matches>
    std::size_t Find(std::size_t hash, Matches&& matches) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t s = slots_[i];
            if (s == 0) return static_cast<std::size_t>(-1);
            if (matches(s - 1)) return s - 1;
        }
    }
    // As Find, and on a miss also the empty slot where probing stopped: the slot Add would
    // give the next position when the table does not grow first.
    template <typename Matches>
    std::size_t Probe(std::size_t hash, Matches&& matches, std::size_t& emptySlot) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t s = slots_[i];
            if (s == 0) {
                emptySlot = i;
                return static_cast<std::size_t>(-1);
            }
            if (matches(s - 1)) return s - 1;
        }
    }
    // Add for the newest position, given the empty slot a Probe for its key just returned.
    template <typename HashOf>
    void AddAt(std::size_t emptySlot, std::size_t position, HashOf&& hashOf) {
        if ((position + 1) * 2 > slots_.size()) {
            Build(position + 1, hashOf);
            return;
        }
        slots_[emptySlot] = static_cast<std::uint32_t>(position + 1);
    }
    // Rebuilds for `count` positions with room to grow; `hashOf(position)`.
    template <typename HashOf>
    void Build(std::size_t count, HashOf&& hashOf, std::size_t room = 0) {
        std::size_t cap = 16;
        while (cap < (count > room ? count : room) * 2 + 2) cap <<= 1;
        slots_.assign(cap, 0);
        for (std::size_t p = 0; p < count; ++p) Place(hashOf(p), p);
    }
    // Adds the newest position; grows (rebuilding) when the table would be over half full.
    template <typename HashOf>
    void Add(std::size_t position, HashOf&& hashOf) {
        if ((position + 1) * 2 > slots_.size()) {
            Build(position + 1, hashOf);
            return;
        }
        Place(hashOf(position), position);
    }

private:
    void Place(std::size_t hash, std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = static_cast<std::uint32_t>(position + 1);
    }
    std::vector<std::uint32_t, CachedAllocator<std::uint32_t>> slots_;
};
}  // namespace wire_detail

// A dictionary that keeps the order in which its entries were added (the wire order of a
// decoded map). The same interface as rk::OrderedMap; cheaper for the small maps that most
// bodies carry, since small maps allocate no index.
template <typename K, typename V>
class WireMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using storage_type = wire_detail::InlineVector<value_type, wire_detail::kInlineBytes / sizeof(value_type)>;
    using iterator = typename storage_type::iterator;
    using const_iterator = typename storage_type::const_iterator;

    WireMap() {}  // user-provided: value-initialisation then leaves the inline storage alone
    WireMap(std::initializer_list<value_type> init) {
        for (auto& kv : init) Insert(kv.first, kv.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.Reset();
        ascending_ = true;
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        if (!Ascending() && n > kLinearLookupLimit && !index_.Built()) index_.Build(entries_.size(), HashOf(), n);
    }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool Contains(const K& key) const { return IndexOf(key) != kNone; }
    // Adds the entry when the key is new; false (and nothing changed) when it exists.
    bool Insert(const K& key, V value) {
        if (IndexOf(key) != kNone) return false;
        Append(key, std::move(value));
        return true;
    }
    // Adds or replaces; a replaced key keeps its position.
    void Set(const K& key, V value) {
        const std::size_t i = IndexOf(key);
        if (i != kNone) entries_[i].second = std::move(value);
        else Append(key, std::move(value));
    }
    V& operator[](const K& key) {
        const std::size_t i = IndexOf(key);
        if (i != kNone) return entries_[i].second;
        return AppendNew(key);
    }
    V* Find(const K& key) {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &entries_[i].second;
    }
    const V* Find(const K& key) const {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &entries_[i].second;
    }
    const V& At(const K& key) const {
        const V* v = Find(key);
        if (!v) throw std::out_of_range("key");
        return *v;
    }
    const value_type& At(std::size_t position) const { return entries_.at(position); }
    bool Erase(const K& key) {
        const std::size_t i = IndexOf(key);
        if (i == kNone) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        Reindex();
        return true;
    }

    // Decoding: appends an entry whose key the caller has checked is new, and returns its value.
    V& AppendNew(K key) {
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>());
        Indexed();
        return entries_.back().second;
    }
    // Decoding: appends an entry with a default value when the key is new and returns the
    // value; null (and nothing changed) when the key exists. One lookup for both steps.
    [[gnu::always_inline]] V* AppendIfNew(K&& key) {
        if constexpr (kOrderedKey) {
            if (ascending_) {
                if (entries_.empty() || entries_.back().first < key) {
                    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>());
                    return &entries_.back().second;
                }
                if (SearchAscending(key) != kNone) return nullptr;
                entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>());
                LeaveAscending();
                return &entries_.back().second;
            }
        }
        if (index_.Built()) return AppendIfNewIndexed(std::move(key));
        for (const auto& e : entries_)
            if (e.first == key) return nullptr;
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>());
        if (entries_.size() > kLinearLookupLimit) Reindex();
        return &entries_.back().second;
    }

    // Decoding: appends `n` entries in order and gives how many it took; it stops before the
    // first key that the map already holds (an earlier one of the same run included). A run of
    // ascending keys above the last one is appended without a lookup.
    template <typename KRaw, typename VRaw>
    std::size_t AppendRun(const KRaw* keys, const VRaw* values, std::size_t n) {
        if constexpr (kOrderedKey) {
            if (ascending_ && n > 0 && (entries_.empty() || entries_.back().first < static_cast<K>(keys[0]))) {
                std::size_t k = 1;
                while (k < n && keys[k - 1] < keys[k]) ++k;
                entries_.AppendMade(k, [&](std::size_t i) noexcept {
                    return value_type(static_cast<K>(keys[i]), static_cast<V>(values[i]));
                });
                for (std::size_t i = k; i < n; ++i) {
                    V* e = AppendIfNew(static_cast<K>(keys[i]));
                    if (!e) return i;
                    *e = static_cast<V>(values[i]);
                }
                return n;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            V* e = AppendIfNew(static_cast<K>(keys[i]));
            if (!e) return i;
            *e = static_cast<V>(values[i]);
        }
        return n;
    }

    friend bool operator==(const WireMap& a, const WireMap& b) { return a.entries_ == b.entries_; }

private:
    V* AppendIfNewIndexed(K&& key) {
        std::size_t slot = 0;
        if (index_.Probe(KeyHash{}(key), [&](std::size_t p) { return entries_[p].first == key; }, slot) != kNone)
            return nullptr;
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>());
        index_.AddAt(slot, entries_.size() - 1, HashOf());
        return &entries_.back().second;
    }
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Integer and enumeration keys: while every key is greater than the one before it (maps
    // keyed by id mostly arrive so), lookups search the entries by halves and no index is kept.
    static constexpr bool kOrderedKey = std::is_integral_v<K> || std::is_enum_v<K>;
    bool Ascending() const { return kOrderedKey && ascending_; }
    std::size_t SearchAscending(const K& key) const {
        std::size_t lo = 0, hi = entries_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (entries_[mid].first < key) lo = mid + 1;
            else hi = mid;
        }
        return lo < entries_.size() && entries_[lo].first == key ? lo : kNone;
    }
    void LeaveAscending() {
        ascending_ = false;
        Reindex();
    }
    std::size_t IndexOf(const K& key) const {
        if (Ascending()) return SearchAscending(key);
        if (index_.Built())
            return index_.Find(KeyHash{}(key), [&](std::size_t p) { return entries_[p].first == key; });
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return i;
        return kNone;
    }
    auto HashOf() const {
        return [this](std::size_t p) { return KeyHash{}(entries_[p].first); };
    }
    void Append(K key, V value) {
        entries_.emplace_back(std::move(key), std::move(value));
        Indexed();
    }
    // Keeps the index in step with an entry just appended.
    void Indexed() {
        if (Ascending()) {
            const std::size_t n = entries_.size();
            if (n >= 2 && !(entries_[n - 2].first < entries_[n - 1].first)) LeaveAscending();
            return;
        }
        if (index_.Built()) index_.Add(entries_.size() - 1, HashOf());
        else if (entries_.size() > kLinearLookupLimit) Reindex();
    }
    void Reindex() {
        index_.Reset();
        if (!Ascending() && entries_.size() > kLinearLookupLimit) index_.Build(entries_.size(), HashOf());
    }

    storage_type entries_;
    wire_detail::PositionIndex index_;
    bool ascending_ = true;  // every key greater than the one before (kept for ordered keys only)
};

// A set that keeps the order in which its elements were added; adding an element it holds
// does nothing.
template <typename T>
class OrderedSet {
public:
    using value_type = T;
    using storage_type = wire_detail::InlineVector<T, wire_detail::kInlineBytes / sizeof(T)>;
    using const_iterator = typename storage_type::const_iterator;

    OrderedSet() {}  // as WireMap's
    OrderedSet(std::initializer_list<T> init) {
        for (const auto& v : init) Insert(v);
    }

    [[gnu::always_inline]] bool Insert(const T& v) {
        if constexpr (kOrderedKey) {
            if (ascending_) {
                if (items_.empty() || items_.back() < v) {
                    items_.push_back(v);
                    return true;
                }
                if (SearchAscending(v)) return false;
                items_.push_back(v);
                ascending_ = false;
                Reindex();
                return true;
            }
        }
        if (index_.Built()) return InsertIndexed(v);
        for (const auto& e : items_)
            if (e == v) return false;
        items_.push_back(v);
        if (items_.size() > kLinearLookupLimit) Reindex();
        return true;
    }
    bool Contains(const T& v) const {
        if (Ascending()) return SearchAscending(v);
        if (index_.Built())
            return index_.Find(KeyHash{}(v), [&](std::size_t p) { return items_[p] == v; }) != static_cast<std::size_t>(-1);
        for (const auto& e : items_)
            if (e == v) return true;
        return false;
    }
    bool Erase(const T& v) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (*it == v) {
                items_.erase(it);
                Reindex();
                return true;
            }
        return false;
    }
    void clear() {
        items_.clear();
        index_.Reset();
        ascending_ = true;
    }
    void reserve(std::size_t n) {
        items_.reserve(n);
        if (!Ascending() && n > kLinearLookupLimit && !index_.Built()) index_.Build(items_.size(), HashOf(), n);
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Decoding: inserts `n` elements in order (a repeated one counts once). A run of ascending
    // elements above the last one is appended without a lookup.
    template <typename Raw>
    void InsertRun(const Raw* run, std::size_t n) {
        std::size_t i = 0;
        if constexpr (kOrderedKey) {
            if (ascending_ && n > 0 && (items_.empty() || items_.back() < static_cast<T>(run[0]))) {
                i = 1;
                while (i < n && run[i - 1] < run[i]) ++i;
                items_.AppendMade(i, [&](std::size_t k) noexcept { return static_cast<T>(run[k]); });
            }
        }
        for (; i < n; ++i) Insert(static_cast<T>(run[i]));
    }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.items_ == b.items_; }

private:
    bool InsertIndexed(const T& v) {
        std::size_t slot = 0;
        if (index_.Probe(KeyHash{}(v), [&](std::size_t p) { return items_[p] == v; }, slot) !=
            static_cast<std::size_t>(-1))
            return false;
        items_.push_back(v);
        index_.AddAt(slot, items_.size() - 1, HashOf());
        return true;
    }
    auto HashOf() const {
        return [this](std::size_t p) { return KeyHash{}(items_[p]); };
    }
    // As WireMap's: integer and enumeration elements added in ascending order keep no index.
    static constexpr bool kOrderedKey = std::is_integral_v<T> || std::is_enum_v<T>;
    bool Ascending() const { return kOrderedKey && ascending_; }
    bool SearchAscending(const T& v) const {
        std::size_t lo = 0, hi = items_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (items_[mid] < v) lo = mid + 1;
            else hi = mid;
        }
        return lo < items_.size() && items_[lo] == v;
    }
    void Reindex() {
        index_.Reset();
        if (!Ascending() && items_.size() > kLinearLookupLimit) index_.Build(items_.size(), HashOf());
    }

    storage_type items_;
    wire_detail::PositionIndex index_;
    bool ascending_ = true;  // every element greater than the one before (kept for ordered elements only)
};

namespace wire_detail {
template <typename T>
struct ElemOf {
    using type = T;
};
template <Record R>
struct ElemOf<R> {
    using type = std::optional<R>;
};
template <typename T>
struct KeyOf {
    using type = T;
};
template <>
struct KeyOf<String> {
    using type = std::string;
};
}  // namespace wire_detail

template <typename T>
using Elem = typename wire_detail::ElemOf<T>::type;
template <typename T>
using Key = typename wire_detail::KeyOf<T>::type;

template <typename T>
using List = std::optional<std::vector<Elem<T>>>;
template <typename T>
using Set = std::optional<OrderedSet<Key<T>>>;
template <typename K, typename V>
using Map = std::optional<WireMap<Key<K>, Elem<V>>>;
template <typename... T>
using Tuple = std::tuple<Elem<T>...>;

// The constructor default of a member: optionals present and holding their own default (so a
// nested record is built by its own constructor), numbers, flags and enumerations 0, timestamps
// the smallest date-time.
namespace wire_detail {
template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
}  // namespace wire_detail

template <typename T>
T DefaultOf() {
    if constexpr (wire_detail::kIsOptional<T>) {
        return T(std::in_place);
    } else {
        return T{};
    }
}

}  // namespace rk::proto
