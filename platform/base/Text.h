#pragma once
// Text helpers. Strings are UTF-8 everywhere; rules that count characters, compare ordinally
// or cut substrings in UTF-16 code units (as the game's data and servers do) go through here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rk::text {

// Decodes UTF-8 to UTF-16 code units. Invalid sequences become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
// Encodes UTF-16 code units as UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
std::string CodePointToUtf8(char32_t cp);

// Number of UTF-16 code units of a UTF-8 string.
std::size_t Utf16Length(std::string_view utf8);

// Substring by UTF-16 code units (start, length clamped to the string). A cut through a
// surrogate pair keeps the lone half as U+FFFD.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length = std::u16string::npos);

// Ordinal comparison by UTF-16 code units: <0, 0, >0.
int CompareOrdinal(std::string_view a, std::string_view b);
// Case-insensitive ordinal comparison (ASCII letters folded), as used for resource keys.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
// Upper case of one UTF-16 code unit, culture-invariant and one unit for one unit (so positions
// in the upper-cased text line up with the given text): ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic and the full-width Latin letters; every other unit (surrogate halves too) stays.
char16_t ToUpperUnit(char16_t unit);
std::u16string ToUpperUnits(std::u16string_view units);

// Decodes one code point from UTF-8 at pos, advancing pos. Returns U+FFFD for an invalid
// sequence (advancing by one byte). pos must be < size.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);

// Character classes of .NET regular expressions, for the few patterns the client applies
// without a regular-expression engine. White space is \s: tab, line feed, vertical tab, form
// feed, carriage return, U+0085 and the space separators. A word character is \w: letters,
// non-spacing marks, decimal digits and connector punctuation, here for the scripts the game
// ships (Latin, Greek, Cyrillic, Thai, Hangul, kana, CJK ideographs and their full-width forms).
bool IsRegexWhiteSpace(char32_t cp);
bool IsRegexWordCharacter(char32_t cp);

std::string_view Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);

// Parses a whole decimal integer ("-12"); nullopt on anything else or overflow.
std::optional<std::int64_t> ParseInt64(std::string_view s);

}  // namespace rk::text
