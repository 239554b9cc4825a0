/*
 * Looks a constant up by its key and hands back Value.Float, whole or as an integer; the caller's
 * default is used only when the key is absent.
 */
#include "tables/ConfigTable.h"

#include <cmath>
#include <limits>

std::int32_t ConfigTableExtension::GetIntValue(const ConfigTable& table, std::string_view key,
                                               std::int32_t defaultValue) {
    const ConfigTable::Row* row = nullptr;
    if (!table.TryGetByID(key, row)) return defaultValue;
    const float f = row->Value.Float;
    // NaN fails both comparisons below, so it must be caught before the cast, which is undefined
    // for it.
    if (std::isnan(f)) return 0;
    // A float cannot hold 2147483647, so the bound is 2^31 itself; the next float down,
    // 2147483520, still casts.
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);  // truncates toward zero
}

float ConfigTableExtension::GetFloatValue(const ConfigTable& table, std::string_view key, float defaultValue) {
    const ConfigTable::Row* row = nullptr;
    if (!table.TryGetByID(key, row)) return defaultValue;
    return row->Value.Float;
}
