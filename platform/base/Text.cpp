/*
 * Converts between UTF-8 and UTF-16 and builds the character rules on top. DecodeUtf8 is the one
 * reader of UTF-8 here: ToUtf16 and Utf16Length step through a string with it, and substring and
 * ordinal comparison work on ToUtf16's result. Malformed input does not fail but turns into
 * U+FFFD, so converting such text there and back does not restore its bytes. The functions share
 * no mutable state.
 */
#include "platform/base/Text.h"

#include <charconv>
#include <iterator>

namespace rk::text {

// The lead byte fixes the number of continuation bytes and the smallest code point that length may
// encode; each continuation byte then adds six bits. E2 82 AC gives 0x2, then 0x82, then 0x20AC,
// and moves pos by 3. Every failure moves pos by exactly one, so a caller's loop always ends and
// resumes at the next byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The last byte needed is at pos + extra. E2 82 at the end of the text has 0 + 2 >= 2 and is
    // rejected before any read past the view.
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 would decode to 0, below 0x80), values beyond Unicode and
    // encoded surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a unit comes from at least one byte, and a surrogate pair from four.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // The 20 bits left are split into two halves of ten. U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string CodePointToUtf8(char32_t cp) {
    std::string out;
    // Surrogates and values past U+10FFFF have no UTF-8 form, so the replacement character is
    // written as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // Reverses the split in ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra ++i consumes the low half, which would otherwise be read
                // again as unpaired.
                c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += CodePointToUtf8(c);
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) n += DecodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
    return n;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    const std::u16string u = ToUtf16(utf8);
    // Also keeps substr from throwing, which it does for a start beyond the end.
    if (start >= u.size()) return {};
    return ToUtf8(std::u16string_view(u).substr(start, length));
}

