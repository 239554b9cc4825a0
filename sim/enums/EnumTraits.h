#pragma once
// Enumerations declared once as data. An enumeration is written as an X-list of
// X(Member, value) pairs and declared with RK_DEFINE_ENUM(Name, Underlying, LIST), which makes
//   enum class Name : Underlying { Member = value, ... };
// and, from the same list, the entry table {value, "Member"} in value order. The generic
// lookups below work on any enumeration declared that way (found by argument-dependent lookup):
//   rk::EnumName(v)          the member name, or "" for a value that names no member
//   rk::EnumToString(v)      the member name, or the decimal number (for logs)
//   rk::EnumFromName<E>(s)   the member with that exact name (ordinal, case-sensitive)
//   rk::IsEnumMember(v), rk::EnumCount<E>, rk::EnumEntries<E>(), rk::EnumTypeName<E>
// Conversion to and from the underlying integer is a plain static_cast with no range check:
// a field may hold any value of its width, and only the code that interprets it decides what
// a value outside the members means.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace rk {

template <typename E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

namespace enum_detail {

template <typename Entries>
constexpr bool StrictlyAscending(const Entries& entries) {
    using U = std::underlying_type_t<std::remove_cvref_t<decltype(entries[0].Value)>>;
    for (std::size_t i = 1; i < std::size(entries); ++i) {
        if (!(static_cast<U>(entries[i - 1].Value) < static_cast<U>(entries[i].Value))) return false;
    }
    return true;
}
}  // namespace enum_detail

// An enumeration declared with RK_DEFINE_ENUM.
template <typename E>
concept DeclaredEnum = std::is_enum_v<E> && requires(E e) { RkEnumInfo(e); };

template <DeclaredEnum E>
using EnumInfoOf = decltype(RkEnumInfo(E{}));

template <DeclaredEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return EnumInfoOf<E>::Entries;
}

template <DeclaredEnum E>
inline constexpr std::size_t EnumCount = std::size(EnumInfoOf<E>::Entries);

template <DeclaredEnum E>
inline constexpr std::string_view EnumTypeName = EnumInfoOf<E>::TypeName;

// The member name of a value, or an empty view when the value names no member.
template <DeclaredEnum E>
constexpr std::string_view EnumName(E value) {
    using U = std::underlying_type_t<E>;
    const auto entries = EnumEntries<E>();
    // Entries are in strictly ascending value order (checked where the enumeration is declared).
    std::size_t lo = 0, hi = entries.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const U v = static_cast<U>(entries[mid].Value);
        if (v == static_cast<U>(value)) return entries[mid].Name;
        if (v < static_cast<U>(value)) lo = mid + 1; else hi = mid;
    }
    return {};
}

template <DeclaredEnum E>
constexpr bool IsEnumMember(E value) {
    return !EnumName(value).empty();
}

// The text form for logs: the member name, or the value's decimal digits when it names no member.
template <DeclaredEnum E>
std::string EnumToString(E value) {
    const std::string_view name = EnumName(value);
    if (!name.empty()) return std::string(name);
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) {
        return std::to_string(static_cast<long long>(static_cast<U>(value)));
    } else {
        return std::to_string(static_cast<unsigned long long>(static_cast<U>(value)));
    }
}

namespace enum_detail {

// Entry positions sorted by name, built at compile time for the name lookup.
template <DeclaredEnum E>
inline constexpr auto kNameOrder = [] {
    constexpr auto entries = EnumEntries<E>();
    std::array<std::uint16_t, EnumCount<E>> order{};
    static_assert(EnumCount<E> <= 0xFFFF);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint16_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint16_t a, std::uint16_t b) { return entries[a].Name < entries[b].Name; });
    return order;
}();

}  // namespace enum_detail

// The member whose name equals the text exactly, or nothing.
template <DeclaredEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto entries = EnumEntries<E>();
    const auto& order = enum_detail::kNameOrder<E>;
    const auto it = std::lower_bound(order.begin(), order.end(), name,
                                     [&](std::uint16_t i, std::string_view n) { return entries[i].Name < n; });
    if (it != order.end() && entries[*it].Name == name) return entries[*it].Value;
    return std::nullopt;
}

}  // namespace rk

#define RK_ENUM_MEMBER_(member, value) member = value,
#define RK_ENUM_ENTRY_(member, value) ::rk::EnumEntry<RkEnum>{RkEnum::member, #member},

// Declares `enum class Name : Underlying` from an X-list and its entry table. Use inside the
// enumeration's namespace. The members must be listed in strictly ascending value order.
#define RK_DEFINE_ENUM(Name, Underlying, LIST)                                           \
    enum class Name : Underlying { LIST(RK_ENUM_MEMBER_) };                              \
    struct Name##_EnumInfo {                                                             \
        using RkEnum = Name;                                                             \
        static constexpr std::string_view TypeName = #Name;                              \
        static constexpr ::rk::EnumEntry<Name> Entries[] = {LIST(RK_ENUM_ENTRY_)};       \
    };                                                                                   \
    static_assert(::rk::enum_detail::StrictlyAscending(Name##_EnumInfo::Entries),        \
                  #Name ": members must be listed in strictly ascending value order");   \
    constexpr Name##_EnumInfo RkEnumInfo(Name) { return {}; }
