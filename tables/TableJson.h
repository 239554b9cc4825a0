#pragma once
// JSON rows for the content tool and the sample content, derived from the same column lists
// as the binary reader and writer (Columns.h). A table's JSON source is an array of objects,
// one per row, keyed by column name:
//   Int32 and enumerations   integer (an enumeration declared with RK_DEFINE_ENUM also takes
//                            its member name, and is written by name)
//   Boolean                  true / false
//   Single                   number ("NaN", "Infinity", "-Infinity" for those values)
//   String                   string
//   Real                     number: Float = the number as binary32 (nearest, ties to even),
//                            RawFP = the number x 65536 rounded to the nearest integer,
//                            halves away from zero (both exact from the decimal text when the
//                            source is read with ParseTableSource); or [Float, RawFP] where
//                            the data needs a particular raw value (0.1 as [0.1, 6553] and
//                            [0.1, 6554]); written as a number when the number gives both
//                            halves back, else as the pair
//   DateTime                 "yyyy-MM-dd HH:mm:ss[.fffffff]" (unspecified kind),
//                            the same + " UTC" (UTC kind), + " UTC as local" (local kind: the
//                            UTC instant; read back as device-local time), or the Int64
//                            binary form (written only for a local date whose instant lies
//                            just outside the range)
//   array                    JSON array
//   std::array<T, N>         N keys Name1 … NameN
// A missing key leaves the column at its default (0, false, empty); an unknown key is an
// error, so a misspelt column never passes silently.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"

