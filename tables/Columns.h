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
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tables/DateTime.h"
#include "tables/Real.h"
#include "tables/TableArena.h"
#include "tables/RowArray.h"
#include "tables/TableReader.h"
#include "tables/TableString.h"
#include "tables/TableWriter.h"
#include "tables/Utf8.h"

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
//
// Each codec reads a value twice over: Read through the TableReader, which checks every byte
// and reports any fault, and Fast, the loader's path, which decodes from a plain pointer into
// [p, end) and returns the byte after the value, or nullptr for anything but a plainly
// well-formed value (cut short, a string to repair, a date out of range, ...). Fast reports
// nothing and accepts nothing that Read refuses: the loader reads a row that Fast gives up on
// again with Read, which gives the error, or the repaired text.
//
// A type whose values all take exactly MinBytes and are taken as they are also has Decode,
// which reads one value from bytes known to be there (an array of such values is checked at
// once).
template <typename T, typename = void>
struct Codec;

// Fast writes into values as constructed by default (the loader's fresh rows), which own
// nothing: a string or array is put in place without a look at what was there, since that
// look would wait on memory the row has only just been given.
template <typename T>
void PutFresh(T& v, T&& made) noexcept {
    std::construct_at(&v, std::move(made));
}

template <typename T>
concept FixedSizeValue = requires(const std::uint8_t* p, T& v) { Codec<T>::Decode(p, v); };

// A codec's Read and Fast may take the arena the loaded table keeps its strings and arrays in
// (nullptr: values that own their bytes); these call either form.
template <typename T>
void ReadValue(TableReader& r, T& v, TableArena* arena) {
    if constexpr (requires { Codec<T>::Read(r, v, arena); })
        Codec<T>::Read(r, v, arena);
    else
        Codec<T>::Read(r, v);
}
template <typename T>
const std::uint8_t* FastValue(const std::uint8_t* p, const std::uint8_t* end, T& v, TableArena* arena) {
    if constexpr (requires { Codec<T>::Fast(p, end, v, arena); })
        return Codec<T>::Fast(p, end, v, arena);
    else
        return Codec<T>::Fast(p, end, v);
}

template <typename Derived, std::size_t Bytes>
struct FixedCodec {
    static constexpr std::size_t MinBytes = Bytes;
    template <typename T>
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, T& v) {
        if (static_cast<std::size_t>(end - p) < Bytes) [[unlikely]]
            return nullptr;
        Derived::Decode(p, v);
        return p + Bytes;
    }
};

template <>
struct Codec<std::int32_t> : FixedCodec<Codec<std::int32_t>, 4> {
    static void Read(TableReader& r, std::int32_t& v) { v = r.ReadInt32(); }
    static void Decode(const std::uint8_t* p, std::int32_t& v) { std::memcpy(&v, p, 4); }
    static void Write(TableWriter& w, std::int32_t v) { w.WriteInt32(v); }
};
template <>
struct Codec<bool> : FixedCodec<Codec<bool>, 1> {
    static void Read(TableReader& r, bool& v) { v = r.ReadBoolean(); }
    static void Decode(const std::uint8_t* p, bool& v) { v = *p != 0; }
    static void Write(TableWriter& w, bool v) { w.WriteBoolean(v); }
};
template <>
struct Codec<float> : FixedCodec<Codec<float>, 4> {
    static void Read(TableReader& r, float& v) { v = r.ReadSingle(); }
    static void Decode(const std::uint8_t* p, float& v) { std::memcpy(&v, p, 4); }
    static void Write(TableWriter& w, float v) { w.WriteSingle(v); }
};
// Whether the text is at most 16 bytes of ASCII, told from two words read in place when
// the buffer goes on far enough.
inline bool IsShortAscii(const char* p, std::size_t n, const char* end) {
    if (n > 16 || end - p < 16) return false;
    std::uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    const std::uint64_t keepA = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    const std::uint64_t keepB = n >= 16 ? ~std::uint64_t{0} : n <= 8 ? 0 : (std::uint64_t{1} << (8 * (n - 8))) - 1;
    return (((a & keepA) | (b & keepB)) & 0x8080808080808080ULL) == 0;
}

