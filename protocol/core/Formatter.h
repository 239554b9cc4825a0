/*
 * Converts values to and from two forms, wire words and JSON, by picking one Formatter
 * specialisation per type and letting containers call the formatter of their element type. Read of
 * a list, set or map keeps a fixed order: header, Enter, Charge, clear and reserve, elements,
 * Leave, so a count from the wire passes Charge before it sizes an allocation. A false from an
 * element ends the read at once and is passed up, so the target may be left partly filled. In JSON
 * the reason for a failure is put in error, and lists and maps set the position or key in front of
 * it on the way up.
 */
#pragma once
// The formatter resolver. Formatter<T> serves the storage type T of a wire-type word (Wire.h):
//   static void Write(Writer&, const T&);
//   static bool Read(Reader&, T&);        // false on a fault, kept by the reader
//   static Json ToJson(const T&, const JsonOptions&);
//   static bool FromJson(const Json&, T&, std::string& error);
// The chain is resolved at compile time: declared records and messages (Declare.h), the
// protocol enumerations, the collections and tuples over them, and the plain values. A type
// without a formatter does not compile, so an encode never meets a type it cannot write.
// Formatters hold no state; any thread may use them at the same time as another.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Text.h"
#include "protocol/core/Reader.h"
#include "protocol/core/Timestamp.h"
#include "protocol/core/Wire.h"
#include "protocol/core/Writer.h"
#include "sim/enums/EnumTraits.h"

