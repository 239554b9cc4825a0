#pragma once
// Records and messages declared once. A type is its fields, each with its key (the position in
// the body array), its name and its wire-type word; the members, their constructor defaults,
// the formatter, the JSON view, the array length (highest key plus 1) and, for messages, the
// registration under the id all come from that one declaration:
//
//   #define RK_C2G_SELECTROBOTRES(X) X(2, selectedRobotMasterID, int32)
//   RK_MESSAGE(C2G, SelectRobotRes, IResMsg, CtoG_SelectRobotRes, RK_C2G_SELECTROBOTRES)
//
//   #define RK_RECORD_CURRENCYINFO(X) X(0, currencyType, CurrencyType) X(1, amount, int64)
//   RK_RECORD(CurrencyInfo, RK_RECORD_CURRENCYINFO)
//
// A field is X(key, name, word) or X(key, name, word, Secret). The word is spelled as in the
// catalogue tables: bool uint8 int16 int32 int64 float32 float64 string bytes timestamp, an
// enumeration, list<T> set<T> map<K,V> tuple<A,B> tuple<A,B,C>, or a record name (stored as
// std::optional of the record). Secret members are shown as "[redacted]" in every dump.
// Fields are listed in ascending key order (checked at compile time); keys without a field
// are written as nil and skipped when read. A type without fields uses RK_NO_FIELDS.
//
//   RK_RECORD(Name, LIST)                     a record of the root namespace ("PlayerInfo")
//   RK_CHANNEL_RECORD(Channel, Name, LIST)    a record of a channel ("C2G.PMailInfo"); use inside
//                                             namespace Channel
//   RK_MESSAGE(Channel, Name, Base, Id, LIST) a message class of a channel with base IMsg,
//                                             IResMsg, ITargetMsg, ITargetResMsg or IAPIResMsg
//                                             and the MsgType member Id; filed in the registry
//   RK_PUBSUB_MESSAGE(Channel, Name, Id, LIST) a bus message (base IPubsubMsg, PubsubMsgType Id);
//                                             not filed
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "protocol/core/Formatter.h"
#include "protocol/enums/MsgType.h"

namespace rk::proto {

inline constexpr unsigned kSecretField = 1u;     // redacted in dumps
inline constexpr unsigned kMessageIdField = 2u;  // key 0 of an IMsg: read and dropped by concrete classes

struct SecretTag {
    static constexpr unsigned kFlag = kSecretField;
};

template <typename Word, typename... Tags>
using MemberT = Elem<Word>;
template <typename Word, typename... Tags>
inline constexpr unsigned kFieldFlags = (0u | ... | Tags::kFlag);

// One field: key, name, member pointer, flags.
template <typename C, typename M>
struct Field {
    using Class = C;
    using Type = M;
    std::int32_t key;
    std::string_view name;
    M C::*member;
    unsigned flags;
};

namespace record_detail {

template <typename Tuple>
constexpr bool KeysAscending(const Tuple& fields) {
    bool ok = true;
    std::int32_t last = -1;
    std::apply([&](const auto&... f) { ((ok = ok && f.key > last, last = f.key), ...); }, fields);
    return ok;
}

template <typename Tuple>
constexpr std::int32_t HighestKey(const Tuple& fields) {
    std::int32_t last = -1;
    std::apply([&](const auto&... f) { ((last = f.key), ...); }, fields);
    return last;
}

template <typename T>
constexpr bool IdFromBody() {
    if constexpr (requires { T::RkIdFromBody; }) return T::RkIdFromBody;
    else return false;
}

}  // namespace record_detail

// Facts every declared type offers.
template <Record T>
struct RecordInfo {
    static constexpr auto Fields = T::RkFields();
    static_assert(record_detail::KeysAscending(Fields), "fields must be listed in strictly ascending key order");
    static constexpr std::int32_t HighestKey = record_detail::HighestKey(Fields);
    static constexpr std::size_t ArrayLength = static_cast<std::size_t>(HighestKey + 1);
    static constexpr std::string_view Name = T::RkTypeName;
};

template <Record T>
struct Formatter<T> {
    using Info = RecordInfo<T>;

