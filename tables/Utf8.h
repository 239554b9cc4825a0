#pragma once
// UTF-8 text as the table files carry it. Strings are kept as UTF-8; a malformed sequence is
// replaced by U+FFFD, one replacement per maximal ill-formed subpart (the Unicode practice
// that the .NET decoder follows): "\xE2\x82A" gives U+FFFD then 'A', "\xC0\x80" two U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace rk::tables {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The same check of the n bytes at p, which lie inside a buffer readable up to bufferEnd: the
// check may read (never use) bytes after the text up to bufferEnd, so that a short text inside
// a table file is checked in whole blocks without copying it out first.
bool IsValidUtf8InBuffer(const char* p, std::size_t n, const char* bufferEnd);

// The bytes with every maximal ill-formed subpart replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

namespace utf8_detail {
// The checks behind IsValidUtf8InBuffer: the program uses the widest one the processor has;
// the tests hold each one that it has against the others.
enum class Check { Bytewise, Sse2, Avx2 };
bool CheckAvailable(Check check);
// IsValidUtf8InBuffer through that check (which must be available).
bool IsValidUtf8With(Check check, const char* p, std::size_t n, const char* bufferEnd);
}  // namespace utf8_detail

}  // namespace rk::tables