namespace rk::proto {

using Json = nlohmann::ordered_json;

// Handed from a container to its elements unchanged. The formatters in this header only pass it
// on; none of them reads it.
struct JsonOptions {
    bool redactSecrets = true;  // members marked secret dump as "[redacted]"
};
// FromJson of a string has no special case for this text, so a redacted dump that is read back
// yields the literal text as the value.
inline constexpr std::string_view kRedacted = "[redacted]";

// Declared but not defined, only specialised. A specialisation must be declared before the first
// use that would instantiate it.
template <typename T>
struct Formatter;

namespace format_detail {
// Converts to a T made by aggregate initialisation from the members' defaults; emplacing one
// builds the T in place (the conversion's result is the object itself).
template <typename T>
struct Defaults {
    operator T() const { return T{}; }
};
}  // namespace format_detail

// Integers and enumerations: the elements that runs of integers are read for (Reader::TakeInts).
namespace format_detail {
// Tells which element types may be read in runs, and as which plain integer (Raw). Types that
// match neither specialisation below, such as strings and records, are read one at a time.
template <typename T>
struct IntegerWord {
    static constexpr bool value = false;
};
// bool has to be excluded by name because std::is_integral_v holds for it, while its words are
// read by ReadBool and not as integers.
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct IntegerWord<T> {
    static constexpr bool value = true;
    using Raw = T;
};
// An enumeration is read as its underlying integer and cast afterwards, so the run reader deals
// with integers only.
template <typename T>
    requires std::is_enum_v<T>
struct IntegerWord<T> {
    static constexpr bool value = true;
    using Raw = std::underlying_type_t<T>;
};
template <typename T>
inline constexpr bool kIntegerWord = IntegerWord<T>::value;
// Elements read per run: the run's buffer stays on the stack.
inline constexpr std::uint32_t kRun = 16;
}  // namespace format_detail

// JSON helpers shared by the formatters.
namespace json_detail {
// The lower bound is signed and the upper one unsigned because no single 64-bit type holds both
// the smallest int64_t and the largest uint64_t. The result is split into s and u for the same
// reason.
bool IntegerFromJson(const Json& j, std::int64_t lo, std::uint64_t hi, std::int64_t& s, std::uint64_t& u,
                     bool& negative, std::string& error);
std::string HexOf(const std::vector<std::uint8_t>& bytes);
// Bad text is reported by false alone; the caller words the error.
bool BytesFromHex(std::string_view hex, std::vector<std::uint8_t>& out);
}  // namespace json_detail

template <>
struct Formatter<bool> {
    static void Write(Writer& w, bool v) { w.Bool(v); }
    RK_READER_INLINE static bool Read(Reader& r, bool& v) { return r.ReadBool(v); }
    static Json ToJson(bool v, const JsonOptions&) { return v; }
    static bool FromJson(const Json& j, bool& v, std::string& error) {
        // The assignment binds tighter than the comma, so this sets error and then returns false.
        // The other FromJson functions use the same form. The numbers 0 and 1 are refused here.
        if (!j.is_boolean()) return error = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
};

template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Formatter<T> {
    static void Write(Writer& w, T v) {
        // The type picks the call, not the value: an int32_t of 5 goes to Int, a uint32_t of 5
        // goes to Uint.
        if constexpr (std::is_signed_v<T>) w.Int(v); else w.Uint(v);
    }
    RK_READER_INLINE static bool Read(Reader& r, T& v) { return r.ReadInt(v); }
    static Json ToJson(T v, const JsonOptions&) { return v; }
    static bool FromJson(const Json& j, T& v, std::string& error) {
        std::int64_t s = 0;
        std::uint64_t u = 0;
        bool negative = false;
        // The bounds are those of T itself: -128 and 127 for int8_t, 0 and 255 for uint8_t.
        if (!json_detail::IntegerFromJson(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                          static_cast<std::uint64_t>(std::numeric_limits<T>::max()), s, u, negative,
                                          error))
            return false;
        // The flag says which of the two results is filled. The cast relies on the bounds handed
        // over above.
        v = negative ? static_cast<T>(s) : static_cast<T>(u);
        return true;
    }
};

template <typename T>
    requires std::is_floating_point_v<T>
struct Formatter<T> {
    static void Write(Writer& w, T v) {
        if constexpr (std::is_same_v<T, float>) w.Float32(v); else w.Float64(v);
    }
    static bool Read(Reader& r, T& v) {
        // Both widths are read through a double. A float widened to double and cast back is
        // unchanged, so the detour costs a float member no precision.
        double d = 0;
        if (!r.ReadFloat(d)) return false;
        v = static_cast<T>(d);
        return true;
    }
    static Json ToJson(T v, const JsonOptions&) { return v; }
    static bool FromJson(const Json& j, T& v, std::string& error) {
        // An integer is a number too, so 3 is taken as 3.0; the text "3" is refused.
        if (!j.is_number()) return error = "expected a number", false;
        v = j.get<T>();
        return true;
    }
};

// Protocol enumerations: their 32-bit value in the int32 form; any value travels unchanged.
template <typename T>
    requires std::is_enum_v<T>
struct Formatter<T> {
    using U = std::underlying_type_t<T>;
    // Read hands a U to ReadInt and the JSON side uses Formatter<U>, so the whole specialisation
    // rests on this width. An enumeration declared over std::uint8_t stops the build here.
    static_assert(std::is_same_v<U, std::int32_t>, "protocol enumerations are signed 32-bit");
    static void Write(Writer& w, T v) { w.Int(static_cast<U>(v)); }
    RK_READER_INLINE static bool Read(Reader& r, T& v) {
        U u = 0;
        if (!r.ReadInt(u)) return false;
        v = static_cast<T>(u);
        return true;
    }
    static Json ToJson(T v, const JsonOptions&) {
        if constexpr (DeclaredEnum<T>) {
            const std::string_view name = EnumName(v);
            // A value without a name falls through to its number, so an unnamed 99 dumps as 99 and
            // FromJson takes it back as a number.
            if (!name.empty()) return std::string(name);
        }
        return static_cast<U>(v);
    }
    static bool FromJson(const Json& j, T& v, std::string& error) {
        if constexpr (DeclaredEnum<T>) {
            // Only text is looked up as a name. A number, or any input for an enumeration that is
            // not declared, goes on to the integer formatter below.
            if (j.is_string()) {
                const auto m = EnumFromName<T>(j.get<std::string>());
                if (!m) return error = "'" + j.get<std::string>() + "' names no member of " + std::string(EnumTypeName<T>), false;
                v = *m;
                return true;
            }
        }
        U u = 0;
        if (!Formatter<U>::FromJson(j, u, error)) return false;
        v = static_cast<T>(u);
        return true;
    }
};

// A present string (map keys and the inside of `string`).
template <>
struct Formatter<std::string> {
    static void Write(Writer& w, const std::string& v) { w.String(v); }
    RK_READER_INLINE static bool Read(Reader& r, std::string& v) { return r.ReadString(v); }
    static Json ToJson(const std::string& v, const JsonOptions&) { return v; }
    static bool FromJson(const Json& j, std::string& v, std::string& error) {
        if (!j.is_string()) return error = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
};

// The text of a present `string` member.
template <>
struct Formatter<WireString> {
    static void Write(Writer& w, const WireString& v) { w.String(v.View()); }
    RK_READER_INLINE static bool Read(Reader& r, WireString& v) {
        std::string_view s;
        if (!r.ReadStringView(s)) return false;
        v.assign(s.data(), s.size());
        return true;
    }
    static Json ToJson(const WireString& v, const JsonOptions&) { return Json(std::string(v.View())); }
    static bool FromJson(const Json& j, WireString& v, std::string& error) {
        if (!j.is_string()) return error = "expected a string", false;
        // get_ref spares the temporary std::string that get would make. It throws when the value
        // is not a string, so the check above has to come first.
        v = j.get_ref<const std::string&>();
        return true;
    }
};

// `bytes`: a bin value (shown in JSON as hexadecimal text).
template <>
struct Formatter<std::vector<std::uint8_t>> {
    static void Write(Writer& w, const std::vector<std::uint8_t>& v) { w.Bin(v.data(), v.size()); }
    static bool Read(Reader& r, std::vector<std::uint8_t>& v) { return r.ReadBin(v); }
    static Json ToJson(const std::vector<std::uint8_t>& v, const JsonOptions&) { return json_detail::HexOf(v); }
    static bool FromJson(const Json& j, std::vector<std::uint8_t>& v, std::string& error) {
        // The order of the two tests matters: get<std::string> throws on a value that is not a
        // string, and the || keeps it from being called then.
        if (!j.is_string() || !json_detail::BytesFromHex(j.get<std::string>(), v))
            return error = "expected hexadecimal text", false;
        return true;
    }
};

template <>
struct Formatter<Timestamp> {
    static void Write(Writer& w, const Timestamp& v) { w.Time(v); }
    RK_READER_INLINE static bool Read(Reader& r, Timestamp& v) { return r.ReadTimestamp(v); }
    static Json ToJson(const Timestamp& v, const JsonOptions&) { return v.ToIsoString(); }
    static bool FromJson(const Json& j, Timestamp& v, std::string& error) {
        if (!j.is_string()) return error = "expected a date-time text", false;
        // Parsed into a local first, so v keeps its old value when the text does not parse.
        const auto t = Timestamp::ParseIso(j.get<std::string>());
        if (!t) return error = "expected yyyy-MM-ddTHH:mm:ss[.fffffff][Z]", false;
        v = *t;
        return true;
    }
};

// Anything absent-able: nil is the absent value.
template <typename T>
struct Formatter<std::optional<T>> {
    static void Write(Writer& w, const std::optional<T>& v) {
        // An absent value still takes up one word, so the elements after it keep their places: 1,
        // absent, 3 is written as a header of 3 followed by 1, nil, 3.
        if (v) Formatter<T>::Write(w, *v); else w.Nil();
    }
    static bool Read(Reader& r, std::optional<T>& v) {
        if (r.TryNil()) {
            v.reset();
            return true;
        }
        if constexpr (std::is_same_v<T, WireString>) {
            // Built straight from the bytes at its final size; a failed read leaves it empty.
            std::string_view s;
            // After a failure v is present but empty, not absent, and no older text remains in it.
            if (!r.ReadStringView(s)) {
                Fresh(v);
                return false;
            }
            // Storage is reused only when the old text is not empty and has room: with a capacity
            // of 16, a text of 10 bytes is assigned in place, while one of 40 bytes gets a new
            // string made at that size.
            if (v && !v->empty() && v->capacity() >= s.size()) v->assign(s.data(), s.size());
            else v.emplace(s.data(), s.size());
            return true;
        } else {
            // Removes what an earlier decode left, so a reused object carries no old content into
            // the new value. It also makes *v valid for the next line.
            Fresh(v);
            return Formatter<T>::Read(r, *v);
        }
    }
    static Json ToJson(const std::optional<T>& v, const JsonOptions& o) {
        return v ? Formatter<T>::ToJson(*v, o) : Json(nullptr);
    }
    static bool FromJson(const Json& j, std::optional<T>& v, std::string& error) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        // Unlike Read, this keeps a value that is already present and lets T's FromJson write over
        // it. Fresh is called only so that *v is valid.
        if (!v) Fresh(v);
        return Formatter<T>::FromJson(j, *v, error);
    }
    // A fresh value as its parameterless constructor makes it (the base message types, which
    // only take an id, start with id 0). A collection or string already there is emptied
    // instead, which is the same value without giving its storage back. A record (an
    // aggregate) is built member by member from its defaults: value-initialisation would clear
    // the whole object first.
    static void Fresh(std::optional<T>& v) {
        // The order of the branches matters. A collection is usually default constructible as
        // well, so it must be caught here to keep its storage, and an aggregate must be caught
        // before the default-constructible test, which it could pass too. The last branch needs T
        // to name an RkIdType.
        if constexpr (requires(T& t) { t.clear(); }) {
            if (v) {
                v->clear();
                return;
            }
            v.emplace();
        } else if constexpr (std::is_aggregate_v<T>) {
            v.emplace(format_detail::Defaults<T>{});
        } else if constexpr (std::is_default_constructible_v<T>) {
            v.emplace();
        } else {
            v.emplace(typename T::RkIdType{});
        }
    }
};

// list<T>
template <typename T>
    requires(!std::is_same_v<T, std::uint8_t>)
struct Formatter<std::vector<T>> {
    static void Write(Writer& w, const std::vector<T>& v) {
        // The header gives the exact number of elements that follow. Read depends on it, since
        // nothing marks the end of the list.
        w.ArrayHeader(v.size());
        for (const auto& e : v) Formatter<T>::Write(w, e);
    }
    static bool Read(Reader& r, std::vector<T>& v) {
        std::uint32_t n = 0;
        if (!r.ReadArrayHeader(n) || !r.Enter()) return false;
        // Asked before reserve, so a count that is refused never becomes an allocation. The count
        // is widened to size_t before the multiplication; 1000 elements of 4 bytes are charged as
        // 4000.
        if (!r.Charge(std::size_t{n} * sizeof(T))) return false;
        // Emptied before reserve, so that growing has no old elements to move. The capacity of an
        // earlier decode is kept and used again.
        v.clear();
        v.reserve(n);
        if constexpr (format_detail::kIntegerWord<T>) {
            using Raw = typename format_detail::IntegerWord<T>::Raw;
            Raw run[format_detail::kRun];
            for (std::uint32_t i = 0; i < n;) {
                // The smaller of what is left and the run size: 40 elements are asked for as 16,
                // 16 and 8.
                const std::uint32_t want = n - i < format_detail::kRun ? n - i : format_detail::kRun;
                const std::uint32_t got = r.TakeInts(run, want);
                for (std::uint32_t k = 0; k < got; ++k) v.push_back(static_cast<T>(run[k]));
                i += got;
                // A short run means that the next word is not one TakeInts takes. Reading a single
                // element the general way either gets past it or fails, so i grows on every turn
                // and the loop ends. With 16 wanted and 5 got, five elements are pushed, the sixth
                // is read here, and the next run starts at i = 6.
                if (got < want) {
                    v.emplace_back();
                    if (!Formatter<T>::Read(r, v.back())) return false;
                    ++i;
                }
            }
        } else {
            for (std::uint32_t i = 0; i < n; ++i) {
                // The element is read in place, which spares a move. If its read fails, it stays
                // at the end of the list partly read.
                v.emplace_back();
                if (!Formatter<T>::Read(r, v.back())) return false;
            }
        }
        // Closes the level opened by Enter. Only a complete read gets here; the failing returns
        // skip it, because a false ends the decode.
        r.Leave();
        return true;
    }
    static Json ToJson(const std::vector<T>& v, const JsonOptions& o) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Formatter<T>::ToJson(e, o));
        return a;
    }
    static bool FromJson(const Json& j, std::vector<T>& v, std::string& error) {
        if (!j.is_array()) return error = "expected an array", false;
        v.clear();
        for (std::size_t i = 0; i < j.size(); ++i) {
            v.emplace_back();
            // Each level adds its index in front, so a bad number in a list of lists reads "[1]:
            // [0]: expected a number".
            if (!Formatter<T>::FromJson(j[i], v.back(), error)) return error = "[" + std::to_string(i) + "]: " + error, false;
        }
        return true;
    }
};