namespace rk::tables {

// A Single as JSON: the double that prints as the float's shortest decimal, or the text
// "NaN", "Infinity", "-Infinity" for the values JSON numbers cannot hold.
nlohmann::json FloatToJson(float value);
float FloatFromJson(const nlohmann::json& j);  // throws std::invalid_argument
// value x 65536 rounded to the nearest integer, halves away from zero (throws
// std::invalid_argument when it does not fit a raw fixed-point value).
std::int64_t RawFPFromNumber(double value);
// The Real of a decimal number text (JSON number syntax), exactly: Float the binary32 nearest
// the decimal value, RawFP the decimal value x 65536 rounded halves away from zero. Throws
// std::invalid_argument for a text that is no number or a value beyond the raw range.
Real RealFromDecimal(std::string_view text);
// Parses a table source. A number with a fraction or an exponent is first read as the double
// nearest to it; where that double would round differently from the decimal itself (to
// binary32, or to RawFP at a half), the double next to it on the decimal's side is kept
// instead, so every Single and Real column derives from the number as written. Throws
// nlohmann::json::parse_error for bad JSON and std::invalid_argument for a number whose two
// roundings no double satisfies (write it as [Float, RawFP]).
nlohmann::json ParseTableSource(std::string_view text);
// The text of a table source: one row per line, its keys in the given (column) order, keys the
// order does not name after them. "[]" for no rows.
std::string FormatTableSource(const nlohmann::json& rows, std::span<const std::string> keys);
// The text form of a date; nothing for a local date whose instant has no civil text.
std::optional<std::string> DateTimeToJson(const DateTime& value);
DateTime DateTimeFromJson(std::string_view text);  // throws std::invalid_argument

template <typename T, typename = void>
struct JsonCodec;

template <>
struct JsonCodec<std::int32_t> {
    static void From(const nlohmann::json& j, std::int32_t& v) {
        if (!j.is_number_integer()) throw std::invalid_argument("expected an integer");
        const std::int64_t wide = j.is_number_unsigned() && j.get<std::uint64_t>() > 0x7FFF'FFFFu
                                      ? std::numeric_limits<std::int64_t>::max()
                                      : j.get<std::int64_t>();
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
            throw std::invalid_argument("integer outside the Int32 range");
        v = static_cast<std::int32_t>(wide);
    }
    static nlohmann::json To(std::int32_t v) { return v; }
};
template <>
struct JsonCodec<bool> {
    static void From(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
        v = j.get<bool>();
    }
    static nlohmann::json To(bool v) { return v; }
};
template <>
struct JsonCodec<float> {
    static void From(const nlohmann::json& j, float& v) { v = FloatFromJson(j); }
    static nlohmann::json To(float v) { return FloatToJson(v); }
};
template <>
struct JsonCodec<std::string> {
    static void From(const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) throw std::invalid_argument("expected a string");
        v = j.get<std::string>();
    }
    static nlohmann::json To(const std::string& v) { return v; }
};
template <>
struct JsonCodec<Real> {
    static void From(const nlohmann::json& j, Real& v);
    static nlohmann::json To(const Real& v);
};
template <>
struct JsonCodec<DateTime> {
    static void From(const nlohmann::json& j, DateTime& v);
    static nlohmann::json To(const DateTime& v);
};
template <typename E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void From(const nlohmann::json& j, E& v) {
        if constexpr (rk::DeclaredEnum<E>) {
            if (j.is_string()) {
                const auto member = rk::EnumFromName<E>(j.get<std::string>());
                if (!member) throw std::invalid_argument("\"" + j.get<std::string>() + "\" names no member");
                v = *member;
                return;
            }
        }
        std::int32_t raw = 0;
        JsonCodec<std::int32_t>::From(j, raw);
        v = static_cast<E>(raw);
    }
    static nlohmann::json To(E v) {
        if constexpr (rk::DeclaredEnum<E>) {
            const auto name = rk::EnumName(v);
            if (!name.empty()) return std::string(name);
        }
        return static_cast<std::int32_t>(v);
    }
};
template <typename T>
struct JsonCodec<std::vector<T>> {
    static void From(const nlohmann::json& j, std::vector<T>& v) {
        if (!j.is_array()) throw std::invalid_argument("expected an array");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                JsonCodec<T>::From(j[i], v[i]);
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static nlohmann::json To(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(JsonCodec<T>::To(item));
        return a;
    }
};

template <>
struct JsonCodec<TableString> {
    static void From(const nlohmann::json& j, TableString& v) {
        if (!j.is_string()) throw std::invalid_argument("expected a string");
        v = j.get_ref<const std::string&>();
    }
    static nlohmann::json To(const TableString& v) { return v.str(); }
};
template <typename T>
struct JsonCodec<TableArray<T>> {
    static void From(const nlohmann::json& j, TableArray<T>& v) {
        std::vector<T> items;
        JsonCodec<std::vector<T>>::From(j, items);
        v = items;
    }
    static nlohmann::json To(const TableArray<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(JsonCodec<T>::To(item));
        return a;
    }
};

namespace json_detail {
template <typename T>
struct Repeated : std::false_type {};
template <typename T, std::size_t N>
struct Repeated<std::array<T, N>> : std::true_type {
    using Item = T;
    static constexpr std::size_t Count = N;
};
}  // namespace json_detail

// The keys of a row's source object, in column order.
template <DeclaredRow Row>
std::vector<std::string> SourceKeys() {
    std::vector<std::string> keys;
    ForEachColumn<Row>([&](const auto& c) {
        using T = typename std::remove_cvref_t<decltype(c)>::ValueType;
        if constexpr (json_detail::Repeated<T>::value) {
            for (std::size_t i = 0; i < json_detail::Repeated<T>::Count; ++i)
                keys.push_back(std::string(c.name) + std::to_string(i + 1));
        } else {
            keys.emplace_back(c.name);
        }
    });
    return keys;
}

template <DeclaredRow Row>
nlohmann::json RowToJson(const Row& row) {
    nlohmann::json o = nlohmann::json::object();
    ForEachColumn<Row>([&](const auto& c) {
        using T = typename std::remove_cvref_t<decltype(c)>::ValueType;
        const auto& value = row.*(c.member);
        if constexpr (json_detail::Repeated<T>::value) {
            for (std::size_t i = 0; i < value.size(); ++i)
                o[std::string(c.name) + std::to_string(i + 1)] =
                    JsonCodec<typename json_detail::Repeated<T>::Item>::To(value[i]);
        } else {
            o[std::string(c.name)] = JsonCodec<T>::To(value);
        }
    });
    return o;
}

template <DeclaredRow Row>
Row RowFromJson(const nlohmann::json& o) {
    if (!o.is_object()) throw std::invalid_argument("a row must be an object");
    Row row{};
    std::size_t used = 0;
    auto take = [&](const std::string& key, auto& target) {
        const auto it = o.find(key);
        if (it == o.end()) return;
        ++used;
        try {
            JsonCodec<std::remove_cvref_t<decltype(target)>>::From(*it, target);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("column " + key + ": " + e.what());
        }
    };
    ForEachColumn<Row>([&](const auto& c) {
        using T = typename std::remove_cvref_t<decltype(c)>::ValueType;
        auto& value = row.*(c.member);
        if constexpr (json_detail::Repeated<T>::value) {
            for (std::size_t i = 0; i < value.size(); ++i) take(std::string(c.name) + std::to_string(i + 1), value[i]);
        } else {
            take(std::string(c.name), value);
        }
    });
    if (used != o.size()) {
        for (const auto& item : o.items()) {
            const std::string& key = item.key();
            bool known = false;
            ForEachColumn<Row>([&](const auto& c) {
                using T = typename std::remove_cvref_t<decltype(c)>::ValueType;
                if constexpr (json_detail::Repeated<T>::value) {
                    for (std::size_t i = 0; i < json_detail::Repeated<T>::Count; ++i)
                        known = known || key == std::string(c.name) + std::to_string(i + 1);
                } else {
                    known = known || key == c.name;
                }
            });
            if (!known) throw std::invalid_argument("unknown column \"" + key + "\"");
        }
    }
    return row;
}

template <DeclaredRow Row>
std::vector<Row> RowsFromJson(const nlohmann::json& rows) {
    if (!rows.is_array()) throw std::invalid_argument("a table source must be an array of rows");
    std::vector<Row> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        try {
            out.push_back(RowFromJson<Row>(rows[i]));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("row " + std::to_string(i) + ": " + e.what());
        }
    }
    return out;
}

template <DeclaredRow Row>
nlohmann::json RowsToJson(std::span<const Row> rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const Row& row : rows) out.push_back(RowToJson(row));
    return out;
}

}  // namespace rk::tables