// Whether the text is at most 64 bytes of ASCII, told from words read in place when the buffer
// goes on far enough (false otherwise: the caller checks the text in full).
inline bool IsAsciiInBuffer(const char* p, std::size_t n, const char* end) {
    if (n > 64 || static_cast<std::size_t>(end - p) < ((n + 7) & ~std::size_t{7})) return false;
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        high |= w;
    }
    if (i < n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        high |= w & ((std::uint64_t{1} << (8 * (n - i))) - 1);
    }
    return (high & 0x8080808080808080ULL) == 0;
}

// A plainly well-formed string at p (a valid length, all bytes there, valid UTF-8): its text
// and the byte after it, or nullptr.
inline const std::uint8_t* FastText(const std::uint8_t* p, const std::uint8_t* end, const char*& text, std::size_t& n) {
    if (p == end) [[unlikely]]
        return nullptr;
    n = *p;
    if (n < 0x80) {
        ++p;
    } else {
        // The longer forms of the length; a negative one (above the Int32 range) is a fault.
        std::uint32_t value = 0;
        if (Decode7BitLength(p, end, value) != LengthPrefix::Ok || value > 0x7FFFFFFFu) return nullptr;
        n = value;
    }
    if (static_cast<std::size_t>(end - p) < n) return nullptr;
    text = reinterpret_cast<const char*>(p);
    if (!IsShortAscii(text, n, reinterpret_cast<const char*>(end)) &&
        !IsValidUtf8InBuffer(text, n, reinterpret_cast<const char*>(end)))
        return nullptr;
    return p + n;
}

template <>
struct Codec<std::string> {
    static constexpr std::size_t MinBytes = 1;
    static void Read(TableReader& r, std::string& v) { r.ReadString(v); }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, std::string& v) {
        const char* text = nullptr;
        std::size_t n = 0;
        if (!(p = FastText(p, end, text, n))) return nullptr;
        // Built anew and moved in, which costs less than assign's general path.
        std::string made(text, n);
        std::destroy_at(&v);
        std::construct_at(&v, std::move(made));
        return p;
    }
    static void Write(TableWriter& w, const std::string& v) { w.WriteString(v); }
};
// In the loader's arena when there is one, else owning its bytes.
template <>
struct Codec<TableString> {
    static constexpr std::size_t MinBytes = 1;
    static void Read(TableReader& r, TableString& v, TableArena* arena) {
        std::string text;
        r.ReadString(text);
        Set(v, text.data(), text.size(), arena);
    }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, TableString& v, TableArena* arena) {
        const char* text = nullptr;
        std::size_t n = 0;
        if (!(p = FastText(p, end, text, n))) return nullptr;
        PutFresh(v, Make(text, n, arena));
        return p;
    }
    static void Write(TableWriter& w, const TableString& v) { w.WriteString(v.view()); }

private:
    static void Set(TableString& v, const char* text, std::size_t n, TableArena* arena) { v = Make(text, n, arena); }
    static TableString Make(const char* text, std::size_t n, TableArena* arena) {
        if (n == 0) return TableString();
        if (arena) return TableString::ViewOf(arena->CopyText(text, n), n);
        return TableString(std::string_view(text, n));
    }
};
template <>
struct Codec<Real> : FixedCodec<Codec<Real>, 12> {
    static void Read(TableReader& r, Real& v) { v = r.ReadReal(); }
    static void Decode(const std::uint8_t* p, Real& v) {
        std::memcpy(&v.Float, p, 4);
        std::memcpy(&v.RawFP, p + 4, 8);
    }
    static void Write(TableWriter& w, const Real& v) { w.WriteReal(v); }
};
template <>
struct Codec<DateTime> {
    static constexpr std::size_t MinBytes = 8;
    static void Read(TableReader& r, DateTime& v) { v = r.ReadDateTime(); }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, DateTime& v) {
        if (end - p < 8) return nullptr;
        std::int64_t binary;
        std::memcpy(&binary, p, 8);
        const auto d = DateTime::FromBinary(binary);
        if (!d) return nullptr;
        v = *d;
        return p + 8;
    }
    static void Write(TableWriter& w, const DateTime& v) { w.WriteDateTime(v); }
};
// An enumeration is its Int32 value; a value that names no member is kept as read.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : FixedCodec<Codec<E>, 4> {
    static_assert(sizeof(E) == 4, "enumeration columns are stored as Int32");
    static void Read(TableReader& r, E& v) { v = static_cast<E>(r.ReadInt32()); }
    static void Decode(const std::uint8_t* p, E& v) {
        std::int32_t raw;
        std::memcpy(&raw, p, 4);
        v = static_cast<E>(raw);
    }
    static void Write(TableWriter& w, E v) { w.WriteInt32(static_cast<std::int32_t>(v)); }
};
// n items of a fixed size from bytes known to be there, into the n values at v.
template <typename T>
void DecodeItems(const std::uint8_t* p, std::size_t n, T* v) {
    if constexpr (std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool> && sizeof(T) == Codec<T>::MinBytes) {
        if (n > 0) std::memcpy(v, p, n * sizeof(T));  // stored as in memory (little-endian)
    } else {
        for (std::size_t i = 0; i < n; ++i) Codec<T>::Decode(p + i * Codec<T>::MinBytes, v[i]);
    }
}