// set<T>: a repeated element counts once.
template <typename T>
struct Formatter<OrderedSet<T>> {
    static void Write(Writer& w, const OrderedSet<T>& v) {
        w.ArrayHeader(v.size());
        for (const auto& e : v) Formatter<T>::Write(w, e);
    }
    static bool Read(Reader& r, OrderedSet<T>& v) {
        std::uint32_t n = 0;
        if (!r.ReadArrayHeader(n) || !r.Enter()) return false;
        // Charges more than the bare elements: 2 * 4 + 32 = 40 for each 4-byte element, so 1000 of
        // them are charged as 40000. Repeats are charged too, as n counts what is on the wire.
        if (!r.Charge(std::size_t{n} * (2 * sizeof(T) + 32))) return false;
        v.clear();
        v.reserve(n);
        if constexpr (format_detail::kIntegerWord<T>) {
            using Raw = typename format_detail::IntegerWord<T>::Raw;
            Raw run[format_detail::kRun];
            for (std::uint32_t i = 0; i < n;) {
                const std::uint32_t want = n - i < format_detail::kRun ? n - i : format_detail::kRun;
                const std::uint32_t got = r.TakeInts(run, want);
                v.InsertRun(run, got);
                // Counts elements taken from the wire, not the size of the set: 4, 4, 9 moves i on
                // by three and leaves two elements.
                i += got;
                if (got < want) {
                    T e{};
                    if (!Formatter<T>::Read(r, e)) return false;
                    v.Insert(e);
                    ++i;
                }
            }
        } else {
            for (std::uint32_t i = 0; i < n; ++i) {
                // Read into a local because the set can only recognise a repeat from the finished
                // value. An element that fails to read is therefore never inserted.
                T e{};
                if (!Formatter<T>::Read(r, e)) return false;
                v.Insert(e);
            }
        }
        r.Leave();
        return true;
    }
    static Json ToJson(const OrderedSet<T>& v, const JsonOptions& o) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Formatter<T>::ToJson(e, o));
        return a;
    }
    static bool FromJson(const Json& j, OrderedSet<T>& v, std::string& error) {
        if (!j.is_array()) return error = "expected an array", false;
        v.clear();
        for (const auto& e : j) {
            T x{};
            if (!Formatter<T>::FromJson(e, x, error)) return false;
            v.Insert(x);
        }
        return true;
    }
};

