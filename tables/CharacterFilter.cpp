/*
 * Turns range texts into code-point ranges and tests UTF-8 text against them. ParseUnicodeRange
 * validates a text and yields one range; the CharacterFilter constructor sorts and joins ranges
 * into ranges_, and Accepts relies on that order for its binary search. FirstMatch and AcceptsAll
 * decode a text character by character and ask Accepts about each until the answer is known.
 */
#include "tables/CharacterFilter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/base/Text.h"

namespace {

[[noreturn]] void Refuse(std::string_view whole, std::string_view why) {
    throw std::invalid_argument("Unicode range \"" + std::string(whole) + "\": " + std::string(why));
}

char32_t ParseCodePoint(std::string_view part, std::string_view whole) {
    const auto fail = [&](std::string_view why) { Refuse(whole, why); };
    if (part.empty()) fail("empty code point");
    // Eight hexadecimal digits fill 32 bits exactly, so the sum below cannot wrap. Leading zeros
    // count too: nine digits are refused whatever their value.
    if (part.size() > 8) fail("code point out of range");
    std::uint32_t value = 0;
    for (const char c : part) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else fail("not a hexadecimal number");
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Eight digits may set the sign bit of a 32-bit number: negative, and so out of range too.
    if (value > 0x10FFFF) fail("code point out of range");
    if (value >= 0xD800 && value <= 0xDFFF) fail("surrogate code point");
    return static_cast<char32_t>(value);
}

}  // namespace

CodePointRange ParseUnicodeRange(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == '[') s.remove_prefix(1);
    while (!s.empty() && s.back() == ']') s.remove_suffix(1);
    std::string cleaned;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skips both characters of the pair. A backslash without a u after it is kept, and
        // ParseCodePoint then refuses it as a digit.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'u') {
            ++i;
            continue;
        }
        cleaned.push_back(s[i]);
    }
    std::vector<std::string_view> parts;
    std::string_view rest = cleaned;
    // Yields at least one part, even for an empty text, so parts[0] exists below. 0041-005A gives
    // two parts, and so the range 0x41 to 0x5A.
    for (;;) {
        const auto dash = rest.find('-');
        parts.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    CodePointRange r;
    r.Min = ParseCodePoint(parts[0], text);
    r.Max = parts.size() == 2 ? ParseCodePoint(parts[1], text) : r.Min;
    if (r.Min > r.Max) Refuse(text, "start after its end");
    return r;
}

std::string UnicodeRangeText(char32_t min, char32_t max) {
    return rk::text::CodePointToUtf8(min) + "-" + rk::text::CodePointToUtf8(max);
}

CharacterFilter::CharacterFilter(std::vector<CodePointRange> ranges) {
    for (const auto& r : ranges) {
        if (r.Min > r.Max) throw std::invalid_argument("CharacterFilter: range start after its end");
    }
    // The loop below compares a range only with the last one stored, which finds every overlap
    // only in ascending order of Min.
    std::sort(ranges.begin(), ranges.end(),
              [](const CodePointRange& a, const CodePointRange& b) { return a.Min < b.Min; });
    for (const auto& r : ranges) {
        // Join overlapping and touching ranges; the sum cannot wrap, code points stay below 2^21.
        if (!ranges_.empty() && r.Min <= ranges_.back().Max + 1) {
            // The larger end is kept because a range may lie inside the previous one: 41-5A
            // followed by 43-44 stays 41-5A.
            ranges_.back().Max = std::max(ranges_.back().Max, r.Max);
        } else {
            ranges_.push_back(r);
        }
    }
}

bool CharacterFilter::Accepts(char32_t codePoint) const {
    if (ranges_.empty()) return true;
    // First range whose Max is not below the code point.
    const auto it = std::lower_bound(ranges_.begin(), ranges_.end(), codePoint,
                                     [](const CodePointRange& r, char32_t cp) { return r.Max < cp; });
    // With ranges 30-39 and 41-5A, 3A finds the second range, whose Min lies above it, so it is
    // refused.
    return it != ranges_.end() && it->Min <= codePoint;
}

std::optional<CharacterFilter::Match> CharacterFilter::FirstMatch(std::string_view utf8) const {
    if (ranges_.empty()) return Match{0, 0};
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        // DecodeUtf8 moves pos past the character, which gives both the match length and the
        // loop's progress.
        const char32_t cp = rk::text::DecodeUtf8(utf8, pos);
        if (Accepts(cp)) return Match{start, pos - start};
    }
    return std::nullopt;
}

bool CharacterFilter::AcceptsAll(std::string_view utf8) const {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (!Accepts(rk::text::DecodeUtf8(utf8, pos))) return false;
    }
    return true;
}