// The Int32 item count of an array at p whose items take at least minItemBytes each, with the
// bound of TableReader::ReadArrayCount (no count beyond what the data left can back): the byte
// after the count, or nullptr.
inline const std::uint8_t* FastArrayCount(const std::uint8_t* p, const std::uint8_t* end, std::size_t minItemBytes, std::size_t& n) {
    if (end - p < 4) return nullptr;
    std::int32_t count;
    std::memcpy(&count, p, 4);
    p += 4;
    if (count < 0 || static_cast<std::size_t>(count) > static_cast<std::size_t>(end - p) / minItemBytes) return nullptr;
    n = static_cast<std::size_t>(count);
    return p;
}

template <typename T>
struct Codec<std::vector<T>> {
    static constexpr std::size_t MinBytes = 4;
    static void Read(TableReader& r, std::vector<T>& v, TableArena* arena) {
        const std::size_t n = r.ReadArrayCount(Codec<T>::MinBytes);
        v.clear();
        if constexpr (FixedSizeValue<T>) {
            // The count was checked against the data left, so all items are there.
            const std::uint8_t* p = r.ReadBytes(n * Codec<T>::MinBytes);
            v.resize(n);
            DecodeItems(p, n, v.data());
        } else {
            v.resize(n);
            for (auto& item : v) ReadValue(r, item, arena);
        }
    }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, std::vector<T>& v, TableArena* arena) {
        std::size_t n = 0;
        if (!(p = FastArrayCount(p, end, Codec<T>::MinBytes, n))) return nullptr;
        std::vector<T> made(n);
        if constexpr (FixedSizeValue<T>) {
            DecodeItems(p, n, made.data());
            p += n * Codec<T>::MinBytes;
        } else {
            for (auto& item : made)
                if (!(p = FastValue(p, end, item, arena))) return nullptr;
        }
        v = std::move(made);
        return p;
    }
    static void Write(TableWriter& w, const std::vector<T>& v) {
        w.WriteArrayCount(v.size());
        for (const auto& item : v) Codec<T>::Write(w, item);
    }