    static void Write(Writer& w, const T& v) {
        w.ArrayHeader(Info::ArrayLength);
        std::int32_t pos = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        for (; pos < f.key; ++pos) w.Nil();
                        using M = typename std::remove_cvref_t<decltype(f)>::Type;
                        Formatter<M>::Write(w, v.*(f.member));
                        ++pos;
                    }(),
                    ...);
            },
            Info::Fields);
    }

    static bool Read(Reader& r, T& v) {
        if (!r.Enter()) return false;
        std::uint32_t count = 0;
        if (!r.ReadArrayHeader(count)) return false;
        std::uint32_t pos = 0;
        const bool ok = std::apply(
            [&](const auto&... f) {
                return (
                    [&] {
                        for (; pos < static_cast<std::uint32_t>(f.key) && pos < count; ++pos)
                            if (!r.Skip()) return false;
                        if (pos >= count) return true;  // a short array: the member keeps its default
                        ++pos;
                        using M = typename std::remove_cvref_t<decltype(f)>::Type;
                        if constexpr ((std::is_same_v<M, MsgType>)) {
                            if (!record_detail::IdFromBody<T>() && (f.flags & kMessageIdField)) {
                                // The id stays the class's own; the value must still be an id.
                                MsgType ignored{};
                                return Formatter<MsgType>::Read(r, ignored);
                            }
                        }
                        return Formatter<M>::Read(r, v.*(f.member));
                    }() &&
                    ...);
            },
            Info::Fields);
        if (!ok) return false;
        for (; pos < count; ++pos)
            if (!r.Skip()) return false;
        r.Leave();
        return true;
    }

    static Json ToJson(const T& v, const JsonOptions& o) {
        Json obj = Json::object();
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        using M = typename std::remove_cvref_t<decltype(f)>::Type;
                        Json j = Formatter<M>::ToJson(v.*(f.member), o);
                        if ((f.flags & kSecretField) && o.redactSecrets && !j.is_null()) j = std::string(kRedacted);
                        obj[std::string(f.name)] = std::move(j);
                    }(),
                    ...);
            },
            Info::Fields);
        return obj;
    }

    // Members named in the object are replaced; members left out keep their values. A message's
    // id is the class's own: a "msgType" entry is accepted only for the base types.
    static bool FromJson(const Json& j, T& v, std::string& error) {
        if (!j.is_object()) return error = "expected an object for " + std::string(Info::Name), false;
        for (const auto& item : j.items()) {
            const std::string name = item.key();
            const Json& value = item.value();
            bool found = false;
            bool ok = true;
            std::apply(
                [&](const auto&... f) {
                    (
                        [&] {
                            if (found || f.name != name) return;
                            found = true;
                            using M = typename std::remove_cvref_t<decltype(f)>::Type;
                            if ((f.flags & kMessageIdField) && !record_detail::IdFromBody<T>()) return;
                            ok = Formatter<M>::FromJson(value, v.*(f.member), error);
                        }(),
                        ...);
                },
                Info::Fields);
            if (!found) return error = std::string(Info::Name) + " has no member '" + name + "'", false;
            if (!ok) return error = name + ": " + error, false;
        }
        return true;
    }
};

// One member of a declared type as the declaration gives it, for tools and catalogue checks.
struct FieldFacts {
    std::int32_t key = 0;
    std::string_view name;
    bool secret = false;  // marked Secret
    bool text = false;    // a string or bytes member
};

template <Record T>
std::vector<FieldFacts> FieldFactsOf() {
    std::vector<FieldFacts> out;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    using M = typename std::remove_cvref_t<decltype(f)>::Type;
                    out.push_back(FieldFacts{f.key, f.name, (f.flags & kSecretField) != 0,
                                             std::is_same_v<M, String> || std::is_same_v<M, Bytes>});
                }(),
                ...);
        },
        RecordInfo<T>::Fields);
    return out;
}

// Registration of a message class (Registry.h).
template <typename T>
bool RegisterMessageClass();

}  // namespace rk::proto

// The wire-type words as the catalogue tables spell them, visible inside declared types.
#define RK_PROTO_WORDS_                                                    \
    using uint8 = std::uint8_t;                                            \
    using int16 = std::int16_t;                                            \
    using int32 = std::int32_t;                                            \
    using int64 = std::int64_t;                                            \
    using float32 = float;                                                 \
    using float64 = double;                                                \
    using string = ::rk::proto::String;                                    \
    using bytes = ::rk::proto::Bytes;                                      \
    using timestamp = ::rk::proto::Timestamp;                              \
    template <typename RkT>                                                \
    using list = ::rk::proto::List<RkT>;                                   \
    template <typename RkT>                                                \
    using set = ::rk::proto::Set<RkT>;                                     \
    template <typename RkK, typename RkV>                                  \
    using map = ::rk::proto::Map<RkK, RkV>;                                \
    template <typename... RkT>                                             \
    using tuple = ::rk::proto::Tuple<RkT...>;                              \
    using Secret = ::rk::proto::SecretTag;

