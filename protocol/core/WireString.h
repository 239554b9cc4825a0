#pragma once
// The storage of a present `string` member: a std::basic_string whose heap storage (above the
// 15 bytes it keeps inside itself) comes from the per-thread block cache of BlockCache.h, the
// one that maps and sets use. A decoded body's strings are then freed into the cache and taken
// back by the next body in a few instructions each, instead of a malloc and a free apiece
// (whose cost glibc raises further after every large block freed in between).
//
// To its callers it reads like a std::string: it converts implicitly to std::string_view and
// std::string, is built and assigned from strings, views and literals, compares with all of
// them (== and <=>), hashes as its text does (std::hash), formats with fmt and prints to an
// ostream; `+` and `substr` give a std::string. Map keys and set elements of `string` stay
// plain std::string (Wire.h).
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "protocol/core/BlockCache.h"

namespace rk::proto {

using WireStringBase = std::basic_string<char, std::char_traits<char>, wire_detail::CachedAllocator<char>>;

class WireString : public WireStringBase {
public:
    using Base = WireStringBase;

    WireString() noexcept {}
    WireString(const WireString&) = default;
    WireString(WireString&&) noexcept = default;
    WireString& operator=(const WireString&) = default;
    WireString& operator=(WireString&&) noexcept = default;

    WireString(const char* s) : Base(s) {}
    WireString(const char* s, size_type n) : Base(s, n) {}
    WireString(std::string_view s) : Base(s.data(), s.size()) {}
    WireString(const std::string& s) : Base(s.data(), s.size()) {}
    WireString(size_type n, char c) : Base(n, c) {}
    WireString(std::nullptr_t) = delete;

    WireString& operator=(const char* s) {
        Base::assign(s);
        return *this;
    }
    WireString& operator=(std::string_view s) {
        Base::assign(s.data(), s.size());
        return *this;
    }
    WireString& operator=(const std::string& s) {
        Base::assign(s.data(), s.size());
        return *this;
    }
    WireString& operator=(std::nullptr_t) = delete;

    // The text as a std::string (a copy); the view conversion is the base's.
    operator std::string() const { return std::string(data(), size()); }
    std::string_view View() const noexcept { return std::string_view(data(), size()); }

    // A copy of part of the text, as std::string's (std::out_of_range past the end).
    std::string substr(size_type pos = 0, size_type n = npos) const { return std::string(View().substr(pos, n)); }

    friend bool operator==(const WireString& a, const WireString& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const WireString& a, const std::string& b) noexcept { return a.View() == std::string_view(b); }
    friend bool operator==(const WireString& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const WireString& a, const char* b) noexcept { return a.View() == std::string_view(b); }

    friend std::strong_ordering operator<=>(const WireString& a, const WireString& b) noexcept {
        return a.View() <=> b.View();
    }
    friend std::strong_ordering operator<=>(const WireString& a, const std::string& b) noexcept {
        return a.View() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const WireString& a, std::string_view b) noexcept { return a.View() <=> b; }
    friend std::strong_ordering operator<=>(const WireString& a, const char* b) noexcept {
        return a.View() <=> std::string_view(b);
    }

    friend std::string operator+(const WireString& a, const WireString& b) { return Join(a.View(), b.View()); }
    friend std::string operator+(const WireString& a, const std::string& b) { return Join(a.View(), b); }
    friend std::string operator+(const std::string& a, const WireString& b) { return Join(a, b.View()); }
    friend std::string operator+(std::string&& a, const WireString& b) { return std::move(a.append(b.View())); }
    friend std::string operator+(const WireString& a, std::string_view b) { return Join(a.View(), b); }
    friend std::string operator+(std::string_view a, const WireString& b) { return Join(a, b.View()); }
    friend std::string operator+(const WireString& a, const char* b) { return Join(a.View(), b); }
    friend std::string operator+(const char* a, const WireString& b) { return Join(a, b.View()); }
    friend std::string operator+(const WireString& a, char b) { return Join(a.View(), std::string_view(&b, 1)); }
    friend std::string operator+(char a, const WireString& b) { return Join(std::string_view(&a, 1), b.View()); }

    friend std::ostream& operator<<(std::ostream& o, const WireString& s) { return o << s.View(); }

private:
    static std::string Join(std::string_view a, std::string_view b) {
        std::string r;
        r.reserve(a.size() + b.size());
        r.append(a);
        r.append(b);
        return r;
    }
};

}  // namespace rk::proto

template <>
struct std::hash<rk::proto::WireString> {
    std::size_t operator()(const rk::proto::WireString& s) const noexcept { return std::hash<std::string_view>{}(s.View()); }
};

template <>
struct fmt::formatter<rk::proto::WireString> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(const rk::proto::WireString& s, FormatContext& ctx) const {
        return fmt::formatter<std::string_view>::format(s.View(), ctx);
    }
};