private:
    static_assert(Codec<T>::MinBytes > 0);
};
// An array column: its items in the loader's arena when there is one, else owned.
template <typename T>
struct Codec<TableArray<T>> {
    static constexpr std::size_t MinBytes = 4;
    static_assert(Codec<T>::MinBytes > 0);
    static_assert(std::is_trivially_destructible_v<T> || std::is_same_v<T, TableString>,
                  "items in the arena are never destroyed");
    static void Read(TableReader& r, TableArray<T>& v, TableArena* arena) {
        const std::size_t n = r.ReadArrayCount(Codec<T>::MinBytes);
        if (!arena) {
            std::vector<T> made(n);
            if constexpr (FixedSizeValue<T>) {
                DecodeItems(r.ReadBytes(n * Codec<T>::MinBytes), n, made.data());
            } else {
                for (auto& item : made) ReadValue(r, item, arena);
            }
            v = TableArray<T>(made);
            return;
        }
        T* items = Items(n, *arena);
        if constexpr (FixedSizeValue<T>) {
            // The count was checked against the data left, so all items are there.
            DecodeItems(r.ReadBytes(n * Codec<T>::MinBytes), n, items);
        } else {
            for (std::size_t i = 0; i < n; ++i) ReadValue(r, items[i], arena);
        }
        v = TableArray<T>::ViewOf(items, n);
    }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, TableArray<T>& v, TableArena* arena) {
        std::size_t n = 0;
        if (!(p = FastArrayCount(p, end, Codec<T>::MinBytes, n))) return nullptr;
        if (!arena) {
            std::vector<T> made;
            if (!(p = Codec<std::vector<T>>::Fast(p - 4, end, made, arena))) return nullptr;
            PutFresh(v, TableArray<T>(made));
            return p;
        }
        T* items = Items(n, *arena);
        if constexpr (FixedSizeValue<T>) {
            DecodeItems(p, n, items);
            p += n * Codec<T>::MinBytes;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (!(p = FastValue(p, end, items[i], arena))) return nullptr;
        }
        PutFresh(v, TableArray<T>::ViewOf(items, n));
        return p;
    }
    static void Write(TableWriter& w, const TableArray<T>& v) {
        w.WriteArrayCount(v.size());
        for (const auto& item : v) Codec<T>::Write(w, item);
    }

