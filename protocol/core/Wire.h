#pragma once
// The storage types of the wire-type words. Inside a declared record or message the words are
// spelled as the catalogue tables spell them (int32, string, list<T>, map<K,V>, a record name…,
// see Declare.h); everywhere else they are these types:
//
//   bool, uint8, int16, int32, int64   bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t
//   float32, float64                   float, double
//   an enumeration                     the enum class itself (any 32-bit value is kept)
//   string                             rk::proto::String = std::optional<std::string>
//   bytes                              rk::proto::Bytes  = std::optional<std::vector<std::uint8_t>>
//   timestamp                          rk::proto::Timestamp
//   list<T>                            std::optional<std::vector<Elem<T>>>
//   set<T>                             std::optional<rk::proto::OrderedSet<Key<T>>>
//   map<K,V>                           std::optional<rk::OrderedMap<Key<K>, Elem<V>, KeyHash>>
//   tuple<A,B>, tuple<A,B,C>           std::tuple<Elem<A>, Elem<B>…> (never absent)
//   a record R                         std::optional<R>
//
// Elem<T> is the storage of an element: a record element is std::optional<R> (a nil element is
// an absent record), everything else as above. Key<T> is the storage of a map key or set element:
// a string key is a plain std::string (a nil key fails the decode). Absent (nil) and empty are
// always distinct; constructors make every optional present and empty.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "protocol/core/KeyHash.h"
#include "protocol/core/Timestamp.h"

namespace rk::proto {

// A declared record or message (see Declare.h): it lists its fields.
template <typename T>
concept Record = requires { T::RkFields(); };

using String = std::optional<std::string>;
using Bytes = std::optional<std::vector<std::uint8_t>>;

// A set that keeps the order in which its elements were added; adding an element it holds
// does nothing.
template <typename T>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> init) {
        for (const auto& v : init) Insert(v);
    }

    bool Insert(const T& v) {
        if (!index_.insert(v).second) return false;
        items_.push_back(v);
        return true;
    }
    bool Contains(const T& v) const { return index_.count(v) != 0; }
    bool Erase(const T& v) {
        if (!index_.erase(v)) return false;
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (*it == v) {
                items_.erase(it);
                break;
            }
        return true;
    }
    void clear() {
        items_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.items_ == b.items_; }

private:
    std::vector<T> items_;
    std::unordered_set<T, KeyHash> index_;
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
using Map = std::optional<rk::OrderedMap<Key<K>, Elem<V>, KeyHash>>;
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
