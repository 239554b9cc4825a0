#pragma once
// The names of the game's 98 tables, in the holder's declaration order. A name is the table's
// file name ("Table/" + name + ".bytes") and its property on Tables; names compare exactly.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace rk::tables {

inline constexpr std::size_t kTableCount = 98;

std::span<const std::string_view, kTableCount> AllTableNames();
bool IsTableName(std::string_view name);

}  // namespace rk::tables