private:
    // n value-initialised items in the arena (none for n = 0).
    static T* Items(std::size_t n, TableArena& arena) {
        if (n == 0) return nullptr;
        T* items = static_cast<T*>(arena.Allocate(n * sizeof(T), alignof(T)));
        if constexpr (FixedSizeValue<T> && std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>) {
            // Plain values whose every member DecodeItems writes: nothing to construct first.
        } else {
            std::uninitialized_value_construct_n(items, n);
        }
        return items;
    }
};
// No table has a Boolean array, and std::vector<bool> is no container of bool: left undefined
// so that declaring one fails to compile rather than misbehaving.
template <>
struct Codec<std::vector<bool>>;
template <>
struct Codec<TableArray<bool>>;
template <typename T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr std::size_t MinBytes = N * Codec<T>::MinBytes;
    static void Read(TableReader& r, std::array<T, N>& v, TableArena* arena) {
        for (auto& item : v) ReadValue(r, item, arena);
    }
    static const std::uint8_t* Fast(const std::uint8_t* p, const std::uint8_t* end, std::array<T, N>& v, TableArena* arena) {
        for (auto& item : v)
            if (!(p = FastValue(p, end, item, arena))) return nullptr;
        return p;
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

// One row through the TableReader; string and array columns in the arena when there is one,
// else owning their bytes.
template <DeclaredRow Row>
void ReadRow(TableReader& r, Row& row, TableArena* arena = nullptr) {
    ForEachColumn<Row>([&](const auto& c) {
        ReadValue<typename std::remove_cvref_t<decltype(c)>::ValueType>(r, row.*(c.member), arena);
    });
}

namespace row_detail {

template <typename Row, std::size_t I>
using ColumnType = typename std::tuple_element_t<I, std::remove_cvref_t<decltype(ColumnsOf<Row>)>>::ValueType;

// Columns are decoded in runs: consecutive fixed-size columns with one bounds check, and
// consecutive string columns checked and copied into the arena together.
enum class RunKind { Single, Fixed, Strings };

template <typename T>
constexpr RunKind KindOf() {
    if constexpr (std::is_same_v<T, TableString>)
        return RunKind::Strings;
    else if constexpr (FixedSizeValue<T>)
        return RunKind::Fixed;
    else
        return RunKind::Single;
}

template <typename Row, std::size_t I>
constexpr RunKind ColumnKind() {
    return KindOf<ColumnType<Row, I>>();
}

// The kinds of the row's columns, in order.
template <typename Row>
constexpr auto ColumnKinds() {
    return []<std::size_t... J>(std::index_sequence<J...>) {
        return std::array<RunKind, sizeof...(J)>{ColumnKind<Row, J>()...};
    }(std::make_index_sequence<ColumnCount<Row>()>{});
}

// The number of columns of the run that starts at column I; 0 when column I is inside a run
// that started before it.
template <typename Row, std::size_t I>
constexpr std::size_t RunAt() {
    constexpr auto kinds = ColumnKinds<Row>();
    const RunKind kind = kinds[I];
    if (kind == RunKind::Single) return 1;
    if (I > 0 && kinds[I - 1] == kind) return 0;
    std::size_t n = 1;
    while (I + n < kinds.size() && kinds[I + n] == kind) ++n;
    return n;
}

// Byte offsets of the columns of a fixed run within the file, and the run's size.
template <typename Row, std::size_t I, std::size_t N>
constexpr std::array<std::size_t, N + 1> FixedOffsets() {
    std::array<std::size_t, N + 1> at{};
    [&]<std::size_t... J>(std::index_sequence<J...>) {
        ((at[J + 1] = at[J] + Codec<ColumnType<Row, I + J>>::MinBytes), ...);
    }(std::make_index_sequence<N>{});
    return at;
}

// The N strings at p as views of one copy in the arena, when each has a one-byte length, all
// are there and their bytes together (the ASCII length bytes between them included) are valid
// UTF-8: the byte after the last, or nullptr when the strings must be read one by one. In the
// copy, the byte after each text (the next length, or one byte more) becomes its NUL.
template <std::size_t N>
const std::uint8_t* FastStringRun(const std::uint8_t* p, const std::uint8_t* end, const std::array<TableString*, N>& out, TableArena& arena) {
    std::uint8_t length[N];
    const std::uint8_t* q = p;
    for (std::size_t j = 0; j < N; ++j) {
        if (q == end) return nullptr;
        const std::uint8_t n = *q;
        if (n >= 0x80 || static_cast<std::size_t>(end - q - 1) < n) return nullptr;
        length[j] = n;
        q += 1 + n;
    }
    const auto span = static_cast<std::size_t>(q - p);
    const char* text = reinterpret_cast<const char*>(p);
    if (!IsAsciiInBuffer(text, span, reinterpret_cast<const char*>(end)) &&
        !IsValidUtf8InBuffer(text, span, reinterpret_cast<const char*>(end)))
        return nullptr;
    char* copy = static_cast<char*>(arena.Allocate(span + 1, 1));
    __builtin_memcpy(copy, text, span);
    std::size_t at = 0;
    for (std::size_t j = 0; j < N; ++j) {
        const std::size_t n = length[j];
        copy[at + 1 + n] = '\0';
        PutFresh(*out[j], n == 0 ? TableString() : TableString::ViewOf(copy + at + 1, n));
        at += 1 + n;
    }
    return q;
}

template <typename Row, std::size_t I>
const std::uint8_t* FastRun(const std::uint8_t* p, const std::uint8_t* end, Row& row, TableArena* arena) {
    constexpr std::size_t n = RunAt<Row, I>();
    constexpr RunKind kind = ColumnKind<Row, I>();
    constexpr auto columns = ColumnsOf<Row>;
    if constexpr (n == 0) {
        return p;  // decoded with the run it belongs to
    } else if constexpr (kind == RunKind::Fixed && n > 1) {
        constexpr auto at = FixedOffsets<Row, I, n>();
        if (static_cast<std::size_t>(end - p) < at[n]) [[unlikely]]
            return nullptr;
        [&]<std::size_t... J>(std::index_sequence<J...>) {
            (Codec<ColumnType<Row, I + J>>::Decode(p + at[J], row.*(std::get<I + J>(columns).member)), ...);
        }(std::make_index_sequence<n>{});
        return p + at[n];
    } else if constexpr (kind == RunKind::Strings && n > 1) {
        if (arena) [[likely]] {
            const auto out = [&]<std::size_t... J>(std::index_sequence<J...>) {
                return std::array<TableString*, n>{&(row.*(std::get<I + J>(columns).member))...};
            }(std::make_index_sequence<n>{});
            if (const std::uint8_t* next = FastStringRun(p, end, out, *arena)) [[likely]]
                return next;
        }
        [&]<std::size_t... J>(std::index_sequence<J...>) {
            (void)(... && (p = FastValue<TableString>(p, end, row.*(std::get<I + J>(columns).member), arena)));
        }(std::make_index_sequence<n>{});
        return p;
    } else {
        return FastValue<ColumnType<Row, I>>(p, end, row.*(std::get<I>(columns).member), arena);
    }
}

template <typename Row, std::size_t... I>
const std::uint8_t* FastColumns(const std::uint8_t* p, const std::uint8_t* end, Row& row, TableArena* arena, std::index_sequence<I...>) {
    (void)(... && (p = FastRun<Row, I>(p, end, row, arena)));
    return p;
}

}  // namespace row_detail

// The loader's row decoder (see Codec) into a row as constructed by default: the byte after
// the row, or nullptr when the row must be read again with ReadRow.
template <DeclaredRow Row>
const std::uint8_t* FastRow(const std::uint8_t* p, const std::uint8_t* end, Row& row, TableArena* arena = nullptr) {
    return row_detail::FastColumns(p, end, row, arena, std::make_index_sequence<ColumnCount<Row>()>{});
}

template <DeclaredRow Row>
void WriteRow(TableWriter& w, const Row& row) {
    ForEachColumn<Row>([&](const auto& c) {
        Codec<typename std::remove_cvref_t<decltype(c)>::ValueType>::Write(w, row.*(c.member));
    });
}

// An Int32 row count, then the rows, appended to `rows`. A count of 0 or below is an empty
// table and nothing after it is read; bytes after the last row are ignored.
template <DeclaredRow Row, typename Rows>
void ReadRowsInto(TableReader& r, Rows& rows, TableArena* arena) {
    const std::int32_t count = r.ReadInt32();
    if (count <= 0) return;
    // Reserve only what the data left could hold, so a bad count cannot size an allocation.
    constexpr std::size_t minRow = MinRowBytes<Row>() > 0 ? MinRowBytes<Row>() : 1;
    rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), r.Remaining() / minRow));
    const std::uint8_t* const begin = r.Data().data();
    const std::uint8_t* const end = begin + r.Data().size();
    const std::uint8_t* p = begin + r.Position();
    for (std::int32_t i = 0; i < count; ++i) {
        // The rows go into memory the cache has not seen: ask for the lines of a row a few
        // ahead, for writing, so that its stores do not wait (a hint; never a fault).
        if constexpr (requires { rows.data(); }) {
            constexpr std::size_t kRowsAhead = 4;
            const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(rows.data()) + (rows.size() + kRowsAhead) * sizeof(Row);
            for (std::size_t line = 0; line < sizeof(Row); line += 64) __builtin_prefetch(reinterpret_cast<const void*>(ahead + line), 1);
        }
        Row& row = rows.emplace_back();
        const std::uint8_t* next = FastRow(p, end, row, arena);
        if (!next) [[unlikely]] {
            // Read again, checking every value: the error, or the row with its text repaired.
            r.Seek(static_cast<std::size_t>(p - begin));
            ReadRow(r, row, arena);
            next = begin + r.Position();
        }
        p = next;
    }
    r.Seek(static_cast<std::size_t>(p - begin));
}

// The rows with their values owning their bytes (tools and tests).
template <DeclaredRow Row>
std::vector<Row> ReadRows(TableReader& r) {
    std::vector<Row> rows;
    ReadRowsInto<Row>(r, rows, nullptr);
    return rows;
}

template <DeclaredRow Row>
std::vector<Row> ReadRows(std::span<const std::uint8_t> file, std::string_view table) {
    TableReader r(file, table);
    return ReadRows<Row>(r);
}

// The rows as a table keeps them: string and array columns in the rows' own arena, sized for
// the file's bytes left.
template <DeclaredRow Row>
RowArray<Row> ReadRowArray(TableReader& r) {
    RowArray<Row> rows;
    rows.Arena() = TableArena(r.Remaining() + r.Remaining() / 4 + 64);
    ReadRowsInto<Row>(r, rows, &rows.Arena());
    return rows;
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