#define RK_PROTO_MEMBER_(key, name, ...) \
    ::rk::proto::MemberT<__VA_ARGS__> name = ::rk::proto::DefaultOf<::rk::proto::MemberT<__VA_ARGS__>>();
#define RK_PROTO_FIELD_(key, name, ...)                                                         \
    ::rk::proto::Field<RkOwner, ::rk::proto::MemberT<__VA_ARGS__>>{key, #name, &RkOwner::name, \
                                                                   ::rk::proto::kFieldFlags<__VA_ARGS__>},

// The field list of a type without members.
#define RK_NO_FIELDS(X)

// The field lists are member templates, so a unit that only declares or stores a type never
// analyses them: their tuples are built where the codec, a dump or a walk asks for them.
#define RK_RECORD_BODY_(Name, Display, LIST)                                                  \
    RK_PROTO_WORDS_                                                                           \
    using RkSelf = Name;                                                                      \
    static constexpr std::string_view RkTypeName = Display;                                   \
    LIST(RK_PROTO_MEMBER_)                                                                    \
    template <typename RkOwner = RkSelf>                                                      \
    static constexpr auto RkOwnFields() { return std::tuple{LIST(RK_PROTO_FIELD_)}; }

#define RK_RECORD_IMPL_(Name, Display, LIST)                         \
    struct Name {                                                     \
        RK_RECORD_BODY_(Name, Display, LIST)                          \
        template <typename RkOwner = Name>                            \
        static constexpr auto RkFields() { return RkOwner::RkOwnFields(); } \
        friend bool operator==(const Name&, const Name&) = default;   \
    }

#define RK_RECORD(Name, LIST) RK_RECORD_IMPL_(Name, #Name, LIST)
#define RK_CHANNEL_RECORD(Channel, Name, LIST) RK_RECORD_IMPL_(Name, #Channel "." #Name, LIST)

#define RK_MESSAGE_IMPL_(Name, Display, Base, IdType, Id, LIST)                                            \
    struct Name : ::Base {                                                                                  \
        RK_RECORD_BODY_(Name, Display, LIST)                                                                \
        using RkBase = ::Base;                                                                              \
        static constexpr ::IdType RkMsgType = ::IdType::Id;                                                 \
        static constexpr bool RkIdFromBody = false;                                                         \
        Name() : ::Base(RkMsgType) {}                                                                       \
        template <typename RkOwner = Name>                                                                  \
        static constexpr auto RkFields() { return std::tuple_cat(::Base::RkFields(), RkOwner::RkOwnFields()); } \
        friend bool operator==(const Name&, const Name&) = default;                                         \
    }

// A message class is filed in the registry by the units that define RK_PROTO_FILING as 1 where
// they include its header: each group's own .cpp, and test files declaring their own classes.
// Every other unit sees the declaration only and does not instantiate the class's codec, which
// is what the registration costs to compile.
#define RK_PROTO_CAT_(a, b) RK_PROTO_CAT2_(a, b)
#define RK_PROTO_CAT2_(a, b) a##b
#define RK_PROTO_FILE_IF_1(Name) inline const bool Name##_RkRegistered = ::rk::proto::RegisterMessageClass<Name>()
#define RK_PROTO_FILE_IF_0(Name) static_assert(true)
#define RK_PROTO_FILE_IF_RK_PROTO_FILING(Name) static_assert(true)

#define RK_MESSAGE(Channel, Name, Base, Id, LIST)                       \
    RK_MESSAGE_IMPL_(Name, #Channel "." #Name, Base, MsgType, Id, LIST); \
    RK_PROTO_CAT_(RK_PROTO_FILE_IF_, RK_PROTO_FILING)(Name)

#define RK_PUBSUB_MESSAGE(Channel, Name, Id, LIST) \
    RK_MESSAGE_IMPL_(Name, #Channel "." #Name, IPubsubMsg, PubsubMsgType, Id, LIST)