// Map keys in JSON are object keys: integers as decimal text, enumerations by name.
template <typename K>
struct JsonKey {
    static std::string ToText(const K& k) {
        if constexpr (std::is_same_v<K, std::string>) {
            return k;
        } else if constexpr (std::is_enum_v<K>) {
            // Goes through the value formatter so that a key and a value of the same enumeration
            // show the same name. A value without a name becomes its decimal text.
            const Json j = Formatter<K>::ToJson(k, {});
            return j.is_string() ? j.get<std::string>() : std::to_string(static_cast<std::int64_t>(k));
        } else {
            return std::to_string(k);
        }
    }
    static bool FromText(const std::string& s, K& k, std::string& error) {
        if constexpr (std::is_same_v<K, std::string>) {
            k = s;
            return true;
        } else {
            // A number is tried before a name, which lets an unnamed enumeration key written by
            // ToText be read back. The parsed number then goes through K's own FromJson and so
            // meets the same checks as a number value.
            const auto n = rk::text::ParseInt64(s);
            if (n) return Formatter<K>::FromJson(Json(*n), k, error);
            if constexpr (std::is_enum_v<K>) return Formatter<K>::FromJson(Json(s), k, error);
            return error = "key '" + s + "' is not an integer", false;
        }
    }
};

// map<K,V>: entries in wire order; a repeated key fails the decode.
template <typename M>
struct MapFormatter {
    using K = typename M::value_type::first_type;
    using V = typename M::value_type::second_type;
    static void Write(Writer& w, const M& v) {
        w.MapHeader(v.size());
        for (const auto& [k, e] : v) {
            Formatter<K>::Write(w, k);
            Formatter<V>::Write(w, e);
        }
    }
    static bool Read(Reader& r, M& v) {
        std::uint32_t n = 0;
        if (!r.ReadMapHeader(n) || !r.Enter()) return false;
        // For 4-byte keys and values this is 8 + 4 + 48 = 60 for each entry, so 100 entries are
        // charged as 6000.
        if (!r.Charge(std::size_t{n} * (sizeof(std::pair<K, V>) + sizeof(K) + 48))) return false;
        v.clear();
        v.reserve(n);
        // The run path needs integer words on both sides and a container that offers AppendRun.
        // The null pointers only give the argument types; the expression is never evaluated.
        if constexpr (format_detail::kIntegerWord<K> && format_detail::kIntegerWord<V> &&
                      requires { v.AppendRun(static_cast<const K*>(nullptr), static_cast<const V*>(nullptr), 0); }) {
            // The level is already entered and the map charged, emptied and reserved; the called
            // function does the matching Leave.
            return ReadIntegerEntries(r, v, n);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            // Taken before the key is read, so that the fault for a repeated key points at the key
            // and not behind it.
            const std::size_t keyAt = r.Offset();
            K k{};
            if constexpr (std::is_same_v<K, std::string>) {
                std::string_view s;
                if (!r.ReadStringView(s)) return false;
                k.assign(s.data(), s.size());
            } else {
                if (!Formatter<K>::Read(r, k)) return false;
            }
            if constexpr (requires { v.AppendIfNew(std::move(k)); }) {
                // Adds the key first and gives back its value slot, or null for a repeat, so one
                // lookup does both and the value is read in place. The pointer is used only until
                // the next entry is added. If the value fails to read, the key stays in the map.
                V* e = v.AppendIfNew(std::move(k));
                if (!e) return r.FailAt(keyAt, "map repeats a key");
                if (!Formatter<V>::Read(r, *e)) return false;
            } else {
                // Checked before the value is read, so a repeat is reported without decoding what
                // follows it. Here the value is built aside and the entry inserted only when it is
                // complete.
                if (v.Contains(k)) return r.FailAt(keyAt, "map repeats a key");
                V e{};
                if (!Formatter<V>::Read(r, e)) return false;
                v.Insert(k, std::move(e));
            }
        }
        r.Leave();
        return true;
    }
    // Integer keys to integer values, read in runs; an entry outside the run's forms is read
    // by the general path.
    static bool ReadIntegerEntries(Reader& r, M& v, std::uint32_t n) {
        using KRaw = typename format_detail::IntegerWord<K>::Raw;
        using VRaw = typename format_detail::IntegerWord<V>::Raw;
        KRaw keys[format_detail::kRun];
        VRaw values[format_detail::kRun];
        // One offset for each key of the run, because by the time a repeat is noticed the reader
        // has moved past the whole run.
        std::size_t keyAt[format_detail::kRun];
        for (std::uint32_t i = 0; i < n;) {
            const std::uint32_t want = n - i < format_detail::kRun ? n - i : format_detail::kRun;
            const std::uint32_t got = r.TakeIntPairs(keys, values, keyAt, want);
            const std::size_t taken = v.AppendRun(keys, values, got);
            // AppendRun stops at the first repeat, so its count is also that key's index. For the
            // keys 5, 7, 5 it returns 2, and keyAt[2] is the place of the second 5.
            if (taken < got) return r.FailAt(keyAt[taken], "map repeats a key");
            i += got;
            // As with lists, one entry read the general way keeps the loop moving when a run stops
            // short.
            if (got < want) {
                const std::size_t at = r.Offset();
                K key{};
                if (!Formatter<K>::Read(r, key)) return false;
                V* e = v.AppendIfNew(std::move(key));
                if (!e) return r.FailAt(at, "map repeats a key");
                if (!Formatter<V>::Read(r, *e)) return false;
                ++i;
            }
        }
        r.Leave();
        return true;
    }
    static Json ToJson(const M& v, const JsonOptions& o) {
        // An ordered_json object keeps the order of insertion, so the dump shows the entries in
        // the map's order.
        Json obj = Json::object();
        for (const auto& [k, e] : v) obj[JsonKey<K>::ToText(k)] = Formatter<V>::ToJson(e, o);
        return obj;
    }
    static bool FromJson(const Json& j, M& v, std::string& error) {
        if (!j.is_object()) return error = "expected an object", false;
        v.clear();
        for (const auto& [text, e] : j.items()) {
            K k{};
            V x{};
            if (!JsonKey<K>::FromText(text, k, error) || !Formatter<V>::FromJson(e, x, error))
                return error = "[" + text + "]: " + error, false;
            // Different texts can mean the same key, for example the name of an enumeration member
            // and its number, so the repeat is looked for after conversion.
            if (!v.Insert(k, std::move(x))) return error = "repeated key '" + text + "'", false;
        }
        return true;
    }
};

