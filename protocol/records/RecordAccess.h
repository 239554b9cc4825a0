#pragma once
// Reading members that may be absent. A constructor leaves every string, collection and nested
// record present, but a nil on the wire decodes as an absent member (std::nullopt), and a
// server may send one anywhere. Code that uses a decoded record reads such members through
// OrDefault, which gives the member's constructor default when it is absent:
//
//   const auto& shops = rk::proto::OrDefault(info.dailyShopInfo);                 // ShopInfo
//   for (const auto& [id, left] : rk::proto::OrDefault(shops.remainShopPurchaseCount)) ...
//   const auto& tag = rk::proto::OrDefault(info.playerTag);                       // "" when nil
//
// and changes one in place through EnsurePresent, which first puts the default there.
#include <optional>

namespace rk::proto {

// The constructor default of T: "" for a string, an empty collection, a record as its own
// parameterless constructor leaves it (its nested members present in turn).
template <typename T>
const T& DefaultInstance() {
    static const T instance{};
    return instance;
}

// The member's value, or its constructor default when the member is absent. The reference is
// valid as long as the member is unchanged (the default lives for the whole program).
template <typename T>
const T& OrDefault(const std::optional<T>& member) {
    return member ? *member : DefaultInstance<T>();
}

// A member that is never absent (a number, a flag, an enumeration, a timestamp, a tuple) reads
// as itself, so generic code may use OrDefault on any member.
template <typename T>
const T& OrDefault(const T& member) {
    return member;
}

// Makes an absent member present with its constructor default and returns it for changing.
template <typename T>
T& EnsurePresent(std::optional<T>& member) {
    if (!member) member.emplace();
    return *member;
}

}  // namespace rk::proto
