#pragma once
// UTF-8 text as the table files carry it. Strings are kept as UTF-8; a malformed sequence is
// replaced by U+FFFD, one replacement per maximal ill-formed subpart (the Unicode practice
// that the .NET decoder follows): "\xE2\x82A" gives U+FFFD then 'A', "\xC0\x80" two U+FFFD.
#include <string>
#include <string_view>

namespace rk::tables {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The bytes with every maximal ill-formed subpart replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace rk::tables