// K and V are taken back from the container's value_type, so both map types share one
// implementation.
template <typename K, typename V>
struct Formatter<WireMap<K, V>> : MapFormatter<WireMap<K, V>> {};
template <typename K, typename V, typename H>
struct Formatter<rk::OrderedMap<K, V, H>> : MapFormatter<rk::OrderedMap<K, V, H>> {};

// tuple<A,B>, tuple<A,B,C>: an array of exactly that length, never nil.
template <typename... T>
struct Formatter<std::tuple<T...>> {
    using Tup = std::tuple<T...>;
    static void Write(Writer& w, const Tup& v) {
        w.ArrayHeader(sizeof...(T));
        // The comma fold writes the elements strictly from first to last, which is the order Read
        // expects.
        std::apply([&](const auto&... e) { (Formatter<std::remove_cvref_t<decltype(e)>>::Write(w, e), ...); }, v);
    }
    static bool Read(Reader& r, Tup& v) {
        const std::size_t at = r.Offset();
        std::uint32_t n = 0;
        if (!r.ReadArrayHeader(n)) return false;
        // Checked before any element is read, so a wrong length is reported at the header: "tuple
        // of 2 elements has 3".
        if (n != sizeof...(T)) return r.FailAt(at, "tuple of " + std::to_string(sizeof...(T)) + " elements has " + std::to_string(n));
        if (!r.Enter()) return false;
        // The && fold reads from first to last and stops at the first failure; elements after it
        // keep their old values.
        const bool ok = std::apply([&](auto&... e) { return (Formatter<std::remove_cvref_t<decltype(e)>>::Read(r, e) && ...); }, v);
        if (!ok) return false;
        r.Leave();
        return true;
    }
    static Json ToJson(const Tup& v, const JsonOptions& o) {
        Json a = Json::array();
        std::apply([&](const auto&... e) { (a.push_back(Formatter<std::remove_cvref_t<decltype(e)>>::ToJson(e, o)), ...); }, v);
        return a;
    }
    static bool FromJson(const Json& j, Tup& v, std::string& error) {
        // With the size checked here, the index i below cannot run past the end of the array.
        if (!j.is_array() || j.size() != sizeof...(T))
            return error = "expected an array of " + std::to_string(sizeof...(T)) + " elements", false;
        std::size_t i = 0;
        return std::apply(
            [&](auto&... e) { return (Formatter<std::remove_cvref_t<decltype(e)>>::FromJson(j[i++], e, error) && ...); }, v);
    }
};

}  // namespace rk::proto
