/*
 * Builds random rows from a row type's declared column list, so a test needs no field names.
 * RandomRow walks the columns and picks a Filler by each column's value type, and container
 * fillers call the filler of their element type. Every draw comes from the one generator passed by
 * reference, so adding a column or a draw shifts all values after it.
 */
#pragma once
// Fills any declared row with pseudo-random values of its column types (tests only).
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "tables/Columns.h"

namespace rk::tables::fill {

// Has no general definition, so a column type without a specialization fails to compile.
template <typename T>
struct Filler;

template <>
struct Filler<std::int32_t> {
    static std::int32_t Make(std::mt19937& g) { return static_cast<std::int32_t>(g()); }
};
template <>
struct Filler<bool> {
    static bool Make(std::mt19937& g) { return g() & 1; }
};
template <>
struct Filler<float> {
    // The cast to signed comes before the subtraction, which would otherwise wrap. Results run
    // from -1562.5 to 1562.5 in steps of 1/64, which a float holds exactly.
    static float Make(std::mt19937& g) { return static_cast<float>(static_cast<std::int32_t>(g() % 200001) - 100000) / 64.0f; }
};
template <>
struct Filler<std::string> {
    static std::string Make(std::mt19937& g) {
        static const char* const kPieces[] = {"", "a", "Key_01", "h\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", " x ", "{0}"};
        std::string s;
        const unsigned n = g() % 4;
        for (unsigned i = 0; i < n; ++i) s += kPieces[g() % 8];
        if (g() % 16 == 0) s.append(200, 'z');  // a length prefix of two bytes
        return s;
    }
};
template <>
struct Filler<TableString> {
    static TableString Make(std::mt19937& g) { return Filler<std::string>::Make(g); }
};
template <>
struct Filler<Real> {
    // In the consistent case 1.5 pairs with raw 98304.
    static Real Make(std::mt19937& g) {
        const float f = Filler<float>::Make(g);
        // Usually consistent halves, sometimes independent ones.
        const std::int64_t raw = g() % 4 ? static_cast<std::int64_t>(f * 65536.0f) : static_cast<std::int64_t>(g()) - (1 << 30);
        return Real(f, raw);
    }
};
template <>
struct Filler<DateTime> {
    static DateTime Make(std::mt19937& g) {
        // Stays just above 3.0e18 ticks at most, below the end of year 9999.
        const std::int64_t ticks = static_cast<std::int64_t>(g() % 3'000'000) * 1'000'000'000'000LL + g();
        switch (g() % 3) {
            case 0: return DateTime(ticks, DateTimeKind::Unspecified);
            case 1: return DateTime(ticks, DateTimeKind::Utc);
            // The extra day keeps a zone behind UTC from taking the local reading below tick zero.
            default: return *DateTime::LocalFromUtc(ticks + DateTime::TicksPerDay);
        }
    }
};
template <typename E>
    requires std::is_enum_v<E>
struct Filler<E> {
    // Gives 0 to 139, whether or not the enum names that value.
    static E Make(std::mt19937& g) { return static_cast<E>(static_cast<std::int32_t>(g() % 140)); }
};
template <typename T>
struct Filler<std::vector<T>> {
    static std::vector<T> Make(std::mt19937& g) {
        std::vector<T> v(g() % 4);
        for (auto& item : v) item = Filler<T>::Make(g);
        return v;
    }
};
template <typename T>
struct Filler<TableArray<T>> {
    static TableArray<T> Make(std::mt19937& g) { return Filler<std::vector<T>>::Make(g); }
};
template <typename T, std::size_t N>
struct Filler<std::array<T, N>> {
    static std::array<T, N> Make(std::mt19937& g) {
        std::array<T, N> v;
        for (auto& item : v) item = Filler<T>::Make(g);
        return v;
    }
};

template <DeclaredRow Row>
Row RandomRow(std::mt19937& g) {
    Row row{};
    ForEachColumn<Row>([&](const auto& c) {
        using T = typename std::remove_cvref_t<decltype(c)>::ValueType;
        row.*(c.member) = Filler<T>::Make(g);
    });
    return row;
}

template <DeclaredRow Row>
std::vector<Row> RandomRows(std::size_t n, unsigned seed) {
    // Seeded once per call, so rows within a batch differ.
    std::mt19937 g(seed);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < n; ++i) rows.push_back(RandomRow<Row>(g));
    return rows;
}

}  // namespace rk::tables::fill
