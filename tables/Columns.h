#pragma once
// The row declaration mechanism. A row type declares its columns once, in file order:
//
//   struct ConfigTableRow {
//       std::string ID;
//       Enums::Config Name{};
//       Real Value;
//       std::string ValueString;
//       static constexpr auto Columns() {
//           using Self = ConfigTableRow;
//           return std::tuple{RK_COLUMN(ID), RK_COLUMN(Name), RK_COLUMN(Value), RK_COLUMN(ValueString)};
//       }
//   };
//
// From that one list the generic code below reads and writes rows of the table file, and
// TableJson.h reads and writes the content tool's JSON rows. Column value types:
//   std::int32_t, bool, float, std::string, Real, DateTime, any enumeration with a 32-bit
//   underlying type, std::vector<T> of those (an array column: Int32 count, then the items),
//   std::array<T, N> (N consecutive columns Name1 … NameN of type T, as the twenty
//   ValueLevel1 … ValueLevel20 columns of skill events).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tables/DateTime.h"
#include "tables/Real.h"
#include "tables/TableReader.h"
#include "tables/TableWriter.h"

namespace rk::tables {

template <typename Row, typename T>
struct Column {
    using RowType = Row;
    using ValueType = T;
    std::string_view name;
    T Row::*member;
};

template <typename Row, typename T>
constexpr Column<Row, T> Col(std::string_view name, T Row::*member) {
    return {name, member};
}

// A column named after its member. Needs `using Self = <row type>;` in scope.
#define RK_COLUMN(member) ::rk::tables::Col(#member, &Self::member)

// How one value type is stored. MinBytes is the least a value takes in the file; it bounds
// array counts and row counts against the data left.
template <typename T, typename = void>
struct Codec;

template <>
struct Codec<std::int32_t> {
    static constexpr std::size_t MinBytes = 4;
    static void Read(TableReader& r, std::int32_t& v) { v = r.ReadInt32(); }
    static void Write(TableWriter& w, std::int32_t v) { w.WriteInt32(v); }
};
template <>
struct Codec<bool> {
    static constexpr std::size_t MinBytes = 1;
    static void Read(TableReader& r, bool& v) { v = r.ReadBoolean(); }
    static void Write(TableWriter& w, bool v) { w.WriteBoolean(v); }
};
template <>
struct Codec<float> {
    static constexpr std::size_t MinBytes = 4;
    static void Read(TableReader& r, float& v) { v = r.ReadSingle(); }
    static void Write(TableWriter& w, float v) { w.WriteSingle(v); }
};
template <>
struct Codec<std::string> {
    static constexpr std::size_t MinBytes = 1;
    static void Read(TableReader& r, std::string& v) { r.ReadString(v); }
    static void Write(TableWriter& w, const std::string& v) { w.WriteString(v); }
};
template <>
struct Codec<Real> {
    static constexpr std::size_t MinBytes = 12;
    static void Read(TableReader& r, Real& v) { v = r.ReadReal(); }
    static void Write(TableWriter& w, const Real& v) { w.WriteReal(v); }
};
template <>
struct Codec<DateTime> {
    static constexpr std::size_t MinBytes = 8;
    static void Read(TableReader& r, DateTime& v) { v = r.ReadDateTime(); }
    static void Write(TableWriter& w, const DateTime& v) { w.WriteDateTime(v); }
};
// An enumeration is its Int32 value; a value that names no member is kept as read.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == 4, "enumeration columns are stored as Int32");
    static constexpr std::size_t MinBytes = 4;
    static void Read(TableReader& r, E& v) { v = static_cast<E>(r.ReadInt32()); }
    static void Write(TableWriter& w, E v) { w.WriteInt32(static_cast<std::int32_t>(v)); }
};
template <typename T>
struct Codec<std::vector<T>> {
    static constexpr std::size_t MinBytes = 4;
    static void Read(TableReader& r, std::vector<T>& v) {
        const std::size_t n = r.ReadArrayCount(Codec<T>::MinBytes);
        v.clear();
        v.resize(n);
        for (auto& item : v) Codec<T>::Read(r, item);
    }
    static void Write(TableWriter& w, const std::vector<T>& v) {
        w.WriteArrayCount(v.size());
        for (const auto& item : v) Codec<T>::Write(w, item);
    }
};
// No table has a Boolean array, and std::vector<bool> is no container of bool: left undefined
// so that declaring one fails to compile rather than misbehaving.
template <>
struct Codec<std::vector<bool>>;
template <typename T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr std::size_t MinBytes = N * Codec<T>::MinBytes;
    static void Read(TableReader& r, std::array<T, N>& v) {
        for (auto& item : v) Codec<T>::Read(r, item);
    }
    static void Write(TableWriter& w, const std::array<T, N>& v) {
        for (const auto& item : v) Codec<T>::Write(w, item);
    }
};

