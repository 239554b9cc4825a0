#pragma once
// Protocol enumerations are declared like every other enumeration of the project (an X-list of
// X(Member, value) pairs, sim/enums/EnumTraits.h), with one addition: a member whose C++ name
// would clash with a standard macro is written with a trailing underscore (`EOF_`) and its name
// table entry drops the underscore ("EOF"), so logs and displays show the declared name.
//
// Every protocol enumeration is over a signed 32-bit integer. A value that names no member is
// kept and travels unchanged; rk::EnumToString shows it as its decimal number.
#include <cstdint>
#include <string_view>

#include "sim/enums/EnumTraits.h"

namespace rk::protocol_enum_detail {
constexpr std::string_view DeclaredName(std::string_view token) {
    return (!token.empty() && token.back() == '_') ? token.substr(0, token.size() - 1) : token;
}
}  // namespace rk::protocol_enum_detail

#define RK_PROTOCOL_ENUM_MEMBER_(member, value) member = value,
#define RK_PROTOCOL_ENUM_ENTRY_(member, value) \
    ::rk::EnumEntry<RkEnum>{RkEnum::member, ::rk::protocol_enum_detail::DeclaredName(#member)},

// Declares `enum class Name : std::int32_t` and its name table from an X-list whose members
// are in strictly ascending value order.
#define RK_DEFINE_PROTOCOL_ENUM(Name, LIST)                                                \
    enum class Name : std::int32_t { LIST(RK_PROTOCOL_ENUM_MEMBER_) };                     \
    struct Name##_EnumInfo {                                                               \
        using RkEnum = Name;                                                               \
        static constexpr std::string_view TypeName = #Name;                                \
        static constexpr ::rk::EnumEntry<Name> Entries[] = {LIST(RK_PROTOCOL_ENUM_ENTRY_)}; \
    };                                                                                     \
    static_assert(::rk::enum_detail::StrictlyAscending(Name##_EnumInfo::Entries),          \
                  #Name ": members must be listed in strictly ascending value order");     \
    constexpr Name##_EnumInfo RkEnumInfo(Name) { return {}; }
