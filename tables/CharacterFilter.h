#pragma once
// The set of characters that a text input accepts: inclusive code-point ranges, matched
// against decoded code points (so characters above U+FFFF are whole characters, never
// surrogate halves). A filter without ranges stands for the empty pattern: no restriction, it
// accepts every character.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CodePointRange {
    char32_t Min = 0;
    char32_t Max = 0;
    friend bool operator==(const CodePointRange&, const CodePointRange&) = default;
};

// Parses a range text such as "[\u0041-\u005A]" or "\u3131": leading "[" and trailing "]"
// removed, every "\u" removed, then split at "-"; the first part is the first code point,
// the second part (when there are exactly two) the last, else the first again. Throws
// std::invalid_argument for a part that is not hexadecimal (also an empty one), a code point
// that is negative, above U+10FFFF or a surrogate, and a range whose start lies after its end.
CodePointRange ParseUnicodeRange(std::string_view text);

// "min-max" with both code points written as UTF-8 characters.
std::string UnicodeRangeText(char32_t min, char32_t max);

class CharacterFilter {
public:
    // Position of one accepted character in a UTF-8 text, in bytes.
    struct Match {
        std::size_t Offset = 0;
        std::size_t Length = 0;
        friend bool operator==(const Match&, const Match&) = default;
    };

    CharacterFilter() = default;
    // Ranges in any order; overlapping and touching ranges are joined. A range whose Min lies
    // above its Max throws std::invalid_argument.
    explicit CharacterFilter(std::vector<CodePointRange> ranges);

    // True for every character when the filter has no ranges.
    bool Accepts(char32_t codePoint) const;
    // The first accepted character of a text (invalid UTF-8 decodes to U+FFFD), or nothing.
    // A filter without ranges matches every text, the empty one too, with the empty match at
    // offset 0 (so a caller that needs a character must check the length).
    std::optional<Match> FirstMatch(std::string_view utf8) const;
    // True when the text holds at least one accepted character (always, without ranges).
    bool IsMatch(std::string_view utf8) const { return FirstMatch(utf8).has_value(); }
    // True when every character of the text is accepted (an empty text is).
    bool AcceptsAll(std::string_view utf8) const;

    // The joined ranges, ascending and disjoint.
    const std::vector<CodePointRange>& Ranges() const { return ranges_; }
    // No ranges: the empty pattern, which accepts everything.
    bool Empty() const { return ranges_.empty(); }

private:
    std::vector<CodePointRange> ranges_;
};
