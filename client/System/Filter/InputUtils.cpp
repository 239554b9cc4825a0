#include "client/System/Filter/InputUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace InputFilter {

namespace {

// The kind's filter of the loaded Regex table; without a table, the empty pattern (logged).
std::shared_ptr<const CharacterFilter> FilterOf(RegexTable::FilterFlags flags) {
    try {
        return RegexTable::CombinedRegex(flags);
    } catch (const std::logic_error& e) {
        rk::Log::Error("{}{}", rk::Log::Prefix("InputUtils", "GetSupportedCharacters"), e.what());
        static const auto empty = std::make_shared<const CharacterFilter>();
        return empty;
    }
}

}  // namespace

bool InputUtils::IsValidUserTag(std::string_view text) {
    return rk::text::StartsWith(text, "#") && rk::text::Utf16Length(text) == 9;
}

TextLengthValidType InputUtils::CheckTextValidLength(std::string_view text, TextLengthRange textLength) {
    const std::size_t length = rk::text::Utf16Length(text);
    if (length < static_cast<std::size_t>(std::max(textLength.Min, 0))) return TextLengthValidType::LessThanCharacters;
    if (textLength.Max < 0 || length > static_cast<std::size_t>(textLength.Max))
        return TextLengthValidType::MoreThanCharacters;
    return TextLengthValidType::Valid;
}

std::string InputUtils::GetSupportedCharacters(std::string_view text, RegexTable::FilterFlags filterFlags) {
    const std::shared_ptr<const CharacterFilter> filter = FilterOf(filterFlags);
    if (filter->Empty()) return {};
    for (const char16_t unit : rk::text::ToUtf16(text))
        if (filter->Accepts(unit)) return rk::text::ToUtf8(std::u16string_view(&unit, 1));
    return {};
}

bool InputUtils::IsMatch(std::u16string_view units, RegexTable::FilterFlags filterFlags) {
    const std::shared_ptr<const CharacterFilter> filter = FilterOf(filterFlags);
    if (filter->Empty()) return true;
    for (const char16_t unit : units)
        if (filter->Accepts(unit)) return true;
    return false;
}

bool InputUtils::AcceptsUnit(char16_t unit, RegexTable::FilterFlags filterFlags) {
    const std::shared_ptr<const CharacterFilter> filter = FilterOf(filterFlags);
    return !filter->Empty() && filter->Accepts(unit);
}

}  // namespace InputFilter