template <typename Row>
concept DeclaredRow = requires { Row::Columns(); };

template <typename Row>
inline constexpr auto ColumnsOf = Row::Columns();

template <typename Row, typename F>
constexpr void ForEachColumn(F&& f) {
    std::apply([&](const auto&... column) { (f(column), ...); }, ColumnsOf<Row>);
}

template <typename Row>
constexpr std::size_t ColumnCount() {
    return std::tuple_size_v<std::remove_cvref_t<decltype(ColumnsOf<Row>)>>;
}

template <typename Row>
constexpr std::size_t MinRowBytes() {
    std::size_t n = 0;
    ForEachColumn<Row>([&](const auto& c) { n += Codec<typename std::remove_cvref_t<decltype(c)>::ValueType>::MinBytes; });
    return n;
}

template <DeclaredRow Row>
void ReadRow(TableReader& r, Row& row) {
    ForEachColumn<Row>([&](const auto& c) {
        Codec<typename std::remove_cvref_t<decltype(c)>::ValueType>::Read(r, row.*(c.member));
    });
}

template <DeclaredRow Row>
void WriteRow(TableWriter& w, const Row& row) {
    ForEachColumn<Row>([&](const auto& c) {
        Codec<typename std::remove_cvref_t<decltype(c)>::ValueType>::Write(w, row.*(c.member));
    });
}

// An Int32 row count, then the rows. A count of 0 or below is an empty table and nothing
// after it is read; bytes after the last row are ignored.
template <DeclaredRow Row>
std::vector<Row> ReadRows(TableReader& r) {
    const std::int32_t count = r.ReadInt32();
    std::vector<Row> rows;
    if (count <= 0) return rows;
    // Reserve only what the data left could hold, so a bad count cannot size an allocation.
    constexpr std::size_t minRow = MinRowBytes<Row>() > 0 ? MinRowBytes<Row>() : 1;
    rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), r.Remaining() / minRow));
    for (std::int32_t i = 0; i < count; ++i) ReadRow(r, rows.emplace_back());
    return rows;
}

template <DeclaredRow Row>
std::vector<Row> ReadRows(std::span<const std::uint8_t> file, std::string_view table) {
    TableReader r(file, table);
    return ReadRows<Row>(r);
}

template <DeclaredRow Row>
void WriteRows(TableWriter& w, std::span<const Row> rows) {
    w.WriteInt32(static_cast<std::int32_t>(rows.size()));
    for (const Row& row : rows) WriteRow(w, row);
}

// The whole table file of these rows.
template <DeclaredRow Row>
std::vector<std::uint8_t> WriteTableFile(std::span<const Row> rows) {
    TableWriter w;
    WriteRows(w, rows);
    return w.Take();
}

template <DeclaredRow Row>
bool RowsEqual(const Row& a, const Row& b) {
    bool same = true;
    ForEachColumn<Row>([&](const auto& c) { same = same && a.*(c.member) == b.*(c.member); });
    return same;
}

}  // namespace rk::tables
