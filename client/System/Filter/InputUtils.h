#pragma once
// Checks shared by the input-field filter and the screens that take typed text. Lengths are
// counted in UTF-16 units, and the character patterns of the Regex table are applied to one
// UTF-16 unit at a time (a character outside the basic plane is two units, each checked alone).
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TextTables.h"

namespace InputFilter {

// Inclusive character counts.
struct TextLengthRange {
    int Min = 0;
    int Max = 0;
};

enum class TextLengthValidType : std::int32_t { Valid = 0, LessThanCharacters = 1, MoreThanCharacters = 2 };

struct InputUtils {
    // The text begins with "#" and is exactly 9 units long.
    static bool IsValidUserTag(std::string_view text);
    static TextLengthValidType CheckTextValidLength(std::string_view text, TextLengthRange textLength);
    // The first unit of the text that the kind's pattern accepts, as text; the empty text when
    // there is none, and always for a kind without rows (the empty pattern's match is empty).
    static std::string GetSupportedCharacters(std::string_view text, RegexTable::FilterFlags filterFlags);
    // Whether the kind's pattern finds a match in the units (the empty pattern always does).
    static bool IsMatch(std::u16string_view units, RegexTable::FilterFlags filterFlags);
    // Whether GetSupportedCharacters of this one unit is that unit (not empty).
    static bool AcceptsUnit(char16_t unit, RegexTable::FilterFlags filterFlags);
};

}  // namespace InputFilter
