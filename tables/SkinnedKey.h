#pragma once
// Keys built for a lookup, held in a buffer of their own: the lookups by skin and by enumerator
// come with the sounds and effects of every match, and a key that fits costs no allocation.
//
//   const SkinnedKey key(name, skinId);      // "<name>_Skin<id>"
//   table.GetByName(key.view());
//   const EnumKey effect(type);               // the enumerator's name, or its decimal value
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "sim/enums/EnumTraits.h"

namespace rk::tables {

class SkinnedKey {
public:
    SkinnedKey(std::string_view name, std::int32_t skinId) {
        const auto written = fmt::format_to_n(buffer_, sizeof buffer_, "{}_Skin{}", name, skinId);
        if (written.size <= sizeof buffer_) {
            view_ = std::string_view(buffer_, written.size);
        } else {
            longer_ = fmt::format("{}_Skin{}", name, skinId);
            view_ = longer_;
        }
    }
    SkinnedKey(const SkinnedKey&) = delete;
    SkinnedKey& operator=(const SkinnedKey&) = delete;
    std::string_view view() const { return view_; }

private:
    char buffer_[96];
    std::string longer_;
    std::string_view view_;
};

// rk::EnumToString's text as a view: the enumerator's name, or the digits of a value that names
// none.
template <typename E>
class EnumKey {
public:
    explicit EnumKey(E value) : view_(rk::EnumName(value)) {
        if (view_.empty()) {
            digits_ = rk::EnumToString(value);
            view_ = digits_;
        }
    }
    EnumKey(const EnumKey&) = delete;
    EnumKey& operator=(const EnumKey&) = delete;
    std::string_view view() const { return view_; }

private:
    std::string_view view_;
    std::string digits_;
};

}  // namespace rk::tables