// Comparing the UTF-8 bytes would order some text differently: U+1F600 starts with unit D83D and
// sorts before U+FF21 here, but its first byte F0 is above EF.
int CompareOrdinal(std::string_view a, std::string_view b) {
    const std::u16string ua = ToUtf16(a);
    const std::u16string ub = ToUtf16(b);
    const int c = ua.compare(ub);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    // Folding never changes the length, so differing sizes settle it. Bytes outside A-Z and a-z
    // must match exactly.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

char16_t ToUpperUnit(char16_t u) {
    const auto up = [](unsigned v) { return static_cast<char16_t>(v); };
    if (u >= u'a' && u <= u'z') return up(u - 0x20u);
    if (u < 0x00B5) return u;
    if (u == 0x00B5) return u'\u039C';
    // U+00F7 is the division sign, sitting among the letters without an upper case.
    if ((u >= 0x00E0 && u <= 0x00FE) && u != 0x00F7) return up(u - 0x20u);
    if (u == 0x00FF) return u'\u0178';
    if (u >= 0x0100 && u <= 0x017F) {
        if (u == 0x0131) return u'I';
        if (u == 0x017F) return u'S';
        // Upper and lower case alternate here, but which parity is lower changes along the block:
        // U+0101 goes to U+0100, while U+013A goes to U+0139. Units in neither group, such as
        // U+0138, stay.
        const bool oddLower = (u <= 0x012F) || (u >= 0x0132 && u <= 0x0137) || (u >= 0x014A && u <= 0x0177);
        const bool evenLower = (u >= 0x0139 && u <= 0x0148) || (u >= 0x0179 && u <= 0x017E);
        if ((oddLower && (u & 1u)) || (evenLower && !(u & 1u))) return up(u - 1u);
        return u;
    }
    if (u >= 0x03AC && u <= 0x03CE) {
        if (u == 0x03AC) return u'\u0386';
        if (u <= 0x03AF) return up(u - 0x25u);
        if (u == 0x03B0) return u;
        // Final sigma shares its capital with U+03C3; the subtraction below would give U+03A2,
        // which is no letter.
        if (u == 0x03C2) return u'\u03A3';
        if (u <= 0x03CB) return up(u - 0x20u);
        if (u == 0x03CC) return u'\u038C';
        return up(u - 0x3Fu);
    }
    if (u >= 0x0430 && u <= 0x044F) return up(u - 0x20u);
    if (u >= 0x0450 && u <= 0x045F) return up(u - 0x50u);
    if ((u >= 0x0460 && u <= 0x0481) || (u >= 0x048A && u <= 0x04BF) || (u >= 0x04D0 && u <= 0x04FF))
        return (u & 1u) ? up(u - 1u) : u;
    // The parity flips in this stretch, where even units are lower case: U+04C2 goes to U+04C1.
    // U+04C0 pairs with U+04CF instead, handled next.
    if (u >= 0x04C1 && u <= 0x04CE) return (u & 1u) ? u : up(u - 1u);
    if (u == 0x04CF) return u'\u04C0';
    if (u >= 0xFF41 && u <= 0xFF5A) return up(u - 0x20u);
    return u;
}

std::u16string ToUpperUnits(std::u16string_view units) {
    std::u16string out(units);
    for (char16_t& u : out) u = ToUpperUnit(u);
    return out;
}

bool IsRegexWhiteSpace(char32_t cp) {
    switch (cp) {
        case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

bool IsRegexWordCharacter(char32_t cp) {
    struct Range {
        char32_t first, last;
    };
    // Sorted, inclusive.
    static constexpr Range kRanges[] = {
        {U'0', U'9'},       {U'A', U'Z'},       {U'_', U'_'},       {U'a', U'z'},       {0xAA, 0xAA},
        {0xB5, 0xB5},       {0xBA, 0xBA},       {0xC0, 0xD6},       {0xD8, 0xF6},       {0xF8, 0x2C1},
        {0x2C6, 0x2D1},     {0x2E0, 0x2E4},     {0x2EC, 0x2EC},     {0x2EE, 0x2EE},     {0x300, 0x374},
        {0x376, 0x377},     {0x37A, 0x37D},     {0x37F, 0x37F},     {0x386, 0x386},     {0x388, 0x3F5},
        {0x3F7, 0x481},     {0x483, 0x487},     {0x48A, 0x52F},     {0xE01, 0xE3A},     {0xE40, 0xE4E},
        {0xE50, 0xE59},     {0x1100, 0x11FF},   {0x1E00, 0x1FBC},   {0x203F, 0x2040},   {0x2054, 0x2054},
        {0x3005, 0x3006},   {0x3031, 0x3035},   {0x3041, 0x3096},   {0x3099, 0x309A},   {0x309D, 0x309F},
        {0x30A1, 0x30FA},   {0x30FC, 0x30FF},   {0x3131, 0x318E},   {0x31F0, 0x31FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA960, 0xA97C},   {0xAC00, 0xD7A3},   {0xD7B0, 0xD7FB},   {0xF900, 0xFAFF},
        {0xFE33, 0xFE34},   {0xFE4D, 0xFE4F},   {0xFF10, 0xFF19},   {0xFF21, 0xFF3A},   {0xFF3F, 0xFF3F},
        {0xFF41, 0xFF5A},   {0xFF66, 0xFFBE},   {0xFFC2, 0xFFDC},   {0x20000, 0x2FA1F},
    };
    // Binary search over [lo, hi), which relies on the ranges staying sorted and disjoint. A value
    // in a gap, such as 0xD7 between 0xD6 and 0xD8, empties the interval and is no word character.
    std::size_t lo = 0, hi = std::size(kRanges);
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (cp < kRanges[mid].first) hi = mid;
        else if (cp > kRanges[mid].last) lo = mid + 1;
        else return true;
    }
    return false;
}

// The result views the caller's storage, so it must not outlive it. Only ASCII white space goes;
// U+00A0 stays, unlike in IsRegexWhiteSpace.
std::string_view Trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// substr shortens the count when s is too short, so the comparison simply fails.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size check must come first, or the subtraction would wrap around.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::optional<std::int64_t> ParseInt64(std::string_view s) {
    std::int64_t v = 0;
    if (s.empty()) return std::nullopt;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped. A lone "+" leaves
    // nothing to parse and gives nullopt.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    // p != e rejects trailing text such as "12a"; ec reports missing digits and overflow.
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

}  // namespace rk::text
